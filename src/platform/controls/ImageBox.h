#pragma once
#include <QImage>
#include <QPixmap>
#include <QWidget>

// The image control: shows a picture at its natural size, or scaled to the
// control when Stretch is on. A shrunken picture is painted from one copy
// scaled to the display size (made again only when that size changes); an
// enlarged one paints only the part that is exposed, so no pixmap as large
// as the control is ever made.
//
// The picture held may be a copy reduced from a larger one (a photo decoded
// at the size it is shown): the control still takes the natural size, and
// asks for more detail when it is stretched past the copy's pixels.
class ImageBox : public QWidget {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);

    QImage picture() const { return m_picture; }
    // Without Stretch the control takes the picture's natural size.
    void setPicture(const QImage& picture);
    // picture is a reduced copy of one of natural size.
    void setPicture(const QImage& picture, const QSize& natural);
    void clearPicture() { setPicture(QImage()); }
    QSize naturalSize() const { return m_natural; }
    // The picture held has fewer pixels than its natural size.
    bool isReduced() const { return !m_picture.isNull() && m_picture.size() != m_natural; }

    // A copy of the picture already scaled (off the window's thread) to the
    // size the control will show it at: painted instead of scaling anew.
    void offerShownCopy(const QImage& copy) { m_offered = copy; }

    bool stretch() const { return m_stretch; }
    void setStretch(bool on);

    // Repaints now, not at the next pass of the event loop.
    void refreshNow() { repaint(); }

    // How many times the display copy was scaled (tests and benchmarks).
    int scaledCopies() const { return m_scaledCopies; }

signals:
    // Stretched past a reduced copy's pixels: the natural picture would show
    // what the copy cannot. Sent at most once a picture.
    void detailWanted();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void askDetailIfNeeded();

    QImage m_picture;
    QSize m_natural;
    bool m_detailAsked = false;
    QPixmap m_display;   // the picture scaled to the control's size
    QImage m_offered;
    bool m_stretch = false;
    int m_scaledCopies = 0;
};
