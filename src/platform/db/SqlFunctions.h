#pragma once
#include <QString>

struct sqlite3;

// The comparisons the books' queries expect of the database: text compares
// without regard to case, accented capitals included (Á = á, Ç = ç), and
// sorts accented letters beside their plain ones.
namespace Db {

// Registers LIKE, the NOCASE collation (text columns are declared with it),
// year() and month() on a connection. False when SQLite refused one.
bool registerFunctions(sqlite3* db);

// The LIKE of the suite: % any run, _ one character, optional escape
// character (0 for none); case is ignored, accents are not.
bool likeMatch(const QString& pattern, const QString& text, char32_t escape = 0);

// <0, 0, >0 as the NOCASE collation orders two texts.
int compareNoCase(const QString& a, const QString& b);

}
