// The record-set operations: moving, finding, bookmarks, adding, editing,
// saving and deleting.
#include "platform/db/RecordsetImpl.h"
#include "platform/format/TextRules.h"

#include <sqlite3.h>

#include <algorithm>

using namespace Db;

// To be called after pos, onDeleted or mode has changed. It only marks the row as unread;
// ensureRow() fetches it when a value is asked for, so passing over rows costs no reads.
void Recordset::Impl::currentMoved()
{
    rowLoaded = false;
    if (listener && !quiet)
        listener->currentChanged();
}

// The gate each move passes first. The listener may refuse, or may save the record, which can add
// rows or change the position, so callers check emptiness and position after this call and not
// before. An edit still pending when it agrees is dropped.
bool Recordset::Impl::leave(DataAction action)
{
    if (listener && !listener->recordLeaving(action)) {
        // An error the listener's own work left behind is more useful than the general text, so it
        // is kept.
        if (code == ErrorCode::None)
            fail(ErrorCode::Database, QStringLiteral("A operação foi cancelada."));
        return false;
    }
    discardEdit();
    return true;
}

// Leaving an addition goes back to the row that was current at addNew(); an edit in progress has
// not moved, so only its mode ends.
void Recordset::Impl::discardEdit()
{
    if (mode == EditMode::Add) {
        pos = savedPos;
        onDeleted = savedOnDeleted;
    }
    mode = EditMode::None;
    rowLoaded = false;
}

// Prepares three lists that run parallel to fields: buffer holds what value() shows, storage what
// goes to SQL, and changed which fields update() writes. An empty argument, as addNew() passes,
// gives blank fields.
void Recordset::Impl::startBuffer(const QVector<QVariant>& values)
{
    buffer = values;
    buffer.resize(fields.size());
    storage = QVector<QVariant>(fields.size());
    changed = QVector<bool>(fields.size(), false);
}

void Recordset::Impl::reset()
{
    // Must come first, while conn and plan still belong to the statement being given back.
    closeKeys();
    open = false;
    keyset = false;
    keys.clear();
    orderedCount = 0;
    chunk = kFirstChunk;
    index.clear();
    indexValid = false;
    clearCache();
    rows.clear();
    fields.clear();
    pos = 0;
    onDeleted = false;
    rowLoaded = false;
    row.clear();
    mode = EditMode::None;
    lastModified = -1;
    noMatch = false;
    readFailureSaid = false;
    ok();
}

// Runs one write. The values take marks 1 and up and the row id the mark after them: with two
// values the id is mark 3. A negative id means the statement has no such mark, as for an INSERT.
bool Recordset::Impl::run(qint64 id, const QString& sql, const QVariantList& values, int* changes)
{
    QString err;
    if (!conn->mayWrite(&err))
        return fail(ErrorCode::Database, err);
    // Fetching, binding and stepping are all inside the lambda, so each call of it starts from
    // mark 1 on a statement of its own. It returns -1 when there is no statement, which no SQLite
    // result code equals.
    auto step = [&] {
        sqlite3_stmt* s = conn->statement(sql, &err);
        if (!s)
            return -1;
        ResetOnExit reset{s};
        int i = 1;
        for (const QVariant& v : values)
            bindValue(s, i++, v);
        if (id >= 0)
            sqlite3_bind_int64(s, i, id);
        return sqlite3_step(s);
    };
    const int rc = conn->runWrite(step);
    if (rc < 0)
        return fail(ErrorCode::Database, err);
    if (rc != SQLITE_DONE)
        return fail(ErrorCode::Database, conn->message(rc));
    // Read directly after the write, because the next write on the shared connection replaces the
    // number.
    if (changes)
        *changes = sqlite3_changes(conn->db());
    return true;
}

Recordset::Recordset()
    : d(std::make_unique<Impl>())
{
    d->failNotOpen();
}

Recordset::~Recordset() = default;

// Drops the previous opening, works out the plan, then reads the first key or the whole snapshot.
// On failure the set is closed and keeps the error. Pending edits are dropped without asking the
// listener; requery() is the call that asks.
bool Recordset::open(const Database& db, const QString& source, const QVariantList& params)
{
    d->reset();
    d->db = db;
    d->conn = db.connection();
    d->source = source;
    d->params = params;
    if (!d->conn)
        return d->fail(ErrorCode::NotOpen,
                       db.lastError().isEmpty() ? QStringLiteral("O banco de dados não está aberto.") : db.lastError());
    QString error;
    d->plan = planFor(*d->conn, source, &error);
    if (!d->plan)
        return d->fail(ErrorCode::Database, error);
    // Silences the listener while the set is half open: rows loaded now are covered by rowsReset()
    // below, and a failure is reported by the return value.
    d->quiet = true;
    const bool opened = d->plan->keyset ? d->openKeyset() : d->openSnapshot();
    d->quiet = false;
    if (!opened) {
        // Saved first because reset() clears the error.
        const QString why = d->error;
        const ErrorCode code = d->code;
        d->reset();
        return d->fail(code, why);
    }
    d->open = true;
    d->pos = 0;
    // Called only once open and pos are set, so the listener can read rows from within these
    // calls.
    if (d->listener) {
        d->listener->rowsReset();
        d->listener->currentChanged();
    }
    return true;
}

// Closes at once: no listener is asked or told, and a pending edit is lost. lastError() says from
// then on that the set is not open.
void Recordset::close()
{
    d->reset();
    d->failNotOpen();
}

bool Recordset::isOpen() const
{
    return d->open;
}

// Snapshot rows have no row id to write by, so those sets are read-only.
bool Recordset::isUpdatable() const
{
    return d->open && d->keyset;
}

QString Recordset::source() const
{
    return d->source;
}

Database Recordset::database() const
{
    return d->db;
}

bool Recordset::moveFirst()
{
    if (!d->open)
        return d->failNotOpen();
    if (!d->leave(DataAction::MoveFirst))
        return false;
    if (d->empty())
        return d->failNoCurrent();
    d->pos = 0;
    d->onDeleted = false;
    d->ok();
    d->currentMoved();
    return true;
}

bool Recordset::moveLast()
{
    if (!d->open)
        return d->failNotOpen();
    if (!d->leave(DataAction::MoveLast))
        return false;
    // The last row is known only when the key query has ended, so on a large table this can take
    // long.
    d->readAll();
    if (d->empty())
        return d->failNoCurrent();
    d->pos = d->size() - 1;
    d->onDeleted = false;
    d->ok();
    d->currentMoved();
    return true;
}

bool Recordset::moveNext()
{
    if (!d->open)
        return d->failNotOpen();
    if (!d->leave(DataAction::MoveNext))
        return false;
    // Already past the end there is nothing to pass, which is an error; from before the first row
    // (pos -1) the step leads to row 0.
    if (d->empty() || (!d->onDeleted && d->pos >= d->size()))
        return d->failNoCurrent();
    // After a deletion pos already names the row that followed. With rows A, B, C and B deleted at
    // 1, C is now at 1, so the target is 1 and not 2.
    const int target = d->onDeleted ? d->pos : d->pos + 1;
    d->ensureLoaded(target);
    // pos may equal size(), which is the position past the end that isEOF() tests.
    d->pos = std::min(target, d->size());
    d->onDeleted = false;
    d->ok();
    d->currentMoved();
    return true;
}

bool Recordset::movePrevious()
{
    if (!d->open)
        return d->failNotOpen();
    if (!d->leave(DataAction::MovePrevious))
        return false;
    if (d->empty() || (!d->onDeleted && d->pos < 0))
        return d->failNoCurrent();
    // Right for a deleted row too: with B gone from position 1, the row before it is still at 0.
    // The lowest value, -1, is the position before the first row.
    d->pos = std::max(d->pos - 1, -1);
    d->onDeleted = false;
    d->ok();
    d->currentMoved();
    return true;
}

// Unlike the single steps it needs a current row to count from. Too long a move stops just outside
// the set: from row 8 of 10, move(5) gives pos 10, which is the end.
bool Recordset::move(int rows)
{
    if (!d->open)
        return d->failNotOpen();
    if (!d->leave(rows < 0 ? DataAction::MovePrevious : DataAction::MoveNext))
        return false;
    if (!d->currentRow())
        return d->failNoCurrent();
    const int target = d->pos + rows;
    if (rows > 0)
        d->ensureLoaded(target);
    d->pos = std::clamp(target, -1, d->size());
    d->ok();
    d->currentMoved();
    return true;
}

// A closed or empty set is at both ends at once. On a deleted row or during an addition it is at
// neither, whatever pos holds.
bool Recordset::isEOF() const
{
    if (!d->open || d->empty())
        return true;
    return !d->onDeleted && d->mode != EditMode::Add && d->pos >= d->size();
}

bool Recordset::isBOF() const
{
    if (!d->open || d->empty())
        return true;
    return !d->onDeleted && d->mode != EditMode::Add && d->pos < 0;
}

// Reads all remaining keys to count them; loadedRowCount() gives the number at hand without
// reading.
int Recordset::recordCount()
{
    if (!d->open)
        return 0;
    d->readAll();
    return d->size();
}

int Recordset::absolutePosition() const
{
    return d->currentRow() ? d->pos : -1;
}

bool Recordset::setAbsolutePosition(int position)
{
    if (!d->open)
        return d->failNotOpen();
    // Going to the row already shown, with nothing pending, does nothing, so the listener is
    // neither asked nor told to redraw.
    if (d->currentRow() && position == d->pos && d->mode == EditMode::None
        && !(d->listener && d->listener->hasPendingChanges()))
        return true;
    if (!d->leave(DataAction::Bookmark))
        return false;
    if (position >= 0)
        d->ensureLoaded(position);
    if (position < 0 || position >= d->size()) {
        // leave() may have dropped an edit, so the unchanged row is announced again. The error is
        // set after that, so a read made by the listener cannot replace it.
        d->currentMoved();
        return d->fail(ErrorCode::InvalidBookmark, QStringLiteral("Posição de registro inválida."));
    }
    d->pos = position;
    d->onDeleted = false;
    d->ok();
    d->currentMoved();
    return true;
}

// Searches from the start of the set whatever the current row is. True means the search ran, not
// that it found something: noMatch() tells, and without a match the position stays.
bool Recordset::findFirst(const QString& criteria, const QVariantList& params)
{
    if (!d->open)
        return d->failNotOpen();
    if (!d->leave(DataAction::Find))
        return false;
    int found = -1;
    if (d->keyset) {
        d->readAll();
        d->ensureIndex();
        // The parentheses keep an OR in either part from widening the other. A set with where
        // "ativo = 1" searched for "nome LIKE ?" runs WHERE (ativo = 1) AND (nome LIKE ?).
        QString sql = QStringLiteral("SELECT rowid FROM ") + d->plan->table + QStringLiteral(" WHERE (")
                      + (d->plan->where.isEmpty() ? QStringLiteral("1") : d->plan->where) + QStringLiteral(") AND (")
                      + criteria + QLatin1Char(')');
        if (!d->plan->order.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + d->plan->order;
        QString err;
        sqlite3_stmt* s = d->conn->statement(sql, &err);
        if (!s) {
            d->currentMoved();
            return d->fail(ErrorCode::Database, err);
        }
        ResetOnExit reset{s};
        int i = 1;
        // The set's own parameters come first because its WHERE stands before the criteria in the
        // text.
        for (const QVariant& v : std::as_const(d->params))
            bindValue(s, i++, v);
        for (const QVariant& v : params)
            bindValue(s, i++, v);
        int rc;
        // The query's order is this set's order, except for rows added here,
        // which stand at the end.
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            // A matching row inserted elsewhere after the opening has no position in this set and
            // is passed over.
            const auto it = d->index.constFind(sqlite3_column_int64(s, 0));
            if (it == d->index.cend())
                continue;
            // With 100 ordered rows and one added at 100, a hit on 100 is only remembered, since
            // an ordered row may still follow. A later hit on 40 replaces it and ends the search.
            if (found < 0 || it.value() < found)
                found = it.value();
            if (found < d->orderedCount)
                break;
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            d->currentMoved();
            return d->fail(ErrorCode::Database, d->conn->message(rc));
        }
    } else {
        // A snapshot has no row ids, so its query is run again with the criteria around it, and
        // the first result is then looked up by value among the rows held. Criteria can therefore
        // use only column names of the result.
        QString sql = QStringLiteral("SELECT * FROM (") + d->plan->snapshotSql + QStringLiteral(") WHERE ") + criteria;
        sqlite3_stmt* s = nullptr;
        const QByteArray text = sql.toUtf8();
        int rc = sqlite3_prepare_v2(d->conn->db(), text.constData(), int(text.size()), &s, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(s);
            d->currentMoved();
            return d->fail(ErrorCode::Database, d->conn->message(rc));
        }
        int i = 1;
        for (const QVariant& v : std::as_const(d->params))
            bindValue(s, i++, v);
        for (const QVariant& v : params)
            bindValue(s, i++, v);
        if ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            // Both sides go through toStorage(), so values are compared in one form. Of several
            // equal rows the first is taken, and a row changed since the snapshot was read matches
            // none.
            QVector<QVariant> match(d->fields.size());
            for (int c = 0; c < d->fields.size(); ++c)
                match[c] = toStorage(fromColumn(s, c, d->fields[c].type));
            for (int r = 0; r < d->size() && found < 0; ++r) {
                bool same = true;
                for (int c = 0; c < d->fields.size() && same; ++c)
                    same = toStorage(d->rows[size_t(r)][c]) == match[c];
                if (same)
                    found = r;
            }
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            d->currentMoved();
            return d->fail(ErrorCode::Database, d->conn->message(rc));
        }
    }
    d->noMatch = found < 0;
    if (found >= 0) {
        d->pos = found;
        d->onDeleted = false;
    }
    d->ok();
    d->currentMoved();
    return true;
}

bool Recordset::noMatch() const
{
    return d->noMatch;
}

QVariant Recordset::bookmark() const
{
    if (!d->currentRow()) {
        d->failNoCurrent();
        return {};
    }
    // A row id in a keyset, which still finds its row after requery(); in a snapshot a mere
    // position.
    return d->keyset ? QVariant(qlonglong(d->keys[size_t(d->pos)])) : QVariant(qlonglong(d->pos));
}

// The row id of the last record saved by update(), in the form setBookmark() takes for a keyset.
// Invalid until something is saved, and again after the set is reopened.
QVariant Recordset::lastModified() const
{
    return d->lastModified < 0 ? QVariant() : QVariant(qlonglong(d->lastModified));
}

bool Recordset::setBookmark(const QVariant& bookmark)
{
    if (!d->open)
        return d->failNotOpen();
    if (!d->leave(DataAction::Bookmark))
        return false;
    bool ok = false;
    const qlonglong b = bookmark.toLongLong(&ok);
    int target = -1;
    if (ok && d->keyset) {
        // The bookmarked row may lie beyond the keys read so far, so all are read before it is
        // called missing.
        d->readAll();
        d->ensureIndex();
        target = d->index.value(b, -1);
    } else if (ok && b >= 0 && b < d->size()) {
        target = int(b);
    }
    if (target < 0) {
        d->currentMoved();
        return d->fail(ErrorCode::InvalidBookmark, QStringLiteral("Indicador de registro inválido."));
    }
    d->pos = target;
    d->onDeleted = false;
    d->ok();
    d->currentMoved();
    return true;
}

EditMode Recordset::editMode() const
{
    return d->mode;
}

// Starts a blank record held only in memory; the table gets it at update(). The current position
// is remembered, as both saving and cancelling go back to it.
bool Recordset::addNew()
{
    if (!d->open)
        return d->failNotOpen();
    if (!d->keyset)
        return d->failReadOnly();
    if (!d->leave(DataAction::AddNew))
        return false;
    d->savedPos = d->pos;
    d->savedOnDeleted = d->onDeleted;
    d->startBuffer({});
    d->mode = EditMode::Add;
    d->ok();
    d->currentMoved();
    return true;
}

// Reads the row afresh from the table, so editing starts from what is stored now and not from the
// copy on show. A second call during an edit starts over and drops the values set so far.
bool Recordset::edit()
{
    if (!d->open)
        return d->failNotOpen();
    if (!d->keyset)
        return d->failReadOnly();
    if (d->mode == EditMode::Add)
        return d->fail(ErrorCode::UpdateWithoutEdit, QStringLiteral("Há uma inclusão pendente: grave-a ou cancele-a antes de editar."));
    if (!d->currentRow())
        return d->failNoCurrent();
    QVector<QVariant> values;
    // Clears the code, so that a Database code after fetchRow() can only come from this read;
    // without one, the row is gone.
    d->ok();
    if (!d->fetchRow(d->keys[size_t(d->pos)], values)) {
        if (d->code == ErrorCode::Database)
            return false;
        return d->fail(ErrorCode::RecordDeleted, QStringLiteral("O registro foi excluído por outro programa."));
    }
    d->startBuffer(values);
    d->mode = EditMode::InProgress;
    d->ok();
    return true;
}

// Writes only the fields that were set. Until the write succeeds the mode and buffer stay as they
// are, so after a failure the caller can correct a value and call it again, or cancel.
bool Recordset::update()
{
    if (!d->open)
        return d->failNotOpen();
    // Asked before the mode is tested, so the listener can still set values, or even begin the
    // edit, from inside the call.
    if (d->listener && !d->listener->writingRecord())
        return false;
    if (d->mode == EditMode::None)
        return d->fail(ErrorCode::UpdateWithoutEdit, QStringLiteral("Não há inclusão nem edição a gravar."));
    // Only changed text is measured, so an overlong value already in the table does not stop the
    // saving of other fields.
    for (int i = 0; i < d->fields.size(); ++i) {
        const FieldInfo& f = d->fields[i];
        if (d->changed[i] && f.size > 0 && d->storage[i].metaType().id() == QMetaType::QString
            && Fmt::charCount(d->storage[i].toString()) > f.size)
            return d->fail(ErrorCode::FieldTooLong,
                           QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres.").arg(f.name).arg(f.size));
    }
    // Bit i stands for field i: fields 0 and 2 give 1 + 4 = 5. The mask is the key under which the
    // plan keeps the finished SQL, and the values are gathered in the same field order as the
    // marks.
    quint64 mask = 0;
    QVariantList values;
    for (int i = 0; i < d->fields.size(); ++i)
        if (d->changed[i]) {
            mask |= quint64(1) << i;
            values << d->storage[i];
        }
    // Repeats a piece of SQL for the fields in the mask. For a and c, "%1 = ?" gives both names,
    // quoted, each with its mark, while "?" has no place for a name and gives "?, ?".
    auto columns = [&](const QString& each, const QString& glue) {
        QStringList out;
        for (int i = 0; i < d->fields.size(); ++i)
            if (mask & (quint64(1) << i))
                out << (each.contains(QLatin1String("%1")) ? each.arg(quoteIdentifier(d->fields[i].name)) : each);
        return out.join(glue);
    };
    // Comes before the write because a set registered with addPendingReader() may be partway
    // through its key query, and SQLite leaves open whether such a query sees rows changed under
    // it.
    d->conn->finishReaders();
    SourcePlan& plan = *d->plan;
    if (d->mode == EditMode::Add) {
        QString& sql = plan.insertSql[mask];
        if (sql.isEmpty()) {
            // SQL has no INSERT with an empty column list, so a record with no field set needs
            // this form.
            if (mask == 0)
                sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(plan.table);
            else
                sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(plan.table, columns(QStringLiteral("%1"), QStringLiteral(", ")),
                               columns(QStringLiteral("?"), QStringLiteral(", ")));
        }
        if (!d->run(-1, sql, values))
            return false;
        // SQLite keeps this number per connection, so it is read before another INSERT can replace
        // it.
        const qint64 id = sqlite3_last_insert_rowid(d->conn->db());
        // Done before the key is appended, while keys.size() is still the position the new row
        // will get.
        if (d->indexValid)
            d->index.insert(id, int(d->keys.size()));
        d->keys.push_back(id);
        d->lastModified = id;
        d->mode = EditMode::None;
        // The record that was current before the addition stays current, so
        // adding never moves what is shown; with none (at the end, or the set
        // was empty), the new one is.
        d->pos = d->savedPos;
        // If the last of 5 rows was deleted, pos is 4 with 4 keys left. The new row lands on 4 and
        // becomes current; elsewhere the deleted state stays.
        d->onDeleted = d->savedOnDeleted && d->pos != d->size() - 1;
        d->ok();
        if (d->listener)
            d->listener->rowsLoaded(d->size() - 1, d->size() - 1);
        d->currentMoved();
        return true;
    }
    const qint64 id = d->keys[size_t(d->pos)];
    // An edit that set no field runs no SQL but still ends as a successful save.
    if (mask != 0) {
        QString& sql = plan.updateSql[mask];
        if (sql.isEmpty())
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(plan.table, columns(QStringLiteral("%1 = ?"), QStringLiteral(", ")));
        int changes = 0;
        if (!d->run(id, sql, values, &changes))
            return false;
        // SQLite counts the rows an UPDATE matched, even when the values were equal, so 0 means
        // the row id no longer exists.
        if (changes == 0)
            return d->fail(ErrorCode::RecordDeleted, QStringLiteral("O registro foi excluído por outro programa."));
    }
    d->mode = EditMode::None;
    d->lastModified = id;
    // Drops the grid's copy so valueAt() reads the saved values. The row keeps its position even
    // if a sort column changed; requery() sorts it anew.
    d->forgetRow(id);
    d->ok();
    if (d->listener)
        d->listener->rowChanged(d->pos);
    d->currentMoved();
    return true;
}

bool Recordset::cancelUpdate()
{
    if (!d->open)
        return d->failNotOpen();
    if (d->mode == EditMode::None) {
        // The listener may hold input that never reached setValue(). Announcing the current row
        // again lets it go back to the stored values.
        if (d->listener && d->listener->hasPendingChanges()) {
            d->ok();
            d->currentMoved();
            return true;
        }
        return d->fail(ErrorCode::UpdateWithoutEdit, QStringLiteral("Não há inclusão nem edição a cancelar."));
    }
    d->discardEdit();
    d->ok();
    d->currentMoved();
    return true;
}

bool Recordset::deleteRecord()
{
    if (!d->open)
        return d->failNotOpen();
    if (!d->keyset)
        return d->failReadOnly();
    if (d->mode == EditMode::Add || !d->currentRow())
        return d->failNoCurrent();
    if (!d->leave(DataAction::Delete))
        return false;
    // Tested again because the listener, asked by leave(), may have moved or changed the set.
    if (!d->currentRow())
        return d->failNoCurrent();
    d->conn->finishReaders();
    const qint64 id = d->keys[size_t(d->pos)];
    // The number of rows changed is not asked for: a row already deleted elsewhere simply leaves
    // this set as well.
    if (!d->run(id, d->plan->deleteSql, {}))
        return false;
    d->keys.erase(d->keys.begin() + d->pos);
    // A row of the query's own order leaves that part of the list; an added one stands after it
    // and does not count.
    if (d->pos < d->orderedCount)
        --d->orderedCount;
    d->indexValid = false;
    d->forgetRow(id);
    // pos now names the row that followed, but it is not current until a move. moveNext() relies
    // on this flag to stop there.
    d->onDeleted = true;
    d->ok();
    if (d->listener)
        d->listener->rowRemoved(d->pos);
    d->currentMoved();
    return true;
}

// Runs the source again with the same parameters and goes to the first row. If that fails the set
// ends up closed, with the error.
bool Recordset::requery()
{
    if (!d->open)
        return d->failNotOpen();
    if (!d->leave(DataAction::Close))
        return false;
    const Database db = d->db;
    const QString source = d->source;
    const QVariantList params = d->params;
    return open(db, source, params);
}

int Recordset::fieldCount() const
{
    return int(d->fields.size());
}

// An index out of range gives a shared blank field, so the reference is valid either way. One into
// the set lasts only until it is reopened or closed.
const FieldInfo& Recordset::field(int index) const
{
    static const FieldInfo none;
    return index >= 0 && index < d->fields.size() ? d->fields[index] : none;
}

// When two columns of a snapshot have the same name, the first is found; the other is reachable by
// index only.
int Recordset::fieldIndex(const QString& name) const
{
    for (int i = 0; i < d->fields.size(); ++i)
        if (d->fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Recordset::hasCurrentRecord() const
{
    return d->mode == EditMode::Add || d->currentRow();
}

QVariant Recordset::value(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0) {
        d->fail(ErrorCode::FieldNotFound, QStringLiteral("O campo \"%1\" não existe neste conjunto de registros.").arg(name));
        return {};
    }
    return value(i);
}

QVariant Recordset::value(int index) const
{
    if (!d->open) {
        d->failNotOpen();
        return {};
    }
    if (index < 0 || index >= d->fields.size()) {
        d->fail(ErrorCode::FieldNotFound, QStringLiteral("O campo %1 não existe neste conjunto de registros.").arg(index));
        return {};
    }
    // During an edit or addition the buffer answers, so values just set are seen before they are
    // saved.
    if (d->mode != EditMode::None)
        return d->buffer.value(index);
    if (!d->currentRow()) {
        d->failNoCurrent();
        return {};
    }
    // A row deleted elsewhere reads as invalid values, with no error recorded.
    d->ensureRow();
    return d->row.value(index);
}

bool Recordset::setValue(const QString& name, const QVariant& value)
{
    const int i = fieldIndex(name);
    if (i < 0)
        return d->fail(ErrorCode::FieldNotFound, QStringLiteral("O campo \"%1\" não existe neste conjunto de registros.").arg(name));
    return setValue(i, value);
}

// Changes the buffer only, and only during addNew() or edit(). A value that cannot be converted
// leaves the field as it was; text length is tested later, in update().
bool Recordset::setValue(int index, const QVariant& value)
{
    if (!d->open)
        return d->failNotOpen();
    if (index < 0 || index >= d->fields.size())
        return d->fail(ErrorCode::FieldNotFound, QStringLiteral("O campo %1 não existe neste conjunto de registros.").arg(index));
    const FieldInfo& f = d->fields[index];
    if (!f.updatable)
        return d->fail(ErrorCode::ReadOnly, QStringLiteral("O campo \"%1\" não pode ser alterado.").arg(f.name));
    if (d->mode == EditMode::None)
        return d->fail(ErrorCode::UpdateWithoutEdit, QStringLiteral("O registro não está em inclusão nem em edição."));
    QString why;
    const auto stored = toStorage(f.type, value, &why);
    if (!stored)
        return d->fail(ErrorCode::Conversion, QStringLiteral("%1 (campo \"%2\")").arg(why, f.name));
    d->storage[index] = *stored;
    // Converted back from the stored form, so the field shows at once what would be read after
    // saving.
    d->buffer[index] = fromStorage(f.type, *stored);
    d->changed[index] = true;
    d->ok();
    return true;
}

QString Recordset::lastError() const
{
    return d->error;
}

ErrorCode Recordset::lastErrorCode() const
{
    return d->code;
}

int Recordset::loadedRowCount() const
{
    return d->open ? d->size() : 0;
}

bool Recordset::isFullyLoaded() const
{
    return d->complete;
}

// Asks for the position just past the last row held, which makes ensureLoaded() read one chunk.
void Recordset::loadMore()
{
    d->ensureLoaded(d->size());
}

// Reads a cell for a grid without moving the current row. It shows saved values, not those of a
// pending edit, and a position not loaded yet gives an invalid value instead of loading it.
QVariant Recordset::valueAt(int row, int field)
{
    if (!d->open || row < 0 || row >= d->size() || field < 0 || field >= d->fields.size())
        return {};
    if (!d->keyset)
        return d->rows[size_t(row)].value(field);
    const qint64 id = d->keys[size_t(row)];
    if (d->fields[field].type == FieldType::Blob) {
        QVector<QVariant> values;
        return d->fetchRow(id, values) ? values.value(field) : QVariant();
    }
    auto it = d->cache.constFind(id);
    // A miss reads this row and the uncached ones after it together, so drawing a page takes few
    // queries. If the batch fails the row is still absent and the cell stays blank.
    if (it == d->cache.cend()) {
        d->fetchBatch(row);
        it = d->cache.constFind(id);
        if (it == d->cache.cend())
            return {};
    }
    return it.value().value(field);
}

// One listener at a time: a new one replaces the old, and null turns the calls off. It is not told
// about rows already loaded.
void Recordset::setListener(RecordsetListener* listener)
{
    d->listener = listener;
}
