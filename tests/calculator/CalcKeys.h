#pragma once
#include "calculator/ZtCalc.h"

#include <QString>

// Drives a calculator from a line of keys as a user presses them, e.g.
// "0 . 1 + 0 . 2 - 0 . 3 =". Digits may be run together ("12"); other keys:
// + - x / sqrt % 1/x pow x2 x3 mod int root cbrt = C CE +/- bs sen cos tan
// sen-1 cos-1 tan-1 pi ran MC MR MS M+ rad deg key:<code> paste:<text>
// (a "~" in the pasted text stands for a blank).
// An unknown key fails the test.
void pressKeys(ZtCalc& calc, const QString& keys);
