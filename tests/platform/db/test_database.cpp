// Opening and creating the books: schemas, encryption, refusal of wrong keys
// and damaged files, stored queries, and several programs on one book.
#include "DbFixture.h"

#include "platform/services/Settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <vector>

namespace {

// Hashes the whole content, so comparing two results shows whether an attempt to open a book
// changed a single byte. A file that can't be read gives an empty array, while an existing empty
// file still gives a 32-byte digest.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Reads the 16 bytes where an unencrypted SQLite file holds its signature. A shorter file gives
// just the bytes it has, and a missing one gives an empty array, which the encryption test uses to
// show that a book does not exist yet.
QByteArray header(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(16) : QByteArray();
}

} // namespace

// Adds nothing to the fixture; the separate class gives these tests a suite name of their own.
class DbDatabase : public DbFixture {};

TEST_F(DbDatabase, MissingBooksAreCreatedWithTheirTablesAndDefaultRows)
{
    struct Case {
        const char* file;
        QStringList tables;
    };
    // Table names stand in case-insensitive order to match the query's COLLATE NOCASE: checkN,
    // Config, contabilidade. In plain byte order Config would come first, because capitals sort
    // before small letters.
    const Case cases[] = {
        {"cadastro.mdb", {"agenda", "astros", "bancos", "cartoes", "checkN", "Config", "contabilidade", "contatos",
                          "oraculo1", "oraculo2", "portfolio", "som", "uteis"}},
        {"diario.mdb", {"diario"}},
        {"sm.mdb", {"prefs", "salmos"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Database db = book(QString::fromLatin1(c.file));
        // bookVersion gets the full path here and the bare file name in
        // EachBookIsKnownByItsOwnMark, so it has to cope with both.
        EXPECT_EQ(db.schemaVersion(), Db::bookVersion(db.path()));
        // The filter leaves out SQLite's internal tables, such as sqlite_sequence. The comparison
        // is for the exact list, so adding a table to a book means adding it to the cases above as
        // well.
        QStringList tables = column(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                       "AND name NOT LIKE 'sqlite%' ORDER BY name COLLATE NOCASE"));
        EXPECT_EQ(tables, c.tables);
    }
    Database main = book();
    auto check = main.openRecordset(QStringLiteral("checkN"));
    EXPECT_EQ(check->recordCount(), 1);
    EXPECT_EQ(check->value(QStringLiteral("chkContas")), QVariant(true));
    auto config = main.openRecordset(QStringLiteral("Config"));
    EXPECT_EQ(config->recordCount(), 1);
    EXPECT_EQ(config->value(QStringLiteral("ativezoom")).toString(), QStringLiteral("Não"));
    // The reader's row as its options dialog shows at first; colours carry
    // the leading blank the dialog writes.
    Database psalms = book(QStringLiteral("sm.mdb"));
    EXPECT_EQ(psalms.scalar(QStringLiteral("SELECT count(*) FROM prefs")).toInt(), 1);
    // The columns are joined into one string so that a single comparison covers the row. In SQLite
    // a NULL operand makes the whole concatenation NULL, so a preference left without a default
    // fails here too.
    EXPECT_EQ(column(psalms, QStringLiteral("SELECT fonte || '|' || estilo || '|' || tamanho || '|' || cor || '|' || "
                                            "fundo || '|' || abertura || '|' || salmo FROM prefs")),
              QStringList{QStringLiteral("MS Sans Serif|Normal|10| 0| 16777215|aleatorio|23")});

    // No half-made file is left beside the books.
    const QStringList leftovers = QDir(folder()).entryList({QStringLiteral(".*novo*")}, QDir::Files | QDir::Hidden);
    // The names looked for begin with a dot and are hidden on Unix, so without QDir::Hidden the
    // list would come back empty whatever was in the folder.
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(' ').toStdString();
}

// Every field the windows bind or query, with the kind and the longest text
// they let through. A column narrower than its box loses the whole row on
// save; a field missing here is one some window reads and cannot find.
TEST_F(DbDatabase, EveryTableHoldsTheFieldsItsWindowsUse)
{
    using T = Db::FieldType;
    struct Field {
        const char* name;
        T type;
        // Stays 0 for the other kinds, and the size is compared for every field, so a non-text
        // column has to report 0 as well.
        int size = 0; // characters, for text
    };
    // The fields are matched by position, so their order here must be the order of the table's
    // columns.
    struct Table {
        const char* book;
        const char* name;
        std::vector<Field> fields;
    };
    const Table tables[] = {
        {"cadastro.mdb", "agenda",
         {{"codigo", T::AutoNumber}, {"data", T::Date}, {"hora", T::Text, 5}, {"compromisso", T::Text, 60},
          {"realizado", T::Text, 3}, {"detalhes", T::Text, 255}, {"cript", T::Text, 3}}},
        {"cadastro.mdb", "astros", {{"signo", T::Text, 20}, {"texto", T::Memo}, {"marca", T::Integer}}},
        {"cadastro.mdb", "checkN", {{"chkAtr", T::YesNo}, {"chkRec", T::YesNo}, {"chkContas", T::YesNo}}},
        {"cadastro.mdb", "contatos",
         {{"codigo", T::AutoNumber},    {"nome", T::Text, 50},        {"nick", T::Text, 17},
          {"nascimento", T::Text, 10},  {"idade", T::Integer},        {"signo", T::Text, 15},
          {"niver", T::YesNo},          {"profissao", T::Text, 40},   {"endereco", T::Text, 80},
          {"bairro", T::Text, 25},      {"cidade", T::Text, 30},      {"uf", T::Text, 2},
          {"cep", T::Text, 9},          {"país", T::Text, 25},        {"telddd", T::Text, 9},
          {"telresid", T::Text, 9},     {"celddd", T::Text, 9},       {"telcel", T::Text, 9},
          {"teltrabddd", T::Text, 9},   {"teltrab", T::Text, 9},      {"ramal", T::Text, 4},
          {"faxdddResid", T::Text, 9},  {"faxResid", T::Text, 9},     {"faxdddTrab", T::Text, 9},
          {"faxTrab", T::Text, 9},      {"Firma", T::Text, 50},       {"EnderFirma", T::Text, 80},
          {"BairFirma", T::Text, 25},   {"CidFirma", T::Text, 30},    {"ufFirma", T::Text, 2},
          {"cepFirma", T::Text, 9},     {"PaisFirma", T::Text, 25},   {"email", T::Text, 50},
          {"uin", T::Text, 8},          {"hp", T::Text, 80},          {"interesses", T::Text, 255},
          {"comentario", T::Text, 255}, {"maladireta", T::YesNo},     {"foto", T::Blob}}},
        {"cadastro.mdb", "contabilidade",
         {{"data", T::Date}, {"referencia", T::Text, 50}, {"valor", T::Currency}, {"tipo", T::Text, 9},
          {"agente", T::Memo}, {"especie", T::Text, 8}, {"numero", T::Text, 15}, {"detalhes", T::Text, 255},
          {"banco", T::Text, 25}, {"cartao", T::Text, 25}}},
        {"cadastro.mdb", "bancos", {{"banco", T::Text, 25}}},
        {"cadastro.mdb", "cartoes", {{"cartao", T::Text, 25}}},
        {"cadastro.mdb", "Config",
         {{"slide", T::Integer}, {"fundojanela", T::Integer}, {"fundotela", T::Integer}, {"thumbs", T::Text, 25},
          {"ativezoom", T::Text, 3}}},
        {"cadastro.mdb", "portfolio",
         {{"id", T::AutoNumber}, {"titulo", T::Text, 255}, {"caminho", T::Memo}, {"legenda", T::Text, 255},
          {"nick", T::Memo}}},
        {"cadastro.mdb", "som", {{"nick", T::Memo}, {"som", T::Memo}}},
        {"cadastro.mdb", "uteis", {{"nome", T::Text, 30}, {"telefone", T::Text, 15}}},
        {"cadastro.mdb", "oraculo1", {{"periodo", T::Text, 50}, {"Texto", T::Memo}}},
        {"cadastro.mdb", "oraculo2",
         {{"periodo", T::Text, 1}, {"start", T::Time}, {"finish", T::Time}, {"dayweek", T::Integer}}},
        {"diario.mdb", "diario",
         {{"assunto", T::Memo}, {"data", T::Date}, {"hora", T::Time}, {"dayweek", T::Text, 20},
          {"local", T::Text, 25}, {"texto", T::Memo}, {"cript", T::Text, 3}}},
        {"sm.mdb", "salmos", {{"salmo", T::Integer}, {"verso", T::Integer}, {"numero", T::Integer}, {"texto", T::Memo}}},
        {"sm.mdb", "prefs",
         {{"fonte", T::Memo}, {"estilo", T::Text, 10}, {"tamanho", T::Memo}, {"cor", T::Text, 12},
          {"fundo", T::Text, 12}, {"abertura", T::Text, 15}, {"salmo", T::Memo}}},
    };
    for (const Table& t : tables) {
        Database db = book(QString::fromLatin1(t.book));
        const QString table = QString::fromUtf8(t.name);
        auto rs = db.openRecordset(table);
        // A fatal check, because the loop below relies on an open record set.
        ASSERT_TRUE(rs->isOpen()) << t.name << ": " << rs->lastError().toStdString();
        // Also fatal: the loop takes its index from the record set and uses it on the expected
        // list, so a table with more columns than listed would read past the end of the vector.
        ASSERT_EQ(rs->fieldCount(), int(t.fields.size())) << t.name;
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const Field& want = t.fields[size_t(i)];
            const QString name = QString::fromUtf8(want.name);
            SCOPED_TRACE(QStringLiteral("%1.%2").arg(table, name).toStdString());
            const Db::FieldInfo& got = rs->field(i);
            EXPECT_EQ(got.name, name);
            EXPECT_EQ(int(got.type), int(want.type));
            EXPECT_EQ(got.size, want.size);
            // Only text columns have a length limit to try out; for other kinds the name, type and
            // size checks are enough.
            if (want.type != T::Text)
                continue;
            // The database itself keeps the same limit, counted in letters
            // (an accented letter is one), for programs that bypass a record set.
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)")
                                    .arg(Db::quoteIdentifier(table), Db::quoteIdentifier(name));
            // 0xE3 is "ã", one letter but two bytes in UTF-8. For uf, with size 2, "ãã" must be
            // accepted although it takes four bytes, so a limit counted in bytes would fail here.
            // The insert fills a single column, which means that the table's other columns must
            // allow being left out.
            EXPECT_TRUE(db.execute(sql, {QString(want.size, QChar(0xE3))})) << db.lastError().toStdString();
            // One letter over the limit, so "ããã" for uf, must be refused by the table itself,
            // since this statement goes through no record set.
            EXPECT_FALSE(db.execute(sql, {QString(want.size + 1, QChar(0xE3))}));
        }
    }
}

TEST_F(DbDatabase, BooksWithAPasswordAreEncryptedOnDisk)
{
    const QString path = file(QStringLiteral("cadastro.mdb"));
    {
        // The inner scope ends this handle before the file's raw bytes are examined below.
        Database db = book();
        addAppointment(db, QDate(2004, 3, 17), QStringLiteral("08:30"), QStringLiteral("dentista"));
    }
    // The length is given so that the closing zero byte counts. Built from the literal alone, the
    // array would stop at that zero and hold 15 bytes, and this inequality would then pass even
    // for an unencrypted file.
    EXPECT_NE(header(path), QByteArray("SQLite format 3\0", 16));
    EXPECT_EQ(header(file(QStringLiteral("sm.mdb"))), QByteArray()); // not made yet
    book(QStringLiteral("sm.mdb"));
    // The psalms book is made without a password, so it begins with the ordinary SQLite signature.
    // This also shows that header() can recognise one, which gives the inequality above its
    // meaning.
    EXPECT_EQ(header(file(QStringLiteral("sm.mdb"))), QByteArray("SQLite format 3\0", 16));

    // Without the key the file is no database.
    Database plain = Database::open(path, QString());
    EXPECT_FALSE(plain.isOpen());
    EXPECT_TRUE(plain.lastError().contains(path)) << plain.lastError().toStdString();

    // findExecutable returns an empty string when the program is not on the path; in that case
    // just this check is left out and the test goes on.
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (!sqlite.isEmpty()) {
        QProcess p;
        p.start(sqlite, {path, QStringLiteral(".tables")});
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_NE(p.exitCode(), 0);
        EXPECT_FALSE(p.readAllStandardOutput().contains("agenda"));
    }
    // The SQLCipher shell reads it with the password (given on its input, not its command line).
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    // GTEST_SKIP leaves the test at once, so checks that do not need this shell have to stay above
    // it.
    if (shell.isEmpty())
        GTEST_SKIP() << "sqlcipher shell not installed";
    QProcess p;
    p.start(shell, {path});
    ASSERT_TRUE(p.waitForStarted());
    p.write(QStringLiteral("PRAGMA key = '%1';\nSELECT compromisso FROM agenda;\n")
                .arg(InstallationSettings::instance().password())
                .toUtf8());
    // Closing the channel gives the shell its end of input. Otherwise it would go on waiting for
    // more statements and the wait below would run out.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_TRUE(p.readAllStandardOutput().contains("dentista"));
}

TEST_F(DbDatabase, WrongKeysAndBadFilesAreRefusedAndLeftUntouched)
{
    const QString password = InstallationSettings::instance().password();
    {
        Database db = book();
        // Several hundred rows make the file large enough for its middle to lie well past the
        // first page, where the damage is placed further down.
        for (int i = 0; i < 400; ++i)
            addAppointment(db, QDate(2004, 1, 1).addDays(i), QStringLiteral("10:00"), QStringLiteral("compromisso %1").arg(i));
    }
    QFile::copy(file(QStringLiteral("cadastro.mdb")), file(QStringLiteral("damaged.mdb")));
    {
        // A run of garbage in the middle of the file, away from its first page.
        QFile f(file(QStringLiteral("damaged.mdb")));
        // ReadWrite keeps the existing content, so the garbage replaces bytes in place and the
        // file keeps its length. WriteOnly alone would empty the file first.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        f.write(QByteArray(3000, '\x5a'));
    }
    // Creates the file, or empties an existing one, and fills it with exactly these bytes. The
    // file object closes on return, so the content is on disk before a book is opened from it.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(file(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    };
    write(QStringLiteral("texto.mdb"), QByteArray("isto não é um banco de dados\n").repeated(100));
    write(QStringLiteral("vazio.mdb"), QByteArray());
    // Keeps just the first 16 bytes of a real encrypted book, too few for a database header.
    write(QStringLiteral("cortado.mdb"), header(file(QStringLiteral("cadastro.mdb"))));

    struct Case {
        const char* file;
        QString password;
        const char* expected;
    };
    // With a key, a full-sized file that does not decrypt looks the same whether the key is wrong
    // or the content was never a database, so the roughly 3100 bytes of text get the same message
    // as a wrong password. An empty file, a 16-byte stub and an encrypted book opened without a
    // key are reported as no database instead.
    const Case cases[] = {
        {"cadastro.mdb", QStringLiteral("outra senha"), "senha não confere"},
        {"texto.mdb", password, "senha não confere"},
        {"vazio.mdb", password, "não é um banco de dados"},
        {"cortado.mdb", password, "não é um banco de dados"},
        {"cadastro.mdb", QString(), "não é um banco de dados"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = file(QString::fromLatin1(c.file));
        const QByteArray before = fileHash(path);
        Database db = Database::open(path, c.password);
        EXPECT_FALSE(db.isOpen());
        EXPECT_TRUE(db.lastError().contains(path)) << db.lastError().toStdString();
        EXPECT_TRUE(db.lastError().contains(QString::fromUtf8(c.expected))) << db.lastError().toStdString();
        // The message may end up on screen or in a log, so the installation's password must not
        // appear in it.
        EXPECT_FALSE(db.lastError().contains(password));
        // A refused file must keep every byte; opening must not initialise the empty one or repair
        // the cut one.
        EXPECT_EQ(fileHash(path), before);
    }

    // Damage past the first page shows when the rows are read.
    const QString damaged = file(QStringLiteral("damaged.mdb"));
    const QByteArray before = fileHash(damaged);
    Database db = Database::open(damaged, password);
    // The damage may stop the opening or show up later, and either is accepted. The message is
    // taken from whichever object met it first: the database here, the record set below.
    bool failed = !db.isOpen();
    QString message = db.lastError();
    if (!failed) {
        // Sorting by a text column while selecting every field makes the query go through all 400
        // rows, damaged stretch included.
        auto rs = db.openRecordset(QStringLiteral("SELECT * FROM agenda ORDER BY compromisso"));
        // An open record set is not proof enough: rows could be missing, or an error could have
        // come up during the reading.
        failed = !rs->isOpen() || rs->recordCount() != 400 || !rs->lastError().isEmpty();
        message = rs->lastError();
        // This sets only the flag. The message stays the record set's, so the checks below still
        // require the record set itself to have reported the damage.
        if (db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QStringLiteral("ok"))
            failed = true;
    }
    EXPECT_TRUE(failed);
    EXPECT_TRUE(message.contains(damaged)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("danificado"))) << message.toStdString();
    // Closed before hashing, so that anything written on closing would show up as a difference.
    db.close();
    EXPECT_EQ(fileHash(damaged), before);
}

TEST_F(DbDatabase, ABookFromANewerProgramIsRefused)
{
    {
        Database db = book();
        // user_version is an integer in the SQLite header that is left to the application. The
        // value 99 stands for a schema later than this build knows, and the refusal must come from
        // that number alone, since the tables are unchanged.
        ASSERT_TRUE(db.execute(QStringLiteral("PRAGMA user_version = 99")));
    }
    Database db = Database::openBook(QStringLiteral("cadastro.mdb"));
    EXPECT_FALSE(db.isOpen());
    EXPECT_TRUE(db.lastError().contains(QStringLiteral("versão mais nova"))) << db.lastError().toStdString();
}

// Each kind of book carries a mark of its own in its file header; a book
// is known by it, so a later release may add tables, and a book made
// before the mark is known as it was then and marked.
TEST_F(DbDatabase, EachBookIsKnownByItsOwnMark)
{
    const char* const books[] = {"cadastro.mdb", "diario.mdb", "sm.mdb"};
    // Filled in the order of the names above: 0 is the main book, 1 the diary, 2 the psalms. The
    // {diary} placeholder below depends on that order.
    QList<qint64> marks;
    for (const char* name : books) {
        Database db = book(QString::fromLatin1(name));
        marks << db.scalar(QStringLiteral("PRAGMA application_id")).toLongLong();
    }
    // Zero is what SQLite reports for a file that was never marked, so it can't serve as a mark.
    EXPECT_NE(marks[0], 0);
    EXPECT_NE(marks[0], marks[1]);
    EXPECT_NE(marks[1], marks[2]);
    EXPECT_NE(marks[0], marks[2]);
    // The psalms book has no key: its mark is readable in the plain header.
    QFile psalms(file(QStringLiteral("sm.mdb")));
    ASSERT_TRUE(psalms.open(QIODevice::ReadOnly));
    const QByteArray head = psalms.read(100);
    // SQLite keeps application_id at offset 68 as four bytes, highest first: 00 00 01 02 would be
    // 258. The uchar casts matter where char is signed, as a byte of 0x80 or more would otherwise
    // spread its sign over the higher bits.
    const quint32 plain = (quint32(uchar(head[68])) << 24) | (quint32(uchar(head[69])) << 16)
                          | (quint32(uchar(head[70])) << 8) | quint32(uchar(head[71]));
    EXPECT_EQ(qint64(plain), marks[2]);

    struct Case {
        const char* name;
        const char* book;
        const char* change;      // SQL run on the book as this build made it ({next}: its mark's next generation)
        const char* refusal;     // nullptr: it opens
    };
    const Case cases[] = {
        {"made today, with a table a later release added", "cadastro.mdb", "CREATE TABLE lembretes (texto TEXT)", nullptr},
        {"psalms book with a table a later release added", "sm.mdb", "CREATE TABLE marcadores (salmo INTEGER)", nullptr},
        {"made before the mark", "cadastro.mdb", "PRAGMA application_id = 0", nullptr},
        {"psalms book made before the mark", "sm.mdb", "PRAGMA application_id = 0", nullptr},
        {"diary made before the mark", "diario.mdb", "PRAGMA application_id = 0", nullptr},
        {"lacking a table this build ships", "cadastro.mdb", "DROP TABLE checkN", nullptr},
        {"psalms book lacking its preferences", "sm.mdb", "DROP TABLE prefs", nullptr},
        {"marked by a newer release", "cadastro.mdb", "PRAGMA application_id = {next}", "versão mais nova"},
        {"psalms book marked by a newer release", "sm.mdb", "PRAGMA application_id = {next}", "versão mais nova"},
        {"the diary's book in the main book's place", "cadastro.mdb", "PRAGMA application_id = {diary}", "não é um banco de dados do programa"},
        {"another program's mark", "sm.mdb", "PRAGMA application_id = 1179402563", "não é um banco de dados do programa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.book);
        const QString path = file(name);
        // Each case starts from a newly made book. The -wal and -shm companions go too, since a
        // log left from the previous case does not belong to the new file.
        for (const char* side : {"", "-wal", "-shm"})
            QFile::remove(path + QLatin1String(side));
        // Declared outside the block and read before the change is applied, so it still holds the
        // original mark after a case has set the file's mark to 0.
        qint64 mark = 0;
        {
            Database made = book(name);
            mark = made.scalar(QStringLiteral("PRAGMA application_id")).toLongLong();
            // A change without placeholders passes through as it stands. {next} becomes this
            // book's mark plus one, and {diary} the mark collected from the diary above.
            const QString sql = QString::fromLatin1(c.change)
                                    .replace(QStringLiteral("{next}"), QString::number(mark + 1))
                                    .replace(QStringLiteral("{diary}"), QString::number(marks[1]));
            ASSERT_TRUE(made.execute(sql)) << made.lastError().toStdString();
            // Leaving write-ahead mode moves the log's content into the main file and removes the
            // log. The hash taken next then covers the change just made, and opening finds a
            // single complete file.
            ASSERT_TRUE(made.execute(QStringLiteral("PRAGMA journal_mode = DELETE")));
            made.close();
        }
        const QByteArray before = fileHash(path);

        Database db = Database::openBook(name);
        if (c.refusal) {
            EXPECT_FALSE(db.isOpen());
            EXPECT_TRUE(db.lastError().contains(QString::fromUtf8(c.refusal))) << db.lastError().toStdString();
            EXPECT_TRUE(db.lastError().contains(path)) << db.lastError().toStdString();
            // A book that is refused must not be re-marked or upgraded on the way.
            EXPECT_EQ(fileHash(path), before);
            continue;
        }
        ASSERT_TRUE(db.isOpen()) << db.lastError().toStdString();
        // For the books whose mark was set to 0 this shows that opening wrote the right one back;
        // for the others, that it was left alone.
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA application_id")).toLongLong(), mark);
        EXPECT_EQ(db.schemaVersion(), Db::bookVersion(name));
        // A table it lacked is made as a new book has it, shipped rows included.
        if (name == QLatin1String("cadastro.mdb")) {
            // For the case that dropped checkN this shows the table came back with its default row
            // and not merely empty; in the other cases the row was there all along.
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT chkContas FROM checkN")).toInt(), 1);
            EXPECT_GT(db.scalar(QStringLiteral("SELECT count(*) FROM oraculo1")).toInt(), 0);
        }
        if (name == QLatin1String("sm.mdb")) {
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM prefs")).toInt(), 1);
            // A lower bound is enough here; the exact number of verses is compared in the next
            // test.
            EXPECT_GT(db.scalar(QStringLiteral("SELECT count(*) FROM salmos")).toInt(), 2000);
        }
        db.close();
    }
}

// The psalms book without its verses is made whole again from what this
// build ships: every verse once.
TEST_F(DbDatabase, AMarkedPsalmsBookLackingItsVersesGetsThemOnce)
{
    int shipped = 0;
    {
        Database made = book(QStringLiteral("sm.mdb"));
        // Counted before the table is dropped, so the expectation follows what the build ships and
        // needs no edit when the verses change.
        shipped = made.scalar(QStringLiteral("SELECT count(*) FROM salmos")).toInt();
        ASSERT_TRUE(made.execute(QStringLiteral("DROP TABLE salmos")));
        made.close();
    }
    // The first opening restores the verses; the second must find them in place and add nothing.
    for (int opening = 0; opening < 2; ++opening) {
        Database db = book(QStringLiteral("sm.mdb"));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM salmos")).toInt(), shipped);
        // The two counts together rule out duplicates. Loading the verses twice would double the
        // plain count while the distinct count stayed at shipped.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(DISTINCT numero) FROM salmos")).toInt(), shipped);
        // DROP TABLE takes the table's indexes with it, so putting the rows back is not enough:
        // salmos_numero must exist again, and once.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'salmos_numero'")).toInt(), 1);
        db.close();
    }
}

TEST_F(DbDatabase, StoredQueriesAreViewsCreatedAndDeletedByName)
{
    Database db = book();
    addAppointment(db, QDate(2004, 3, 17), QStringLiteral("08:30"), QStringLiteral("dentista"));
    addAppointment(db, QDate(2004, 4, 1), QStringLiteral("09:00"), QStringLiteral("Dona D'Ávila"));
    // A view can't hold bound parameters, so the values are written into the SQL as literals; the
    // apostrophe in the name tests their quoting. Of the two rows, 17 March falls within the range
    // and 1 April matches by name only, hence the count of 2 below.
    const QString sql = QStringLiteral("SELECT * FROM agenda WHERE data BETWEEN %1 AND %2 OR compromisso = %3")
                            .arg(Db::sqlLiteral(QDate(2004, 3, 1)), Db::sqlLiteral(QDate(2004, 3, 31)),
                                 Db::sqlLiteral(QStringLiteral("Dona D'Ávila")));
    EXPECT_FALSE(db.deleteQueryDef(QStringLiteral("pAgenda"))); // none yet: reported, harmless
    ASSERT_TRUE(db.createQueryDef(QStringLiteral("pAgenda"), sql)) << db.lastError().toStdString();
    // A name already in use is refused; to change a stored query it has to be deleted first.
    EXPECT_FALSE(db.createQueryDef(QStringLiteral("pAgenda"), sql));
    auto rs = db.openRecordset(QStringLiteral("pAgenda"));
    EXPECT_EQ(rs->recordCount(), 2);
    // The stored query is a view, and the record set must say that it can't be edited.
    EXPECT_FALSE(rs->isUpdatable());

    // Neither the query text nor the name may carry a second statement. The row count below would
    // fail if either DROP had run.
    EXPECT_FALSE(db.createQueryDef(QStringLiteral("pOutra"), QStringLiteral("SELECT 1; DROP TABLE agenda")));
    EXPECT_FALSE(db.createQueryDef(QStringLiteral("p; DROP TABLE agenda"), QStringLiteral("SELECT 1")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM agenda")).toInt(), 2);

    // Releases the record set that reads from the view, because SQLite can refuse to drop an
    // object while a statement is still using the database.
    rs.reset();
    // The name is given in small letters on purpose: deletion ignores case, as SQLite does for
    // identifiers.
    ASSERT_TRUE(db.deleteQueryDef(QStringLiteral("pagenda"))) << db.lastError().toStdString();
    EXPECT_FALSE(db.hasQueryDef(QStringLiteral("pAgenda")));
    // Stored queries persist in the file between runs of the program.
    ASSERT_TRUE(db.createQueryDef(QStringLiteral("pAgenda"), sql));
    db.close();
    EXPECT_TRUE(book().hasQueryDef(QStringLiteral("pAgenda")));
}

TEST_F(DbDatabase, TwoProgramsWritingOneBookAtOnceBothSucceed)
{
    book(); // creates the file before the programs start
    QProcess a, b;
    // Each helper gets a row count and a letter. The letter begins the text of its rows, which
    // lets the counts at the end tell the writers apart.
    a.start(QStringLiteral(CORVANE_DB_HELPER), {QStringLiteral("write"), QStringLiteral("1500"), QStringLiteral("A")});
    b.start(QStringLiteral(CORVANE_DB_HELPER), {QStringLiteral("write"), QStringLiteral("1500"), QStringLiteral("B")});
    // This process writes meanwhile too.
    Database db = book();
    auto rs = db.openRecordset(QStringLiteral("agenda"));
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(rs->addNew());
        rs->setValue(QStringLiteral("compromisso"), QStringLiteral("C %1").arg(i));
        // While another process holds the write lock, update() has to wait for its turn; giving up
        // at once as busy would fail the test.
        ASSERT_TRUE(rs->update()) << rs->lastError().toStdString();
    }
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM agenda WHERE compromisso LIKE 'A %'")).toInt(), 1500);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM agenda WHERE compromisso LIKE 'B %'")).toInt(), 1500);
    // 1500 + 1500 + 300 = 3300, so no writer's rows were lost, repeated or overwritten by
    // another's.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM agenda")).toInt(), 3300);
}

TEST_F(DbDatabase, AKilledWriterLosesOnlyTheUpdateInFlight)
{
    book();
    QProcess p;
    p.start(QStringLiteral(CORVANE_DB_HELPER), {QStringLiteral("churn")});
    ASSERT_TRUE(p.waitForStarted());
    long committed = 0;
    // Output arrives in chunks that can end inside a number. After "41\n42\n4" committed is 42 and
    // "4" waits here; a following "3\n" completes it to 43.
    QByteArray pending;
    // The writer runs until it has reported at least 400 updates, so the kill lands in the middle
    // of steady work and not during start-up.
    while (committed < 400) {
        ASSERT_TRUE(p.waitForReadyRead(30000)) << p.readAllStandardError().toStdString();
        pending += p.readAllStandardOutput();
        const int nl = pending.lastIndexOf('\n');
        if (nl >= 0) {
            const QList<QByteArray> lines = pending.left(nl).split('\n');
            committed = lines.last().toLong();
            pending = pending.mid(nl + 1);
        }
    }
    ::kill(pid_t(p.processId()), SIGKILL);
    ASSERT_TRUE(p.waitForFinished(10000));
    // The writer may have reported more between the last read and the kill. The highest number
    // counts; a line cut short, such as "40" from "402", is smaller than what is already known and
    // is ignored, and an empty piece converts to 0.
    pending += p.readAllStandardOutput();
    for (const QByteArray& line : pending.split('\n'))
        if (line.toLong() > committed)
            committed = line.toLong();

    Database db = book();
    // The killed process had no chance to tidy up, so this opening is the one that has to recover
    // the file.
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    const long rows = db.scalar(QStringLiteral("SELECT count(*) FROM agenda WHERE compromisso LIKE 'churn %'")).toLongLong();
    const long slide = db.scalar(QStringLiteral("SELECT slide FROM Config")).toLongLong();
    // An update that was reported must have survived, and at most one more may exist: the one
    // committed just before the kill but not yet printed. If 412 was the last number, 412 or 413
    // rows are right, and the same bounds hold for slide.
    EXPECT_GE(rows, committed);
    EXPECT_LE(rows, committed + 1);
    EXPECT_GE(slide, committed);
    EXPECT_LE(slide, committed + 1);
    // The writer changes the single Config row in place, so an interrupted update must neither
    // remove it nor leave a second one.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Config")).toInt(), 1);
}
