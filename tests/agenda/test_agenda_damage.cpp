// The agenda over settings or a book it cannot trust: it says why, shows
// no rows, and leaves every file as it found it.
#include "AgendaFixture.h"

#include "platform/services/Settings.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

// The file's SHA-256, or an empty array when it cannot be opened.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

} // namespace

// A suite name of its own for these tests; the set-up is the fixture's.
class AgendaDamage : public AgendaFixture {};

TEST_F(AgendaDamage, DamagedSettingsCreateNoBookAndSayWhy)
{
    QFile ini(file(QStringLiteral("corvane.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The length is given because the text holds a NUL: read as a C string it would end after 12
    // bytes, while all 31 (ç and ã take two each) belong in the file.
    ini.write(QByteArray("\x01\x02 sem forma\0 de configuração", 31));
    ini.close();
    InstallationSettings::reload();
    ASSERT_FALSE(InstallationSettings::instance().ok());

    formAgenda& book = openAgenda();
    EXPECT_EQ(gridRows(book), 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].prompt.contains(InstallationSettings::instance().errorText()))
        << dialogs.messages()[0].prompt.toStdString();
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("cadastro.mdb"))));
    book.unload();
    // Checked again after the unload, since closing the book could also write a file.
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("cadastro.mdb"))));
}

TEST_F(AgendaDamage, ADamagedBookSaysSoAndShowsNoRows)
{
    qint64 agendaPage = 0;
    {
        // The block ends the connection's life before the file is copied below.
        Database d = db();
        // One transaction around the 2000 inserts spares a commit for each row.
        ASSERT_TRUE(d.execute(QStringLiteral("BEGIN")));
        for (int i = 0; i < 2000; ++i)
            ASSERT_TRUE(d.execute(QStringLiteral("insert into agenda (data, hora, compromisso, realizado, cript) "
                                                 "values (?, '10:00', ?, 'Não', 'nao')"),
                                  {QDate(2004, 1, 1).addDays(i % 300), QStringLiteral("compromisso %1").arg(i)}));
        ASSERT_TRUE(d.execute(QStringLiteral("COMMIT")));
        const qint64 root = d.scalar(QStringLiteral("select rootpage from sqlite_master where name = 'agenda'")).toLongLong();
        const qint64 page = d.scalar(QStringLiteral("pragma page_size")).toLongLong();
        // SQLite numbers pages from 1, so root page 5 with 4096-byte pages starts at 16384, and
        // its middle is byte 18432.
        agendaPage = (root - 1) * page + page / 2;
    }
    const QString path = file(QStringLiteral("cadastro.mdb"));
    ASSERT_TRUE(QFile::copy(path, file(QStringLiteral("original.mdb"))));
    struct Case {
        const char* name;
        qint64 offset; // -1: the middle of the file
    };
    const Case cases[] = {{"the agenda's first page", agendaPage}, {"the middle of the file", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // QFile::copy does not overwrite, so the copy damaged by the previous case must go first.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(file(QStringLiteral("original.mdb")), path));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            const qint64 at = c.offset >= 0 ? c.offset : f.size() / 2;
            f.seek(at);
            char byte = 0;
            f.getChar(&byte);
            // Reading the byte moved the position on by one; without going back, the next byte
            // would be overwritten.
            f.seek(at);
            f.putChar(char(byte ^ 0x01));
        }
        // Taken after the damage: what must stay unchanged is the damaged file, not the original.
        const QByteArray before = fileHash(path);
        // Messages add up over the cases, so each case expects one more than it found.
        const int shownBefore = int(dialogs.messages().size());

        formAgenda& book = openAgenda();
        EXPECT_EQ(gridRows(book), 0);
        ASSERT_EQ(dialogs.messages().size(), shownBefore + 1);
        const QString said = dialogs.messages().last().prompt;
        EXPECT_TRUE(said.contains(QStringLiteral("está danificado"))) << said.toStdString();
        // Closed before the hash, so that anything written on closing shows up, and before the
        // next case replaces the file.
        book.unload();
        EXPECT_EQ(fileHash(path), before);
    }
}
