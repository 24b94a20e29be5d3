/*
 * Gives the diary tests two ways in: SQL on diario.mdb, and clicks on the forms themselves. Rows
 * added before openDiary are there when the form loads, and stored and storedCount later read the
 * table itself, so a test can tell what was saved from what a form merely shows. openDiary leads
 * to newEntry, which needs the diary already on screen. The text helpers turn plain text into
 * markup and back, so that tests can compare words instead of RTF.
 */
#include "DiaryFixture.h"

#include "diary/formAgendar.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/RtfReader.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTest>

void DiaryFixture::SetUp()
{
    CorvaneFixture::SetUp();
    // Shell gets a pointer to a member of this fixture, so TearDown has to take it back before the
    // fixture is destroyed.
    Shell::setOpener(&browser);
    for (const char* name : {"cadeadoabertocor.ico", "cadeadofechadocor.ico", "mao.ico"})
        copyFromBin(QLatin1String(name));
}

void DiaryFixture::TearDown()
{
    CorvaneFixture::TearDown();
    Shell::setOpener(nullptr);
}

Database DiaryFixture::db() const
{
    return Database::openBook(QStringLiteral("diario.mdb"));
}

void DiaryFixture::add(const QString& title, const QDate& day, const QString& body, const QString& place,
                       const QString& cript)
{
    Database d = db();
    // The hour and weekday are fixed whatever day is given: a row for 1 March 2004, a Monday,
    // still says "Quarta-Feira,". A null body goes in as SQL null, while an empty but non-null one
    // stays an empty string.
    EXPECT_TRUE(d.execute(QStringLiteral("insert into diario (assunto, data, hora, dayweek, local, texto, cript) "
                                         "values (?, ?, '10:00:00', 'Quarta-Feira,', ?, ?, ?)"),
                          {title, day, place, body.isNull() ? QVariant() : QVariant(body), cript}))
        << d.lastError().toStdString();
}

QVariant DiaryFixture::stored(const QString& title, const QString& field) const
{
    Database d = db();
    // A column name can't be bound as a parameter, so field is spliced into the SQL and must be a
    // literal column of diario. Titles should be unique here, since the query doesn't say which of
    // two equal ones answers.
    return d.scalar(QStringLiteral("select %1 from diario where assunto = ?").arg(field), {title});
}

int DiaryFixture::storedCount() const
{
    Database d = db();
    return d.scalar(QStringLiteral("select count(*) from diario")).toInt();
}

formDiario& DiaryFixture::openDiary()
{
    auto& diary = Forms::get<formDiario>();
    diary.setPopupHook([this](QMenu* m) { popups << m; });
    diary.showModeless(Forms::OwnsItself);
    QCoreApplication::processEvents();
    return diary;
}

QStringList DiaryFixture::titles(formDiario& diary) const
{
    auto* model = diary.DBGrid1->model();
    // The model hands out its rows in batches, and rowCount counts the fetched ones. Without this
    // loop the later titles of a long list would be missing.
    while (model->canFetchMore({}))
        model->fetchMore({});
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, 0).data().toString();
    return out;
}

void DiaryFixture::newEntry(formDiario& diary, const QString& title, const QString& place)
{
    QTest::mouseClick(diary.button1(0), Qt::LeftButton);
    auto& header = Forms::get<Vezevu::formAgendar>();
    // text1 takes the place and Text2 the title, the reverse of the argument order.
    header.text1->setText(place);
    header.Text2->setText(title);
    QTest::mouseClick(header.btok, Qt::LeftButton);
}

formDiario& DiaryFixture::openOnNewEntry()
{
    auto& diary = openDiary();
    newEntry(diary, QStringLiteral("Rascunho"), QStringLiteral("Casa"));
    return diary;
}

QString DiaryFixture::rtf(const QString& plain)
{
    QTextDocument doc;
    doc.setPlainText(plain);
    RichTextBox box;
    box.setPlainText(plain);
    return box.TextRTF();
}

QString DiaryFixture::plainOf(const QString& markup)
{
    QTextDocument doc;
    RtfReader::read(markup, &doc);
    return doc.toPlainText();
}

QString DiaryFixture::hugeNote()
{
    QString body = QStringLiteral("{\\rtf1\\ansi come\\'e7o");
    // One \par per turn puts the note past MaxParagraphs whatever that limit is. The first
    // paragraph reads "começo", its ç written as \'e7.
    for (int i = 0; i < RtfReader::MaxParagraphs + 5000; ++i)
        body += QStringLiteral("\\par linha %1").arg(i);
    return body + QStringLiteral("}");
}

QStringList DiaryFixture::clippedCaptions(const QWidget* window)
{
    QStringList out;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // isHidden is true for widgets hidden themselves, not for those whose parent is hidden, so
        // captions on a closed panel are still measured.
        if (w->isHidden() || !(qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w)))
            continue;
        const auto* label = qobject_cast<const QLabel*>(w);
        if (label && (label->text().isEmpty() || !label->pixmap().isNull()))
            continue;
        // A button btok 40 wide whose hint asks for 52 is reported as "btok 40<52", so a failed
        // comparison with an empty list names the culprit.
        if (w->width() < w->sizeHint().width())
            out << w->objectName() + QLatin1Char(' ') + QString::number(w->width()) + QLatin1Char('<')
                    + QString::number(w->sizeHint().width());
    }
    return out;
}
