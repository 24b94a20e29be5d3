// The album window: opening, the new-album question, the record buttons and
// the album-name checks.
#include "AlbumFixture.h"

#include "platform/controls/ImageBox.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/SplitBar.h"
#include "platform/controls/ToolBar.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h" // before BoundControls.h: its model needs the full type
#include "platform/db/BoundControls.h"
#include "platform/db/Recordset.h"
#include "support/TabWalk.h"
#include "support/ShownBoxes.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QStandardPaths>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// Drives the album window through the shared fixture. A test stores pictures, queues dialog
// answers, opens the window under an album name, then calls button handlers or sends keys and
// compares the widgets, the recorded messages and the rows in the book. An answer has to be queued
// before the call that raises its question. Saving, cancelling and changing rows are followed by
// waitForPicture, and waitForThumbnails where the strip is counted, before the outcome is checked.
// The two helpers reduce a window state to one comparable value: a count of covered pixels, or a
// five-digit string of enabled buttons.
class FrmAlbumTest : public AlbumFixture {
protected:
    // Pixels of a widget's visible part where the window shows something else than the widget alone.
    static int coveredPixels(QWidget& window, QWidget& w)
    {
        // The bounding rectangle, not the region itself, is compared, so a widget lying over the
        // middle of w still counts as a difference.
        const QRect part = w.visibleRegion().boundingRect();
        // The window is grabbed with everything stacked in it, while the grab of w below holds
        // just w and its children. The rectangle is moved into window coordinates so both images
        // show the same spot, and one shared format makes their pixels comparable.
        const QImage shown = window.grab(part.translated(w.mapTo(&window, QPoint(0, 0)))).toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage own = w.grab(part).toImage().convertToFormat(QImage::Format_RGB32);
        // With nothing visible or unequal sizes there is no comparison to make. The result is -1
        // rather than 0, so a caller expecting 0 fails instead of passing on a hidden widget.
        if (part.isEmpty() || shown.size() != own.size())
            return -1;
        int differ = 0;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x)
                differ += shown.pixel(x, y) != own.pixel(x, y);
        return differ;
    }
    // Enabled state of "+ Imagem", "Salvar", "Editar", "Excluir", "Cancelar".
    static QString buttons(frmAlbum& f)
    {
        // One digit per button in index order, 1 for enabled. "01001" is the editing state (Salvar
        // and Cancelar), "10110" the browsing state (+ Imagem, Editar and Excluir).
        QString s;
        for (int i = 0; i < 5; ++i)
            s += f.button1(i)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
};

TEST_F(FrmAlbumTest, AnUnknownNameAsksAndYesStartsARowUnderThatName)
{
    // Queued ahead of open() because the question is asked while the window opens.
    dialogs.answerMsgBox(Msg::Yes);
    frmAlbum& album = open(QStringLiteral("Viagem"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    const auto& asked = dialogs.messages()[0];
    EXPECT_EQ(asked.prompt, QStringLiteral("Não há nenhum álbum para Viagem\n\rDeseja abrir um Novo Álbum ?"));
    EXPECT_EQ(asked.title, QStringLiteral("Novo Álbum?"));
    EXPECT_EQ(asked.style, Msg::YesNo | Msg::Question);
    // Salvar and Cancelar alone are enabled, which shows that the new row is already being edited.
    EXPECT_EQ(buttons(album), QStringLiteral("01001"));
    EXPECT_EQ(album.txtNick->text(), QStringLiteral("Viagem"));
    EXPECT_TRUE(endRequests.isEmpty());
}

TEST_F(FrmAlbumTest, NoToTheQuestionEndsTheProcess)
{
    dialogs.answerMsgBox(Msg::No);
    open(QStringLiteral("Viagem"));
    // Exactly one request to end, carrying the value 0; a second request would make the list
    // longer and fail here.
    EXPECT_EQ(endRequests, QList<int>{0});
}

TEST_F(FrmAlbumTest, AnAlbumWithRowsOpensBrowsingItsFirstRow)
{
    const QString a = picture(QStringLiteral("a.png"));
    addPicture(QStringLiteral("praia"), a, QStringLiteral("Sol"), QStringLiteral("No mar"));
    addPicture(QStringLiteral("praia"), picture(QStringLiteral("b.png")));
    // The rows were stored as "praia"; opening with capitals must find them without asking for a
    // new album.
    frmAlbum& album = open(QStringLiteral("PRAIA"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(buttons(album), QStringLiteral("10110"));
    EXPECT_EQ(album.txtTitulo->text(), QStringLiteral("Sol"));
    EXPECT_EQ(album.txtPath->text(), a);
    EXPECT_EQ(album.lblPath->text(), a);
    // The label holds a leading space and the plain byte count, taken here from the file itself so
    // the test does not depend on how large the PNG turns out.
    EXPECT_EQ(album.lbltamanho->text(), QStringLiteral(" %1 bytes").arg(QFileInfo(a).size()));
    EXPECT_EQ(album.Combo1->count(), 2);
    EXPECT_FALSE(album.ctbSlide->isEnabled());
    // The slide button shows its start, not the stop that lies under it.
    EXPECT_TRUE(ZOrder::isInFront(album.ctbSlide));
    EXPECT_FALSE(ZOrder::isInFront(album.ctbSlideF));
    EXPECT_TRUE(album.ctbimprime->isEnabled());
}

TEST_F(FrmAlbumTest, TheNameChecksRefuseAnEmptyAndTheReservedName)
{
    // The reserved name opens straight into a new row without a question, which is why no answer
    // is queued here.
    frmAlbum& album = open(QStringLiteral("Novo Álbum"));
    struct Case {
        QString name;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("É necessário digitar um nome para o Álbum!")},
        {QStringLiteral("Novo Álbum"), QStringLiteral("'Novo Álbum'não é um nome válido para o Álbum!")},
    };
    for (const Case& c : cases) {
        // Drops the messages of the previous round, so the count of one below belongs to this name
        // alone.
        dialogs.clear();
        album.txtNick->setText(c.name);
        EXPECT_FALSE(album.txtNick_LostFocus());
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].prompt, c.message);
        EXPECT_EQ(dialogs.messages()[0].style, Msg::Exclamation);
        // "Salvar" writes nothing under a refused name.
        dialogs.clear();
        // Index 1 is Salvar. The refused name has to stop the write and leave the row in editing;
        // the whole table is counted because a wrong write could land under any name.
        album.button1_Click(1);
        EXPECT_TRUE(waitForPicture(album));
        EXPECT_TRUE(album.isEditing());
        EXPECT_EQ(book().scalar(QStringLiteral("select count(*) from portfolio")).toInt(), 0);
    }
    // The reserved name is compared with its exact capitals, so the same words in lower case pass
    // as an ordinary album name.
    album.txtNick->setText(QStringLiteral("novo álbum"));
    EXPECT_TRUE(album.txtNick_LostFocus());
}

TEST_F(FrmAlbumTest, SavingUnderANewNameSwitchesAlbumAndCaption)
{
    frmAlbum& album = open(QStringLiteral("Novo Álbum"));
    const QString a = picture(QStringLiteral("a.png"));
    album.txtTitulo->setText(QStringLiteral("Primeira"));
    album.txtPath->setText(a);
    // Setting the path starts loading the picture; the wait lets that finish before the remaining
    // fields are filled and saved.
    EXPECT_TRUE(waitForPicture(album));
    album.text1->setText(QStringLiteral("Uma legenda"));
    album.txtNick->setText(QStringLiteral("Natal"));
    album.button1_Click(1);
    EXPECT_TRUE(waitForPicture(album));
    waitForThumbnails(album);
    // A new name typed into the row is taken without a question, unlike an unknown name given to
    // open(). If a message did appear, its text is printed with the failure.
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().value(0).prompt.toStdString();
    EXPECT_EQ(rowsOf(QStringLiteral("Natal")), 1);
    EXPECT_EQ(album.caption(), QStringLiteral("Álbum: Natal"));
    EXPECT_EQ(album.lblnick->text(), QStringLiteral("Natal"));
    EXPECT_EQ(album.albumName(), QStringLiteral("Natal"));
    EXPECT_EQ(buttons(album), QStringLiteral("10110"));
    EXPECT_EQ(album.Combo1->count(), 1);
    EXPECT_EQ(album.picSlide->count(), 1);

    // Moving the picture to another album by editing its name shows that album.
    album.button1_Click(2);
    EXPECT_TRUE(waitForPicture(album));
    album.txtNick->setText(QStringLiteral("Ano Novo"));
    album.button1_Click(1);
    EXPECT_TRUE(waitForPicture(album));
    // Zero rows under the old name together with one under the new prove a move, where a copy
    // would leave one in each.
    EXPECT_EQ(rowsOf(QStringLiteral("Natal")), 0);
    EXPECT_EQ(rowsOf(QStringLiteral("Ano Novo")), 1);
    EXPECT_EQ(album.caption(), QStringLiteral("Álbum: Ano Novo"));
}

TEST_F(FrmAlbumTest, AFailedWriteIsToldAndKeepsTheEdit)
{
    frmAlbum& album = open(QStringLiteral("Novo Álbum"));
    album.txtNick->setText(QStringLiteral("Natal"));
    album.txtTitulo->setText(QStringLiteral("Ceia"));
    // The book refuses the row.
    Database db = book();
    // The trigger aborts every insert into portfolio inside the database itself, so the window
    // meets a real write error after its own name check has passed.
    ASSERT_TRUE(db.execute(QStringLiteral(
        "CREATE TRIGGER recusa BEFORE INSERT ON portfolio BEGIN SELECT RAISE(ABORT, 'recusado'); END")));
    album.button1_Click(1);
    EXPECT_TRUE(waitForPicture(album));
    // Opening under the reserved name shows no message, so the single one recorded here is the
    // report of the failed save.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].prompt.startsWith(QStringLiteral("Não foi possível salvar este Registro!")));
    EXPECT_TRUE(album.isEditing());
    EXPECT_EQ(album.txtTitulo->text(), QStringLiteral("Ceia"));
    // The caption still carries the opening name, without the accent that the caption has after a
    // successful save. The window must not switch to "Natal" before the row is stored.
    EXPECT_EQ(album.caption(), QStringLiteral("Album: Novo Álbum"));
    // Taken again, the same row goes in.
    ASSERT_TRUE(db.execute(QStringLiteral("DROP TRIGGER recusa")));
    // Nothing is typed again: the title and name kept from the failed attempt must be enough for
    // the second save.
    album.button1_Click(1);
    EXPECT_TRUE(waitForPicture(album));
    EXPECT_FALSE(album.isEditing());
    EXPECT_EQ(rowsOf(QStringLiteral("Natal")), 1);
}

TEST_F(FrmAlbumTest, CancelDropsAnEditAndDeleteReloadsTheAlbum)
{
    addPicture(QStringLiteral("praia"), picture(QStringLiteral("a.png")), QStringLiteral("Um"));
    addPicture(QStringLiteral("praia"), picture(QStringLiteral("b.png")), QStringLiteral("Dois"));
    frmAlbum& album = open(QStringLiteral("praia"));
    album.button1_Click(2);
    EXPECT_TRUE(waitForPicture(album));
    album.txtTitulo->setText(QStringLiteral("Mudado"));
    // Index 4 is Cancelar. The field must return to "Um", and the count in the book shows that the
    // changed title was never stored.
    album.button1_Click(4);
    EXPECT_TRUE(waitForPicture(album));
    EXPECT_FALSE(album.isEditing());
    EXPECT_EQ(album.txtTitulo->text(), QStringLiteral("Um"));
    EXPECT_EQ(book().scalar(QStringLiteral("select count(*) from portfolio where titulo = 'Mudado'")).toInt(), 0);

    // The first deletion is declined, so both rows must remain; the second is confirmed further
    // down.
    dialogs.answerMsgBox(Msg::Cancel);
    album.button1_Click(3);
    EXPECT_TRUE(waitForPicture(album));
    EXPECT_EQ(rowsOf(QStringLiteral("praia")), 2);
    // The question names the picture, and Enter keeps it.
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).prompt, QStringLiteral("Você quer realmente Excluir este Registro?\r\na.png"));
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).style, Msg::OKCancel | Msg::Question | Msg::DefaultButton2);
    dialogs.answerMsgBox(Msg::OK);
    album.button1_Click(3);
    EXPECT_TRUE(waitForPicture(album));
    waitForThumbnails(album);
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).title, QStringLiteral("Excluir Registro"));
    EXPECT_EQ(rowsOf(QStringLiteral("praia")), 1);
    EXPECT_EQ(album.Combo1->count(), 1);
    EXPECT_EQ(album.picSlide->count(), 1);
    // With the first row gone, the reloaded album stands on the one that is left.
    EXPECT_EQ(album.txtTitulo->text(), QStringLiteral("Dois"));
}

TEST_F(FrmAlbumTest, NamesWithQuotesAndWildcardsMatchOnlyThemselves)
{
    // Names holding wildcards come before names they would match as patterns: "100%" before
    // "1000", "a_b" before "axb", and "*" before the last three. When such a name is opened and
    // deleted, the rows it could wrongly catch are still in the book.
    const QStringList names{QStringLiteral("d'Ávila"), QStringLiteral("100%"), QStringLiteral("a_b"),
                            QStringLiteral("*"), QStringLiteral("abc"), QStringLiteral("1000"), QStringLiteral("axb")};
    // Each row's title equals its album name, so the title shown later tells which row was really
    // found.
    for (const QString& n : names)
        addPicture(n, picture(QStringLiteral("p.png")), n);
    for (const QString& n : names) {
        frmAlbum& album = open(n);
        EXPECT_EQ(album.Combo1->count(), 1) << n.toStdString();
        EXPECT_EQ(album.txtTitulo->text(), n);
        dialogs.answerMsgBox(Msg::OK);
        album.button1_Click(3);
        EXPECT_TRUE(waitForPicture(album));
        waitForThumbnails(album);
        EXPECT_EQ(rowsOf(n), 0) << n.toStdString();
        // One row leaves per round, so with seven names 6 remain after the first, 5 after the
        // second and 0 after the last. A deletion that took too much would show as a smaller
        // number.
        EXPECT_EQ(book().scalar(QStringLiteral("select count(*) from portfolio")).toInt(),
                  names.size() - names.indexOf(n) - 1);
    }
}

TEST_F(FrmAlbumTest, TheFileDialogFillsThePathAndACancelKeepsIt)
{
    frmAlbum& album = open(QStringLiteral("Novo Álbum"));
    const QString a = picture(QStringLiteral("a.png"));
    dialogs.answerFile(a);
    album.Command1_Click();
    EXPECT_EQ(album.txtPath->text(), a);
    ASSERT_FALSE(dialogs.shown().isEmpty());
    // Every type the browser lists is offered by "all formats" and by a filter of its own.
    const QStringList parts = dialogs.shown().last().prompt.split(QLatin1Char('|'));
    ASSERT_EQ(parts.size() % 2, 0);
    for (const char* name : {"a.bmp", "a.jpg", "a.jpeg", "a.gif", "a.ico", "a.png"}) {
        int matching = 0;
        // Patterns sit at the odd positions, several to an entry separated by semicolons. A name
        // must match twice: once in its own type's entry and once in the last entry, which covers
        // all formats.
        for (int i = 1; i < parts.size(); i += 2)
            matching += QDir::match(parts[i].split(QLatin1Char(';')), QLatin1String(name)) ? 1 : 0;
        EXPECT_TRUE(QDir::match(parts.last().split(QLatin1Char(';')), QLatin1String(name))) << name;
        EXPECT_EQ(matching, 2) << name;
    }
    // No new answer is queued, so this click stands for a cancelled dialog and the path must stay
    // as it was.
    album.Command1_Click();
    EXPECT_EQ(album.txtPath->text(), a);
}

TEST_F(FrmAlbumTest, ThePictureDialogOpensWhereTheAlbumsPicturesAreWithAllFormatsChosen)
{
    QDir(folder()).mkpath(QStringLiteral("fotos/praia"));
    QDir(folder()).mkpath(QStringLiteral("outras"));
    const QString a = picture(QStringLiteral("fotos/praia/a.png"));
    addPicture(QStringLiteral("praia"), a);
    frmAlbum& album = open(QStringLiteral("praia"));
    // With no answer queued the dialog is cancelled, yet the fixture still records the folder and
    // filter it was asked for.
    album.Command1_Click();
    EXPECT_EQ(dialogs.lastFileRequest.folder, file(QStringLiteral("fotos/praia")));
    const QStringList parts = dialogs.lastFileRequest.filter.split(QLatin1Char('|'));
    // The filter index counts pairs from zero, so pair i has its description at part 2 * i; index
    // 3, for example, reads part 6. value() yields an empty string when out of range, so a bad
    // index fails the comparison instead of crashing.
    EXPECT_EQ(parts.value(2 * dialogs.lastFileRequest.filterIndex), QStringLiteral("Todos os Formatos"));

    // The folder last chosen from comes first from then on.
    dialogs.answerFile(picture(QStringLiteral("outras/b.png")));
    // The first click takes the file from "outras"; the second is there to record the folder the
    // dialog then starts in.
    album.Command1_Click();
    album.Command1_Click();
    EXPECT_EQ(dialogs.lastFileRequest.folder, file(QStringLiteral("outras")));

    // Without a picture anywhere: the user's pictures, else the home folder.
    struct Case {
        QString last;
        QStringList paths;
        QString folder;
    };
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // In the first case the last folder was never created and the first path is empty, so the
    // folder of the existing picture wins. In the second there is no last folder, one path is
    // blank and the other lies in a folder that does not exist, which leaves the fallback.
    for (const Case& c : {Case{file(QStringLiteral("sumiu")), {QString(), a}, file(QStringLiteral("fotos/praia"))},
                          Case{QString(), {QStringLiteral(" "), file(QStringLiteral("x/y.png"))},
                               QFileInfo(pictures).isDir() ? pictures : QDir::homePath()}})
        EXPECT_EQ(frmAlbum::pictureDialogFolder(c.last, c.paths), c.folder) << c.last.toStdString();
}

TEST_F(FrmAlbumTest, TheSlideButtonInFrontHidesTheOneBehindIt)
{
    addPicture(QStringLiteral("praia"), picture(QStringLiteral("a.png")));
    frmAlbum& album = open(QStringLiteral("praia"));
    album.show();
    // The button is disabled after an album opens, as another test checks, so it is enabled here
    // before its look is captured.
    album.ctbSlide->setEnabled(true);
    // What the bar shows where both lie is the front button alone.
    const auto place = [&] { return album.CtbBar3->grab(album.ctbSlide->geometry()).toImage(); };
    const QImage start = place();
    album.ctbSlideF->hide();
    EXPECT_EQ(place(), start) << "the stop button shows through the start button";
    album.ctbSlideF->show();
    ZOrder::bringToFront(album.ctbSlideF);
    const QImage stop = place();
    album.ctbSlide->hide();
    EXPECT_EQ(place(), stop);
    // Guards the two comparisons above: if both buttons looked alike, or neither was drawn, those
    // would pass without proving anything.
    EXPECT_NE(stop, start);
}

TEST_F(FrmAlbumTest, TheVideosButtonTellsItIsNotReady)
{
    frmAlbum& album = open(QStringLiteral("Novo Álbum"));
    // Filled beforehand so that the empty label checked at the end is the work of the click.
    album.lblstatus->setText(QStringLiteral("x"));
    album.ctbVideo_Click();
    EXPECT_EQ(dialogs.beeps(), 1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Videos"));
    EXPECT_EQ(dialogs.messages()[0].style, Msg::Information);
    EXPECT_TRUE(album.lblstatus->text().isEmpty());
}

TEST_F(FrmAlbumTest, EachPanelIsOpaqueAndWholeAtTheOpeningSize)
{
    addPicture(QStringLiteral("a"), picture(QStringLiteral("a.png")), QStringLiteral("Sol"));
    frmAlbum& album = open(QStringLiteral("a"));
    // The layout checks below hold for this opening size, so the test stops at once if the window
    // opens with another.
    ASSERT_EQ(album.size(), QSize(700, 500));
    QCoreApplication::processEvents();
    // The grid in front: nothing of the panels behind it shows over its rows or its header.
    EXPECT_EQ(coveredPixels(album, *album.DBGrid1), 0);

    for (QWidget* panel : {album.pictFields, album.pictSom}) {
        SCOPED_TRACE(panel->objectName().toStdString());
        // Both panels share the grid's place, so each must be raised before its pixels are
        // compared.
        ZOrder::bringToFront(panel);
        QCoreApplication::processEvents();
        EXPECT_EQ(panel->geometry(), album.PictGrid->geometry());
        // In front it is all that shows in its place.
        EXPECT_EQ(coveredPixels(album, *panel), 0);
        // Every field whole inside the panel's visible part, none over another.
        QList<QWidget*> fields;
        for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(panel))
                fields << w;
        // Makes sure the loop has something to check; with no fields found, every condition below
        // would hold trivially.
        ASSERT_GE(fields.size(), 5);
        for (QWidget* f : fields) {
            // Lying inside the panel is not enough, since the split container can cut off part of
            // the panel. The field is therefore also mapped into the container's coordinates and
            // tested there.
            const QRect inSplit(f->mapTo(album.mcsplitbar2, QPoint(0, 0)), f->size());
            EXPECT_TRUE(panel->rect().contains(f->geometry())) << f->objectName().toStdString();
            EXPECT_TRUE(album.mcsplitbar2->rect().contains(inSplit)) << f->objectName().toStdString();
            // A field squeezed below its minimum hint would clip its text. A widget without a hint
            // reports a height of -1 and passes.
            EXPECT_GE(f->height(), f->minimumSizeHint().height()) << f->objectName().toStdString();
            for (QWidget* other : fields)
                if (other != f) {
                    EXPECT_FALSE(f->geometry().intersects(other->geometry()))
                        << f->objectName().toStdString() << " over " << other->objectName().toStdString();
                }
        }
    }
}

TEST_F(FrmAlbumTest, TypingACaptionKeepsThePictureAsReadAndFitted)
{
    const QString big = file(QStringLiteral("grande.jpg"));
    // Far larger than the 700 by 500 window, so the picture has to be scaled down and a lost fit
    // would show in its geometry.
    QImage photo(3840, 2400, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(photo.save(big));
    addPicture(QStringLiteral("a"), big, QStringLiteral("Sol"), QString());
    addPicture(QStringLiteral("a"), picture(QStringLiteral("b.png"), 200, 100), QStringLiteral("Lua"), QString());
    frmAlbum& album = open(QStringLiteral("a"));
    album.button1_Click(2);
    EXPECT_TRUE(waitForPicture(album));
    // The cache key identifies the loaded image data. Reading the file again would give a new key
    // even for identical pixels, so an equal key later proves that nothing was reloaded.
    const qint64 read = album.Image1->picture().cacheKey();
    const QRect fitted = album.Image1->geometry();
    ASSERT_LE(fitted.width(), album.PictImagem->width());
    QTest::keyClicks(album.text1, QStringLiteral("Por do sol"));
    EXPECT_EQ(album.text1->text(), QStringLiteral("Por do sol"));
    // Not read again for any key, and still fitted in the view.
    EXPECT_EQ(album.Image1->picture().cacheKey(), read);
    EXPECT_EQ(album.Image1->geometry(), fitted);
    EXPECT_TRUE(album.Image1->stretch());
    // Another row's picture is read when the row changes.
    album.button1_Click(4);
    EXPECT_TRUE(waitForPicture(album));
    album.Data1->recordset().moveNext();
    EXPECT_TRUE(waitForPicture(album));
    // The natural size is that of the file, not of the fitted view, so 200 by 100 can come only
    // from the second row's picture.
    EXPECT_EQ(album.Image1->naturalSize(), QSize(200, 100));
}

// Tab goes through the album as it reads: the fields of the panel in front,
// the bottom bar, the commands, then the picture bar left to right; the
// list and the music panel behind the fields are passed over.
TEST_F(FrmAlbumTest, TabFollowsTheReadingOrder)
{
    frmAlbum& album = open(QStringLiteral("Novo Álbum"));
    album.show();
    album.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&album));
    // The reserved name would be refused when the focus leaves the name field; with a valid one no
    // message interrupts the walk, as the last check confirms.
    album.txtNick->setText(QStringLiteral("Natal"));
    // Tab skips disabled widgets, so the bar's buttons are enabled to bring each of them into the
    // order.
    for (ToolButton* b : {album.ctbGrid, album.ZazedTBButton1, album.ctbSlide, album.ctbTools, album.ctbVideo,
                          album.ctbSom, album.ctbmail, album.ctbimprime})
        b->setEnabled(true);
    album.txtTitulo->setFocus();
    // Eighteen different stops and a nineteenth back at the title, which proves that the chain
    // closes. Of the record buttons just 1 and 4 appear, the two enabled while editing.
    EXPECT_EQ(tabStops(19), (QStringList{"txtTitulo", "txtPath", "Command1", "text1", "txtNick", "ZazedTBButton2", "ctbmail",
                                  "ctbimprime", "ctbajuda", "cmdFechar", "button1_1", "button1_4", "ctbGrid",
                                  "ZazedTBButton1", "ctbSlide", "ctbTools", "ctbVideo", "ctbSom", "txtTitulo"}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(FrmAlbumTest, TitleAndCaptionTakeNoMoreThanTheBookKeeps)
{
    frmAlbum& album = open(QStringLiteral("Novo Álbum"));
    album.txtNick->setText(QStringLiteral("Natal"));
    // One character outside the basic plane, which QString holds as two units. It tells a limit
    // counted in characters from one counted in units.
    const QString emoji = QStringLiteral("\U0001F600");
    // 254 letters and the emoji make 255 characters, though 256 units, so the emoji stays whole
    // and the "x" is dropped. In the caption 255 letters already fill the limit and the emoji goes
    // entirely.
    album.txtTitulo->setText(QString(254, QLatin1Char('t')) + emoji + QStringLiteral("x"));
    album.text1->setText(QString(255, QLatin1Char('l')) + emoji);
    EXPECT_EQ(album.txtTitulo->text(), QString(254, QLatin1Char('t')) + emoji);
    EXPECT_EQ(album.text1->text(), QString(255, QLatin1Char('l')));
    album.button1_Click(1);
    EXPECT_TRUE(waitForPicture(album));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().value(0).prompt.toStdString();
    // Read back from the book to show that the title is stored at full length and not cut again on
    // the way.
    EXPECT_EQ(book().scalar(QStringLiteral("select titulo from portfolio where nick = 'Natal'")).toString(),
              QString(254, QLatin1Char('t')) + emoji);
}

// Browsing, keys and clicks change no stored row; after "Editar" the keys go
// to the row, stored only by "Salvar".
TEST_F(FrmAlbumTest, BrowsingStoresNothingTypedOrClicked)
{
    addPicture(QStringLiteral("praia"), picture(QStringLiteral("a.png")), QStringLiteral("Sol"), QStringLiteral("mar"));
    addPicture(QStringLiteral("praia"), picture(QStringLiteral("b.png")), QStringLiteral("Lua"), QStringLiteral("céu"));
    // Joins title, caption and album name of each stored row into one string, in order of
    // insertion, so that the whole table can be compared in one step.
    auto rows = [&] {
        Database db = book();
        auto rs = db.openRecordset(QStringLiteral("select titulo || '|' || legenda || '|' || nick from portfolio order by rowid"));
        QStringList all;
        for (; !rs->isEOF(); rs->moveNext())
            all << rs->value(0).toString();
        return all;
    };
    const QStringList start = rows();
    frmAlbum& album = open(QStringLiteral("praia"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&album));
    // Sends keys to whatever has the focus, as a user would. A failed assertion leaves just this
    // lambda, so the test itself goes on.
    auto typed = [](const QString& keys) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClicks(QApplication::focusWidget(), keys);
    };
    typed(QStringLiteral("xyz"));
    QTableView* grid = album.DBGrid1->view();
    const auto clickRow = [&](int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(album.DBGrid1->model()->index(row, 0)).center());
    };
    clickRow(1);
    typed(QStringLiteral("abc"));
    // Ends on the first row, so that the edit below applies to "Sol".
    clickRow(0);
    EXPECT_FALSE(album.isEditing());
    EXPECT_EQ(rows(), start);

    // Clicks the real buttons instead of calling the handler; click() does nothing on a disabled
    // button, so their enabled state is tested along the way.
    album.button1(2)->click();   // Editar
    album.txtTitulo->setFocus();
    album.txtTitulo->selectAll();
    typed(QStringLiteral("Mar"));
    // The typed title is still held by the window alone; the book changes with the click on
    // Salvar.
    EXPECT_EQ(rows(), start);
    album.button1(1)->click();   // Salvar
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // Just the title of the first row has changed; its caption and album name and the entire
    // second row are as before.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Mar|mar|praia"), start[1]}));
}
