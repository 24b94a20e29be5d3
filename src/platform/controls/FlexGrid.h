#pragma once
#include <QTableWidget>

// A grid of text cells without fixed rows or columns, one cell chosen at a
// time. Mouse press and release report the pointer relative to the grid.
class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    FlexGrid(int rows, int cols, QWidget* parent = nullptr);

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The chosen cell's text.
    QString text() const { return textMatrix(currentRow(), currentColumn()); }
    void setColWidth(int col, int pixels) { setColumnWidth(col, pixels); }

signals:
    void selChange();
    void mouseDown(Qt::MouseButton button, const QPoint& pos);
    void mouseUp(Qt::MouseButton button, const QPoint& pos);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};
