#pragma once
#include <QString>
#include <QStringList>

class QComboBox;

// The font lists of the text options (the psalms reader, the diary).
namespace modApi {

// Adds one family name at the end of the target list and returns 1, so a
// walk over the families goes on.
int EnumFontFamProc(const QString& faceName, QComboBox& target);

// The installed families, each once whatever foundries make it, sorted
// without regard to letter case.
QStringList fontFamilies();
// A family name without the foundry the font system may add ("Nimbus Sans [URW ]").
QString familyName(const QString& name);

// The desktop's default family, selected where no saved family can be.
QString defaultFontFamily();

// Selects a family by name (letter case ignored); when it is not installed,
// the desktop's default family, else the first entry. The index selected.
int selectFontFamily(QComboBox& names, const QString& family);

// Fills the names with every family (the default family selected) and adds
// the sizes 5 to 72.
void FillFontLists(QComboBox& names, QComboBox& sizes);

}
