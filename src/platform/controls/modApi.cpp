/*
 * Builds the font lists of a window: family names from the font database lose their foundry, are
 * sorted and made unique, and go into a combo box, where selectFontFamily() chooses one through a
 * chain of fallbacks.
 */
#include "platform/controls/modApi.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>

#include <algorithm>

namespace modApi {

int EnumFontFamProc(const QString& faceName, QComboBox& target)
{
    target.addItem(faceName);
    return 1;
}

QString familyName(const QString& name)
{
    // "Nimbus Sans [URW ]": the family as one foundry makes it.
    const qsizetype bracket = name.lastIndexOf(QStringLiteral(" ["));
    // In "Nimbus Sans [URW ]" the bracket is found at 11, so the first 11 characters stay. A name
    // that starts with the bracket is kept whole rather than cut to nothing.
    if (bracket > 0 && name.endsWith(u']'))
        return name.left(bracket);
    return name;
}

QStringList fontFamilies()
{
    QStringList families;
    for (const QString& name : QFontDatabase::families())
        families << familyName(name);
    std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Names that differ only in case are ordered by their exact text, so "Arial" comes before
        // "arial" and is the one std::unique() keeps below.
        return c != 0 ? c < 0 : a < b;
    });
    families.erase(std::unique(families.begin(), families.end(),
                               [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
                   families.end());
    return families;
}

QString defaultFontFamily()
{
    return QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
}

int selectFontFamily(QComboBox& names, const QString& family)
{
    int index = family.isEmpty() ? -1 : names.findText(familyName(family), Qt::MatchFixedString);
    if (index < 0)
        index = names.findText(defaultFontFamily(), Qt::MatchFixedString);
    // An empty list leaves the index at -1, which selects nothing and is returned to the caller.
    if (index < 0 && names.count() > 0)
        index = 0;
    names.setCurrentIndex(index);
    return index;
}

void FillFontLists(QComboBox& names, QComboBox& sizes)
{
    names.clear();
    for (const QString& family : fontFamilies())
        if (EnumFontFamProc(family, names) != 1)
            break;
    selectFontFamily(names, QString());
    for (int size = 5; size <= 72; ++size)
        sizes.addItem(QString::number(size));
}

}
