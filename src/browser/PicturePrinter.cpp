/*
 * Keeps one current printer name and one QPrinter for each name used, with the PDF entry treated
 * as a printer that writes a file. The paper that prepare sets stays on that QPrinter, so print
 * must follow it with the same printer current. The program reaches all this through instance(),
 * which a caller may redirect to another implementation.
 */
#include "browser/PicturePrinter.h"

#include "platform/forms/Dialogs.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <map>
#include <memory>

namespace {

QPageSize pageSizeFor(PrintLayout::Paper paper, QSizeF mm)
{
    switch (paper) {
    case PrintLayout::A5: return QPageSize(QPageSize::A5);
    case PrintLayout::A4: return QPageSize(QPageSize::A4);
    case PrintLayout::A3: return QPageSize(QPageSize::A3);
    // Here alone mm counts; ExactMatch keeps the given measures instead of snapping to a standard
    // size close to them.
    default: return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    }
}

class DesktopPrinters : public PicturePrinter {
public:
    QStringList printers() override
    {
        QStringList names = QPrinterInfo::availablePrinterNames();
        names << pdfEntry();
        return names;
    }
    QString current() override
    {
        // The system's default is looked up once, on first need; after that only select changes
        // the name.
        if (m_current.isEmpty()) {
            const QString system = QPrinterInfo::defaultPrinterName();
            m_current = system.isEmpty() ? pdfEntry() : system;
        }
        return m_current;
    }
    void select(const QString& name) override
    {
        if (printers().contains(name))
            m_current = name;
    }
    bool prepare(PrintLayout::Paper paper, QSizeF mm, PrintLayout::Margins* margins, QString* error) override
    {
        QPrinter& p = printer(current());
        if (!p.isValid()) {
            *error = QStringLiteral("Impressora indisponível.");
            return false;
        }
        if (!p.setPageSize(pageSizeFor(paper, mm))) {
            *error = QStringLiteral("Tamanho de papel inválido");
            return false;
        }
        const QRect paperRect = p.paperRect(QPrinter::DevicePixel).toRect();
        const QRect pageRect = p.pageRect(QPrinter::DevicePixel).toRect();
        // Each margin is the gap between paper and printable area: with left edges at 0 and 100
        // the left margin is 100 device pixels. The right and bottom edges are both inclusive, so
        // their differences need no correction.
        margins->left = pageRect.left() - paperRect.left();
        margins->top = pageRect.top() - paperRect.top();
        margins->right = paperRect.right() - pageRect.right();
        margins->bottom = paperRect.bottom() - pageRect.bottom();
        return true;
    }
    bool print(QWidget* owner, const QImage& page, double screenDpi, int copies, QString* error) override
    {
        const bool pdf = current() == pdfEntry();
        QPrinter& p = printer(current());
        if (pdf) {
            FileDialogRequest request;
            request.title = QStringLiteral("Salvar como PDF");
            request.filter = QStringLiteral("Arquivo PDF (*.pdf)|*.pdf");
            request.fileName = QStringLiteral("imagem.pdf");
            QString file = Dialogs::saveFile(owner, request);
            if (file.isEmpty())
                return false;   // the user cancelled: nothing to say
            if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
                file += QStringLiteral(".pdf");
            p.setOutputFileName(file);
        }
        // Turns screen pixels into device pixels: 600 dpi over a 96 dpi screen gives 6.25, so an
        // image 800 pixels wide covers 5000.
        const double scale = p.resolution() / screenDpi;
        auto drawPage = [&](QPainter& painter) {
            // Without the save and restore, a second PDF copy would be scaled on top of the first
            // one's scale.
            painter.save();
            painter.scale(scale, scale);
            painter.drawImage(0, 0, page);
            painter.restore();
        };
        if (pdf) {
            QPainter painter;
            if (!painter.begin(&p)) {
                *error = QStringLiteral("Não foi possível gravar o arquivo PDF.");
                return false;
            }
            for (int i = 0; i < copies; ++i) {
                // Beginning the painter already opens the first page, so three copies need two new
                // pages.
                if (i > 0)
                    p.newPage();
                drawPage(painter);
            }
            return painter.end();
        }
        // One job a copy.
        for (int i = 0; i < copies; ++i) {
            // The painter lives for one copy, since ending it closes the job; a failure stops the
            // remaining copies but does not recall those already sent.
            QPainter painter;
            if (!painter.begin(&p)) {
                *error = QStringLiteral("Erro ao imprimir.");
                return false;
            }
            drawPage(painter);
            if (!painter.end()) {
                *error = QStringLiteral("Erro ao imprimir.");
                return false;
            }
        }
        return true;
    }

private:
    // Printer facts are kept per name, so a preview does not build a printer again.
    QPrinter& printer(const QString& name)
    {
        // A new name gets an empty slot, filled once; the returned reference stays good as other
        // printers are added.
        auto& slot = m_printers[name];
        if (!slot) {
            slot = std::make_unique<QPrinter>(QPrinter::HighResolution);
            if (name == pdfEntry()) {
                slot->setOutputFormat(QPrinter::PdfFormat);
            } else {
                slot->setPrinterName(name);
            }
        }
        return *slot;
    }

    QString m_current;
    std::map<QString, std::unique_ptr<QPrinter>> m_printers;
};

// Not owned: whoever sets it must keep it alive until it is replaced or reset to null.
PicturePrinter* g_instance = nullptr;

}

PicturePrinter& PicturePrinter::instance()
{
    static DesktopPrinters desktop;
    return g_instance ? *g_instance : desktop;
}

void PicturePrinter::setInstance(PicturePrinter* printer)
{
    g_instance = printer;
}
