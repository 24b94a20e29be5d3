#pragma once
#include "diary/formDiario.h"
#include "platform/db/Database.h"
#include "platform/services/Shell.h"
#include "support/CorvaneFixture.h"

#include <QDate>
#include <QMenu>

// A program folder with a fresh diario.mdb and a fake browser; popups are
// recorded instead of shown.
class DiaryFixture : public CorvaneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    Database db() const;
    // Adds an entry straight into the table.
    void add(const QString& title, const QDate& day, const QString& body = {}, const QString& place = QStringLiteral("Casa"),
             const QString& cript = QStringLiteral("nao"));
    QVariant stored(const QString& title, const QString& field) const;
    int storedCount() const;

    formDiario& openDiary();
    // The titles the list shows, in its order.
    QStringList titles(formDiario& diary) const;
    // "Nova" (or "Editar") and OK in the header dialog.
    void newEntry(formDiario& diary, const QString& title, const QString& place);
    // The diary opened on an empty new entry, its editor taking typing.
    formDiario& openOnNewEntry();
    static QString rtf(const QString& plain);
    // What a stored body shows, as plain text.
    static QString plainOf(const QString& markup);
    // A note past the reader's bounds, as one written through the database.
    static QString hugeNote();
    // The buttons and labels of a window narrower than their caption needs.
    static QStringList clippedCaptions(const QWidget* window);

    QList<QMenu*> popups;
    Shell::FakeOpener browser;
};
