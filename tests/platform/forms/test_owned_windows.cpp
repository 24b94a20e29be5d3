// Windows opened from another window belong to it, as the opener names it:
// transient for it, over it, ended through their own "Cancelar" before it
// closes; a window on its own belongs to none; Escape and Enter in a dialog;
// the first field takes the focus; a minimised window comes back.
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/forms/Owners.h"
#include "support/CorvaneFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <cstddef>
#include <functional>
#include <type_traits>

namespace {

// A dialog with a label, a disabled field, a field, "Ok" (default) and "Cancelar".
class formCaixa : public Form {
public:
    formCaixa()
    {
        setObjectName(QStringLiteral("formCaixa"));
        resize(200, 100);
        new QLabel(QStringLiteral("Nome"), this);
        auto* off = new QLineEdit(this);
        off->setObjectName(QStringLiteral("txtOff"));
        off->setEnabled(false);
        txtNome = new QLineEdit(this);
        txtNome->setObjectName(QStringLiteral("txtNome"));
        txtNome->move(0, 30);
        btOk = new QPushButton(QStringLiteral("&Ok"), this);
        btOk->move(0, 60);
        btOk->setDefault(true);
        btCancel = new QPushButton(QStringLiteral("&Cancelar"), this);
        btCancel->move(100, 60);
        connect(btOk, &QPushButton::clicked, this, [this] {
            ++oks;
            unload();
        });
        connect(btCancel, &QPushButton::clicked, this, [this] {
            ++cancels;
            if (!refuseCancel)
                unload();
        });
        setCancelButton(btCancel);
    }
    QLineEdit* txtNome;
    QPushButton* btOk;
    QPushButton* btCancel;
    int oks = 0;
    int cancels = 0;
    int closeBoxes = 0;
    bool refuseCancel = false;

protected:
    void Form_QueryUnload(bool& cancel, int mode) override
    {
        if (mode == 0) {
            ++closeBoxes;
            cancel = refuseCancel;
        }
    }
};

// A program's main window with a button that opens the dialog, and a hook
// that runs during its load.
class formLivro : public Form {
public:
    formLivro()
    {
        setObjectName(QStringLiteral("formLivro"));
        setMainWindow(true);
        setGeometry(300, 200, 600, 400);
        cmdAbrir = new QPushButton(QStringLiteral("Abrir"), this);
        connect(cmdAbrir, &QPushButton::clicked, this, [this] { Forms::get<formCaixa>().showModeless(this); });
    }
    QPushButton* cmdAbrir;
    static inline std::function<void()> onLoad;

protected:
    void Form_Load() override
    {
        if (onLoad)
            onLoad();
    }
};

class formOutro : public Form {
public:
    formOutro()
    {
        setObjectName(QStringLiteral("formOutro"));
        setMainWindow(true);
        setGeometry(0, 0, 300, 200);
    }
};

class OwnedWindows : public CorvaneFixture {
protected:
    void TearDown() override
    {
        formLivro::onLoad = {};
        CorvaneFixture::TearDown();
    }

    formLivro& shownBook()
    {
        formLivro& book = Forms::get<formLivro>();
        book.showModeless(Forms::OwnsItself);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&book));
        return book;
    }
};

} // namespace

TEST_F(OwnedWindows, ADialogBelongsToTheWindowThatOpenedItWhereverTheUserLastWorked)
{
    struct Road {
        const char* name;
        std::function<void(formLivro&)> open;
    };
    const Road roads[] = {
        {"a click on the book's button", [](formLivro& b) { QTest::mouseClick(b.cmdAbrir, Qt::LeftButton); }},
        {"a key in the book", [](formLivro& b) {
             b.cmdAbrir->setFocus();
             QTest::keyClick(b.cmdAbrir, Qt::Key_Space);
         }},
        // The other window last clicked and active: the opener still owns it.
        {"code of the book's while another window is worked in", [](formLivro& b) {
             auto& other = Forms::get<formOutro>();
             QTest::mouseClick(&other, Qt::LeftButton);
             QApplication::setActiveWindow(&other);
             b.cmdAbrir->click();
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        formLivro& book = shownBook();
        Forms::get<formOutro>().showModeless(Forms::OwnsItself);
        road.open(book);
        formCaixa* dialog = Forms::loaded<formCaixa>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->owner(), &book);
        ASSERT_NE(dialog->windowHandle(), nullptr);
        EXPECT_EQ(dialog->windowHandle()->transientParent(), book.windowHandle());
        EXPECT_EQ(dialog->windowType(), Qt::Dialog);
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMinimizeButtonHint);
        // Opened centred over its window.
        EXPECT_LE((dialog->frameGeometry().center() - book.frameGeometry().center()).manhattanLength(), 2);
        EXPECT_EQ(Forms::ownerOf(dialog), &book);
        ASSERT_TRUE(Forms::unloadAll());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(OwnedWindows, AWindowShownDuringALoadBelongsToTheFormThatNamesItself)
{
    formLivro::onLoad = [] { Forms::get<formCaixa>().showModeless(&Forms::get<formLivro>()); };
    formLivro& book = Forms::get<formLivro>();
    formCaixa* dialog = Forms::loaded<formCaixa>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->owner(), &book);
    ASSERT_NE(dialog->windowHandle(), nullptr);
    EXPECT_EQ(dialog->windowHandle()->transientParent(), book.windowHandle());
}

TEST_F(OwnedWindows, AWindowOnItsOwnBelongsToNoWindowAndOutlivesTheOneItWasOpenedFrom)
{
    formLivro& book = shownBook();
    QTest::mouseClick(book.cmdAbrir, Qt::LeftButton);
    formOutro& other = Forms::get<formOutro>();
    other.showModeless(Forms::OwnsItself);
    EXPECT_EQ(other.owner(), nullptr);
    EXPECT_EQ(other.windowType(), Qt::Window);
    EXPECT_EQ(other.windowHandle()->transientParent(), nullptr);

    // A dialog-like window the book shows on its own: not the book's.
    formCaixa& box = Forms::get<formCaixa>();
    box.showModeless(Forms::OwnsItself);
    EXPECT_EQ(box.owner(), nullptr);
    EXPECT_EQ(box.windowHandle()->transientParent(), nullptr);
    EXPECT_TRUE(book.close());
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.cancels, 0);

    // Shown again over a window, it belongs to that one.
    formLivro& again = shownBook();
    box.hide();
    box.showModeless(&again);
    EXPECT_EQ(box.owner(), &again);
    EXPECT_EQ(box.windowHandle()->transientParent(), again.windowHandle());
}

TEST_F(OwnedWindows, ClosingTheOwnerEndsItsDialogFirstThroughItsCancel)
{
    enum class Close { CloseBox, Code, UnloadAll };
    for (const Close how : {Close::CloseBox, Close::Code, Close::UnloadAll}) {
        SCOPED_TRACE(int(how));
        formLivro& book = shownBook();
        QTest::mouseClick(book.cmdAbrir, Qt::LeftButton);
        formCaixa& dialog = Forms::get<formCaixa>();
        ASSERT_EQ(dialog.owner(), &book);
        QPointer<formCaixa> watch(&dialog);
        int cancelsSeenByTheBook = -1;
        QObject::connect(&book, &Form::unloaded, &book, [&] { cancelsSeenByTheBook = watch ? watch->cancels : 1; });
        switch (how) {
        case Close::CloseBox: EXPECT_TRUE(book.close()); break;
        case Close::Code: EXPECT_TRUE(book.unload()); break;
        case Close::UnloadAll: EXPECT_TRUE(Forms::unloadAll()); break;
        }
        // The dialog went by its "Cancelar", before its book.
        EXPECT_EQ(cancelsSeenByTheBook, 1);
        EXPECT_EQ(Forms::loaded<formCaixa>(), nullptr);
        EXPECT_EQ(Forms::loaded<formLivro>(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(OwnedWindows, ADialogThatStaysKeepsItsOwnerOpen)
{
    formLivro& book = shownBook();
    QTest::mouseClick(book.cmdAbrir, Qt::LeftButton);
    formCaixa& dialog = Forms::get<formCaixa>();
    dialog.refuseCancel = true;
    EXPECT_FALSE(book.close());
    EXPECT_TRUE(book.isVisible());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.owner(), &book);
    dialog.refuseCancel = false;
}

TEST_F(OwnedWindows, EscapeIsTheDialogsCancelAndEnterItsDefaultOrFocusedButton)
{
    struct Case {
        const char* name;
        bool cancelButton;   // the form names its "Cancelar"; else its close box is
        Qt::Key key;
        bool focusCancel;
        int oks, cancels, closeBoxes;
    };
    const Case cases[] = {
        {"Escape presses the named Cancelar", true, Qt::Key_Escape, false, 0, 1, 0},
        {"Escape without one is the close box", false, Qt::Key_Escape, false, 0, 0, 1},
        {"Enter in a field presses the default button", true, Qt::Key_Return, false, 1, 0, 0},
        {"Enter on a button presses that button", true, Qt::Key_Return, true, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        formLivro& book = shownBook();
        QTest::mouseClick(book.cmdAbrir, Qt::LeftButton);
        formCaixa& dialog = Forms::get<formCaixa>();
        dialog.setCancelButton(c.cancelButton ? dialog.btCancel : nullptr);
        QWidget* target = c.focusCancel ? static_cast<QWidget*>(dialog.btCancel) : dialog.txtNome;
        target->setFocus();
        QPointer<formCaixa> watch(&dialog);
        QTest::keyClick(target, c.key);
        EXPECT_EQ(Forms::loaded<formCaixa>(), nullptr);
        ASSERT_TRUE(watch);   // unloaded, deleted later
        EXPECT_EQ(watch->oks, c.oks);
        EXPECT_EQ(watch->cancels, c.cancels);
        EXPECT_EQ(watch->closeBoxes, c.closeBoxes);
        // The book itself is still there.
        EXPECT_TRUE(book.isVisible());
        ASSERT_TRUE(Forms::unloadAll());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(OwnedWindows, EscapeLeavesAMainWindowAloneUnlessItNamesItsCancel)
{
    formLivro& book = shownBook();
    QTest::keyClick(&book, Qt::Key_Escape);
    EXPECT_TRUE(book.isVisible());

    auto* cancel = new QPushButton(QStringLiteral("&Cancelar"), &book);
    int pressed = 0;
    QObject::connect(cancel, &QPushButton::clicked, &book, [&] { ++pressed; });
    book.setCancelButton(cancel);
    cancel->show();
    QTest::keyClick(&book, Qt::Key_Escape);
    EXPECT_EQ(pressed, 1);
    cancel->setEnabled(false);
    QTest::keyClick(&book, Qt::Key_Escape);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(book.isVisible());
}

TEST_F(OwnedWindows, ADialogOpensWithTheFocusInItsFirstFieldUnlessItChoseOne)
{
    formLivro& book = shownBook();
    QTest::mouseClick(book.cmdAbrir, Qt::LeftButton);
    formCaixa& dialog = Forms::get<formCaixa>();
    // The label and the disabled field take no focus.
    EXPECT_EQ(dialog.focusWidget(), dialog.txtNome);
    QTRY_COMPARE(QApplication::focusWidget(), dialog.txtNome);
    dialog.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    formCaixa& chose = Forms::get<formCaixa>();
    chose.btCancel->setFocus();
    QTest::mouseClick(book.cmdAbrir, Qt::LeftButton);
    EXPECT_EQ(chose.focusWidget(), chose.btCancel);
}

TEST_F(OwnedWindows, AMinimisedWindowComesBackWhenCalledAgain)
{
    formLivro& book = shownBook();
    for (const Qt::WindowState before : {Qt::WindowNoState, Qt::WindowMaximized}) {
        book.setWindowState(before | Qt::WindowMinimized);
        ASSERT_TRUE(book.isMinimized());
        book.showModeless(Forms::OwnsItself);
        EXPECT_FALSE(book.isMinimized());
        EXPECT_TRUE(book.isVisible());
        EXPECT_EQ(book.windowState() & Qt::WindowMaximized, before & Qt::WindowMaximized);
    }
}

namespace {
// Which owners a show, a modal show and a named owner take: a window, or the
// mark of a window on its own; never a null pointer.
template <class Owner>
concept ShowsOver = requires(Form& f, Owner owner) {
    f.showModeless(owner);
    f.showModal(owner);
    f.setOwner(owner);
};
template <class Owner>
concept AsksOver = requires(Owner owner) { Dialogs::msgBox(owner, QString()); };
static_assert(ShowsOver<Form*> && ShowsOver<Form::OwnsItselfTag>);
static_assert(!ShowsOver<std::nullptr_t> && !ShowsOver<int>);
static_assert(!std::is_convertible_v<std::nullptr_t, Form::OwnsItselfTag>);
static_assert(!std::is_convertible_v<Form::OwnsItselfTag, Form*>);
static_assert(AsksOver<QWidget*> && AsksOver<Forms::OwnsItselfTag> && !AsksOver<std::nullptr_t>);
} // namespace

// An owner lost at run time (a null pointer where a window was meant) is a
// caller's fault: the window shows on its own and the fault is noted, once
// for each show, so a test fails on it.
TEST_F(OwnedWindows, ANullOwnerShowsTheWindowOnItsOwnAndIsNoted)
{
    formLivro& book = shownBook();
    formCaixa& box = Forms::get<formCaixa>();
    box.showModeless(&book);
    ASSERT_EQ(box.owner(), &book);
    box.hide();
    Form* lost = nullptr;
    box.showModeless(lost);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.owner(), nullptr);
    EXPECT_EQ(box.windowHandle()->transientParent(), nullptr);
    EXPECT_EQ(Forms::takeOwnerless(), QStringList{QStringLiteral("formCaixa")});
    box.showModeless(Forms::OwnsItself);
    EXPECT_TRUE(Forms::takeOwnerless().isEmpty());
}

// Bringing a window to the front raises one that is shown; one that is not
// stays hidden, since only a show names its owner.
TEST_F(OwnedWindows, BringingToTheFrontShowsNothingThatIsHidden)
{
    formLivro& book = shownBook();
    formCaixa& box = Forms::get<formCaixa>();
    EXPECT_FALSE(box.bringToFront());
    EXPECT_FALSE(box.isVisible());
    box.showModeless(&book);
    book.activateWindow();
    EXPECT_TRUE(box.bringToFront());
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.owner(), &book);
    box.hide();
    EXPECT_FALSE(box.bringToFront());
    EXPECT_FALSE(box.isVisible());
}

TEST_F(OwnedWindows, EnterPressesTheDefaultInSightOfItsOwnWindowOnly)
{
    struct Case { const char* name; bool ownedWindow; };
    const Case cases[] = {
        // Two pages in one place, each with its default: the one in front.
        {"a page covered by another", false},
        // A window opened over this one holds a default of its own.
        {"another window's default", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form form;
        form.resize(300, 200);
        // Found first by a search of the children, so a rule that let it
        // through would press it.
        QWidget* other = nullptr;
        if (c.ownedWindow) {
            other = new QWidget(&form, Qt::Window);
        } else {
            other = new QWidget(&form);
            other->setGeometry(0, 40, 300, 160);
        }
        auto* wrong = new QPushButton(QStringLiteral("&Salvar"), other);
        wrong->setDefault(true);
        auto* page = new QWidget(&form);
        page->setGeometry(0, 40, 300, 160);
        page->setAutoFillBackground(true);
        auto* right = new QPushButton(QStringLiteral("&Ok"), page);
        right->setDefault(true);
        auto* field = new QLineEdit(&form);
        field->setGeometry(0, 0, 200, 24);
        int wrongs = 0;
        int rights = 0;
        QObject::connect(wrong, &QPushButton::clicked, &form, [&] { ++wrongs; });
        QObject::connect(right, &QPushButton::clicked, &form, [&] { ++rights; });
        form.show();
        other->show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(rights, 1);
        EXPECT_EQ(wrongs, 0);
    }
}
