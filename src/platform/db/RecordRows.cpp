// The rows of a record set: the keyset's row ids, read as far as needed,
// and its rows read one by one or in batches for a grid; or the snapshot's
// rows, read whole.
#include "platform/db/RecordsetImpl.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>

using namespace Db;

void Recordset::Impl::readFailed(int rc) const
{
    fail(ErrorCode::Database, conn->message(rc));
    // Said once per opening: a grid asks for the same rows again and again.
    if (listener && !quiet && !readFailureSaid) {
        // Set before the call, so a listener that reads rows again from inside readFailed() is not
        // called a second time.
        readFailureSaid = true;
        listener->readFailed(error);
    }
}

// Ends the key query. It needs the conn and plan the statement was taken with, so reset() runs it
// before open() replaces them; a set not opened before has no conn yet.
void Recordset::Impl::closeKeys()
{
    if (keyStmt) {
        conn->giveBackStatement(plan->keySql, keyStmt);
        keyStmt = nullptr;
    }
    if (conn)
        conn->removePendingReader(this);
    complete = true;
}

// Steps the key query until target keys are held in all, not target more. An error ends the
// reading as the last row does: the keys read so far stay and the error is recorded.
void Recordset::Impl::loadKeys(int target)
{
    if (complete)
        return;
    if (!keyStmt) {
        closeKeys();
        return;
    }
    const int first = size();
    while (int(keys.size()) < target) {
        const int rc = sqlite3_step(keyStmt);
        if (rc == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(keyStmt, 0);
            if (indexValid)
                index.insert(id, int(keys.size()));
            keys.push_back(id);
            continue;
        }
        if (rc != SQLITE_DONE)
            readFailed(rc);
        closeKeys();
        break;
    }
    // Keys from the query count as ordered; update() appends new rows without raising this count,
    // and findFirst() tells the two apart by it.
    orderedCount = int(keys.size());
    if (size() > first && listener && !quiet)
        listener->rowsLoaded(first, size() - 1);
}

// The argument is a position, so position 400 needs 401 keys. With 100 keys held and a chunk of
// 50, asking for 120 reads up to 150 and asking for 400 reads up to 401. The chunk then doubles,
// up to kMaxChunk.
void Recordset::Impl::ensureLoaded(int at)
{
    if (at < size() || complete)
        return;
    loadKeys(std::max(at + 1, size() + chunk));
    chunk = std::min(chunk * 2, kMaxChunk);
}

// Maps row ids to positions. Once built, loadKeys() and update() keep it in step; deleteRecord()
// drops it because the later positions shift.
void Recordset::Impl::ensureIndex()
{
    if (indexValid)
        return;
    index.clear();
    index.reserve(qsizetype(keys.size()));
    for (int i = 0; i < int(keys.size()); ++i)
        index.insert(keys[size_t(i)], i);
    indexValid = true;
}

// False means either an error, which is recorded, or a row that no longer exists, which is not;
// edit() tells them apart by the code.
bool Recordset::Impl::fetchRow(qint64 id, QVector<QVariant>& out) const
{
    QString err;
    sqlite3_stmt* s = conn->statement(plan->rowSql, &err);
    if (!s) {
        fail(ErrorCode::Database, err);
        return false;
    }
    ResetOnExit reset{s};
    sqlite3_bind_int64(s, 1, id);
    const int rc = sqlite3_step(s);
    out.resize(fields.size());
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE)
            readFailed(rc);
        for (auto& v : out)
            v = QVariant();
        return false;
    }
    for (int i = 0; i < fields.size(); ++i)
        out[i] = fromColumn(s, i, fields[i].type);
    return true;
}

void Recordset::Impl::ensureRow() const
{
    if (rowLoaded)
        return;
    // Set before reading, so a row that is gone is not queried again for each field;
    // currentMoved() allows a new read.
    rowLoaded = true;
    rowGone = false;
    if (!currentRow()) {
        row.clear();
        return;
    }
    if (keyset)
        rowGone = !fetchRow(keys[size_t(pos)], row);
    else
        row = rows[size_t(pos)];
}

void Recordset::Impl::fetchBatch(int at)
{
    QVector<qint64> ids;
    for (int r = at; r < size() && ids.size() < kBatch; ++r)
        if (!cache.contains(keys[size_t(r)]))
            ids.append(keys[size_t(r)]);
    if (ids.isEmpty())
        return;
    QString err;
    sqlite3_stmt* s = conn->statement(plan->batchSql, &err);
    if (!s)
        return;
    ResetOnExit reset{s};
    // Fills all 64 marks by repeating the last id: with ids 7, 8 and 9, marks 4 to 64 get 9. IN
    // still returns a row once, so one statement serves any count.
    for (int i = 0; i < kBatch; ++i)
        sqlite3_bind_int64(s, i + 1, ids[std::min<qsizetype>(i, ids.size() - 1)]);
    // IN promises no order, so rows are matched back to their ids through the rowid in column 0.
    QHash<qint64, QVector<QVariant>> got;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        QVector<QVariant> values(fields.size());
        // Pictures stay out of the rows a grid keeps: a thousand photos
        // would fill the memory. valueAt() reads them one at a time.
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].type != FieldType::Blob)
                values[i] = fromColumn(s, i + 1, fields[i].type);
        got.insert(sqlite3_column_int64(s, 0), values);
    }
    if (rc != SQLITE_DONE) {
        // Rows that could not be read are not kept as blank ones.
        readFailed(rc);
        return;
    }
    for (qint64 id : ids) {
        cache.insert(id, got.value(id)); // a row deleted elsewhere reads empty
        cacheOrder.push_back(id);
    }
    while (int(cacheOrder.size()) > kCacheRows) {
        cache.remove(cacheOrder.front());
        cacheOrder.pop_front();
    }
}

void Recordset::Impl::forgetRow(qint64 id)
{
    cache.remove(id);
}

void Recordset::Impl::clearCache()
{
    cache.clear();
    cacheOrder.clear();
}

bool Recordset::Impl::openKeyset()
{
    fields = plan->fields;
    QString err;
    keyStmt = conn->takeStatement(plan->keySql, &err);
    if (!keyStmt)
        return fail(ErrorCode::Database, err);
    for (int i = 0; i < params.size(); ++i)
        bindValue(keyStmt, i + 1, params[i]);
    // Both flags are set before loadKeys(), which returns at once when complete is true. One key
    // is enough to tell an empty set from a filled one.
    keyset = true;
    complete = false;
    loadKeys(1);
    if (!complete)
        conn->addPendingReader(this);
    // loadKeys() returns nothing, so a failure on the first key shows only in the code.
    return code == ErrorCode::None;
}

bool Recordset::Impl::openSnapshot()
{
    QString err;
    sqlite3_stmt* s = conn->takeStatement(plan->snapshotSql, &err);
    if (!s)
        return fail(ErrorCode::Database, err);
    for (int i = 0; i < params.size(); ++i)
        bindValue(s, i + 1, params[i]);
    const int n = sqlite3_column_count(s);
    for (int i = 0; i < n; ++i) {
        FieldInfo f;
        f.name = QString::fromUtf8(sqlite3_column_name(s, i));
        // Null for an expression such as COUNT(*), which has no declared type.
        const char* decl = sqlite3_column_decltype(s, i);
        f.type = decl ? fieldTypeFromDeclared(QString::fromUtf8(decl), &f.size) : FieldType::Unknown;
        f.updatable = false;
        fields.append(f);
    }
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        QVector<QVariant> values(n);
        for (int i = 0; i < n; ++i)
            values[i] = fromColumn(s, i, fields[i].type);
        rows.push_back(std::move(values));
    }
    conn->giveBackStatement(plan->snapshotSql, s);
    // A snapshot is whole or not there at all: rows read before an error are dropped.
    if (rc != SQLITE_DONE) {
        rows.clear();
        fields.clear();
        return fail(ErrorCode::Database, conn->message(rc));
    }
    keyset = false;
    complete = true;
    return true;
}
