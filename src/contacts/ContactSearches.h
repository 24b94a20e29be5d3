#pragma once
#include "contacts/ContactSources.h"

#include <QStringList>
#include <optional>

// The statements of the contacts search dialog and of the contacts'
// printed listings. Searches bind what the user typed; listings are stored
// queries (views), so theirs are written only from values the program
// formats itself.
namespace ContactSearches {

// The twelve month names, "Janeiro" first, and the twelve signs in the
// order of the sign list.
const QStringList& monthNames();
const QStringList& signNames();
// "/03/" for "Março": the whole name, letter case counted; nullopt otherwise.
std::optional<QString> monthPattern(const QString& name);

// The kinds of search, in the order of the kind list.
const QStringList& kinds();

// A LIKE pattern (escaped with a backslash) for "the field contains the
// term": the term's * and ? keep their meaning as any run and one
// character; its %, _ and backslash are plain letters.
QString containsPattern(const QString& term);

// Contacts whose field ("interesses", "profissao", "cidade", "bairro")
// contains the term.
ContactSources::Source byText(const QString& field, const QString& term);
// Born in the month of the pattern ("/03/") or on the day ("05/03/").
ContactSources::Source byBirth(const QString& pattern);
ContactSources::Source bySign(const QString& sign);
// Stored ages between the two bounds, both included, in either order.
ContactSources::Source byAge(int a, int b);

// The printed listings, by print option 0 to 3.
struct Listing {
    QString query;      // "pContatos1" ...
    QString reportFile; // "pContatos1.rpt" ...
};
Listing listing(int option);
// The stored query's statement of each listing. The dossier's key is a
// whole number; the birthdays' pattern comes from monthPattern().
QString dossierStatement(qint64 key);
QString phonesStatement();
QString mailingStatement();
QString birthdaysStatement(const QString& monthPattern);

}
