#pragma once
#include "effects/mFilterG.h"

#include <QImage>
#include <QList>
#include <initializer_list>
#include <vector>

// Small pictures built from grey levels or colours, and a filter run that
// records its progress.
namespace fx {

inline QImage grey(int w, int h, int level)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(level, level, level));
    return img;
}

// Rows of grey levels, top row first.
inline QImage greys(std::initializer_list<std::initializer_list<int>> rows)
{
    const int h = int(rows.size());
    const int w = int(rows.begin()->size());
    QImage img(w, h, QImage::Format_RGB32);
    int y = 0;
    for (const auto& row : rows) {
        int x = 0;
        for (int v : row)
            img.setPixel(x++, y, qRgb(v, v, v));
        ++y;
    }
    return img;
}

// Grey level (blue channel) at column x, row y, both from 1.
inline int at(const QImage& img, int x, int y) { return qBlue(img.pixel(x - 1, y - 1)); }

struct FilterRun {
    QImage image;
    QList<int> progress;
};

inline FilterRun run(int filterNo, QImage image, int param = 0)
{
    int progress = -1;
    FilterRun r;
    mFilterG::ApplyFilter(filterNo, image, param, progress, [&] { r.progress.append(progress); });
    r.image = image;
    return r;
}

}
