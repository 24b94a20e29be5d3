#pragma once
#include "platform/reports/ReportDefinition.h"

#include <QDate>
#include <QVariant>

class QPagedPaintDevice;
class RowCursor;

namespace Reports {

// A cell's printed text under its column's format; an empty value prints empty.
QString cellText(const ReportColumn& column, const QVariant& value);

// Draws the rows as they are read, page by page: on each page the title,
// the date printed, "Página N" and, in tables, the column headings.
// `fields` gives for each column of the definition its index in the cursor.
// Gives the number of pages, or -1 with *error set when reading failed.
int render(const ReportDefinition& def, const QList<int>& fields, RowCursor& rows,
           QPagedPaintDevice& device, const QDate& printedOn, QString* error);

}
