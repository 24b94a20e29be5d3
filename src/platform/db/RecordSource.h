#pragma once
// What a record source turns out to be (a keyset over one table, or a
// snapshot) and the statements that run it. Internal to the record set.
#include "platform/db/Types.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <memory>

struct sqlite3_stmt;

namespace Db {
class Connection;

constexpr int kBatch = 64; // rows read at once for a grid

// What a record source is, worked out once per connection and schema: a
// keyset over one table with the statements it runs, or a snapshot.
struct SourcePlan {
    bool keyset = false;
    QString table; // quoted
    QString where;
    QString order;
    QVector<FieldInfo> fields;
    QString keySql;
    QString rowSql;
    QString batchSql;
    QString deleteSql;
    QString snapshotSql;
    // By the set of columns written.
    QHash<quint64, QString> insertSql;
    QHash<quint64, QString> updateSql;
};

// The plan of a source, kept by the connection while the schema stays the
// same; nullptr with *error set when the source names nothing.
std::shared_ptr<SourcePlan> planFor(Connection& conn, const QString& source, QString* error);

// Resets a statement and its bindings when the scope ends.
struct ResetOnExit {
    sqlite3_stmt* s;
    ~ResetOnExit();
};

} // namespace Db
