/*
 * Brings the salmos table in line with the verses shipped with the program. The shipped rows are
 * counted from the INSERT statements in the scripts, and only a different row count in the book
 * starts a replacement. The scripts run between one BEGIN and one COMMIT, and a failing script or
 * commit is followed by a rollback.
 */
#include "plugins/psalms/SalmosBook.h"

#include "platform/db/Database.h"

#include <QRegularExpression>

namespace SalmosBook {

namespace {

// Each shipped verse is one INSERT of one row.
const QRegularExpression& rowStatement()
{
    // Multiline lets ^ match at every line start, so each INSERT in a script is counted. The
    // closing \b keeps a longer table name such as salmos2 from matching.
    static const QRegularExpression re(QStringLiteral("^\\s*INSERT\\s+INTO\\s+salmos\\b"),
                                       QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

int shippedVerseCount()
{
    // Counted on the first call only; later calls reuse the number.
    static const int count = [] {
        int n = 0;
        for (const QString& script : Database::shippedContent(QString::fromLatin1(FileName))) {
            auto it = rowStatement().globalMatch(script);
            while (it.hasNext()) {
                it.next();
                ++n;
            }
        }
        return n;
    }();
    return count;
}

Refresh refreshVerses(Database& db, QString* error)
{
    auto failed = [&] {
        if (error)
            *error = db.lastError();
        return Refresh::Failed;
    };
    const QVariant count = db.scalar(QStringLiteral("select count(*) from salmos"));
    if (!count.isValid())
        return failed();
    // Only the counts are compared, so equal counts leave the stored texts as they are.
    if (count.toInt() == shippedVerseCount())
        return Refresh::Current;
    if (!db.executeScript(QStringLiteral("BEGIN IMMEDIATE; DELETE FROM salmos;")))
        return failed();
    for (const QString& script : Database::shippedContent(QString::fromLatin1(FileName))) {
        if (!db.executeScript(script)) {
            // The error text is taken before ROLLBACK runs, so that statement cannot replace it.
            const Refresh r = failed();
            db.executeScript(QStringLiteral("ROLLBACK"));
            return r;
        }
    }
    if (!db.executeScript(QStringLiteral("COMMIT"))) {
        const Refresh r = failed();
        db.executeScript(QStringLiteral("ROLLBACK"));
        return r;
    }
    return Refresh::Replaced;
}

}
