#pragma once
// Included into every test source: a failing comparison of Qt values shows
// the text, not the object's bytes.
#include <iosfwd>

class QDate;
class QString;
class QVariant;

void PrintTo(const QString& s, std::ostream* os);
void PrintTo(const QVariant& v, std::ostream* os);
void PrintTo(const QDate& d, std::ostream* os);
