/*
 * Paints one picture in one of three ways: pixel for pixel, from a cached shrunken copy, or
 * enlarged from just the exposed part. A new picture resets the cache, the offered copy and the
 * request for detail, so a copy has to be offered after its picture is set. Setting a picture and
 * resizing both check whether a reduced picture has run out of pixels.
 */
#include "platform/controls/ImageBox.h"

#include <QPaintEvent>
#include <QPainter>

ImageBox::ImageBox(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ImageBox::setPicture(const QImage& picture)
{
    setPicture(picture, picture.size());
}

void ImageBox::setPicture(const QImage& picture, const QSize& natural)
{
    m_picture = picture;
    m_natural = picture.isNull() ? QSize() : natural;
    m_display = QPixmap();
    m_offered = QImage();
    m_detailAsked = false;
    if (!m_stretch)
        resize(m_picture.isNull() ? QSize(0, 0) : m_natural);
    // A stretched control is not resized by a new picture, so no resize event would make this
    // check.
    askDetailIfNeeded();
    update();
}

void ImageBox::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    askDetailIfNeeded();
}

void ImageBox::askDetailIfNeeded()
{
    if (m_detailAsked || !m_stretch || !isReduced())
        return;
    if (width() > m_picture.width() || height() > m_picture.height()) {
        // Set before the signal: a slot may set the natural picture at once, which resets the
        // flag, and that reset must last.
        m_detailAsked = true;
        emit detailWanted();
    }
}

void ImageBox::setStretch(bool on)
{
    if (m_stretch == on)
        return;
    m_stretch = on;
    m_display = QPixmap();
    if (!m_stretch && !m_picture.isNull())
        resize(m_natural);
    // Asked on the resize that follows: a fit turns stretching on first.
    update();
}

void ImageBox::paintEvent(QPaintEvent* e)
{
    if (m_picture.isNull() || width() <= 0 || height() <= 0)
        return;
    QPainter p(this);
    const QRect exposed = e->rect();
    // A reduced copy is drawn at the control's size even when not stretched:
    // the control stands at the natural size.
    if ((!m_stretch && !isReduced()) || size() == m_picture.size()) {
        p.drawImage(exposed.topLeft(), m_picture, exposed);
        return;
    }
    if (width() <= m_picture.width() && height() <= m_picture.height()) {
        // An offered copy of any other size is ignored and the picture is scaled here.
        if (m_display.size() != size() && m_offered.size() == size()) {
            m_display = QPixmap::fromImage(m_offered);
        } else if (m_display.size() != size()) {
            m_display = QPixmap::fromImage(
                m_picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            ++m_scaledCopies;
        }
        p.drawPixmap(exposed.topLeft(), m_display, exposed);
        return;
    }
    // Enlarged (zoom): only the exposed part, taken from the matching part of the picture.
    const double sx = double(m_picture.width()) / width();
    const double sy = double(m_picture.height()) / height();
    // With a picture 100 wide in a control 400 wide, sx is 0.25: an exposed strip at x 200, 40
    // wide, reads 10 picture pixels from x 50.
    const QRectF source(exposed.x() * sx, exposed.y() * sy, exposed.width() * sx, exposed.height() * sy);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(exposed), m_picture, source);
}
