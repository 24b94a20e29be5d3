#pragma once
#include <QString>
#include <functional>

class QApplication;

// Common start of every deliverable: names, Brazilian locale, the toolkit's
// Portuguese texts, the default title of its message boxes.
void setupApplication(QApplication& app, const QString& title);

// Ends the program with a code; tests replace what that does, so a form's
// "end the program" can be checked without ending the test.
void endProgram(int code = 0);
void setEndProgramHandler(std::function<void(int)> handler);
