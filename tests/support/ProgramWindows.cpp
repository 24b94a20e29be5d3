/*
 * Lists the program's top-level windows in an order that repeats from run to run, picks out those
 * that keep it running, and drains its event queue. The order lives in one list for the whole
 * process, brought up to date at each query by inOrder() or running(). Windows that no query
 * separates count as having appeared together.
 */
#include "support/ProgramWindows.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <tuple>
#include <vector>

namespace ProgramWindows {

namespace {

bool g_plugin = false;

class WindowOrder {
public:
    QList<QWidget*> windows()
    {
        const QList<QWidget*> now = QApplication::topLevelWidgets();
        const QSet<QWidget*> present(now.cbegin(), now.cend());
        // Destroyed windows go first: their QPointer is null by then, so a new window at a reused
        // address still counts as new.
        std::erase_if(m_known, [&](const QPointer<QWidget>& w) { return !w || !present.contains(w.data()); });
        QSet<QWidget*> known;
        for (const QPointer<QWidget>& w : m_known)
            known.insert(w.data());
        QList<QWidget*> fresh;
        for (QWidget* w : now)
            if (!known.contains(w))
                fresh.append(w);
        // The parent goes in by its place in the known list, not its address; it is -1 without a
        // parent, or when the parent's window is itself among the new ones.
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

bool keepsRunning(const QWidget* w)
{
    // Compared whole, not by bits, because Qt's window types share bits.
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && w->isVisible() && type != Qt::ToolTip && type != Qt::Popup
           && type != Qt::SplashScreen && type != Qt::Desktop && (g_plugin || w->testAttribute(Qt::WA_QuitOnClose));
}

} // namespace

void setPlugin(bool plugin)
{
    g_plugin = plugin;
}

bool isPlugin()
{
    return g_plugin;
}

QList<QWidget*> inOrder()
{
    return windowOrder().windows();
}

QList<QWidget*> running()
{
    QList<QWidget*> windows;
    for (QWidget* w : windowOrder().windows())
        if (keepsRunning(w))
            windows.append(w);
    return windows;
}

void drainEvents()
{
    // processEvents() can leave deferred deletes waiting, so each round sends them itself. The
    // loop ends at the first round that handled nothing, or after 50; the call below it takes what
    // the last round queued.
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

}
