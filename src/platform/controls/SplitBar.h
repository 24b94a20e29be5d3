#pragma once
#include <QPointer>
#include <QWidget>

// A container of two panes with a bar between them that the user drags.
// Orientation 0 puts the panes side by side, 1 stacks them; the split
// percentage is the first pane's share of the space beside the bar, within
// the panes' minimum sizes. After it has sized its panes it emits resized().
class SplitBar : public QWidget {
    Q_OBJECT
public:
    enum Orientation { SideBySide = 0, Stacked = 1 };

    explicit SplitBar(QWidget* parent = nullptr);

    // The first (left or top) and second (right or bottom) pane; they become
    // children of the bar.
    void setPanes(QWidget* first, QWidget* second);
    QWidget* firstPane() const { return m_first; }
    QWidget* secondPane() const { return m_second; }
    bool isPane(const QWidget* w) const { return w && (w == m_first || w == m_second); }

    double splitPercent() const { return m_percent; }
    void setSplitPercent(double percent);
    // In pixels.
    int splitterWidth() const { return m_barWidth; }
    void setSplitterWidth(int pixels);
    int orientation() const { return m_orientation; }
    void setOrientation(int orientation);

    // Where the bar lies, in the container's coordinates.
    QRect barRect() const;

    // The bar follows a drag to this point of the container.
    void dragTo(const QPoint& pos);

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void arrange();
    int span() const;

    QWidget* m_handle = nullptr;

    QPointer<QWidget> m_first;
    QPointer<QWidget> m_second;
    double m_percent = 50.0;
    int m_barWidth = 4;
    int m_orientation = SideBySide;
};
