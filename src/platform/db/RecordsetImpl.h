#pragma once
// The state of a record set, shared by the file that reads its rows and the
// file of its operations. Internal to the record set.
#include "platform/db/Connection.h"
#include "platform/db/RecordSource.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <climits>
#include <deque>
#include <vector>

namespace Db {
constexpr int kCacheRows = 1024;    // rows a grid keeps read
constexpr int kFirstChunk = 256;    // row ids read ahead when moving on
constexpr int kMaxChunk = 16384;
}

struct Recordset::Impl : Db::PendingReader {
    Database db;
    std::shared_ptr<Db::Connection> conn;
    QString source;
    QVariantList params;
    bool open = false;
    bool keyset = false;

    std::shared_ptr<Db::SourcePlan> plan;

    // keyset
    std::vector<qint64> keys;
    int orderedCount = 0; // keys in the query's own order; added rows follow
    sqlite3_stmt* keyStmt = nullptr;
    bool complete = true;
    int chunk = Db::kFirstChunk;
    QHash<qint64, int> index;
    bool indexValid = false;
    QHash<qint64, QVector<QVariant>> cache;
    std::deque<qint64> cacheOrder;

    // snapshot
    std::vector<QVector<QVariant>> rows;

    QVector<Db::FieldInfo> fields;

    // cursor: pos in [-1, size]; onDeleted means the row at pos was deleted
    // here and the cursor stands between pos-1 and pos.
    int pos = 0;
    bool onDeleted = false;
    mutable bool rowLoaded = false;
    mutable bool rowGone = false;
    mutable QVector<QVariant> row;

    EditMode mode = EditMode::None;
    QVector<QVariant> buffer;
    QVector<QVariant> storage;
    QVector<bool> changed;
    int savedPos = 0;
    // Row id of the record last added or saved; -1 for none.
    qint64 lastModified = -1;
    bool savedOnDeleted = false;

    bool noMatch = false;
    mutable QString error;
    mutable Db::ErrorCode code = Db::ErrorCode::None;
    RecordsetListener* listener = nullptr;
    bool quiet = false;
    mutable bool readFailureSaid = false;

    ~Impl() override { closeKeys(); }

    int size() const { return keyset ? int(keys.size()) : int(rows.size()); }
    bool empty() const { return size() == 0; }
    bool currentRow() const { return open && mode != EditMode::Add && !onDeleted && pos >= 0 && pos < size(); }

    bool fail(Db::ErrorCode c, const QString& text) const
    {
        code = c;
        error = text;
        return false;
    }
    void ok() const
    {
        code = Db::ErrorCode::None;
        error.clear();
    }
    bool failNotOpen() const { return fail(Db::ErrorCode::NotOpen, QStringLiteral("O conjunto de registros não está aberto.")); }
    bool failNoCurrent() const { return fail(Db::ErrorCode::NoCurrentRecord, QStringLiteral("Nenhum registro atual.")); }
    bool failReadOnly() const
    {
        return fail(Db::ErrorCode::ReadOnly, QStringLiteral("Não é possível atualizar: o conjunto de registros é somente leitura."));
    }

    // ---- Reading rows (RecordRows.cpp)
    // An error met while reading rows: kept as this set's error and told to
    // the listener, so damage never shows as missing or blank rows.
    void readFailed(int rc) const;
    void closeKeys();
    // Reads row ids until there are `target` of them or the query ends.
    void loadKeys(int target);
    // Makes sure the row at `at` is read, when the set has one.
    void ensureLoaded(int at);
    void ensureIndex();
    bool fetchRow(qint64 id, QVector<QVariant>& out) const;
    void ensureRow() const;
    void fetchBatch(int at);
    void forgetRow(qint64 id);
    void clearCache();
    bool openKeyset();
    bool openSnapshot();
    void readAll() override { loadKeys(INT_MAX); }
    void readSome(int n) override { loadKeys(size() + n); }

    // ---- Cursor and edits (Recordset.cpp)
    void currentMoved();
    // Before leaving the current record: the data control may save it; a
    // pending addition or edit that is not saved is dropped.
    bool leave(DataAction action);
    void discardEdit();
    void startBuffer(const QVector<QVariant>& values);
    void reset();
    bool run(qint64 id, const QString& sql, const QVariantList& values, int* changes = nullptr);
};
