#pragma once
#include <QImage>
#include <QString>
#include <QStringList>

// The installation's pictures, each drawn from code and looked up by the file
// name the programs load it by.
QStringList pictureNames();
// A null image for an unknown name.
QImage drawPicture(const QString& fileName);
