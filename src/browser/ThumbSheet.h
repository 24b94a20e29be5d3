#pragma once
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

// The sheet of thumbnail cells (picSlide with its optThumb cells), painted
// in one widget: a cell is a record, not a widget, so a folder of thousands
// of pictures costs no window objects. Cell 0 always exists.
class ThumbSheet : public QWidget {
    Q_OBJECT
public:
    struct Cell {
        QString Tag;
        QImage Picture;
        QString Caption;
        QRect geometry;
        bool Value = false;     // pressed
        bool Visible = false;
    };

    explicit ThumbSheet(QWidget* parent = nullptr);

    int count() const { return int(m_cells.size()); }
    const Cell& cell(int index) const { return m_cells.at(index); }
    // Destroys every cell but 0, which is hidden and emptied.
    void clearCells();
    // Cell 0 is reused while hidden and empty; otherwise a new cell joins the end.
    // Gives its index.
    int addCell(const QString& tag, const QImage& picture, const QString& caption);
    // These cells in place of all, in one step (cell 0 hidden and empty
    // when there are none); the cells keep the size of cell 0.
    void setCells(const QList<Cell>& cells);
    // The visible cell of that tag, else -1.
    int indexOf(const QString& tag) const;
    // The pressed cell, else -1.
    int pressed() const;
    void setGeometries(const QList<QPoint>& positions, const QSize& cellSize);
    void setCellSize(int index, const QSize& size);
    // Presses one cell and releases the others; -1 releases all.
    void press(int index);
    void release(int index);
    // The visible cell at a point of the sheet, else -1.
    int cellAt(const QPoint& pos) const;

signals:
    void cellClicked(int index);
    void pointerOverCell(int index);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QList<Cell> m_cells;
};
