#pragma once
#include "platform/db/Types.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

struct sqlite3;
class Recordset;

namespace Db {
class Connection;
// The version of the book of that file name this program writes (PRAGMA
// user_version): each kind of book counts its own.
int bookVersion(const QString& fileName);
}

// An open book file. Copies share one handle; close() closes it for all of
// them. Handles of the same file opened with the same password in this
// process share one SQLite connection, so the key is derived once.
//
// Failures are reported by return value and lastError(), a Portuguese text
// that names the file and never contains the password.
class Database {
public:
    Database();

    // Opens the file; an empty password opens an unencrypted file. A missing
    // file is created from the schema of its name ("cadastro.mdb" from
    // cadastro.sql), owner-only; an existing file is never created over, and
    // a keyed book is never created without a password. Only the user's own
    // regular files are opened, never through a link; a damaged file
    // (PRAGMA quick_check) is refused.
    static Database open(const QString& path, const QString& password);
    // A book of the program folder with the installation's password
    // (the psalms book has none).
    static Database openBook(const QString& fileName);
    // A book file with the installation's password. When the settings are
    // not usable nothing is opened or created, and lastError() is the
    // settings' own message. Every road to a keyed book goes through here.
    static Database openInstalled(const QString& path);
    // Whether a book of that file name is kept under the installation's
    // password (all but the psalms book).
    static bool isKeyed(const QString& fileName);
    // The password a book of that file name is kept under; empty when the
    // settings are not usable (openInstalled() says why).
    static QString passwordFor(const QString& fileName);

    bool isOpen() const;
    void close();
    QString path() const;
    QString lastError() const;
    Db::ErrorCode lastErrorCode() const;

    // A record set over a table name or a SELECT with bound ? parameters.
    // Never null: on failure the set is closed and carries the error.
    std::unique_ptr<Recordset> openRecordset(const QString& source, const QVariantList& params = {}) const;

    bool execute(const QString& sql, const QVariantList& params = {});
    // Runs a script of several statements without parameters (shipped content).
    bool executeScript(const QString& sql);
    // The content scripts shipped with a book ("sm.mdb": data/sql/sm/*.sql), in name order.
    static QStringList shippedContent(const QString& fileName);
    // Rows changed by the last execute().
    int rowsAffected() const;
    // First column of the first row; invalid when there is none or on error.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // Stored queries are views. Their SQL cannot take parameters, so it must
    // be built from values the program formats itself (Db::sqlLiteral).
    bool createQueryDef(const QString& name, const QString& sql);
    bool deleteQueryDef(const QString& name);
    bool hasQueryDef(const QString& name);

    int schemaVersion();

    // For benchmarks and tests that compare against plain SQLite.
    sqlite3* nativeHandle() const;
    std::shared_ptr<Db::Connection> connection() const;

private:
    struct State;
    std::shared_ptr<State> d;
    bool fail(Db::ErrorCode code, const QString& text);
    friend class Recordset;
    explicit Database(std::shared_ptr<Db::Connection> conn);
};
