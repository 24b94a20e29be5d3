#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>

// The picture box: a picture, and drawing that persists over it (what the
// programs draw with lines and text stays until cleared). image() is what
// the box shows, picture and drawing together.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    QImage picture() const { return m_picture; }
    void setPicture(const QImage& picture);

    // With AutoSize on, the box takes the size of each picture it gets.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

    QColor backColor() const { return m_back; }
    void setBackColor(const QColor& colour);

    // The persistent drawing layer, as large as the box; draw on it with a
    // QPainter, then call update().
    QImage& drawing();
    // Clears the drawing (Cls); the picture stays.
    void cls();
    // Background, picture and drawing, as shown; where the picture is
    // transparent the image is too.
    QImage image() const;
    // What image() is made of, to make it elsewhere (off the window's
    // thread: a large picture takes a while to compose).
    struct Layers {
        QImage picture;
        QImage drawing;
        QColor back;
        QSize size;
    };
    Layers layers() const;
    static QImage compose(const Layers& layers);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QImage m_picture;
    QImage m_drawing;
    QColor m_back;
    bool m_autoSize = false;
};
