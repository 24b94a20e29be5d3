#pragma once
#include <QColor>
#include <QWidget>

// A plain line drawn in one colour along the middle of its box (the
// leader lines between a total's caption and its value). The colour is
// what the totals change, so it is a property others can read.
class LeaderLine : public QWidget {
    Q_OBJECT
public:
    explicit LeaderLine(QWidget* parent = nullptr);

    QColor borderColor() const { return m_colour; }
    void setBorderColor(const QColor& colour);

    // Joins two points of the parent's coordinates (horizontal or vertical).
    void join(const QPoint& from, const QPoint& to);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_colour = Qt::black;
};
