/*
 * Gives the finance tests a clean start, direct access to the cadastro.mdb book, and ways to work
 * the formContabil window as a user would. Tests put rows in through add(), open the window with
 * openBook(), then read the grid or click in it. Database helpers obtain their handle through db()
 * on each call and keep none in the fixture. Grid and list readers first load the model to its
 * end, because Qt models may deliver rows in batches.
 */
#include "FinanceFixture.h"

#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "shared/modShared.h"

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTest>

// The base fixture is set up first, then shared state is cleared, so values left by an earlier
// test do not reach this one.
void FinanceFixture::SetUp()
{
    CorvaneFixture::SetUp();
    modShared::resetAll();
    Shell::setOpener(&browser);
}

void FinanceFixture::TearDown()
{
    CorvaneFixture::TearDown();
    // Shell holds a plain pointer to browser, so it is cleared here and not left pointing at an
    // object whose test is over.
    Shell::setOpener(nullptr);
    modShared::resetAll();
}

Database FinanceFixture::db() const
{
    return Database::openBook(QStringLiteral("cadastro.mdb"));
}

void FinanceFixture::add(const QDate& day, const QString& tipo, std::optional<qint64> valor,
                         const QString& referencia, const QString& especie)
{
    Database d = db();
    // Values bind to the question marks by position, so the list must keep the column order. An
    // absent valor becomes a null QVariant and is stored as NULL, which differs from 0.
    EXPECT_TRUE(d.execute(QStringLiteral("INSERT INTO contabilidade (data, tipo, valor, referencia, especie) "
                                         "VALUES (?, ?, ?, ?, ?)"),
                          {day, tipo, valor ? QVariant(qlonglong(*valor)) : QVariant(), referencia, especie}))
        << d.lastError().toStdString();
}

void FinanceFixture::clearEntries()
{
    Database d = db();
    EXPECT_TRUE(d.execute(QStringLiteral("DELETE FROM contabilidade")));
}

int FinanceFixture::count(const QString& table, const QString& where) const
{
    // Both texts become part of the SQL, so where must be a complete condition and not empty.
    // Passing them to arg() together keeps a %1 inside where from being replaced.
    return scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where)).toInt();
}

QVariant FinanceFixture::scalar(const QString& sql, const QVariantList& params) const
{
    Database d = db();
    return d.scalar(sql, params);
}

formContabil& FinanceFixture::openBook()
{
    auto& book = Forms::get<formContabil>();
    book.showModeless(Forms::OwnsItself);
    // Lets the events queued by showing the window run before the test looks at its controls.
    QCoreApplication::processEvents();
    return book;
}

void FinanceFixture::activate(Form& form)
{
    // Sent directly, so the form's reaction does not depend on the desktop giving it focus;
    // sendEvent returns after delivery, which lets the event live on the stack.
    QEvent e(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &e);
    QCoreApplication::processEvents();
}

int FinanceFixture::gridRows(formContabil& book) const
{
    auto* model = book.DBGrid1->model();
    while (model->canFetchMore({}))
        model->fetchMore({});
    return model->rowCount();
}

QStringList FinanceFixture::gridColumn(formContabil& book, const QString& caption) const
{
    QStringList out;
    auto* model = book.DBGrid1->model();
    const int rows = gridRows(book);
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == caption) {
            column = c;
            break;
        }
    EXPECT_GE(column, 0) << "no column " << caption.toStdString();
    // With an unknown caption column stays -1, the check above records the failure, and the loop
    // is skipped, so the result is an empty list.
    for (int r = 0; r < rows && column >= 0; ++r)
        out << model->data(model->index(r, column)).toString();
    return out;
}

void FinanceFixture::clickRow(formContabil& book, int row)
{
    QTableView* view = book.DBGrid1->view();
    const QRect cell = view->visualRect(view->model()->index(row, 1));
    ASSERT_TRUE(cell.isValid()) << "row " << row << " is not on screen";
    // The rectangle is in viewport coordinates, so the click must go to the viewport and not to
    // the view around it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

QColor FinanceFixture::textColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

QStringList FinanceFixture::listItems(const DataList* list)
{
    QStringList out;
    QAbstractItemModel* model = list->model();
    while (model->canFetchMore({}))
        model->fetchMore({});
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->data(model->index(r, 0)).toString();
    return out;
}
