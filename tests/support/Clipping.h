#pragma once
#include <QStringList>

class QWidget;

// The texts a window shows cut at its present size, in the face it draws
// them with: labels, buttons, option and check boxes, text boxes, tabs and
// grid headers. Each finding names the control by objectName and says what
// does not fit, e.g. "lbltel: \"21-912345678\" needs 112 px, has 104".
// A control hidden behind a sibling that covers it whole is not looked at;
// one covered in part is a finding.
QStringList clippedTexts(QWidget* window);
