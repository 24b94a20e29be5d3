/*
 * Drives one dialog through its copy, move, rename, conversion and properties modes, using real
 * files and message-box answers queued beforehand. A prepare method chooses the mode and names the
 * source, the test then fills in the target, and cmdCopy starts the action by a click or a direct
 * call of its handler. Copy and move read their target from txtTarget, rename and conversion from
 * Text1. Results are read from the last message, from the bytes on disk and from whether the form
 * is still loaded.
 */
#include "BrowserFixture.h"

#include "browser/FolderList.h"
#include "browser/frmCopyMove.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/ZOrder.h"
#include "support/FifoWatchdog.h"
#include "support/ShownBoxes.h"

#include <functional>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

class CopyMoveTest : public BrowserFixture {
protected:
    // Tests that go on after the form has been unloaded call this again instead of keeping the old
    // reference.
    frmCopyMove& dialog() { return Forms::get<frmCopyMove>(); }
    // Empty when no message was shown, so a comparison fails with a readable difference instead of
    // following a null pointer.
    QString lastText() const { return dialogs.lastMessage() ? dialogs.lastMessage()->prompt : QString(); }
    // A file that can't be opened reads as empty, so a comparison proves that the file is there
    // only when the expected content isn't empty.
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(CopyMoveTest, CopyOverAnExistingTargetAsksAndCancelWritesNothing)
{
    const QString a = writePicture("a.bmp", 4, 4, Qt::red);
    const QString b = writeBytes("dest/a.bmp", "old");
    auto& d = dialog();
    d.prepareCopy(a, "a.bmp");
    // The blanks around the path have to be dropped before the lookup, or the existing file would
    // not be found and no question asked.
    d.txtTarget->setText("  " + b + " ");
    // The answer is queued first because the question comes up while the click is still being
    // handled.
    dialogs.answerMsgBox(Msg::Cancel);
    QTest::mouseClick(d.cmdCopy, Qt::LeftButton);
    EXPECT_EQ(lastText(), "Já existe um arquivo com esse nome. Deseja substituí-lo?");
    // The second button of OKCancel is Cancel, so pressing Enter without reading replaces nothing.
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).style, Msg::OKCancel | Msg::Question | Msg::DefaultButton2);
    EXPECT_EQ(bytes(b), "old");

    dialogs.answerMsgBox(Msg::OK);
    QTest::mouseClick(d.cmdCopy, Qt::LeftButton);
    EXPECT_EQ(lastText(), "Arquivo Copiado!\r\nO arquivo substituído foi enviado à Lixeira.");
    EXPECT_EQ(bytes(b), bytes(a));
    EXPECT_TRUE(Forms::loaded<frmCopyMove>()) << "copy leaves the dialog open";
}

TEST_F(CopyMoveTest, CopyAndMoveErrorsNameTheirCauseAndLoseNothing)
{
    const QString a = writePicture("a.bmp", 4, 4, Qt::red);
    const QByteArray before = bytes(a);
    const QString same = QStringLiteral("A origem e o destino são o mesmo arquivo.");
    // The reason is the second line of the expected message; the first line depends on the mode.
    struct Case {
        QString target;
        QString reason;
    };
    // The bare "a.bmp" is refused for being relative, not looked up in the current folder. The
    // last name has 256 + 4 = 260 bytes, over the limit of 255.
    const QList<Case> cases{
        {"", "Informe o destino."},
        {"a.bmp", "Informe o caminho completo do destino."},
        {folder(), same},   // into its own folder: onto itself
        {file("./a.bmp"), same},
        {file("none/a.bmp"), "A pasta não existe ou não permite gravação: " + QDir::toNativeSeparators(file("none"))},
        {file(QString(256, 'n') + ".bmp"), "O nome do arquivo passa de 255 bytes."},
    };
    auto& d = dialog();
    // Copy runs first and move second, which leaves the dialog in move mode for the check after
    // the loop.
    for (bool move : {false, true}) {
        move ? d.prepareMove(a, "a.bmp") : d.prepareCopy(a, "a.bmp");
        for (const Case& c : cases) {
            d.txtTarget->setText(c.target);
            d.cmdCopy_Click();
            EXPECT_EQ(lastText(), (move ? "Erro. Impossível mover arquivo!\r\n" : "Erro. Impossível copiar arquivo!\r\n")
                                      + c.reason)
                << c.target.toStdString();
        }
    }
    // Six targets in two modes make twelve refused attempts, and none may touch the source.
    EXPECT_EQ(bytes(a), before);
    // A source moved away meanwhile says so.
    QFile::rename(a, file("b.bmp"));
    // The dialog still holds the path given to prepareMove, so a vanished source has to be noticed
    // when the action starts.
    d.txtTarget->setText(file("c.bmp"));
    d.cmdCopy_Click();
    EXPECT_EQ(lastText(), "Erro. Impossível mover arquivo!\r\nO arquivo não existe mais: " + QDir::toNativeSeparators(a));
    EXPECT_FALSE(QFile::exists(file("c.bmp")));
}

// A move never replaces: onto an existing name it fails at once, without a
// question, and both files stay as they were.
TEST_F(CopyMoveTest, AMoveOntoAnExistingNameFailsAndKeepsBothFiles)
{
    const QString a = writePicture("a.bmp", 4, 4, Qt::red);
    const QByteArray before = bytes(a);
    const QString b = writeBytes("dest/a.bmp", "old");
    auto& d = dialog();
    d.prepareMove(a, "a.bmp");
    // One file named three ways: in full, by its folder, and with a leading blank. Each has to
    // resolve to dest/a.bmp, because the message names that path every time.
    for (const QString& target : {b, file("dest"), " " + b}) {
        SCOPED_TRACE(target.toStdString());
        // Clearing the record makes the count of one below apply to this attempt alone, which
        // shows that no question came before the error.
        dialogs.clear();
        d.txtTarget->setText(target);
        QTest::mouseClick(d.cmdCopy, Qt::LeftButton);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(lastText(), "Erro. Impossível mover arquivo!\r\nJá existe um arquivo com esse nome: " + QDir::toNativeSeparators(b));
        EXPECT_EQ(bytes(a), before);
        EXPECT_EQ(bytes(b), "old");
        EXPECT_TRUE(Forms::loaded<frmCopyMove>());
    }
}

// A file replaced with the user's OK can still be had back from the trash.
TEST_F(CopyMoveTest, AFileReplacedWithOkGoesToTheTrash)
{
    // One way of replacing a file: run prepares the mode, fills in the target and starts the
    // action.
    struct Road {
        const char* name;
        std::function<void(frmCopyMove&, const QString& source, const QString& target)> run;
    };
    const Road roads[] = {
        {"Copiar", [](frmCopyMove& d, const QString& a, const QString& b) {
             d.prepareCopy(a, "a.bmp");
             d.txtTarget->setText(b);
             d.cmdCopy_Click();
         }},
        {"Renomear", [](frmCopyMove& d, const QString& a, const QString& b) {
             d.prepareRename(a, "a.bmp");
             d.Text1->setText(b);
             d.cmdCopy_Click();
         }},
        {"Converter para .JPG", [](frmCopyMove& d, const QString& a, const QString& b) {
             d.prepareConvertJpg(a, "a.bmp");
             d.Text1->setText(b);
             d.cmdCopy_Click();
         }},
    };
    // XDG_DATA_HOME has to point at a place the test may empty, since the whole Trash folder below
    // it is deleted in each round.
    const QString trashRoot = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/Trash";
    const QString trash = trashRoot + "/files";
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // A b.jpg left from the round before would add to the exact listing checked below.
        QDir(trashRoot).removeRecursively();
        // Written again each round because the rename takes the source away.
        const QString a = writePicture("a.bmp", 4, 4, Qt::red);
        const QString b = writeBytes("dest/b.jpg", "old");
        dialogs.answerMsgBox(Msg::OK);
        road.run(dialog(), a, b);
        // Only a difference is asked for, as the conversion encodes the picture anew and so
        // doesn't write the source's bytes.
        EXPECT_NE(bytes(b), "old");
        EXPECT_EQ(QDir(trash).entryList(QDir::Files), QStringList{"b.jpg"});
        EXPECT_EQ(bytes(trash + "/b.jpg"), "old");
        // A copy leaves the form loaded while rename and conversion close it, so it is unloaded
        // only if still there. The next round then starts with a fresh form.
        if (auto* open = Forms::loaded<frmCopyMove>())
            open->unload();
        dialogs.clear();
    }
}

TEST_F(CopyMoveTest, AFolderAsTheTargetTakesTheFileUnderItsOwnName)
{
    makeFolder("dest");
    for (bool move : {false, true}) {
        const QString a = writePicture("a.bmp", 4, 4, Qt::red);
        const QByteArray before = bytes(a);
        auto& d = dialog();
        move ? d.prepareMove(a, "a.bmp") : d.prepareCopy(a, "a.bmp");
        // The copy round leaves this file behind, and a move never replaces, so it has to go
        // before the move round.
        QFile::remove(file("dest/a.bmp"));
        // The slash and blank at the end of the second spelling must not stop it from being taken
        // as the folder.
        for (const QString& target : {file("dest"), file("dest") + "/ "}) {
            d.txtTarget->setText(target);
            // While copying, the second target meets the file made by the first, so only then is
            // there a question to answer.
            if (QFile::exists(file("dest/a.bmp")))
                dialogs.answerMsgBox(Msg::OK);
            d.cmdCopy_Click();
            // Only the start is compared, because a copy that replaces adds a second line about
            // the trash.
            EXPECT_TRUE(lastText().startsWith(move ? "Arquivo Movido!" : "Arquivo Copiado!")) << target.toStdString();
            EXPECT_EQ(bytes(file("dest/a.bmp")), before);
            EXPECT_EQ(QFile::exists(a), !move);
            // The source is gone after a move, so only the copy round can try the second spelling.
            if (move)
                break;
        }
    }
}

TEST_F(CopyMoveTest, AFifoAsTheSourceIsRefusedAtOnce)
{
    // Opening a FIFO for reading normally blocks until a writer comes, so a dialog that simply
    // opened its source would hang.
    const QString fifo = file(QStringLiteral("fila.jpg"));
    ASSERT_TRUE(FifoWatchdog::makeFifo(fifo));
    auto& d = dialog();
    d.prepareCopy(fifo, QStringLiteral("fila.jpg"));
    d.txtTarget->setText(file(QStringLiteral("copia.jpg")));
    {
        FifoWatchdog watchdog(fifo);
        QTest::mouseClick(d.cmdCopy, Qt::LeftButton);
        EXPECT_TRUE(watchdog.done());
    }
    EXPECT_TRUE(lastText().startsWith("Erro. Impossível copiar arquivo!\r\n")) << lastText().toStdString();
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("copia.jpg"))));
    // Names that begin with a dot are listed only with QDir::Hidden; without it a leftover partial
    // file would go unseen.
    EXPECT_TRUE(QDir(folder()).entryList({QStringLiteral(".cv*")}, QDir::Hidden | QDir::Files).isEmpty());
}

TEST_F(CopyMoveTest, MoveTakesTheFileAndRenameKeepsBlanksAndCloses)
{
    const QString a = writePicture("a.bmp", 4, 4, Qt::red);
    auto& d = dialog();
    d.prepareMove(a, "a.bmp");
    makeFolder("dest");
    d.txtTarget->setText(file("dest/a.bmp") + "  ");
    d.cmdCopy_Click();
    EXPECT_EQ(lastText(), "Arquivo Movido!");
    EXPECT_TRUE(QFile::exists(file("dest/a.bmp")));
    EXPECT_FALSE(QFile::exists(a));

    d.prepareRename(file("dest/a.bmp"), "a.bmp");
    // The full path is selected, so typing replaces it at once.
    EXPECT_EQ(d.Text1->selectedText(), file("dest/a.bmp"));
    EXPECT_TRUE(d.HScroll1->isHidden());
    // Unlike the copy and move target, this one is used exactly as typed: the blank at the end
    // becomes part of the name on disk.
    d.Text1->setText(file("dest/b.bmp "));
    d.cmdCopy_Click();
    EXPECT_TRUE(QFile::exists(file("dest/b.bmp ")));
    EXPECT_FALSE(Forms::loaded<frmCopyMove>());
}

TEST_F(CopyMoveTest, RenameOntoAnotherFileAsksAndAFailureKeepsTheDialog)
{
    const QString a = writeBytes("a.bmp", "a");
    const QString b = writeBytes("b.bmp", "b");
    auto& d = dialog();
    d.prepareRename(a, "a.bmp");
    d.Text1->setText(b);
    dialogs.answerMsgBox(Msg::Cancel);
    d.cmdCopy_Click();
    EXPECT_EQ(lastText(), "Já existe um arquivo com esse nome. Deseja substituí-lo?");
    EXPECT_EQ(bytes(a), "a");
    EXPECT_EQ(bytes(b), "b");
    // The cancelled question leaves the dialog usable, with the same source, for another try.
    d.Text1->setText(file("missing/a.bmp"));
    d.cmdCopy_Click();
    EXPECT_EQ(lastText(), "Erro. Impossível renomear arquivo!\r\nA pasta não existe ou não permite gravação: "
                              + QDir::toNativeSeparators(file("missing")));
    EXPECT_TRUE(Forms::loaded<frmCopyMove>());
    EXPECT_EQ(bytes(a), "a");
}

TEST_F(CopyMoveTest, JpegConversionUsesTheRateAndReportsFailures)
{
    const QString a = writePicture("mar.bmp", 64, 48, Qt::darkGreen);
    auto& d = dialog();
    // Rename mode hides the rate bar, so going through it first proves that the JPEG mode shows
    // the bar again.
    d.prepareRename(a, "mar.bmp");
    d.prepareConvertJpg(a, "mar.bmp");
    EXPECT_EQ(d.Text1->text(), file("mar.jpg"));
    EXPECT_FALSE(d.HScroll1->isHidden()) << "the JPEG mode shows the rate again";
    EXPECT_EQ(d.Label3->text(), "Converter para:");
    // A value under the bar's minimum is raised to it, so 5 becomes 20, and the text box follows
    // the bar.
    d.HScroll1->setValue(5);
    EXPECT_EQ(d.HScroll1->value(), 20);
    EXPECT_EQ(d.Text3->text(), "20");
    d.HScroll1->setValue(130);
    EXPECT_EQ(d.Text3->text(), "130");

    d.Text1->setText(file("none/mar.jpg"));
    d.cmdCopy_Click();
    EXPECT_EQ(lastText(), "Erro. Impossível converter arquivo!\r\nA pasta não existe ou não permite gravação: "
                              + QDir::toNativeSeparators(file("none")));
    d.Text1->setText(a);
    d.cmdCopy_Click();
    EXPECT_EQ(lastText(), "Erro. Impossível converter arquivo!\r\nA origem e o destino são o mesmo arquivo.")
        << "a picture is never converted onto itself";
    // The source still reads as a 64 by 48 picture, so the refusal came before anything was
    // written over it.
    EXPECT_EQ(QImage(a).size(), QSize(64, 48));

    // Both failures left the dialog in conversion mode, so a new target is all the last run needs.
    d.Text1->setText(file("mar.jpg"));
    d.cmdCopy_Click();
    EXPECT_FALSE(Forms::loaded<frmCopyMove>());
    const QImage jpeg(file("mar.jpg"));
    EXPECT_EQ(jpeg.size(), QSize(64, 48));
    // The patterns cover dotted names too, so a temporary left beside the target would appear as a
    // second entry.
    EXPECT_EQ(QDir(folder()).entryList({"*.jpg*", ".*jpg*", ".cv*"}, QDir::Files | QDir::Hidden), QStringList{"mar.jpg"});
}

TEST_F(CopyMoveTest, PropertiesModeHidesTheActionAndTheNextModeBringsItBack)
{
    auto& d = dialog();
    frmCopyMove::Properties p;
    p.path = file("x.bmp");
    p.name = "x.bmp";
    p.picture = QImage(300, 200, QImage::Format_RGB32);
    p.shownSize = QSize(600, 400);
    p.fileBytes = 2048;
    p.bitmapBytes = 180054;
    d.prepareProperties(p);
    EXPECT_EQ(d.caption(), "Propriedades do Arquivo");
    EXPECT_TRUE(d.cmdCopy->isHidden());
    EXPECT_EQ(d.cmdsair(0)->text(), "Ok");
    // The height stands in lblInfo(3) and the width in lblInfo(4), and 2048 bytes are shown as
    // 2048 / 1024 = 2 Kb.
    EXPECT_EQ(d.lblInfo(3)->text(), "200 pixels");
    EXPECT_EQ(d.lblInfo(4)->text(), "300 pixels");
    EXPECT_EQ(d.lblInfo(2)->text(), " 2 Kb");
    // The preview keeps the picture's shape: 81 / 300 = 0.27, and 200 * 0.27 = 54.
    EXPECT_EQ(d.Image1->size(), QSize(81, 54));
    EXPECT_TRUE(ZOrder::isInFront(d.Picture4));

    p.shownSize = QSize(60, 40);
    d.prepareProperties(p);
    EXPECT_EQ(d.Image1->size(), QSize(60, 40)) << "never larger than the main window shows it";

    // The next mode has to undo what the properties mode changed: the hidden button, the "Ok" text
    // and the panel in front.
    d.prepareCopy(p.path, p.name);
    EXPECT_FALSE(d.cmdCopy->isHidden());
    EXPECT_EQ(d.cmdCopy->text(), "&Copiar");
    EXPECT_EQ(d.cmdsair(0)->text(), "&Sair");
    EXPECT_TRUE(ZOrder::isInFront(d.Picture1));
}

TEST_F(CopyMoveTest, BrowsingPutsTheFolderBeforeTheName)
{
    makeFolder("fotos/mar");
    auto& d = dialog();
    d.prepareCopy(file("a.bmp"), "a.bmp");
    // The folder list starts in the current folder of the process, whatever folder the source is
    // in.
    EXPECT_EQ(d.Dir1->path(), QDir::currentPath() + "/");
    QTest::mouseClick(d.cmdProcurar, Qt::LeftButton);
    EXPECT_TRUE(ZOrder::isInFront(d.Picture2));
    ASSERT_TRUE(d.Dir1->setPath(file("fotos/mar")));
    QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    EXPECT_EQ(d.txtTarget->text(), QDir(file("fotos/mar")).absolutePath() + "/a.bmp");
    EXPECT_TRUE(ZOrder::isInFront(d.Picture1));
    // The root already ends in a slash, so joining must not add another: "/a.bmp", not "//a.bmp".
    ASSERT_TRUE(d.Dir1->setPath("/"));
    d.cmdOk_Click();
    EXPECT_EQ(d.txtTarget->text(), "/a.bmp");
}

}
