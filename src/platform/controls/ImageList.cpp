/*
 * Keeps pictures at one common size and hands them out by position; a position out of range gives
 * a null picture or icon, and removing there does nothing.
 */
#include "platform/controls/ImageList.h"

ImageList::ImageList(QObject* parent)
    : QObject(parent)
{
}

int ImageList::add(const QPixmap& picture)
{
    // The size outlasts clear() and remove(), so later pictures are still scaled to it.
    if (!m_size.isValid() || m_size.isEmpty())
        m_size = picture.size();
    m_pictures.append(picture.size() == m_size ? picture
                                               : picture.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return count();
}

void ImageList::remove(int index)
{
    if (index >= 1 && index <= count())
        m_pictures.removeAt(index - 1);
}

QPixmap ImageList::picture(int index) const
{
    return index >= 1 && index <= count() ? m_pictures[index - 1] : QPixmap();
}

QIcon ImageList::extractIcon(int index) const
{
    const QPixmap p = picture(index);
    return p.isNull() ? QIcon() : QIcon(p);
}
