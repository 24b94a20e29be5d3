/*
 * Loads a report layout, matches its fields to the columns of a stored query, and hands the
 * preview dialog a callback that reads the rows and draws them. The layout, query and column
 * checks come before the dialog, so a missing column is told without a preview appearing. The SQL
 * text, the field indexes and the print date are worked out once and shared by every paint.
 */
#include "platform/reports/Reports.h"

#include "platform/db/Database.h"
#include "platform/db/RowCursor.h"
#include "platform/db/Types.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Dialogs.h"
#include "platform/reports/ReportDefinition.h"
#include "platform/reports/ReportRenderer.h"

#include <QFileInfo>

namespace Reports {

namespace {

// Gives false whatever happens, so a failing check can set its text and leave in one statement; a
// null error just drops the text.
bool say(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// The first match wins: with columns Nome and Valor, the field "valor" gives 1.
int columnOf(const QStringList& columns, const QString& field)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}

bool printStoredQuery(QWidget* parent, const Database& db, const QString& queryName,
                      const QString& reportFile, QString* error)
{
    if (!db.isOpen())
        return say(error, QStringLiteral("O banco de dados não está aberto."));
    QString why;
    const auto def = ReportDefinition::load(reportFile, &why);
    if (!def)
        return say(error, why);
    const QString fileName = QFileInfo(reportFile).fileName();
    if (Database book = db; !book.hasQueryDef(queryName))
        return say(error, QStringLiteral("A consulta \"%1\" não existe no banco de dados.").arg(queryName));

    QString sql = QStringLiteral("SELECT * FROM ") + Db::quoteIdentifier(queryName);
    QStringList columns;
    {
        // The probe lives only in this block, so its cursor is gone before the preview opens
        // others.
        RowCursor probe(db, sql);
        if (!probe.ok())
            return say(error, QStringLiteral("A consulta \"%1\" não pôde ser lida: %2").arg(queryName, probe.error()));
        columns = probe.columns();
    }
    // Entry i belongs to def->columns[i], so an unmatched column ends the call instead of being
    // skipped, which would shift the later ones.
    QList<int> fields;
    for (const ReportColumn& c : def->columns) {
        const int at = columnOf(columns, c.field);
        if (at < 0)
            return say(error, QStringLiteral("O relatório \"%1\" pede a coluna \"%2\", que a consulta \"%3\" não tem.")
                                  .arg(fileName, c.field, queryName));
        fields << at;
    }
    QStringList order;
    for (const QString& s : def->sort) {
        const int at = columnOf(columns, s);
        if (at < 0)
            return say(error, QStringLiteral("O relatório \"%1\" ordena pela coluna \"%2\", que a consulta \"%3\" não tem.")
                                  .arg(fileName, s, queryName));
        // Quotes the query's own spelling of the name, not the text of the report file.
        order << Db::quoteIdentifier(columns[at]);
    }
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));

    // The paint callback refers to locals of this function, so it must not run after printPreview
    // returns.
    PrintJob job;
    job.title = def->title;
    job.orientation = def->orientation;
    job.parent = parent;
    // Taken once, so paints on either side of midnight carry the same date.
    const QDate printedOn = Clock::today();
    // The preview paints more than once (screen, printer, PDF): each time reads afresh.
    job.paint = [&](QPagedPaintDevice& device, QString* paintError) {
        RowCursor rows(db, sql);
        if (!rows.ok()) {
            if (paintError)
                *paintError = QStringLiteral("A consulta \"%1\" não pôde ser lida: %2").arg(queryName, rows.error());
            return -1;
        }
        QString readError;
        const int pages = render(*def, fields, rows, device, printedOn, &readError);
        if (pages < 0 && paintError)
            *paintError = QStringLiteral("A consulta \"%1\" não pôde ser lida: %2").arg(queryName, readError);
        return pages;
    };
    if (Dialogs::printPreview(job, &why) == PreviewResult::Failed)
        return say(error, why);
    return true;
}

}
