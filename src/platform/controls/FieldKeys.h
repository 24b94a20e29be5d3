#pragma once
#include <QString>

class QKeyEvent;
class QLineEdit;
class QWidget;

// Key rules a form installs on its data fields. Both rules may sit on one
// field: Enter then moves on and, in a numeric field, also beeps (it is not
// a digit), whatever the order of installing.
namespace FieldKeys {
// Enter (either key) moves the focus to the next field of the tab order,
// as Tab would.
void enterMovesNext(QWidget* field);
// Only the digits 0-9, Backspace and the characters in `alsoAllowed` (","
// for amounts) are typed; any other character is dropped with a beep.
// Keys that type nothing (arrows, Delete, Tab, Ctrl+A) pass, as does a paste
// of such characters only, and Enter where the window has a default button.
// A field with a validator (FieldInput) judges a paste itself.
void digitsOnly(QWidget* field, const QString& alsoAllowed = {});
// A box that shows a value the window computes (an age, a formatted total):
// read only, and no Tab stop, so Tab from the field before it goes on to the
// next field the user types into. A click still reaches it.
void computed(QLineEdit* box);
// A stored field of a window that is browsing its records (on) or typing
// one (off): browsing, it shows the record and takes no typing (a key that
// would type beeps); its text can still be selected and copied.
void browsing(QLineEdit* field, bool on);
// The rule of digitsOnly for one key press.
bool isDigitKey(const QKeyEvent& key, const QString& alsoAllowed = {});
}
