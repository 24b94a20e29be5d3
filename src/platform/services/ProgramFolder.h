#pragma once
#include <QString>
#include <QStringList>

// Put in order at each start, before any book is opened: the leftovers of
// an interrupted first start go, the settings and the books (with their
// side files) become owner-only, and a folder others may write into is
// named. Returns the warnings for the user; an empty list when all is well.
namespace ProgramFolder {

QStringList secure(const QString& folder);

// The files the suite keeps there, side files not included.
QStringList bookNames();

}
