/*
 * Plays a user's session over a known set of notes: fill replaces the table's rows, the inherited
 * openDiary shows them, then select, editHeader and type act on the open form. bodies reads the
 * table afterwards, so a test can check that no other note changed.
 */
#include "DiaryRoads.h"

#include "diary/formAgendar.h"
#include "platform/controls/RichTextBox.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

void DiaryRoads::fill(bool withPartlyShownNote)
{
    // A failed ASSERT leaves this function but not the calling test, which then goes on with
    // whatever rows there are.
    ASSERT_TRUE(db().execute(QStringLiteral("delete from diario")));
    add(QStringLiteral("Cifrada"), QDate(2004, 3, 1), QString::fromLatin1(Cipher), QStringLiteral("Casa"), QStringLiteral("sim"));
    add(QStringLiteral("Nota 11"), QDate(2004, 3, 5), rtf(QStringLiteral("texto da nota onze")));
    add(QStringLiteral("Nota 12"), QDate(2004, 3, 10), rtf(QStringLiteral("texto da nota doze")));
    if (withPartlyShownNote)
        add(QStringLiteral("Longa"), QDate(2004, 3, 12), hugeNote());
}

QMap<QString, QString> DiaryRoads::bodies() const
{
    QMap<QString, QString> out;
    Database d = db();
    auto rs = d.openRecordset(QStringLiteral("select assunto, texto from diario"));
    // A failed query gives no recordset and so an empty map. Equal titles would collapse into one
    // entry, the last one read.
    for (; rs && !rs->isEOF(); rs->moveNext())
        out.insert(rs->value(QStringLiteral("assunto")).toString(), rs->value(QStringLiteral("texto")).toString());
    return out;
}

void DiaryRoads::closeDiary(formDiario& diary)
{
    // Every loaded form goes, not just the one passed, so the caller's reference should not be
    // used afterwards.
    Q_UNUSED(diary)
    Forms::unloadAll();
    QCoreApplication::processEvents();
}

void DiaryRoads::select(formDiario& diary, const QString& title)
{
    // titles fetches all rows first, so a note beyond the first batch is found too. A missing
    // title gives -1 and stops at the next line.
    const int row = int(titles(diary).indexOf(title));
    ASSERT_GE(row, 0) << title.toStdString();
    QTableView* list = diary.DBGrid1->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    // The label follows the current record, which proves that the click moved the diary and not
    // just the list's highlight.
    ASSERT_EQ(diary.Label2->text(), title);
}

void DiaryRoads::editHeader(formDiario& diary)
{
    diary.button1_Click(2);
    QTest::mouseClick(Forms::get<Vezevu::formAgendar>().btok, Qt::LeftButton);
}

void DiaryRoads::type(formDiario& diary, const QString& text)
{
    diary.rtbAstros->setFocus();
    diary.rtbAstros->moveCursor(QTextCursor::End);
    // Key by key; the toolkit's own helper takes ASCII only.
    for (QChar c : text) {
        // A character such as ç (231) is past the ASCII range, so it travels as the text of a key
        // event with no key code. A line break becomes the Return key.
        if (c == QLatin1Char('\n'))
            QTest::keyClick(diary.rtbAstros, Qt::Key_Return);
        else if (c.unicode() < 128)
            QTest::keyClick(diary.rtbAstros, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, diary.rtbAstros, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
