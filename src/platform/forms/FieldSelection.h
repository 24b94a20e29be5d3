#pragma once

class QApplication;
class QLineEdit;

// A one-line field that holds text and is reached by anything but a click
// (Tab, its window opening on it, the program moving there, as when a new
// finance entry puts today's date in "Data") shows its text selected, so
// what the user types at once replaces it, as "Agendar" always did. A click
// puts the caret where it was clicked, and coming back from a menu or
// another window finds the caret and selection as they were left.
namespace FieldSelection {

// Once per program: every one-line field of it, now and later.
void install(QApplication& app);

}
