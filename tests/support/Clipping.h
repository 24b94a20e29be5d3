#pragma once
#include <QStringList>

#include <functional>
#include <initializer_list>

class QWidget;

// The texts a window shows cut at its present size, in the face it draws
// them with: labels, buttons, option and check boxes, text boxes, tabs and
// grid headers. Each finding names the control by objectName and says what
// does not fit, e.g. "lbltel: \"21-912345678\" needs 112 px, has 104".
// A control hidden behind a sibling that covers it whole is not looked at;
// one covered in part is a finding.
QStringList clippedTexts(QWidget* window);

// One view of a window to look at: what it is, and the clicks that show it.
struct WindowView {
    const char* what;
    std::function<void()> show;
};

// Shows each view in turn and expects the window's size unchanged and no text
// cut, naming the view and the cut texts of each that fails.
void expectNothingCut(QWidget* window, std::initializer_list<WindowView> views);
