#pragma once
#include <QString>

class Database;

// The verses of sm.mdb come with the program. A book made by an older
// program holds fewer (or other) verses than the ones shipped now.
namespace SalmosBook {

constexpr const char* FileName = "sm.mdb";

// The rows of salmos the program ships.
int shippedVerseCount();

enum class Refresh { Current, Replaced, Failed };
// When the count of salmos rows differs from the shipped count, replaces
// salmos with the shipped verses in one transaction; prefs is never touched.
Refresh refreshVerses(Database& db, QString* error = nullptr);

}
