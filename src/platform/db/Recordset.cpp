#include "platform/db/Recordset.h"

#include "platform/db/Connection.h"

#include <QHash>
#include <QRegularExpression>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <vector>

using namespace Db;

namespace {

constexpr int kBatch = 64;          // rows read at once for a grid
constexpr int kCacheRows = 1024;    // rows a grid keeps read
constexpr int kFirstChunk = 256;    // row ids read ahead when moving on
constexpr int kMaxChunk = 16384;

// ---- The shape of a record source -------------------------------------------------

struct Token {
    enum Kind { Word, Quoted, String, Number, Punct } kind;
    QString text;
    int start;
    int end;
    int depth;
};

QList<Token> tokenize(const QString& s)
{
    QList<Token> out;
    int depth = 0;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const int start = i;
        if (c == QLatin1Char('\'')) {
            ++i;
            while (i < n) {
                if (s[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
            out.append({Token::String, s.mid(start, i - start), start, i, depth});
        } else if (c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < n && s[i] != close)
                ++i;
            ++i;
            out.append({Token::Quoted, s.mid(start + 1, i - start - 2), start, i, depth});
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_') || s[i] == QLatin1Char('$')))
                ++i;
            out.append({Token::Word, s.mid(start, i - start), start, i, depth});
        } else if (c.isDigit()) {
            while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('.')))
                ++i;
            out.append({Token::Number, s.mid(start, i - start), start, i, depth});
        } else {
            if (c == QLatin1Char(')'))
                --depth;
            out.append({Token::Punct, QString(c), start, i + 1, depth});
            if (c == QLatin1Char('('))
                ++depth;
            ++i;
        }
    }
    return out;
}

bool isWord(const Token& t, const char* w)
{
    return t.kind == Token::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

// A SELECT over one table, with at most WHERE and ORDER BY after it.
struct SimpleSelect {
    QString table;
    bool star = false;
    QStringList columns;
    QString where;
    QString order;
};

std::optional<SimpleSelect> parseSimpleSelect(const QString& sqlIn)
{
    QString sql = sqlIn.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    const QList<Token> t = tokenize(sql);
    if (t.size() < 4 || !isWord(t[0], "select"))
        return std::nullopt;
    int from = -1;
    for (int i = 1; i < t.size(); ++i)
        if (t[i].depth == 0 && isWord(t[i], "from")) {
            from = i;
            break;
        }
    if (from < 2 || from + 1 >= t.size())
        return std::nullopt;
    SimpleSelect out;
    if (from == 2 && t[1].kind == Token::Punct && t[1].text == QLatin1String("*")) {
        out.star = true;
    } else {
        for (int i = 1; i < from; ++i) {
            const bool expectName = (i - 1) % 2 == 0;
            if (expectName) {
                if (t[i].kind == Token::Quoted || (t[i].kind == Token::Word && !isWord(t[i], "distinct") && !isWord(t[i], "all")))
                    out.columns << t[i].text;
                else
                    return std::nullopt;
            } else if (!(t[i].kind == Token::Punct && t[i].text == QLatin1String(","))) {
                return std::nullopt;
            }
        }
        if (out.columns.isEmpty() || (from - 1) % 2 == 0)
            return std::nullopt;
    }
    const Token& table = t[from + 1];
    if (table.kind != Token::Word && table.kind != Token::Quoted)
        return std::nullopt;
    out.table = table.text;
    int where = -1, order = -1;
    for (int i = from + 2; i < t.size(); ++i) {
        if (t[i].depth != 0)
            continue;
        static const char* const refused[] = {"group", "having", "union", "intersect", "except", "limit",
                                              "join", "offset", "window", "from"};
        for (const char* w : refused)
            if (isWord(t[i], w))
                return std::nullopt;
        if (t[i].kind == Token::Punct && t[i].text == QLatin1String(","))
            if (where < 0 && order < 0)
                return std::nullopt;
        if (isWord(t[i], "where") && where < 0 && order < 0) {
            if (i != from + 2)
                return std::nullopt;
            where = i;
        } else if (isWord(t[i], "order") && i + 1 < t.size() && isWord(t[i + 1], "by") && order < 0) {
            order = i;
        }
    }
    if (from + 2 < t.size() && where != from + 2 && order != from + 2)
        return std::nullopt; // an alias or anything else after the table name
    if (where >= 0) {
        const int end = order >= 0 ? t[order].start : int(sql.size());
        out.where = sql.mid(t[where].end, end - t[where].end).trimmed();
    }
    if (order >= 0)
        out.order = sql.mid(t[order + 1].end).trimmed();
    return out;
}

bool isBareName(const QString& s)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\[[^\]]+\]|"[^"]+"|[\w$]+)\s*$)"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re.match(s).hasMatch();
}

QString unbracket(QString s)
{
    s = s.trimmed();
    if (s.size() >= 2 && ((s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']')))
                          || (s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))))
        return s.mid(1, s.size() - 2);
    return s;
}

struct ResetOnExit {
    sqlite3_stmt* s;
    ~ResetOnExit()
    {
        if (s) {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    }
};

} // namespace

namespace Db {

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

} // namespace Db

namespace {

QString tableKind(Connection& conn, const QString& name, QString* realName)
{
    sqlite3_stmt* s = conn.statement(
        QStringLiteral("SELECT type, name FROM sqlite_master WHERE name = ? COLLATE NOCASE AND type IN ('table','view')"), nullptr);
    if (!s)
        return QString();
    ResetOnExit reset{s};
    bindValue(s, 1, name);
    if (sqlite3_step(s) != SQLITE_ROW)
        return QString();
    *realName = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
}

// A keyset plan when the source is a plain SELECT over one table; nullptr
// when it is something else.
std::shared_ptr<SourcePlan> keysetPlan(Connection& conn, const SimpleSelect& sel, const QString& realTable)
{
    auto plan = std::make_shared<SourcePlan>();
    plan->keyset = true;
    plan->table = quoteIdentifier(realTable);
    plan->where = sel.where;
    plan->order = sel.order;
    sqlite3_stmt* s = nullptr;
    const QByteArray info = (QStringLiteral("PRAGMA table_info(") + plan->table + QLatin1Char(')')).toUtf8();
    if (sqlite3_prepare_v2(conn.db(), info.constData(), -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    QVector<FieldInfo> all;
    while (sqlite3_step(s) == SQLITE_ROW) {
        FieldInfo f;
        f.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        const QString declared = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
        f.type = fieldTypeFromDeclared(declared, &f.size);
        if (sqlite3_column_int(s, 5) == 1 && declared.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
            f.type = FieldType::AutoNumber;
            f.updatable = false;
        }
        all.append(f);
    }
    sqlite3_finalize(s);
    if (sel.star) {
        plan->fields = all;
    } else {
        for (const QString& c : sel.columns) {
            auto it = std::find_if(all.begin(), all.end(),
                                   [&](const FieldInfo& f) { return f.name.compare(c, Qt::CaseInsensitive) == 0; });
            if (it == all.end())
                return nullptr;
            plan->fields.append(*it);
        }
    }
    if (plan->fields.isEmpty() || plan->fields.size() > 64)
        return nullptr;
    QStringList names;
    for (const FieldInfo& f : std::as_const(plan->fields))
        names << quoteIdentifier(f.name);
    const QString columns = names.join(QStringLiteral(", "));
    plan->keySql = QStringLiteral("SELECT rowid FROM ") + plan->table;
    if (!plan->where.isEmpty())
        plan->keySql += QStringLiteral(" WHERE ") + plan->where;
    if (!plan->order.isEmpty())
        plan->keySql += QStringLiteral(" ORDER BY ") + plan->order;
    plan->rowSql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(columns, plan->table);
    QString marks;
    for (int i = 0; i < kBatch; ++i)
        marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    plan->batchSql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)").arg(columns, plan->table, marks);
    plan->deleteSql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(plan->table);
    // A WHERE or ORDER BY the table alone cannot run (an alias of the
    // select list, a column number) makes the source a snapshot.
    sqlite3_stmt* key = conn.takeStatement(plan->keySql, nullptr);
    if (!key)
        return nullptr;
    conn.giveBackStatement(plan->keySql, key);
    return plan;
}

std::shared_ptr<SourcePlan> planFor(Connection& conn, const QString& source, QString* error)
{
    if (auto known = conn.plan(source))
        return known;
    std::shared_ptr<SourcePlan> plan;
    if (isBareName(source)) {
        QString real;
        const QString kind = tableKind(conn, unbracket(source), &real);
        if (kind.isEmpty()) {
            *error = QStringLiteral("A tabela ou consulta \"%1\" não existe no banco de dados %2.")
                         .arg(unbracket(source), fileLabel(conn.path()));
            return nullptr;
        }
        if (kind == QLatin1String("table")) {
            SimpleSelect all;
            all.table = real;
            all.star = true;
            plan = keysetPlan(conn, all, real);
        }
        if (!plan) {
            plan = std::make_shared<SourcePlan>();
            plan->snapshotSql = QStringLiteral("SELECT * FROM ") + quoteIdentifier(real);
        }
    } else {
        QString real;
        const auto simple = parseSimpleSelect(source);
        if (simple && tableKind(conn, simple->table, &real) == QLatin1String("table"))
            plan = keysetPlan(conn, *simple, real);
        if (!plan) {
            plan = std::make_shared<SourcePlan>();
            plan->snapshotSql = source;
        }
    }
    conn.keepPlan(source, plan);
    return plan;
}

} // namespace

// ---- The record set ---------------------------------------------------------------

struct Recordset::Impl : PendingReader {
    Database db;
    std::shared_ptr<Connection> conn;
    QString source;
    QVariantList params;
    bool open = false;
    bool keyset = false;

    std::shared_ptr<SourcePlan> plan;

    // keyset
    std::vector<qint64> keys;
    int orderedCount = 0; // keys in the query's own order; added rows follow
    sqlite3_stmt* keyStmt = nullptr;
    bool complete = true;
    int chunk = kFirstChunk;
    QHash<qint64, int> index;
    bool indexValid = false;
    QHash<qint64, QVector<QVariant>> cache;
    std::deque<qint64> cacheOrder;

    // snapshot
    std::vector<QVector<QVariant>> rows;

    QVector<FieldInfo> fields;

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
    bool savedOnDeleted = false;

    bool noMatch = false;
    mutable QString error;
    mutable ErrorCode code = ErrorCode::None;
    RecordsetListener* listener = nullptr;
    bool quiet = false;

    ~Impl() override { closeKeys(); }

    int size() const { return keyset ? int(keys.size()) : int(rows.size()); }
    bool empty() const { return size() == 0; }
    bool currentRow() const { return open && mode != EditMode::Add && !onDeleted && pos >= 0 && pos < size(); }

    bool fail(ErrorCode c, const QString& text) const
    {
        code = c;
        error = text;
        return false;
    }
    void ok() const
    {
        code = ErrorCode::None;
        error.clear();
    }
    bool failNotOpen() const { return fail(ErrorCode::NotOpen, QStringLiteral("O conjunto de registros não está aberto.")); }
    bool failNoCurrent() const { return fail(ErrorCode::NoCurrentRecord, QStringLiteral("Nenhum registro atual.")); }
    bool failReadOnly() const
    {
        return fail(ErrorCode::ReadOnly, QStringLiteral("Não é possível atualizar: o conjunto de registros é somente leitura."));
    }

    void closeKeys()
    {
        if (keyStmt) {
            conn->giveBackStatement(plan->keySql, keyStmt);
            keyStmt = nullptr;
        }
        if (conn)
            conn->removePendingReader(this);
        complete = true;
    }

    // Reads row ids until there are `target` of them or the query ends.
    void loadKeys(int target)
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
                fail(ErrorCode::Database, conn->message(rc));
            closeKeys();
            break;
        }
        orderedCount = int(keys.size());
        if (size() > first && listener && !quiet)
            listener->rowsLoaded(first, size() - 1);
    }

    void readAll() override { loadKeys(INT_MAX); }
    void readSome(int n) override { loadKeys(size() + n); }

    // Makes sure the row at `at` is read, when the set has one.
    void ensureLoaded(int at)
    {
        if (at < size() || complete)
            return;
        loadKeys(std::max(at + 1, size() + chunk));
        chunk = std::min(chunk * 2, kMaxChunk);
    }

    void ensureIndex()
    {
        if (indexValid)
            return;
        index.clear();
        index.reserve(qsizetype(keys.size()));
        for (int i = 0; i < int(keys.size()); ++i)
            index.insert(keys[size_t(i)], i);
        indexValid = true;
    }

    bool fetchRow(qint64 id, QVector<QVariant>& out) const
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
                fail(ErrorCode::Database, conn->message(rc));
            for (auto& v : out)
                v = QVariant();
            return false;
        }
        for (int i = 0; i < fields.size(); ++i)
            out[i] = fromColumn(s, i, fields[i].type);
        return true;
    }

    void ensureRow() const
    {
        if (rowLoaded)
            return;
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

    void fetchBatch(int at)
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
        for (int i = 0; i < kBatch; ++i)
            sqlite3_bind_int64(s, i + 1, ids[std::min<qsizetype>(i, ids.size() - 1)]);
        QHash<qint64, QVector<QVariant>> got;
        while (sqlite3_step(s) == SQLITE_ROW) {
            QVector<QVariant> values(fields.size());
            // Pictures stay out of the rows a grid keeps: a thousand photos
            // would fill the memory. valueAt() reads them one at a time.
            for (int i = 0; i < fields.size(); ++i)
                if (fields[i].type != FieldType::Blob)
                    values[i] = fromColumn(s, i + 1, fields[i].type);
            got.insert(sqlite3_column_int64(s, 0), values);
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

    void forgetRow(qint64 id)
    {
        cache.remove(id);
    }

    void clearCache()
    {
        cache.clear();
        cacheOrder.clear();
    }

    void currentMoved()
    {
        rowLoaded = false;
        if (listener && !quiet)
            listener->currentChanged();
    }

    // Before leaving the current record: the data control may save it; a
    // pending addition or edit that is not saved is dropped.
    bool leave(DataAction action)
    {
        if (listener && !listener->recordLeaving(action)) {
            if (code == ErrorCode::None)
                fail(ErrorCode::Database, QStringLiteral("A operação foi cancelada."));
            return false;
        }
        discardEdit();
        return true;
    }

    void discardEdit()
    {
        if (mode == EditMode::Add) {
            pos = savedPos;
            onDeleted = savedOnDeleted;
        }
        mode = EditMode::None;
        rowLoaded = false;
    }

    void startBuffer(const QVector<QVariant>& values)
    {
        buffer = values;
        buffer.resize(fields.size());
        storage = QVector<QVariant>(fields.size());
        changed = QVector<bool>(fields.size(), false);
    }

    bool openKeyset()
    {
        fields = plan->fields;
        QString err;
        keyStmt = conn->takeStatement(plan->keySql, &err);
        if (!keyStmt)
            return fail(ErrorCode::Database, err);
        for (int i = 0; i < params.size(); ++i)
            bindValue(keyStmt, i + 1, params[i]);
        keyset = true;
        complete = false;
        loadKeys(1);
        if (!complete)
            conn->addPendingReader(this);
        return code == ErrorCode::None;
    }

    bool openSnapshot()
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
        if (rc != SQLITE_DONE) {
            rows.clear();
            fields.clear();
            return fail(ErrorCode::Database, conn->message(rc));
        }
        keyset = false;
        complete = true;
        return true;
    }

    void reset()
    {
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
        noMatch = false;
        ok();
    }

    bool run(qint64 id, const QString& sql, const QVariantList& values, int* changes = nullptr)
    {
        QString err;
        sqlite3_stmt* s = conn->statement(sql, &err);
        if (!s)
            return fail(ErrorCode::Database, err);
        ResetOnExit reset{s};
        int i = 1;
        for (const QVariant& v : values)
            bindValue(s, i++, v);
        if (id >= 0)
            sqlite3_bind_int64(s, i, id);
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE)
            return fail(ErrorCode::Database, conn->message(rc));
        if (changes)
            *changes = sqlite3_changes(conn->db());
        return true;
    }
};

Recordset::Recordset()
    : d(std::make_unique<Impl>())
{
    d->failNotOpen();
}

Recordset::~Recordset() = default;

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
    d->quiet = true;
    const bool opened = d->plan->keyset ? d->openKeyset() : d->openSnapshot();
    d->quiet = false;
    if (!opened) {
        const QString why = d->error;
        const ErrorCode code = d->code;
        d->reset();
        return d->fail(code, why);
    }
    d->open = true;
    d->pos = 0;
    if (d->listener) {
        d->listener->rowsReset();
        d->listener->currentChanged();
    }
    return true;
}

void Recordset::close()
{
    d->reset();
    d->failNotOpen();
}

bool Recordset::isOpen() const
{
    return d->open;
}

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
    if (d->empty() || (!d->onDeleted && d->pos >= d->size()))
        return d->failNoCurrent();
    const int target = d->onDeleted ? d->pos : d->pos + 1;
    d->ensureLoaded(target);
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
    d->pos = std::max(d->pos - 1, -1);
    d->onDeleted = false;
    d->ok();
    d->currentMoved();
    return true;
}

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
    if (d->currentRow() && position == d->pos && d->mode == EditMode::None
        && !(d->listener && d->listener->hasPendingChanges()))
        return true;
    if (!d->leave(DataAction::Bookmark))
        return false;
    if (position >= 0)
        d->ensureLoaded(position);
    if (position < 0 || position >= d->size()) {
        d->currentMoved();
        return d->fail(ErrorCode::InvalidBookmark, QStringLiteral("Posição de registro inválida."));
    }
    d->pos = position;
    d->onDeleted = false;
    d->ok();
    d->currentMoved();
    return true;
}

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
        for (const QVariant& v : std::as_const(d->params))
            bindValue(s, i++, v);
        for (const QVariant& v : params)
            bindValue(s, i++, v);
        int rc;
        // The query's order is this set's order, except for rows added here,
        // which stand at the end.
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const auto it = d->index.constFind(sqlite3_column_int64(s, 0));
            if (it == d->index.cend())
                continue;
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
    return d->keyset ? QVariant(qlonglong(d->keys[size_t(d->pos)])) : QVariant(qlonglong(d->pos));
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

bool Recordset::update()
{
    if (!d->open)
        return d->failNotOpen();
    if (d->listener && !d->listener->writingRecord())
        return false;
    if (d->mode == EditMode::None)
        return d->fail(ErrorCode::UpdateWithoutEdit, QStringLiteral("Não há inclusão nem edição a gravar."));
    for (int i = 0; i < d->fields.size(); ++i) {
        const FieldInfo& f = d->fields[i];
        if (d->changed[i] && f.size > 0 && d->storage[i].metaType().id() == QMetaType::QString
            && d->storage[i].toString().size() > f.size)
            return d->fail(ErrorCode::FieldTooLong,
                           QStringLiteral("O campo \"%1\" aceita no máximo %2 caracteres.").arg(f.name).arg(f.size));
    }
    quint64 mask = 0;
    QVariantList values;
    for (int i = 0; i < d->fields.size(); ++i)
        if (d->changed[i]) {
            mask |= quint64(1) << i;
            values << d->storage[i];
        }
    auto columns = [&](const QString& each, const QString& glue) {
        QStringList out;
        for (int i = 0; i < d->fields.size(); ++i)
            if (mask & (quint64(1) << i))
                out << (each.contains(QLatin1String("%1")) ? each.arg(quoteIdentifier(d->fields[i].name)) : each);
        return out.join(glue);
    };
    d->conn->finishReaders();
    SourcePlan& plan = *d->plan;
    if (d->mode == EditMode::Add) {
        QString& sql = plan.insertSql[mask];
        if (sql.isEmpty()) {
            if (mask == 0)
                sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(plan.table);
            else
                sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(plan.table, columns(QStringLiteral("%1"), QStringLiteral(", ")),
                               columns(QStringLiteral("?"), QStringLiteral(", ")));
        }
        if (!d->run(-1, sql, values))
            return false;
        const qint64 id = sqlite3_last_insert_rowid(d->conn->db());
        if (d->indexValid)
            d->index.insert(id, int(d->keys.size()));
        d->keys.push_back(id);
        d->mode = EditMode::None;
        // As in DAO, the record that was current before the addition stays
        // current; with none (at the end, or the set was empty), the new one is.
        d->pos = d->savedPos;
        d->onDeleted = d->savedOnDeleted && d->pos != d->size() - 1;
        d->ok();
        if (d->listener)
            d->listener->rowsLoaded(d->size() - 1, d->size() - 1);
        d->currentMoved();
        return true;
    }
    const qint64 id = d->keys[size_t(d->pos)];
    if (mask != 0) {
        QString& sql = plan.updateSql[mask];
        if (sql.isEmpty())
            sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(plan.table, columns(QStringLiteral("%1 = ?"), QStringLiteral(", ")));
        int changes = 0;
        if (!d->run(id, sql, values, &changes))
            return false;
        if (changes == 0)
            return d->fail(ErrorCode::RecordDeleted, QStringLiteral("O registro foi excluído por outro programa."));
    }
    d->mode = EditMode::None;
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
    if (!d->currentRow())
        return d->failNoCurrent();
    d->conn->finishReaders();
    const qint64 id = d->keys[size_t(d->pos)];
    if (!d->run(id, d->plan->deleteSql, {}))
        return false;
    d->keys.erase(d->keys.begin() + d->pos);
    if (d->pos < d->orderedCount)
        --d->orderedCount;
    d->indexValid = false;
    d->forgetRow(id);
    d->onDeleted = true;
    d->ok();
    if (d->listener)
        d->listener->rowRemoved(d->pos);
    d->currentMoved();
    return true;
}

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

const FieldInfo& Recordset::field(int index) const
{
    static const FieldInfo none;
    return index >= 0 && index < d->fields.size() ? d->fields[index] : none;
}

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
    if (d->mode != EditMode::None)
        return d->buffer.value(index);
    if (!d->currentRow()) {
        d->failNoCurrent();
        return {};
    }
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

void Recordset::loadMore()
{
    d->ensureLoaded(d->size());
}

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
    if (it == d->cache.cend()) {
        d->fetchBatch(row);
        it = d->cache.constFind(id);
        if (it == d->cache.cend())
            return {};
    }
    return it.value().value(field);
}

void Recordset::setListener(RecordsetListener* listener)
{
    d->listener = listener;
}
