#include "platform/forms/FocusCue.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPen>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextBrowser>
#include <QTextEdit>

namespace FocusCue {

namespace {

void refresh(QAbstractScrollArea* view);

// Painted over the rows (or the scrolled picture) as the view's last child,
// so it is above them.
class Frame : public QWidget {
public:
    explicit Frame(QAbstractScrollArea* view)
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
        if (m_model)
            m_model->disconnect(this);
        m_selection = selection;
        m_model = selection ? selection->model() : nullptr;
        if (!selection)
            return;
        const QPointer<QAbstractScrollArea> view(m_view);
        auto again = [view] {
            if (view)
                refresh(view);
        };
        connect(selection, &QItemSelectionModel::currentChanged, this, again);
        if (m_model) {
            connect(m_model, &QAbstractItemModel::modelReset, this, again);
            connect(m_model, &QAbstractItemModel::rowsRemoved, this, again);
            connect(m_model, &QAbstractItemModel::rowsInserted, this, again);
        }
    }

protected:
    // The view scrolls its viewport's children with the rows: the outline
    // belongs to the view, not to the rows, so it goes back over the view.
    void moveEvent(QMoveEvent*) override
    {
        if (pos() != QPoint(0, 0))
            move(0, 0);
    }

    void paintEvent(QPaintEvent*) override
    {
        // An outline in the focus colour, never a fill: a picture under it
        // keeps its colours. Like the style's own focus, it shows once the
        // keyboard has moved the focus in this window.
        if (!window()->testAttribute(Qt::WA_KeyboardFocusChange))
            return;
        QPainter painter(this);
        QPen pen(m_view->palette().color(QPalette::Active, QPalette::Highlight));
        pen.setWidth(2);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }

private:
    QAbstractScrollArea* m_view;
    QPointer<QItemSelectionModel> m_selection;
    QPointer<QAbstractItemModel> m_model;
};

// The views that draw no focus of their own: a list or grid with no current
// row, and a scrolled picture or panel.
bool takesCue(const QObject* o)
{
    return qobject_cast<const QAbstractItemView*>(o) || qobject_cast<const QScrollArea*>(o);
}

QItemSelectionModel* selectionOf(const QAbstractScrollArea* view)
{
    const auto* items = qobject_cast<const QAbstractItemView*>(view);
    return items ? items->selectionModel() : nullptr;
}

Frame* frameOf(const QAbstractScrollArea* view)
{
    // Frame has no meta-object of its own: a cast by the type system, not Qt's.
    for (QObject* child : view->viewport()->children())
        if (auto* frame = dynamic_cast<Frame*>(child))
            return frame;
    return nullptr;
}

bool wanted(const QAbstractScrollArea* view)
{
    const auto* items = qobject_cast<const QAbstractItemView*>(view);
    return view->hasFocus() && !(items && items->currentIndex().isValid());
}

void refresh(QAbstractScrollArea* view)
{
    Frame* frame = frameOf(view);
    if (!wanted(view)) {
        if (frame) {
            frame->watch(selectionOf(view));
            frame->hide();
        }
        return;
    }
    if (!frame)
        frame = new Frame(view);
    frame->watch(selectionOf(view));
    frame->setGeometry(view->viewport()->rect());
    frame->raise();
    frame->show();
}

QAbstractScrollArea* viewOfViewport(QObject* watched)
{
    if (!watched->isWidgetType() || !takesCue(watched->parent()))
        return nullptr;
    auto* view = static_cast<QAbstractScrollArea*>(watched->parent());
    return view->viewport() == watched ? view : nullptr;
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
            if (takesCue(watched))
                refresh(static_cast<QAbstractScrollArea*>(watched));
            break;
        case QEvent::ReadOnlyChange:
            keepCaret(watched);
            break;
        case QEvent::Paint:
            // A new model (and so a new current row) tells nothing else; the
            // rows are drawn again after it.
            if (auto* view = viewOfViewport(watched)) {
                const Frame* frame = frameOf(view);
                if (frame && (frame->isVisible() != wanted(view) || !frame->watches(selectionOf(view)))) {
                    const QPointer<QAbstractScrollArea> later(view);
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

bool isShown(const QAbstractScrollArea* view)
{
    const Frame* frame = frameOf(view);
    return frame && frame->isVisible();
}

}
