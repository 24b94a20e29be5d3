#include "platform/db/Database.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlFunctions.h"
#include "platform/forms/Paths.h"
#include "platform/services/PrivateFile.h"
#include "platform/services/Settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QLoggingCategory>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

// Older SQLite follows a link in the book's place; open() looks first.
#ifndef SQLITE_OPEN_NOFOLLOW
#define SQLITE_OPEN_NOFOLLOW 0
#endif
// Older SQLite reports a folder that takes no journal as a plain read-only error.
#ifndef SQLITE_READONLY_DIRECTORY
#define SQLITE_READONLY_DIRECTORY (SQLITE_READONLY | (6 << 8))
#endif
Q_LOGGING_CATEGORY(lcDb, "corvane.db", QtWarningMsg)

static void initSchemaResources()
{
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(corvane_sql);
        done = true;
    }
}

namespace Db {

namespace {

// Long enough for another program's short write, short enough that a
// window never hangs on a book another program keeps locked.
constexpr int kBusyTimeoutMs = 3000;
constexpr int kStatementCache = 48;
constexpr int kIdleChunk = 4096;
const QByteArray kPlainHeader("SQLite format 3\0", 16);

QHash<QString, std::weak_ptr<Connection>>& registry()
{
    static QHash<QString, std::weak_ptr<Connection>> r;
    return r;
}

QByteArray digestOf(const QString& password)
{
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
}

// Resets a statement and its bindings when the scope ends.
struct Reset {
    sqlite3_stmt* s;
    ~Reset()
    {
        if (s) {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    }
};

bool applyKey(sqlite3* db, const QString& password)
{
    if (password.isEmpty())
        return true;
    QByteArray key = password.toUtf8();
    const int rc = sqlite3_key(db, key.constData(), int(key.size()));
    key.fill('\0');
    return rc == SQLITE_OK;
}

QString schemaName(const QString& path)
{
    return QFileInfo(path).completeBaseName().toLower();
}

QString schemaResource(const QString& path)
{
    return QStringLiteral(":/corvane/sql/%1.sql").arg(schemaName(path));
}

// Every book stood at this version when each kind of book got a version of
// its own; from then on a step raises only the book it belongs to.
constexpr int kCommonVersion = 5;

// The mark in a book's file header (PRAGMA application_id): the suite's
// prefix, the kind of book, and the generation of the mark. A book is known
// by it rather than by its tables, which a later release may add to.
constexpr quint32 kMarkPrefix = 0x43760000;   // "Cv"
constexpr quint32 kMarkPrefixMask = 0xffff0000;
constexpr quint32 kMarkGeneration = 1;
struct BookKind {
    const char* book;
    quint32 kind;
    // What a book of this kind held before the mark: an unmarked book of a
    // password-less kind is known by these tables, once.
    const char* tablesBeforeMark[4];
};
const BookKind kBookKinds[] = {
    {"cadastro", 1, {}},
    {"diario", 2, {}},
    {"sm", 3, {"salmos", "prefs"}},
};

const BookKind* kindOf(const QString& path)
{
    const QString book = schemaName(path);
    for (const BookKind& k : kBookKinds)
        if (book == QLatin1String(k.book))
            return &k;
    return nullptr;
}

quint32 markOf(const BookKind& kind)
{
    return kMarkPrefix | (kind.kind << 8) | kMarkGeneration;
}

// The content files of the book's folder in name order.
QStringList contentScripts(const QString& path)
{
    initSchemaResources();
    QStringList scripts;
    QStringList extra;
    QDirIterator it(QStringLiteral(":/corvane/sql/%1").arg(schemaName(path)), {QStringLiteral("*.sql")}, QDir::Files);
    while (it.hasNext())
        extra << it.next();
    std::sort(extra.begin(), extra.end());
    for (const QString& f : extra) {
        QFile file(f);
        if (file.open(QIODevice::ReadOnly))
            scripts << QString::fromUtf8(file.readAll());
    }
    return scripts;
}

// The schema, then the content files.
QStringList schemaScripts(const QString& path)
{
    initSchemaResources();
    QStringList scripts;
    QFile base(schemaResource(path));
    if (!base.open(QIODevice::ReadOnly))
        return scripts;
    scripts << QString::fromUtf8(base.readAll());
    return scripts + contentScripts(path);
}

void removeWithSidecars(const QString& path)
{
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}

// A write that the book's place refuses, a folder that takes no writing or
// a full disk, in words for the user; empty for any other cause.
QString placeRefusal(sqlite3* db, int rc, const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if ((rc & 0xff) == SQLITE_FULL)
        return PrivateFile::placeProblem(ENOSPC, folder);
    int error = db ? sqlite3_system_errno(db) : 0;
    struct statvfs place {};
    const bool readOnlyDisk = ::statvfs(QFile::encodeName(folder).constData(), &place) == 0 && (place.f_flag & ST_RDONLY);
    // A folder the user may not write (its mode, not the disk) is the same
    // cause in the user's eyes: the book's side files cannot be made there.
    const bool closedFolder = ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) != 0
                              && (errno == EACCES || errno == EPERM);
    if (readOnlyDisk || closedFolder || (rc & 0xffff) == SQLITE_READONLY_DIRECTORY)
        error = readOnlyDisk ? EROFS : EACCES;
    else if ((rc & 0xff) == SQLITE_READONLY)
        return {};   // the book itself, not its folder
    return PrivateFile::placeProblem(error, folder);
}

// A side file of the book's is the user's own regular file with no other
// name, owner-only and the user's to write: SQLite gives the side files it
// makes the book's mode, so one left by an opening of a read-only book
// gets its owner's write back. All of it through the one file opened and
// looked at, so no other file's mode ever changes. A missing side file is
// fine. False with the cause named when the file is refused, or when the
// write cannot be given back and needWrite is set (a read-only book on a
// read-only disk is still read).
bool claimSideFile(const QString& side, bool needWrite, QString* why)
{
    if (PrivateFile::kindOf(side) == PrivateFile::Kind::Missing)
        return true;
    const int fd = PrivateFile::openSole(side, O_RDONLY, why);
    if (fd < 0)
        return false;
    struct Close {
        int fd;
        ~Close() { ::close(fd); }
    } close{fd};
    if (!PrivateFile::tighten(fd)) {
        *why = QStringLiteral("Não foi possível tornar o arquivo %1 acessível somente a você.").arg(fileLabel(side));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *why = PrivateFile::refusal(side, PrivateFile::Kind::Unreadable);
        return !needWrite;
    }
    if ((st.st_mode & 0600) == 0600 || ::fchmod(fd, (st.st_mode & 0700) | 0600) == 0)
        return true;
    // A read-only disk is the folder's cause; else the side file's own.
    const int error = errno;
    *why = error == EROFS ? PrivateFile::placeProblem(error, QFileInfo(side).absolutePath())
                          : QStringLiteral("O arquivo %1, que acompanha o banco de dados, não permite gravação.")
                                .arg(fileLabel(side));
    return !needWrite;
}

// Builds the book in a hidden file beside it and links it into place, so a
// half-made file is never left under the book's name and a file that
// appeared meanwhile is never replaced.
bool createFromSchema(const QString& path, const QString& password, QString* error)
{
    const QStringList scripts = schemaScripts(path);
    if (scripts.isEmpty()) {
        *error = QStringLiteral("O banco de dados %1 não foi encontrado.").arg(fileLabel(path));
        return false;
    }
    const QFileInfo info(path);
    if (!info.dir().exists()) {
        *error = QStringLiteral("Não foi possível criar o banco de dados %1: a pasta não existe.").arg(fileLabel(path));
        return false;
    }
    // Owner-only from its first byte: SQLite gives the side files the mode
    // of the book. The lock tells the next start this file is still being
    // built, not left over.
    const QString temp = PrivateFile::temporaryBeside(path);
    const int lockFd = PrivateFile::create(temp);
    if (lockFd < 0) {
        const QString place = PrivateFile::placeProblem(errno, info.absolutePath());
        *error = QStringLiteral("Não foi possível criar o banco de dados %1.").arg(fileLabel(path))
                 + (place.isEmpty() ? QString() : QLatin1Char(' ') + place);
        return false;
    }
    ::flock(lockFd, LOCK_EX);
    struct Unlock {
        int fd;
        ~Unlock() { ::close(fd); }
    } unlock{lockFd};
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(temp).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    auto failWith = [&](const QString& why) {
        // A full disk or a folder that takes no writing is said as such.
        const QString place = db ? placeRefusal(db, sqlite3_extended_errcode(db), temp) : QString();
        if (db)
            sqlite3_close(db);
        removeWithSidecars(temp);
        *error = place.isEmpty()
                     ? QStringLiteral("Não foi possível criar o banco de dados %1: %2").arg(fileLabel(path), why)
                     : QStringLiteral("Não foi possível criar o banco de dados %1. ").arg(fileLabel(path)) + place;
        return false;
    };
    if (rc != SQLITE_OK)
        return failWith(QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    if (!applyKey(db, password))
        return failWith(QStringLiteral("a criptografia não está disponível."));
    registerFunctions(db);
    auto exec = [&](const QString& sql) {
        char* msg = nullptr;
        const int r = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &msg);
        const QString text = msg ? QString::fromUtf8(msg) : QString();
        sqlite3_free(msg);
        return r == SQLITE_OK ? QString() : (text.isEmpty() ? QStringLiteral("erro %1").arg(r) : text);
    };
    QString why = exec(QStringLiteral("BEGIN"));
    for (const QString& s : scripts)
        if (why.isEmpty())
            why = exec(s);
    if (why.isEmpty())
        why = exec(QStringLiteral("PRAGMA user_version = %1").arg(bookVersion(path)));
    if (const BookKind* kind = kindOf(path); kind && why.isEmpty())
        why = exec(QStringLiteral("PRAGMA application_id = %1").arg(qint32(markOf(*kind))));
    if (why.isEmpty())
        why = exec(QStringLiteral("COMMIT"));
    if (why.isEmpty())
        why = exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    if (!why.isEmpty())
        return failWith(why);
    sqlite3_close(db);
    db = nullptr;

    const QByteArray from = QFile::encodeName(temp);
    const QByteArray to = QFile::encodeName(path);
    if (::link(from.constData(), to.constData()) != 0 && errno != EEXIST) {
        // File systems without hard links: rename, still never over a file.
        if (QFileInfo::exists(path) || ::rename(from.constData(), to.constData()) != 0) {
            removeWithSidecars(temp);
            if (QFileInfo::exists(path))
                return true;
            *error = QStringLiteral("Não foi possível criar o banco de dados %1.").arg(fileLabel(path));
            return false;
        }
    }
    removeWithSidecars(temp);
    PrivateFile::syncFolder(info.absolutePath());
    return true;
}

// What PRAGMA quick_check finds, in words for the user; empty when the
// file is sound.
QString quickCheck(Connection& conn)
{
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(conn.db(), "PRAGMA quick_check", -1, &s, nullptr);
    QString result;
    if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    if (rc == SQLITE_ROW && result == QLatin1String("ok"))
        return {};
    const int code = rc == SQLITE_ROW ? SQLITE_CORRUPT : rc & 0xff;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_NOMEM || code == SQLITE_IOERR)
        return conn.message(code);
    return conn.message(SQLITE_CORRUPT);
}

// The tables the shipped schema of the book makes; empty for a file name
// that is no book of the program.
QStringList shippedTables(const QString& path)
{
    initSchemaResources();
    QFile schema(schemaResource(path));
    if (!schema.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression create(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\\w+)"),
                                           QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    auto it = create.globalMatch(QString::fromUtf8(schema.readAll()));
    while (it.hasNext())
        tables << it.next().captured(1);
    return tables;
}

// A book kept without a password cannot prove itself by its key: without
// the mark, it is the program's when it holds these tables. Read only, so a
// file refused here is left as it was.
bool holdsTables(Connection& conn, const QStringList& tables)
{
    for (const QString& table : tables) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(conn.db(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                               -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            return false;
        }
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        const bool found = sqlite3_step(s) == SQLITE_ROW;
        sqlite3_finalize(s);
        if (!found)
            return false;
    }
    return true;
}

// What a book made by an older program gets when it is first opened: for
// each numbered version, the content files of data/sql/<book>/ it runs.
// Those files fill only empty tables, or change only rows that still hold
// what they replace, so running them never doubles or undoes anything.
struct SchemaStep {
    int version;
    const char* book;
    const char* scripts[4];
};
const SchemaStep kSchemaSteps[] = {
    {2, "cadastro", {"oraculo1.sql", "oraculo2.sql"}},
    {3, "cadastro", {"astros.sql"}},
    {4, "sm", {"salmos-wording.sql"}},
    // The same file again: a book already at 4 takes the verses it gained since.
    {5, "sm", {"salmos-wording.sql"}},
};


// The tables of the book's shipped schema that the open book lacks.
QStringList missingTables(sqlite3* handle, const QString& path)
{
    QStringList missing;
    for (const QString& table : shippedTables(path)) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                               -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            return {};
        }
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(s, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(s) != SQLITE_ROW)
            missing << table;
        sqlite3_finalize(s);
    }
    return missing;
}

QString quoted(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A table this build ships and the book lacks is made as a new book would
// have it: its definition, its indexes and its shipped rows, taken from the
// shipped book built in memory. Runs inside the caller's transaction.
QString addMissingTables(sqlite3* handle, const QString& path)
{
    const QStringList missing = missingTables(handle, path);
    if (missing.isEmpty())
        return {};
    sqlite3* shipped = nullptr;
    if (sqlite3_open_v2(":memory:", &shipped, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(shipped);
        return QStringLiteral("sem memória para o esquema");
    }
    struct Close {
        sqlite3* db;
        ~Close() { sqlite3_close(db); }
    } closeShipped{shipped};
    registerFunctions(shipped);
    for (const QString& script : schemaScripts(path))
        if (sqlite3_exec(shipped, script.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return QStringLiteral("esquema: %1").arg(QString::fromUtf8(sqlite3_errmsg(shipped)));

    auto run = [&](sqlite3* db, const QByteArray& sql) {
        return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK
                   ? QString()
                   : QString::fromUtf8(sqlite3_errmsg(db));
    };
    for (const QString& table : missing) {
        // The table first, then its indexes.
        sqlite3_stmt* defs = nullptr;
        sqlite3_prepare_v2(shipped,
                           "SELECT sql FROM sqlite_master WHERE tbl_name = ?1 AND sql IS NOT NULL "
                           "ORDER BY type = 'table' DESC",
                           -1, &defs, nullptr);
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(defs, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        QString why;
        while (why.isEmpty() && sqlite3_step(defs) == SQLITE_ROW)
            why = run(handle, reinterpret_cast<const char*>(sqlite3_column_text(defs, 0)));
        sqlite3_finalize(defs);
        if (!why.isEmpty())
            return why;

        sqlite3_stmt* rows = nullptr;
        const QByteArray select = QStringLiteral("SELECT * FROM %1").arg(quoted(table)).toUtf8();
        if (sqlite3_prepare_v2(shipped, select.constData(), -1, &rows, nullptr) != SQLITE_OK) {
            sqlite3_finalize(rows);
            return QString::fromUtf8(sqlite3_errmsg(shipped));
        }
        const int columns = sqlite3_column_count(rows);
        QStringList marks;
        for (int i = 0; i < columns; ++i)
            marks << QStringLiteral("?");
        const QByteArray insert =
            QStringLiteral("INSERT INTO main.%1 VALUES (%2)").arg(quoted(table), marks.join(QLatin1Char(','))).toUtf8();
        sqlite3_stmt* add = nullptr;
        if (sqlite3_prepare_v2(handle, insert.constData(), -1, &add, nullptr) != SQLITE_OK) {
            why = QString::fromUtf8(sqlite3_errmsg(handle));
        } else {
            while (why.isEmpty() && sqlite3_step(rows) == SQLITE_ROW) {
                for (int i = 0; i < columns; ++i)
                    sqlite3_bind_value(add, i + 1, sqlite3_column_value(rows, i));
                if (sqlite3_step(add) != SQLITE_DONE)
                    why = QString::fromUtf8(sqlite3_errmsg(handle));
                sqlite3_reset(add);
            }
        }
        sqlite3_finalize(add);
        sqlite3_finalize(rows);
        if (!why.isEmpty())
            return why;
    }
    return {};
}

// Runs the steps above the book's version, and makes the tables it lacks,
// in one transaction; another program opening the same book at once waits
// and then finds it done.
QString upgradeBook(sqlite3* handle, const QString& path)
{
    initSchemaResources();
    auto exec = [&](const QString& sql) {
        char* msg = nullptr;
        const int r = sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, &msg);
        const QString text = msg ? QString::fromUtf8(msg) : QString();
        sqlite3_free(msg);
        return r == SQLITE_OK ? QString() : (text.isEmpty() ? QStringLiteral("erro %1").arg(r) : text);
    };
    QString why = exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!why.isEmpty())
        return why;
    int version = 0;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA user_version", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        version = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    const QString book = schemaName(path);
    for (const SchemaStep& step : kSchemaSteps) {
        if (step.version <= version || book != QLatin1String(step.book))
            continue;
        for (const char* script : step.scripts) {
            if (!script || !why.isEmpty())
                continue;
            QFile file(QStringLiteral(":/corvane/sql/%1/%2").arg(book, QLatin1String(script)));
            why = file.open(QIODevice::ReadOnly) ? exec(QString::fromUtf8(file.readAll()))
                                                 : QStringLiteral("falta o arquivo %1").arg(file.fileName());
        }
    }
    if (why.isEmpty())
        why = addMissingTables(handle, path);
    const int target = bookVersion(path);
    if (why.isEmpty() && version < target)
        why = exec(QStringLiteral("PRAGMA user_version = %1").arg(target));
    if (const BookKind* kind = kindOf(path); kind && why.isEmpty())
        why = exec(QStringLiteral("PRAGMA application_id = %1").arg(qint32(markOf(*kind))));
    if (why.isEmpty())
        why = exec(QStringLiteral("COMMIT"));
    if (!why.isEmpty())
        exec(QStringLiteral("ROLLBACK"));
    return why;
}

qint64 readInteger(sqlite3* handle, const char* sql)
{
    sqlite3_stmt* s = nullptr;
    qint64 value = 0;
    if (sqlite3_prepare_v2(handle, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        value = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return value;
}

enum class Recognition { Ours, Newer, NotOurs };

// A book is the program's by its mark. One from before the mark (none) is
// taken as it was then, by its key or, kept without a password, by its
// tables; *unmarked tells the caller to mark it.
Recognition recognise(Connection& conn, const QString& path, bool withoutPassword, bool* unmarked)
{
    const BookKind* kind = kindOf(path);
    const quint32 mark = quint32(readInteger(conn.db(), "PRAGMA application_id"));
    *unmarked = false;
    if (!kind) {
        // A file name that is no book of the suite: the rule before the mark.
        return !withoutPassword || holdsTables(conn, shippedTables(path)) ? Recognition::Ours : Recognition::NotOurs;
    }
    if (mark == 0) {
        QStringList before;
        for (const char* table : kind->tablesBeforeMark)
            if (table)
                before << QString::fromLatin1(table);
        if (withoutPassword && !holdsTables(conn, before))
            return Recognition::NotOurs;
        *unmarked = true;
        return Recognition::Ours;
    }
    if ((mark & kMarkPrefixMask) != kMarkPrefix || ((mark >> 8) & 0xff) != kind->kind)
        return Recognition::NotOurs;
    if ((mark & 0xff) > kMarkGeneration)
        return Recognition::Newer;
    *unmarked = (mark & 0xff) < kMarkGeneration;
    return Recognition::Ours;
}

} // namespace

int bookVersion(const QString& fileName)
{
    const QString book = schemaName(fileName);
    int version = kCommonVersion;
    for (const SchemaStep& step : kSchemaSteps)
        if (book == QLatin1String(step.book))
            version = std::max(version, step.version);
    return version;
}

QString fileLabel(const QString& path)
{
    return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"');
}

Connection::Connection(sqlite3* db, const QString& path, const QByteArray& keyDigest)
    : m_db(db), m_path(path), m_keyDigest(keyDigest)
{
    m_idle.setInterval(0);
    connect(&m_idle, &QTimer::timeout, this, [this] { readWhileIdle(); });
}

Connection::~Connection()
{
    for (sqlite3_stmt* s : std::as_const(m_statements))
        sqlite3_finalize(s);
    for (sqlite3_stmt* s : std::as_const(m_idleStatements))
        sqlite3_finalize(s);
    sqlite3_close(m_db);
    if (m_readOnlyBook) {
        QString ignored;
        for (const char* suffix : {"-wal", "-shm"})
            claimSideFile(m_path + QLatin1String(suffix), false, &ignored);
    }
}

sqlite3_stmt* Connection::prepare(const QString& sql, QString* error)
{
    sqlite3_stmt* s = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &s, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = message(rc);
        sqlite3_finalize(s);
        return nullptr;
    }
    return s;
}

sqlite3_stmt* Connection::takeStatement(const QString& sql, QString* error)
{
    auto it = m_idleStatements.find(sql);
    if (it != m_idleStatements.end()) {
        sqlite3_stmt* s = it.value();
        m_idleStatements.erase(it);
        return s;
    }
    return prepare(sql, error);
}

void Connection::giveBackStatement(const QString& sql, sqlite3_stmt* stmt)
{
    if (!stmt)
        return;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (m_idleStatements.size() >= kStatementCache) {
        sqlite3_finalize(stmt);
        return;
    }
    m_idleStatements.insert(sql, stmt);
}

int Connection::schemaCookie()
{
    sqlite3_stmt* s = statement(QStringLiteral("PRAGMA schema_version"), nullptr);
    if (!s)
        return -1;
    Reset reset{s};
    return sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
}

std::shared_ptr<SourcePlan> Connection::plan(const QString& source)
{
    const int cookie = schemaCookie();
    if (cookie != m_plansCookie || cookie < 0) {
        m_plans.clear();
        m_plansCookie = cookie;
        return nullptr;
    }
    return m_plans.value(source);
}

void Connection::keepPlan(const QString& source, std::shared_ptr<SourcePlan> plan)
{
    if (m_plans.size() > 256)
        m_plans.clear();
    m_plans.insert(source, std::move(plan));
}

sqlite3_stmt* Connection::statement(const QString& sql, QString* error)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end()) {
        m_statementOrder.removeOne(sql);
        m_statementOrder.append(sql);
        return it.value();
    }
    sqlite3_stmt* s = prepare(sql, error);
    if (!s)
        return nullptr;
    if (m_statementOrder.size() >= kStatementCache) {
        const QString old = m_statementOrder.takeFirst();
        sqlite3_finalize(m_statements.take(old));
    }
    m_statements.insert(sql, s);
    m_statementOrder.append(sql);
    return s;
}

void Connection::addPendingReader(PendingReader* r)
{
    if (!m_readers.contains(r))
        m_readers.append(r);
    if (!m_idle.isActive())
        m_idle.start();
}

void Connection::removePendingReader(PendingReader* r)
{
    m_readers.removeAll(r);
    if (m_readers.isEmpty())
        m_idle.stop();
}

void Connection::finishReaders()
{
    while (!m_readers.isEmpty())
        m_readers.first()->readAll();
}

void Connection::readWhileIdle()
{
    if (m_readers.isEmpty()) {
        m_idle.stop();
        return;
    }
    const auto readers = m_readers;
    for (PendingReader* r : readers)
        if (m_readers.contains(r))
            r->readSome(kIdleChunk);
}

QString Connection::message(int rc) const
{
    return message(rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
}

QString Connection::message(int rc, const QString& detail) const
{
    const QString file = fileLabel(m_path);
    if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
        m_damaged = true;
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("O banco de dados está ocupado por outro programa. Tente novamente.");
    case SQLITE_CORRUPT:
        return QStringLiteral("O banco de dados %1 está danificado.").arg(file);
    case SQLITE_NOTADB:
        // The key was right at open: a page that no longer decrypts is damage.
        return QStringLiteral("O banco de dados %1 está danificado.").arg(file);
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        if (const QString place = placeRefusal(m_db, rc, m_path); !place.isEmpty())
            return QStringLiteral("Não foi possível gravar o banco de dados %1. ").arg(file) + place;
        if ((rc & 0xff) == SQLITE_READONLY)
            return QStringLiteral("O banco de dados %1 não pode ser alterado.").arg(file);
        return QStringLiteral("Não foi possível ler ou gravar o banco de dados %1.").arg(file);
    case SQLITE_CONSTRAINT:
        return QStringLiteral("O banco de dados %1 recusou o valor: %2").arg(file, detail);
    default:
        return QStringLiteral("Erro no banco de dados %1: %2").arg(file, detail);
    }
}

bool Connection::mayWrite(QString* error) const
{
    if (!m_damaged)
        return true;
    if (error)
        *error = QStringLiteral("O banco de dados %1 está danificado e não foi alterado.").arg(fileLabel(m_path));
    return false;
}

int Connection::runWrite(const std::function<int()>& write)
{
    const int rc = write();
    if ((rc & 0xff) == SQLITE_READONLY && reopenWritable())
        return write();
    return rc;
}

bool Connection::reopenWritable()
{
    // Only a connection SQLite opened read-only, outside a transaction (a
    // new handle would lose it), with no statement of a reader still out.
    if (sqlite3_db_readonly(m_db, "main") != 1 || !sqlite3_get_autocommit(m_db) || m_damaged || !m_readers.isEmpty())
        return false;
    struct stat st {};
    if (::stat(QFile::encodeName(m_path).constData(), &st) != 0 || !(st.st_mode & S_IWUSR))
        return false;
    // The key is the installation's, asked again: the connection keeps none.
    const QString password = Database::passwordFor(m_path);
    if (digestOf(password) != m_keyDigest)
        return false;
    QString why;
    for (const char* suffix : {"-wal", "-shm"})
        if (!claimSideFile(m_path + QLatin1String(suffix), true, &why))
            return false;
    sqlite3* handle = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                              nullptr) == SQLITE_OK
              && applyKey(handle, password);
    if (ok) {
        sqlite3_busy_timeout(handle, kBusyTimeoutMs);
        registerFunctions(handle);
        ok = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK
             && sqlite3_db_readonly(handle, "main") == 0;
    }
    if (!ok) {
        sqlite3_close(handle);
        return false;
    }
    sqlite3_exec(handle, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(handle, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    for (sqlite3_stmt* s : std::as_const(m_statements))
        sqlite3_finalize(s);
    for (sqlite3_stmt* s : std::as_const(m_idleStatements))
        sqlite3_finalize(s);
    m_statements.clear();
    m_statementOrder.clear();
    m_idleStatements.clear();
    if (sqlite3_close(m_db) != SQLITE_OK) {
        // A statement taken by a record set still runs on the old handle.
        sqlite3_close(handle);
        return false;
    }
    m_db = handle;
    m_readOnlyBook = false;
    return true;
}

} // namespace Db

using namespace Db;

struct Database::State {
    std::shared_ptr<Connection> conn;
    QString path;
    QString error;
    ErrorCode code = ErrorCode::None;
    int changes = 0;
};

Database::Database()
    : d(std::make_shared<State>())
{
}

Database::Database(std::shared_ptr<Connection> conn)
    : d(std::make_shared<State>())
{
    d->path = conn ? conn->path() : QString();
    d->conn = std::move(conn);
}

bool Database::fail(ErrorCode code, const QString& text)
{
    d->code = code;
    d->error = text;
    return false;
}

Database Database::open(const QString& path, const QString& password)
{
    Database db;
    db.d->path = QFileInfo(path).absoluteFilePath();
    const QString file = fileLabel(db.d->path);
    const QByteArray digest = digestOf(password);

    if (PrivateFile::kindOf(db.d->path) == PrivateFile::Kind::Missing) {
        // A book that takes the installation's password is never made without it.
        if (password.isEmpty() && isKeyed(db.d->path)) {
            db.fail(ErrorCode::NotOpen,
                    QStringLiteral("O banco de dados %1 não foi criado: falta a senha da instalação.").arg(file));
            return db;
        }
        QString error;
        if (!createFromSchema(db.d->path, password, &error)) {
            db.fail(ErrorCode::NotOpen, error);
            return db;
        }
    }
    const QString canonical = QFileInfo(db.d->path).canonicalFilePath();
    if (auto shared = registry().value(canonical).lock(); shared && shared->keyDigest() == digest) {
        db.d->conn = shared;
        return db;
    }

    // Only the user's own regular file, never through a link (nor its side
    // files, which SQLite would write through one), and never a FIFO that
    // would hang the program. A looser file becomes owner-only.
    QString why;
    const int fd = PrivateFile::open(db.d->path, O_RDONLY, &why);
    if (fd < 0) {
        db.fail(ErrorCode::NotOpen, why);
        return db;
    }
    // Look at the first bytes before SQLite does: an empty file would
    // otherwise be taken for a new database and written into.
    QByteArray head(16, '\0');
    struct stat st {};
    const bool read = ::fstat(fd, &st) == 0 && ::pread(fd, head.data(), size_t(head.size()), 0) >= 0;
    PrivateFile::tighten(fd);
    ::close(fd);
    if (!read) {
        db.fail(ErrorCode::NotOpen, QStringLiteral("Não foi possível ler o banco de dados %1.").arg(file));
        return db;
    }
    // The user's own write on the book, by its mode (root is not asked).
    const bool bookWritable = (st.st_mode & S_IWUSR) != 0;
    // Side files left read-only by an opening of the book while it was
    // read-only (one ended by a crash keeps them so) would keep SQLite from
    // the WAL index, whatever the book's mode is now.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (!claimSideFile(db.d->path + QLatin1String(suffix), bookWritable, &why)) {
            db.fail(ErrorCode::NotOpen, why);
            return db;
        }
    }
    if (st.st_size < 512) {
        db.fail(ErrorCode::NotOpen, QStringLiteral("O arquivo %1 não é um banco de dados do programa.").arg(file));
        return db;
    }
    if (!password.isEmpty() && head == kPlainHeader) {
        db.fail(ErrorCode::NotOpen,
                QStringLiteral("O arquivo %1 não é um banco de dados protegido pela senha da instalação.").arg(file));
        return db;
    }
    if (password.isEmpty() && head != kPlainHeader) {
        db.fail(ErrorCode::NotOpen, QStringLiteral("O arquivo %1 não é um banco de dados do programa.").arg(file));
        return db;
    }

    // An opening that the place refuses (a full disk, a folder that takes
    // no writing) leaves no empty side file of its own behind. Only then:
    // another program may be using a side file that appeared meanwhile.
    struct NewSideFiles {
        QString path;
        QStringList made;
        bool placeRefused = false;
        ~NewSideFiles()
        {
            if (!placeRefused)
                return;
            for (const QString& side : made) {
                struct stat st {};
                const QByteArray name = QFile::encodeName(side);
                if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
                    ::unlink(name.constData());
            }
        }
    } newSides{db.d->path, {}};
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (PrivateFile::kindOf(db.d->path + QLatin1String(suffix)) == PrivateFile::Kind::Missing)
            newSides.made << db.d->path + QLatin1String(suffix);

    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(db.d->path).constData(), &handle,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(handle);
        db.fail(ErrorCode::NotOpen, QStringLiteral("Não foi possível abrir o banco de dados %1.").arg(file));
        return db;
    }
    auto conn = std::make_shared<Connection>(handle, db.d->path, digest);
    conn->setReadOnlyBook(!bookWritable);
    if (!applyKey(handle, password)) {
        db.fail(ErrorCode::NotOpen, QStringLiteral("Não foi possível abrir o banco de dados %1: a criptografia não está disponível.").arg(file));
        return db;
    }
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    registerFunctions(handle);

    // The first read decrypts the first page: a wrong key shows here.
    rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_NOTADB && !password.isEmpty())
            db.fail(ErrorCode::NotOpen,
                    QStringLiteral("Não foi possível abrir o banco de dados %1: a senha não confere ou o arquivo está danificado.")
                        .arg(file));
        else if ((rc & 0xff) == SQLITE_NOTADB)
            db.fail(ErrorCode::NotOpen, QStringLiteral("O arquivo %1 não é um banco de dados do programa.").arg(file));
        else
            db.fail(ErrorCode::NotOpen, conn->message(rc));
        newSides.placeRefused = !placeRefusal(handle, sqlite3_extended_errcode(handle), db.d->path).isEmpty();
        return db;
    }
    // Damage past the first page would otherwise show as missing or blank
    // rows, or only when a save fails: the whole file is read once here.
    if (const QString damage = quickCheck(*conn); !damage.isEmpty()) {
        db.fail(ErrorCode::NotOpen, damage);
        return db;
    }
    // Known by its mark; nothing is written into a file before it is known.
    bool unmarked = false;
    switch (recognise(*conn, db.d->path, password.isEmpty(), &unmarked)) {
    case Recognition::Ours:
        break;
    case Recognition::Newer:
        db.fail(ErrorCode::NotOpen,
                QStringLiteral("O banco de dados %1 foi gravado por uma versão mais nova do programa.").arg(file));
        return db;
    case Recognition::NotOurs:
        db.fail(ErrorCode::NotOpen, QStringLiteral("O arquivo %1 não é um banco de dados do programa.").arg(file));
        return db;
    }
    const int version = int(readInteger(handle, "PRAGMA user_version"));
    if (version > bookVersion(db.d->path)) {
        db.fail(ErrorCode::NotOpen,
                QStringLiteral("O banco de dados %1 foi gravado por uma versão mais nova do programa.").arg(file));
        return db;
    }
    // WAL lets the programs that share a book read while one writes; NORMAL
    // keeps every commit across a crash of the program.
    sqlite3_exec(handle, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(handle, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);

    db.d->conn = conn;
    // The steps only add shipped content and tables: a book that cannot take
    // them now (read only, busy) still opens, and the next opening tries again.
    if (unmarked || version < bookVersion(db.d->path) || !missingTables(handle, db.d->path).isEmpty()) {
        const QString why = upgradeBook(handle, db.d->path);
        if (!why.isEmpty())
            qCDebug(lcDb) << "atualização adiada:" << file << why;
    }
    registry().insert(canonical, conn);
    return db;
}

bool Database::isKeyed(const QString& fileName)
{
    return QFileInfo(fileName).fileName().compare(QStringLiteral("sm.mdb"), Qt::CaseInsensitive) != 0;
}

QString Database::passwordFor(const QString& fileName)
{
    if (!isKeyed(fileName))
        return QString();
    return InstallationSettings::instance().password();
}

Database Database::openInstalled(const QString& path)
{
    if (!isKeyed(path))
        return open(path, QString());
    // Settings that cannot be used give no password: without this check the
    // book would be made, and written, in the clear.
    const auto& settings = InstallationSettings::instance();
    if (!settings.ok() || settings.password().isEmpty()) {
        Database db;
        db.d->path = QFileInfo(path).absoluteFilePath();
        db.fail(ErrorCode::NotOpen,
                settings.ok() ? QStringLiteral("A senha dos bancos de dados não foi encontrada.") : settings.errorText());
        return db;
    }
    return open(path, settings.password());
}

Database Database::openBook(const QString& fileName)
{
    return openInstalled(Paths::inProgramFolder(fileName));
}

bool Database::isOpen() const
{
    return d->conn != nullptr;
}

void Database::close()
{
    d->conn.reset();
}

QString Database::path() const
{
    return d->path;
}

QString Database::lastError() const
{
    return d->error;
}

ErrorCode Database::lastErrorCode() const
{
    return d->code;
}

sqlite3* Database::nativeHandle() const
{
    return d->conn ? d->conn->db() : nullptr;
}

std::shared_ptr<Connection> Database::connection() const
{
    return d->conn;
}

std::unique_ptr<Recordset> Database::openRecordset(const QString& source, const QVariantList& params) const
{
    auto rs = std::make_unique<Recordset>();
    rs->open(*this, source, params);
    return rs;
}

bool Database::execute(const QString& sql, const QVariantList& params)
{
    d->changes = 0;
    if (!d->conn)
        return fail(ErrorCode::NotOpen, QStringLiteral("O banco de dados não está aberto."));
    if (QString why; !d->conn->mayWrite(&why))
        return fail(ErrorCode::Database, why);
    d->conn->finishReaders();
    const QByteArray text = sql.toUtf8();
    auto run = [&] {
        sqlite3_stmt* s = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(d->conn->db(), text.constData(), int(text.size()), &s, &tail);
        if (rc != SQLITE_OK)
            return rc;
        for (int i = 0; i < params.size(); ++i)
            bindValue(s, i + 1, params[i]);
        do
            rc = sqlite3_step(s);
        while (rc == SQLITE_ROW);
        sqlite3_finalize(s);
        return rc;
    };
    const int rc = d->conn->runWrite(run);
    if (rc != SQLITE_DONE)
        return fail(ErrorCode::Database, d->conn->message(rc));
    d->changes = sqlite3_changes(d->conn->db());
    d->code = ErrorCode::None;
    d->error.clear();
    return true;
}

bool Database::executeScript(const QString& sql)
{
    d->changes = 0;
    if (!d->conn)
        return fail(ErrorCode::NotOpen, QStringLiteral("O banco de dados não está aberto."));
    d->conn->finishReaders();
    const QByteArray script = sql.toUtf8();
    char* msg = nullptr;
    const int rc = d->conn->runWrite([&] {
        sqlite3_free(msg);
        msg = nullptr;
        return sqlite3_exec(d->conn->db(), script.constData(), nullptr, nullptr, &msg);
    });
    const QString text = msg ? QString::fromUtf8(msg) : QString();
    sqlite3_free(msg);
    if (rc != SQLITE_OK)
        return fail(ErrorCode::Database, text.isEmpty() ? d->conn->message(rc) : d->conn->message(rc, text));
    d->code = ErrorCode::None;
    d->error.clear();
    return true;
}

QStringList Database::shippedContent(const QString& fileName)
{
    return Db::contentScripts(fileName);
}

int Database::rowsAffected() const
{
    return d->changes;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    if (!d->conn) {
        fail(ErrorCode::NotOpen, QStringLiteral("O banco de dados não está aberto."));
        return {};
    }
    QString error;
    sqlite3_stmt* s = d->conn->statement(sql, &error);
    if (!s) {
        fail(ErrorCode::Database, error);
        return {};
    }
    Reset reset{s};
    for (int i = 0; i < params.size(); ++i)
        bindValue(s, i + 1, params[i]);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW)
        return fromColumn(s, 0, FieldType::Unknown);
    if (rc != SQLITE_DONE)
        fail(ErrorCode::Database, d->conn->message(rc));
    return {};
}

bool Database::hasQueryDef(const QString& name)
{
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE"),
                  {name})
               .toLongLong()
        > 0;
}

bool Database::createQueryDef(const QString& name, const QString& sql)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!valid.match(name).hasMatch())
        return fail(ErrorCode::Database, QStringLiteral("O nome de consulta \"%1\" não é válido.").arg(name));
    if (!d->conn)
        return fail(ErrorCode::NotOpen, QStringLiteral("O banco de dados não está aberto."));
    if (hasQueryDef(name))
        return fail(ErrorCode::Database, QStringLiteral("A consulta \"%1\" já existe.").arg(name));
    QString body = sql.trimmed();
    while (body.endsWith(QLatin1Char(';')))
        body.chop(1);
    // One SELECT and nothing after it.
    if (QString why; !d->conn->mayWrite(&why))
        return fail(ErrorCode::Database, why);
    const QByteArray text = (QStringLiteral("CREATE VIEW ") + quoteIdentifier(name) + QStringLiteral(" AS ") + body).toUtf8();
    d->conn->finishReaders();
    sqlite3_stmt* s = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(d->conn->db(), text.constData(), int(text.size()), &s, &tail);
    if (rc != SQLITE_OK)
        return fail(ErrorCode::Database, d->conn->message(rc));
    if (tail && QByteArray(tail).trimmed().size() > 0) {
        sqlite3_finalize(s);
        return fail(ErrorCode::Database, QStringLiteral("A consulta \"%1\" deve ter uma só instrução SELECT.").arg(name));
    }
    rc = sqlite3_step(s);
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        return fail(ErrorCode::Database, d->conn->message(rc));
    d->error.clear();
    d->code = ErrorCode::None;
    return true;
}

bool Database::deleteQueryDef(const QString& name)
{
    if (!d->conn)
        return fail(ErrorCode::NotOpen, QStringLiteral("O banco de dados não está aberto."));
    if (!hasQueryDef(name))
        return fail(ErrorCode::Database, QStringLiteral("A consulta \"%1\" não existe.").arg(name));
    return execute(QStringLiteral("DROP VIEW ") + quoteIdentifier(name));
}

int Database::schemaVersion()
{
    return int(scalar(QStringLiteral("PRAGMA user_version")).toLongLong());
}
