/*
 * Composes a picture onto a page image and sends that image to the printer. GetPreview and
 * PrintPicture both go through ComposePage, so what is shown is what is printed. ComposePage first
 * calls GetPrinterMargin, which selects the printer, sets the paper and stores the margins that
 * the page size is then worked out from. Failures leave a text in m_error and come back as a null
 * image or false.
 */
#include "browser/QvPrintPicture.h"

#include "browser/PicturePrinter.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>

QvPrintPicture::QvPrintPicture(QWidget* parent)
    : QWidget(parent)
{
    picPrinter = new QLabel(this);
    picPrinter->setObjectName(QStringLiteral("picPrinter"));
    picPrinter->setPixmap(QPixmap::fromImage(glyph()));
    picPrinter->adjustSize();
    // Until a picture is set the glyph stands in for it, and writeProperties treats it as the
    // default.
    m_picture = glyph();
    // As large as its glyph, always.
    setFixedSize(picPrinter->size());
}

QImage QvPrintPicture::glyph()
{
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32).toImage();
}

double QvPrintPicture::screenDpi() const
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}

void QvPrintPicture::writeProperties(QVariantMap& bag) const
{
    // A value equal to its default is left out, so each default here must match the fallback for
    // the same key in readProperties; otherwise an unwritten value would come back different.
    auto put = [&bag](const char* key, const QVariant& value, const QVariant& def) {
        if (value != def)
            bag.insert(QLatin1String(key), value);
    };
    put("Align", m_align, 4);
    // QImage compares by content, so a picture equal to the glyph counts as unset and is not
    // stored.
    if (m_picture != glyph())
        bag.insert(QStringLiteral("Picture"), m_picture);
    put("BackColor", m_back, QColor(Qt::white));
    put("BorderColor", m_border, QColor(Qt::black));
    put("ShowBorder", m_showBorder, true);
    put("PaperSize", m_paperSize, int(PrintLayout::A4));
    put("PaperWidth", m_paperWidth, 210);
    put("PaperHeight", m_paperHeight, 297);
    put("Stretch", m_stretch, false);
    put("Copies", m_copies, 1);
}

void QvPrintPicture::readProperties(const QVariantMap& bag)
{
    m_align = bag.value(QStringLiteral("Align"), 4).toInt();
    m_picture = bag.contains(QStringLiteral("Picture")) ? bag.value(QStringLiteral("Picture")).value<QImage>() : glyph();
    m_back = bag.value(QStringLiteral("BackColor"), QColor(Qt::white)).value<QColor>();
    m_border = bag.value(QStringLiteral("BorderColor"), QColor(Qt::black)).value<QColor>();
    m_showBorder = bag.value(QStringLiteral("ShowBorder"), true).toBool();
    m_paperSize = bag.value(QStringLiteral("PaperSize"), int(PrintLayout::A4)).toInt();
    m_paperWidth = bag.value(QStringLiteral("PaperWidth"), 210).toInt();
    m_paperHeight = bag.value(QStringLiteral("PaperHeight"), 297).toInt();
    m_stretch = bag.value(QStringLiteral("Stretch"), false).toBool();
    m_copies = bag.value(QStringLiteral("Copies"), 1).toInt();
    // The fields above are assigned directly, not through the setters, and marks left from earlier
    // changes are dropped here, so a freshly read control reports nothing as changed.
    m_changed.clear();
}

bool QvPrintPicture::GetPrinterMargin()
{
    PicturePrinter& printer = PicturePrinter::instance();
    printer.select(m_printer);
    const auto mm = PrintLayout::paperMm(m_paperSize, m_paperWidth, m_paperHeight);
    // Sizes outside the four known papers stop here, before the cast to Paper below and before the
    // printer is prepared.
    if (!mm) {
        m_error = QStringLiteral("Tamanho de papel inválido");
        return false;
    }
    PrintLayout::Margins margins;
    if (!printer.prepare(PrintLayout::Paper(m_paperSize), *mm, &margins, &m_error))
        return false;
    // Stored only after prepare succeeds; a failed call keeps the margins of the last good one.
    // The signal follows, so its receivers already see the new values in margins().
    m_margins = margins;
    emit MarginReaded(margins.left, margins.top, margins.right, margins.bottom);
    return true;
}

void QvPrintPicture::GetPaperWH(short& intWidth, short& intHeight) const
{
    if (const auto mm = PrintLayout::paperMm(m_paperSize, m_paperWidth, m_paperHeight)) {
        intWidth = short(mm->width());
        intHeight = short(mm->height());
    }
}

QImage QvPrintPicture::ComposePage()
{
    m_error.clear();
    if (!GetPrinterMargin())
        return {};
    const auto mm = PrintLayout::paperMm(m_paperSize, m_paperWidth, m_paperHeight);
    const QSize pageSize = PrintLayout::page(*mm, m_margins, screenDpi());
    if (pageSize.isEmpty()) {
        m_error = QStringLiteral("Tamanho de papel inválido");
        return {};
    }
    QImage page(pageSize, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the whole page is filled before anything is drawn;
    // whatever the picture does not cover shows this colour.
    page.fill(m_back);
    QPainter p(&page);
    const QPoint at = PrintLayout::origin(m_align, pageSize, m_picture.size());
    if (m_stretch)
        p.drawImage(QRect(QPoint(0, 0), pageSize), m_picture);
    else
        p.drawImage(at, m_picture);
    if (m_showBorder) {
        p.setPen(m_border);
        p.setBrush(Qt::NoBrush);
        // Under Stretch the picture is the page: the frame goes round it.
        if (m_stretch)
            p.drawRect(0, 0, pageSize.width() - 1, pageSize.height() - 1);
        else
            p.drawRect(at.x(), at.y(), m_picture.width(), m_picture.height());
    }
    return page;
}

QImage QvPrintPicture::GetPreview()
{
    return ComposePage();
}

bool QvPrintPicture::PrintPicture()
{
    // Checked before composing, so a refused count neither touches the printer nor raises
    // MarginReaded.
    if (m_copies > MaxCopies) {
        m_error = QStringLiteral("Número de cópias inválido");
        return false;
    }
    const QImage page = ComposePage();
    if (page.isNull())
        return false;
    // With no copies asked for the call succeeds without printing, but only after composing, so a
    // bad paper size is still reported.
    if (m_copies < 1)
        return true;
    // The page goes with the resolution it was composed at.
    return PicturePrinter::instance().print(this, page, screenDpi(), m_copies, &m_error);
}
