// The reminders over a book with a page that no longer reads back, even one
// no count reads: they count nothing, as for a missing book, and the file
// stays as it was.
#include "platform/db/Database.h"
#include "shell/FormSol.h"
#include "shell/frmLembrete.h"
#include "shared/modShared.h"
#include "support/CorvaneFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>

namespace {

QByteArray fileHash(const QString& path)
{
    // A file that does not open gives an empty array, which can never equal the 32 bytes of a real
    // digest.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

class RemindersOnADamagedBook : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        modShared::resetAll();
    }
    void TearDown() override
    {
        CorvaneFixture::TearDown();
        modShared::resetAll();
    }
};

} // namespace

TEST_F(RemindersOnADamagedBook, CountNothingAndLeaveTheFileAlone)
{
    const QString path = file(QStringLiteral("cadastro.mdb"));
    qint64 agendaPage = 0;
    {
        // Bills long overdue, with their reminder on: a sound book shows them.
        Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
        ASSERT_TRUE(db.isOpen()) << db.lastError().toStdString();
        // One transaction holds the 500 inserts and the update, so they reach the book in a single
        // commit.
        ASSERT_TRUE(db.execute(QStringLiteral("BEGIN")));
        // The dates run from 1 January to 27 October 2003 and start again at i = 300, so each bill
        // is long past due.
        for (int i = 0; i < 500; ++i)
            ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO contabilidade (data, tipo, referencia) VALUES (?, ?, ?)"),
                                   {QDate(2003, 1, 1).addDays(i % 300), QStringLiteral("A Pagar"),
                                    QStringLiteral("conta atrasada %1").arg(i)}));
        ASSERT_TRUE(db.execute(QStringLiteral("UPDATE checkN SET chkAtr = 1")));
        ASSERT_TRUE(db.execute(QStringLiteral("COMMIT")));
        const qint64 root =
            db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'agenda'")).toLongLong();
        const qint64 page = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        // SQLite numbers its pages from 1, so page n begins at (n - 1) * page size. Half a page
        // more lands inside the root page of agenda: with root 5 and pages of 4096 bytes, 16384 +
        // 2048 = 18432.
        agendaPage = (root - 1) * page + page / 2;
    }
    {
        // The block above has ended, so its Database is destroyed before the raw bytes are
        // changed.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(agendaPage);
        char byte = 0;
        f.getChar(&byte);
        f.seek(agendaPage);
        // Flipping one bit changes the byte whatever it held, for example 0x41 to 0x45.
        f.putChar(char(byte ^ 0x04));
    }
    // Taken after the damage, so the last check compares with the damaged file, not the sound one.
    const QByteArray before = fileHash(path);

    Forms::get<FormSol>();
    EXPECT_FALSE(modShared::HasOverdueBills);
    EXPECT_EQ(Forms::loaded<frmLembrete>(), nullptr);

    auto& reminders = Forms::get<frmLembrete>();
    reminders.showModeless(Forms::OwnsItself);
    QCoreApplication::processEvents();
    EXPECT_TRUE(reminders.chkCAt->text().startsWith(QLatin1Char('0'))) << reminders.chkCAt->text().toStdString();
    EXPECT_FALSE(reminders.chkCAt->isEnabled());
    reminders.unload();
    EXPECT_EQ(fileHash(path), before);
}
