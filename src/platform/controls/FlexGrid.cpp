#include "platform/controls/FlexGrid.h"

#include <QHeaderView>
#include <QMouseEvent>

FlexGrid::FlexGrid(QWidget* parent)
    : FlexGrid(0, 0, parent)
{
}

FlexGrid::FlexGrid(int rows, int cols, QWidget* parent)
    : QTableWidget(rows, cols, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Column widths and row heights are what the form sets, also below the
    // style's own minimum.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control; the arrows move in it.
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    connect(this, &QTableWidget::currentCellChanged, this, [this] { emit selChange(); });
    viewport()->installEventFilter(this);
}

QString FlexGrid::textMatrix(int row, int col) const
{
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount())
        return;
    if (auto* it = item(row, col))
        it->setText(text);
    else
        setItem(row, col, new QTableWidgetItem(text));
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == viewport() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease)) {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint pos = viewport()->mapTo(this, m->position().toPoint());
        if (e->type() == QEvent::MouseButtonPress) {
            // The pressed cell is chosen before the press is reported.
            const QModelIndex index = indexAt(m->position().toPoint());
            if (index.isValid())
                setCurrentCell(index.row(), index.column());
            emit mouseDown(m->button(), pos);
        } else {
            emit mouseUp(m->button(), pos);
        }
    }
    return QTableWidget::eventFilter(watched, e);
}
