#pragma once
#include <QColor>
#include <QVariantMap>
#include <QWidget>

class PictureBox;

// A colour swatch; a double click opens the colour dialog and reports the
// change (a cancelled dialog too, with the colour kept).
class QvSelectColor : public QWidget {
    Q_OBJECT
public:
    explicit QvSelectColor(QWidget* parent = nullptr);

    QColor Color() const;
    // From code: no Changed.
    void setColor(const QColor& colour);
    void writeProperties(QVariantMap& bag) const;
    void readProperties(const QVariantMap& bag);

signals:
    void Changed();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    PictureBox* picColor;
};
