/*
 * Prepares the program folder and fake services for the agenda tests, and lets them see the same
 * appointments from two sides: in the table through db(), and on screen through the book's grid.
 * Rows put in with add() are there when openAgenda() loads the book. The grid helpers take the
 * book it returns; gridRows() makes the model load its remaining rows, which gridCell() does not
 * do itself.
 */
#include "AgendaFixture.h"

#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/db/Recordset.h"
#include "shared/modShared.h"

#include <QLabel>
#include <QTableView>
#include <QTest>

void AgendaFixture::SetUp()
{
    CorvaneFixture::SetUp();
    modShared::resetAll();
    Mail::setClient(&mail);
    Shell::setOpener(&browser);
    // The pictures the book loads when it is built.
    for (const char* name : {"luacheia.ico", "luaminguante.ico", "luanova.ico", "luacrescente.ico", "cadeadoaberto.ico",
                             "cadeadoabertocor.ico", "cadeadofechado.ico", "cadeadofechadocor.ico", "verao.ico",
                             "outono.ico", "inverno.ico", "primavera.ico", "season.ico", "ciclo1.ico", "ciclo2.ico",
                             "peixes.ico", "cancer.ico", "mao.ico"})
        copyFromBin(QLatin1String(name));
}

void AgendaFixture::TearDown()
{
    CorvaneFixture::TearDown();
    // Both fakes are members of the fixture, which GoogleTest destroys after each test. Pointers
    // left registered would outlive them.
    Mail::setClient(nullptr);
    Shell::setOpener(nullptr);
    modShared::resetAll();
}

Database AgendaFixture::db() const
{
    return Database::openBook(QStringLiteral("cadastro.mdb"));
}

qint64 AgendaFixture::add(const QDate& day, const QString& hour, const QString& subject, const QString& done,
                          const QString& details, const QString& cript)
{
    Database d = db();
    EXPECT_TRUE(d.execute(QStringLiteral("insert into agenda (data, hora, compromisso, realizado, detalhes, cript) "
                                         "values (?, ?, ?, ?, ?, ?)"),
                          {day, hour, subject, done, details, cript}))
        << d.lastError().toStdString();
    // The highest codigo is the new row's as long as codes rise. A failed insert is reported but
    // does not stop here, and the result is then not a new row's code.
    return d.scalar(QStringLiteral("select max(codigo) from agenda")).toLongLong();
}

QVariant AgendaFixture::stored(qint64 codigo, const QString& field) const
{
    Database d = db();
    // A column name cannot be a bound parameter, so it goes into the text of the query; pass a
    // plain column of agenda.
    return d.scalar(QStringLiteral("select %1 from agenda where codigo = ?").arg(field), {codigo});
}

int AgendaFixture::storedCount() const
{
    Database d = db();
    return d.scalar(QStringLiteral("select count(*) from agenda")).toInt();
}

formAgenda& AgendaFixture::openAgenda()
{
    auto& book = Forms::get<formAgenda>();
    book.showModeless(Forms::OwnsItself);
    // Delivers the pending show and layout events, so the caller gets a book already laid out.
    QCoreApplication::processEvents();
    return book;
}

int AgendaFixture::gridRows(formAgenda& book) const
{
    auto* model = book.DBGrid1->model();
    // A model may load its rows in portions, and rowCount() tells only of those fetched so far.
    while (model->canFetchMore({}))
        model->fetchMore({});
    return model->rowCount();
}

QString AgendaFixture::gridCell(formAgenda& book, int row, const QString& caption) const
{
    auto* model = book.DBGrid1->model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == caption)
            return model->data(model->index(row, c)).toString();
    ADD_FAILURE() << "no column " << caption.toStdString();
    return {};
}

QStringList AgendaFixture::gridColumn(formAgenda& book, const QString& caption) const
{
    QStringList out;
    const int rows = gridRows(book);
    for (int r = 0; r < rows; ++r)
        out << gridCell(book, r, caption);
    return out;
}

void AgendaFixture::clickRow(formAgenda& book, int row)
{
    QTableView* view = book.DBGrid1->view();
    const QRect cell = view->visualRect(view->model()->index(row, 1));
    // Ends this helper only; the calling test runs on with the failure recorded.
    ASSERT_TRUE(cell.isValid()) << "row " << row << " is not on screen";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

QImage AgendaFixture::pictureOf(const QLabel* label)
{
    // QPixmap has no comparison of its own; QImage compares pixel by pixel.
    return label->pixmap().toImage();
}

QImage AgendaFixture::programPicture(const QString& file) const
{
    // The parameter hides the fixture's file() method, hence the explicit this.
    return QPixmap(this->file(file)).toImage();
}
