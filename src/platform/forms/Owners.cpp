#include "platform/forms/Owners.h"

#include "platform/forms/Form.h"

#include <QApplication>
#include <QList>
#include <QPointer>

namespace {

class AskingWindow final : public QObject {
public:
    static AskingWindow& instance()
    {
        static AskingWindow* tracker = [] {
            auto* t = new AskingWindow;
            QCoreApplication::instance()->installEventFilter(t);
            return t;
        }();
        return *tracker;
    }

    QList<QWidget*> chain() const
    {
        QList<QWidget*> shown;
        for (const QPointer<QWidget>& w : m_chain)
            if (w && w->isVisible() && !w->isMinimized())
                shown.append(w);
        return shown;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const QEvent::Type type = e->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Show)
            && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // Keys typed into a completer's list or a menu belong to the
            // window that opened it, which is already noted.
            if (type != QEvent::Show)
                noteWorkWindow(w->window());
            else if (w->isWindow())
                noteWorkWindow(w);
        }
        return false;
    }

private:
    // Popups (completer lists, menus, drop-downs) and tooltips are never
    // the window a message belongs to.
    void noteWorkWindow(QWidget* window)
    {
        const Qt::WindowType kind = window->windowType();
        if (kind == Qt::Popup || kind == Qt::ToolTip)
            return;
        if (!m_chain.isEmpty() && m_chain.front() == window)
            return;
        // Kept whole: a box destroyed after its answer leaves the windows it belonged to.
        m_chain.clear();
        for (QWidget* w = window; w && m_chain.size() < 16; w = Forms::ownerOf(w))
            m_chain.append(w);
    }

    QList<QPointer<QWidget>> m_chain;
};

// Installed with the application, so the first box already knows its window.
void startTracking()
{
    AskingWindow::instance();
}
Q_COREAPP_STARTUP_FUNCTION(startTracking)

bool withWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

namespace Forms {

QList<QWidget*> workingWindows()
{
    if (!withWidgets())
        return {};
    return AskingWindow::instance().chain();
}

QWidget* askingWindow()
{
    const QList<QWidget*> chain = workingWindows();
    if (!chain.isEmpty())
        return chain.front();
    return withWidgets() ? QApplication::activeWindow() : nullptr;
}

QWidget* ownerOf(const QWidget* window)
{
    if (!window)
        return nullptr;
    if (const auto* form = qobject_cast<const Form*>(window))
        if (Form* owner = form->owner())
            return owner;
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

}
