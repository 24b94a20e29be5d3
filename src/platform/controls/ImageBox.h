#pragma once
#include <QImage>
#include <QPixmap>
#include <QWidget>

// The image control: shows a picture at its natural size, or scaled to the
// control when Stretch is on. A shrunken picture is painted from one copy
// scaled to the display size (made again only when that size changes); an
// enlarged one paints only the part that is exposed, so no pixmap as large
// as the control is ever made.
class ImageBox : public QWidget {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);

    QImage picture() const { return m_picture; }
    // Without Stretch the control takes the picture's natural size.
    void setPicture(const QImage& picture);
    void clearPicture() { setPicture(QImage()); }
    QSize naturalSize() const { return m_picture.size(); }

    bool stretch() const { return m_stretch; }
    void setStretch(bool on);

    // Repaints now, not at the next pass of the event loop.
    void refreshNow() { repaint(); }

    // How many times the display copy was scaled (tests and benchmarks).
    int scaledCopies() const { return m_scaledCopies; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage m_picture;
    QPixmap m_display;   // the picture scaled to the control's size
    bool m_stretch = false;
    int m_scaledCopies = 0;
};
