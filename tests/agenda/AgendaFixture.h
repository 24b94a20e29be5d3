#pragma once
#include "agenda/formAgenda.h"
#include "platform/db/Database.h"
#include "platform/services/Mail.h"
#include "platform/services/Shell.h"
#include "support/CorvaneFixture.h"

#include <QDate>
#include <QStringList>

// A program folder with a fresh cadastro.mdb, the agenda's pictures, fake
// mail and browser, and the main program's flags at their start values.
class AgendaFixture : public CorvaneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    Database db() const;
    // Adds an appointment straight into the table; its codigo.
    qint64 add(const QDate& day, const QString& hour, const QString& subject, const QString& done = QStringLiteral("Não"),
               const QString& details = {}, const QString& cript = QStringLiteral("nao"));
    // A stored field of an appointment (NULL as an invalid value).
    QVariant stored(qint64 codigo, const QString& field) const;
    int storedCount() const;

    // Loads and shows the book.
    formAgenda& openAgenda();
    int gridRows(formAgenda& book) const;
    QString gridCell(formAgenda& book, int row, const QString& caption) const;
    // A column of every row, in the grid's order.
    QStringList gridColumn(formAgenda& book, const QString& caption) const;
    // Clicks a row of the grid, as the user picks an appointment.
    void clickRow(formAgenda& book, int row);
    // Pixels of a label's picture, to compare pictures.
    static QImage pictureOf(const QLabel* label);
    QImage programPicture(const QString& file) const;

    Mail::FakeClient mail;
    Shell::FakeOpener browser;
};
