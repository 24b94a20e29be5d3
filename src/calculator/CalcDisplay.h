#pragma once
#include <QString>

// What the calculator needs of the display its window lends it: a place to
// paint the display text and to take the keyboard focus.
class CalcDisplay {
public:
    virtual ~CalcDisplay() = default;
    virtual void paintText(const QString& text) = 0;
    // Failing to take the focus (a hidden window) is harmless.
    virtual void takeFocus() = 0;
};
