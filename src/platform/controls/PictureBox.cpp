/*
 * Paints a background colour, a picture and a drawing layer on top, and can flatten the same stack
 * into one image. Painting reads the members directly, while image() passes a Layers value to the
 * static compose, which touches no widget. The drawing layer stays null until drawing() is first
 * called and is null again after cls().
 */
#include "platform/controls/PictureBox.h"

#include <QPaintEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent)
    , m_back(palette().color(QPalette::Button))
{
}

void PictureBox::setPicture(const QImage& picture)
{
    m_picture = picture;
    // A null picture measures 0 by 0, so resizing to it would collapse the box; clearing the
    // picture keeps the old size.
    if (m_autoSize && !picture.isNull())
        resize(picture.size());
    update();
}

void PictureBox::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on && !m_picture.isNull())
        resize(m_picture.size());
}

void PictureBox::setBackColor(const QColor& colour)
{
    m_back = colour;
    update();
}

QImage& PictureBox::drawing()
{
    // A box going from 200x100 to 150x120 gets a new layer that loses the right 50 columns and
    // gains 20 transparent rows below.
    if (m_drawing.size() != size()) {
        QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        grown.fill(Qt::transparent);
        if (!m_drawing.isNull()) {
            QPainter p(&grown);
            p.drawImage(0, 0, m_drawing);
        }
        m_drawing = grown;
    }
    return m_drawing;
}

void PictureBox::cls()
{
    m_drawing = QImage();
    update();
}

QImage PictureBox::image() const
{
    return compose(layers());
}

PictureBox::Layers PictureBox::layers() const
{
    // QImage shares its pixels until one side writes, so this is cheap and later drawing leaves
    // the returned layers unchanged.
    return {m_picture, m_drawing, m_back, size()};
}

QImage PictureBox::compose(const Layers& layers)
{
    const QImage& picture = layers.picture;
    const QImage& drawing = layers.drawing;
    const QSize box = layers.size.expandedTo(QSize(1, 1));
    if (!picture.isNull() && picture.hasAlphaChannel()) {
        // The picture's own transparency stays, every value as it was; the
        // background fills only what the picture does not cover.
        if (picture.size() == box && drawing.isNull())
            return picture.convertToFormat(QImage::Format_ARGB32);
        QImage out(box, QImage::Format_ARGB32_Premultiplied);
        out.fill(layers.back);
        QPainter p(&out);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, picture);
        // Still in Source mode, the drawing's transparent pixels would erase the picture under
        // them.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (!drawing.isNull())
            p.drawImage(0, 0, drawing);
        p.end();
        return out.convertToFormat(QImage::Format_ARGB32);
    }
    // An opaque picture that fills the box alone is what the box shows: it
    // is shared, not copied (a large picture would cost twice).
    if (!picture.isNull() && picture.size() == box && drawing.isNull() && picture.format() == QImage::Format_RGB32)
        return picture;
    QImage out(box, QImage::Format_RGB32);
    out.fill(layers.back);
    QPainter p(&out);
    if (!picture.isNull())
        p.drawImage(0, 0, picture);
    if (!drawing.isNull())
        p.drawImage(0, 0, drawing);
    return out;
}

void PictureBox::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    const QRect r = e->rect();
    p.fillRect(r, m_back);
    // The same rectangle picks source and target, so the picture stays unscaled at the top left
    // corner.
    if (!m_picture.isNull())
        p.drawImage(r.topLeft(), m_picture, r);
    if (!m_drawing.isNull())
        p.drawImage(r.topLeft(), m_drawing, r);
}

void PictureBox::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The drawing keeps what lies inside the new size.
    if (!m_drawing.isNull())
        drawing();
}
