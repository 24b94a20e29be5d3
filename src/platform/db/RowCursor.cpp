/*
 * Runs one SELECT and hands out its rows in order. The constructor does all the preparation, from
 * the connection through the bound parameters to the column names and types; next() then moves the
 * statement and value() reads the row it stands on. A failure is kept in m_error, which also stops
 * next().
 */
#include "platform/db/RowCursor.h"

#include "platform/db/Connection.h"
#include "platform/db/Database.h"

#include <sqlite3.h>
#include <vector>

struct RowCursor::State {
    // Shared ownership keeps the connection alive at least until the destructor has finalized the
    // statement.
    std::shared_ptr<Db::Connection> conn;
    sqlite3_stmt* stmt = nullptr;
    std::vector<Db::FieldType> types;
};

RowCursor::RowCursor(const Database& db, const QString& sql, const QVariantList& params)
    : d(std::make_unique<State>())
{
    d->conn = db.connection();
    if (!d->conn) {
        m_error = QStringLiteral("O banco de dados não está aberto.");
        return;
    }
    d->stmt = d->conn->prepare(sql, &m_error);
    if (!d->stmt) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("A consulta não pôde ser lida.");
        return;
    }
    // SQLite numbers parameters from 1, hence i + 1. A value beyond the last placeholder is
    // refused and ends in m_error; a placeholder left without a value reads as NULL.
    for (int i = 0; i < params.size(); ++i) {
        const QVariant v = Db::toStorage(params[i]);
        int rc = SQLITE_OK;
        if (v.isNull() || !v.isValid())
            rc = sqlite3_bind_null(d->stmt, i + 1);
        else if (v.metaType().id() == QMetaType::LongLong)
            rc = sqlite3_bind_int64(d->stmt, i + 1, v.toLongLong());
        else if (v.metaType().id() == QMetaType::Double)
            rc = sqlite3_bind_double(d->stmt, i + 1, v.toDouble());
        else if (v.metaType().id() == QMetaType::QByteArray) {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(d->stmt, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        } else {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(d->stmt, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) {
            m_error = d->conn->message(rc);
            return;
        }
    }
    const int n = sqlite3_column_count(d->stmt);
    for (int i = 0; i < n; ++i) {
        m_columns << QString::fromUtf8(sqlite3_column_name(d->stmt, i));
        // An expression has no declared type, so it is read as Unknown: a SUM over a currency
        // column arrives as a plain integer of ten-thousandths, not as a Currency.
        const char* declared = sqlite3_column_decltype(d->stmt, i);
        d->types.push_back(declared ? Db::fieldTypeFromDeclared(QString::fromUtf8(declared)) : Db::FieldType::Unknown);
    }
}

RowCursor::~RowCursor()
{
    if (d && d->stmt)
        sqlite3_finalize(d->stmt);
}

bool RowCursor::next()
{
    if (!d->stmt || !m_error.isEmpty())
        return false;
    const int rc = sqlite3_step(d->stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_error = d->conn->message(rc);
    // Finalizing here ends the read without waiting for the destructor; the null pointer then
    // makes next() return false and value() return an empty QVariant.
    sqlite3_finalize(d->stmt);
    d->stmt = nullptr;
    return false;
}

// Needs a preceding next() that returned true.
QVariant RowCursor::value(int column) const
{
    if (!d->stmt || column < 0 || column >= int(d->types.size()))
        return {};
    return Db::fromColumn(d->stmt, column, d->types[size_t(column)]);
}
