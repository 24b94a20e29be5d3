#pragma once
#include "finance/formContabil.h"
#include "platform/db/Database.h"
#include "platform/services/Shell.h"
#include "support/CorvaneFixture.h"

#include <QDate>
#include <QStringList>

// A program folder with a fresh cadastro.mdb and the main program's flags
// at their start values; entries are written straight into the table.
class FinanceFixture : public CorvaneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    Database db() const;
    // Adds an entry; valor in ten-thousandths (no amount when null).
    void add(const QDate& day, const QString& tipo, std::optional<qint64> valor, const QString& referencia = {},
             const QString& especie = QStringLiteral("Dinheiro"));
    void clearEntries();
    int count(const QString& table, const QString& where = QStringLiteral("1")) const;
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const;

    // Loads and shows the book.
    formContabil& openBook();
    static void activate(Form& form);
    int gridRows(formContabil& book) const;
    // A column of every row, in the grid's order.
    QStringList gridColumn(formContabil& book, const QString& caption) const;
    void clickRow(formContabil& book, int row);
    static QColor textColour(const QLabel* label);
    static QStringList listItems(const class DataList* list);

    QDate today() const { return defaultNow().date(); }
    Shell::FakeOpener browser;
};
