/*
 * Walks an undo history through recording, stepping back and forth, resetting and overflowing, and
 * compares the text each step returns. record adds a state; undo and redo move a position among
 * the states and return the text found there, or nothing at either end. A record made after an
 * undo cuts off what could still be redone.
 */
#include "diary/EditHistory.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(EditHistory, NothingToUndoAtStartAndPositionZeroIsEmpty)
{
    EditHistory h;
    EXPECT_FALSE(h.undo());
    EXPECT_FALSE(h.redo());
    h.record(QStringLiteral("primeira nota"));
    const auto back = h.undo();
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, QString());
    EXPECT_FALSE(h.undo());
}

TEST(EditHistory, AResetStartsFromItsSnapshotAndForgetsEveryStep)
{
    EditHistory h;
    h.record(QStringLiteral("outra nota"));
    h.record(QStringLiteral("outra nota!"));
    h.undo();
    h.reset(QStringLiteral("esta nota"));
    EXPECT_FALSE(h.undo());
    EXPECT_FALSE(h.redo());
    EXPECT_EQ(h.current(), QStringLiteral("esta nota"));
    h.record(QStringLiteral("esta nota."));
    EXPECT_EQ(*h.undo(), QStringLiteral("esta nota"));
    EXPECT_FALSE(h.undo());
    EXPECT_EQ(*h.redo(), QStringLiteral("esta nota."));
}

TEST(EditHistory, UndoAndRedoWalkTheSnapshotsAndRedoStopsAtTheNewest)
{
    EditHistory h;
    const QStringList states{QStringLiteral("abc"), QStringLiteral("abXc"), QStringLiteral("Zab"), QStringLiteral("")};
    for (const QString& s : states)
        h.record(s);
    EXPECT_FALSE(h.canRedo());
    // The newest state is already current, so the walk back starts one before it: four states give
    // the indices 2, 1 and 0.
    for (int i = int(states.size()) - 2; i >= 0; --i)
        EXPECT_EQ(*h.undo(), states[i]);
    for (int i = 1; i < states.size(); ++i)
        EXPECT_EQ(*h.redo(), states[i]);
    EXPECT_FALSE(h.redo());
}

TEST(EditHistory, ANewChangeAfterUndoDropsTheUndoneOnes)
{
    EditHistory h;
    h.record(QStringLiteral("um"));
    h.record(QStringLiteral("dois"));
    h.undo();
    h.record(QStringLiteral("três"));
    EXPECT_FALSE(h.canRedo());
    EXPECT_EQ(*h.undo(), QStringLiteral("um"));
}

TEST(EditHistory, KeepsTheNewestThousandSoUndoAlwaysStepsBackOne)
{
    EditHistory h;
    for (int i = 1; i <= 1001; ++i)
        h.record(QStringLiteral("texto %1").arg(i));
    EXPECT_EQ(h.size(), EditHistory::MaxSnapshots);
    EXPECT_EQ(*h.undo(), QStringLiteral("texto 1000"));
    int steps = 1;
    QString last;
    while (const auto s = h.undo()) {
        last = *s;
        ++steps;
    }
    // The empty start and 1001 records make 1002 states. Dropping the empty one leaves 1000 steps,
    // from "texto 1001" back to "texto 1".
    EXPECT_EQ(steps, EditHistory::MaxSnapshots);
    EXPECT_EQ(last, QStringLiteral("texto 1"));
}

TEST(EditHistory, StoresDifferencesNotCopies)
{
    EditHistory h;
    QString doc(200000, QLatin1Char('x'));
    h.record(doc);
    for (int i = 0; i < 1000; ++i) {
        // Inserting in the middle leaves long equal runs on both sides of each change. Full copies
        // would come to about 200 million characters.
        doc.insert(100000, QLatin1Char('a'));
        h.record(doc);
    }
    // The first snapshot and the current text, plus a character a change.
    EXPECT_LT(h.storedChars(), 3 * qsizetype(doc.size()));
    for (int i = 0; i < 1000; ++i)
        h.undo();
    EXPECT_EQ(h.current(), QString(200000, QLatin1Char('x')));
}
