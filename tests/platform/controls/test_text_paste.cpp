// What a paste brings into the suite's text boxes, by every road and with
// whatever the clipboard holds.
#include "platform/controls/RichTextBox.h"
#include "platform/controls/TextBox.h"
#include "support/CorvaneFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <functional>
#include <memory>

namespace {

class TextPaste : public CorvaneFixture {};

// None: nothing on the clipboard; Empty: data with no format at all, as an
// empty desktop clipboard or one whose owner has ended hands it over.
// MarkdownAndText: markdown listed first, as some editors put it, with the
// same content as plain text.
enum class Clip { None, Empty, Text, Image, MarkdownOnly, MarkdownAndText };

const char* name(Clip c)
{
    switch (c) {
    case Clip::None: return "nothing";
    case Clip::Empty: return "empty";
    case Clip::Text: return "text";
    case Clip::Image: return "image";
    case Clip::MarkdownOnly: return "markdown only";
    case Clip::MarkdownAndText: return "markdown and text";
    }
    return "";
}

QMimeData* contents(Clip c)
{
    auto* data = new QMimeData;
    switch (c) {
    case Clip::None:
    case Clip::Empty: break;
    case Clip::Text: data->setText(QStringLiteral("colado")); break;
    case Clip::Image: {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        data->setImageData(picture);
        break;
    }
    case Clip::MarkdownOnly: data->setData(QStringLiteral("text/markdown"), "# titulo\n\n| a | b |\n|---|---|\n| 1 | 2 |\n"); break;
    case Clip::MarkdownAndText:
        data->setData(QStringLiteral("text/markdown"), "# titulo\n\n| a | b |\n|---|---|\n| 1 | 2 |\n");
        data->setText(QStringLiteral("colado"));
        break;
    }
    return data;
}

void putOnClipboard(Clip c)
{
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    if (c != Clip::None)
        clipboard->setMimeData(contents(c));
}

void byKeys(QWidget* box, QKeySequence::StandardKey key)
{
    const QKeySequence seq = QKeySequence::keyBindings(key).value(0);
    QTest::keyClick(box, seq[0].key(), seq[0].keyboardModifiers());
}

void byShiftInsert(QWidget* box)
{
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
}

void byMenu(QWidget* box)
{
    std::unique_ptr<QMenu> menu;
    if (auto* rich = qobject_cast<QTextEdit*>(box))
        menu.reset(rich->createStandardContextMenu());
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        menu.reset(plain->createStandardContextMenu());
    if (!menu)
        return;
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("edit-paste") && a->isEnabled())
            a->trigger();
}

void byDrop(QWidget* box, Clip c)
{
    QWidget* target = static_cast<QAbstractScrollArea*>(box)->viewport();
    std::unique_ptr<QMimeData> data(contents(c));
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return;
    QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

} // namespace

// A box that takes no edits keeps its text whatever is pasted into it; a box
// that does takes text only, and nothing else ends it or changes it.
TEST_F(TextPaste, EveryRoadWithEveryClipboardTakesTextOnlyAndOnlyWhereEditsAreTaken)
{
    struct Kind {
        const char* name;
        std::function<QWidget*(bool editable)> make;
        std::function<QString(QWidget*)> text;
    };
    const Kind kinds[] = {
        {"rich-text box",
         [](bool editable) {
             auto* box = new RichTextBox;
             box->setText(QStringLiteral("nota"));
             box->setReadOnly(!editable);
             return static_cast<QWidget*>(box);
         },
         [](QWidget* w) { return static_cast<RichTextBox*>(w)->Text(); }},
        {"text box",
         [](bool editable) {
             auto* box = new TextBox;
             box->setText(QStringLiteral("nota"));
             box->setReadOnly(!editable);
             return static_cast<QWidget*>(box);
         },
         [](QWidget* w) { return static_cast<TextBox*>(w)->text(); }},
    };
    struct Road {
        const char* name;
        std::function<void(QWidget*, Clip)> paste;
    };
    const Road roads[] = {
        {"Ctrl+V", [](QWidget* box, Clip) { byKeys(box, QKeySequence::Paste); }},
        {"Shift+Insert", [](QWidget* box, Clip) { byShiftInsert(box); }},
        {"context menu", [](QWidget* box, Clip) { byMenu(box); }},
        {"drop", [](QWidget* box, Clip c) { byDrop(box, c); }},
    };
    for (const Kind& kind : kinds)
        for (bool editable : {false, true})
            for (Clip clip : {Clip::None, Clip::Empty, Clip::Text, Clip::Image, Clip::MarkdownOnly, Clip::MarkdownAndText})
                for (const Road& road : roads) {
                    SCOPED_TRACE(std::string(kind.name) + (editable ? " editable, " : " read-only, ") + name(clip)
                                 + ", " + road.name);
                    std::unique_ptr<QWidget> box(kind.make(editable));
                    box->show();
                    box->setFocus();
                    putOnClipboard(clip);
                    road.paste(box.get(), clip);
                    // Pasted text comes in where the caret is, as it was put on
                    // the clipboard, whatever other form comes with it.
                    const bool comesIn = editable && (clip == Clip::Text || clip == Clip::MarkdownAndText);
                    if (comesIn)
                        EXPECT_EQ(kind.text(box.get()).remove(QStringLiteral("colado")), QStringLiteral("nota"));
                    else
                        EXPECT_EQ(kind.text(box.get()), QStringLiteral("nota"));
                    EXPECT_EQ(kind.text(box.get()).count(QStringLiteral("colado")), comesIn ? 1 : 0);
                }
    QApplication::clipboard()->clear();
}

namespace {

// Whether the box offers to take what is on the clipboard or dragged over it.
bool menuOffersPaste(QWidget* box)
{
    std::unique_ptr<QMenu> menu;
    if (auto* rich = qobject_cast<QTextEdit*>(box))
        menu.reset(rich->createStandardContextMenu());
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        menu.reset(plain->createStandardContextMenu());
    for (QAction* a : menu ? menu->actions() : QList<QAction*>())
        if (a->objectName() == QLatin1String("edit-paste"))
            return a->isEnabled();
    return false;
}

bool dropIsTaken(QWidget* box, Clip c)
{
    QWidget* target = static_cast<QAbstractScrollArea*>(box)->viewport();
    std::unique_ptr<QMimeData> data(contents(c));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    return enter.isAccepted();
}

} // namespace

// "Colar" is offered, and a drag is taken, only where text can come in: no
// grey-less menu entry that then does nothing.
TEST_F(TextPaste, APasteIsOfferedOnlyWhereTextCanComeIn)
{
    for (bool rich : {false, true})
        for (bool editable : {false, true})
            for (Clip clip : {Clip::None, Clip::Empty, Clip::Text, Clip::Image, Clip::MarkdownOnly}) {
                SCOPED_TRACE(std::string(rich ? "rich-text box" : "text box") + (editable ? " editable, " : " read-only, ")
                             + name(clip));
                std::unique_ptr<QWidget> box;
                if (rich) {
                    auto* r = new RichTextBox;
                    r->setReadOnly(!editable);
                    box.reset(r);
                } else {
                    auto* t = new TextBox;
                    t->setReadOnly(!editable);
                    box.reset(t);
                }
                box->show();
                putOnClipboard(clip);
                const bool offered = editable && clip == Clip::Text;
                EXPECT_EQ(menuOffersPaste(box.get()), offered);
                EXPECT_EQ(dropIsTaken(box.get(), clip), offered);
            }
    QApplication::clipboard()->clear();
}

// A text box with a longest length takes of a paste only what fits, by every
// road; one that already holds more (a record put in by code) takes nothing.
TEST_F(TextPaste, APasteIntoABoxWithALongestLengthTakesWhatFits)
{
    struct Row {
        int maxLength;
        const char* comesIn;
    };
    const Row rows[] = {
        {0, "colado"},   // no limit
        {10, "colado"},  // room for all of it
        {7, "col"},      // room for three
        {4, ""},         // full
        {2, ""},         // holds more than its length
    };
    const struct {
        const char* name;
        std::function<void(QWidget*)> paste;
    } roads[] = {
        {"Ctrl+V", [](QWidget* box) { byKeys(box, QKeySequence::Paste); }},
        {"Shift+Insert", [](QWidget* box) { byShiftInsert(box); }},
        {"context menu", [](QWidget* box) { byMenu(box); }},
        {"drop", [](QWidget* box) { byDrop(box, Clip::Text); }},
    };
    for (const Row& row : rows)
        for (const auto& road : roads) {
            SCOPED_TRACE(std::to_string(row.maxLength) + ", " + road.name);
            TextBox box;
            box.setMaxLength(row.maxLength);
            box.setText(QStringLiteral("nota"));
            box.show();
            box.setFocus();
            putOnClipboard(Clip::Text);
            road.paste(&box);
            EXPECT_EQ(box.text().size(), 4 + int(qstrlen(row.comesIn)));
            EXPECT_EQ(box.text().remove(QStringLiteral("nota")), QString::fromLatin1(row.comesIn));
        }
    QApplication::clipboard()->clear();
}
