#include "agenda/SignTexts.h"

#include "platform/db/Database.h"

#include <QFile>

static void initContentResources()
{
    Q_INIT_RESOURCE(corvane_sql);
}

namespace SignTexts {

bool giveToOlderBook(Database& db)
{
    if (!db.isOpen())
        return false;
    initContentResources();
    QFile script(QStringLiteral(":/corvane/sql/cadastro/astros.sql"));
    if (!script.open(QIODevice::ReadOnly))
        return false;
    const QString insert = QString::fromUtf8(script.readAll());
    // Another program of the suite may be starting too: the check and the
    // insert are one write transaction.
    if (!db.execute(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    const bool empty = db.scalar(QStringLiteral("select count(*) from astros")).toInt() == 0;
    const bool given = empty && db.execute(insert);
    db.execute(given ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    return given;
}

}
