#pragma once
#include <QPainterPath>

// Zodiac glyphs as stroked outlines in a 100 x 100 box, drawn by hand so the
// pictures do not depend on which fonts the build machine has.
// index 0 is Aries ... 11 is Pisces.
QPainterPath zodiacGlyph(int index);
