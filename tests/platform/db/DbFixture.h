/*
 * Gives database tests a book opened by name, a way to add appointments and a way to read a
 * query's first column as text. Each helper reports a database error as a test failure with the
 * book's own message.
 */
#pragma once
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/CorvaneFixture.h"

#include <QDate>
#include <QString>

// A program folder whose books are created on first use.
class DbFixture : public CorvaneFixture {
protected:
    Database book(const QString& name = QStringLiteral("cadastro.mdb"))
    {
        Database db = Database::openBook(name);
        EXPECT_TRUE(db.isOpen()) << db.lastError().toStdString();
        return db;
    }

    // A failed ASSERT leaves this helper only; the calling test goes on.
    static void addAppointment(Database& db, const QDate& day, const QString& hour, const QString& subject)
    {
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO agenda (data, hora, compromisso, realizado, cript) "
                                              "VALUES (?, ?, ?, 'Não', 'nao')"),
                               {day, hour, subject}))
            << db.lastError().toStdString();
    }

    static QStringList column(Database& db, const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        // Starts on the current record, so an empty result gives an empty list without a move.
        auto rs = db.openRecordset(sql, params);
        EXPECT_TRUE(rs->isOpen()) << rs->lastError().toStdString();
        for (bool more = rs->hasCurrentRecord(); more && !rs->isEOF(); more = rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }
};
