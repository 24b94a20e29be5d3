#pragma once
#include "platform/controls/PictureReading.h"

#include <QSize>
#include <QString>

// What the windows read off their thread to show a picture.
namespace PictureJobs {

// The file's picture, and when it is larger than fitInto (a valid size), the
// copy the window shows, fitted as Module1::FitImage fits it.
PictureReading::Job toFit(const QString& path, const QSize& fitInto);
// The picture read straight at the size it takes fitted into fitInto (see
// PictureFile::load), with its natural size; read whole when fitInto is invalid.
PictureReading::Job fittedCopy(const QString& path, const QSize& fitInto);

}
