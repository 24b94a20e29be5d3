// The books and the settings as files: never made or written without the
// installation's password, damage found when a book opens and never
// written over, files that are the user's alone, and a book another
// program keeps locked.
#include "DbFixture.h"

#include "platform/db/DataControl.h"
#include "platform/forms/Paths.h"
#include "platform/services/PrivateFile.h"
#include "platform/services/Settings.h"
#include "support/AsAnotherUser.h"
#include "support/OwnDisk.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <utime.h>

namespace {

// A file that cannot be opened gives an empty array, which no real digest of 32 bytes equals.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Uses lstat, so a link is judged itself and not the file it points to. A missing file gives -1,
// which equals no mode and so fails a comparison with one.
int modeOf(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Opening with WriteOnly cuts an existing file to nothing first, and the bytes reach the disk when
// f closes at the end. A failed ASSERT ends this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Exclusive-or with 0x10 turns one bit over, so the byte is sure to change whatever it held, and
// the file keeps its size. The second seek is needed because reading the byte moved the position
// past it.
void flipByte(const QString& path, qint64 offset)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(offset));
    char c = 0;
    ASSERT_TRUE(f.getChar(&c));
    ASSERT_TRUE(f.seek(offset));
    ASSERT_TRUE(f.putChar(char(c ^ 0x10)));
}

// The three books with the write-ahead log and shared-memory index that SQLite keeps beside a
// database in WAL mode. A test that walks this list needs the books open, since SQLite normally
// removes both side files when the last connection closes.
const char* const kBookFiles[] = {"cadastro.mdb", "cadastro.mdb-wal", "cadastro.mdb-shm", "diario.mdb",
                                  "diario.mdb-wal", "diario.mdb-shm", "sm.mdb", "sm.mdb-wal", "sm.mdb-shm"};

} // namespace

class BookFiles : public DbFixture {
protected:
    // Appointments enough for the table to span many pages; the agenda
    // table's first page and the page size, for the damage tests.
    void fill(int rows, qint64* rootOffset = nullptr)
    {
        Database db = book();
        // One transaction around all the inserts, so thousands of rows cost one commit instead of
        // one each.
        ASSERT_TRUE(db.execute(QStringLiteral("BEGIN")));
        for (int i = 0; i < rows; ++i)
            addAppointment(db, QDate(2004, 1, 1).addDays(i % 700), QStringLiteral("10:00"),
                           QStringLiteral("compromisso número %1 com um texto de tamanho médio").arg(i));
        ASSERT_TRUE(db.execute(QStringLiteral("COMMIT")));
        // SQLite counts pages from 1, so page n starts at (n - 1) * pageSize, and half a page more
        // lands inside it. With root page 5 and pages of 4096 that is 16384 + 2048 = 18432.
        const qint64 root = db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'agenda'")).toLongLong();
        const qint64 pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        // Page 1 holds the file header and the schema, so a table's root page has to come after
        // it.
        ASSERT_GT(root, 1);
        if (rootOffset)
            *rootOffset = (root - 1) * pageSize + pageSize / 2;
    }
};

TEST_F(BookFiles, NoKeyedBookIsMadeWithoutThePassword)
{
    struct Case {
        const char* name;
        QByteArray ini;     // corvane.ini; empty: none
        const char* other;  // another book already there
        const char* expected;
    };
    // The explicit length keeps the bytes after the embedded NUL; made from the literal alone, the
    // array would end there. The second case has readable settings that lack a password, next to a
    // diary that already exists.
    const Case cases[] = {
        {"damaged settings", QByteArray("\x01\x02 lixo\0 sem forma", 19), nullptr, "danificado"},
        {"no password beside the diary", "[fabricante]\nendereco=https://exemplo.com.br\n", "diario.mdb",
         "senha dos bancos de dados não está"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so no settings or book of the case before can
        // decide the result.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        writeFile(file(QStringLiteral("corvane.ini")), c.ini);
        if (c.other)
            writeFile(file(QString::fromLatin1(c.other)), "x");
        // Comes after the files are in place, because the settings are read here and the openings
        // below rely on what was found.
        InstallationSettings::reload();
        const QString says = InstallationSettings::instance().errorText();
        ASSERT_TRUE(says.contains(QString::fromUtf8(c.expected))) << says.toStdString();

        Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
        EXPECT_FALSE(db.isOpen());
        // The book has to pass on the reason the settings gave, word for word, rather than an
        // error of its own.
        EXPECT_EQ(db.lastError(), says);

        // The data control, as a window binds it, takes the same road.
        DataControl data;
        data.setDatabaseName(Paths::inProgramFolder(QStringLiteral("cadastro.mdb")));
        data.setRecordSource(QStringLiteral("agenda"));
        EXPECT_FALSE(data.refresh());
        EXPECT_EQ(data.lastError(), says);

        // Nor a password left empty by a caller.
        Database plain = Database::open(file(QStringLiteral("cadastro.mdb")), QString());
        EXPECT_FALSE(plain.isOpen());
        // Checked after all three attempts: a refusal must not leave even an empty file under the
        // book's name.
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("cadastro.mdb"))));

        // The psalms book takes no password and opens all the same.
        EXPECT_TRUE(Database::openBook(QStringLiteral("sm.mdb")).isOpen());
    }
}

TEST_F(BookFiles, DamageAnywhereIsFoundWhenTheBookOpensAndTheFileIsLeftAsItWas)
{
    qint64 agendaPage = 0;
    // Enough rows for the table to fill many pages, so that the middle of the file and the half
    // cut away hold data of the book.
    fill(3000, &agendaPage);
    const QString password = InstallationSettings::instance().password();
    const QString original = file(QStringLiteral("cadastro.mdb"));
    struct Case {
        const char* name;
        qint64 offset; // -1: the middle of the file; -2: cut there
    };
    const Case cases[] = {{"the agenda's first page", agendaPage}, {"the middle of the file", -1}, {"cut in half", -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QStringLiteral("danificado.mdb"));
        // QFile::copy does not overwrite, so the copy damaged in the case before has to go first.
        // The original stays whole for the next one.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(original, path));
        if (c.offset == -2)
            ASSERT_TRUE(QFile::resize(path, QFileInfo(path).size() / 2));
        else
            flipByte(path, c.offset >= 0 ? c.offset : QFileInfo(path).size() / 2);
        // Taken after the damage and before the opening, so any byte the opening writes shows as a
        // difference.
        const QByteArray before = fileHash(path);
        Database db = Database::open(path, password);
        EXPECT_FALSE(db.isOpen());
        EXPECT_EQ(db.lastError(), QStringLiteral("O banco de dados \"%1\" está danificado.").arg(path));
        // Closed before the second hash, so that a write made on closing would be noticed too.
        db.close();
        EXPECT_EQ(fileHash(path), before);
    }
}

// The psalms book has no password to prove it is the program's: a plain
// database under its name that lacks its tables is refused before anything,
// journal mode or version included, is written into it.
TEST_F(BookFiles, AForeignDatabaseInPlaceOfThePsalmsBookIsRefusedAndLeftAsItWas)
{
    struct Case {
        const char* name;
        const char* keep;   // the psalms table it keeps, if any
        bool opens;
    };
    const Case cases[] = {{"no psalms table at all", nullptr, false},
                          {"preferences only", "prefs", false},
                          {"verses only", "salmos", false},
                          {"both tables", "both", true}};
    const QString path = file(QStringLiteral("sm.mdb"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The side files go with the book: a log left from the case before must not end up beside
        // the new file.
        for (const char* side : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(side));
        {
            // Another program's database: plain, rollback journal, version 0.
            Database made = book(QStringLiteral("sm.mdb"));
            // An empty keep drops both tables, "prefs" drops only salmos, "salmos" drops only
            // prefs, and "both" drops neither.
            const QString keep = QString::fromLatin1(c.keep ? c.keep : "");
            if (keep != QLatin1String("salmos") && keep != QLatin1String("both")) {
                ASSERT_TRUE(made.execute(QStringLiteral("DROP TABLE salmos"))) << made.lastError().toStdString();
            }
            if (keep != QLatin1String("prefs") && keep != QLatin1String("both")) {
                ASSERT_TRUE(made.execute(QStringLiteral("DROP TABLE prefs"))) << made.lastError().toStdString();
            }
            ASSERT_TRUE(made.execute(QStringLiteral("CREATE TABLE notas (texto TEXT)")));
            ASSERT_TRUE(made.execute(QStringLiteral("PRAGMA user_version = 0")));
            // Another program's file carries no mark of ours.
            ASSERT_TRUE(made.execute(QStringLiteral("PRAGMA application_id = 0")));
            // Leaving WAL mode brings the log's content into the main file and removes the log. It
            // comes after the other statements so that the single file holds all of their changes.
            ASSERT_TRUE(made.execute(QStringLiteral("PRAGMA journal_mode = DELETE")));
            made.close();
        }
        ASSERT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
        const QByteArray before = fileHash(path);

        Database db = Database::openBook(QStringLiteral("sm.mdb"));
        // In the last case the version and the application mark are zero as well, yet the book
        // opens: having both tables is enough.
        EXPECT_EQ(db.isOpen(), c.opens) << db.lastError().toStdString();
        if (!c.opens) {
            EXPECT_EQ(db.lastError(), QStringLiteral("O arquivo \"%1\" não é um banco de dados do programa.").arg(path));
            EXPECT_EQ(fileHash(path), before);
            // A log here would mean that the refused file had been switched to WAL mode.
            EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
        }
        db.close();
    }
}

TEST_F(BookFiles, DamageMetWhileReadingReachesTheWindowAndNothingIsWrittenAfter)
{
    fill(3000);
    const QString path = file(QStringLiteral("cadastro.mdb"));
    // Parent of the data control, and expected below as the owner of the message shown for it.
    QWidget book;
    DataControl data(&book);
    data.setDatabaseName(path);
    data.setRecordSource(QStringLiteral("SELECT * FROM agenda ORDER BY codigo"));
    // Opens while the file is still whole; damaged earlier, the book would be refused here and the
    // reading would never be reached.
    ASSERT_TRUE(data.refresh()) << data.lastError().toStdString();
    QStringList said;
    // The handler leaves its bool argument as it came, and the message is then expected in the
    // dialogs as well.
    QObject::connect(&data, &DataControl::errorOccurred, [&](const QString& text, bool&) { said << text; });

    // The file is damaged under the open book, past what was read so far,
    // and the book forgets the pages it holds.
    flipByte(path, QFileInfo(path).size() - 2000);
    Database db = data.database();
    // Makes SQLite free the cached pages it can, so that later reads come from the damaged file
    // and not from memory.
    db.scalar(QStringLiteral("PRAGMA shrink_memory"));
    const QByteArray before = fileHash(path);

    Recordset& rs = data.recordset();
    // Counting has to read on through the rows and so meets the damage. The result stays below the
    // 3000 rows written, with the reason in lastError.
    const int count = rs.recordCount();
    EXPECT_LT(count, 3000);
    EXPECT_TRUE(rs.lastError().contains(QStringLiteral("danificado"))) << rs.lastError().toStdString();
    // Lets queued events run before the messages are counted, so a report that waits for the event
    // loop has arrived.
    QCoreApplication::processEvents();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(QStringLiteral("danificado")));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].prompt, said[0]);
    EXPECT_EQ(dialogs.messages()[0].owner, &book);

    // Nothing more goes into the file.
    ASSERT_TRUE(rs.moveFirst());
    // Rows read before the damage can still be visited and edited in memory; it is the update that
    // must be refused.
    ASSERT_TRUE(rs.edit());
    ASSERT_TRUE(rs.setValue(QStringLiteral("compromisso"), QStringLiteral("alterado")));
    EXPECT_FALSE(rs.update());
    EXPECT_TRUE(rs.lastError().contains(QStringLiteral("não foi alterado"))) << rs.lastError().toStdString();
    EXPECT_FALSE(db.execute(QStringLiteral("DELETE FROM agenda")));
    // Both handles are closed before the hash, because closing the last connection to a book in
    // WAL mode can write the log back into the main file.
    data.close();
    db.close();
    EXPECT_EQ(fileHash(path), before);
}

TEST_F(BookFiles, SettingsBooksAndSideFilesAreTheUsersAlone)
{
    // Expects all three books to be open with their side files present: a missing file has mode -1
    // and fails like a wrong one.
    auto checkAll = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(modeOf(file(QStringLiteral("corvane.ini"))), 0600);
        for (const char* name : kBookFiles)
            EXPECT_EQ(modeOf(file(QString::fromLatin1(name))), 0600) << name;
    };
    // A first start, with the usual umask.
    const mode_t oldMask = ::umask(022);
    // Under a umask of 022 a file created with the common 0666 would end up as 0644, so 0600 has
    // to come from the program itself.
    InstallationSettings::reload();
    Database main = book();
    Database diary = book(QStringLiteral("diario.mdb"));
    Database psalms = book(QStringLiteral("sm.mdb"));
    // A write puts content into the log while the handles stay open, so the side files are there
    // to be checked.
    addAppointment(main, QDate(2004, 3, 17), QStringLiteral("08:30"), QStringLiteral("dentista"));
    checkAll("after a first start");

    // Files some other tool left readable by all are made private at the
    // next start.
    ASSERT_EQ(::chmod(QFile::encodeName(file(QStringLiteral("corvane.ini"))).constData(), 0644), 0);
    for (const char* name : kBookFiles)
        ASSERT_EQ(::chmod(QFile::encodeName(file(QString::fromLatin1(name))).constData(), 0666), 0) << name;
    // No book is opened again between the chmod and the check: reading the settings again is what
    // has to tighten the files, those of open books included.
    InstallationSettings::reload();
    checkAll("after a start that found them open");
    EXPECT_TRUE(InstallationSettings::instance().warnings().isEmpty());

    // A book opened by a program that made no such start is made private too.
    main.close();
    diary.close();
    psalms.close();
    // Done once the handles are closed, so the opening below is a new one. No settings reload
    // comes between, which leaves the tightening to that opening.
    ASSERT_EQ(::chmod(QFile::encodeName(file(QStringLiteral("cadastro.mdb"))).constData(), 0644), 0);
    EXPECT_TRUE(book().isOpen());
    EXPECT_EQ(modeOf(file(QStringLiteral("cadastro.mdb"))), 0600);
    ::umask(oldMask);
}

TEST_F(BookFiles, ANewPrivateFileIsTheUsersAloneBeforeAnyTightening)
{
    // A umask that takes nothing away: only the mode asked for at creation counts.
    struct Mask {
        // Set on construction and put back by the destructor, so the old umask returns even when
        // an ASSERT leaves the test early. It belongs to the whole process and would otherwise
        // reach the tests that follow.
        mode_t old = ::umask(0);
        ~Mask() { ::umask(old); }
    } mask;
    // A first start: the tightening pass runs before the settings exist.
    ASSERT_TRUE(QFile::remove(file(QStringLiteral("corvane.ini"))));
    // With a umask of 0 a file asked for with 0666 would really get 0666, so the 0600 below shows
    // what was requested at creation.
    InstallationSettings::reload();
    ASSERT_TRUE(InstallationSettings::instance().ok());
    EXPECT_EQ(modeOf(file(QStringLiteral("corvane.ini"))), 0600);
    QString why;
    ASSERT_TRUE(PrivateFile::write(file(QStringLiteral("novo.txt")), "x", false, &why)) << why.toStdString();
    EXPECT_EQ(modeOf(file(QStringLiteral("novo.txt"))), 0600);
}

namespace {

// Hidden and system entries are included, so temporary files with a leading dot, FIFOs and broken
// links count too. Sorting by name lets two listings be compared directly.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// A folder that takes no writing and a full disk are said as such, and
// leave nothing of their own behind.
TEST_F(BookFiles, AReadOnlyFolderOrAFullDiskIsSaidAsSuchAndLeavesNothingBehind)
{
    struct Case {
        const char* name;
        bool bookFirst;     // a book made before the place fails
        bool readOnly;      // else the disk fills up
        const char* said;
    };
    const Case cases[] = {
        {"first start in a read-only folder", false, true, "não permite gravação"},
        {"a book in a folder made read only", true, true, "não permite gravação"},
        {"a new book on a full disk", false, false, "O disco está cheio"},
        {"a book on a disk that filled up", true, false, "O disco está cheio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A disk of its own for each case, so that filling it or making it read-only touches
        // neither the machine's disk nor the next case.
        OwnDisk disk(folder(), "1m");
        if (!disk.mounted())
            GTEST_SKIP() << "this machine does not let the test mount a file system";
        // Skipped just for the first start in a read-only folder, where the settings must not
        // exist yet. The full-disk cases need them, or the failure would come from the settings
        // and not from the book.
        if (c.bookFirst || !c.readOnly) {
            InstallationSettings::reload();
            ASSERT_TRUE(InstallationSettings::instance().ok()) << InstallationSettings::instance().errorText().toStdString();
        }
        if (c.bookFirst) {
            Database made = book();
            made.close();
        }
        ASSERT_TRUE(c.readOnly ? disk.makeReadOnly() : disk.fill());
        // Listed after the disk was filled or closed to writing, so whatever that step added is
        // not taken for a leftover.
        const QStringList before = entries(folder());

        QString said;
        // With no settings there, this case fails before any book comes into play, so the message
        // is read from the settings.
        if (!c.bookFirst && c.readOnly) {
            InstallationSettings::reload();
            EXPECT_FALSE(InstallationSettings::instance().ok());
            said = InstallationSettings::instance().errorText();
        } else {
            Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
            // A book that opens reads; its first write says why it cannot.
            if (db.isOpen()) {
                EXPECT_FALSE(db.execute(QStringLiteral("INSERT INTO uteis (nome, telefone) VALUES ('a', '1')")));
                said = db.lastError();
            } else {
                said = db.lastError();
            }
            // Closed before the folder is listed, so that side files which last only while the
            // book is open are not counted.
            db.close();
        }
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.said))) << said.toStdString();
        // The wording about reading or writing in general must not take the place of the actual
        // reason.
        EXPECT_FALSE(said.contains(QStringLiteral("ler ou gravar"))) << said.toStdString();
        EXPECT_EQ(entries(folder()), before);
    }
}

// A program folder that the user may not write, by its mode rather than a
// read-only disk, is said in the same words as the read-only disk.
TEST_F(BookFiles, AFolderTheUserMayNotWriteIsSaidAsSuch)
{
    // Mode bits do not hold root back: as root, a folder with mode 0555 would still take new files
    // and the test would prove nothing.
    RUN_AS_ANOTHER_USER();
    for (bool bookFirst : {true, false}) {
        SCOPED_TRACE(bookFirst ? "a book in a folder made read only" : "first start in a read-only folder");
        ::chmod(QFile::encodeName(folder()).constData(), 0755);
        QFile::remove(file(QStringLiteral("cadastro.mdb")));
        // Runs while the folder is still writable, so the settings exist in both rounds and the
        // failure below comes from the book.
        InstallationSettings::reload();
        ASSERT_TRUE(InstallationSettings::instance().ok()) << InstallationSettings::instance().errorText().toStdString();
        if (bookFirst) {
            Database made = book();
            made.close();
        }
        // Takes the write bits away but keeps read and search, so the folder can still be listed
        // and its files opened.
        ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0555), 0);
        const QStringList before = entries(folder());
        Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
        QString said = db.lastError();
        // Both outcomes are accepted: a refused opening, or a book that opens for reading and
        // refuses its first write. The message must be the same.
        if (db.isOpen()) {
            EXPECT_FALSE(db.execute(QStringLiteral("INSERT INTO uteis (nome, telefone) VALUES ('a', '1')")));
            said = db.lastError();
        }
        db.close();
        EXPECT_EQ(entries(folder()), before);
        ::chmod(QFile::encodeName(folder()).constData(), 0755);
        EXPECT_TRUE(said.contains(QStringLiteral("não permite gravação"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("ler ou gravar"))) << said.toStdString();
    }
}

// A book the user made read-only, opened so, and made writable again takes
// writes again: its reading leaves only side files the next opening can use
// (the user's to write, as a writable book's are), and side files an older
// opening left read-only get their owner's write back. Each book alike.
TEST_F(BookFiles, ABookOpenedReadOnlyTakesWritesAgainOnceItIsWritable)
{
    // Root may write to a file of mode 0400, so the refusals below need an ordinary user.
    RUN_AS_ANOTHER_USER();
    struct Case {
        const char* book;
        const char* write;
        bool leftovers;   // read-only side files of an older opening beside it
    };
    // The last two cases use the same books again, so their rows carry other values than those of
    // the first two.
    const Case cases[] = {
        {"cadastro.mdb", "INSERT INTO uteis (nome, telefone) VALUES ('a', '1')", false},
        {"diario.mdb", "INSERT INTO diario (assunto, texto, cript) VALUES ('a', 'b', 'nao')", false},
        {"cadastro.mdb", "INSERT INTO uteis (nome, telefone) VALUES ('b', '2')", true},
        {"diario.mdb", "INSERT INTO diario (assunto, texto, cript) VALUES ('c', 'd', 'nao')", true},
    };
    const QString sides[] = {QStringLiteral("-wal"), QStringLiteral("-shm")};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.book) + (c.leftovers ? ", read-only side files left" : ""));
        const QString name = QString::fromLatin1(c.book);
        const QString path = file(name);
        {
            // The inner block ends the handle's life, so the modes are changed when this test no
            // longer holds the book.
            Database made = Database::openBook(name);
            ASSERT_TRUE(made.isOpen()) << made.lastError().toStdString();
        }
        if (c.leftovers) {
            for (const QString& side : sides) {
                // Empty side files stand in for those of an older opening; mode 0400 denies
                // writing even to their owner.
                writeFile(path + side, {});
                ASSERT_EQ(::chmod(QFile::encodeName(path + side).constData(), 0400), 0);
            }
        } else {
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0400), 0);
            {
                Database readOnly = Database::openBook(name);
                ASSERT_TRUE(readOnly.isOpen()) << readOnly.lastError().toStdString();
                EXPECT_FALSE(readOnly.execute(QString::fromLatin1(c.write)));
                // The book itself is what refuses the write, so the message must not blame the
                // folder ("pasta").
                EXPECT_FALSE(readOnly.lastError().contains(QStringLiteral("pasta"))) << readOnly.lastError().toStdString();
            }
            for (const QString& side : sides) {
                // Side files need not remain after closing; the mode is checked for those that do.
                if (QFile::exists(path + side)) {
                    EXPECT_EQ(modeOf(path + side), 0600) << side.toStdString();
                }
            }
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        }
        Database db = Database::openBook(name);
        ASSERT_TRUE(db.isOpen()) << db.lastError().toStdString();
        EXPECT_TRUE(db.execute(QString::fromLatin1(c.write))) << db.lastError().toStdString();
        // Shows that the row really went in, beyond the statement reporting success.
        EXPECT_EQ(db.rowsAffected(), 1);
        for (const QString& side : sides) {
            if (QFile::exists(path + side)) {
                EXPECT_EQ(modeOf(path + side), 0600) << side.toStdString();
            }
        }
    }
}

// A book opened read-only and made writable while it stays open takes the
// save tried again, without a restart, by a statement and by a record set:
// the shared connection opens the book again read-write, and every handle
// on it sees the row.
TEST_F(BookFiles, ABookMadeWritableWhileOpenTakesTheSaveTriedAgain)
{
    RUN_AS_ANOTHER_USER();
    const QString name = QStringLiteral("cadastro.mdb");
    const QByteArray path = QFile::encodeName(file(name));
    {
        Database made = Database::openBook(name);
        ASSERT_TRUE(made.isOpen()) << made.lastError().toStdString();
    }
    // Both rounds use the same book, which the first leaves at 0644, so each begins by making it
    // read-only again.
    for (const bool byRecordset : {false, true}) {
        SCOPED_TRACE(byRecordset ? "record set" : "statement");
        // A different name in each round, so the count of exactly one at the end cannot include
        // the other round's row.
        const QString who = byRecordset ? QStringLiteral("conjunto") : QStringLiteral("comando");
        ASSERT_EQ(::chmod(path.constData(), 0400), 0);
        Database db = Database::openBook(name);
        ASSERT_TRUE(db.isOpen()) << db.lastError().toStdString();
        // A second handle, opened while the book is read-only and never opened again by the test.
        // It has to see the row once the connection has changed to read-write.
        Database other = Database::openBook(name);
        auto rs = db.openRecordset(QStringLiteral("uteis"));
        ASSERT_TRUE(rs->isOpen()) << rs->lastError().toStdString();
        // The same call is made before and after the mode changes. For the record set, addNew and
        // the values are set just once, so the second update must still find the pending record of
        // the failed first one.
        auto save = [&] {
            if (!byRecordset)
                return db.execute(QStringLiteral("INSERT INTO uteis (nome, telefone) VALUES (?, '1')"), {who});
            return rs->update();
        };
        if (byRecordset) {
            ASSERT_TRUE(rs->addNew());
            ASSERT_TRUE(rs->setValue(QStringLiteral("nome"), who));
            ASSERT_TRUE(rs->setValue(QStringLiteral("telefone"), QStringLiteral("1")));
        }
        EXPECT_FALSE(save());
        EXPECT_TRUE((byRecordset ? rs->lastError() : db.lastError()).contains(QStringLiteral("não pode ser alterado")));
        // Nothing is closed or opened here: the next save alone has to notice that the file can be
        // written.
        ASSERT_EQ(::chmod(path.constData(), 0644), 0);
        EXPECT_TRUE(save()) << (byRecordset ? rs->lastError() : db.lastError()).toStdString();
        // Exactly one: the failed attempt left no row, and the repeated one did not add two.
        EXPECT_EQ(other.scalar(QStringLiteral("SELECT count(*) FROM uteis WHERE nome = ?"), {who}).toInt(), 1);
    }
}

namespace {

// A second program opens the book (and saves sql, when given), then is
// killed: a crash leaves the side files as that opening had them.
void killWhileOpen(const QString& book, const QString& sql)
{
    // The helper prints "open" after it has read the book and run the sql, so waiting for that
    // line ensures the save is done before the kill. SIGKILL cannot be caught: no destructor runs,
    // and SQLite gets no chance to write the log back or remove the side files.
    QProcess p;
    p.start(QStringLiteral(CORVANE_DB_HELPER),
            sql.isEmpty() ? QStringList{QStringLiteral("keep"), book} : QStringList{QStringLiteral("keep"), book, sql});
    ASSERT_TRUE(p.waitForReadyRead(60000)) << p.readAllStandardError().toStdString();
    ASSERT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("open"));
    ::kill(pid_t(p.processId()), SIGKILL);
    // Waits for the process to be gone, and with it its locks, before the caller opens the book
    // again.
    ASSERT_TRUE(p.waitForFinished(60000));
}

} // namespace

// A read-only book whose program was killed (a crash, a logout) opens
// read-only again, start after start, whatever that opening left beside
// it: side files read-only from the book's mode, or a WAL still holding
// saves made while the book was writable. Each book alike.
TEST_F(BookFiles, AReadOnlyBookOpensReadOnlyAgainAfterItsProgramWasKilled)
{
    RUN_AS_ANOTHER_USER();
    struct Case {
        const char* book;
        const char* write;
        const char* count;
        bool savedWhileWritable;
    };
    const char* const uteis = "INSERT INTO uteis (nome, telefone) VALUES ('morto', '1')";
    const char* const diario = "INSERT INTO diario (assunto, texto, cript) VALUES ('morto', 'b', 'nao')";
    const Case cases[] = {
        {"cadastro.mdb", uteis, "SELECT count(*) FROM uteis WHERE nome = 'morto'", false},
        {"diario.mdb", diario, "SELECT count(*) FROM diario WHERE assunto = 'morto'", false},
        {"cadastro.mdb", uteis, "SELECT count(*) FROM uteis WHERE nome = 'morto'", true},
        {"diario.mdb", diario, "SELECT count(*) FROM diario WHERE assunto = 'morto'", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.book) + (c.savedWhileWritable ? ", saved while writable" : ", read-only when opened"));
        const QString name = QString::fromLatin1(c.book);
        const QByteArray path = QFile::encodeName(file(name));
        // The same book names come twice, so the main file goes along with both side files; a row
        // saved in an earlier case would spoil the count.
        for (const char* suffix : {"", "-wal", "-shm"})
            ::unlink((path + suffix).constData());
        {
            Database made = Database::openBook(name);
            ASSERT_TRUE(made.isOpen()) << made.lastError().toStdString();
        }
        if (c.savedWhileWritable) {
            killWhileOpen(name, QString::fromLatin1(c.write));
            // A log with content shows that the crash left the save outside the main file, which
            // is the state this case needs.
            ASSERT_GT(QFileInfo(file(name) + QStringLiteral("-wal")).size(), 0);
            // Only the main file changes its mode; the side files keep the one they had when the
            // program was killed.
            ASSERT_EQ(::chmod(path.constData(), 0400), 0);
        } else {
            ASSERT_EQ(::chmod(path.constData(), 0400), 0);
            killWhileOpen(name, {});
            // Confirms the starting point: side files made for a book of mode 0400 were given that
            // mode as well.
            for (const char* suffix : {"-wal", "-shm"})
                ASSERT_EQ(modeOf(file(name) + QLatin1String(suffix)), 0400) << suffix;
        }
        // Opened twice, because the first opening may change what lies beside the book and the
        // second has to cope with that.
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            Database db = Database::openBook(name);
            ASSERT_TRUE(db.isOpen()) << db.lastError().toStdString();
            // One row where the save was made while writable: it has to be read out of the log,
            // though the book cannot be written. In the other cases nothing was saved, so the
            // count is zero.
            EXPECT_EQ(db.scalar(QString::fromLatin1(c.count)).toInt(), c.savedWhileWritable ? 1 : 0)
                << db.lastError().toStdString();
            EXPECT_FALSE(db.execute(QString::fromLatin1(c.write)));
            EXPECT_TRUE(db.lastError().contains(QStringLiteral("não pode ser alterado"))) << db.lastError().toStdString();
        }
    }
}

TEST_F(BookFiles, SettingsThatAreNotTheUsersOwnFileAreNeverUsed)
{
    QTemporaryDir elsewhere;
    const QString planted = elsewhere.filePath(QStringLiteral("corvane.ini"));
    // A well-formed settings file with a password, so it is refused for what kind of file it is
    // and not for its content.
    writeFile(planted, "[banco]\nsenha=uma-senha-que-outro-conhece\n");
    const QString ini = file(QStringLiteral("corvane.ini"));
    struct Case {
        const char* name;
        std::function<bool()> make;
        const char* expected;
    };
    const Case cases[] = {
        {"a link to another file", [&] { return QFile::link(planted, ini); }, "atalho"},
        {"a file of another user",
         [&] {
             if (::geteuid() != 0)
                 return false; // only root can give a file away
             writeFile(ini, "[banco]\nsenha=uma-senha-que-outro-conhece\n");
             return ::chown(QFile::encodeName(ini).constData(), 65534, 65534) == 0;
         },
         "outro usuário"},
        {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(ini).constData(), 0600) == 0; }, "não é um arquivo comum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the link, FIFO or file of the case before. For a link that is the link alone, so
        // the planted file stays.
        QFile::remove(ini);
        QFile::remove(file(QStringLiteral("cadastro.mdb")));
        if (!c.make()) {
            // Only root can set up the case of another user's file, so for others it is passed
            // over. A setup that fails otherwise is reported, so no case drops out unnoticed.
            if (::geteuid() != 0 && QString::fromLatin1(c.name).contains(QLatin1String("another user")))
                continue;
            ADD_FAILURE() << "could not set the case up";
            continue;
        }
        InstallationSettings::reload(); // must not hang on the FIFO
        const auto& s = InstallationSettings::instance();
        EXPECT_EQ(s.status(), InstallationSettings::Status::Unreadable);
        // The password must stay empty even though the linked file and the other user's file both
        // hold one.
        EXPECT_TRUE(s.password().isEmpty());
        EXPECT_TRUE(s.errorText().contains(QString::fromUtf8(c.expected))) << s.errorText().toStdString();
        // So no book is keyed with a password someone else knows.
        EXPECT_FALSE(Database::openBook(QStringLiteral("cadastro.mdb")).isOpen());
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("cadastro.mdb"))));
    }
    // Reading the settings through the link must not have changed the file at its end.
    EXPECT_EQ(fileHash(planted), QCryptographicHash::hash("[banco]\nsenha=uma-senha-que-outro-conhece\n",
                                                          QCryptographicHash::Sha256));
}

TEST_F(BookFiles, BooksAndSideFilesThatAreNotTheUsersOwnAreNeverOpened)
{
    fill(10);
    const QString password = InstallationSettings::instance().password();
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("alvo"));
    writeFile(target, "intacto");
    // Mode 0400 differs from the 0600 that the program gives its own files, so tightening done
    // through a link would show.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0400), 0);
    const QString real = elsewhere.filePath(QStringLiteral("real.mdb"));
    // A genuine book with the right password, so each refusal below comes from the kind or owner
    // of a file and not from its content.
    ASSERT_TRUE(QFile::copy(file(QStringLiteral("cadastro.mdb")), real));
    const QString path = file(QStringLiteral("outro.mdb"));
    struct Case {
        const char* name;
        std::function<bool()> make;
        const char* expected;
    };
    const Case cases[] = {
        {"a link to a book", [&] { return QFile::link(real, path); }, "atalho"},
        {"a FIFO", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }, "não é um arquivo comum"},
        {"a book of another user",
         [&] {
             return ::geteuid() == 0 && QFile::copy(real, path)
                 && ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
         },
         "outro usuário"},
        {"a link in place of its WAL",
         [&] { return QFile::copy(real, path) && QFile::link(target, path + QStringLiteral("-wal")); }, "atalho"},
        {"a link in place of its shared memory",
         [&] { return QFile::copy(real, path) && QFile::link(target, path + QStringLiteral("-shm")); }, "atalho"},
        // A second name of a file elsewhere: its mode and bytes are not the book's to change.
        {"a hard link in place of its WAL",
         [&] { return QFile::copy(real, path) && ::link(QFile::encodeName(target), QFile::encodeName(path + "-wal")) == 0; },
         "outro.mdb-wal\" é um vínculo"},
        {"a hard link in place of its shared memory",
         [&] { return QFile::copy(real, path) && ::link(QFile::encodeName(target), QFile::encodeName(path + "-shm")) == 0; },
         "outro.mdb-shm\" é um vínculo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the book and both side files, since a link left from one case would decide the
        // next. Removing a link, hard or symbolic, takes away that name and leaves the target.
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path + suffix);
        if (!c.make()) {
            if (::geteuid() != 0 && QString::fromLatin1(c.name).contains(QLatin1String("another user")))
                continue;
            ADD_FAILURE() << "could not set the case up";
            continue;
        }
        Database db = Database::open(path, password); // must not hang on the FIFO
        EXPECT_FALSE(db.isOpen());
        EXPECT_TRUE(db.lastError().contains(QString::fromUtf8(c.expected))) << db.lastError().toStdString();
        // Checked after each case, as a hard link shares its mode with the target: a chmod on the
        // side file would change both.
        EXPECT_EQ(modeOf(target), 0400);
    }
    EXPECT_EQ(fileHash(target), QCryptographicHash::hash("intacto", QCryptographicHash::Sha256));
}

TEST_F(BookFiles, LeftoversOfAnInterruptedFirstStartGoAtTheNextStart)
{
    const QString abandoned = file(QStringLiteral(".cadastro.mdb.novo-0badf00d"));
    const QString inProgress = file(QStringLiteral(".diario.mdb.novo-12345678"));
    // The book's rollback journal is among the leftovers: it has to go together with the file it
    // belongs to.
    for (const QString& p : {abandoned, abandoned + QStringLiteral("-journal"), inProgress})
        writeFile(p, "meio banco");
    // An hour old; the one another program is still building is locked.
    struct utimbuf old{::time(nullptr) - 3600, ::time(nullptr) - 3600};
    // All three get the same age, so the lock is the one thing that sets the file in progress
    // apart from the abandoned one.
    for (const QString& p : {abandoned, abandoned + QStringLiteral("-journal"), inProgress})
        ::utime(QFile::encodeName(p).constData(), &old);
    const int lock = ::open(QFile::encodeName(inProgress).constData(), O_RDONLY);
    // An flock belongs to the open file description, so it also holds against another open of the
    // same file within this process, as the clean-up below makes.
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);

    // No book is opened in this test: reading the settings again is what triggers the clean-up.
    InstallationSettings::reload();
    EXPECT_FALSE(QFile::exists(abandoned));
    EXPECT_FALSE(QFile::exists(abandoned + QStringLiteral("-journal")));
    EXPECT_TRUE(QFile::exists(inProgress));
    ::close(lock);
}

TEST_F(BookFiles, AProgramFolderOthersMayWriteIntoIsNamedAtStart)
{
    // Mode 0777 lets any user create or replace files in the folder, even where the files
    // themselves are private.
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0777), 0);
    InstallationSettings::reload();
    ::chmod(QFile::encodeName(folder()).constData(), 0700);
    const auto& s = InstallationSettings::instance();
    ASSERT_EQ(s.warnings().size(), 1);
    EXPECT_TRUE(s.warnings()[0].contains(QStringLiteral("outros usuários"))) << s.warnings()[0].toStdString();
    EXPECT_TRUE(s.ok()); // a warning, not a stop
    // Returning true lets the program go on, and the warning is shown once on the way.
    EXPECT_TRUE(s.reportProblem());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].style, 48);
}

TEST_F(BookFiles, ABookAnotherProgramKeepsLockedGivesTheBusyMessageAndTheEditStays)
{
    // A single row, so the record bound below and the subject read at the end are the same
    // appointment.
    fill(1);
    QProcess holder;
    holder.start(QStringLiteral(CORVANE_DB_HELPER), {QStringLiteral("hold")});
    ASSERT_TRUE(holder.waitForReadyRead(20000)) << holder.readAllStandardError().toStdString();
    // The helper prints "held" after BEGIN IMMEDIATE and an update have gone through, so from here
    // on it has the write lock.
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), QByteArray("held"));

    DataControl data;
    QLineEdit subject;
    data.bind(&subject, QStringLiteral("compromisso"));
    data.setDatabaseName(file(QStringLiteral("cadastro.mdb")));
    data.setRecordSource(QStringLiteral("agenda"));
    // Reading works in spite of the lock: in WAL mode a writer does not keep readers out.
    ASSERT_TRUE(data.refresh()) << data.lastError().toStdString();
    // Changes the bound box and not the record set; the update has to collect the value from
    // there.
    subject.setText(QStringLiteral("novo assunto"));
    Recordset& rs = data.recordset();
    EXPECT_FALSE(rs.update());
    EXPECT_EQ(rs.lastError(), QStringLiteral("O banco de dados está ocupado por outro programa. Tente novamente."));
    // The edit must stay open after the refusal, or the second update would have nothing left to
    // save.
    EXPECT_EQ(rs.editMode(), EditMode::InProgress);
    EXPECT_EQ(subject.text(), QStringLiteral("novo assunto"));

    // Once the other program is done, the same save goes through.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(20000));
    EXPECT_EQ(holder.exitCode(), 0) << holder.readAllStandardError().toStdString();
    // No field is set again and no refresh is made: the edit kept from the refused save is what
    // gets written.
    EXPECT_TRUE(rs.update()) << rs.lastError().toStdString();
    // Read through a separately opened handle, so the value comes from the book and not from the
    // record set's own buffer.
    EXPECT_EQ(book().scalar(QStringLiteral("SELECT compromisso FROM agenda")).toString(), QStringLiteral("novo assunto"));
}
