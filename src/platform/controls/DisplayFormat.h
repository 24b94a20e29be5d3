#pragma once
#include <QString>

// How a field shows its text while it lacks the focus: a date and time
// pattern ("dd/mm/yyyy", "hh:mm"; "mm" after "h" means minutes, "nn" too)
// or a number pattern with up to three sections for positive, negative and
// zero values ("$#,##0.00;($#,##0.00)"), written with Brazilian separators.
// A text that does not read as a date, time or number shows as it is.
namespace DisplayFormat {
QString apply(const QString& text, const QString& format);
}
