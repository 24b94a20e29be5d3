#pragma once
#include "platform/forms/Dialogs.h"

#include <QString>

class Form;

// The host side of the plug-in contract: lists the plug-in executables of the
// program folder into a host form's plug-in menu and runs a plug-in with the
// host form.
//
// The menu is a QMenu child of the host form named "mnuplugin" (or "mnuBio"),
// found by name with letter case ignored; its actions are the menu array,
// the design elements first. An entry's index is its position in the menu,
// its caption the plug-in's Identify and its tag (QAction data) the
// programmatic identifier "<file name>.clsPluginInterface".
//
// Plug-ins are looked for in the program folder: the executables whose names
// match "CrP*" (letter case ignored, no suffix), in name order.
namespace modPlugin {

// Each lists its files and adds one entry per plug-in; the first plug-in that
// cannot be created or identified stops the listing there (false, with the
// reason), keeping the entries added before it.
bool LoadPlugins(Form& host, QString* error = nullptr);
bool LoadPluginCic(Form& host, QString* error = nullptr);
bool LoadPluginAlb(Form& host, QString* error = nullptr);
bool LoadPluginBio(Form& host, QString* error = nullptr);

// Starts the plug-in processes that LoadPlugins will list, without waiting,
// so they come up while the host does other work before listing them.
void StartPlugins();

// Adds one visible, enabled entry at the end of mnuplugin; always 0.
int AddPluginMenu(Form& host, const QString& caption, const QString& progId);

// Creates a new object of the plug-in and runs it with the host form; shows
// the plug-in's error text (OK only, no icon), or, when it cannot be created
// or called, "<id> - Erro ao executar PlugIn" and the reason with errorStyle.
void RunPlugin(const QString& progId, Form& host, int errorStyle = Msg::Critical);

// The plug-in files of the program folder for a pattern, in name order.
QStringList pluginFiles(const QString& pattern);

}
