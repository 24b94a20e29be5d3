// A field's limit counts characters as the books do, whatever road a text
// comes in by, and no cut leaves half a character behind.
#include "platform/controls/FieldInput.h"
#include "platform/controls/MaskedField.h"
#include "platform/controls/TextBox.h"
#include "support/CorvaneFixture.h"
#include "support/TypedText.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <functional>

namespace {

using TypedText::emoji;
using TypedText::letters;

// Plays a whole drag, enter, move and drop, at a point inside the target. The mime data and the
// events live on the stack, which works because sendEvent returns after each has been handled.
void dropOn(QWidget* target, const QString& text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at(target->width() - 4, target->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
}

// Three kinds of field share one limit of 10, each set through its own call. They lie below one
// another without overlapping, so a drop hits the field it is meant for.
class FieldLength : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        window.resize(600, 200);
        line = new QLineEdit(&window);
        line->setGeometry(10, 10, 580, 24);
        FieldInput::limitLength(line, 10);
        FieldInput::beepOnRefusal(line);
        masked = new MaskedField(&window);
        masked->setGeometry(10, 40, 580, 24);
        masked->setMaxLength(10);
        box = new TextBox(&window);
        box->setGeometry(10, 70, 580, 100);
        box->setMaxLength(10);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    QLineEdit* line = nullptr;
    MaskedField* masked = nullptr;
    TextBox* box = nullptr;
};

// in is what is brought into an empty field, kept is what must be there afterwards.
struct Text { const char* name; QString in; QString kept; };

// The limit is 10 in every row.
QList<Text> texts()
{
    // An emoji counts as one character, although a QString may store it in two units: nine letters
    // and an emoji fill the field exactly. Past the limit it goes whole, so no row ends in half of
    // one.
    return {
        {"ASCII at the limit", letters(10), letters(10)},
        {"ASCII one past", letters(11), letters(10)},
        {"accents at the limit", QStringLiteral("ação é útil"), QStringLiteral("ação é úti")},
        {"an emoji at the limit", letters(9) + emoji(), letters(9) + emoji()},
        {"an emoji one past", letters(10) + emoji(), letters(10)},
        {"emoji only, one past", emoji().repeated(11), emoji().repeated(10)},
    };
}

} // namespace

TEST_F(FieldLength, EveryRoadKeepsTheSameCharactersAndNeverHalfOfOne)
{
    // The widget is an argument because each road is run over several fields.
    struct Road { const char* name; std::function<void(QWidget*, const QString&)> in; };
    const Road roads[] = {
        {"typed", [](QWidget* w, const QString& t) { TypedText::type(w, t); }},
        {"pasted with the keys", [](QWidget* w, const QString& t) {
             QGuiApplication::clipboard()->setText(t);
             QTest::keySequence(w, QKeySequence::Paste);
         }},
        {"dropped", [](QWidget* w, const QString& t) {
             // A scroll area receives its drops on the viewport, so the text box is addressed
             // there and the line edit directly.
             auto* area = qobject_cast<QAbstractScrollArea*>(w);
             dropOn(area ? area->viewport() : w, t);
         }},
    };
    // Reading and clearing go through functions, so the loop below can treat the different classes
    // alike without knowing their types.
    struct Box { const char* name; QWidget* widget; std::function<QString()> text; std::function<void()> clear; };
    const Box boxes[] = {
        {"line", line, [this] { return line->text(); }, [this] { line->clear(); }},
        {"free masked", masked, [this] { return masked->text(); }, [this] { masked->clear(); }},
        {"text box", box, [this] { return box->text(); }, [this] { box->clear(); }},
    };
    for (const Box& b : boxes)
        for (const Road& road : roads) {
            // The road is recognised by its name, so renaming "dropped" in the table would bring
            // the masked field back into the drop test.
            if (b.widget == masked && QString::fromUtf8(road.name) == QLatin1String("dropped"))
                continue;   // the masked field takes no drops
            for (const Text& t : texts()) {
                SCOPED_TRACE(std::string(b.name) + ", " + road.name + ", " + t.name);
                // Cleared for each row, so the whole limit is free; the focus is needed for the
                // typed keys and the paste shortcut.
                b.clear();
                b.widget->setFocus();
                road.in(b.widget, t.in);
                EXPECT_EQ(b.text(), t.kept);
            }
        }
}

TEST_F(FieldLength, AKeyPastTheLimitBeepsAndTextSetByCodeIsCutWhole)
{
    line->setFocus();
    TypedText::type(line, letters(9) + emoji());
    dialogs.clear();
    TypedText::type(line, QStringLiteral("x"));
    EXPECT_EQ(line->text(), letters(9) + emoji());
    EXPECT_EQ(dialogs.beeps(), 1);
    // The refused key keeps what the user typed undoable.
    EXPECT_TRUE(line->isUndoAvailable());

    // As a form fills a field from another (the name into the nickname).
    line->setText(letters(9) + emoji() + QStringLiteral("tail"));
    EXPECT_EQ(line->text(), letters(9) + emoji());
    line->setText(letters(10) + emoji());
    EXPECT_EQ(line->text(), letters(10));
    EXPECT_EQ(FieldInput::lengthLimit(line), 10);

    // A paste into the middle loses the end of the paste, not the text after it.
    line->setText(QStringLiteral("abcdefgh"));
    line->setCursorPosition(4);
    // Eight characters leave room for two. Of the four on the clipboard the emoji and the X go in
    // at position 4, Y and Z are lost, and "efgh" moves along unharmed. The cut paste beeps once,
    // not once for each lost character.
    QGuiApplication::clipboard()->setText(emoji() + QStringLiteral("XYZ"));
    dialogs.clear();
    line->paste();
    EXPECT_EQ(line->text(), QStringLiteral("abcd") + emoji() + QStringLiteral("Xefgh"));
    EXPECT_EQ(dialogs.beeps(), 1);

    // A paste at the very start of a full field is refused whole: the user's
    // own text after it stays as it was.
    line->setText(QStringLiteral("abcdefghij"));
    // The field is full, so there is no room at all, and at position 0 the whole of the user's
    // text lies behind the cursor, where a plain cut at ten would eat into it.
    line->setCursorPosition(0);
    QGuiApplication::clipboard()->setText(QStringLiteral("XY"));
    dialogs.clear();
    line->paste();
    EXPECT_EQ(line->text(), QStringLiteral("abcdefghij"));
    EXPECT_EQ(dialogs.beeps(), 1);
}

TEST_F(FieldLength, AMaskKeepsItsOwnLengthAndDropsTheFreeLimit)
{
    // The mask is ten places long including its slashes, so the eight digits set below fill it
    // completely and come back with the slashes between them.
    masked->setEditMask(QStringLiteral("##/##/####"));
    EXPECT_EQ(masked->maxLength(), 10);
    masked->setText(QStringLiteral("18122026"));
    EXPECT_EQ(masked->text(), QStringLiteral("18/12/2026"));
    // With the mask taken away the field holds free text again and cuts at ten characters: the
    // emoji in eleventh place goes whole.
    masked->setEditMask(QString());
    masked->setText(letters(10) + emoji());
    EXPECT_EQ(masked->text(), letters(10));
}
