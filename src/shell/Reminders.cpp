/*
 * Turns one reminder kind into a parameterised SELECT COUNT(*) and runs it on the caller's open
 * database. The switch only fills in the SQL and its bound values; a single scalar call at the end
 * serves all four kinds.
 */
#include "shell/Reminders.h"

#include "platform/db/Database.h"
#include "platform/format/TextRules.h"

namespace Reminders {

int count(Database& db, Query query, const QString& key, const QDate& today)
{
    if (!db.isOpen())
        return -1;
    const QString iso = Fmt::dateISO(today);
    QString sql;
    QVariantList params;
    switch (query) {
    case Query::Birthdays:
        // Birth dates are kept as typed, dd/mm/yyyy.
        sql = QStringLiteral("SELECT COUNT(*) FROM contatos WHERE nascimento LIKE ?");
        // The wildcards let the key match anywhere in the typed date, so the year after it plays
        // no part.
        params << QStringLiteral("%") + key + QStringLiteral("%");
        break;
    case Query::PayablesToday:
        sql = QStringLiteral("SELECT COUNT(*) FROM contabilidade WHERE tipo LIKE ? AND data = ?");
        params << QStringLiteral("A Pagar") << iso;
        break;
    case Query::ReceivablesToday:
        sql = QStringLiteral("SELECT COUNT(*) FROM contabilidade WHERE tipo LIKE ? AND data = ?");
        params << QStringLiteral("A Receber") << iso;
        break;
    case Query::Overdue:
        // Strictly before today: an entry dated today belongs to the two queries above and isn't
        // counted twice.
        sql = QStringLiteral("SELECT COUNT(*) FROM contabilidade WHERE data < ? AND (tipo LIKE ? OR tipo LIKE ?)");
        params << iso << QStringLiteral("%A Receber%") << QStringLiteral("%A Pagar%");
        break;
    }
    const QVariant n = db.scalar(sql, params);
    if (!n.isValid())
        return -1;
    return n.toInt();
}

} // namespace Reminders
