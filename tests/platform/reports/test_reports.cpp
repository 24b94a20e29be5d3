/*
 * Prints stored queries through Reports::printStoredQuery and checks what comes out: the recorded
 * preview, the text of the PDF, or the exact error message. The fixture opens a book, writes a
 * sample report definition and names the PDF the preview should leave, which pdfText turns back
 * into searchable text. A test has to create its query with createQueryDef before a print can name
 * it. The cell formatting test at the end needs neither book nor fixture, since it calls
 * Reports::cellText directly.
 */
#include "platform/db/Database.h"
#include "platform/db/Types.h"
#include "platform/reports/ReportDefinition.h"
#include "platform/reports/ReportRenderer.h"
#include "platform/reports/Reports.h"
#include "support/CorvaneFixture.h"
#include "support/ShownBoxes.h"

#include <QFile>
#include <QProcess>

namespace {

// The definition shared by most of the print tests. It asks for país, so any query printed with it
// must select that column, and its sort line is what orders the rows.
const char* phoneReport = R"(# test listing
[report]
title=Lista de Telefones
layout=table
orientation=portrait
sort=nome

[column]
field=nome
caption=Nome
width=3

[column]
field=cidade
caption=Cidade
width=2

[column]
field=país
caption=País
width=2
)";

// The final "-" sends the text to standard output, and -layout keeps words where they stand on the
// page. If the tool can't be started the result is empty, so the callers' searches for expected
// text fail.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class Reports_ : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        db = Database::openBook(QStringLiteral("cadastro.mdb"));
        ASSERT_TRUE(db.isOpen()) << db.lastError().toStdString();
        writeFile(QStringLiteral("fones.rpt"), QString::fromUtf8(phoneReport));
        // A print in these tests leaves its PDF here, and pdfText reads it from the same place.
        dialogs.previewPdf = file(QStringLiteral("out.pdf"));
    }
    // The QFile closes when it goes out of scope, so the whole text is on disk before a print
    // reads it. A failed ASSERT leaves only this helper; the test records the failure but goes on.
    void writeFile(const QString& name, const QString& text)
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    // The number is padded to three digits so that text order equals number order: 2 gives
    // "Contato 002", which sorts before "Contato 010". Unpadded, "Contato 10" would come before
    // "Contato 2".
    void addContacts(int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO contatos (nome, cidade, país) VALUES (?, ?, ?)"),
                                   {QStringLiteral("Contato %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Recife"), QStringLiteral("Brasil")}));
    }
    bool print(const QString& query, const QString& report, QString* error)
    {
        return Reports::printStoredQuery(&asking, db, query, file(report), error);
    }
    Database db;
    // The window whose button prints.
    QWidget asking;
};

TEST_F(Reports_, EveryRowHeadingsAndPageNumbersReachThePdf)
{
    // The country is lower-case on purpose: contains is case-sensitive, so the caption "País"
    // can't stand in for the value "país" in the search below.
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO contatos (nome, cidade, país) VALUES (?, ?, ?)"),
                           {QStringLiteral("Ana"), QStringLiteral("São João"), QStringLiteral("país")}));
    // A row with a NULL city must still be printed, which the search for "Zeca" shows.
    ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO contatos (nome, cidade) VALUES ('Zeca', NULL)")));
    // With Ana and Zeca this makes 122 rows, enough to run on to the second page that the checks
    // below look for.
    addContacts(120);
    // There is no ORDER BY here, so the order checked below has to come from sort=nome in the
    // report.
    ASSERT_TRUE(db.createQueryDef(QStringLiteral("pTeste"), QStringLiteral("SELECT nome, cidade, país FROM contatos")));
    QString error;
    ASSERT_TRUE(print(QStringLiteral("pTeste"), QStringLiteral("fones.rpt"), &error)) << error.toStdString();

    ASSERT_EQ(dialogs.previews().size(), 1);
    EXPECT_EQ(dialogs.previews()[0].title, QStringLiteral("Lista de Telefones"));
    // In a recorded preview, style carries the number of pages: the tests below expect 1 for an
    // empty query and 3 for three rows with a page each.
    EXPECT_GE(dialogs.previews()[0].style, 2);
    const QString text = pdfText(file(QStringLiteral("out.pdf")));
    // The print date is a fixed day, so the clock the report reads has to stand at 17/03/2004
    // while the test runs.
    for (const char* expected : {"Lista de Telefones", "Nome", "Cidade", "País", "Ana", "São João", "país", "Zeca",
                                 "Contato 000", "Contato 119", "Página 1", "Página 2", "Impresso em 17/03/2004"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // Sorted by name: Ana first, Zeca last.
    EXPECT_LT(text.indexOf(QStringLiteral("Ana")), text.indexOf(QStringLiteral("Contato 000")));
    EXPECT_GT(text.indexOf(QStringLiteral("Zeca")), text.indexOf(QStringLiteral("Contato 119")));
    // The headings come again on the second page.
    EXPECT_GE(text.count(QStringLiteral("Cidade")), 2);
    const QString password = Database::passwordFor(QStringLiteral("cadastro.mdb"));
    // Any text contains an empty string, so an empty password would fail the two checks below for
    // the wrong reason.
    ASSERT_FALSE(password.isEmpty());
    EXPECT_FALSE(text.contains(password));
    // The file's own bytes are searched too, because pdftotext gives only page text and leaves out
    // metadata such as the document's title.
    QFile raw(file(QStringLiteral("out.pdf")));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains(password.toUtf8()));
}

TEST_F(Reports_, FailuresNameWhatFailedAndShowNothing)
{
    // país is left out, so fones.rpt asks for a column this query lacks, while the other
    // definitions ask only for nome.
    ASSERT_TRUE(db.createQueryDef(QStringLiteral("pTeste"), QStringLiteral("SELECT nome, cidade FROM contatos")));
    // The unknown layout stands on the third line of the text, which is the "linha 3" of the
    // expected message.
    writeFile(QStringLiteral("quebrado.rpt"), QStringLiteral("[report]\ntitle=X\nlayout=circular\n[column]\nfield=nome\n"));
    writeFile(QStringLiteral("semtitulo.rpt"), QStringLiteral("[column]\nfield=nome\n"));
    // The sort column is checked against the query just as the printed fields are; idade is in
    // neither.
    writeFile(QStringLiteral("ordem.rpt"), QStringLiteral("[report]\ntitle=X\nsort=idade\n[column]\nfield=nome\n"));
    struct Case { const char* query; const char* report; const char* message; };
    // The last case names a missing query together with a report whose sort column would also be
    // refused. The message about the query shows that it is looked up before any columns are
    // compared.
    const Case cases[] = {
        {"pTeste", "falta.rpt", "O relatório \"falta.rpt\" não foi encontrado."},
        {"pTeste", "quebrado.rpt", "O relatório \"quebrado.rpt\" está danificado (linha 3: disposição \"circular\" desconhecida)."},
        {"pTeste", "semtitulo.rpt", "O relatório \"semtitulo.rpt\" está danificado (falta o título)."},
        {"pTeste", "fones.rpt", "O relatório \"fones.rpt\" pede a coluna \"país\", que a consulta \"pTeste\" não tem."},
        {"pTeste", "ordem.rpt", "O relatório \"ordem.rpt\" ordena pela coluna \"idade\", que a consulta \"pTeste\" não tem."},
        {"pNada", "ordem.rpt", "A consulta \"pNada\" não existe no banco de dados."},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(print(QString::fromUtf8(c.query), QString::fromUtf8(c.report), &error)) << c.report;
        EXPECT_EQ(error, QString::fromUtf8(c.message));
    }
    EXPECT_TRUE(dialogs.previews().isEmpty());
}

TEST_F(Reports_, ClosingThePreviewIsNoFailure)
{
    ASSERT_TRUE(db.createQueryDef(QStringLiteral("pTeste"), QStringLiteral("SELECT nome, cidade, país FROM contatos")));
    QString error;
    // The answer is set before printing because the preview asks for it during the print call.
    // Closing counts as success: print returns true and leaves the error empty.
    dialogs.answerPreview(PreviewResult::Closed);
    EXPECT_TRUE(print(QStringLiteral("pTeste"), QStringLiteral("fones.rpt"), &error));
    EXPECT_TRUE(error.isEmpty());
    // An empty query still prints its page with the headings.
    EXPECT_EQ(ShownBoxes::lastPreview(dialogs).style, 1);
}

TEST_F(Reports_, ARecordLayoutCanGiveEachRowItsPage)
{
    writeFile(QStringLiteral("ficha.rpt"), QStringLiteral("[report]\ntitle=Ficha\nlayout=record\nbreak=row\n"
                                                          "[column]\nfield=nome\ncaption=Nome\n[column]\nfield=comentario\ncaption=Comentário\n"));
    addContacts(3);
    // Each comment is 4 × 53 + 2 = 214 characters, too long for one line, and ends in the only
    // "ZZ" it has. With no WHERE all three rows get it, hence the count of 3 below.
    ASSERT_TRUE(db.execute(QStringLiteral("UPDATE contatos SET comentario = ?"),
                           {QStringLiteral("uma frase longa que precisa quebrar em várias linhas ").repeated(4) + QStringLiteral("ZZ")}));
    // The query returns every column of the table, and the report picks out the two it names.
    ASSERT_TRUE(db.createQueryDef(QStringLiteral("pFicha"), QStringLiteral("SELECT * FROM contatos")));
    QString error;
    ASSERT_TRUE(print(QStringLiteral("pFicha"), QStringLiteral("ficha.rpt"), &error)) << error.toStdString();
    EXPECT_EQ(ShownBoxes::lastPreview(dialogs).style, 3);
    const QString text = pdfText(file(QStringLiteral("out.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Página 3")));
    // Wrapped, not cut: the last word of each long value is there.
    EXPECT_EQ(text.count(QStringLiteral("ZZ")), 3);
    for (const char* name : {"Contato 000", "Contato 001", "Contato 002"})
        EXPECT_TRUE(text.contains(QLatin1String(name))) << name;
}

TEST(ReportCells, FormatsReadAsTheBooksShowThem)
{
    using F = ReportColumn::Format;
    struct Case { F format; QVariant value; const char* text; };
    // Raw currency counts ten-thousandths: 12345000 / 10000 is 1234.50, shown as "1.234,50". A
    // date may come as a QDate, as ISO text or as text already written day first, and all three
    // read day/month/year. A null value gives an empty cell.
    const Case cases[] = {
        {F::Money, QVariant::fromValue(Db::Currency::fromRaw(12345000)), "R$  1.234,50"},
        {F::Money, QVariant(qlonglong(12)), "R$  12,00"},
        {F::Date, QVariant(QDate(2004, 3, 5)), "05/03/2004"},
        {F::Date, QVariant(QStringLiteral("2004-03-05")), "05/03/2004"},
        {F::Date, QVariant(QStringLiteral("05/03/1970")), "05/03/1970"},
        {F::YesNo, QVariant(qlonglong(0)), "Não"},
        {F::YesNo, QVariant(true), "Sim"},
        {F::Text, QVariant(), ""},
        {F::Text, QVariant(QStringLiteral("d'Ávila")), "d'Ávila"},
    };
    for (const Case& c : cases) {
        ReportColumn col;
        col.format = c.format;
        EXPECT_EQ(Reports::cellText(col, c.value), QString::fromUtf8(c.text)) << c.text;
    }
}

}
