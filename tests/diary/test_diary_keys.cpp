// The diary's text box as the keys and the clipboard reach it, and the
// window's close by more than one road at once.
#include "DiaryFixture.h"

#include "diary/formAgendar.h"
#include "diary/frmSimbolo.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/controls/RichTextBox.h"
#include "platform/forms/CloseRequests.h"
#include "platform/ipc/WindowDirectory.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <QCloseEvent>

#include <functional>

using DiaryKeys = DiaryFixture;

namespace {

// Data with no format at all, as an empty desktop clipboard (or one whose
// owner has ended) hands it over.
void emptyClipboard()
{
    QApplication::clipboard()->setMimeData(new QMimeData);
}

void typeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
}

// The window system's close, as the title bar's close box or Alt+F4 sends
// it: a close event to the window itself.
void closeByWindowSystem(QWidget* window)
{
    if (QWindow* handle = window->windowHandle()) {
        QCloseEvent close;
        QCoreApplication::sendEvent(handle, &close);
    }
}

} // namespace

// Ctrl+V with nothing on the desktop clipboard ended the diary, on a new
// book while browsing and while a new entry was written.
TEST_F(DiaryKeys, CtrlVWithAnEmptyClipboardLeavesTheBoxAsItWas)
{
    auto& diary = openDiary();
    emptyClipboard();
    QTest::mouseClick(diary.rtbAstros->viewport(), Qt::LeftButton, {},
                      diary.rtbAstros->viewport()->rect().bottomRight() - QPoint(5, 5));
    QTest::keyClick(diary.rtbAstros, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(diary.rtbAstros->Text().isEmpty());

    newEntry(diary, QStringLiteral("Colando"), QStringLiteral("Casa"));
    typeInto(diary.rtbAstros, QStringLiteral("antes"));
    emptyClipboard();
    QTest::keyClick(diary.rtbAstros, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(diary.rtbAstros, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("antes"));
    QApplication::clipboard()->setText(QStringLiteral(" e depois"));
    QTest::keyClick(diary.rtbAstros, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("antes e depois"));
    diary.button1_Click(1);
    EXPECT_EQ(plainOf(stored(QStringLiteral("Colando"), QStringLiteral("texto")).toString()),
              QStringLiteral("antes e depois"));
    QApplication::clipboard()->clear();
}

// An entry that is only shown takes no typing, no paste and no symbol: the
// text is stored only by "Salvar" in edit, and anything put in meanwhile
// would go without a word. The caret still reads and copies.
TEST_F(DiaryKeys, AnEntryOnlyShownTakesNoTypingButKeepsACaretForReadingAndCopying)
{
    add(QStringLiteral("Lida"), QDate(2026, 3, 1), rtf(QStringLiteral("texto guardado")));
    auto& diary = openDiary();
    ASSERT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto guardado"));
    typeInto(diary.rtbAstros, QStringLiteral("xyz"));
    QApplication::clipboard()->setText(QStringLiteral("colado"));
    QTest::keyClick(diary.rtbAstros, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(diary.rtbAstros, Qt::Key_Return);
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto guardado"));

    // The keys that read: the caret moves, a word is selected and copied.
    QTest::keyClick(diary.rtbAstros, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(diary.rtbAstros, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyClick(diary.rtbAstros, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().trimmed(), QStringLiteral("texto"));

    // The character map's double click while only shown: said, nothing put in.
    auto& symbols = Forms::get<Vezevu::frmSimbolo>();
    dialogs.clear();
    symbols.Grid1_DblClick();
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto guardado"));
    ASSERT_NE(dialogs.lastMessage(), nullptr);
    EXPECT_TRUE(dialogs.lastMessage()->prompt.contains(QStringLiteral("Editar")));

    // "Editar": the same box takes typing, and "Salvar" stores it.
    diary.button1_Click(2);
    QTest::mouseClick(Forms::get<Vezevu::formAgendar>().btok, Qt::LeftButton);
    diary.rtbAstros->moveCursor(QTextCursor::End);
    typeInto(diary.rtbAstros, QStringLiteral("!"));
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto guardado!"));
    diary.button1_Click(1);
    EXPECT_EQ(plainOf(stored(QStringLiteral("Lida"), QStringLiteral("texto")).toString()),
              QStringLiteral("texto guardado!"));
    // Shown again after the save: no typing.
    typeInto(diary.rtbAstros, QStringLiteral("?"));
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto guardado!"));
    QApplication::clipboard()->clear();
}

// Tab from the list reaches the text box and goes on from it while the entry
// is only shown; in edit Tab types a tab there, as before.
TEST_F(DiaryKeys, TabFromTheListPassesThroughTheBoxWhileBrowsingAndTypesATabInEdit)
{
    add(QStringLiteral("Lida"), QDate(2026, 3, 1), rtf(QStringLiteral("texto")));
    auto& diary = openDiary();
    QWidget* list = diary.DBGrid1->view();
    list->setFocus();
    QWidget* reached = nullptr;
    for (int i = 0; i < 12 && !reached; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == diary.rtbAstros)
            reached = diary.rtbAstros;
    }
    ASSERT_EQ(reached, diary.rtbAstros);
    QTest::keyClick(diary.rtbAstros, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), diary.rtbAstros);
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto"));

    diary.button1_Click(2);
    QTest::mouseClick(Forms::get<Vezevu::formAgendar>().btok, Qt::LeftButton);
    diary.rtbAstros->setFocus();
    diary.rtbAstros->moveCursor(QTextCursor::End);
    QTest::keyClick(diary.rtbAstros, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), diary.rtbAstros);
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto\t"));
    // Saved, the box takes no typing again and Tab leaves it.
    diary.button1_Click(1);
    diary.rtbAstros->setFocus();
    QTest::keyClick(diary.rtbAstros, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), diary.rtbAstros);
}

// With an entry in edit, a close raises "Deseja salvar as alterações?"; a
// second close that comes while it is open is refused, whichever road each
// takes, and the answer decides: the entry is stored.
TEST_F(DiaryKeys, TheDiaryClosedByTwoRoadsAtOnceKeepsItsEntry)
{
    struct Road {
        const char* name;
        std::function<void(formDiario&)> close;
    };
    const Road requests[] = {
        {"a close request", [](formDiario&) { Ipc::postCloseToCaption(QStringLiteral("Vezevu")); }},
        {"the window system's close", [](formDiario& d) { closeByWindowSystem(&d); }},
    };
    const Road seconds[] = {
        {"the window system's close", [](formDiario& d) { closeByWindowSystem(&d); }},
        {"a close request", [](formDiario&) { Ipc::postCloseToCaption(QStringLiteral("Vezevu")); }},
    };
    int n = 0;
    for (const Road& first : requests)
        for (const Road& second : seconds) {
            // A real box keeps the window system's close from its window
            // while it is open; the scripted one cannot, so that pair is the
            // box's own and not tried here.
            if (std::string(first.name) == "the window system's close" && std::string(second.name) == first.name)
                continue;
            SCOPED_TRACE(std::string(first.name) + ", then " + second.name);
            const QString title = QStringLiteral("Fechada %1").arg(++n);
            auto& diary = openDiary();
            newEntry(diary, title, QStringLiteral("Casa"));
            typeInto(diary.rtbAstros, QStringLiteral("texto que fica"));
            QPointer<formDiario> alive(&diary);
            bool stayedOpen = false;
            int asked = 0;
            dialogs.clear();
            dialogs.onMsgBox = [&](const FakeDialogs::Shown& shown) {
                if (shown.prompt != QStringLiteral("Deseja salvar as alterações?"))
                    return;
                if (++asked > 1)
                    return;
                second.close(diary);
                // Until the second request is carried out or dropped.
                EXPECT_TRUE(QTest::qWaitFor([] { return Forms::pendingCloses() == 0; }, 30000));
                stayedOpen = alive && alive->isVisible() && alive->windowHandle() && alive->windowHandle()->handle();
            };
            dialogs.answerMsgBox(Msg::Yes);
            first.close(diary);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !alive || alive->isUnloading(); }, 30000));
            dialogs.onMsgBox = nullptr;
            EXPECT_EQ(asked, 1);
            EXPECT_TRUE(stayedOpen);
            EXPECT_TRUE(!alive || alive->isUnloading());
            EXPECT_EQ(plainOf(stored(title, QStringLiteral("texto")).toString()), QStringLiteral("texto que fica"));
            EXPECT_TRUE(QTest::qWaitFor([] { return Forms::pendingCloses() == 0; }, 30000));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    EXPECT_EQ(n, 3);
}

// A key that would change an entry only shown is not dropped without a
// sign: each beeps, and the first of a run says to use "Editar" on the
// status line, where the next key (a Space, an Enter) cannot answer it as it
// would a box. A click in the text starts a new run. Keys that only read say
// nothing.
TEST_F(DiaryKeys, TypingIntoAnEntryOnlyShownSaysUseEditarOnTheStatusLine)
{
    add(QStringLiteral("Lida"), QDate(2026, 3, 1), rtf(QStringLiteral("texto guardado")));
    auto& diary = openDiary();
    const QString useEditar = QStringLiteral("Esta nota está só sendo mostrada. Para alterá-la, use \"Editar\".");
    QApplication::clipboard()->setText(QStringLiteral("colado"));
    struct Key { const char* name; Qt::Key key; Qt::KeyboardModifiers mods; };
    const Key changing[] = {
        {"a letter", Qt::Key_X, Qt::NoModifier}, {"Space", Qt::Key_Space, Qt::NoModifier},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier}, {"Delete", Qt::Key_Delete, Qt::NoModifier},
        {"Enter", Qt::Key_Return, Qt::NoModifier}, {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
    };
    for (const Key& k : changing) {
        SCOPED_TRACE(k.name);
        dialogs.clear();
        // A click in the text starts the run, and the notice of the last one goes.
        QTest::mouseClick(diary.rtbAstros->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(diary.lblStatus->text().isEmpty());
        diary.rtbAstros->selectAll();
        QTest::keyClick(diary.rtbAstros, k.key, k.mods);
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_EQ(diary.lblStatus->text(), useEditar);
        EXPECT_EQ(dialogs.beeps(), 1);
        // The rest of the run, the writer's next Space included: a beep each.
        QTest::keyClicks(diary.rtbAstros, QStringLiteral(" y"));
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_EQ(dialogs.beeps(), 3);
        EXPECT_EQ(diary.lblStatus->text(), useEditar);
        EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto guardado"));
        EXPECT_TRUE(diary.rtbAstros->hasFocus());
    }
    // The status line shows the notice whole.
    EXPECT_GE(diary.lblStatus->width(), diary.lblStatus->fontMetrics().horizontalAdvance(useEditar));

    // Keys that read, select or copy say nothing.
    dialogs.clear();
    QTest::mouseClick(diary.rtbAstros->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(diary.rtbAstros, Qt::Key_End);
    QTest::keyClick(diary.rtbAstros, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(diary.rtbAstros, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(diary.rtbAstros, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.beeps(), 0);
    EXPECT_TRUE(diary.lblStatus->text().isEmpty());

    // In edit the same keys type, silently, and the notice is gone.
    QTest::keyClick(diary.rtbAstros, Qt::Key_Q);
    EXPECT_EQ(diary.lblStatus->text(), useEditar);
    diary.button1_Click(2);
    QTest::mouseClick(Forms::get<Vezevu::formAgendar>().btok, Qt::LeftButton);
    EXPECT_TRUE(diary.lblStatus->text().isEmpty());
    diary.rtbAstros->moveCursor(QTextCursor::End);
    typeInto(diary.rtbAstros, QStringLiteral("!"));
    EXPECT_EQ(diary.rtbAstros->Text(), QStringLiteral("texto guardado!"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // Back to only shown: a new run says it again.
    diary.button1_Click(4);
    dialogs.clear();
    QTest::keyClick(diary.rtbAstros, Qt::Key_Q);
    EXPECT_EQ(diary.lblStatus->text(), useEditar);
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    QApplication::clipboard()->clear();
}

// A fresh diary shows no entry: its editor takes no typing either (it would
// be wiped by "Nova" without a word), and the status line points to "Nova".
// Keys typed right after Alt+N go to the new entry's header, or to its page.
TEST_F(DiaryKeys, AnEmptyDiaryTakesNoTypingAndNovaOpensAnEntryThatDoes)
{
    auto& diary = openDiary();
    diary.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&diary));
    typeInto(diary.rtbAstros, QStringLiteral("perdido"));
    EXPECT_TRUE(diary.rtbAstros->Text().isEmpty());
    EXPECT_EQ(diary.lblStatus->text(), QStringLiteral("Clique em \"Nova\" para escrever uma nota."));
    EXPECT_EQ(dialogs.beeps(), 7);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // Alt+N and at once a place, each key to whatever window has the focus
    // then: the new page until the header is up, the header after it. None
    // is lost.
    QTest::keyClick(diary.rtbAstros, Qt::Key_N, Qt::AltModifier);
    for (const char c : {'P', 'r', 'a', 'i', 'a'})
        QTest::keyClick(QGuiApplication::focusWindow(), c);
    auto* header = Forms::loaded<Vezevu::formAgendar>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(diary.rtbAstros->Text() + header->text1->text(), QStringLiteral("Praia"));
    EXPECT_TRUE(diary.lblStatus->text().isEmpty());
    EXPECT_EQ(dialogs.beeps(), 7);

    header->Text2->setText(QStringLiteral("Primeira"));
    QTest::mouseClick(header->btok, Qt::LeftButton);
    diary.rtbAstros->moveCursor(QTextCursor::End);
    typeInto(diary.rtbAstros, QStringLiteral(" escrita"));
    QTest::mouseClick(diary.button1(1), Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(storedCount(), 1);
    EXPECT_TRUE(plainOf(stored(QStringLiteral("Primeira"), QStringLiteral("texto")).toString()).endsWith(QStringLiteral(" escrita")));
}
