// Reading a record source's shape: a plain SELECT over one table becomes a
// keyset with the statements it runs; anything else a snapshot.
#include "platform/db/RecordSource.h"

#include "platform/db/Connection.h"

#include <QRegularExpression>
#include <sqlite3.h>

#include <algorithm>
#include <optional>

using namespace Db;

namespace {

// A piece of the SQL text. start and end are offsets into that text, end being one past the last
// character, so clauses can be cut out of it unchanged.
struct Token {
    enum Kind { Word, Quoted, String, Number, Punct } kind;
    QString text;
    int start;
    int end;
    // Parentheses around the token. In "(a)" both parentheses have depth 0 and a has depth 1, so a
    // test for depth 0 passes over subqueries and function arguments.
    int depth;
};

// Splits SQL just far enough to recognise its clauses. Spaces and "--" comments yield no token,
// and characters without a rule of their own, such as "?" or "=", become Punct one at a time.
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
                    // A doubled quote is a quote inside the string, so 'd''água' stays one token
                    // and words inside it are not taken for keywords.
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
            // The text loses its delimiters, unlike that of the other kinds: [Nome] gives Nome,
            // ready to be compared with a column name.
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
            // Lowered before a closing parenthesis is stored and raised after an opening one, so
            // the pair carries the depth of what surrounds it.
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

// Tests for a keyword. Quoted tokens do not match, so a column written [order] or "from" is a name
// and not the start of a clause.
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

// Accepts only shapes whose rows can be found again by rowid in one table. Refusing is harmless,
// as planFor() then runs the text as a snapshot; accepting a shape with other rows than the
// table's own would let edits reach the wrong ones. From "SELECT nome FROM t WHERE a = ? ORDER BY
// nome" it takes column nome, table t, where "a = ?" and order "nome".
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
    // Something must stand between SELECT and FROM, and a table name after it.
    if (from < 2 || from + 1 >= t.size())
        return std::nullopt;
    SimpleSelect out;
    if (from == 2 && t[1].kind == Token::Punct && t[1].text == QLatin1String("*")) {
        out.star = true;
    } else {
        for (int i = 1; i < from; ++i) {
            // Names stand at odd token positions and commas at even ones. An alias, an expression
            // or a qualified name such as t.a breaks that pattern and is refused.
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
        // An even number of tokens means a trailing comma: in "SELECT a, FROM t", from is 3 and 3
        // - 1 = 2.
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
        // Each of these at the outer level groups, combines or cuts off rows, which the statements
        // built by keysetPlan() do not reproduce. Inside parentheses they are allowed, since depth
        // is tested first.
        static const char* const refused[] = {"group", "having", "union", "intersect", "except", "limit",
                                              "join", "offset", "window", "from"};
        for (const char* w : refused)
            if (isWord(t[i], w))
                return std::nullopt;
        // A comma before WHERE or ORDER BY means a second table; after them it merely separates
        // arguments or sort terms.
        if (t[i].kind == Token::Punct && t[i].text == QLatin1String(","))
            if (where < 0 && order < 0)
                return std::nullopt;
        if (isWord(t[i], "where") && where < 0 && order < 0) {
            // WHERE has to follow the table name directly, so "FROM t x WHERE ..." is refused for
            // its alias.
            if (i != from + 2)
                return std::nullopt;
            where = i;
        } else if (isWord(t[i], "order") && i + 1 < t.size() && isWord(t[i + 1], "by") && order < 0) {
            order = i;
        }
    }
    if (from + 2 < t.size() && where != from + 2 && order != from + 2)
        return std::nullopt; // an alias or anything else after the table name
    // Clauses are cut from the source text rather than joined from tokens, so strings, spacing and
    // ? marks stay as written.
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
    // Accepts [name], "name" or a single word. The Unicode option lets \w match accented letters,
    // so an unbracketed Portuguese table name passes; a SELECT does not, because of its spaces.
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

// Returns "table" or "view", or an empty string when the name is not found or the lookup fails, in
// which case realName is left alone. On success realName gets the spelling kept in the schema.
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
    // Copied into a QString before the guard resets the statement, which would invalidate SQLite's
    // text.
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
        // Column 5 is the place in the primary key, counted from 1. Such a column becomes
        // AutoNumber, and setValue() then refuses to write it.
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
            // A selected name that is not a column of the table, such as rowid, leaves the source
            // to be run as a snapshot.
            if (it == all.end())
                return nullptr;
            plan->fields.append(*it);
        }
    }
    // update() keeps the set of written columns as bits of a 64-bit number, so field 63 is the
    // last that fits. A wider selection becomes a read-only snapshot.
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
    // The select list follows plan->fields, so column i is field i here; in batchSql the rowid
    // comes first and field i is column i + 1.
    plan->rowSql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(columns, plan->table);
    QString marks;
    for (int i = 0; i < kBatch; ++i)
        marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    plan->batchSql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)").arg(columns, plan->table, marks);
    plan->deleteSql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(plan->table);
    // A WHERE or ORDER BY the table alone cannot run (an alias of the
    // select list, a column number) makes the source a snapshot.
    sqlite3_stmt* key = conn.takeStatement(plan->keySql, nullptr);
    // This also turns away tables made WITHOUT ROWID, which have no rowid to select.
    if (!key)
        return nullptr;
    conn.giveBackStatement(plan->keySql, key);
    return plan;
}

} // namespace

Db::ResetOnExit::~ResetOnExit()
{
    // A statement left unreset after a row can hold its read transaction open, and bindings
    // outlast a reset, so both are cleared.
    if (s) {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
}

// Looks in the connection's kept plans first, then tries a keyset and falls back to a snapshot.
// The key is the source text alone: the same SELECT with other parameters uses the same plan. Only
// an unknown bare name fails here; a faulty SELECT gets a snapshot plan and fails when
// openSnapshot() prepares it.
std::shared_ptr<SourcePlan> Db::planFor(Connection& conn, const QString& source, QString* error)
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
        // A bare table name is treated as SELECT * without WHERE or ORDER BY. A view skips this,
        // having no rowids to edit by, and is read as a snapshot.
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
        // The FROM name may be a view even in a plain SELECT; then the source is run as written.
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
