#pragma once
#include "platform/files/FileStamp.h"

#include <QImage>
#include <QString>
#include <functional>

class Form;

// The one seam between the browser and the effects window. The effects
// window lives in a library built on this one, so each side registers itself
// here at start: the browser hands its picture over through open(), and the
// effects window gives a picture back and reports a saved file through
// giveBack() and saved(). Until a side is registered its calls reach nothing.
namespace EffectsHandOff {

struct Request {
    QString folder;   // the path before "/" + name, no "/" at its end
    QString name;
    QImage picture;
    QString path;     // the shown file as the browser names it; "Aplicar" gives back to it only
    FileStamp stamp;  // that file as it was when the picture was read from it
    Form* opener = nullptr; // the window the effects window opens over
};

using Window = std::function<void(const Request&)>;
void setWindow(Window window);
// False when no effects window is registered.
bool open(const Request& request);

// The browser's side: takes a picture back for the file it showed (false when
// it shows another file now, or the same file read again since), and follows
// a file the effects window wrote.
struct Browser {
    std::function<bool(const QString& path, const FileStamp& stamp, const QImage& picture)> takeBack;
    std::function<void(const QString& path)> fileSaved;
};
void setBrowser(Browser browser);

enum class GiveBack { NoBrowser, Taken, ShowsAnotherFile };
GiveBack giveBack(const QString& path, const FileStamp& stamp, const QImage& picture);
// The effects window wrote path: the browser shows it as it now is.
void saved(const QString& path);

// The folder before the "/" + name that ends the path, else before its first
// "/" + name (letter case counts); empty when the path is empty or the name is
// not in it.
QString folderOf(const QString& path, const QString& name);

}
