/*
 * Checks the psalms table of the book file and the ways in which an existing file is brought up to
 * date or left alone. Opening a book moves it to the current schema version and rewords old
 * verses, while refreshVerses compares the table with the shipped verses and replaces them, or
 * reports that nothing was needed or that it failed. Most tests first spoil the book with direct
 * SQL, then reopen or refresh it and count or read the rows. The last two go through the plug-in's
 * Run, which returns a non-empty reason and loads no form when it cannot start.
 */
#include "SalmosFixture.h"

#include "plugins/psalms/CrPSal.h"
#include "plugins/psalms/SalmosBook.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <QFile>
#include <map>

using SalmosBookTest = SalmosFixture;

TEST_F(SalmosBookTest, ShippedPsalmsAreWholeAndNumberedThroughTheBook)
{
    Database db = Database::openBook(QStringLiteral("sm.mdb"));
    ASSERT_TRUE(db.isOpen()) << db.lastError().toStdString();
    // The order by psalm and verse is what lets the loop check both numberings in a single pass.
    auto rs = db.openRecordset(QStringLiteral("select salmo, verso, numero, texto from salmos order by salmo, verso"));
    ASSERT_TRUE(rs->isOpen()) << rs->lastError().toStdString();
    std::map<int, int> verses;
    int numero = 0;
    int lastPsalm = 0;
    for (; !rs->isEOF(); rs->moveNext()) {
        const int salmo = rs->value(QStringLiteral("salmo")).toInt();
        const int verso = rs->value(QStringLiteral("verso")).toInt();
        ++numero;
        ASSERT_EQ(rs->value(QStringLiteral("numero")).toInt(), numero) << salmo << ":" << verso;
        ASSERT_FALSE(rs->value(QStringLiteral("texto")).toString().trimmed().isEmpty()) << salmo << ":" << verso;
        // The map starts a new psalm at 0, so its first row must be verse 1 and each later row one
        // more. A gap, a duplicate or a psalm that starts at verse 2 stops here.
        ASSERT_EQ(verso, ++verses[salmo]) << "psalm " << salmo;
        lastPsalm = salmo;
    }
    ASSERT_GT(lastPsalm, 0);
    // Slices land in order: psalms 1 to the last shipped, each with every verse of the source.
    ASSERT_EQ(int(verses.size()), lastPsalm);
    for (const auto& [salmo, count] : verses)
        EXPECT_EQ(count, sourceVerseCounts().at(salmo - 1)) << "psalm " << salmo;
    EXPECT_EQ(numero, SalmosBook::shippedVerseCount());
    // The total of 150 is only required once the flag says that the whole book is shipped; until
    // then the checks above accept a shorter run of psalms.
    if (kAllPsalmsShipped) {
        EXPECT_EQ(lastPsalm, 150);
    }
}

TEST_F(SalmosBookTest, TheDivineNameReadsAsANameAndOlderBooksGetTheWording)
{
    // Opens the book anew on each call, since the update under test happens at the opening, and
    // checks that the version has reached the current one before reading the verse.
    auto verse = [](int numero) {
        Database db = Database::openBook(QStringLiteral("sm.mdb"));
        EXPECT_EQ(db.schemaVersion(), Db::bookVersion(db.path()));
        return db.scalar(QStringLiteral("select texto from salmos where numero = ?"), {numero}).toString();
    };
    {
        Database db = Database::openBook(QStringLiteral("sm.mdb"));
        // "Já" is left only as the adverb ("Já não...").
        auto verses = [&](const char* words) {
            // The adverb is cut out before the search, so a verse with "Já não" counts only if
            // "Já" also stands elsewhere in it. The result is a number of verses, not of
            // occurrences.
            return db.scalar(QStringLiteral("select count(*) from salmos where instr(replace(texto, 'Já não', ''), ?) > 0"),
                             {QString::fromUtf8(words)}).toInt();
        };
        EXPECT_EQ(verses("Já"), 0);
        EXPECT_EQ(verses("Aleluia!"), 22);
        // The call that opens psalms 148 to 150 reads the same in each.
        EXPECT_EQ(verses("Louvai a Javé!"), 0);
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from salmos where instr(texto, 'Já não') > 0")).toInt(), 4);
    }
    EXPECT_EQ(verse(2461), QStringLiteral("Tudo o que tem fôlego louve a Javé! Aleluia!"));
    EXPECT_EQ(verse(965).contains(QStringLiteral("Javé é o seu nome!")), true);
    const QString psalm149 = QStringLiteral("Cantai a Javé um cântico novo, o seu louvor na assembleia dos fiéis.");
    EXPECT_EQ(verse(2447), QStringLiteral("Aleluia! ") + psalm149);

    // A book made before the new wording, with the same verse count, gets it once.
    {
        // Puts old wording back and lowers the version. The number of verses stays the same, so a
        // replacement by count cannot be what repairs them. The block closes the connection, and
        // the next call of verse opens the book and brings the update.
        Database db = Database::openBook(QStringLiteral("sm.mdb"));
        ASSERT_TRUE(db.execute(QStringLiteral("update salmos set texto = 'Tudo o que tem fôlego louve a Já! Louvai a Já!' "
                                              "where numero = 2461")));
        ASSERT_TRUE(db.execute(QStringLiteral("update salmos set texto = 'Louvai a Já! Louvai a Deus no seu santuário! "
                                              "Louvai-o nos seus céus pelos seus feitos poderosos!' where numero = 2456")));
        // Belongs to neither wording. It would be lost if the update wrote whole verses instead of
        // changing the old phrases.
        ASSERT_TRUE(db.execute(QStringLiteral("update salmos set texto = 'outro texto' where numero = 2455")));
        ASSERT_TRUE(db.execute(QStringLiteral("PRAGMA user_version = 3")));
    }
    EXPECT_EQ(verse(2461), QStringLiteral("Tudo o que tem fôlego louve a Javé! Aleluia!"));
    EXPECT_TRUE(verse(2456).startsWith(QStringLiteral("Aleluia! Louvai a Deus")));
    EXPECT_EQ(verse(2455), QStringLiteral("outro texto"));   // only the old words are replaced

    // A book that already had that wording gets the call of psalm 149 once too.
    {
        Database db = Database::openBook(QStringLiteral("sm.mdb"));
        ASSERT_TRUE(db.execute(QStringLiteral("update salmos set texto = ? where numero = 2447"),
                               {QStringLiteral("Louvai a Javé! ") + psalm149}));
        // Starts one version later than the case above, so only the later step is left to run: the
        // opening "Louvai a Javé!" of verse 2447 becomes "Aleluia!".
        ASSERT_TRUE(db.execute(QStringLiteral("PRAGMA user_version = 4")));
    }
    EXPECT_EQ(verse(2447), QStringLiteral("Aleluia! ") + psalm149);
    EXPECT_EQ(verse(2455), QStringLiteral("outro texto"));
    Database db = Database::openBook(QStringLiteral("sm.mdb"));
    // Verse 2455 still holds its foreign text, yet the book counts as current: a changed text
    // alone does not make refreshVerses replace the table.
    EXPECT_EQ(SalmosBook::refreshVerses(db), SalmosBook::Refresh::Current);
}

TEST_F(SalmosBookTest, AnOlderBookGetsTheShippedVersesAndKeepsItsPreferences)
{
    setPrefs(QStringLiteral("Serif"), QStringLiteral("Negrito"), QStringLiteral("14"), QStringLiteral(" 255"),
             QStringLiteral(" 0"), QStringLiteral("especificado"), QStringLiteral("7"));
    Database db = Database::openBook(QStringLiteral("sm.mdb"));
    // Two ways to differ from the shipped book: too few verses, with only psalm 1 left, and one
    // verse too many. The second round starts from the table that the first one restored.
    for (const char* older : {"delete from salmos where salmo > 1",
                              "insert into salmos (salmo, verso, numero, texto) values (1, 999, 99999, 'extra')"}) {
        ASSERT_TRUE(db.execute(QString::fromLatin1(older)));
        EXPECT_EQ(SalmosBook::refreshVerses(db), SalmosBook::Refresh::Replaced) << older;
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from salmos")).toInt(), SalmosBook::shippedVerseCount());
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from salmos where verso = 999")).toInt(), 0);
    }
    // A refresh right after a replacement must find nothing to do; otherwise the verses would be
    // written again on every start.
    EXPECT_EQ(SalmosBook::refreshVerses(db), SalmosBook::Refresh::Current);
    // Joins all fields to compare the row at once. In SQL a null in any part makes the whole
    // result null, so a lost field shows too, and the leading spaces of the colours must survive.
    EXPECT_EQ(db.scalar(QStringLiteral("select fonte || '|' || estilo || '|' || tamanho || '|' || cor || '|' || fundo || "
                                       "'|' || abertura || '|' || salmo from prefs"))
                  .toString(),
              QStringLiteral("Serif|Negrito|14| 255| 0|especificado|7"));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from prefs")).toInt(), 1);
}

TEST_F(SalmosBookTest, AFailedReplacementKeepsTheOldVerses)
{
    Database db = Database::openBook(QStringLiteral("sm.mdb"));
    ASSERT_TRUE(db.execute(QStringLiteral("delete from salmos where salmo > 1")));
    const int kept = db.scalar(QStringLiteral("select count(*) from salmos")).toInt();
    // The trigger refuses each insert, so the replacement breaks after it has begun. The count
    // below shows that the old verses are still there, and the trigger's message must reach the
    // caller through the second argument.
    ASSERT_TRUE(db.execute(QStringLiteral("create trigger recusa before insert on salmos "
                                          "begin select raise(abort, 'recusado'); end")));
    QString why;
    EXPECT_EQ(SalmosBook::refreshVerses(db, &why), SalmosBook::Refresh::Failed);
    EXPECT_TRUE(why.contains(QStringLiteral("recusado"))) << why.toStdString();
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from salmos")).toInt(), kept);
}

TEST_F(SalmosBookTest, ADamagedBookStopsTheRunWithItsReasonAndIsNeverReplaced)
{
    const QByteArray garbage(8192, 'x');
    {
        // Opening for writing alone empties the file first, so it ends up with nothing but these
        // bytes. The block closes it, which flushes them before the plug-in reads the book.
        QFile f(file(QStringLiteral("sm.mdb")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    CrPSal plugin;
    const QString result = plugin.Run(std::make_shared<Ipc::HostForm>(QStringLiteral("nenhum"), QStringLiteral("FormSol")));
    EXPECT_FALSE(result.isEmpty());
    EXPECT_EQ(Forms::loaded<frmSalmo>(), nullptr);
    QFile f(file(QStringLiteral("sm.mdb")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compares every byte, so even a header written into the damaged file would be noticed.
    EXPECT_EQ(f.readAll(), garbage);
}

TEST_F(SalmosBookTest, AMissingMainProgramStopsTheRun)
{
    // The reader starts the main program at its load, so without that file the run must stop
    // before a form exists. Identify does not depend on it and still gives the name.
    ASSERT_TRUE(QFile::remove(file(QStringLiteral("Corvane"))));
    CrPSal plugin;
    EXPECT_EQ(plugin.Identify(), QStringLiteral("Salmos"));
    EXPECT_FALSE(plugin.Run(std::make_shared<Ipc::HostForm>(QStringLiteral("nenhum"), QStringLiteral("FormSol"))).isEmpty());
    EXPECT_EQ(Forms::loaded<frmSalmo>(), nullptr);
}
