/*
 * Two small forms drive the registry through its whole cycle: `Forms::get` creates and loads a
 * form on first reference, `Forms::loaded` looks it up without creating it, and `unload` asks
 * `Form_Unload` before the form leaves the registry. The outcome is read from `loads`, from the
 * form's own members and from the registry's list. An unloaded form lives on until its deferred
 * delete is delivered, so tests that need it gone send those events themselves. The last test runs
 * the real event loop to see when it ends.
 */
#include "platform/forms/Form.h"
#include "platform/forms/Paths.h"
#include "support/CorvaneFixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <QLabel>
#include <QPointer>

namespace {

// Kept outside the form because it has to outlive an instance: a reloaded form starts with fresh
// members, while this count goes on from 1 to 2.
int loads = 0;

class formUm : public Form {
public:
    formUm()
    {
        setObjectName(QStringLiteral("formUm"));
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lblNick"));
    }
    // Copied into `cancel` on each unload, so a form left with this set can't be unloaded; the
    // tests that set it clear it before they end.
    bool refuse = false;
    int unloads = 0;

protected:
    void Form_Load() override { ++loads; }
    void Form_Unload(bool& cancel) override
    {
        ++unloads;
        cancel = refuse;
    }
};

class formDois : public Form {
public:
    formDois() { setObjectName(QStringLiteral("formDois")); }
};

class FormsTest : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        loads = 0;
    }
};

} // namespace

TEST_F(FormsTest, FirstReferenceLoadsOnceAndUnloadGivesAFreshInstance)
{
    formUm& a = Forms::get<formUm>();
    formUm& again = Forms::get<formUm>();
    EXPECT_EQ(&a, &again);
    EXPECT_EQ(loads, 1);

    // Turns null when the form is destroyed, which the plain reference `a` can't show.
    QPointer<formUm> old(&a);
    ASSERT_TRUE(a.unload());
    EXPECT_EQ(Forms::loaded<formUm>(), nullptr);
    // No event loop runs here, so the deferred delete has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());

    Forms::get<formUm>();
    EXPECT_EQ(loads, 2);
}

TEST_F(FormsTest, RefusedUnloadStaysLoaded)
{
    formUm& a = Forms::get<formUm>();
    a.refuse = true;
    EXPECT_FALSE(a.unload());
    EXPECT_EQ(Forms::loaded<formUm>(), &a);
    EXPECT_TRUE(Forms::isLoaded(QStringLiteral("FORMUM")));
    a.refuse = false;
}

TEST_F(FormsTest, LoadOrderKeptAndUnloadAllGoesLastFirstStoppingAtRefusal)
{
    formUm& um = Forms::get<formUm>();
    formDois& dois = Forms::get<formDois>();
    ASSERT_EQ(FormRegistry::instance().forms(), (QList<Form*>{&um, &dois}));

    um.refuse = true;
    EXPECT_FALSE(Forms::unloadAll());
    // formDois went first, formUm refused and stays.
    EXPECT_EQ(Forms::loaded<formDois>(), nullptr);
    EXPECT_EQ(Forms::loaded<formUm>(), &um);
    um.refuse = false;
    EXPECT_TRUE(Forms::unloadAll());
    EXPECT_TRUE(FormRegistry::instance().forms().isEmpty());
}

TEST_F(FormsTest, ClosingTheWindowRunsTheUnload)
{
    formUm& a = Forms::get<formUm>();
    a.showModeless(Forms::OwnsItself);
    a.refuse = true;
    // The refusal in `Form_Unload` travels back through the close event, which is why `close()`
    // gives false and the window stays up.
    EXPECT_FALSE(a.close());
    EXPECT_TRUE(a.isVisible());
    a.refuse = false;
    EXPECT_TRUE(a.close());
    EXPECT_EQ(Forms::loaded<formUm>(), nullptr);
}

TEST_F(FormsTest, ControlsAreFoundByNameIgnoringCase)
{
    formUm& a = Forms::get<formUm>();
    EXPECT_NE(a.control(QStringLiteral("LBLNICK")), nullptr);
    EXPECT_EQ(a.control(QStringLiteral("semtal")), nullptr);
}

TEST_F(FormsTest, ModalShowReturnsUnderTheTestHook)
{
    int seen = 0;
    // The hook plays the user: it gets the form while it counts as modal, and unloading it there
    // lets `showModal` return.
    FormRegistry::instance().setModalHook([&](Form& f) {
        ++seen;
        EXPECT_TRUE(f.isShownModal());
        f.unload();
    });
    Forms::get<formDois>().showModal(Forms::OwnsItself);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(Forms::loaded<formDois>(), nullptr);
}

TEST_F(FormsTest, ProgramFolderAndJoin)
{
    EXPECT_EQ(Paths::programFolder(), folder());
    EXPECT_EQ(Paths::join(QStringLiteral("/a/b"), QStringLiteral("x.mdb")), QStringLiteral("/a/b/x.mdb"));
    // A folder that already ends in a slash gets no second one.
    EXPECT_EQ(Paths::join(QStringLiteral("/a/b/"), QStringLiteral("x.mdb")), QStringLiteral("/a/b/x.mdb"));
    EXPECT_EQ(Paths::inProgramFolder(QStringLiteral("sm.mdb")), folder() + QStringLiteral("/sm.mdb"));
}

// The program's event loop ends when its last window goes, by whatever road:
// the window system's close box, or the window's own button, which unloads it.
TEST_F(FormsTest, TheLastWindowGoingByAnyRoadEndsTheEventLoop)
{
    struct Road {
        const char* name;
        std::function<void(Form&)> close;
    };
    const Road roads[] = {
        {"close box", [](Form& f) {
             // Sent to the native window rather than the widget, the way the window system
             // delivers it; the form must have been shown for that handle to exist.
             QCloseEvent close;
             QCoreApplication::sendEvent(f.windowHandle(), &close);
         }},
        {"its own button", [](Form& f) { f.unload(); }},
    };
    // Two roads for each of two windows give four rounds.
    for (const Road& first : roads) {
        for (const Road& last : roads) {
            SCOPED_TRACE(std::string(first.name) + ", then " + last.name);
            auto& one = Forms::get<formUm>();
            auto& two = Forms::get<formDois>();
            one.setMainWindow(true);
            two.setMainWindow(true);
            one.showModeless(Forms::OwnsItself);
            two.showModeless(Forms::OwnsItself);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&two));
            bool timedOut = false;
            QTimer::singleShot(0, [&] { first.close(one); });
            // Both timers fire only once `exec()` runs. If the loop ended after the first window,
            // the second would still be loaded and the empty-registry check below would fail.
            QTimer::singleShot(50, [&] { last.close(two); });
            QTimer watchdog;
            watchdog.setSingleShot(true);
            QObject::connect(&watchdog, &QTimer::timeout, [&] {
                timedOut = true;
                // Exit code 1 tells a loop that had to be stopped from one that ended by itself
                // with 0.
                QCoreApplication::exit(1);
            });
            watchdog.start(5000);
            EXPECT_EQ(QApplication::exec(), 0);
            EXPECT_FALSE(timedOut);
            EXPECT_TRUE(FormRegistry::instance().forms().isEmpty());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}
