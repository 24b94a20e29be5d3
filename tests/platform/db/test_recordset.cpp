// The record set as the books walk it: navigation, the cursor after adding,
// editing, cancelling and deleting, finding, and the value kinds.
#include "DbFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using Db::ErrorCode;

namespace {

// Since fill() gives later rows later dates, this order puts the last row filled first: three rows
// read c2, c1, c0.
const QString kOrdered = QStringLiteral("select * from agenda order by data desc, hora asc");

// The whole cursor state in one string, so a single comparison checks both ends and the position.
// The flags print as 0 or 1, and the position is zero-based, with -1 when there is no current
// record.
QString where(const Recordset& rs)
{
    return QStringLiteral("bof=%1 eof=%2 pos=%3").arg(rs.isBOF()).arg(rs.isEOF()).arg(rs.absolutePosition());
}

} // namespace

class DbRecordset : public DbFixture {
protected:
    // Each row falls one day after the previous one, starting on 1 March 2004, so no two rows tie
    // in kOrdered. Past 31 rows the day would run off the month and the date would be invalid.
    void fill(Database& db, int n)
    {
        for (int i = 0; i < n; ++i)
            addAppointment(db, QDate(2004, 3, 1 + i), QStringLiteral("08:00"), QStringLiteral("c%1").arg(i));
    }
};

TEST_F(DbRecordset, NavigatesEmptyOneRowAndManyRowSets)
{
    // Moves that need an argument have it fixed in the name, so a step carries only the operation
    // and what is expected of it.
    enum Op { Open, First, Last, Next, Prev, Move2, MoveBack5, Position1 };
    // `ok` is the expected return value and `state` the expected where() text after the move. A
    // step that expects failure also expects NoCurrentRecord.
    struct Step {
        Op op;
        bool ok;
        const char* state;
    };
    struct Case {
        int rows;
        QVector<Step> steps;
    };
    // Stepping off either end succeeds once and leaves no current record; only a further step the
    // same way fails. With three rows, Move2 goes from 0 to 2, while MoveBack5 from 1 overshoots,
    // stops before the first row and still returns true. Next from there lands on row 0. With no
    // rows, both ends are true at once and each move fails.
    const Case cases[] = {
        {0, {{Open, true, "bof=1 eof=1 pos=-1"}, {First, false, "bof=1 eof=1 pos=-1"}, {Last, false, "bof=1 eof=1 pos=-1"},
             {Next, false, "bof=1 eof=1 pos=-1"}, {Prev, false, "bof=1 eof=1 pos=-1"}}},
        {1, {{Open, true, "bof=0 eof=0 pos=0"}, {Next, true, "bof=0 eof=1 pos=-1"}, {Next, false, "bof=0 eof=1 pos=-1"},
             {Prev, true, "bof=0 eof=0 pos=0"}, {Prev, true, "bof=1 eof=0 pos=-1"}, {Prev, false, "bof=1 eof=0 pos=-1"},
             {Last, true, "bof=0 eof=0 pos=0"}}},
        {3, {{Open, true, "bof=0 eof=0 pos=0"}, {Move2, true, "bof=0 eof=0 pos=2"}, {Next, true, "bof=0 eof=1 pos=-1"},
             {Prev, true, "bof=0 eof=0 pos=2"}, {Position1, true, "bof=0 eof=0 pos=1"}, {MoveBack5, true, "bof=1 eof=0 pos=-1"},
             {Next, true, "bof=0 eof=0 pos=0"}, {Last, true, "bof=0 eof=0 pos=2"}, {First, true, "bof=0 eof=0 pos=0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        Database db = book();
        // The rows of the previous case would otherwise still be there and add to this one's
        // count.
        db.execute(QStringLiteral("DELETE FROM agenda"));
        fill(db, c.rows);
        // One set serves all steps of a case, because each expected state depends on where the
        // step before left the cursor.
        Recordset rs;
        for (const Step& s : c.steps) {
            bool ok = false;
            switch (s.op) {
            case Open: ok = rs.open(db, kOrdered); break;
            case First: ok = rs.moveFirst(); break;
            case Last: ok = rs.moveLast(); break;
            case Next: ok = rs.moveNext(); break;
            case Prev: ok = rs.movePrevious(); break;
            case Move2: ok = rs.move(2); break;
            case MoveBack5: ok = rs.move(-5); break;
            case Position1: ok = rs.setAbsolutePosition(1); break;
            }
            // The operation's number goes into the failure message, since the checks below are
            // shared by all the steps.
            SCOPED_TRACE(int(s.op));
            EXPECT_EQ(ok, s.ok) << rs.lastError().toStdString();
            EXPECT_EQ(where(rs), QString::fromLatin1(s.state));
            if (!s.ok) {
                EXPECT_EQ(rs.lastErrorCode(), ErrorCode::NoCurrentRecord);
            }
        }
        // Checked after the moves, so walking off the ends must not have changed the count.
        EXPECT_EQ(rs.recordCount(), c.rows);
    }
    // The order is the query's: newest first.
    Database db = book();
    // This reads the three rows left by the last case; c2 has the latest date, 3 March.
    auto rs = db.openRecordset(kOrdered);
    EXPECT_EQ(rs->value(QStringLiteral("compromisso")).toString(), QStringLiteral("c2"));
    // A bare table name opens as well as a query does, and a field that does not exist reads as an
    // invalid value instead of stopping the program.
    EXPECT_FALSE(db.openRecordset(QStringLiteral("agenda"))->value(QStringLiteral("semcampo")).isValid());
}

TEST_F(DbRecordset, ALargeTableIsReadOnlyAsFarAsNeeded)
{
    Database db = book();
    // The recursive query counts i from 1 to 5000 and dates each row i days after 1 January 2000.
    // The newest row is therefore c5000 and the oldest c1.
    ASSERT_TRUE(db.execute(QStringLiteral(
        "INSERT INTO agenda (data, hora, compromisso) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
        "SELECT date('2000-01-01', '+' || i || ' days'), '08:00', 'c' || i FROM n")));
    auto rs = db.openRecordset(kOrdered);
    // Opening may fetch just a handful of rows, and one step forward must still stay well short of
    // the whole table. The bounds are loose so that the size of a read-ahead block can change.
    EXPECT_LT(rs->loadedRowCount(), 10);
    EXPECT_EQ(rs->value(QStringLiteral("compromisso")).toString(), QStringLiteral("c5000"));
    ASSERT_TRUE(rs->moveNext());
    EXPECT_LT(rs->loadedRowCount(), 1000);

    // Writing through another set on the same connection does not wait on this one.
    auto other = db.openRecordset(QStringLiteral("agenda"));
    ASSERT_TRUE(other->addNew());
    other->setValue(QStringLiteral("compromisso"), QStringLiteral("novo"));
    ASSERT_TRUE(other->update()) << other->lastError().toStdString();
    // The write made the first set read its remaining rows at once. It holds 5000 and not 5001, so
    // the row just added through the other set is not in it.
    EXPECT_EQ(rs->loadedRowCount(), 5000);

    ASSERT_TRUE(rs->moveLast());
    // Positions count from zero, so the last of 5000 rows is 4999.
    EXPECT_EQ(rs->absolutePosition(), 4999);
    EXPECT_EQ(rs->value(QStringLiteral("compromisso")).toString(), QStringLiteral("c1"));

    // Left alone, a set finishes reading while the program is idle.
    auto idle = db.openRecordset(kOrdered);
    // The remaining rows arrive through the event loop, so the test has to keep processing events.
    // The 30-second limit turns a stalled load into a failure instead of an endless loop.
    QElapsedTimer t;
    t.start();
    while (!idle->isFullyLoaded() && t.elapsed() < 30000)
        QCoreApplication::processEvents();
    EXPECT_TRUE(idle->isFullyLoaded());
    // This set was opened after the insert, so it counts the 5000 generated rows plus the one
    // added.
    EXPECT_EQ(idle->loadedRowCount(), 5001);
}

TEST_F(DbRecordset, CursorAfterAddingEditingCancellingAndDeleting)
{
    Database db = book();
    addAppointment(db, QDate(2004, 3, 17), QStringLiteral("08:00"), QStringLiteral("A"));
    addAppointment(db, QDate(2004, 3, 17), QStringLiteral("09:00"), QStringLiteral("B"));
    addAppointment(db, QDate(2004, 3, 17), QStringLiteral("10:00"), QStringLiteral("C"));
    auto rs = db.openRecordset(QStringLiteral("select * from agenda order by hora"));
    // Reads whichever record is current at the time of the call, so it can be used again after
    // each move.
    auto subject = [&] { return rs->value(QStringLiteral("compromisso")).toString(); };
    // Starts on B, the middle row, so that a cursor wrongly sent to either end after an edit would
    // be noticed.
    ASSERT_TRUE(rs->moveNext());

    // A new record: the one current before it stays current; the new one joins the end.
    ASSERT_TRUE(rs->addNew());
    EXPECT_EQ(rs->editMode(), EditMode::Add);
    // While an addition is pending the cursor is on no stored row, and fields not yet set read as
    // invalid rather than showing B's values.
    EXPECT_EQ(rs->absolutePosition(), -1);
    EXPECT_FALSE(rs->value(QStringLiteral("compromisso")).isValid());
    rs->setValue(QStringLiteral("compromisso"), QStringLiteral("D"));
    // 07:00 would sort before A, yet the record is found last below: the set does not re-sort
    // after an addition.
    rs->setValue(QStringLiteral("hora"), QStringLiteral("07:00"));
    ASSERT_TRUE(rs->update()) << rs->lastError().toStdString();
    EXPECT_EQ(subject(), QStringLiteral("B"));
    EXPECT_EQ(rs->absolutePosition(), 1);
    EXPECT_EQ(rs->recordCount(), 4);
    ASSERT_TRUE(rs->moveLast());
    EXPECT_EQ(subject(), QStringLiteral("D"));
    // The key the database generated can be read from the same set, without opening it again.
    EXPECT_GT(rs->value(QStringLiteral("codigo")).toLongLong(), 3);

    // Cancelled addition and edit.
    rs->setAbsolutePosition(1);
    ASSERT_TRUE(rs->addNew());
    ASSERT_TRUE(rs->cancelUpdate());
    EXPECT_EQ(subject(), QStringLiteral("B"));
    EXPECT_EQ(rs->recordCount(), 4);
    ASSERT_TRUE(rs->edit());
    rs->setValue(QStringLiteral("compromisso"), QStringLiteral("B2"));
    // A pending value is visible through the set before it is written; cancelling brings the
    // stored one back.
    EXPECT_EQ(subject(), QStringLiteral("B2"));
    ASSERT_TRUE(rs->cancelUpdate());
    EXPECT_EQ(subject(), QStringLiteral("B"));
    // With no edit or addition pending, both update() and setValue() are refused.
    EXPECT_FALSE(rs->update());
    EXPECT_EQ(rs->lastErrorCode(), ErrorCode::UpdateWithoutEdit);
    EXPECT_FALSE(rs->setValue(QStringLiteral("compromisso"), QStringLiteral("x")));
    ASSERT_TRUE(rs->edit());
    rs->setValue(QStringLiteral("compromisso"), QStringLiteral("B2"));
    ASSERT_TRUE(rs->update());
    EXPECT_EQ(subject(), QStringLiteral("B2"));
    // Asks the database itself, since the set would show B2 even if nothing had been written.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM agenda WHERE compromisso = 'B2'")).toInt(), 1);

    // Delete, then the next record, or the previous one at the end.
    ASSERT_TRUE(rs->deleteRecord());
    // A deletion leaves no current record, but the place is remembered: position -1 is not the end
    // here, and moveNext() goes to C, which followed the deleted row.
    EXPECT_EQ(rs->absolutePosition(), -1);
    EXPECT_FALSE(rs->isEOF());
    ASSERT_TRUE(rs->moveNext());
    EXPECT_EQ(subject(), QStringLiteral("C"));
    ASSERT_TRUE(rs->moveLast());
    ASSERT_TRUE(rs->deleteRecord());
    // D was the last row, so there is nothing after the gap and the move reaches the end; stepping
    // back then finds C.
    ASSERT_TRUE(rs->moveNext());
    EXPECT_TRUE(rs->isEOF());
    ASSERT_TRUE(rs->movePrevious());
    EXPECT_EQ(subject(), QStringLiteral("C"));
    EXPECT_EQ(column(db, QStringLiteral("SELECT compromisso FROM agenda ORDER BY hora")), QStringList({"A", "C"}));

    // Down to nothing.
    while (rs->recordCount() > 0) {
        // Each deletion leaves the cursor on no record, so it must be placed on a row again before
        // the next one.
        ASSERT_TRUE(rs->moveFirst());
        ASSERT_TRUE(rs->deleteRecord());
    }
    EXPECT_TRUE(rs->isBOF());
    EXPECT_TRUE(rs->isEOF());
    EXPECT_FALSE(rs->deleteRecord());

    // A new record on an empty set is the current one once written.
    ASSERT_TRUE(rs->addNew());
    rs->setValue(QStringLiteral("compromisso"), QStringLiteral("E"));
    ASSERT_TRUE(rs->update());
    EXPECT_EQ(subject(), QStringLiteral("E"));
    // Unlike the earlier addition, which returned to B, there was no record to go back to.
    EXPECT_EQ(rs->absolutePosition(), 0);
}

TEST_F(DbRecordset, FindFirstAndBookmarks)
{
    Database db = book();
    addAppointment(db, QDate(2004, 3, 17), QStringLiteral("14:00"), QStringLiteral("tarde"));
    addAppointment(db, QDate(2004, 3, 18), QStringLiteral("08:00"), QStringLiteral("outro dia"));
    addAppointment(db, QDate(2004, 3, 17), QStringLiteral("08:00"), QStringLiteral("manhã"));
    auto rs = db.openRecordset(QStringLiteral("select * from agenda where data <= ? order by data asc, hora asc"),
                               {QDate(2004, 12, 31)});
    // Moving to the end first shows that findFirst() searches from the start: the match is at
    // position 0, behind the cursor. Both rows of 17 March qualify, and the 08:00 one comes first
    // in the set's order.
    ASSERT_TRUE(rs->moveLast());
    ASSERT_TRUE(rs->findFirst(QStringLiteral("data = ?"), {QDate(2004, 3, 17)}));
    EXPECT_FALSE(rs->noMatch());
    EXPECT_EQ(rs->value(QStringLiteral("compromisso")).toString(), QStringLiteral("manhã"));
    const QVariant mark = rs->bookmark();

    // Finding nothing is not an error: the call returns true, noMatch() tells the result, and the
    // cursor stays where it was.
    ASSERT_TRUE(rs->findFirst(QStringLiteral("data = ?"), {QDate(2005, 1, 1)}));
    EXPECT_TRUE(rs->noMatch());
    EXPECT_EQ(rs->value(QStringLiteral("compromisso")).toString(), QStringLiteral("manhã"));

    ASSERT_TRUE(rs->moveLast());
    ASSERT_TRUE(rs->setBookmark(mark));
    EXPECT_EQ(rs->absolutePosition(), 0);
    // A bookmark that belongs to no row of the set is refused with its own error code.
    EXPECT_FALSE(rs->setBookmark(QVariant(qlonglong(9999))));
    EXPECT_EQ(rs->lastErrorCode(), ErrorCode::InvalidBookmark);

    // A grouped query is a read-only snapshot; finding works there too.
    auto snap = db.openRecordset(QStringLiteral("select data, count(*) as n from agenda group by data order by data"));
    EXPECT_FALSE(snap->isUpdatable());
    EXPECT_FALSE(snap->addNew());
    EXPECT_EQ(snap->lastErrorCode(), ErrorCode::ReadOnly);
    // 17 March has two appointments and 18 March one, so n = 1 matches the second group, at
    // position 1.
    ASSERT_TRUE(snap->findFirst(QStringLiteral("n = ?"), {1}));
    EXPECT_EQ(snap->absolutePosition(), 1);
    EXPECT_EQ(snap->value(QStringLiteral("data")).toString(), QStringLiteral("2004-03-18"));
}

TEST_F(DbRecordset, ValueKindsRoundTrip)
{
    Database db = book();
    auto rs = db.openRecordset(QStringLiteral("contabilidade"));
    ASSERT_TRUE(rs->addNew());
    EXPECT_TRUE(rs->setValue(QStringLiteral("data"), QStringLiteral("17/03/2004")));
    // Text is read the Brazilian way, with the day first in dates, a dot for thousands and a comma
    // for decimals.
    EXPECT_TRUE(rs->setValue(QStringLiteral("valor"), QStringLiteral("1.234,5")));
    EXPECT_TRUE(rs->setValue(QStringLiteral("tipo"), QStringLiteral("Receita")));
    ASSERT_TRUE(rs->update()) << rs->lastError().toStdString();
    ASSERT_TRUE(rs->moveFirst());
    EXPECT_EQ(rs->value(QStringLiteral("data")), QVariant(QDate(2004, 3, 17)));
    // Currency is held as a whole number of ten-thousandths: 1234.5 × 10000 = 12345000. As text it
    // has a decimal comma and no thousands separator.
    EXPECT_EQ(rs->value(QStringLiteral("valor")).value<Db::Currency>().raw, 12345000);
    EXPECT_EQ(rs->value(QStringLiteral("valor")).toString(), QStringLiteral("1234,5"));
    EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("valor")).toDouble(), 1234.5);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT data || '|' || typeof(valor) || '|' || valor FROM contabilidade")).toString(),
              QStringLiteral("2004-03-17|integer|12345000"));
    // SQL sums work on the scaled integers, so a total has to be divided by 10000 to give an
    // amount.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT sum(valor) FROM contabilidade WHERE data BETWEEN ? AND ?"),
                        {QDate(2004, 3, 1), QDate(2004, 3, 31)}).toLongLong(), 12345000);

    // Wrong kinds are refused with the field's name; the record stays pending.
    ASSERT_TRUE(rs->edit());
    // February has no 31st day, so the text has the right shape but is still not a date.
    EXPECT_FALSE(rs->setValue(QStringLiteral("data"), QStringLiteral("31/02/2004")));
    EXPECT_EQ(rs->lastErrorCode(), ErrorCode::Conversion);
    EXPECT_TRUE(rs->lastError().contains(QStringLiteral("data")));
    EXPECT_FALSE(rs->setValue(QStringLiteral("valor"), QStringLiteral("doze")));
    // Money as text: whole cents, never a third decimal.
    EXPECT_TRUE(rs->setValue(QStringLiteral("valor"), QStringLiteral("10,99")));
    // Refused although the stored scale has room for four decimals; rounding silently would change
    // the amount.
    EXPECT_FALSE(rs->setValue(QStringLiteral("valor"), QStringLiteral("10,999")));
    EXPECT_EQ(rs->lastErrorCode(), ErrorCode::Conversion);
    rs->cancelUpdate();

    auto people = db.openRecordset(QStringLiteral("contatos"));
    // Field names match whatever their case, accented letters included: the same field is read
    // below as "país".
    ASSERT_GE(people->fieldIndex(QStringLiteral("PAÍS")), 0);
    ASSERT_TRUE(people->addNew());
    people->setValue(QStringLiteral("nome"), QStringLiteral("Ana"));
    people->setValue(QStringLiteral("PAÍS"), QStringLiteral("Brasil"));
    people->setValue(QStringLiteral("niver"), true);
    people->setValue(QStringLiteral("maladireta"), false);
    // The length is given because the data contains a zero byte, where a plain C string would end.
    people->setValue(QStringLiteral("foto"), QByteArray("\x89PNG\0\1\2", 7));
    ASSERT_TRUE(people->update()) << people->lastError().toStdString();
    EXPECT_EQ(column(db, QStringLiteral("SELECT nome FROM contatos WHERE niver <> 0 AND maladireta = 0")), QStringList({"Ana"}));
    ASSERT_TRUE(people->moveFirst());
    EXPECT_EQ(people->value(QStringLiteral("niver")), QVariant(true));
    EXPECT_EQ(people->value(QStringLiteral("país")).toString(), QStringLiteral("Brasil"));
    EXPECT_EQ(people->value(QStringLiteral("foto")).toByteArray(), QByteArray("\x89PNG\0\1\2", 7));
    EXPECT_EQ(people->field(people->fieldIndex(QStringLiteral("codigo"))).type, Db::FieldType::AutoNumber);
    // An AutoNumber field cannot be assigned by hand. The edit may have begun before the refusal,
    // so it is cancelled afterwards.
    EXPECT_FALSE(people->edit() && people->setValue(QStringLiteral("codigo"), 99));
    people->cancelUpdate();

    Database diary = book(QStringLiteral("diario.mdb"));
    auto entry = diary.openRecordset(QStringLiteral("diario"));
    ASSERT_TRUE(entry->addNew());
    entry->setValue(QStringLiteral("hora"), QTime(14, 30, 5));
    entry->setValue(QStringLiteral("data"), QDate(2004, 3, 17));
    ASSERT_TRUE(entry->update());
    // Times are stored as text with seconds, and come back as a QTime.
    EXPECT_EQ(diary.scalar(QStringLiteral("SELECT hora FROM diario")).toString(), QStringLiteral("14:30:05"));
    ASSERT_TRUE(entry->moveFirst());
    EXPECT_EQ(entry->value(QStringLiteral("hora")), QVariant(QTime(14, 30, 5)));
}

TEST_F(DbRecordset, TextLongerThanItsFieldIsRefused)
{
    Database db = book();
    auto rs = db.openRecordset(QStringLiteral("agenda"));
    ASSERT_TRUE(rs->addNew());
    // One character over the limit of 60. The length is checked when the record is written, and
    // the error names both the field and the limit.
    rs->setValue(QStringLiteral("compromisso"), QString(61, QLatin1Char('x')));
    EXPECT_FALSE(rs->update());
    EXPECT_EQ(rs->lastErrorCode(), ErrorCode::FieldTooLong);
    EXPECT_TRUE(rs->lastError().contains(QStringLiteral("compromisso")));
    EXPECT_TRUE(rs->lastError().contains(QStringLiteral("60")));
    // The refused record is still pending, so a shorter value can be set and written without
    // starting again; exactly 60 characters fit.
    EXPECT_EQ(rs->editMode(), EditMode::Add);
    rs->setValue(QStringLiteral("compromisso"), QString(60, QLatin1Char('x')));
    EXPECT_TRUE(rs->update());
    // The database holds the limit for statements too.
    EXPECT_FALSE(db.execute(QStringLiteral("UPDATE agenda SET detalhes = ?"), {QString(256, QLatin1Char('y'))}));
}
