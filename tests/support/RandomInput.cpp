/*
 * Drives the program with clicks, keys, clipboard changes and closes drawn from a seed, and
 * collects the problems it meets. run() starts the program and drive() takes the steps from a
 * timer inside the application's own event loop. After each step settle() lets queued work finish
 * and moves the stepped clock on, then checkOwners() looks at the windows. When the program ends,
 * cleanUp() clears what is left and it is started again for the remaining steps. A watchdog on
 * real time gets the input out of menus and windows that wait in a loop of their own.
 */
#include "support/RandomInput.h"

#include "platform/forms/Clock.h"
#include "platform/forms/Form.h"
#include "platform/ipc/Endpoint.h"
#include "support/ProgramWindows.h"
#include "support/SteppedClock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <algorithm>

using namespace ProgramWindows;

namespace {

// Keys for plain typing, drawn by index in step(): a change of length or order changes what a
// given seed does.
const int kLetters[] = {Qt::Key_A, Qt::Key_C, Qt::Key_E, Qt::Key_F, Qt::Key_N, Qt::Key_O, Qt::Key_S, Qt::Key_X,
                        Qt::Key_Z, Qt::Key_0, Qt::Key_1, Qt::Key_5, Qt::Key_9, Qt::Key_Space, Qt::Key_Comma,
                        Qt::Key_Slash, Qt::Key_Minus};

} // namespace

QList<quint32> RandomInput::seeds(const QList<quint32>& fixed)
{
    // The variable replaces the fixed list: "7, 12" gives 7 and 12. A part that is no number gives
    // 0, and "," alone gives an empty list.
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
    // Unset, not a number, zero or negative: the caller's count stands.
    return ok && given > 0 ? given : fixed;
}

RandomInput::RandomInput(quint32 seed)
    : m_seed(seed)
    , m_random(seed)
    , m_clockStart(Clock::now())
    , m_clock(std::make_unique<SteppedClock>())
{
    // drive() reads this flag to tell a program whose quit is under way from one left running
    // without windows.
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &m_watchdog, [this] { m_quitRoad = true; });
    // A window that runs a loop of its own outside the scripted dialogs would
    // hold the input forever: it is noted and ended.
    m_watchdog.setInterval(100);
    // Still ticks inside a nested loop, which is where it is needed. m_inEvent is valid only while
    // a step runs, so nothing happens between steps.
    QObject::connect(&m_watchdog, &QTimer::timeout, &m_watchdog, [this] {
        if (!m_inEvent.isValid())
            return;
        // A menu that waits for its choice (a tool button's): chosen or left
        // as any other menu.
        if (QWidget* menu = QApplication::activePopupWidget(); menu && m_inEvent.elapsed() > 200) {
            // Restarted so that the menu's next choice gets its own 200 ms and the 10 second limit
            // below counts from here.
            m_inEvent.start();
            ++m_step;
            // What the menu's opening queued runs first, as after any step.
            drainEvents();
            // Asked again, since the events just drained may have closed the menu or opened
            // another.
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
        // Keeps the same wait from being reported again at each tick; drive() starts the timer
        // anew with the next step.
        m_inEvent.invalidate();
    });
    m_watchdog.start();
}

RandomInput::~RandomInput() = default;

void RandomInput::problem(const QString& text)
{
    // Problems are compared without seed and step. "semente 5, passo 12: janela sem dono: X" is
    // compared as "janela sem dono: X", so the same trouble at step 40 is dropped. Entries that
    // begin with a blank are trails, not problems.
    const QString line = QStringLiteral("semente %1, passo %2: %3").arg(m_seed).arg(m_step).arg(text);
    for (const QString& known : std::as_const(m_problems))
        if (!known.startsWith(QLatin1Char(' ')) && known.section(QStringLiteral(": "), 1) == line.section(QStringLiteral(": "), 1))
            return;
    // The size tested below counts trails as well. The first problem makes it 1 and its trail 2,
    // the second makes it 3 and its trail 4, the third makes it 5 and gets no trail.
    m_problems << line;
    // The steps that led there, with the first problems only.
    if (m_problems.size() <= 3)
        m_problems << QStringLiteral("    antes: ") + m_recent.mid(qMax(0, int(m_recent.size()) - 25)).join(QStringLiteral("\n    antes: "));
}

void RandomInput::note(const QString& text)
{
    // The folder's path is replaced so that the trace, and the digest made from it, do not depend
    // on where the folder lies.
    QString line = QStringLiteral("%1 %2").arg(m_step).arg(text);
    if (!folder.isEmpty())
        line.replace(folder, QStringLiteral("<pasta>"));
    m_trace << line;
    // Only the last 60 lines stay here for reports, while m_trace keeps the whole run for the
    // digest.
    m_recent << line;
    if (m_recent.size() > 60)
        m_recent.removeFirst();
}

QString RandomInput::recent() const
{
    return m_recent.join(QLatin1Char('\n'));
}

int RandomInput::timersFired() const
{
    return m_clock->fired();
}

QString RandomInput::traceDigest() const
{
    // Two runs that did the same steps give the same digest. The line break added to each line
    // makes the division into lines count too; 12 hex digits are kept.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& line : m_trace)
        hash.addData(line.toUtf8() + '\n');
    return QString::fromLatin1(hash.result().toHex().left(12));
}

bool RandomInput::avoided(QWidget* w) const
{
    if (!avoid)
        return false;
    // Goes up through the parents, so avoiding a container avoids all it holds, and avoiding a
    // window also avoids the dialogs that have it as parent.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (avoid(p))
            return true;
    return false;
}

// Rewrites path boxes whose text leads out of the current folder. It runs right after the step,
// before settle() lets timers and queued work act on the text.
void RandomInput::keepPathsInside()
{
    if (!pathBox)
        return;
    const QDir inside(QDir::currentPath());
    // With the current folder at /tmp/t, "sub/x" stays inside while "../x" becomes /tmp/x and
    // leads out. The added slash keeps /tmp/t2 from passing as inside /tmp/t.
    auto leads = [&](const QString& path) {
        const QString at = QDir::cleanPath(inside.absoluteFilePath(path));
        return at != inside.path() && !at.startsWith(inside.path() + QLatin1Char('/'));
    };
    for (QWidget* window : running())
        for (auto* box : window->findChildren<QLineEdit*>()) {
            const QString text = box->text();
            // The text is tried both as typed and trimmed, because " /etc" is a relative path with
            // its blank and an absolute one without it.
            if (!box->isVisibleTo(window) || !pathBox(box) || (!leads(text) && !leads(text.trimmed())))
                continue;
            // Dropping the empty parts takes away the leading slash, so "/etc/../x" becomes
            // "etc/x", relative to the current folder.
            QStringList parts = text.trimmed().split(QLatin1Char('/'), Qt::SkipEmptyParts);
            parts.removeAll(QStringLiteral(".."));
            note(QStringLiteral("caminho mantido na pasta em ") + describe(box));
            box->setText(parts.join(QLatin1Char('/')));
        }
}

bool RandomInput::ownEnd() const
{
    // The count of requests runs on across restarts, so it is compared with its value when this
    // start began.
    return endRequests && endRequests() > m_endsSeen;
}

bool RandomInput::programEnded() const
{
    return ownEnd() || running().isEmpty();
}

void RandomInput::cleanUp()
{
    // What the end of the process takes with it: every form, every window.
    auto& registry = FormRegistry::instance();
    // Takes the newest form first. One that refuses to unload is deleted if it is still
    // registered; the bound of 200 ends the loop should forms keep appearing.
    for (int guard = 0; guard < 200 && !registry.forms().isEmpty(); ++guard) {
        Form* last = registry.forms().last();
        if (!last->unload() && registry.forms().contains(last))
            delete last;
    }
    for (QWidget* w : inOrder())
        if (w->isVisible())
            w->hide();
    drainEvents();
}

void RandomInput::startProgram()
{
    ++m_starts;
    note(QStringLiteral("começo %1").arg(m_starts));
    // Read before start(), so that an end asked for during the start itself counts.
    if (endRequests)
        m_endsSeen = endRequests();
    start();
    settle();
}

void RandomInput::waitForWork()
{
    if (!settled || settled())
        return;
    // qWaitFor() keeps events running while it waits. After 30 seconds the problem is recorded and
    // the run goes on.
    if (!QTest::qWaitFor(settled, 30000))
        problem(QStringLiteral("o trabalho fora da linha das janelas não terminou"));
    drainEvents();
}

// Called after the start and after each step. Events and outside work finish before the clock
// looks at the windows, and a program that has ended gets no more time.
void RandomInput::settle()
{
    drainEvents();
    waitForWork();
    m_clock->look(inOrder());
    if (programEnded())
        return;
    const auto afterTimer = [this] {
        drainEvents();
        waitForWork();
        m_clock->look(inOrder());
    };
    // The program's clock is set to the end of the interval before the timers advance, so code run
    // by a timer reads the later time.
    Clock::set(m_clockStart.addMSecs(m_clock->now() + StepMs));
    m_clock->advance(StepMs, afterTimer);
}

// Returns the steps taken, fewer than count if the program ended first, and leaves in m_ended
// whether it did. byDriver tells an exit made here from the toolkit's own quit.
int RandomInput::drive(const std::function<void()>& oneStep, int count)
{
    // The steps run inside the program's own event loop, as its events do:
    // the loop ends when the program quits (its last window gone), when the
    // program asks to end, or when the steps are done.
    int taken = 0;
    bool byDriver = false;
    // A last window that closed before this loop, during cleanUp() for instance, must not pass for
    // the start of its quit.
    m_quitRoad = false;
    QTimer ticker;
    ticker.setInterval(0);
    QTimer late;
    late.setSingleShot(true);
    // Runs out only if the toolkit announced the last window closed and yet exec() did not return
    // within 3 seconds.
    QObject::connect(&late, &QTimer::timeout, [&] {
        problem(QStringLiteral("a última janela saiu, o fim foi pedido e o laço do programa continuou"));
        byDriver = true;
        QCoreApplication::exit(0);
    });
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (m_inStep)
            return;   // a step waits in a loop of its own
        // Looked at before the count, so an end brought about by the last step is still judged.
        // The cases are an end the program asked for, a plug-in without windows, a last window
        // gone with no quit announced, and a quit under way, which is given time to leave the loop
        // by itself.
        if (programEnded()) {
            ticker.stop();
            if (ownEnd()) {
                // The program's own end: in the program it leaves the loop itself.
                note(QStringLiteral("fim pelo programa"));
                byDriver = true;
                QCoreApplication::exit(0);
            } else if (isPlugin()) {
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
        keepPathsInside();
        // Ended before settle(), whose wait of up to 30 seconds would otherwise trip the
        // watchdog's limit of 10.
        m_inEvent.invalidate();
        m_inStep = false;
        settle();
        checkOwners();
    });
    ticker.start();
    QApplication::exec();
    ticker.stop();
    late.stop();
    // The loop has ended, so deletes still queued would wait for the next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!byDriver) {
        note(QStringLiteral("fim pela última janela"));
        if (!running().isEmpty())
            problem(QStringLiteral("o programa terminou com janelas abertas: ") + captionsOf(running()));
    }
    // Stays false only when the steps ran out with the program still alive, and then run() goes on
    // without a restart.
    m_ended = !byDriver || programEnded();
    return taken;
}

void RandomInput::run(int count)
{
    startProgram();
    int left = count;
    while (left > 0) {
        // Without this check, a program that shows no window would end each drive() after no
        // steps, and the loop would go on forever.
        if (programEnded()) {
            QStringList seen;
            for (QWidget* w : inOrder())
                if (w->isVisible())
                    seen << QStringLiteral("%1 tipo %2 quit %3").arg(describe(w)).arg(int(w->windowType()), 0, 16).arg(w->testAttribute(Qt::WA_QuitOnClose));
            problem(QStringLiteral("o programa não mostrou janela ao começar (fim pedido: %1; à vista: %2)").arg(ownEnd()).arg(seen.join(QStringLiteral(", "))));
            return;
        }
        // With 500 steps asked and an end after 120, the next start gets 380. An end on the very
        // last step still brings a new start, so run() leaves a program for closeAll() to close.
        left -= drive([this] { step(); }, left);
        if (m_ended) {
            cleanUp();
            startProgram();
        }
    }
}

void RandomInput::checkOwners()
{
    for (QWidget* w : inOrder()) {
        if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            continue;
        if (auto* f = qobject_cast<Form*>(w)) {
            // Forms are judged by their own owner(). The main form, one being unloaded and the
            // classes listed in onTheirOwn may go without.
            if (!f->isMainWindow() && !f->owner() && !f->isUnloading()
                && !onTheirOwn.contains(QLatin1String(f->metaObject()->className())))
                problem(QStringLiteral("janela sem dono: ") + describe(f));
        } else if (qobject_cast<QDialog*>(w)) {
            // Either a parent widget or a transient parent on the native window will do; the
            // handle is null until that window is created.
            const QWindow* handle = w->windowHandle();
            if (!w->parentWidget() && !(handle && handle->transientParent()))
                problem(QStringLiteral("caixa sem dono: ") + describe(w));
        }
    }
}

// Gives the window that would take input now: an open menu first, then a modal window, since these
// block the others. Null means no window is running.
QWidget* RandomInput::pickWindow()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    const QList<QWidget*> windows = running();
    if (windows.isEmpty())
        return nullptr;
    QWidget* active = QApplication::activeWindow();
    // Stays with the active window two times in three; the draw below may pick it again, so with
    // two windows it is kept five times in six.
    if (active && windows.contains(active) && pick(3) > 0)
        return active;
    QWidget* chosen = windows.at(pick(int(windows.size())));
    if (chosen != active) {
        chosen->activateWindow();
        if (QWindow* handle = chosen->windowHandle())
            handle->requestActivate();
        // Lets the activation arrive before the step sends its input.
        QCoreApplication::processEvents();
    }
    return chosen;
}

QWidget* RandomInput::hitAt(QWidget* window, QPoint* local)
{
    // A random point of a random shown control, sent where a real click
    // there would land: to whatever lies on top at that point.
    // What to avoid is left out before the draw: a list of the whole
    // machine shows parts (scroll bars) by what the machine holds.
    QList<QWidget*> shown {window};
    // The window() test leaves out the contents of dialogs that are children of this window but
    // stand as windows of their own.
    for (QWidget* c : window->findChildren<QWidget*>())
        if (c->isVisibleTo(window) && c->window() == window && !c->rect().isEmpty() && !avoided(c))
            shown.append(c);
    QWidget* target = shown.at(pick(int(shown.size())));
    const QRect r = target->rect();
    const QPoint p(r.left() + pick(qMax(1, r.width())), r.top() + pick(qMax(1, r.height())));
    const QPoint inWindow = target->mapTo(window, p);
    // For a control at (10,50) and a point (30,5) in it, this asks what lies at (40,55) of the
    // window. That can be another control, even an avoided one, so step() checks the result again.
    // Null means bare window.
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
    // Whatever key was drawn, an avoided control gets only Tab, so the focus moves on and later
    // keys can reach something else.
    if (avoided(to)) {
        // Only away from it.
        note(QStringLiteral("Tab para sair de ") + describe(to));
        QTest::keyClick(to, Qt::Key_Tab);
        return;
    }
    // Key and modifiers are in hexadecimal: Shift+A is written as "41 2000000".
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
        // Covers a date, an amount with two blanks, accents, two lines, an empty text and a number
        // too large for 64 bits.
        static const char* const texts[] = {"texto colado", "12/03/2004", "R$  1.234,56", "Ação ç ã é",
                                            "linha 1\nlinha 2", "", "9999999999999999999999"};
        const QString text = QString::fromUtf8(texts[pick(int(std::size(texts)))]);
        note(QStringLiteral("área de transferência: texto"));
        clipboard->setText(text);
        break;
    }
    default: {
        // Between 8 and 47 pixels a side, filled with one random colour.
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
    // The limits add up, so each branch's share is its limit less the one before: 36 in 100 for
    // the mouse, 20 for typing, 8 for Tab. A roll of 60 gives Tab or Backtab. Each draw comes from
    // the same generator, so one more or one less shifts all later choices of a seed.
    const int roll = pick(100);
    if (roll < 36) {
        QPoint at;
        QWidget* hit = hitAt(window, &at);
        if (avoided(hit)) {
            key(window, Qt::Key_Tab);
            return;
        }
        // Of the clicks, 84 in 100 are plain, 9 double, 5 right and 2 middle.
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
        // Drawn even when ç is typed in its place, one time in ten.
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
        // The other common shortcut for paste, one time in six.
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

// One attempt to close something, repeated by closeAll(). An open menu goes first, by Escape and
// then by close() if it stays, because it takes the input meant for the window under it.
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
        const QList<QWidget*> windows = running();
        if (windows.isEmpty())
            return;
        window = windows.at(pick(int(windows.size())));
    }
    // Two in five use the close box; Escape, a closing button and unloading get one in five each.
    // A window may refuse any of them, and the next step draws again.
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
            // "&Fechar" is compared as "fechar". The text has to match whole, while an object name
            // only has to contain the word, as "cmdCancelar" does.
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
        // click() acts on the button itself, so it works even where another control covers it.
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
    note(QStringLiteral("fechando tudo: ") + captionsOf(running()));
    // At most 300 attempts. As drive() runs them, the way the program ends is checked as it is
    // under random input.
    drive([this] { closingStep(); }, 300);
    if (!m_ended)
        problem(QStringLiteral("janelas não fecharam: ") + captionsOf(running()));
    // Takes by force what refused to close, once it has been reported.
    cleanUp();
}
