#pragma once
#include <QString>

class Form;
class QTextBrowser;
class QWidget;

// The help of the main programs: HTML topics, one per help context number,
// in the "help" folder beside the named help file. F1 on any window opens
// the topic of the active window.
namespace Help {
// Names the help file; its folder holds help/<context>.html.
void setHelpFile(const QString& path);
QString helpFile();
// The topic file of a context number (empty when there is no help file).
QString topicPath(int context);
// Shows the help window at a topic, over the window that asks for it and
// closed with it; false when the topic does not exist.
bool showTopic(int context, Form& opener);
// The context of a window: its own, else the nearest parent's; 0 when none.
int contextOf(QWidget* widget);
// As if F1 had been pressed on the active window (or on `from` when none is active).
void pressF1(QWidget* from = nullptr);
// Makes F1 open help in every window of the program (once per process).
void installF1Handler();
// The help window and its text, when loaded (tests).
QWidget* window();
QTextBrowser* text();
}
