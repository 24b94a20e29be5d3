/*
 * Keeps picture cells in one list, paints them as buttons and turns mouse positions back into cell
 * indexes. Cell 0 doubles as the size template: clearCells and setCells carry its geometry over,
 * and cellAt divides by its width and height. Positions come in through setGeometries or setCells
 * and must follow the row order that cellAt computes. A left press sets the cell's Value, which
 * paintEvent draws as sunken, and then emits cellClicked.
 */
#include "browser/ThumbSheet.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

ThumbSheet::ThumbSheet(QWidget* parent)
    : QWidget(parent)
{
    m_cells.append(Cell{});
    // Without tracking, moves arrive only while a button is held, and pointerOverCell would not
    // follow a free pointer.
    setMouseTracking(true);
    setAutoFillBackground(true);
}

void ThumbSheet::clearCells()
{
    m_cells.resize(1);
    const QRect g = m_cells[0].geometry;
    m_cells[0] = Cell{};
    m_cells[0].geometry = g;
    update();
}

int ThumbSheet::addCell(const QString& tag, const QImage& picture, const QString& caption)
{
    // The count before an append is the index the new cell gets. That cell starts on cell 0's
    // rectangle until setGeometries places it.
    int index = count();
    if (index == 1 && !m_cells[0].Visible && m_cells[0].Tag.isEmpty())
        index = 0;
    else
        m_cells.append(Cell{QString(), QImage(), QString(), m_cells[0].geometry, false, false});
    Cell& c = m_cells[index];
    c.Tag = tag;
    c.Picture = picture;
    c.Caption = caption;
    c.Visible = true;
    return index;
}

void ThumbSheet::setCells(const QList<Cell>& cells)
{
    // Copied first, since the assignment below overwrites cell 0. Each new cell keeps its own top
    // left and takes only this size.
    const QRect g = m_cells[0].geometry;
    m_cells = cells;
    if (m_cells.isEmpty())
        m_cells.append(Cell{});
    for (Cell& c : m_cells)
        c.geometry = QRect(c.geometry.topLeft(), g.size());
    if (cells.isEmpty())
        m_cells[0].geometry = g;
    update();
}

int ThumbSheet::indexOf(const QString& tag) const
{
    for (int i = 0; i < count(); ++i)
        if (m_cells.at(i).Visible && m_cells.at(i).Tag == tag)
            return i;
    return -1;
}

int ThumbSheet::pressed() const
{
    for (int i = 0; i < count(); ++i)
        if (m_cells.at(i).Value)
            return i;
    return -1;
}

void ThumbSheet::setGeometries(const QList<QPoint>& positions, const QSize& cellSize)
{
    // The shorter list sets the end: cells without a position keep their old rectangle.
    for (int i = 0; i < count() && i < positions.size(); ++i)
        m_cells[i].geometry = QRect(positions.at(i), cellSize);
    update();
}

void ThumbSheet::setCellSize(int index, const QSize& size)
{
    m_cells[index].geometry.setSize(size);
}

void ThumbSheet::press(int index)
{
    for (int i = 0; i < count(); ++i)
        m_cells[i].Value = (i == index);
    update();
}

void ThumbSheet::release(int index)
{
    if (index >= 0 && index < count()) {
        m_cells[index].Value = false;
        update(m_cells[index].geometry);
    }
}

int ThumbSheet::cellAt(const QPoint& pos) const
{
    const Cell& first = m_cells.at(0);
    const int w = first.geometry.width();
    const int h = first.geometry.height();
    if (w <= 0 || h <= 0 || pos.x() < 0 || pos.y() < 0)
        return -1;
    // Cells lie in rows from the top left; the columns follow from the sheet's width.
    const int columns = std::max(1, width() / w);
    // On a sheet 500 wide with cells of 120 x 100 there are 4 columns: the point (250, 130) gives
    // column 2, row 1 and so index 6, while x = 490 gives column 4 and no cell.
    const int col = pos.x() / w;
    if (col >= columns)
        return -1;
    const int index = (pos.y() / h) * columns + col;
    if (index < count() && m_cells.at(index).Visible && m_cells.at(index).geometry.contains(pos))
        return index;
    return -1;
}

void ThumbSheet::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    const QRect exposed = e->rect();
    const QFontMetrics fm(font());
    for (const Cell& c : std::as_const(m_cells)) {
        if (!c.Visible || !c.geometry.intersects(exposed))
            continue;
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = c.geometry;
        option.state = QStyle::State_Enabled | (c.Value ? QStyle::State_Sunken | QStyle::State_On : QStyle::State_Raised);
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &p, this);
        const int captionHeight = fm.height();
        const int shift = c.Value ? 1 : 0;
        if (!c.Picture.isNull()) {
            // A cell 120 high with a 16-pixel caption and a 96-pixel picture leaves 8, so the
            // picture starts 4 down; a negative rest starts it 2 down.
            const int free = c.geometry.height() - captionHeight - c.Picture.height();
            const QPoint at(c.geometry.x() + (c.geometry.width() - c.Picture.width()) / 2 + shift,
                            c.geometry.y() + std::max(2, free / 2) + shift);
            p.drawImage(at, c.Picture);
        }
        const QRect text(c.geometry.x() + shift, c.geometry.bottom() - captionHeight - 2 + shift,
                         c.geometry.width(), captionHeight);
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter, c.Caption);
    }
}

void ThumbSheet::mousePressEvent(QMouseEvent* e)
{
    const int index = cellAt(e->position().toPoint());
    if (index < 0 || e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    // Pressed before the signal, so a handler that asks pressed() already gets this cell.
    press(index);
    emit cellClicked(index);
}

void ThumbSheet::mouseMoveEvent(QMouseEvent* e)
{
    const int index = cellAt(e->position().toPoint());
    if (index >= 0)
        emit pointerOverCell(index);
    // The panels behind the sheet must not take the move as theirs.
    e->accept();
}
