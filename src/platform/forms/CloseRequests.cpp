#include "platform/forms/CloseRequests.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace Forms {

namespace {

int g_holds = 0;

QList<QPointer<QWidget>>& waiting()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

bool onGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void tryClose(const QPointer<QWidget>& window);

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
            const QList<QPointer<QWidget>> windows = std::exchange(waiting(), {});
            for (const QPointer<QWidget>& w : windows)
                tryClose(w);
        });
    }
    timer->start();
}

void tryClose(const QPointer<QWidget>& window)
{
    if (!window)
        return;
    if (closeMustWait(window)) {
        if (!waiting().contains(window))
            waiting().append(window);
        if (g_holds == 0)
            lookAgainLater();
        return;
    }
    window->close();
}

// Windows whose close is queued and not yet tried: a second request for one
// of them adds nothing, so a close's question is never asked twice.
QList<QPointer<QWidget>>& queued()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

void queueClose(QWidget* window)
{
    const QPointer<QWidget> w(window);
    if (queued().contains(w) || waiting().contains(w))
        return;
    queued().append(w);
    QTimer::singleShot(0, QCoreApplication::instance(), [w] {
        queued().removeAll(w);
        tryClose(w);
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
    const QList<QPointer<QWidget>> windows = std::exchange(waiting(), {});
    for (const QPointer<QWidget>& w : windows)
        if (w)
            queueClose(w);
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

}
