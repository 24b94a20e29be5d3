#include "platform/forms/FocusCue.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextEdit>
#include <QPointer>
#include <QStyleOptionFocusRect>

namespace FocusCue {

namespace {

void refresh(QAbstractItemView* view);

// Painted over the rows as the view's last child, so it is above them.
class Frame : public QWidget {
public:
    explicit Frame(QAbstractItemView* view)
        : QWidget(view->viewport())
        , m_view(view)
    {
        setObjectName(QStringLiteral("focusCue"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    bool watches(const QItemSelectionModel* selection) const { return selection == m_selection; }

    // The current row and the rows themselves come and go with the model.
    void watch(QItemSelectionModel* selection)
    {
        if (selection == m_selection)
            return;
        if (m_selection)
            m_selection->disconnect(this);
        m_selection = selection;
        if (!selection)
            return;
        const QPointer<QAbstractItemView> view(m_view);
        auto again = [view] {
            if (view)
                refresh(view);
        };
        connect(selection, &QItemSelectionModel::currentChanged, this, again);
        if (const QAbstractItemModel* model = selection->model()) {
            connect(model, &QAbstractItemModel::modelReset, this, again);
            connect(model, &QAbstractItemModel::rowsRemoved, this, again);
            connect(model, &QAbstractItemModel::rowsInserted, this, again);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionFocusRect option;
        // The view's state: the style shows it as it shows any focus
        // (some styles only once the keyboard has moved it).
        option.initFrom(m_view);
        option.rect = rect().adjusted(1, 1, -1, -1);
        option.backgroundColor = m_view->palette().color(QPalette::Base);
        m_view->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, m_view);
    }

private:
    QAbstractItemView* m_view;
    QPointer<QItemSelectionModel> m_selection;
};

Frame* frameOf(const QAbstractItemView* view)
{
    return view->viewport()->findChild<Frame*>(QString(), Qt::FindDirectChildrenOnly);
}

bool wanted(const QAbstractItemView* view)
{
    return view->hasFocus() && !view->currentIndex().isValid();
}

void refresh(QAbstractItemView* view)
{
    Frame* frame = frameOf(view);
    if (!wanted(view)) {
        if (frame) {
            frame->watch(view->selectionModel());
            frame->hide();
        }
        return;
    }
    if (!frame)
        frame = new Frame(view);
    frame->watch(view->selectionModel());
    frame->setGeometry(view->viewport()->rect());
    frame->raise();
    frame->show();
}

QAbstractItemView* viewOfViewport(QObject* watched)
{
    if (!watched->isWidgetType())
        return nullptr;
    auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
    return view && view->viewport() == watched ? view : nullptr;
}

// A text box made read-only keeps its place in the Tab order but would show
// no caret: it keeps one, and the keys that move it and select, so the
// text can still be read through and copied from the keyboard.
void keepCaret(QObject* watched)
{
    constexpr Qt::TextInteractionFlags readable = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(watched)) {
        if (plain->isReadOnly())
            plain->setTextInteractionFlags(readable);
    } else if (auto* rich = qobject_cast<QTextEdit*>(watched)) {
        if (rich->isReadOnly() && !qobject_cast<QTextBrowser*>(rich))
            rich->setTextInteractionFlags(readable);
    }
}

class Watcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (auto* view = qobject_cast<QAbstractItemView*>(watched))
                refresh(view);
            break;
        case QEvent::ReadOnlyChange:
            keepCaret(watched);
            break;
        case QEvent::Paint:
            // A new model (and so a new current row) tells nothing else; the
            // rows are drawn again after it.
            if (auto* view = viewOfViewport(watched)) {
                const Frame* frame = frameOf(view);
                if (frame && (frame->isVisible() != wanted(view) || !frame->watches(view->selectionModel()))) {
                    const QPointer<QAbstractItemView> later(view);
                    QMetaObject::invokeMethod(
                        view, [later] { if (later) refresh(later); }, Qt::QueuedConnection);
                }
            }
            break;
        case QEvent::Resize:
            if (auto* view = viewOfViewport(watched))
                if (Frame* frame = frameOf(view))
                    frame->setGeometry(view->viewport()->rect());
            break;
        default:
            break;
        }
        return false;
    }
};

}

void install(QApplication& app)
{
    static QPointer<Watcher> watcher;
    if (watcher)
        return;
    watcher = new Watcher(&app);
    app.installEventFilter(watcher);
}

bool isShown(const QAbstractItemView* view)
{
    const Frame* frame = frameOf(view);
    return frame && frame->isVisible();
}

}
