#pragma once
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>

// Pictures addressed by a position counted from 1. All share one size: the
// first picture's, unless set before it is added.
class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(QObject* parent = nullptr);

    // The new picture's position.
    int add(const QPixmap& picture);
    void remove(int index);
    void clear() { m_pictures.clear(); }
    int count() const { return int(m_pictures.size()); }

    QPixmap picture(int index) const;
    // The picture as an icon of the list's size; null when there is none.
    QIcon extractIcon(int index) const;

    QSize imageSize() const { return m_size; }
    void setImageSize(const QSize& size) { m_size = size; }

private:
    QList<QPixmap> m_pictures;
    QSize m_size;
};
