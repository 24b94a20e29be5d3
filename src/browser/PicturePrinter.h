#pragma once
#include "browser/PrintLayout.h"

#include <QImage>
#include <QString>
#include <QStringList>

class QWidget;

// The printers as the picture printing sees them: the installed ones and a
// last entry that writes a PDF file. One current printer for the program.
class PicturePrinter {
public:
    virtual ~PicturePrinter() = default;

    static QString pdfEntry() { return QStringLiteral("Arquivo PDF"); }

    // Installed printers' names, then pdfEntry().
    virtual QStringList printers() = 0;
    virtual QString current() = 0;
    // Names no printer: the current one stays.
    virtual void select(const QString& name) = 0;
    // Sets the current printer's paper and reads its margins in device
    // pixels; false, with a message, when there is no printer or paper.
    virtual bool prepare(PrintLayout::Paper paper, QSizeF paperMm, PrintLayout::Margins* margins, QString* error) = 0;
    // Prints the page at the margins, at the screen's scale: one job a
    // copy (for the PDF entry one page a copy in one file, its name asked
    // over `owner`'s window).
    virtual bool print(QWidget* owner, const QImage& page, double screenDpi, int copies, QString* error) = 0;

    // The one the program uses; nullptr puts back the real one.
    static PicturePrinter& instance();
    static void setInstance(PicturePrinter* printer);
};
