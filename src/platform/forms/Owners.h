#pragma once

#include <QStringList>

class QWidget;

// Which window a box or a secondary window belongs to: the one that opened
// it, as its opener names it. The desktop keeps an owned window over its
// owner, and the owner's close ends it first.
namespace Forms {

// The mark of a window or box that lives on its own (a main window, the
// alarm, a reminder shown at start, a warning before any window is there).
// A type of its own, so a forgotten owner never reads as this.
struct OwnsItselfTag {
    explicit constexpr OwnsItselfTag() = default;
};
inline constexpr OwnsItselfTag OwnsItself{};

// Forms shown with a null owner since the last call, by name: each one a
// caller that lost the window it meant to name (tests fail on them).
QStringList takeOwnerless();
void noteOwnerless(const QWidget* window);

// The window that owns `window`: a form's owner, else its parent's window.
QWidget* ownerOf(const QWidget* window);

}
