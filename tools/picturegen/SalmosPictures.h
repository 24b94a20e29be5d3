#pragma once
#include <QImage>
#include <QString>
#include <QStringList>

// The psalms reader's banner, bar icons and window icon.
QStringList salmosPictureNames();
// A null image for a name that is not one of them.
QImage drawSalmosPicture(const QString& fileName);
