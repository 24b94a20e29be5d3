#pragma once

class QApplication;
class QLineEdit;
class QWidget;

// A one-line field that holds text and is reached by anything but a click
// (Tab, its window opening on it, the program moving there, as when a new
// finance entry puts today's date in "Data") shows its text selected, so
// what the user types at once replaces it, as "Agendar" always did. A click
// puts the caret where it was clicked, and coming back from a menu or
// another window finds the caret and selection as they were left.
namespace FieldSelection {

// Once per program: every one-line field of it, now and later.
void install(QApplication& app);

// While a field handles the focus it just got: whether that was its window
// or a menu over it coming back to it, the field never left. A field with a
// focus rule of its own (select on arrival) leaves its text as it was then.
bool cameBack(const QWidget* field);

}
