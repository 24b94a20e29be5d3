// The contacts book's rules without a window: age, sign icons, the rows of
// the record sources and the sort menu, the layout and the photo codec.
#include "ContactsFixture.h"

#include "contacts/ContactPhoto.h"
#include "contacts/ContactRecord.h"
#include "contacts/ContactSources.h"
#include "contacts/ContactsLayout.h"
#include "support/FifoWatchdog.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ContactSources;

// The age is the count of calendar months between the two dates, divided by 12 and rounded down.
// December 1990 to November 2026 is 431 months, so 35; on 1 December it is 432, so 36. January
// 2026 seen from December 2025 is -1 month, which gives -1 and not 0.
TEST(ContactAge, CountsCalendarMonthsNotDays)
{
    struct Case { const char* born; QDate today; std::optional<int> age; };
    // nullopt stands for a date that can't be read: a day the month lacks, mask underscores still
    // in place, a missing leading zero, or nothing at all. It differs from 0, the age of someone
    // born this month.
    const Case cases[] = {
        {"25/12/1990", QDate(2026, 11, 30), 35},
        {"25/12/1990", QDate(2026, 12, 1), 36}, // the birth month, not the birthday
        {"29/02/2000", QDate(2026, 2, 1), 26},
        {"17/03/2004", QDate(2004, 3, 17), 0},
        {"05/03/2030", QDate(2026, 1, 1), -5},  // 50 months ahead, rounded down
        {"05/01/2026", QDate(2025, 12, 31), -1},
        {"31/02/1990", QDate(2026, 1, 1), std::nullopt},
        {"05/03/____", QDate(2026, 1, 1), std::nullopt},
        {"5/3/1990", QDate(2026, 1, 1), std::nullopt},
        {"", QDate(2026, 1, 1), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContactRecord::age(QString::fromUtf8(c.born), c.today), c.age) << c.born;
}

TEST(ContactSigns, IconFilesByTheExactName)
{
    // The lookup is by exact text, so a sign in another spelling, or with a space after it, gets
    // an empty file name.
    const QList<QPair<QString, QString>> cases {
        {"Aquário", "aquario.ico"}, {"Peixes", "peixes.ico"}, {"Áries", "aries.ico"}, {"Touro", "touro.ico"},
        {"Gêmeos", "gemeos.ico"}, {"Câncer", "cancer.ico"}, {"Leão", "leao.ico"}, {"Virgem", "virgem.ico"},
        {"Libra", "libra.ico"}, {"Escorpião", "escorpiao.ico"}, {"Sagitário", "sagitario.ico"},
        {"Capricórnio", "capricornio.ico"},
        // Case and accents count.
        {"aquário", ""}, {"Aquario", ""}, {"LEÃO", ""}, {"", ""}, {"Leão ", ""},
    };
    for (const auto& [sign, file] : cases)
        EXPECT_EQ(ContactRecord::signIconFile(sign), file) << sign.toStdString();
}

// Four contacts whose entry, name and nick orders all differ.
class ContactRows : public ContactsFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the inserts need the fresh database. The dates serve
        // the birthday test: Carla's 15/03 differs from 05/03 in one digit, and Davi's 03/05 is
        // the same pair the other way round, so a loose match would let them in.
        ContactsFixture::SetUp();
        add(QStringLiteral("Bruno"), QStringLiteral("zeca"), QStringLiteral("05/03/1970"));
        add(QStringLiteral("Carla"), QStringLiteral("bia"), QStringLiteral("15/03/1990"));
        add(QStringLiteral("Ana"), QStringLiteral("mel"), QStringLiteral("05/03/2001"));
        add(QStringLiteral("Davi"), QStringLiteral("davi"), QStringLiteral("03/05/1980"));
    }
    // The names a source gives, in its order.
    QStringList rows(const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        auto rs = db().openRecordset(sql, params);
        EXPECT_TRUE(rs->isOpen()) << rs->lastError().toStdString();
        // hasCurrentRecord() keeps an empty source out of the loop; a false moveNext() or isEOF()
        // ends it after the last row.
        for (bool more = rs->hasCurrentRecord(); more && !rs->isEOF(); more = rs->moveNext())
            out << rs->value(QStringLiteral("nome")).toString();
        return out;
    }
};

// Choosing a field keeps the direction and choosing a direction keeps the field. From Data
// descending, Asc gives Data ascending; Nick then sorts bia, davi, mel, zeca; Desc turns the same
// nicks round. Nome chosen twice gives the same list twice, so a repeated choice is no toggle.
TEST_F(ContactRows, TheSortTableFromTwoStartingMarks)
{
    struct Step { SortEntry entry; QStringList order; };
    // From the start marks ("Data", "Descendente").
    const Step fromStart[] = {
        {SortEntry::Asc, {"Bruno", "Carla", "Ana", "Davi"}}, // the order of entry
        {SortEntry::Nick, {"Carla", "Davi", "Ana", "Bruno"}},
        {SortEntry::Desc, {"Bruno", "Ana", "Davi", "Carla"}},
        {SortEntry::Data, {"Davi", "Ana", "Carla", "Bruno"}},
        {SortEntry::Nome, {"Davi", "Carla", "Bruno", "Ana"}},
        {SortEntry::Nome, {"Davi", "Carla", "Bruno", "Ana"}},
    };
    SortMarks marks;
    EXPECT_EQ(marks, (SortMarks{SortField::Data, true}));
    for (const Step& s : fromStart) {
        marks = choose(marks, s.entry);
        EXPECT_EQ(rows(sorted(marks)), s.order) << int(s.entry);
    }
    // From "Nome" and "Descendente", as the menu example goes.
    marks = {SortField::Nome, true};
    marks = choose(marks, SortEntry::Asc);
    EXPECT_EQ(rows(sorted(marks)), (QStringList{"Ana", "Bruno", "Carla", "Davi"}));
    // Data keeps the ascending direction chosen just before. It means the order of entry, not that
    // of the birth dates, which would put Davi second.
    marks = choose(marks, SortEntry::Data);
    EXPECT_EQ(rows(sorted(marks)), (QStringList{"Bruno", "Carla", "Ana", "Davi"}));
    EXPECT_EQ(marks, (SortMarks{SortField::Data, false}));
}

TEST_F(ContactRows, TheWholeTableAndTodaysBirthdaysOfAnyYear)
{
    EXPECT_EQ(rows(table()), (QStringList{"Bruno", "Carla", "Ana", "Davi"}));
    EXPECT_EQ(rows(all()), (QStringList{"Bruno", "Carla", "Ana", "Davi"}));
    // The argument is day and month with the closing slash, so the years 1970 and 2001 both match.
    const Source b = birthdays(QStringLiteral("05/03/"));
    EXPECT_EQ(rows(b.sql, b.params), (QStringList{"Bruno", "Ana"}));
}

// The boxes start at places arrange() has to change, so a rule that did nothing would show. With a
// bar 552 high the buttons become 552 / 1.104 = 500 high and the gap g is 52; each button starts
// where the one before ends, at 30, 1030, 2130, 3330 and 4230.
TEST(ContactsLayoutRules, ChainsTheBarsAndAlignsTheirRightEnds)
{
    using ContactsLayout::Box;
    ContactsLayout::Boxes boxes;
    boxes.insert(QStringLiteral("ctbBar"), {0, 0, 9000, 552});
    const int widths[] = {1000, 1100, 1200, 900, 1300};
    const int order[] = {0, 2, 3, 1, 5};
    for (int i = 0; i < 5; ++i)
        boxes.insert(ContactsLayout::buttonKey(order[i]), {i == 0 ? 30.f : 5000.f, 15, float(widths[i]), 300});
    boxes.insert(QStringLiteral("Image2"), {100, 25, 300, 300});
    boxes.insert(QStringLiteral("ctbBar2"), {0, 5800, 9000, 606});
    for (const char* name : {"ZazedTBButton2", "ZazedTBSeparator1", "ctbOrdenar", "ZazedTBSeparator2", "ctbpesquisa",
                             "ctbimprime", "ctbAjuda", "Separator3", "ctbBio", "ctbfechar"})
        boxes.insert(QLatin1String(name), {7, 30, 100, 480});
    boxes[QStringLiteral("ZazedTBButton2")].left = 60;
    boxes.insert(QStringLiteral("cmdFechar"), {0, 30, 480, 480});
    boxes.insert(QStringLiteral("pictAstros"), {0, 30, 400, 480});
    boxes.insert(QStringLiteral("Lblidade"), {0, 135, 600, 270});
    boxes.insert(QStringLiteral("Picture4"), {0, 90, 360, 360});
    boxes.insert(QStringLiteral("Label15"), {120, 840, 1100, 285});
    boxes.insert(QStringLiteral("Label2"), {5, 840, 2000, 285});
    // No telephone switch yet: its rule is skipped.

    ContactsLayout::arrange(boxes);
    const float h = 552 / 1.104f;
    const float g = 552 - h;
    float left = 30;
    for (int i = 0; i < 5; ++i) {
        const Box b = boxes.value(ContactsLayout::buttonKey(order[i]));
        EXPECT_FLOAT_EQ(b.left, left) << "button " << order[i];
        EXPECT_FLOAT_EQ(b.height, h);
        left += float(widths[i]);
    }
    EXPECT_FLOAT_EQ(boxes[QStringLiteral("Image2")].width, h);
    EXPECT_FLOAT_EQ(boxes[QStringLiteral("Image2")].left, 9000 - (g + h));
    // Eight boxes, each 100 wide, stand between the start at 60 and ctbBio, which gives 860.
    EXPECT_FLOAT_EQ(boxes[QStringLiteral("ctbBio")].left, 60 + 8 * 100);
    // The two buttons lie on the same spot, here 460, so the one in front is the one that can be
    // clicked; the search tests check which that is.
    EXPECT_FLOAT_EQ(boxes[QStringLiteral("ctbfechar")].left, boxes[QStringLiteral("ctbpesquisa")].left);
    // On the lower bar the boxes are set from the right end inwards. The bar is 606 high, so g2 is
    // about 57.09 and g3 is 6: cmdFechar ends g2 before 9000, pictAstros keeps g2 from it, and
    // Lblidade and Picture4 keep g3.
    const float g2 = 606 - 606 / 1.104f;
    const float g3 = 606 - 606 / 1.01f;
    const float close = 9000 - (g2 + 480);
    EXPECT_FLOAT_EQ(boxes[QStringLiteral("cmdFechar")].left, close);
    EXPECT_FLOAT_EQ(boxes[QStringLiteral("pictAstros")].left, close - 400 - g2);
    EXPECT_FLOAT_EQ(boxes[QStringLiteral("Lblidade")].left, close - 400 - g2 - 600 - g3);
    EXPECT_FLOAT_EQ(boxes[QStringLiteral("Picture4")].left, close - 400 - g2 - 600 - g3 - 360 - g3);
    EXPECT_FLOAT_EQ(boxes[QStringLiteral("Label2")].left, 1220);
    // Only left positions change, apart from the buttons' heights and the picture.
    EXPECT_FLOAT_EQ(boxes[QStringLiteral("cmdFechar")].top, 30);
    // Reading a missing key with operator[] of a Qt map would insert it, so arrange() must not
    // touch an absent box that way; an invented Option5 would show here.
    EXPECT_FALSE(boxes.contains(QStringLiteral("Option5")));
}

namespace {

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

} // namespace

TEST(ContactPhotoCodec, DecodesStraightToTheFittedSize)
{
    QImage big(4000, 3000, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    const QByteArray jpeg = encoded(big, "jpeg");
    // The tighter side sets the scale: 124/4000 is 0.031 against about 0.046 for 137/3000, so the
    // width is filled and the height becomes 3000 * 0.031 = 93.
    const QImage shown = ContactPhoto::decodeToFit(jpeg, QSize(124, 137));
    EXPECT_EQ(shown.size(), QSize(124, 93));
    // Upright pictures keep their proportions too.
    QImage tall(300, 600, QImage::Format_RGB32);
    tall.fill(Qt::red);
    EXPECT_EQ(ContactPhoto::decodeToFit(encoded(tall, "png"), QSize(200, 200)).size(), QSize(100, 200));

    // Damaged or empty bytes: no picture.
    EXPECT_TRUE(ContactPhoto::decodeToFit(jpeg.left(20), QSize(100, 100)).isNull());
    EXPECT_TRUE(ContactPhoto::decodeToFit(QByteArray("texto qualquer"), QSize(100, 100)).isNull());
    EXPECT_TRUE(ContactPhoto::decodeToFit({}, QSize(100, 100)).isNull());
}

TEST(ContactPhotoCodec, OnlyPictureFilesAreTaken)
{
    QTemporaryDir dir;
    // f closes when the lambda ends, so the content is written out before the caller uses the
    // path.
    auto write = [&dir](const QString& name, const QByteArray& content) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    };
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::yellow);
    const QByteArray png = encoded(small, "png");
    const ContactPhoto::Picked good = ContactPhoto::readPictureFile(write(QStringLiteral("foto.png"), png));
    EXPECT_EQ(good.bytes, png);
    EXPECT_TRUE(good.error.isEmpty());

    const QString notPicture = QStringLiteral("O arquivo escolhido não é uma imagem.");
    // The content decides, not the extension: a cut-off PNG, an empty file and a script are
    // refused alike, with no bytes handed back.
    for (const auto& [name, content] : QList<QPair<QString, QByteArray>> {
             {"notas.txt", "uma lista de compras\n"},
             {"png-with-jpeg-extension-truncated.jpg", png.left(png.size() / 3)},
             {"vazio.jpg", ""},
             {"programa.sh", "#!/bin/sh\necho oi\n"}}) {
        const ContactPhoto::Picked refused = ContactPhoto::readPictureFile(write(name, content));
        EXPECT_TRUE(refused.bytes.isEmpty()) << name.toStdString();
        EXPECT_EQ(refused.error, notPicture) << name.toStdString();
    }
    EXPECT_FALSE(ContactPhoto::readPictureFile(dir.filePath(QStringLiteral("nenhum.png"))).error.isEmpty());

    // A FIFO chosen as the photo is no picture, and choosing it waits for nothing.
    const QString fifo = dir.filePath(QStringLiteral("fila.jpg"));
    // Opening a FIFO for reading normally waits until someone opens it for writing, so a plain
    // open would hang here. The watchdog has to exist before readPictureFile() is called.
    ASSERT_TRUE(FifoWatchdog::makeFifo(fifo));
    FifoWatchdog watchdog(fifo);
    const ContactPhoto::Picked fromFifo = ContactPhoto::readPictureFile(fifo);
    EXPECT_TRUE(watchdog.done());
    EXPECT_TRUE(fromFifo.bytes.isEmpty());
    EXPECT_EQ(fromFifo.error, notPicture);
}

TEST(ContactSigns, SignByMonthAndLastDayWhateverTheYear)
{
    // Both sides of each of the twelve boundaries are listed, the last day of one sign and the
    // first of the next. Capricórnio spans the new year, from 22/12 to 20/01.
    const QList<QPair<const char*, const char*>> cases {
        {"20/01/1970", "Capricórnio"}, {"21/01/1970", "Aquário"}, {"19/02/1970", "Aquário"}, {"20/02/1970", "Peixes"},
        {"21/03/1970", "Peixes"},      {"22/03/1970", "Áries"},   {"20/04/1999", "Áries"},   {"21/04/1999", "Touro"},
        {"20/05/2001", "Touro"},       {"21/05/2001", "Gêmeos"},  {"20/06/1950", "Gêmeos"},  {"21/06/1950", "Câncer"},
        {"21/07/1980", "Câncer"},      {"22/07/1980", "Leão"},    {"22/08/1980", "Leão"},    {"23/08/1980", "Virgem"},
        {"22/09/1980", "Virgem"},      {"23/09/1980", "Libra"},   {"22/10/1980", "Libra"},   {"23/10/1980", "Escorpião"},
        {"21/11/1980", "Escorpião"},   {"22/11/1980", "Sagitário"}, {"21/12/1980", "Sagitário"},
        {"22/12/1980", "Capricórnio"}, {"29/02/2000", "Peixes"},
        // Partial or impossible dates: no sign.
        {"05/0_/____", ""}, {"31/02/1990", ""}, {"__/__/____", ""}, {"", ""},
    };
    for (const auto& [born, sign] : cases)
        EXPECT_EQ(ContactRecord::sign(QString::fromUtf8(born)), QString::fromUtf8(sign)) << born;
}

TEST(ContactAge, TheEntryFormsCasesOnADecemberDay)
{
    const QDate today(2026, 12, 14);
    // The day plays no part, so 31/12/1980 already counts 46 on 14 December. January 1981 is 551
    // months back, 45 whole years; August 2030 is 44 months ahead, and -44 / 12 rounds down to -4.
    EXPECT_EQ(ContactRecord::age(QStringLiteral("31/12/1980"), today), 46);
    EXPECT_EQ(ContactRecord::age(QStringLiteral("15/01/1981"), today), 45);
    EXPECT_EQ(ContactRecord::age(QStringLiteral("01/12/1980"), today), 46);
    EXPECT_EQ(ContactRecord::age(QStringLiteral("15/08/2030"), today), -4);
}
