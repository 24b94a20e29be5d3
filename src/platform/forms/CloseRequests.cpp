#include "platform/forms/CloseRequests.h"

#include "platform/forms/Form.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace Forms {

namespace {

int g_holds = 0;

// Requests not yet carried out: for a window, or an action that finds its window later.
struct Request {
    QPointer<QWidget> window;
    std::function<void()> action;
    bool isAction() const { return bool(action); }
};

QList<Request>& waiting()
{
    static QList<Request> requests;
    return requests;
}

// Windows whose close is queued and not yet tried: a second request for one
// of them adds nothing, so a close's question is never asked twice.
QList<QPointer<QWidget>>& queued()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

int g_queuedActions = 0;

bool onGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

bool isWaiting(const QWidget* window)
{
    for (const Request& r : waiting())
        if (!r.isAction() && r.window == window)
            return true;
    return false;
}

// Its unload is under way (a close question open) or done.
bool alreadyClosing(const QWidget* window)
{
    const auto* form = qobject_cast<const Form*>(window);
    return form && (form->isRunningUnload() || form->isUnloading());
}

void tryRequest(const Request& request);

// A modal box on top of another window: closing that window would pull the
// box, and the code that waits for its answer, away from under the user.
bool modalInTheWay(const QWidget* window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != window;
}

// A modal box ends without telling us: the waiting requests look again now and then.
void lookAgainLater()
{
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(100);
        QObject::connect(timer, &QTimer::timeout, [] {
            if (g_holds > 0)
                return;   // the last hold's end looks again
            const QList<Request> requests = std::exchange(waiting(), {});
            for (const Request& r : requests)
                tryRequest(r);
        });
    }
    timer->start();
}

void tryRequest(const Request& request)
{
    if (!request.isAction() && (!request.window || alreadyClosing(request.window)))
        return;
    if (closeMustWait(request.window)) {
        if (request.isAction() || !isWaiting(request.window))
            waiting().append(request);
        if (g_holds == 0)
            lookAgainLater();
        return;
    }
    if (request.isAction())
        request.action();
    else
        closeOnce(request.window);
}

// Lets the first close event of a window through and refuses the others.
class SecondCloseRefused : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Close) {
            if (!std::exchange(m_passed, true))
                return false;
            e->ignore();
            return true;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    bool m_passed = false;
};

void queueClose(QWidget* window)
{
    const QPointer<QWidget> w(window);
    if (alreadyClosing(window) || queued().contains(w) || isWaiting(window))
        return;
    queued().append(w);
    QTimer::singleShot(0, QCoreApplication::instance(), [w] {
        queued().removeAll(w);
        tryRequest({w, {}});
    });
}

void queueAction(std::function<void()> action)
{
    ++g_queuedActions;
    QTimer::singleShot(0, QCoreApplication::instance(), [action = std::move(action)] {
        --g_queuedActions;
        tryRequest({{}, action});
    });
}

} // namespace

CloseHold::CloseHold()
{
    if (onGuiThread())
        ++g_holds;
}

CloseHold::~CloseHold()
{
    if (!onGuiThread() || --g_holds > 0)
        return;
    const QList<Request> requests = std::exchange(waiting(), {});
    for (const Request& r : requests) {
        if (r.isAction())
            queueAction(r.action);
        else if (r.window)
            queueClose(r.window);
    }
}

bool closeMustWait(const QWidget* window)
{
    return g_holds > 0 || modalInTheWay(window);
}

void postClose(QWidget* window)
{
    if (window && QCoreApplication::instance())
        queueClose(window);
}

void whenClosesMayRun(std::function<void()> action)
{
    if (action && QCoreApplication::instance())
        queueAction(std::move(action));
}

bool closeOnce(QWidget* window)
{
    if (!window)
        return true;
    SecondCloseRefused refuse;
    QPointer<QWindow> handle(window->windowHandle());
    if (handle)
        handle->installEventFilter(&refuse);
    const bool closed = window->close();
    if (handle)
        handle->removeEventFilter(&refuse);
    return closed;
}

int pendingCloses()
{
    int count = g_queuedActions;
    for (const QPointer<QWidget>& w : queued())
        count += w ? 1 : 0;
    for (const Request& r : waiting())
        count += (r.isAction() || r.window) ? 1 : 0;
    return count;
}

}
