/*
 * Draws the rows of a query onto a paged device, as a table or as one block per record, following
 * a report definition. render opens the first page, then turns each row into texts with cellText
 * and passes them to tableRow or recordBlock. Both write at the vertical position kept by Pages
 * and advance it, asking for a new page when the room runs out. Heights and widths are in the
 * device's own units, so fonts are measured against the device.
 */
#include "platform/reports/ReportRenderer.h"

#include "platform/db/RowCursor.h"
#include "platform/db/Types.h"
#include "platform/format/TextRules.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>

namespace Reports {

// The column's format decides first and the value's own type second. A value that does not fit the
// format is shown as its plain text rather than dropped, so bad data stays visible on paper; a
// null prints as nothing.
QString cellText(const ReportColumn& column, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int id = value.metaType().id();
    switch (column.format) {
    case ReportColumn::Format::Date: {
        if (id == QMetaType::QDate)
            return Fmt::date(value.toDate());
        if (id == QMetaType::QDateTime)
            return Fmt::date(value.toDateTime().date());
        // Databases may hand dates over as text, so stored text is parsed and printed like a real
        // date when it can be.
        const QString t = value.toString();
        if (const auto d = Fmt::parseStoredDate(t))
            return Fmt::date(*d);
        return t;
    }
    case ReportColumn::Format::Money: {
        if (value.canConvert<Db::Currency>() && value.metaType() == QMetaType::fromType<Db::Currency>())
            return Fmt::money(value.value<Db::Currency>().raw);
        // Fmt::money takes the raw amount in ten-thousandths, so a plain number is scaled first:
        // 12.5 becomes 125000. Rounding keeps a binary fraction just under the mark from losing a
        // unit.
        if (id == QMetaType::LongLong || id == QMetaType::Int || id == QMetaType::Double)
            return Fmt::money(qint64(std::llround(value.toDouble() * 10000.0)));
        if (const auto m = Fmt::parseMoney(value.toString()))
            return Fmt::money(*m);
        return value.toString();
    }
    case ReportColumn::Format::YesNo:
        if (id == QMetaType::Bool || id == QMetaType::LongLong || id == QMetaType::Int || id == QMetaType::Double)
            return value.toDouble() != 0 ? QStringLiteral("Sim") : QStringLiteral("Não");
        return value.toString();
    case ReportColumn::Format::Text:
        // Text leaves the switch for the lines below, where dates, currency and booleans still get
        // their readable form although the column asked for no format.
        break;
    }
    if (id == QMetaType::QDate)
        return Fmt::date(value.toDate());
    if (value.metaType() == QMetaType::fromType<Db::Currency>())
        return Fmt::money(value.value<Db::Currency>().raw);
    if (id == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    return value.toString();
}

namespace {

// One page after another on the device, with its furniture drawn.
class Pages {
public:
    // The definition and the device are kept by reference, so both must outlive this object.
    Pages(const ReportDefinition& def, QPagedPaintDevice& device, const QDate& printedOn)
        : m_def(def), m_device(device), m_printed(Fmt::date(printedOn))
    {
        m_body = QFont(QStringLiteral("Sans Serif"), 9);
        m_bold = m_body;
        m_bold.setBold(true);
        m_title = QFont(QStringLiteral("Sans Serif"), 14, QFont::Bold);
    }

    bool begin() { return m_painter.begin(&m_device); }
    void end() { m_painter.end(); }
    QPainter& painter() { return m_painter; }
    int pages() const { return m_page; }
    int width() const { return m_device.width(); }
    // A quarter of the font height is added as spacing: a font 16 units high gives lines of 20.
    int lineHeight() { return QFontMetrics(m_body, &m_device).height() * 5 / 4; }
    const QFont& body() const { return m_body; }
    const QFont& bold() const { return m_bold; }
    int y() const { return m_y; }
    void advance(int h) { m_y += h; }
    int room() const { return m_bottom - m_y; }
    // True from newPage until a row or record is drawn. Table headings do not clear it.
    bool freshPage() const { return m_fresh; }
    void used() { m_fresh = false; }

    void newPage()
    {
        // The painter starts on the device's first page, so only later pages are asked for; asking
        // at the first would put a blank sheet in front.
        if (m_page > 0)
            m_device.newPage();
        ++m_page;
        m_fresh = true;
        const int w = m_device.width();
        const int h = m_device.height();
        m_painter.setFont(m_title);
        const int titleH = QFontMetrics(m_title, &m_device).height();
        m_painter.drawText(QRect(0, 0, w * 3 / 4, titleH), Qt::AlignLeft | Qt::AlignVCenter,
                           QFontMetrics(m_title, &m_device).elidedText(m_def.title, Qt::ElideRight, w * 3 / 4));
        m_painter.setFont(m_body);
        m_painter.drawText(QRect(w / 2, 0, w - w / 2, titleH), Qt::AlignRight | Qt::AlignVCenter,
                           QStringLiteral("Impresso em %1").arg(m_printed));
        const int rule = titleH + titleH / 3;
        m_painter.drawLine(0, rule, w, rule);
        const int lh = lineHeight();
        m_painter.drawText(QRect(0, h - lh, w, lh), Qt::AlignHCenter | Qt::AlignBottom,
                           QStringLiteral("Página %1").arg(m_page));
        m_y = rule + lh / 2;
        // The last line holds the page number and the one above it stays empty. On a page 1000
        // high with lines of 20, rows end at 960 and the number stands between 980 and 1000.
        m_bottom = h - lh * 2;
    }

private:
    const ReportDefinition& m_def;
    QPagedPaintDevice& m_device;
    QString m_printed;
    QPainter m_painter;
    QFont m_body, m_bold, m_title;
    int m_page = 0;
    int m_y = 0;
    int m_bottom = 0;
    bool m_fresh = true;
};

// Shares the width out in proportion: widths 3 and 1 on a page of 1000 give cells of 750 and 250.
// Each edge is cut down from the running position, not each width, so neighbours meet without
// gaps: three equal columns over 100 get 33, 33 and 34.
QList<QRect> columnCells(const ReportDefinition& def, int width, int y, int height)
{
    double total = 0;
    for (const ReportColumn& c : def.columns)
        total += c.width;
    QList<QRect> cells;
    double x = 0;
    for (const ReportColumn& c : def.columns) {
        const double w = width * c.width / total;
        cells << QRect(int(x), y, int(x + w) - int(x), height);
        x += w;
    }
    return cells;
}

void tableHeadings(Pages& p, const ReportDefinition& def)
{
    const int lh = p.lineHeight();
    const QList<QRect> cells = columnCells(def, p.width(), p.y(), lh);
    p.painter().setFont(p.bold());
    const QFontMetrics fm(p.bold(), p.painter().device());
    // Half a character is kept free on both sides, so a right-aligned column does not touch a
    // left-aligned one after it.
    const int pad = fm.averageCharWidth() / 2;
    for (int c = 0; c < def.columns.size(); ++c) {
        const QRect r = cells[c].adjusted(pad, 0, -pad, 0);
        p.painter().drawText(r, int(def.columns[c].align) | Qt::AlignVCenter,
                             fm.elidedText(def.columns[c].caption, Qt::ElideRight, r.width()));
    }
    p.painter().drawLine(0, p.y() + lh, p.width(), p.y() + lh);
    p.advance(lh + lh / 4);
    // tableRow does not set a font itself; it counts on the body font being left in place here.
    p.painter().setFont(p.body());
}

void tableRow(Pages& p, const ReportDefinition& def, const QStringList& texts)
{
    const int lh = p.lineHeight();
    // The room is checked before the cells are laid out, because a page turn moves the position
    // they are computed from. The headings are repeated on each page opened this way.
    if (p.room() < lh) {
        p.newPage();
        tableHeadings(p, def);
    }
    const QList<QRect> cells = columnCells(def, p.width(), p.y(), lh);
    const QFontMetrics fm(p.body(), p.painter().device());
    const int pad = fm.averageCharWidth() / 2;
    for (int c = 0; c < def.columns.size(); ++c) {
        const QRect r = cells[c].adjusted(pad, 0, -pad, 0);
        p.painter().drawText(r, int(def.columns[c].align) | Qt::AlignVCenter,
                             fm.elidedText(texts[c], Qt::ElideRight, r.width()));
    }
    p.advance(lh);
    p.used();
}

// Works in two passes: it measures all values first, then draws, so the choice of page is made
// with the height of the whole record known.
void recordBlock(Pages& p, const ReportDefinition& def, const QStringList& texts)
{
    const int lh = p.lineHeight();
    const int captionW = p.width() / 4;
    const int valueW = p.width() - captionW;
    QList<int> heights;
    int total = lh / 2;
    for (int c = 0; c < def.columns.size(); ++c) {
        p.painter().setFont(p.body());
        // The rectangle is made very tall so that only its width limits the wrapping. With lines
        // of 20, a value 50 high takes 55 and a short one takes 20.
        const QRect need = p.painter().boundingRect(QRect(0, 0, valueW, 100000), Qt::TextWordWrap | Qt::AlignLeft, texts[c]);
        heights << std::max(lh, need.height() + lh / 4);
        total += heights.last();
    }
    // Both reasons to turn the page need something already drawn on it. Otherwise the first record
    // under pagePerRow, or one taller than a page, would leave an empty page behind.
    if ((def.pagePerRow && !p.freshPage()) || (p.room() < total && !p.freshPage()))
        p.newPage();
    for (int c = 0; c < def.columns.size(); ++c) {
        p.painter().setFont(p.bold());
        p.painter().drawText(QRect(0, p.y(), captionW, lh), Qt::AlignLeft | Qt::AlignTop, def.columns[c].caption);
        p.painter().setFont(p.body());
        p.painter().drawText(QRect(captionW, p.y(), valueW, heights[c]), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, texts[c]);
        p.advance(heights[c]);
    }
    // The closing rule falls inside the half line counted in total from the start: with lines of
    // 20 it is drawn 5 below the last value, and the next record begins at 10.
    p.painter().drawLine(0, p.y() + lh / 4, p.width(), p.y() + lh / 4);
    p.advance(lh / 2);
    p.used();
}

}

// fields[c] is the cursor's column for def.columns[c], so the list needs an entry for each column.
// Gives the number of pages, or -1 with the reason in *error.
int render(const ReportDefinition& def, const QList<int>& fields, RowCursor& rows,
           QPagedPaintDevice& device, const QDate& printedOn, QString* error)
{
    Pages pages(def, device, printedOn);
    if (!pages.begin()) {
        if (error)
            *error = QStringLiteral("Não foi possível desenhar as páginas do relatório \"%1\".").arg(def.title);
        return -1;
    }
    // Opened before the first row is read, so a query without rows still prints a page with its
    // title and returns 1.
    pages.newPage();
    const bool table = def.layout == ReportDefinition::Layout::Table;
    if (table)
        tableHeadings(pages, def);
    QStringList texts;
    while (rows.next()) {
        texts.clear();
        for (int c = 0; c < def.columns.size(); ++c)
            texts << cellText(def.columns[c], rows.value(fields[c]));
        if (table)
            tableRow(pages, def, texts);
        else
            recordBlock(pages, def, texts);
    }
    pages.end();
    // next() ends the loop on a failure as well as after the last row, and only ok() tells them
    // apart. Pages may already be drawn by then, yet the result is -1, so a cut-off listing is not
    // reported as complete.
    if (!rows.ok()) {
        if (error)
            *error = rows.error();
        return -1;
    }
    return pages.pages();
}

}
