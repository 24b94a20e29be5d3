#include "support/RandomInput.h"

#include "platform/db/Database.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Form.h"
#include "platform/ipc/Endpoint.h"
#include "platform/services/Settings.h"
#include "support/FakeDialogs.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Windows that keep a program running: shown, top-level, not a tip or a popup.
// A plug-in ends by its own server once it has no window (its windows are
// tool windows, which the toolkit's quit does not count); a program by the
// toolkit's quit when its last window goes.
bool g_pluginEnds = false;

// Windows that keep a program running: shown, top-level, not a tip or a popup.
bool isProgramWindow(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && w->isVisible() && type != Qt::ToolTip && type != Qt::Popup
           && type != Qt::SplashScreen && type != Qt::Desktop && (g_pluginEnds || w->testAttribute(Qt::WA_QuitOnClose));
}

// The toolkit lists its windows in the order of a hash of their addresses,
// which differ from one run to the next: the input takes them in the order
// they appeared, those that appeared in one step by what they are.
class WindowOrder {
public:
    QList<QWidget*> windows()
    {
        const QList<QWidget*> now = QApplication::topLevelWidgets();
        const QSet<QWidget*> present(now.cbegin(), now.cend());
        std::erase_if(m_known, [&](const QPointer<QWidget>& w) { return !w || !present.contains(w.data()); });
        QSet<QWidget*> known;
        for (const QPointer<QWidget>& w : m_known)
            known.insert(w.data());
        QList<QWidget*> fresh;
        for (QWidget* w : now)
            if (!known.contains(w))
                fresh.append(w);
        auto key = [this](const QWidget* w) {
            return std::make_tuple(QString::fromLatin1(w->metaObject()->className()), w->objectName(), w->windowTitle(),
                                   position(w->parentWidget()), int(w->children().size()));
        };
        std::stable_sort(fresh.begin(), fresh.end(), [&](QWidget* a, QWidget* b) { return key(a) < key(b); });
        for (QWidget* w : fresh)
            m_known.emplace_back(w);
        QList<QWidget*> ordered;
        for (const QPointer<QWidget>& w : m_known)
            ordered.append(w.data());
        return ordered;
    }

private:
    int position(const QWidget* owner) const
    {
        if (!owner)
            return -1;
        const QWidget* window = owner->window();
        for (std::size_t i = 0; i < m_known.size(); ++i)
            if (m_known[i].data() == window)
                return int(i);
        return -1;
    }

    std::vector<QPointer<QWidget>> m_known;
};

WindowOrder& windowOrder()
{
    static WindowOrder order;
    return order;
}

QList<QWidget*> programWindows()
{
    QList<QWidget*> windows;
    for (QWidget* w : windowOrder().windows())
        if (isProgramWindow(w))
            windows.append(w);
    return windows;
}

// Queued events, zero-time timers and deferred deletes, until none is left
// (a reader that fills a grid while idle stops the count at its bound).
void drainEvents()
{
    for (int round = 0; round < 50; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents))
            break;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString describe(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(nenhum)");
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (w->isWindow() && !w->windowTitle().isEmpty())
        name += QStringLiteral(" \"") + w->windowTitle() + QLatin1Char('"');
    return name;
}

QString captionsOf(const QList<QWidget*>& windows)
{
    QStringList names;
    for (const QWidget* w : windows)
        names << describe(w);
    return names.join(QStringLiteral(", "));
}

const int kLetters[] = {Qt::Key_A, Qt::Key_C, Qt::Key_E, Qt::Key_F, Qt::Key_N, Qt::Key_O, Qt::Key_S, Qt::Key_X,
                        Qt::Key_Z, Qt::Key_0, Qt::Key_1, Qt::Key_5, Qt::Key_9, Qt::Key_Space, Qt::Key_Comma,
                        Qt::Key_Slash, Qt::Key_Minus};

} // namespace

// The program's timers on a clock of their own. Every timer of a window, of
// a control or of the application object with a wait above zero is kept from
// firing by the wall clock; the driver finds the timers started in a step,
// each due its wait after that step, and fires them in due order as the
// clock moves. Timers of no window (a local loop's, the driver's own, a
// worker's) keep the wall clock.
class SteppedTimers : public QObject {
public:
    SteppedTimers() { qApp->installEventFilter(this); }

    qint64 now() const { return m_now; }

    // Finds the timers started and stopped since the last look.
    void look(const QList<QWidget*>& windows)
    {
        ++m_round;
        auto visit = [this](QObject* o) {
            const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(o);
            for (const auto& t : timers) {
                if (t.interval <= 0)
                    continue;
                Entry* e = find(o, t.timerId);
                if (e && e->interval != t.interval) {
                    e->object = nullptr;
                    e = nullptr;
                }
                if (!e) {
                    m_entries.push_back({o, o, t.timerId, t.interval, m_now + t.interval, m_next++, m_round});
                } else {
                    e->round = m_round;
                }
            }
        };
        auto visitTree = [&](QObject* root) {
            visit(root);
            for (QObject* c : root->findChildren<QObject*>())
                visit(c);
        };
        visitTree(qApp);
        for (QWidget* w : windows)
            if (!w->parentWidget())
                visitTree(w);
        std::erase_if(m_entries, [this](const Entry& e) { return !e.object || e.round != m_round; });
    }

    // Moves the clock on and fires each timer come due, earliest first,
    // `settle` after each.
    void advance(int ms, const std::function<void()>& settle)
    {
        m_now += ms;
        for (int fired = 0; fired < 1000; ++fired) {
            auto due = std::min_element(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
                return std::tie(a.due, a.order) < std::tie(b.due, b.order);
            });
            if (due == m_entries.end() || due->due > m_now)
                return;
            QPointer<QObject> object = due->object;
            const int id = due->id;
            due->due += due->interval;
            if (!object)
                continue;
            QTimerEvent event(id);
            m_passing = &event;
            QCoreApplication::sendEvent(object, &event);
            m_passing = nullptr;
            settle();
        }
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Timer || e == m_passing || !onWindows(o))
            return false;
        const int id = static_cast<QTimerEvent*>(e)->timerId();
        for (const auto& t : QAbstractEventDispatcher::instance()->registeredTimers(o))
            if (t.timerId == id)
                return t.interval > 0;
        return false;
    }

private:
    struct Entry {
        QPointer<QObject> object;
        const QObject* address;
        int id;
        int interval;
        qint64 due;
        quint64 order;
        quint64 round;
    };

    static bool onWindows(const QObject* o)
    {
        const QObject* root = o;
        while (root->parent())
            root = root->parent();
        return root == qApp || root->isWidgetType();
    }

    Entry* find(const QObject* o, int id)
    {
        for (Entry& e : m_entries)
            if (e.object && e.address == o && e.id == id)
                return &e;
        return nullptr;
    }

    std::vector<Entry> m_entries;
    QEvent* m_passing = nullptr;
    qint64 m_now = 0;
    quint64 m_next = 0;
    quint64 m_round = 0;
};

QList<quint32> RandomInput::seeds(const QList<quint32>& fixed)
{
    const QString given = qEnvironmentVariable("CORVANE_RANDOM_SEED");
    if (given.isEmpty())
        return fixed;
    QList<quint32> chosen;
    for (const QString& part : given.split(QLatin1Char(','), Qt::SkipEmptyParts))
        chosen << part.trimmed().toUInt();
    return chosen;
}

int RandomInput::events(int fixed)
{
    bool ok = false;
    const int given = qEnvironmentVariableIntValue("CORVANE_RANDOM_EVENTS", &ok);
    return ok && given > 0 ? given : fixed;
}

RandomInput::RandomInput(quint32 seed)
    : m_seed(seed)
    , m_random(seed)
    , m_clockStart(Clock::now())
    , m_timers(std::make_unique<SteppedTimers>())
{
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &m_watchdog, [this] { m_quitRoad = true; });
    // A window that runs a loop of its own outside the scripted dialogs would
    // hold the input forever: it is noted and ended.
    m_watchdog.setInterval(100);
    QObject::connect(&m_watchdog, &QTimer::timeout, &m_watchdog, [this] {
        if (!m_inEvent.isValid())
            return;
        // A menu that waits for its choice (a tool button's): chosen or left
        // as any other menu.
        if (QWidget* menu = QApplication::activePopupWidget(); menu && m_inEvent.elapsed() > 200) {
            m_inEvent.start();
            ++m_step;
            // What the menu's opening queued runs first, as after any step.
            drainEvents();
            menu = QApplication::activePopupWidget();
            if (!menu)
                return;
            if (pick(2) == 0) {
                note(QStringLiteral("Escape no menu que espera"));
                QTest::keyClick(menu, Qt::Key_Escape);
            } else {
                QPoint at;
                QWidget* hit = hitAt(menu, &at);
                note(QStringLiteral("clique no menu que espera: ") + describe(hit));
                QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, at);
            }
            return;
        }
        if (m_inEvent.elapsed() < 10000)
            return;
        QWidget* waiting = QApplication::activePopupWidget();
        if (!waiting)
            waiting = QApplication::activeModalWidget();
        problem(QStringLiteral("uma janela esperou num laço próprio: ") + describe(waiting));
        if (waiting)
            waiting->close();
        m_inEvent.invalidate();
    });
    m_watchdog.start();
}

RandomInput::~RandomInput() = default;

void RandomInput::problem(const QString& text)
{
    const QString line = QStringLiteral("semente %1, passo %2: %3").arg(m_seed).arg(m_step).arg(text);
    for (const QString& known : std::as_const(m_problems))
        if (!known.startsWith(QLatin1Char(' ')) && known.section(QStringLiteral(": "), 1) == line.section(QStringLiteral(": "), 1))
            return;
    m_problems << line;
    // The steps that led there, with the first problems only.
    if (m_problems.size() <= 3)
        m_problems << QStringLiteral("    antes: ") + m_recent.mid(qMax(0, int(m_recent.size()) - 25)).join(QStringLiteral("\n    antes: "));
}

void RandomInput::note(const QString& text)
{
    QString line = QStringLiteral("%1 %2").arg(m_step).arg(text);
    if (!folder.isEmpty())
        line.replace(folder, QStringLiteral("<pasta>"));
    m_trace << line;
    m_recent << line;
    if (m_recent.size() > 60)
        m_recent.removeFirst();
}

QString RandomInput::recent() const
{
    return m_recent.join(QLatin1Char('\n'));
}

QString RandomInput::traceDigest() const
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& line : m_trace)
        hash.addData(line.toUtf8() + '\n');
    return QString::fromLatin1(hash.result().toHex().left(12));
}

bool RandomInput::avoided(QWidget* w) const
{
    if (!avoid)
        return false;
    for (QWidget* p = w; p; p = p->parentWidget())
        if (avoid(p))
            return true;
    return false;
}

bool RandomInput::ownEnd() const
{
    return endRequests && endRequests() > m_endsSeen;
}

bool RandomInput::programEnded() const
{
    return ownEnd() || programWindows().isEmpty();
}

void RandomInput::cleanUp()
{
    // What the end of the process takes with it: every form, every window.
    auto& registry = FormRegistry::instance();
    for (int guard = 0; guard < 200 && !registry.forms().isEmpty(); ++guard) {
        Form* last = registry.forms().last();
        if (!last->unload() && registry.forms().contains(last))
            delete last;
    }
    for (QWidget* w : windowOrder().windows())
        if (w->isVisible())
            w->hide();
    drainEvents();
}

void RandomInput::startProgram()
{
    ++m_starts;
    note(QStringLiteral("começo %1").arg(m_starts));
    if (endRequests)
        m_endsSeen = endRequests();
    start();
    settle();
}

void RandomInput::waitForWork()
{
    if (!settled || settled())
        return;
    if (!QTest::qWaitFor(settled, 30000))
        problem(QStringLiteral("o trabalho fora da linha das janelas não terminou"));
    drainEvents();
}

void RandomInput::settle()
{
    drainEvents();
    waitForWork();
    m_timers->look(windowOrder().windows());
    if (programEnded())
        return;
    const auto afterTimer = [this] {
        drainEvents();
        waitForWork();
        m_timers->look(windowOrder().windows());
    };
    Clock::set(m_clockStart.addMSecs(m_timers->now() + StepMs));
    m_timers->advance(StepMs, afterTimer);
}

int RandomInput::drive(const std::function<void()>& oneStep, int count)
{
    // The steps run inside the program's own event loop, as its events do:
    // the loop ends when the program quits (its last window gone), when the
    // program asks to end, or when the steps are done.
    int taken = 0;
    bool byDriver = false;
    m_quitRoad = false;
    QTimer ticker;
    ticker.setInterval(0);
    QTimer late;
    late.setSingleShot(true);
    QObject::connect(&late, &QTimer::timeout, [&] {
        problem(QStringLiteral("a última janela saiu, o fim foi pedido e o laço do programa continuou"));
        byDriver = true;
        QCoreApplication::exit(0);
    });
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (m_inStep)
            return;   // a step waits in a loop of its own
        if (programEnded()) {
            ticker.stop();
            if (ownEnd()) {
                // The program's own end: in the program it leaves the loop itself.
                note(QStringLiteral("fim pelo programa"));
                byDriver = true;
                QCoreApplication::exit(0);
            } else if (g_pluginEnds) {
                // The plug-in's server ends it once no window is loaded.
                const QList<QWidget*> held = Ipc::topLevelWindows();
                if (!held.isEmpty())
                    problem(QStringLiteral("o plug-in ficaria sem janela e sem fim: ") + captionsOf(held));
                note(QStringLiteral("fim do plug-in"));
                byDriver = true;
                QCoreApplication::exit(0);
            } else if (!m_quitRoad) {
                problem(QStringLiteral("a última janela saiu e o programa continuou, sem janela"));
                byDriver = true;
                QCoreApplication::exit(0);
            } else {
                late.start(3000);
            }
            return;
        }
        if (taken >= count) {
            ticker.stop();
            byDriver = true;
            QCoreApplication::exit(0);
            return;
        }
        ++taken;
        ++m_step;
        m_inStep = true;
        m_inEvent.start();
        oneStep();
        m_inEvent.invalidate();
        m_inStep = false;
        settle();
        checkOwners();
    });
    ticker.start();
    QApplication::exec();
    ticker.stop();
    late.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!byDriver) {
        note(QStringLiteral("fim pela última janela"));
        if (!programWindows().isEmpty())
            problem(QStringLiteral("o programa terminou com janelas abertas: ") + captionsOf(programWindows()));
    }
    m_ended = !byDriver || programEnded();
    return taken;
}

void RandomInput::run(int count)
{
    startProgram();
    int left = count;
    while (left > 0) {
        if (programEnded()) {
            QStringList seen;
            for (QWidget* w : windowOrder().windows())
                if (w->isVisible())
                    seen << QStringLiteral("%1 tipo %2 quit %3").arg(describe(w)).arg(int(w->windowType()), 0, 16).arg(w->testAttribute(Qt::WA_QuitOnClose));
            problem(QStringLiteral("o programa não mostrou janela ao começar (fim pedido: %1; à vista: %2)").arg(ownEnd()).arg(seen.join(QStringLiteral(", "))));
            return;
        }
        left -= drive([this] { step(); }, left);
        if (m_ended) {
            cleanUp();
            startProgram();
        }
    }
}

void RandomInput::checkOwners()
{
    for (QWidget* w : windowOrder().windows()) {
        if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            continue;
        if (auto* f = qobject_cast<Form*>(w)) {
            if (!f->isMainWindow() && !f->owner() && !f->isUnloading()
                && !onTheirOwn.contains(QLatin1String(f->metaObject()->className())))
                problem(QStringLiteral("janela sem dono: ") + describe(f));
        } else if (qobject_cast<QDialog*>(w)) {
            const QWindow* handle = w->windowHandle();
            if (!w->parentWidget() && !(handle && handle->transientParent()))
                problem(QStringLiteral("caixa sem dono: ") + describe(w));
        }
    }
}

QWidget* RandomInput::pickWindow()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    const QList<QWidget*> windows = programWindows();
    if (windows.isEmpty())
        return nullptr;
    QWidget* active = QApplication::activeWindow();
    if (active && windows.contains(active) && pick(3) > 0)
        return active;
    QWidget* chosen = windows.at(pick(int(windows.size())));
    if (chosen != active) {
        chosen->activateWindow();
        if (QWindow* handle = chosen->windowHandle())
            handle->requestActivate();
        QCoreApplication::processEvents();
    }
    return chosen;
}

QWidget* RandomInput::hitAt(QWidget* window, QPoint* local)
{
    // A random point of a random shown control, sent where a real click
    // there would land: to whatever lies on top at that point.
    QList<QWidget*> shown {window};
    for (QWidget* c : window->findChildren<QWidget*>())
        if (c->isVisibleTo(window) && c->window() == window && !c->rect().isEmpty())
            shown.append(c);
    QWidget* target = shown.at(pick(int(shown.size())));
    const QRect r = target->rect();
    const QPoint p(r.left() + pick(qMax(1, r.width())), r.top() + pick(qMax(1, r.height())));
    const QPoint inWindow = target->mapTo(window, p);
    QWidget* hit = window->childAt(inWindow);
    if (!hit)
        hit = window;
    *local = hit->mapFrom(window, inWindow);
    return hit;
}

void RandomInput::key(QWidget* window, int k, Qt::KeyboardModifiers mods, const QString& text)
{
    QWidget* to = QApplication::activePopupWidget();
    if (!to)
        to = window->focusWidget() ? window->focusWidget() : window;
    if (avoided(to)) {
        // Only away from it.
        note(QStringLiteral("Tab para sair de ") + describe(to));
        QTest::keyClick(to, Qt::Key_Tab);
        return;
    }
    note(QStringLiteral("tecla %1 %2 em %3").arg(k, 0, 16).arg(int(mods), 0, 16).arg(describe(to)));
    if (text.isEmpty())
        QTest::keyClick(to, Qt::Key(k), mods);
    else
        QTest::sendKeyEvent(QTest::Click, to, Qt::Key(k), text, mods);
}

void RandomInput::closeBox(QWidget* window)
{
    // The window system's close (its close box, Alt+F4): a close event to the window's handle.
    note(QStringLiteral("fechar janela ") + describe(window));
    if (QWindow* handle = window->windowHandle()) {
        QCloseEvent close;
        QCoreApplication::sendEvent(handle, &close);
    } else {
        window->close();
    }
}

void RandomInput::changeClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    switch (pick(3)) {
    case 0:
        note(QStringLiteral("área de transferência vazia"));
        clipboard->clear();
        break;
    case 1: {
        static const char* const texts[] = {"texto colado", "12/03/2004", "R$  1.234,56", "Ação ç ã é",
                                            "linha 1\nlinha 2", "", "9999999999999999999999"};
        const QString text = QString::fromUtf8(texts[pick(int(std::size(texts)))]);
        note(QStringLiteral("área de transferência: texto"));
        clipboard->setText(text);
        break;
    }
    default: {
        QImage image(8 + pick(40), 8 + pick(40), QImage::Format_RGB32);
        image.fill(QColor::fromRgb(m_random.generate() & 0xffffff));
        note(QStringLiteral("área de transferência: imagem"));
        clipboard->setImage(image);
        break;
    }
    }
}

void RandomInput::step()
{
    QWidget* window = pickWindow();
    if (!window) {
        note(QStringLiteral("nenhuma janela"));
        return;
    }
    const int roll = pick(100);
    if (roll < 36) {
        QPoint at;
        QWidget* hit = hitAt(window, &at);
        if (avoided(hit)) {
            key(window, Qt::Key_Tab);
            return;
        }
        const int kind = pick(100);
        if (kind < 84) {
            note(QStringLiteral("clique em %1 (%2,%3)").arg(describe(hit)).arg(at.x()).arg(at.y()));
            QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, at);
        } else if (kind < 93) {
            note(QStringLiteral("duplo clique em %1").arg(describe(hit)));
            QTest::mouseDClick(hit, Qt::LeftButton, Qt::NoModifier, at);
        } else if (kind < 98) {
            note(QStringLiteral("clique direito em %1").arg(describe(hit)));
            QTest::mouseClick(hit, Qt::RightButton, Qt::NoModifier, at);
        } else {
            note(QStringLiteral("clique do meio em %1").arg(describe(hit)));
            QTest::mouseClick(hit, Qt::MiddleButton, Qt::NoModifier, at);
        }
    } else if (roll < 56) {
        const int k = kLetters[pick(int(std::size(kLetters)))];
        if (pick(10) == 0)
            key(window, Qt::Key_Ccedilla, Qt::NoModifier, QStringLiteral("ç"));
        else
            key(window, k, pick(6) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
    } else if (roll < 64) {
        key(window, pick(3) == 0 ? Qt::Key_Backtab : Qt::Key_Tab, Qt::NoModifier);
    } else if (roll < 69) {
        key(window, Qt::Key_Return);
    } else if (roll < 72) {
        key(window, Qt::Key_Escape);
    } else if (roll < 80) {
        static const int arrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End};
        key(window, arrows[pick(int(std::size(arrows)))]);
    } else if (roll < 83) {
        key(window, Qt::Key_Delete);
    } else if (roll < 86) {
        key(window, Qt::Key_Backspace);
    } else if (roll < 92) {
        static const int edits[] = {Qt::Key_Z, Qt::Key_Y, Qt::Key_C, Qt::Key_V, Qt::Key_X};
        if (pick(6) == 0)
            key(window, Qt::Key_Insert, Qt::ShiftModifier);
        else
            key(window, edits[pick(int(std::size(edits)))], Qt::ControlModifier);
    } else if (roll < 96) {
        static const int letters[] = {Qt::Key_A, Qt::Key_C, Qt::Key_E, Qt::Key_F, Qt::Key_N, Qt::Key_O, Qt::Key_S,
                                      Qt::Key_D, Qt::Key_P, Qt::Key_G, Qt::Key_I, Qt::Key_R, Qt::Key_T};
        key(window, letters[pick(int(std::size(letters)))], Qt::AltModifier);
    } else if (roll < 97) {
        // Alt+F4: the window system closes the active window.
        if (!QApplication::activePopupWidget())
            closeBox(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : window);
    } else {
        changeClipboard();
    }
}

void RandomInput::closingStep()
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        note(QStringLiteral("Escape no menu"));
        QTest::keyClick(popup, Qt::Key_Escape);
        if (popup->isVisible())
            popup->close();
        return;
    }
    QWidget* window = QApplication::activeModalWidget();
    if (!window) {
        const QList<QWidget*> windows = programWindows();
        if (windows.isEmpty())
            return;
        window = windows.at(pick(int(windows.size())));
    }
    switch (pick(5)) {
    case 0:
    case 1:
        closeBox(window);
        break;
    case 2:
        note(QStringLiteral("Escape em ") + describe(window));
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
        break;
    case 3: {
        // The window's own closing button.
        QList<QAbstractButton*> closers;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            const QString name = b->objectName().toLower();
            const QString text = b->text().remove(QLatin1Char('&')).toLower();
            if (b->isEnabled() && b->isVisibleTo(window) && b->window() == window && !avoided(b)
                && (name.contains(QLatin1String("fechar")) || name.contains(QLatin1String("sair"))
                    || name.contains(QLatin1String("cancel")) || text == QLatin1String("fechar")
                    || text == QLatin1String("sair") || text == QLatin1String("cancelar")))
                closers.append(b);
        }
        if (closers.isEmpty()) {
            closeBox(window);
            break;
        }
        QAbstractButton* b = closers.at(pick(int(closers.size())));
        note(QStringLiteral("botão ") + describe(b));
        b->click();
        break;
    }
    default:
        if (auto* f = qobject_cast<Form*>(window)) {
            note(QStringLiteral("descarregar ") + describe(f));
            f->unload();
        } else {
            closeBox(window);
        }
        break;
    }
}

void RandomInput::closeAll()
{
    note(QStringLiteral("fechando tudo: ") + captionsOf(programWindows()));
    drive([this] { closingStep(); }, 300);
    if (!m_ended)
        problem(QStringLiteral("janelas não fecharam: ") + captionsOf(programWindows()));
    cleanUp();
}

OutsideServices::OutsideServices()
    : media(std::make_shared<Media::Interpreter>(std::make_shared<Media::FakeBackend>()))
{
    Mail::setClient(&mail);
    Shell::setOpener(&opener);
    Programs::setRunner(&runner);
    SystemShutdown::setService(&shutdown);
    Telephony::setDialer(&dialer);
    Sound::setPlayer(&sound);
    Media::setInterpreter(media);
}

OutsideServices::~OutsideServices()
{
    Mail::setClient(nullptr);
    Shell::setOpener(nullptr);
    Programs::setRunner(nullptr);
    SystemShutdown::setService(nullptr);
    Telephony::setDialer(nullptr);
    Sound::setPlayer(nullptr);
    Media::setInterpreter(nullptr);
}

QStringList OutsideServices::foldersAsFiles() const
{
    QStringList found;
    auto isFolder = [](const QString& path) {
        return path.trimmed().isEmpty() || path == QLatin1String("/") || QFileInfo(path).isDir();
    };
    for (const Mail::Message& m : mail.composed())
        for (const QString& a : m.attachments)
            if (isFolder(a))
                found << QStringLiteral("anexo de correio: \"%1\"").arg(a);
    for (const QString& address : opener.opened()) {
        const QUrl url(address);
        if (url.isLocalFile() && isFolder(url.toLocalFile()))
            found << QStringLiteral("abrir: \"%1\"").arg(address);
    }
    for (const Programs::Command& c : runner.started())
        if (QFileInfo(c.program).isDir())
            found << QStringLiteral("executar: \"%1\"").arg(c.program);
    return found;
}

QStringList bookIntegrityProblems(const QString& folder)
{
    QStringList found;
    for (const char* name : {"cadastro.mdb", "diario.mdb", "sm.mdb"}) {
        const QString path = QDir(folder).filePath(QLatin1String(name));
        if (!QFileInfo::exists(path))
            continue;
        Database db = Database::open(path, Database::passwordFor(QLatin1String(name)));
        if (!db.isOpen()) {
            found << QStringLiteral("%1 não abre: %2").arg(QLatin1String(name), db.lastError());
            continue;
        }
        const QString verdict = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (verdict != QLatin1String("ok"))
            found << QStringLiteral("%1: %2").arg(QLatin1String(name), verdict);
    }
    return found;
}

namespace {

bool copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    const QDir source(from);
    bool ok = true;
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir() && !entry.isSymLink())
            ok = copyTree(entry.filePath(), target) && ok;
        else
            ok = QFile::copy(entry.filePath(), target) && ok;
    }
    return ok;
}

// The toolkit counts presses of an Alt letter that several buttons share
// ("&Salvar" and "&Sair") to move among them, and keeps that count for the
// whole process until another shortcut is pressed: one is, before a seed.
void forgetSharedAltLetters()
{
    QWidget anchor;
    QShortcut other(QKeySequence(Qt::Key_F35), &anchor);
    other.setContext(Qt::ApplicationShortcut);
    bool pressed = false;
    QObject::connect(&other, &QShortcut::activated, [&pressed] { pressed = true; });
    anchor.show();
    QApplication::setActiveWindow(&anchor);
    QTest::keyClick(&anchor, Qt::Key_F35);
    EXPECT_TRUE(pressed) << "the shortcut that resets the shared Alt letters was not taken";
}

// The folder as it was before the first seed, whatever the last one did to it.
bool restoreFolder(const QString& saved, const QString& folder)
{
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
    return copyTree(saved, folder);
}

// The first difference of two traces, to read with a seed that did not replay.
QString firstDifference(const QStringList& a, const QStringList& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i)
        if (a[i] != b[i])
            return QStringLiteral("primeira vez:\n    %1\nde novo:\n    %2").arg(a[i], b[i]);
    return QStringLiteral("%1 linhas na primeira vez, %2 de novo").arg(a.size()).arg(b.size());
}

} // namespace

void expectRandomInputHolds(const RandomRun& run)
{
    OutsideServices outside;
    QTemporaryDir saved;
    ASSERT_TRUE(saved.isValid());
    ASSERT_TRUE(copyTree(run.folder, saved.path()));
    const QDateTime firstMoment = Clock::now();
    // Letters typed into a list add to one search, whatever time passed.
    const int typingPause = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(24 * 3600 * 1000);

    auto runSeed = [&](quint32 seed) {
        SCOPED_TRACE(QStringLiteral("CORVANE_RANDOM_SEED=%1").arg(seed).toStdString());
        EXPECT_TRUE(restoreFolder(saved.path(), run.folder));
        InstallationSettings::reload();
        Clock::set(firstMoment);
        QGuiApplication::clipboard()->clear();
        forgetSharedAltLetters();
        if (auto* fake = dynamic_cast<FakeDialogs*>(&Dialogs::provider()))
            fake->clear();
        if (run.prepare)
            run.prepare();
        RandomInput input(seed);
        g_pluginEnds = run.plugin;
        input.start = run.start;
        input.endRequests = run.endRequests;
        input.avoid = run.avoid;
        input.settled = run.settled;
        input.folder = run.folder;
        input.onTheirOwn = run.onTheirOwn;
        input.run(RandomInput::events(run.events));
        input.closeAll();
        g_pluginEnds = false;
        std::printf("semente %u: %d passos, %d começos do programa, rastro %s\n", seed, input.steps(), input.starts(),
                    qPrintable(input.traceDigest()));
        std::fflush(stdout);
        EXPECT_TRUE(input.problems().isEmpty())
            << input.problems().join(QLatin1Char('\n')).toStdString() << "\núltimos passos:\n" << input.recent().toStdString();
        EXPECT_EQ(bookIntegrityProblems(run.folder), QStringList());
        EXPECT_EQ(outside.foldersAsFiles(), QStringList());
        return input.trace();
    };

    const QList<quint32> seeds = RandomInput::seeds(run.seeds);
    QStringList firstTrace;
    for (quint32 seed : seeds) {
        const QStringList trace = runSeed(seed);
        if (firstTrace.isEmpty())
            firstTrace = trace;
    }
    // The first seed again, now after the others: the same steps on the same windows.
    if (!seeds.isEmpty()) {
        const QStringList again = runSeed(seeds.first());
        EXPECT_TRUE(again == firstTrace)
            << "a semente " << seeds.first() << " não repetiu seus passos depois de outras (CORVANE_RANDOM_SEED="
            << seeds.first() << "): " << firstDifference(firstTrace, again).toStdString();
    }
    QApplication::setKeyboardInputInterval(typingPause);
}
