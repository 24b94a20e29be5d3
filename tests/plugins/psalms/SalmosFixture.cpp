/*
 * Prepares the folder and book that the psalm tests run on, and gives them short ways to load,
 * show and activate the reader. SetUp writes a shell script under the main program's name, and
 * mainProgramLog reads back what its starts appended. The preference and psalm helpers open sm.mdb
 * themselves instead of going through the reader.
 */
#include "SalmosFixture.h"

#include "platform/db/Database.h"

#include <QApplication>
#include <QFile>
#include <QTest>

const QVector<int>& sourceVerseCounts()
{
    static const QVector<int> counts{
#include "psalm_verse_counts.inc"
    };
    return counts;
}

void SalmosFixture::SetUp()
{
    CorvaneFixture::SetUp();
    QFile main(file(QStringLiteral("Corvane")));
    ASSERT_TRUE(main.open(QIODevice::WriteOnly));
    // The shell expands the variable when the script runs, and >> appends, so two starts leave two
    // lines.
    main.write("#!/bin/sh\necho \"$CORVANE_WINDOW\" >> corvane.log\n");
    main.close();
    ASSERT_TRUE(main.setPermissions(main.permissions() | QFile::ExeOwner));
}

frmSalmo& SalmosFixture::reader()
{
    return Forms::get<frmSalmo>();
}

frmSalmo& SalmosFixture::shownReader()
{
    frmSalmo& form = reader();
    form.showModeless(Forms::OwnsItself);
    activate(form);
    return form;
}

void SalmosFixture::activate(frmSalmo& form)
{
    QEvent e(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &e);
}

void SalmosFixture::setPrefs(const QString& fonte, const QString& estilo, const QString& tamanho, const QString& cor,
                             const QString& fundo, const QString& abertura, const QString& salmo)
{
    Database db = Database::openBook(QStringLiteral("sm.mdb"));
    // A failed ASSERT returns from this helper only; the calling test still goes on.
    ASSERT_TRUE(db.isOpen()) << db.lastError().toStdString();
    ASSERT_TRUE(db.execute(QStringLiteral("update prefs set fonte = ?, estilo = ?, tamanho = ?, cor = ?, fundo = ?, "
                                          "abertura = ?, salmo = ?"),
                           {fonte, estilo, tamanho, cor, fundo, abertura, salmo}))
        << db.lastError().toStdString();
}

int SalmosFixture::lastShippedPsalm()
{
    Database db = Database::openBook(QStringLiteral("sm.mdb"));
    return db.scalar(QStringLiteral("select max(salmo) from salmos")).toInt();
}

QString SalmosFixture::mainProgramLog() const
{
    QFile f(file(QStringLiteral("corvane.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
