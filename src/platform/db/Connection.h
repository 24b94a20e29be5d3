#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace Db {
struct SourcePlan;

// A record set whose list of rows is still being read from an open
// statement. Its open statement holds a read transaction, so it is read to
// the end before this connection writes and, bit by bit, when the program
// is idle.
class PendingReader {
public:
    virtual ~PendingReader() = default;
    virtual void readAll() = 0;
    virtual void readSome(int rows) = 0;
};

// One SQLite connection to one file, shared by the handles that opened it.
class Connection : public QObject {
public:
    Connection(sqlite3* db, const QString& path, const QByteArray& keyDigest);
    ~Connection() override;

    sqlite3* db() const { return m_db; }
    const QString& path() const { return m_path; }
    const QByteArray& keyDigest() const { return m_keyDigest; }

    // A prepared statement kept for reuse; the caller resets it after use.
    // nullptr with *error set when SQLite refuses the text.
    sqlite3_stmt* statement(const QString& sql, QString* error);
    // A statement the caller keeps for a while (a record set's row ids):
    // taken from the idle ones of the same text or prepared, and given back
    // when done.
    sqlite3_stmt* takeStatement(const QString& sql, QString* error);
    void giveBackStatement(const QString& sql, sqlite3_stmt* stmt);

    // What a record source turned out to be (see Recordset), kept while the
    // schema stays the same.
    std::shared_ptr<SourcePlan> plan(const QString& source);
    void keepPlan(const QString& source, std::shared_ptr<SourcePlan> plan);

    void addPendingReader(PendingReader* r);
    void removePendingReader(PendingReader* r);
    // Before any write: no read transaction may stay open on this connection.
    void finishReaders();

    // A Portuguese message for a SQLite failure, naming the file.
    // A new statement for the text; nullptr with *error set when SQLite refuses it.
    sqlite3_stmt* prepare(const QString& sql, QString* error);
    QString message(int rc) const;
    QString message(int rc, const QString& detail) const;

    // Once SQLite has met damage in the file, nothing more is written to it:
    // a write could spread the damage over good pages.
    bool damaged() const { return m_damaged; }
    // False with *error set when the file may not be written.
    bool mayWrite(QString* error) const;

    // Runs a write (write() gives SQLite's result) and gives its result.
    // A write refused because SQLite opened the book read-only, when the
    // book is the user's to write now, runs once more on the book opened
    // again read-write, the same for every handle that shares it.
    int runWrite(const std::function<int()>& write);

    // The book was read-only to its owner when opened: SQLite gives the side
    // files it makes the book's mode, so they get the owner's write back at
    // the close and serve the book once it is writable again.
    void setReadOnlyBook(bool readOnly) { m_readOnlyBook = readOnly; }

private:
    void readWhileIdle();
    // Opens the book again read-write; false when it could not (the book
    // still read-only, a transaction or a reader open).
    bool reopenWritable();

    sqlite3* m_db;
    QString m_path;
    QByteArray m_keyDigest;
    int schemaCookie();

    QHash<QString, sqlite3_stmt*> m_statements;
    QList<QString> m_statementOrder;
    QMultiHash<QString, sqlite3_stmt*> m_idleStatements;
    QHash<QString, std::shared_ptr<SourcePlan>> m_plans;
    int m_plansCookie = -1;
    QList<PendingReader*> m_readers;
    QTimer m_idle;
    mutable bool m_damaged = false;
    bool m_readOnlyBook = false;
};

QString fileLabel(const QString& path);

}
