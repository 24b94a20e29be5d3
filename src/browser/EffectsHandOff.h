#pragma once
#include <QImage>
#include <QString>
#include <functional>

// What the browser hands to the effects window: the shown picture, its file
// name and its folder. The effects window lives in a library built on this
// one, so it registers itself here at start; until one is registered the
// hand-off opens nothing.
namespace EffectsHandOff {

struct Request {
    QString folder;   // the path before "/" + name, no "/" at its end
    QString name;
    QImage picture;
    QString path;     // the shown file as the browser names it; "Aplicar" gives back to it only
};

using Window = std::function<void(const Request&)>;
void setWindow(Window window);
// False when no effects window is registered.
bool open(const Request& request);

// The folder before the "/" + name that ends the path, else before its first
// "/" + name (letter case counts); empty when the path is empty or the name is
// not in it.
QString folderOf(const QString& path, const QString& name);

}
