#pragma once
#include "platform/db/Types.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class Database;

// Reads the rows of a SELECT one at a time, for work that walks a large
// result once (printing) and must not hold it all in memory. The statement
// holds a read transaction until the cursor is destroyed, so keep it short-lived.
class RowCursor {
public:
    // False from ok() with error() set when SQLite refuses the text.
    RowCursor(const Database& db, const QString& sql, const QVariantList& params = {});
    ~RowCursor();
    RowCursor(const RowCursor&) = delete;
    RowCursor& operator=(const RowCursor&) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    const QStringList& columns() const { return m_columns; }
    // Steps to the next row; false at the end or on error (then ok() is false).
    bool next();
    // The current row's value, as the column's declared kind reads it.
    QVariant value(int column) const;

private:
    struct State;
    std::unique_ptr<State> d;
    QStringList m_columns;
    QString m_error;
};
