#pragma once
#include <initializer_list>

class QWidget;

// Controls that share one place are switched by bringing one to the front.
namespace ZOrder {
void bringToFront(QWidget* control);
void sendToBack(QWidget* control);
// Stacks controls that cover each other as a window's design lists them:
// the first listed lies in front.
void asDesigned(std::initializer_list<QWidget*> controls);
// True when no visible sibling created or raised later covers any part of it.
bool isInFront(const QWidget* control);
}
