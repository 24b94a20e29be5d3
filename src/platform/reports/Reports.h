#pragma once
#include <QString>

class Database;
class QWidget;

namespace Reports {

// Prints the rows of a stored query of an open book with the layout of a
// report file: shown in the print preview, where the user prints them or
// saves a PDF. False with *error set (Portuguese, naming what failed: the
// book, the query, the report file, the printer) on failure; closing the
// preview without printing is no failure.
bool printStoredQuery(QWidget* parent, const Database& db, const QString& queryName,
                      const QString& reportFile, QString* error);

}
