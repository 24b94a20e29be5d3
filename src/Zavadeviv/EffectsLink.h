#pragma once
#include <QImage>
#include <QString>

// The browser hands its picture to the effects window through here: the
// window lives in a library built on the browser's own routines, so the
// program registers it at start instead of the browser linking to it.
namespace EffectsLink {

using Opener = void (*)(const QString& folder, const QString& fileName, const QImage& picture);

void setOpener(Opener opener);
// Opens (or fills again and raises) the effects window; false when this
// program has none.
bool open(const QString& folder, const QString& fileName, const QImage& picture);

}
