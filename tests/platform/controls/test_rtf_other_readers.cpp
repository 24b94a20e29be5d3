// What we write, read by another program: every character, the words after
// them, and raised or lowered text ending where it ends.
#include "platform/controls/RtfWriter.h"
#include "support/CorvaneFixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

namespace {

class RtfOtherReaders : public CorvaneFixture {};

// The markup as unrtf (another reader) turns it into HTML, read back into a
// document.
bool throughUnrtf(const QString& markup, QTextDocument& out, QString* html)
{
    // The directory and the sample in it are removed on return, on the failure paths too; the
    // output is held in memory by then.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("amostra.rtf")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // One byte per character loses nothing as long as the writer keeps to ASCII.
    file.write(markup.toLatin1());
    // Closing flushes the text to disk before the other process opens the file.
    file.close();
    QProcess unrtf;
    unrtf.start(QStandardPaths::findExecutable(QStringLiteral("unrtf")), {QStringLiteral("--html"), file.fileName()});
    // A program that cannot start, runs past 30 seconds or reports an error gives false, leaving
    // out and html untouched.
    if (!unrtf.waitForFinished(30000) || unrtf.exitCode() != 0)
        return false;
    *html = QString::fromUtf8(unrtf.readAllStandardOutput());
    out.setHtml(*html);
    return true;
}

QTextCharFormat::VerticalAlignment verticalAt(const QTextDocument& doc, const QString& text, int offset)
{
    const QTextCursor found = doc.find(text);
    if (found.isNull())
        return QTextCharFormat::AlignMiddle; // not found: never a valid answer below
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    // Here offset counts from the start of the match, and the extra one is there because the
    // format read is that of the character before the cursor.
    c.setPosition(found.selectionStart() + offset + 1);
    return c.charFormat().verticalAlignment();
}

TEST_F(RtfOtherReaders, UnrtfReadsEveryCharacterAndWhereRaisedTextEnds)
{
    // Stops the test with a clear message when the tool is absent, before an empty program name is
    // started.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty()) << "unrtf is installed by scripts/setup";
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat plain;
    QTextCharFormat raised;
    raised.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    QTextCharFormat lowered;
    lowered.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    // Mixes the euro sign, which code page 1252 has, with an arrow, an omega and a subscript
    // digit, which it lacks, so both spellings of the writer are read.
    c.insertText(QStringLiteral("seta →e (→) Ω, aspas €5 H₂O fim. x"), plain);
    c.insertText(QStringLiteral("2"), raised);
    c.insertText(QStringLiteral(" depois H"), plain);
    c.insertText(QStringLiteral("2"), lowered);
    c.insertText(QStringLiteral("O final"), plain);
    c.insertBlock();
    // Raised up to the end of a paragraph ends there too.
    c.insertText(QStringLiteral("nota "), plain);
    c.insertText(QStringLiteral("alta"), raised);
    c.insertBlock();
    c.insertText(QStringLiteral("linha comum"), plain);
    const QString markup = RtfWriter::write(doc);

    QTextDocument back;
    QString html;
    // The checks below need the document filled here, so a failure ends the test at once.
    ASSERT_TRUE(throughUnrtf(markup, back, &html)) << markup.toStdString();
    // Searched for pieces and not compared whole, since the other program decides what surrounds
    // the text.
    const QString text = back.toPlainText();
    for (const char* expected : {"seta →e (→) Ω, aspas €5 H₂O fim. x2 depois H2O final", "nota alta", "linha comum"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString() << "\n"
                                                                << html.toStdString();
    // In x2 depois offset 1 is the raised digit and 3 is the d after the space.
    EXPECT_EQ(verticalAt(back, QStringLiteral("x2 depois"), 1), QTextCharFormat::AlignSuperScript) << html.toStdString();
    EXPECT_EQ(verticalAt(back, QStringLiteral("x2 depois"), 3), QTextCharFormat::AlignNormal) << html.toStdString();
    // Matches the typed H2O, not the earlier one with a real subscript character; offset 1 is the
    // lowered digit and 2 the O.
    EXPECT_EQ(verticalAt(back, QStringLiteral("H2O"), 1), QTextCharFormat::AlignSubScript) << html.toStdString();
    EXPECT_EQ(verticalAt(back, QStringLiteral("H2O"), 2), QTextCharFormat::AlignNormal) << html.toStdString();
    EXPECT_EQ(verticalAt(back, QStringLiteral("alta"), 0), QTextCharFormat::AlignSuperScript) << html.toStdString();
    EXPECT_EQ(verticalAt(back, QStringLiteral("linha comum"), 0), QTextCharFormat::AlignNormal) << html.toStdString();
}

}
