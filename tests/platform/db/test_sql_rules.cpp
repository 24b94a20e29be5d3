// How the books' queries compare text and dates, and that values typed by
// the user never change a statement.
#include "DbFixture.h"

#include "platform/db/LikePattern.h"

// Adds nothing to DbFixture; it lets these tests report under a suite name of their own.
class DbSqlRules : public DbFixture {};

TEST_F(DbSqlRules, LikeIgnoresCaseOfAccentedLettersToo)
{
    Database db = book();
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    // Text and pattern are both bound, so no SQL quoting stands between a row and LIKE. The two
    // date rows differ by the slash in front: 15/03/1970 does contain 5/03/ but not /05/03/.
    const Case cases[] = {
        {"D'ÁVILA", "%ávila%", true},
        {"Çapa", "ça%", true},
        {"SÃO PAULO", "são paulo", true},
        {"São Paulo", "sao paulo", false}, // accents still count
        {"Leão", "LEÃO", true},
        {"abc", "a_c", true},
        {"ábc", "_bc", true},
        {"05/03/1970", "%05/03/%", true},
        {"15/03/1970", "%/05/03/%", false},
        {"", "%", true},
        {"A Pagar", "A Receber", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " LIKE " + c.pattern);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT ? LIKE ?"), {QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)}).toInt(),
                  c.match ? 1 : 0);
    }
    // toInt() turns a null into 0, which would read as no match, so the null answer is checked by
    // itself.
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT NULL LIKE '%'")).isNull());
}

TEST_F(DbSqlRules, TextColumnsCompareAndSortWithoutRegardToCase)
{
    Database db = book();
    for (const char* name : {"zeca", "Álvaro", "alberto", "Beatriz", "átila", "ALICE"})
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO contatos (nome) VALUES (?)"), {QString::fromUtf8(name)}));
    // Accented letters sort among their plain ones: alb, ali, álv, áti. By code point Álvaro and
    // átila would both come after zeca.
    EXPECT_EQ(column(db, QStringLiteral("SELECT nome FROM contatos ORDER BY nome ASC")),
              QStringList({"alberto", "ALICE", "Álvaro", "átila", "Beatriz", "zeca"}));
    EXPECT_EQ(column(db, QStringLiteral("SELECT nome FROM contatos WHERE nome = ?"), {QStringLiteral("ÁLVARO")}),
              QStringList({"Álvaro"}));
    // Sorting Á next to A does not make them equal: the accent still tells alvaro from Álvaro.
    EXPECT_TRUE(column(db, QStringLiteral("SELECT nome FROM contatos WHERE nome = ?"), {QStringLiteral("alvaro")}).isEmpty());
}

TEST_F(DbSqlRules, YearAndMonthOfStoredDates)
{
    Database db = book();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT year(?)"), {QDate(2024, 5, 31)}).toInt(), 2024);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT month(?)"), {QDate(2024, 5, 31)}).toInt(), 5);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT month('29/02/1980')")).toInt(), 2);
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT year(NULL)")).isNull());
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT year('sem data')")).isNull());

    // The second row shares only the year with the first, the third only the month plus a
    // different year, so a query that dropped either condition would return two rows.
    addAppointment(db, QDate(2024, 5, 2), QStringLiteral("08:00"), QStringLiteral("maio"));
    addAppointment(db, QDate(2024, 6, 2), QStringLiteral("08:00"), QStringLiteral("junho"));
    addAppointment(db, QDate(2023, 5, 2), QStringLiteral("08:00"), QStringLiteral("outro ano"));
    EXPECT_EQ(column(db, QStringLiteral("SELECT compromisso FROM agenda WHERE year(data) = ? AND month(data) = ?"), {2024, 5}),
              QStringList({"maio"}));
}

TEST_F(DbSqlRules, QuotesAndWildcardsInValuesStayData)
{
    Database db = book();
    // This is 44 characters long, so left(50) below keeps it whole, quotes, semicolon and comment
    // marks included.
    const QString tricky = QStringLiteral("D'Ávila 100% \"sócia\"; DROP TABLE contatos --");
    auto rs = db.openRecordset(QStringLiteral("contatos"));
    for (const QString& name : {tricky, QStringLiteral("D'Ávila 1000 sócia"), QStringLiteral("Outra")}) {
        ASSERT_TRUE(rs->addNew());
        ASSERT_TRUE(rs->setValue(QStringLiteral("nome"), name.left(50)));
        ASSERT_TRUE(rs->update()) << rs->lastError().toStdString();
    }
    const QString stored = tricky.left(50);
    EXPECT_EQ(column(db, QStringLiteral("SELECT nome FROM contatos WHERE nome = ?"), {stored}), QStringList({stored}));
    // The user's text as a contained term: its % is matched literally, its * and ? as wildcards unless told not.
    auto containing = [&](const QString& text, Db::Wildcards wildcards) {
        // In SQL the escape character is a single backslash. The outer % signs are added after
        // likePattern() has run, so they stay wildcards while a % in the user's text does not.
        return column(db, QStringLiteral("SELECT nome FROM contatos WHERE nome LIKE ? ESCAPE '\\' ORDER BY nome"),
                      {QLatin1Char('%') + Db::likePattern(text, wildcards) + QLatin1Char('%')});
    };
    const QString other = QStringLiteral("D'Ávila 1000 sócia");
    // Were this % a wildcard, the name with 1000 would match as well.
    EXPECT_EQ(containing(QStringLiteral("ávila 100%"), Db::Wildcards::Keep), QStringList({stored}));
    EXPECT_EQ(containing(QStringLiteral("ávila 100*"), Db::Wildcards::Keep), QStringList({stored, other}));
    // Here ? stands for one character: the % of the first name, the last 0 of 1000 in the second.
    EXPECT_EQ(containing(QStringLiteral("ávila 100?"), Db::Wildcards::Keep), QStringList({stored, other}));
    EXPECT_EQ(containing(QStringLiteral("ávila 100*"), Db::Wildcards::Literal), QStringList());
    EXPECT_EQ(containing(QStringLiteral("\\"), Db::Wildcards::Keep), QStringList());
    rs->moveFirst();
    ASSERT_TRUE(rs->findFirst(QStringLiteral("nome = ?"), {stored}));
    EXPECT_FALSE(rs->noMatch());
    EXPECT_EQ(rs->value(QStringLiteral("nome")).toString(), stored);
    // Three rows in a table that still exists: the DROP inside the bound name never ran.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM contatos")).toInt(), 3);
}
