#pragma once
#include "platform/format/TextRules.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// The diary's small tool windows sit at the screen's bottom-right corner,
// 350 twips in from both edges.
inline QPoint bottomRightCorner(const QRect& screen, const QSize& window)
{
    const int margin = Fmt::twips(350);
    return {screen.right() + 1 - window.width() - margin, screen.bottom() + 1 - window.height() - margin};
}
