/*
 * Drives the effects window from the hand-over of a picture to its saving, together with the
 * browser and the rotate and shake dialog around it. A test hands over a picture, directly or with
 * the browser's effects button, calls menu handlers, and waits for a filter run to go idle before
 * reading the working picture. Many expected pictures come from the same routines called directly,
 * so these tests check the window's choice of routine, parameter and starting picture. The dialogs
 * object supplies answers and records prompts and beeps; it is cleared before steps whose messages
 * are counted.
 */
#include "EffectsTestSupport.h"
#include "browser/BrowserFixture.h"
#include "effects/ModDistort.h"
#include "effects/frmEfeitos.h"
#include "effects/frmFlip.h"

#include "browser/EffectsHandOff.h"
#include "browser/Module1.h"
#include "browser/ThumbSheet.h"
#include "browser/frmCopyMove.h"
#include "browser/frmPortfolio.h"
#include "platform/controls/Controls3D.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/ToolBar.h"
#include "platform/files/FileListBox.h"
#include "support/ShownBoxes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QScrollBar>
#include <QTimer>
#include <QTransform>
#include <QWindow>

#include <cstdlib>

namespace {

const QString Saved = QStringLiteral("As Alterações Foram Salvas.");
// Also the start of the longer messages: a refused save adds "\n\r" and the reason, so the tests
// compare the two parts joined.
const QString NotSaved = QStringLiteral("Impossível alterar este Arquivo!");

// Red, green and blue change at different rates along the two axes, so a mirrored, turned or
// shifted copy does not compare equal to the original.
QImage photo(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 5) % 256, (y * 3) % 256, (x + y) % 256));
    return img;
}

// Shared ground for the window tests: it installs the effects window, shows a plain form to act as
// opener, and offers helpers that open the window, pick a file in the browser and wait for filter
// runs.
class EffectsWindowTest : public BrowserFixture {
protected:
    // The base fixture goes first. The opener is shown here because open() names it in each
    // request as the window the effects window opens over.
    void SetUp() override
    {
        BrowserFixture::SetUp();
        frmEfeitos::install();
        opener.showModeless(Forms::OwnsItself);
    }
    // What the browser's effects button hands over, from the window it opens over.
    frmEfeitos& open(const QString& folder, const QString& name, const QImage& picture)
    {
        EffectsHandOff::Request request;
        request.folder = folder;
        request.name = name;
        request.picture = picture;
        request.opener = &opener;
        EXPECT_TRUE(EffectsHandOff::open(request));
        return *Forms::loaded<frmEfeitos>();
    }
    frmEfeitos& openPhoto(const QImage& picture = photo(40, 30))
    {
        return open(folder(), QStringLiteral("foto.jpg"), picture);
    }
    // The browser showing a file of the program folder, chosen in its list.
    frmPortfolio& showing(const QString& name)
    {
        frmPortfolio& browser = window();
        browser.File1->setPath(folder());
        EXPECT_TRUE(waitForStrip(browser));
        const auto found = browser.File1->findItems(name, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << name.toStdString();
        if (!found.isEmpty()) {
            browser.File1->setCurrentItem(found.first());
            browser.File1_Click();
            EXPECT_TRUE(waitForPicture(browser));
        }
        EXPECT_EQ(browser.shownFile(), folder() + QLatin1Char('/') + name);
        return browser;
    }
    // qWaitFor keeps processing events while it waits, so the window can receive the end of its
    // run. A false result means that a minute went by without it.
    static bool waitIdle(frmEfeitos& w) { return QTest::qWaitFor([&] { return !w.busy(); }, 60000); }
    // Runs the filter at once, outside the window, to get the picture a menu item is expected to
    // produce. The picture is taken by value, so the caller's original stays usable for further
    // comparisons.
    static QImage engine(int number, QImage image, int param)
    {
        int progress = 0;
        mFilterG::ApplyFilter(number, image, param, progress);
        return image;
    }
    static QImage working(frmEfeitos& w) { return w.Picture1->image(); }

    Form opener;
};

} // namespace

TEST_F(EffectsWindowTest, TheBrowserHandsOverItsPictureAndGetsItBack)
{
    const QImage shown = photo(60, 40);
    ASSERT_TRUE(shown.save(folder() + QStringLiteral("/praia.png")));
    frmPortfolio& browser = showing(QStringLiteral("praia.png"));
    browser.ctbefeito_Click();
    ASSERT_NE(Forms::loaded<frmEfeitos>(), nullptr);
    frmEfeitos& w = *Forms::loaded<frmEfeitos>();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.caption(), QStringLiteral("Efeitos"));
    EXPECT_EQ(w.txtPath->text(), folder());
    EXPECT_EQ(w.lblNome->text(), QStringLiteral("praia.png"));
    EXPECT_EQ(w.Picture1->picture(), shown);
    EXPECT_EQ(w.Picture3->picture(), shown);
    EXPECT_EQ(w.Picture1->size(), shown.size());

    w.runFilterItem(QStringLiteral("mnuNegative"));
    ASSERT_TRUE(waitIdle(w));
    // Apply sends the working picture to the browser and leaves the effects window open. Filter 2
    // is what the negative item runs, so the browser must now show exactly that result.
    w.mnuAplic_Click();
    EXPECT_EQ(browser.Image1->picture(), engine(2, shown, 0));
    EXPECT_TRUE(w.isVisible());

    // Opening again replaces all four and keeps one window.
    const QImage other = photo(20, 10);
    // A second hand-over fills the window that is already loaded, hence the same address.
    // References kept by a test stay usable, but they then refer to the new folder, name and
    // picture.
    EXPECT_EQ(&open(QStringLiteral("/tmp"), QStringLiteral("b.bmp"), other), &w);
    EXPECT_EQ(w.lblNome->text(), QStringLiteral("b.bmp"));
    EXPECT_EQ(w.Picture1->picture(), other);
}

TEST_F(EffectsWindowTest, MenusCarryTheFortyFilterItems)
{
    frmEfeitos& w = openPhoto();
    // Separators are listed as "-" and submenus by the name of their menu, so the counts below
    // include separators as well as filter items.
    auto names = [](QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? a->menu()->objectName() : a->objectName());
        return out;
    };
    EXPECT_EQ(names(w.mnuFil), (QStringList {"mnuRotate", "-", "mnuContorno", "-", "mnuDefin", "-", "mnuCor"}));
    EXPECT_EQ(names(w.mnuContorno).size(), 10);
    EXPECT_EQ(names(w.mnuDefin).size(), 20);
    EXPECT_EQ(names(w.mnuCor).size(), 14);
    // Qt reads a single & in a menu text as the mark of a shortcut letter; the doubled one appears
    // as one & on screen.
    EXPECT_EQ(w.findChild<QAction*>(QStringLiteral("mnuBW6"))->text(), QStringLiteral("B&&W (Stuck)"));
    EXPECT_EQ(w.findChild<QAction*>(QStringLiteral("mnuDesbotado"))->text(), QStringLiteral("tbColourless"));
    EXPECT_EQ(w.mnuRotate->title(), QStringLiteral("&Rotação"));
    // Right after opening, save and undo are enabled although nothing has been changed yet. Tests
    // that watch the save item therefore undo first, which disables it.
    for (QAction* a : {w.mnuAplic, w.mnuSave, w.mnuDesfaz})
        EXPECT_TRUE(a->isEnabled());

    // Each item runs its number with its parameter.
    struct Case { const char* item; int number; int param; };
    for (const Case& c : {Case {"mnuSharp", 1, 2}, Case {"mnuDark", 14, -10}, Case {"mnuRGB3", 16, 3},
                          Case {"mnuBW1", 18, 11842740}, Case {"mnuEmbossM", 9, 7895040}}) {
        // Filters add up on the working picture. Undoing before each item puts the handed-over
        // picture back, so that the result can be compared with a single filter run.
        w.mnuDesfaz_Click();
        w.findChild<QAction*>(QLatin1String(c.item))->trigger();
        ASSERT_TRUE(waitIdle(w));
        EXPECT_EQ(working(w), engine(c.number, w.handedOver(), c.param)) << c.item;
    }
}

TEST_F(EffectsWindowTest, TheTimerShowsProgressUntilItSeesTheEnd)
{
    frmEfeitos& w = openPhoto();
    // Undo disables saving, so the check after the run shows that the filter enabled it again.
    w.mnuDesfaz_Click();
    EXPECT_FALSE(w.mnuSave->isEnabled());
    w.runFilterItem(QStringLiteral("mnuBlur"));
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(w.Timer1->interval(), 200);
    // The run's own ticks, however many a busy machine allows, end once they see it done.
    ASSERT_TRUE(waitIdle(w));
    // The run may be over up to one interval of 200 ms before the timer notices. Stopping the
    // timer and clearing the status is the work of a tick, so this needs a wait of its own after
    // waitIdle.
    QTRY_VERIFY_WITH_TIMEOUT(!w.Timer1->isActive(), 30000);
    EXPECT_TRUE(w.lblStatus->text().isEmpty());
    EXPECT_TRUE(w.mnuSave->isEnabled());

    // A tick below the end shows the progress and keeps ticking.
    w.Timer1->start();
    // The progress is a shared static value, so it can be set by hand and a tick called directly.
    // That reaches the middle of a run without depending on how fast a filter works.
    frmEfeitos::FilterProgress = 37;
    w.Timer1_Timer();
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Filtro: 37%"));
    EXPECT_TRUE(w.Timer1->isActive());
    frmEfeitos::FilterProgress = 100;
    w.Timer1_Timer();
    EXPECT_TRUE(w.lblStatus->text().isEmpty());
    EXPECT_FALSE(w.Timer1->isActive());
}

// Uses a picture of 4.3 million pixels so that the filter is still working when the next calls
// arrive. The calls follow one another without a wait, because waiting would let the run finish.
TEST_F(EffectsWindowTest, ASecondFilterWhileOneRunsIsIgnoredAndACloseWaits)
{
    const QImage big = photo(2400, 1800);
    frmEfeitos& w = openPhoto(big);
    // Stands for the end of an earlier run. The new run must bring the value below 100 before it
    // returns; a tick that still saw 100 would take the run for finished and stop the timer.
    frmEfeitos::FilterProgress = 100;
    w.runFilterItem(QStringLiteral("mnuAqua"));
    EXPECT_TRUE(w.busy());
    EXPECT_LT(frmEfeitos::FilterProgress.load(), 100);
    // A second filter, a flip and an undo all come while the run works on the picture. The close
    // request is different: it is not dropped but carried out once the run has ended.
    w.runFilterItem(QStringLiteral("mnuNegative"));
    w.mnuFlipH_Click();
    w.mnuDesfaz_Click();
    w.cmdFechar_Click();
    EXPECT_EQ(Forms::loaded<frmEfeitos>(), &w); // still there while the run works
    ASSERT_TRUE(waitIdle(w));
    // The window goes away by itself after the run, with no second close request. The reference w
    // must not be used after this point.
    EXPECT_TRUE(QTest::qWaitFor([] { return Forms::loaded<frmEfeitos>() == nullptr; }, 10000));
    EXPECT_FALSE(mFilterG::FilterBusy());
    EXPECT_EQ(frmEfeitos::FilterProgress.load(), 100); // kept for the next opening

    frmEfeitos& again = openPhoto(big);
    again.runFilterItem(QStringLiteral("mnuAqua"));
    again.runFilterItem(QStringLiteral("mnuNegative"));
    ASSERT_TRUE(waitIdle(again));
    // The expected picture is filter 24 alone. Had the negative been queued behind it instead of
    // ignored, the two results would differ.
    EXPECT_EQ(working(again), engine(24, big, 0));
}

TEST_F(EffectsWindowTest, GammaAsksForTheFactor)
{
    frmEfeitos& w = openPhoto();
    // The answer has to be waiting before the menu call, which asks for the factor before it
    // starts the run. The typed 150 goes to the filter unchanged, as a hundred times the factor
    // 1.5.
    dialogs.answerInput(QStringLiteral("150"));
    w.mnuGamma_Click();
    ASSERT_TRUE(waitIdle(w));
    EXPECT_EQ(working(w), engine(31, w.handedOver(), 150));
    const auto asked = ShownBoxes::last(dialogs);
    EXPECT_EQ(asked.prompt, QStringLiteral("Gamma Factor * 100"));

    // Text that is no number, zero and a negative number are each refused with one message. No run
    // starts, so neither the picture nor the timer may have changed.
    for (const char* answer : {"abc", "0", "-20"}) {
        w.mnuDesfaz_Click();
        dialogs.clear();
        dialogs.answerInput(QString::fromLatin1(answer));
        w.mnuGamma_Click();
        EXPECT_FALSE(w.busy());
        EXPECT_EQ(dialogs.messages().size(), 1) << answer;
        EXPECT_EQ(working(w), w.handedOver()) << answer;
        EXPECT_FALSE(w.Timer1->isActive());
    }
    dialogs.clear();
    // An empty optional stands for a cancelled input box. Unlike a wrong number, it ends the
    // command without a message.
    dialogs.answerInput(std::nullopt);
    w.mnuGamma_Click();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_FALSE(w.busy());
    EXPECT_FALSE(w.Timer1->isActive());
}

TEST_F(EffectsWindowTest, FlipsStartFromTheHandedOverPictureAndUndoReturnsToIt)
{
    const QImage original = photo(30, 20);
    frmEfeitos& w = openPhoto(original);
    w.runFilterItem(QStringLiteral("mnuNegative"));
    ASSERT_TRUE(waitIdle(w));
    // The flip replaces the negative instead of mirroring it, because it starts from the
    // handed-over picture. For the same reason a second horizontal flip gives the same result, not
    // the original, and the vertical flip does not add to the horizontal one.
    w.mnuFlipH_Click();
    EXPECT_EQ(working(w), original.mirrored(true, false));
    w.mnuFlipH_Click();
    EXPECT_EQ(working(w), original.mirrored(true, false));
    w.mnuFlipV_Click();
    EXPECT_EQ(working(w), original.mirrored(false, true));
    EXPECT_TRUE(w.mnuSave->isEnabled());
    w.mnuDesfaz_Click();
    EXPECT_EQ(working(w), original);
    EXPECT_FALSE(w.mnuSave->isEnabled());
}

TEST_F(EffectsWindowTest, DistortionsForwardToTheirRoutines)
{
    const QImage original = photo(30, 21);
    frmEfeitos& w = openPhoto(original);
    w.mnuMosaic_Click();
    EXPECT_EQ(working(w), ModDistort::Mosaic(original, 4, 4, 0, 0));
    w.mnuDesfaz_Click();
    w.mnuSeurat_Click();
    EXPECT_EQ(working(w), ModDistort::Dotted(original, 12, 12)); // the pinned clock seeds both alike
    // No undo comes before this call, and yet the expected picture is made from the original: this
    // distortion too ignores what the one before it left in the working picture.
    w.mnuDesbotado_Click();
    QImage expected = original;
    ModDistort::Colourless(original, expected, 1, true);
    EXPECT_EQ(working(w), expected);
    EXPECT_TRUE(w.mnuSave->isEnabled());
}

// Saves a negative under several file names and reads the format back from disk. Upper and lower
// case extensions count alike, and the folder "com.ponto" has a dot of its own, so the extension
// must be taken from the file name and not from the first dot in the path.
TEST_F(EffectsWindowTest, SaveWritesByTheFileNamesOwnExtension)
{
    struct Case { const char* folder; const char* name; const char* format; bool saved; };
    const QImage original = photo(40, 30);
    for (const Case& c : {Case {"", "a.JPG", "jpeg", true}, Case {"", "b.bmp", "bmp", true},
                          Case {"", "c.ico", "ico", true}, Case {"com.ponto", "d.jpg", "jpeg", true},
                          Case {"", "e.gif", nullptr, false}, Case {"", "f.jpeg", "jpeg", true},
                          Case {"", "g.PNG", "png", true}}) {
        // Each file gets a folder of its own, "s_a.JPG" for example, so that the count of files
        // below can show a leftover temporary file.
        const QString dir = makeFolder(QLatin1String(c.folder).isEmpty() ? QStringLiteral("s_") + QLatin1String(c.name)
                                                                         : QLatin1String(c.folder));
        const QString target = dir + QLatin1Char('/') + QLatin1String(c.name);
        QFile::remove(target);
        // The target must exist before the window opens: saving replaces a file but does not
        // create a missing one. The three old bytes also show later whether a refused save touched
        // it.
        writeBytes(QDir(folder()).relativeFilePath(target), "old");
        frmEfeitos& w = open(dir, QLatin1String(c.name), original);
        w.runFilterItem(QStringLiteral("mnuNegative"));
        ASSERT_TRUE(waitIdle(w));
        dialogs.clear();
        w.mnuSave_Click();
        ASSERT_EQ(dialogs.messages().size(), 1);
        // The conditional covers the whole right side: a successful save gives the short message,
        // and the refused .gif gives the failure line together with the list of extensions that
        // can be written.
        EXPECT_EQ(dialogs.lastMessage()->prompt,
                  c.saved ? Saved : NotSaved + "\n\rUm arquivo .gif não pode ser gravado; só .bmp, .jpg, .jpeg, .png e .ico.")
            << c.name;
        EXPECT_EQ(dialogs.lastMessage()->style, 0);
        if (c.saved) {
            QImageReader reader(target);
            EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.name;
            EXPECT_EQ(reader.size(), original.size()) << c.name;
        } else {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("old"));
        }
        EXPECT_EQ(QDir(dir).entryList(QDir::Files).size(), 1) << "no temporary file left";
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("osttmp.bmp"))));
    }
}

TEST_F(EffectsWindowTest, AFailedSaveSaysWhatFailedAndLeavesTheTargetAsItWas)
{
    const QString ro = writeBytes(QStringLiteral("ro.jpg"), "old");
    QFile::setPermissions(ro, QFile::ReadOwner);
    // The picture used below is 300 pixels wide, over the limit of 256 for an icon, so this file
    // fails because of the picture's size and not because of its permissions.
    const QString big = writeBytes(QStringLiteral("big.ico"), "old");
    const QList<QPair<QString, QString>> cases{
        {ro, QStringLiteral("Verifique se há algum atributo (Read-Only)")},
        {big, QStringLiteral("A imagem é grande demais para um ícone (no máximo 256 x 256 pixels).")}};
    for (const auto& [target, reason] : cases) {
        frmEfeitos& w = open(folder(), QFileInfo(target).fileName(), photo(300, 20));
        dialogs.clear();
        w.mnuSave_Click();
        EXPECT_EQ(ShownBoxes::lastMessage(dialogs).prompt, NotSaved + "\n\r" + reason);
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old"));
        EXPECT_EQ(w.ImageList2->count(), 0);
    }
    // Restores write permission, so the read-only state lasts no longer than the cases that need
    // it.
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner);
    // The picture's folder went away meanwhile: the message names it.
    const QString gone = makeFolder(QStringLiteral("sumida"));
    frmEfeitos& lost = open(gone, QStringLiteral("a.png"), photo(5, 5));
    // The folder is removed after opening, so the window holds a path that was valid at the start.
    // The save must notice this and name the folder rather than report a general failure.
    ASSERT_TRUE(QDir(gone).removeRecursively());
    lost.mnuSave_Click();
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).prompt,
              NotSaved + "\n\rA pasta não existe ou não permite gravação: " + QDir::toNativeSeparators(gone));
    // A file that went away is not made again under its old name.
    frmEfeitos& w = open(folder(), QStringLiteral("sumiu.bmp"), photo(5, 5));
    w.mnuSave_Click();
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).prompt,
              NotSaved + "\n\rO arquivo não existe mais: " + QDir::toNativeSeparators(file(QStringLiteral("sumiu.bmp"))));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("sumiu.bmp"))));
}

TEST_F(EffectsWindowTest, ANegativeOfATransparentPngIsSavedAsPngWithItsAlpha)
{
    QImage png(40, 30, QImage::Format_ARGB32);
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x)
            png.setPixel(x, y, qRgba(x * 6, y * 8, 200, x < 20 ? 0 : (y < 15 ? 37 : 255)));
    const QString target = folder() + QStringLiteral("/vidro.png");
    ASSERT_TRUE(png.save(target, "PNG"));
    frmPortfolio& browser = showing(QStringLiteral("vidro.png"));
    browser.ctbefeito_Click();
    ASSERT_NE(Forms::loaded<frmEfeitos>(), nullptr);
    frmEfeitos& w = *Forms::loaded<frmEfeitos>();
    w.runFilterItem(QStringLiteral("mnuNegative"));
    ASSERT_TRUE(waitIdle(w));
    w.mnuSave_Click();
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).prompt, Saved);

    QImageReader reader(target);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    // The reader may return another pixel format. Converting to plain ARGB32 makes the channel
    // values directly comparable with those of the picture made above.
    const QImage saved = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(saved.size(), png.size());
    // One point for each zone, with alpha 0, 37 and 255. The middle one, (25, 5), holds (150, 40,
    // 200) and must come back as (105, 215, 55).
    for (const QPoint at : {QPoint(3, 4), QPoint(25, 5), QPoint(39, 29)}) {
        const QRgb was = png.pixel(at);
        const QRgb now = saved.pixel(at);
        EXPECT_EQ(qAlpha(now), qAlpha(was)) << at.x() << "," << at.y();
        // A fully clear pixel shows no colour, so its channels are left open and just its alpha is
        // compared.
        if (qAlpha(was) > 0) {
            EXPECT_EQ(QColor(now).rgb(), qRgb(255 - qRed(was), 255 - qGreen(was), 255 - qBlue(was)))
                << at.x() << "," << at.y();
        }
    }
}

TEST_F(EffectsWindowTest, TransparencyOutlivesFlipsTurnsAndDistortions)
{
    QImage png(30, 20, QImage::Format_ARGB32);
    png.fill(qRgba(10, 120, 240, 255));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x)
            png.setPixel(x, y, qRgba(10, 120, 240, 0));
    frmEfeitos& w = open(folder(), QStringLiteral("t.png"), png);
    // Reads the current working picture at each call, so the same helper serves after every
    // command. The upper ten rows of the picture are clear and the lower ten solid.
    const auto alphaAt = [&](int x, int y) { return qAlpha(w.Picture1->image().pixel(x, y)); };
    w.mnuFlipV_Click();
    EXPECT_EQ(alphaAt(0, 19), 0);
    EXPECT_EQ(alphaAt(0, 0), 255);
    // The three handlers have the same signature and are called through member pointers. Alpha is
    // expected to stay where it was even when the scatter moves colours about: row 2 remains clear
    // and row 17 solid.
    for (auto run : {&frmEfeitos::mnuMosaic_Click, &frmEfeitos::mnuSeurat_Click, &frmEfeitos::mnuDesbotado_Click}) {
        w.mnuDesfaz_Click();
        (w.*run)();
        EXPECT_EQ(alphaAt(5, 2), 0);
        EXPECT_EQ(alphaAt(5, 17), 255);
    }
    w.mnuDesfaz_Click();
    w.mnuDef_Click();
    // The dialog opens with 90 degrees chosen, so Ok without further input makes a clockwise
    // quarter turn.
    Forms::loaded<frmFlip>()->ctbOk_Click();
    ASSERT_EQ(w.Picture1->size(), QSize(20, 30));
    // After the turn, point (x, y) comes from (y, 19 - x). So (19, 0) shows the clear pixel (0,
    // 0), and (0, 0) shows the solid pixel (0, 19).
    EXPECT_EQ(alphaAt(19, 0), 0) << "the transparent top turned to the right";
    EXPECT_EQ(alphaAt(0, 0), 255);
}

TEST_F(EffectsWindowTest, RotateDialogChecksTheAngleAndTurnsThePicture)
{
    const QImage original = photo(30, 20);
    frmEfeitos& w = openPhoto(original);
    w.mnuDef_Click();
    frmFlip* f = Forms::loaded<frmFlip>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->caption(), QStringLiteral("Rotate"));
    // One form serves both commands and shows one of two panels: the angle panel here, the control
    // panel for the shake.
    EXPECT_TRUE(f->PictRotate->isVisible());
    EXPECT_FALSE(f->PictControl->isVisible());
    EXPECT_EQ(f->txtCusa->text(), QStringLiteral("90"));
    EXPECT_FALSE(f->txtCusa->isEnabled());

    f->OptCustom->click();
    EXPECT_TRUE(f->txtCusa->isEnabled());
    // A letter is refused as it is typed, with a beep and no message. Numbers out of range can be
    // typed, and are checked when Ok is pressed.
    QTest::keyClick(f->txtCusa, Qt::Key_A);
    EXPECT_EQ(dialogs.beeps(), 1);
    for (const char* bad : {"361", ""}) {
        f->txtCusa->setText(QLatin1String(bad));
        // Clearing also resets the count of beeps, so the checks below see one message and one
        // beep for each wrong angle and not a growing total.
        dialogs.clear();
        f->ctbOk_Click();
        ASSERT_EQ(dialogs.messages().size(), 1) << bad;
        EXPECT_EQ(dialogs.lastMessage()->prompt, QStringLiteral("O ângulo de rotação deve estar entre 0°-360°"));
        EXPECT_EQ(dialogs.lastMessage()->title, QStringLiteral("Angulo de Rotação"));
        EXPECT_EQ(dialogs.beeps(), 1);
        EXPECT_EQ(Forms::loaded<frmFlip>(), f);
    }
    f->txtCusa->setText(QStringLiteral("90"));
    // Undoing while the dialog is still open disables saving. The later check then proves that the
    // turn itself enabled it.
    w.mnuDesfaz_Click();
    EXPECT_FALSE(w.mnuSave->isEnabled());
    f->ctbOk_Click();
    EXPECT_EQ(Forms::loaded<frmFlip>(), nullptr);
    EXPECT_EQ(w.Picture1->size(), QSize(20, 30));
    // A quarter turn goes through the exact routine. The point-by-point one would leave a row and
    // a column of background and shift the rest by a pixel.
    EXPECT_EQ(working(w), original.transformed(QTransform().rotate(90))) << "turned whole, no pixel shifted";
    EXPECT_TRUE(w.mnuSave->isEnabled());
    EXPECT_FALSE(w.busy());
}

TEST_F(EffectsWindowTest, AnAppliedQuarterTurnIsShownInItsOwnShape)
{
    // A fixed window size gives the view room enough for the proportions and the centring to be
    // measured.
    window().resize(1000, 700);
    writePicture(QStringLiteral("paisagem.jpg"), 400, 300);
    frmPortfolio& browser = showing(QStringLiteral("paisagem.jpg"));
    browser.ctbefeito_Click();
    ASSERT_NE(Forms::loaded<frmEfeitos>(), nullptr);
    frmEfeitos& w = *Forms::loaded<frmEfeitos>();

    // A filter keeps the shape: the view keeps its size.
    const QSize before = browser.Image1->size();
    w.runFilterItem(QStringLiteral("mnuNegative"));
    ASSERT_TRUE(waitIdle(w));
    w.mnuAplic_Click();
    EXPECT_EQ(browser.Image1->size(), before);

    w.mnuDef_Click();
    Forms::loaded<frmFlip>()->ctbOk_Click();
    w.mnuAplic_Click();
    const QSize shown = browser.Image1->size();
    EXPECT_EQ(browser.Image1->picture().size(), QSize(300, 400));
    // The turned picture is 300 x 400, so width over height is 0.75. The tolerance allows for the
    // shown size being rounded to whole pixels.
    EXPECT_NEAR(double(shown.width()) / shown.height(), 0.75, 0.02);
    EXPECT_LE(shown.height(), browser.ssScroll1->height());
    EXPECT_EQ(browser.Image1->pos(), QPoint((browser.PictImagem->width() - shown.width()) / 2,
                                            (browser.PictImagem->height() - shown.height()) / 2));
}

TEST_F(EffectsWindowTest, ApplyGoesOnlyToTheFileTheWindowWasOpenedOn)
{
    const QImage first = photo(40, 30);
    const QImage second = photo(20, 10).mirrored(true, false);
    // Bitmaps lose nothing when saved, so the pictures read back can be compared exactly. The two
    // also differ in size, which makes a mix-up plain.
    ASSERT_TRUE(first.save(file(QStringLiteral("a.bmp"))));
    ASSERT_TRUE(second.save(file(QStringLiteral("b.bmp"))));
    frmPortfolio& browser = window();
    browser.File1->setPath(folder());
    ASSERT_TRUE(waitForStrip(browser));
    auto show = [&](const QString& name) {
        browser.File1->setCurrentItem(browser.File1->findItems(name, Qt::MatchExactly).value(0));
        browser.File1_Click();
        EXPECT_TRUE(waitForPicture(browser));
        ASSERT_EQ(browser.CurrentFileName, name);
    };
    // Converted to one fixed format, because pictures loaded from disk and pictures made by a
    // filter may store equal pixels differently.
    auto shown = [&] { return browser.Image1->picture().convertToFormat(QImage::Format_RGB32); };
    show(QStringLiteral("a.bmp"));
    browser.ctbefeito_Click();
    frmEfeitos& w = *Forms::loaded<frmEfeitos>();
    w.runFilterItem(QStringLiteral("mnuNegative"));
    ASSERT_TRUE(waitIdle(w));
    const QImage negative = working(w).convertToFormat(QImage::Format_RGB32);

    // The browser moved on: b.bmp keeps its own picture and the user is told why.
    show(QStringLiteral("b.bmp"));
    dialogs.clear();
    // The effects window still belongs to a.bmp. Applying now would put the negative of one file
    // over the view of another, so the browser must keep b.bmp and a message must say why.
    w.mnuAplic_Click();
    EXPECT_EQ(shown(), second);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.lastMessage()->prompt,
              QStringLiteral("A imagem mostrada no navegador mudou: os efeitos não foram aplicados."));

    // Back on a.bmp the result is taken, and saving writes a.bmp alone.
    show(QStringLiteral("a.bmp"));
    dialogs.clear();
    w.mnuAplic_Click();
    EXPECT_EQ(shown(), negative);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // The browser shows b.bmp again before the save. The target therefore comes from the file
    // handed over at opening, not from the browser's present selection.
    show(QStringLiteral("b.bmp"));
    w.mnuSave_Click();
    EXPECT_EQ(QImage(file(QStringLiteral("a.bmp"))).convertToFormat(QImage::Format_RGB32), negative);
    EXPECT_EQ(QImage(file(QStringLiteral("b.bmp"))).convertToFormat(QImage::Format_RGB32), second);
}

TEST_F(EffectsWindowTest, TheScrollRangeFollowsTheTurnedPicture)
{
    frmEfeitos& w = openPhoto(photo(480, 300));
    w.resize(600, 400);
    // The scroll bars depend on the laid-out size of the view, so the window has to be on screen
    // before they are read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QScrollBar* down = w.ScrollBox1->verticalScrollBar();
    QScrollBar* across = w.ScrollBox1->horizontalScrollBar();
    struct Row {
        const char* angle;
        QSize canvas;
    };
    // A quarter turn swaps the sides, and other angles need a square of the diagonal: the root of
    // 480² + 300² is about 566. The half turn comes last and returns to 480 x 300, which shows
    // that each turn starts from the handed-over picture and not from the 566 square.
    for (const Row& r : {Row{"90", {300, 480}}, Row{"33", {566, 566}}, Row{"180", {480, 300}}}) {
        w.mnuDef_Click();
        frmFlip* f = Forms::loaded<frmFlip>();
        ASSERT_NE(f, nullptr);
        f->OptCustom->click();
        f->txtCusa->setText(QLatin1String(r.angle));
        f->ctbOk_Click();
        // Lets pending layout work finish, so that the view size and the scroll ranges below
        // belong to the new picture.
        QCoreApplication::processEvents();
        ASSERT_EQ(w.Picture1->size(), r.canvas) << r.angle;
        // Read anew for each angle, because a scroll bar that appears or goes away changes the
        // room left for the picture.
        const QSize view = w.ScrollBox1->viewport()->size();
        EXPECT_EQ(down->maximum(), std::max(0, r.canvas.height() - view.height())) << r.angle;
        EXPECT_EQ(across->maximum(), std::max(0, r.canvas.width() - view.width())) << r.angle;
    }
}

TEST_F(EffectsWindowTest, ShakeDrawsItsGridAndRefusesStepsThatNeverEnd)
{
    // A single colour makes the origin of each drawn pixel clear: the original colour or its
    // negative (245, 55, 225).
    QImage flat(100, 60, QImage::Format_RGB32);
    flat.fill(qRgb(10, 200, 30));
    frmEfeitos& w = openPhoto(flat);
    w.mnuShake_Click();
    frmFlip* f = Forms::loaded<frmFlip>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->caption(), QStringLiteral("Shake"));
    EXPECT_TRUE(f->PictControl->isVisible());
    // A step of zero or less would not move the grid forward, and "x" is no number. Each is
    // refused with one message, and the dialog stays open for another try.
    for (const char* bad : {"0", "x", "-2"}) {
        f->Text1->setText(QLatin1String(bad));
        dialogs.clear();
        f->ctbOk_Click();
        EXPECT_EQ(dialogs.messages().size(), 1) << bad;
        EXPECT_EQ(Forms::loaded<frmFlip>(), f);
    }
    f->Text1->setText(QStringLiteral("4"));
    f->ctbOk_Click();
    EXPECT_EQ(Forms::loaded<frmFlip>(), nullptr);
    EXPECT_TRUE(w.lblStatus->text().isEmpty());
    // Circles drawn in the picture's own colour leave it as it was; a
    // negative first shows them.
    w.mnuDesfaz_Click();
    w.runFilterItem(QStringLiteral("mnuNegative"));
    ASSERT_TRUE(waitIdle(w));
    w.mnuShake_Click();
    Forms::loaded<frmFlip>()->ctbOk_Click();
    // The circles take their colour from the handed-over picture even though the working one is a
    // negative. Point (11, 0) lies on the circle of radius 7 round (4, 0), so it shows the
    // original colour.
    EXPECT_EQ(working(w).pixel(11, 0), qRgb(10, 200, 30));
    EXPECT_NE(working(w), engine(2, flat, 0));
}

TEST_F(EffectsWindowTest, CancelClosesTheDialog)
{
    frmEfeitos& w = openPhoto();
    w.mnuDef_Click();
    // Uses the button itself, so the link from the click to the closing of the dialog is covered
    // too.
    Forms::loaded<frmFlip>()->ctbCancelar->click();
    EXPECT_EQ(Forms::loaded<frmFlip>(), nullptr);
}

// With the caret in the "Custom" angle box, Enter is Ok and Escape is
// Cancelar; only typed characters other than digits are refused there.
TEST_F(EffectsWindowTest, TheAngleBoxTakesEnterAsOkAndEscapeAsCancelar)
{
    const QImage original = photo(30, 20);
    struct Row {
        const char* typed;
        Qt::Key key;
        bool closes;
        // The picture expected after the key: turned when the dialog accepts the angle, otherwise
        // the original.
        QImage working;
    };
    const Row rows[] = {
        {"180", Qt::Key_Return, true, original.transformed(QTransform().rotate(180))},
        {"180", Qt::Key_Enter, true, original.transformed(QTransform().rotate(180))},
        {"45", Qt::Key_Escape, true, original},
        {"361", Qt::Key_Return, false, original},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.typed) + " " + std::to_string(int(r.key)));
        frmEfeitos& w = openPhoto(original);
        // Saving is enabled on opening. Undo switches it off, so its state at the end tells
        // whether the key led to a turn.
        w.mnuDesfaz_Click();
        ASSERT_FALSE(w.mnuSave->isEnabled());
        w.mnuDef_Click();
        frmFlip* f = Forms::loaded<frmFlip>();
        ASSERT_NE(f, nullptr);
        f->OptCustom->click();
        f->txtCusa->setFocus();
        // Selecting the old text makes the typed digits replace the preset 90. Without this they
        // would be added to it.
        f->txtCusa->selectAll();
        dialogs.clear();
        QTest::keyClicks(f->txtCusa, QString::fromLatin1(r.typed));
        EXPECT_EQ(f->txtCusa->text(), QString::fromLatin1(r.typed));
        QTest::keyClick(f->txtCusa, r.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(Forms::loaded<frmFlip>() == nullptr, r.closes);
        EXPECT_EQ(working(w), r.working);
        // Covers both ways of not turning: Escape with a valid 45 typed, and Return with 361. In
        // neither case may saving become available.
        EXPECT_EQ(w.mnuSave->isEnabled(), r.working != original);
        if (r.closes) {
            // Return, Enter and Escape also arrive as key presses in the digits-only box. No beep
            // means that they were not refused like a letter.
            EXPECT_EQ(dialogs.beeps(), 0);
            EXPECT_TRUE(dialogs.messages().isEmpty());
        } else {
            // Out of range: its message, and the dialog stays for another angle.
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_EQ(dialogs.lastMessage()->prompt, QStringLiteral("O ângulo de rotação deve estar entre 0°-360°"));
            // The refused dialog is still open and has to be closed before the next row starts.
            f->ctbCancelar->click();
        }
        w.unload();
    }
}

namespace {

// A picture with every kind of alpha: a clear left quarter, a half-clear
// square round the centre, the rest solid.
QImage glass(int w, int h)
{
    QImage png(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool square = std::abs(x - w / 2) < 30 && std::abs(y - h / 2) < 30;
            // The clear quarter is tested first and wins over the square. At 400 x 300 the quarter
            // has 100 x 300 pixels, and the square, with distances below 30 on both sides of the
            // centre, has 59 x 59.
            png.setPixel(x, y, qRgba(x % 256, y % 256, 90, x < w / 4 ? 0 : square ? 128 : 255));
        }
    return png;
}

// Numbers of pixels with alpha 0, 128 and 255, the three values glass() uses.
struct AlphaCount {
    int clear = 0, half = 0, solid = 0;
};
// Counts exact values only. A pixel blended to some other alpha falls into none of the three, so
// blending shows up as sums that are too small.
AlphaCount countAlpha(const QImage& image)
{
    AlphaCount c;
    const QImage a = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int alpha = qAlpha(a.pixel(x, y));
            c.clear += alpha == 0;
            c.half += alpha == 128;
            c.solid += alpha == 255;
        }
    return c;
}

// Adds what is needed to follow one file through the browser and the effects window together:
// selecting it, turning it by a typed angle, and listing the folder to find stray files.
class EffectsFollowTest : public EffectsWindowTest {
protected:
    void show(frmPortfolio& browser, const QString& name)
    {
        browser.File1->setPath(folder());
        ASSERT_TRUE(waitForStrip(browser));
        const auto found = browser.File1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        browser.File1->setCurrentItem(found.first());
        browser.File1_Click();
        EXPECT_TRUE(waitForPicture(browser));
    }
    // Goes through the dialog with the custom angle chosen. The turn is finished when the dialog's
    // Ok handler returns, so callers may read the working picture at once. The function returns
    // nothing because ASSERT_NE needs a void function.
    static void turn(frmEfeitos& w, const char* angle)
    {
        w.mnuDef_Click();
        frmFlip* f = Forms::loaded<frmFlip>();
        ASSERT_NE(f, nullptr);
        f->OptCustom->click();
        f->txtCusa->setText(QLatin1String(angle));
        f->ctbOk_Click();
    }
    // Hidden entries are included, so a temporary file with a leading dot would show up in the
    // comparison as well.
    QStringList files() const { return QDir(folder()).entryList({"*.png", "*.jpg", ".*"}, QDir::Files | QDir::Hidden); }
};

} // namespace

TEST_F(EffectsFollowTest, ATransparentPictureTurnedByAnyAngleKeepsItsAlphaAndIsSavedWithIt)
{
    const QString path = file(QStringLiteral("vidro.png"));
    ASSERT_TRUE(glass(400, 300).save(path, "PNG"));
    frmPortfolio& browser = window();
    show(browser, QStringLiteral("vidro.png"));
    browser.ctbefeito_Click();
    frmEfeitos& w = *Forms::loaded<frmEfeitos>();
    turn(w, "33");
    // 400 x 300 has a diagonal of exactly 500.
    ASSERT_EQ(w.Picture1->size(), QSize(500, 500));
    const QImage turned = working(w);
    ASSERT_TRUE(turned.hasAlphaChannel());
    const AlphaCount c = countAlpha(turned);
    // The corners outside the turned rectangle and its own clear quarter.
    EXPECT_GT(c.clear, 500 * 500 - 400 * 300 + 100 * 300 * 9 / 10);
    EXPECT_GT(c.half, 59 * 59 * 9 / 10) << "the half-clear square stays half clear";
    EXPECT_GT(c.solid, 200 * 300 * 9 / 10);
    // The canvas centre shows the picture's centre (200, 150), which lies inside the half-clear
    // square.
    EXPECT_EQ(qAlpha(turned.pixel(250, 250)), 128);
    EXPECT_EQ(qAlpha(turned.pixel(2, 2)), 0);
    // On screen the clear corners show the window's background.
    const QImage drawn = w.Picture1->grab().toImage();
    // Grabs the control as painted, which tests more than the stored alpha: the clear corner has
    // to let the background colour through.
    EXPECT_EQ(QColor(drawn.pixel(2, 2)), w.Picture1->backColor());

    w.mnuSave_Click();
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).prompt, Saved);
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage saved = reader.read();
    ASSERT_TRUE(saved.hasAlphaChannel());
    EXPECT_EQ(qAlpha(saved.pixel(2, 2)), 0);
    EXPECT_EQ(qAlpha(saved.pixel(250, 250)), 128);
    // The browser shows the file as saved: its new shape and byte count.
    EXPECT_TRUE(waitForPicture(browser));
    EXPECT_EQ(browser.Image1->picture().size(), QSize(500, 500));
    EXPECT_EQ(browser.lbltamanho->text(), " " + QString::number(QFileInfo(path).size()) + " bytes");
}

TEST_F(EffectsFollowTest, ASaveAfterARenameWritesTheRenamedFileAndNoOther)
{
    const QString original = writePicture(QStringLiteral("marca_12mp.jpg"), 80, 60);
    frmPortfolio& browser = window();
    show(browser, QStringLiteral("marca_12mp.jpg"));
    // Opened before the rename: its save finds the name gone and writes nothing.
    browser.ctbefeito_Click();
    frmEfeitos& before = *Forms::loaded<frmEfeitos>();

    browser.ctbRename_Click();
    auto* d = Forms::loaded<frmCopyMove>();
    ASSERT_NE(d, nullptr);
    const QString renamed = file(QStringLiteral("marca girada ç.jpg"));
    // The dialog takes the full new path. The name contains a space and a non-ASCII letter, so
    // both must survive the rename, the labels and the later save.
    d->Text1->setText(renamed);
    d->cmdCopy_Click();
    EXPECT_TRUE(waitForPicture(browser));
    ASSERT_EQ(browser.lblNome->text(), QStringLiteral("marca girada ç.jpg"));
    ASSERT_EQ(browser.lblPath->text(), renamed);
    // The list of files right after the rename is the reference: neither the refused save nor the
    // successful one may add or remove a name.
    const QStringList afterRename = files();

    before.runFilterItem(QStringLiteral("mnuNegative"));
    ASSERT_TRUE(waitIdle(before));
    // The window was handed the old name and did not follow the rename. Its save reports that name
    // as gone, which keeps the old file from appearing again beside the renamed one.
    before.mnuSave_Click();
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).prompt,
              NotSaved + "\n\rO arquivo não existe mais: " + QDir::toNativeSeparators(original));
    EXPECT_EQ(files(), afterRename) << "no stray file under the old name";
    EXPECT_FALSE(QFile::exists(original));

    // Opened again on the renamed file, a quarter turn is saved there and shown as saved.
    browser.ctbefeito_Click();
    frmEfeitos& w = *Forms::loaded<frmEfeitos>();
    EXPECT_EQ(w.lblNome->text(), QStringLiteral("marca girada ç.jpg"));
    turn(w, "90");
    w.mnuSave_Click();
    EXPECT_EQ(ShownBoxes::lastMessage(dialogs).prompt, Saved);
    EXPECT_EQ(files(), afterRename);
    // 80 x 60 turned by a quarter is 60 x 80, so the size alone shows that the turned picture
    // reached the disk.
    EXPECT_EQ(QImage(renamed).size(), QSize(60, 80));
    EXPECT_TRUE(waitForPicture(browser));
    EXPECT_EQ(browser.Image1->picture().size(), QSize(60, 80)) << "portrait at once";
    EXPECT_EQ(browser.lbltamanho->text(), " " + QString::number(QFileInfo(renamed).size()) + " bytes");
    ASSERT_TRUE(waitForStrip(browser));
    // The strip is rebuilt as well. The folder holds this one picture, so its first cell must
    // carry the new name.
    EXPECT_EQ(browser.picSlide->cell(0).Tag, QStringLiteral("marca girada ç.jpg"));
}

// Another program overwrites, deletes or renames the picture while the
// effects window holds it: "Salvar" never writes over the newer file from the
// old copy, and what it says names the file.
TEST_F(EffectsFollowTest, APictureChangedByAnotherProgramIsNeverSavedOverFromTheOldCopy)
{
    enum class Outside { Overwrite, OverwriteInPlace, Delete, Rename };
    for (Outside change : {Outside::Overwrite, Outside::OverwriteInPlace, Outside::Delete, Outside::Rename}) {
        SCOPED_TRACE(int(change));
        const QString path = file(QStringLiteral("quadro.png"));
        const QString moved = file(QStringLiteral("quadro movido.png"));
        // A round may leave either name behind, and the rename further down needs the second one
        // to be free.
        for (const QString& p : {path, moved})
            QFile::remove(p);
        ASSERT_TRUE(photo(40, 30).save(path, "PNG"));
        frmPortfolio& browser = window();
        show(browser, QStringLiteral("quadro.png"));
        browser.ctbefeito_Click();
        frmEfeitos& w = *Forms::loaded<frmEfeitos>();
        w.runFilterItem(QStringLiteral("mnuNegative"));
        ASSERT_TRUE(waitIdle(w));

        // 30 x 50 against the 40 x 30 of the opened picture: from here on, the size tells which
        // version a file or the browser holds.
        const QImage newer = photo(30, 50).mirrored(true, true);
        if (change == Outside::Overwrite) {
            // As most programs save: a new file renamed over the old one.
            ASSERT_TRUE(newer.save(file(QStringLiteral("novo.png")), "PNG"));
            // The C function replaces an existing target in one step. QFile::rename would refuse,
            // because the target exists.
            ASSERT_EQ(::rename(QFile::encodeName(file(QStringLiteral("novo.png"))).constData(),
                               QFile::encodeName(path).constData()), 0);
        } else if (change == Outside::OverwriteInPlace) {
            // Here the same file is emptied and filled again, so unlike in the case above no other
            // file takes its place. The block ends the life of f, which closes it and writes out
            // what is still buffered before the bytes are read below.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_TRUE(newer.save(&f, "PNG"));
        } else if (change == Outside::Delete) {
            ASSERT_TRUE(QFile::remove(path));
        } else {
            ASSERT_TRUE(QFile::rename(path, moved));
        }
        // Where the other program's file is now. After a deletion there is none: the bytes stay
        // empty and are not compared.
        const QString there = change == Outside::Rename ? moved : path;
        QByteArray before;
        if (QFile f(there); f.open(QIODevice::ReadOnly))
            before = f.readAll();

        dialogs.clear();
        // Prepares Cancel for the question that a changed file raises. A deleted or renamed file
        // raises none, and the save simply reports that the name is gone.
        dialogs.answerMsgBox(Msg::Cancel);
        w.mnuSave_Click();
        ASSERT_FALSE(dialogs.messages().isEmpty());
        const QString said = dialogs.messages().first().prompt;
        const bool written = change == Outside::Overwrite || change == Outside::OverwriteInPlace;
        if (written) {
            EXPECT_EQ(said, "O arquivo mudou depois que a imagem foi aberta:\r\n" + QDir::toNativeSeparators(path)
                                + "\r\nSubstituí-lo pela imagem editada?");
            EXPECT_EQ(dialogs.messages().size(), 1) << "cancelled: nothing more";
        } else {
            EXPECT_EQ(said, NotSaved + "\n\rO arquivo não existe mais: " + QDir::toNativeSeparators(path));
            EXPECT_FALSE(QFile::exists(path)) << "nothing made again under the old name";
        }
        if (change != Outside::Delete) {
            QFile f(there);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), before) << "the newer file is as the other program left it";
        }

        // The browser shows the file as it now is, and takes no old copy back.
        if (written) {
            // The browser finds the outside change by itself, without a click, so the test waits
            // until the new size appears.
            ASSERT_TRUE(QTest::qWaitFor([&] { return browser.Image1->picture().size() == QSize(30, 50); }, 10000));
            dialogs.clear();
            // The picture in the browser is now the newer one, and a result made from the older
            // must not replace it, although the file name is the same.
            w.mnuAplic_Click();
            EXPECT_EQ(browser.Image1->picture().size(), QSize(30, 50));
            EXPECT_EQ(ShownBoxes::lastMessage(dialogs).prompt,
                      QStringLiteral("A imagem mostrada no navegador mudou: os efeitos não foram aplicados."));
            // Asked again and told to go on, the user's edit replaces it.
            dialogs.answerMsgBox(Msg::OK);
            // The question comes up again because the cancelled save did not settle it. With OK
            // the edit is written, and the file has the old size of 40 x 30 once more.
            w.mnuSave_Click();
            EXPECT_EQ(ShownBoxes::lastMessage(dialogs).prompt, Saved);
            EXPECT_EQ(QImage(path).size(), QSize(40, 30));
            // Saved once, the next save asks nothing.
            dialogs.clear();
            // The window's own save becomes the state it compares with. Otherwise it would take
            // its own writing for a change made by another program.
            w.mnuSave_Click();
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_EQ(dialogs.lastMessage()->prompt, Saved);
        }
        // Ends the round with the window gone, so the next one opens it on a newly written file.
        w.unload();
    }
}

// The effects window belongs to the browser that opened it, and its rotate
// dialog to the effects window; the browser's close ends both first.
TEST_F(EffectsWindowTest, TheEffectsWindowBelongsToTheBrowserAndItsDialogToIt)
{
    writePicture(QStringLiteral("foto.png"), 40, 30);
    frmPortfolio& browser = showing(QStringLiteral("foto.png"));
    // The native window handles compared below are created when a window is shown, so each window
    // is waited for first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    // The browser's effects button, as the user opens it.
    browser.ctbefeito_Click();
    ASSERT_NE(Forms::loaded<frmEfeitos>(), nullptr);
    frmEfeitos& fx = *Forms::loaded<frmEfeitos>();
    EXPECT_EQ(fx.owner(), &browser);
    ASSERT_NE(fx.windowHandle(), nullptr);
    // The owner known to the forms and the parent known to the window system are separate links.
    // The second is what lets the desktop keep the effects window with its browser, so both are
    // checked.
    EXPECT_EQ(fx.windowHandle()->transientParent(), browser.windowHandle());

    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fx));
    QTest::mouseClick(&fx, Qt::LeftButton, {}, QPoint(2, 2));
    fx.mnuDef_Click();
    frmFlip* flip = Forms::loaded<frmFlip>();
    ASSERT_NE(flip, nullptr);
    EXPECT_EQ(flip->owner(), &fx);
    ASSERT_NE(flip->windowHandle(), nullptr);
    EXPECT_EQ(flip->windowHandle()->transientParent(), fx.windowHandle());

    // A single call must take down the whole chain: the rotate dialog, the effects window that
    // owns it, and the browser, which reports with true that it could close.
    EXPECT_TRUE(browser.unload());
    EXPECT_EQ(Forms::loaded<frmFlip>(), nullptr);
    EXPECT_EQ(Forms::loaded<frmEfeitos>(), nullptr);
}
