#pragma once
#include <QString>

class QApplication;

// Common start of every deliverable: names, Brazilian locale, the default
// title of its message boxes.
void setupApplication(QApplication& app, const QString& title);
