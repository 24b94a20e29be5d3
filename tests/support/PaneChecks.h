#pragma once
#include "browser/PictureWindow.h"
#include "browser/ThumbSheet.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QScrollBar>
#include <gtest/gtest.h>

// Pixels of a grab that are close to a colour, outside a rectangle the check
// leaves out (the cells of a strip, which show the picture small).
inline int pixelsNear(const QImage& grab, const QColor& colour, const QRect& leftOut = {})
{
    int found = 0;
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x) {
            if (leftOut.contains(x, y))
                continue;
            const QColor c = grab.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= 24 && std::abs(c.green() - colour.green()) <= 24
                && std::abs(c.blue() - colour.blue()) <= 24)
                ++found;
        }
    return found;
}

// The strip back in front after a red picture was shown: nothing red around
// or under its cells, the strip as large as its pane, and its scroll bar,
// in use, along the pane's right edge.
inline void expectStripCoversRedPicture(PictureWindow& w)
{
    const QRect cells(w.picSlide->mapTo(w.Picture1, QPoint(0, 0)), w.picSlide->size());
    EXPECT_EQ(pixelsNear(w.Picture1->grab().toImage(), Qt::red, cells), 0);
    EXPECT_EQ(w.Pictclips->geometry(), w.Picture1->rect());
    ASSERT_TRUE(w.vsbSlide->isEnabled());
    EXPECT_TRUE(w.vsbSlide->isVisible());
    const QRect bar(w.vsbSlide->mapTo(w.Picture1, QPoint(0, 0)), w.vsbSlide->size());
    EXPECT_EQ(bar.right(), w.Picture1->width() - 1);
    EXPECT_EQ(bar.height(), w.Picture1->height());
}
