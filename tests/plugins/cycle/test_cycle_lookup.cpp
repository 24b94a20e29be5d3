// The daily cycle's lookups over a fresh book, and the rows it ships.
#include "plugins/cycle/CycleLookup.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/CorvaneFixture.h"

// Checks the period lookups against a newly opened book, both through the lookup functions and by
// reading the tables directly. Every test gets its own connection, opened after the base fixture
// is set up and closed before it is torn down. The computed week table, the stored rows and the
// lookup by time and weekday must agree, and letters must be matched literally. The last test
// reopens the book to see that missing rows are filled in without touching existing ones.
class CycleLookupTest : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        db = Database::openBook(QStringLiteral("cadastro.mdb"));
        ASSERT_TRUE(db.isOpen()) << db.lastError().toStdString();
    }
    void TearDown() override
    {
        db.close();
        CorvaneFixture::TearDown();
    }
    QString letterAt(const QTime& t, int weekday)
    {
        // A missing period becomes the word "nenhum", so that hits and misses can stand in the
        // same table of expected strings.
        const auto p = CycleLookup::findPeriod(db, t, weekday);
        return p ? p->letter : QStringLiteral("nenhum");
    }
    Database db;
};

TEST_F(CycleLookupTest, TheShippedRowsAreTheWeekTable)
{
    // The table as the window shows it: one string per slot, Sunday first.
    const char* const rows[] = {"GCFBEAD", "ADGCFBE", "BEADGCF", "CFBEADG", "DGCFBEA", "EADGCFB", "FBEADGC"};
    const char* const captions[] = {"00:00 / 03:24", "03:25 / 06:50", "06:51 / 10:16", "10:17 / 13:40",
                                 "13:41 / 17:07", "17:08 / 20:33", "20:34 / 23:59"};
    for (int slot = 0; slot < 7; ++slot) {
        EXPECT_EQ(CycleLookup::slotCaption(slot), QLatin1String(captions[slot]));
        for (int day = 1; day <= 7; ++day)
            EXPECT_EQ(CycleLookup::tableLetter(day, slot), QLatin1Char(rows[slot][day - 1])) << slot << " " << day;
    }
    // Each weekday starts three letters after the one before.
    for (int day = 1; day < 7; ++day)
        EXPECT_EQ((CycleLookup::tableLetter(day + 1, 0).unicode() - u'A' + 7 - (CycleLookup::tableLetter(day, 0).unicode() - u'A')) % 7, 3);

    auto rs = db.openRecordset(QStringLiteral("select periodo, start, finish, dayweek from oraculo2 order by dayweek, start"));
    int count = 0;
    for (; !rs->isEOF(); rs->moveNext(), ++count) {
        // The query sorts by day and then start, so the running count gives both: row 10 is day 2,
        // slot 3. A missing or doubled row would shift all that follow.
        const int day = count / 7 + 1, slot = count % 7;
        EXPECT_EQ(rs->value(QStringLiteral("dayweek")).toInt(), day);
        EXPECT_EQ(rs->value(QStringLiteral("periodo")).toString(), QString(CycleLookup::tableLetter(day, slot)));
        EXPECT_EQ(rs->value(QStringLiteral("start")).toTime(), CycleLookup::slotStart(slot));
        EXPECT_EQ(rs->value(QStringLiteral("finish")).toTime(), CycleLookup::slotFinish(slot));
    }
    // Seven days of seven slots; without this count an empty table would pass the loop unnoticed.
    EXPECT_EQ(count, 49);
    // Stored as whole minutes.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from oraculo2 where start like '__:__:00' and finish like '__:__:00'")).toInt(), 49);

    auto texts = db.openRecordset(QStringLiteral("select periodo from oraculo1 order by periodo"));
    QStringList letters;
    for (; !texts->isEOF(); texts->moveNext())
        letters << texts->value(0).toString();
    EXPECT_EQ(letters, (QStringList{"A", "B", "C", "D", "E", "F", "G", "R"}));
}

TEST_F(CycleLookupTest, BothEndsBelongToTheSlotAndSecondsAreDropped)
{
    const struct {
        QTime time;
        int weekday;
        const char* letter;
    } cases[] = {
        {QTime(0, 0, 0), 1, "G"},    {QTime(3, 24, 0), 1, "G"},  {QTime(3, 24, 30), 1, "G"},
        {QTime(3, 24, 59), 1, "G"},  {QTime(3, 25, 0), 1, "A"},  {QTime(13, 40, 0), 4, "E"},
        {QTime(13, 41, 0), 4, "F"},  {QTime(17, 7, 59), 4, "F"}, {QTime(23, 59, 59), 7, "C"},
        {QTime(12, 0, 0), 8, "nenhum"}, {QTime(), 1, "nenhum"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(letterAt(c.time, c.weekday), QLatin1String(c.letter)) << c.time.toString().toStdString() << " " << c.weekday;

    const auto p = CycleLookup::findPeriod(db, QTime(3, 24, 30), 1);
    ASSERT_TRUE(p);
    // The result carries the bounds of the whole slot, not the time that was asked for.
    EXPECT_EQ(p->start, QTime(0, 0));
    EXPECT_EQ(p->finish, QTime(3, 24));
}

TEST_F(CycleLookupTest, SundayIsOneAndSaturdaySeven)
{
    // These dates are a Sunday, a Wednesday and a Saturday. QDate itself counts from Monday as 1
    // to Sunday as 7, so its number cannot be used directly.
    EXPECT_EQ(CycleLookup::weekdayNumber(QDate(2004, 3, 14)), 1);
    EXPECT_EQ(CycleLookup::weekdayNumber(QDate(2004, 3, 17)), 4);
    EXPECT_EQ(CycleLookup::weekdayNumber(QDate(2004, 3, 20)), 7);
}

TEST_F(CycleLookupTest, TheLetterIsDataNeverPattern)
{
    // The stored letter is a capital R, so this also shows that case does not matter.
    const auto r = CycleLookup::periodText(db, QStringLiteral("r"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->startsWith(QStringLiteral("O Ciclo Diário dos 7 Períodos")));
    ASSERT_TRUE(CycleLookup::periodText(db, QStringLiteral("D")));
    EXPECT_TRUE(CycleLookup::periodText(db, QStringLiteral("D"))->startsWith(QStringLiteral("Período D")));
    // Wildcards and quotes find nothing and break nothing.
    for (const char* odd : {"%", "_", "'", "' or '1'='1", "\\"}) {
        QString error;
        EXPECT_FALSE(CycleLookup::periodText(db, QString::fromLatin1(odd), &error)) << odd;
        // The exact text tells a search that found nothing from a query that failed with some
        // other error.
        EXPECT_EQ(error, QStringLiteral("nenhum texto")) << odd;
    }
    // A row whose periodo holds the letter among other text is found.
    ASSERT_TRUE(db.execute(QStringLiteral("delete from oraculo1 where periodo = 'B'")));
    ASSERT_TRUE(db.execute(QStringLiteral("insert into oraculo1 (periodo, Texto) values ('Período b%', 'texto b')")));
    EXPECT_EQ(CycleLookup::periodText(db, QStringLiteral("B")).value_or(QString()), QStringLiteral("texto b"));
    // Here the percent sign is part of the stored text and has to match as itself.
    EXPECT_EQ(CycleLookup::periodText(db, QStringLiteral("b%")).value_or(QString()), QStringLiteral("texto b"));
}

TEST_F(CycleLookupTest, ABookMadeBeforeTheRowsGetsThemOnceAndKeepsItsOwn)
{
    // Imitates an older book: one table empty, the other holding a single row of the user's, and
    // the version set back so that the next opening upgrades it.
    ASSERT_TRUE(db.execute(QStringLiteral("delete from oraculo1")));
    ASSERT_TRUE(db.execute(QStringLiteral("delete from oraculo2")));
    ASSERT_TRUE(db.execute(QStringLiteral("insert into oraculo2 (periodo, start, finish, dayweek) values ('Z', '00:00:00', '23:59:00', 1)")));
    ASSERT_TRUE(db.execute(QStringLiteral("PRAGMA user_version = 1")));
    db.close();

    db = Database::openBook(QStringLiteral("cadastro.mdb"));
    ASSERT_TRUE(db.isOpen()) << db.lastError().toStdString();
    EXPECT_EQ(db.schemaVersion(), Db::bookVersion(db.path()));
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from oraculo1")).toInt(), 8);
    // A table the user filled is left alone.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from oraculo2")).toInt(), 1);
    // The shipped table has C for Sunday noon, so Z proves that the answer comes from the user's
    // row.
    EXPECT_EQ(letterAt(QTime(12, 0), 1), QStringLiteral("Z"));

    // Opening again runs nothing twice.
    db.close();
    db = Database::openBook(QStringLiteral("cadastro.mdb"));
    // Still 8; a second filling would have made it 16.
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from oraculo1")).toInt(), 8);
}
