#include "BrowserFixture.h"

#include "browser/EffectsHandOff.h"
#include "browser/ThumbSheet.h"
#include "browser/frmCopyMove.h"
#include "browser/frmPortfolio.h"
#include "platform/controls/ElidedLabel.h"
#include "platform/controls/ImageBox.h"
#include "platform/controls/ZOrder.h"
#include "platform/files/FileListBox.h"
#include "platform/files/FileStamp.h"
#include "platform/files/FileSystem.h"
#include "support/AsAnotherUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/stat.h>

namespace {

class FollowsFilesTest : public BrowserFixture {
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
        pictures = makeFolder("fotos");
    }
    void TearDown() override
    {
        BrowserFixture::TearDown();
        qputenv("XDG_DATA_HOME", m_oldData);
    }
    frmPortfolio& open()
    {
        auto& w = window();
        w.File1->setPath(pictures);
        EXPECT_TRUE(waitForStrip(w));
        return w;
    }
    void show(frmPortfolio& w, const QString& name)
    {
        const auto found = w.File1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        w.File1->setCurrentItem(found.first());
        w.File1_Click();
        EXPECT_TRUE(waitForPicture(w));
    }
    QString at(const QString& name) const { return pictures + "/" + name; }
    static QString native(const QString& path) { return QDir::toNativeSeparators(path); }
    static bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 10000); }
    QString lastText() const { return dialogs.lastMessage() ? dialogs.lastMessage()->prompt : QString(); }

    // The centre of a cell's square: the colour of the picture it was drawn
    // from; invalid while the file has no cell.
    static QColor cellColour(frmPortfolio& w, const QString& name)
    {
        const int at = w.picSlide->indexOf(name);
        if (at < 0)
            return {};
        const QImage& square = w.picSlide->cell(at).Picture;
        return square.pixelColor(square.width() / 2, square.height() / 2);
    }
    static QStringList stripNames(frmPortfolio& w)
    {
        QStringList names;
        for (int i = 0; i < w.picSlide->count(); ++i)
            if (w.picSlide->cell(i).Visible)
                names << w.picSlide->cell(i).Tag;
        return names;
    }
    // The list and the strip hold what the folder holds, and the shown
    // picture is the file at path, with its name and byte count (after a
    // blank when the list showed it); an empty path: the strip is in front
    // and no file is shown.
    void expectMatchesDisk(frmPortfolio& w, const QString& path, const QString& sizeLead = " ")
    {
        ASSERT_TRUE(waitForStrip(w));
        // A picture shown again is read off the window's thread.
        ASSERT_TRUE(waitForPicture(w));
        const QStringList disk = FileSystem::listFiles(pictures, w.File1->pattern());
        QStringList listed;
        for (int i = 0; i < w.File1->count(); ++i)
            listed << w.File1->list(i);
        EXPECT_EQ(listed, disk);
        EXPECT_EQ(stripNames(w), disk);
        if (path.isEmpty()) {
            EXPECT_TRUE(ZOrder::isInFront(w.Pictclips));
            EXPECT_TRUE(w.lblNome->text().isEmpty());
            EXPECT_FALSE(w.ctbRename->isEnabled());
            EXPECT_FALSE(w.button1(3)->isEnabled()) << "no delete of a file that is not shown";
            return;
        }
        const QString name = QFileInfo(path).fileName();
        EXPECT_FALSE(ZOrder::isInFront(w.Pictclips));
        EXPECT_EQ(w.lblPath->text(), path);
        EXPECT_EQ(w.CurrentFileName, name);
        EXPECT_EQ(w.lblNome->text(), name);
        EXPECT_EQ(w.lbltamanho->text(), sizeLead + QString::number(QFileInfo(path).size()) + " bytes");
        EXPECT_EQ(w.Image1->picture().size(), QImage(path).size());
        EXPECT_EQ(w.shownFile(), path);
        EXPECT_EQ(w.File1->fileName(), name) << "the list marks the shown file";
    }

    QString pictures;
    QTemporaryDir m_data;
    QByteArray m_oldData;
};

TEST_F(FollowsFilesTest, RenameCopyConvertMoveAndDeleteAreFollowedAtOnce)
{
    writePicture("fotos/marca_12mp.jpg", 80, 60);
    writePicture("fotos/outra.bmp", 20, 10);
    auto& w = open();
    show(w, "marca_12mp.jpg");

    w.ctbRename_Click();
    auto* d = Forms::loaded<frmCopyMove>();
    ASSERT_TRUE(d);
    const QString renamed = at("marca girada ç.jpg");
    d->Text1->setText(renamed);
    d->cmdCopy_Click();
    expectMatchesDisk(w, renamed);

    w.ctbCopyTo_Click();
    d = Forms::loaded<frmCopyMove>();
    d->txtTarget->setText(at("copia.jpg"));
    d->cmdCopy_Click();
    EXPECT_EQ(lastText(), "Arquivo Copiado!");
    expectMatchesDisk(w, renamed);

    w.mnuCBmp_Click();
    EXPECT_EQ(lastText(), "Arquivo convertido para: " + at("marca girada ç.bmp"));
    expectMatchesDisk(w, renamed);

    makeFolder("fotos/dest");
    w.ctbMoveTo_Click();
    d = Forms::loaded<frmCopyMove>();
    d->txtTarget->setText(at("dest"));
    d->cmdCopy_Click();
    EXPECT_EQ(lastText(), "Arquivo Movido!");
    EXPECT_TRUE(QFile::exists(at("dest/marca girada ç.jpg")));
    expectMatchesDisk(w, QString());

    show(w, "outra.bmp");
    dialogs.answerMsgBox(Msg::OK);
    w.Button1_Click(3);
    EXPECT_FALSE(QFile::exists(at("outra.bmp")));
    expectMatchesDisk(w, QString());

    // A copy over the shown file shows what it now holds.
    show(w, "copia.jpg");
    writePicture("fotos/grande.jpg", 30, 90);
    d = Forms::loaded<frmCopyMove>();
    d->prepareCopy(at("grande.jpg"), "grande.jpg");
    d->txtTarget->setText(at("copia.jpg"));
    dialogs.answerMsgBox(Msg::OK);
    d->cmdCopy_Click();
    expectMatchesDisk(w, at("copia.jpg"));
    EXPECT_EQ(w.Image1->picture().size(), QSize(30, 90));
}

TEST_F(FollowsFilesTest, DeletingOrConvertingAFileAlreadyGoneNamesTheCause)
{
    writePicture("fotos/a.jpg", 20, 10);
    auto& w = open();
    show(w, "a.jpg");
    ASSERT_TRUE(QFile::rename(at("a.jpg"), file("a.jpg")));
    for (auto run : {&frmPortfolio::mnuCBmp_Click, &frmPortfolio::mnuCIco_Click}) {
        (w.*run)();
        EXPECT_TRUE(lastText().endsWith("\r\nO arquivo não existe mais: " + QDir::toNativeSeparators(at("a.jpg"))))
            << lastText().toStdString();
    }
    EXPECT_TRUE(QDir(pictures).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "nothing written beside it";
    dialogs.answerMsgBox(Msg::OK);
    w.Button1_Click(3);
    EXPECT_EQ(lastText(), "Impossível apagar este Arquivo!\r\nO arquivo não existe mais: " + QDir::toNativeSeparators(at("a.jpg")));
    expectMatchesDisk(w, QString());
}

TEST_F(FollowsFilesTest, NamesOfTheLongestLengthConvertCopyMoveAndAreDrawnShortened)
{
    // 255 bytes, the longest a name may be: "ç" takes two.
    const QString stem = QString(120, QChar(0xE7)) + QString(11, 'a');
    const QString name = stem + ".jpg";
    ASSERT_EQ(QFile::encodeName(name).size(), 255);
    writePicture("fotos/" + name, 40, 30);
    auto& w = open();
    w.resize(900, 600);
    show(w, name);

    w.mnuCBmp_Click();
    EXPECT_EQ(lastText(), "Arquivo convertido para: " + at(stem + ".bmp"));
    EXPECT_EQ(QImage(at(stem + ".bmp")).size(), QSize(40, 30));
    w.mnuCJpg_Click();
    auto* d = Forms::loaded<frmCopyMove>();
    d->Text1->setText(at("dest/" + name));
    makeFolder("fotos/dest");
    d->cmdCopy_Click();
    EXPECT_EQ(QImage(at("dest/" + name)).size(), QSize(40, 30)) << lastText().toStdString();
    QFile::remove(at("dest/" + name));
    for (bool move : {false, true}) {
        w.ctbCopyTo_Click();
        d = Forms::loaded<frmCopyMove>();
        move ? d->prepareMove(at(name), name) : d->prepareCopy(at(name), name);
        d->txtTarget->setText(at("dest"));
        // A move never replaces: the copy makes way for it.
        if (move)
            QFile::remove(at("dest/" + name));
        d->cmdCopy_Click();
        EXPECT_EQ(lastText(), move ? "Arquivo Movido!" : "Arquivo Copiado!");
    }
    EXPECT_TRUE(QFile::exists(at("dest/" + name)));
    EXPECT_FALSE(QFile::exists(at(name)));

    show(w, stem + ".bmp");
    auto* label = qobject_cast<ElidedLabel*>(w.lblNome);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), stem + ".bmp") << "readers get the whole name";
    EXPECT_NE(label->shownText(), label->text());
    EXPECT_TRUE(label->shownText().contains(QChar(0x2026)));
    EXPECT_GE(label->x(), w.ctbEfeito->x() + w.ctbEfeito->width()) << "not drawn over the buttons";
    EXPECT_LE(label->x() + label->width(), w.CtbBar3->width());
    // A short name is drawn whole.
    writePicture("fotos/b.bmp", 4, 4);
    w.ctbRefresh_Click();
    ASSERT_TRUE(waitForStrip(w));
    show(w, "b.bmp");
    EXPECT_EQ(label->shownText(), "b.bmp");
}

TEST_F(FollowsFilesTest, ChangesMadeByAnotherProgramAreFollowed)
{
    writePicture("fotos/quadro.png", 40, 30);
    writePicture("fotos/b.png", 20, 10, Qt::blue);
    auto& w = open();
    show(w, "quadro.png");
    // A report of the watch with nothing changed leaves the list as it is.
    w.File1->setCurrentItem(w.File1->findItems("b.png", Qt::MatchExactly).value(0));
    w.followOutsideChanges();
    EXPECT_EQ(w.File1->fileName(), "b.png");
    w.File1->setCurrentItem(w.File1->findItems("quadro.png", Qt::MatchExactly).value(0));

    // Written over where it stands: shown as it now is, with its new size.
    writePicture("fotos/quadro.png", 60, 20, Qt::red);
    ASSERT_TRUE(waitFor([&] { return w.Image1->picture().size() == QSize(60, 20); }));
    expectMatchesDisk(w, at("quadro.png"));
    EXPECT_EQ(cellColour(w, "quadro.png"), QColor(Qt::red));
    // Another file written over: the strip shows it anew, the view stays as
    // the user left it, zoomed.
    w.zoomStep(2);
    const QSize zoomed = w.Image1->size();
    writePicture("fotos/b.png", 10, 40, Qt::green);
    ASSERT_TRUE(waitFor([&] { return cellColour(w, "b.png") == QColor(Qt::green); }));
    expectMatchesDisk(w, at("quadro.png"));
    EXPECT_EQ(w.Image1->picture().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(w.Image1->size(), zoomed);
    // Added.
    writePicture("fotos/novo.png", 8, 8, Qt::yellow);
    ASSERT_TRUE(waitFor([&] { return cellColour(w, "novo.png") == QColor(Qt::yellow); }));
    expectMatchesDisk(w, at("quadro.png"));
    // Renamed: still the same picture, under its new name.
    ASSERT_TRUE(QFile::rename(at("quadro.png"), at("quadro 2.png")));
    ASSERT_TRUE(waitFor([&] { return w.shownFile() == at("quadro 2.png"); }));
    expectMatchesDisk(w, at("quadro 2.png"));
    // Deleted: the strip comes back, and the status line says why.
    ASSERT_TRUE(QFile::remove(at("quadro 2.png")));
    ASSERT_TRUE(waitFor([&] { return w.shownFile().isEmpty(); }));
    expectMatchesDisk(w, QString());
    // In the status line the name is enough: the folder is the one shown.
    EXPECT_EQ(w.lblStatus->text(), "O arquivo não existe mais: quadro 2.png");
    EXPECT_GE(w.lblStatus->width(), w.lblStatus->sizeHint().width()) << "said whole";
    EXPECT_TRUE(dialogs.messages().isEmpty()) << "no box for what another program did";
}

// Another program spoils a file (a download still under way) and the user
// picks it before the browser has heard of it: by a cell of the strip no
// picture is shown at all, by the list the picture shown before stays under
// its own name. Either way no command writes the picture on screen into the
// spoilt file or beside it.
TEST_F(FollowsFilesTest, AFileThatNoLongerReadsIsNeverShownUnderAnotherPicture)
{
    const QByteArray spoilt("baixando... 22 bytes!!");
    struct Road {
        const char* name;
        bool strip;
    };
    for (const Road road : {Road{"strip", true}, Road{"list", false}}) {
        SCOPED_TRACE(road.name);
        writePicture("fotos/alvo.png", 40, 30, Qt::blue);
        writePicture("fotos/verde.png", 20, 10, Qt::green);
        QFile::remove(at("alvo.bmp"));
        QFile::remove(at("verde.bmp"));
        auto& w = open();
        ASSERT_TRUE(waitFor([&] { return cellColour(w, "alvo.png") == QColor(Qt::blue); }));
        show(w, "verde.png");
        if (road.strip)
            w.CtbClips_Click();
        writeBytes("fotos/alvo.png", spoilt);
        dialogs.clear();
        if (road.strip)
        {
            QTest::mouseClick(w.picSlide, Qt::LeftButton, {},
                              w.picSlide->cell(w.picSlide->indexOf("alvo.png")).geometry.center());
            EXPECT_TRUE(waitForPicture(w));
        } else
            show(w, "alvo.png");
        EXPECT_EQ(lastText(), "Arquivo Inválido !");
        const QString shown = road.strip ? QString() : at("verde.png");
        EXPECT_EQ(w.shownFile(), shown);
        if (road.strip) {
            EXPECT_TRUE(ZOrder::isInFront(w.Pictclips));
            EXPECT_TRUE(w.lblNome->text().isEmpty());
            EXPECT_TRUE(w.lbltamanho->text().isEmpty());
            EXPECT_EQ(w.picSlide->pressed(), -1);
            for (ToolButton* b : {w.button1(3), w.button1(4), w.ctbEfeito, w.ctbMoveTo, w.ctbRename, w.ctbProps})
                EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        } else {
            EXPECT_EQ(w.lblPath->text(), shown);
            EXPECT_EQ(w.lblNome->text(), "verde.png");
            EXPECT_EQ(w.lbltamanho->text(), " " + QString::number(QFileInfo(shown).size()) + " bytes");
        }
        // Pressed all the same (by code): the effects get nothing, or the
        // picture shown under its own name.
        std::optional<EffectsHandOff::Request> handed;
        EffectsHandOff::setWindow([&handed](const EffectsHandOff::Request& r) { handed = r; });
        w.ctbefeito_Click();
        EffectsHandOff::setWindow({});
        EXPECT_EQ(handed.has_value(), !road.strip);
        if (handed) {
            EXPECT_EQ(handed->path, shown);
        }
        for (const QString& path : {at("alvo.png"), QString()})
            for (const FileStamp& stamp : {FileStamp::of(path), FileStamp()})
                EXPECT_EQ(EffectsHandOff::giveBack(path, stamp, QImage(5, 5, QImage::Format_RGB32)),
                          EffectsHandOff::GiveBack::ShowsAnotherFile);
        EXPECT_NE(w.Image1->picture().size(), QSize(5, 5));
        dialogs.clear();
        w.mnuCBmp_Click();
        EXPECT_EQ(lastText(), road.strip ? QString() : "Arquivo convertido para: " + at("verde.bmp"));
        EXPECT_FALSE(QFile::exists(at("alvo.bmp")));
        EXPECT_EQ(QFile::exists(at("verde.bmp")), !road.strip);
        // The delete question names the file it would delete; with none shown there is none.
        dialogs.clear();
        dialogs.answerMsgBox(Msg::Cancel);
        w.Button1_Click(3);
        EXPECT_EQ(lastText(), road.strip ? QString() : "Você quer realmente Excluir esse Arquivo?\r\nverde.png");
        QFile f(at("alvo.png"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), spoilt);
        f.close();
        EXPECT_TRUE(QFile::exists(at("verde.png")));

        // Heard of, the spoilt file loses its cell; written whole, it is back.
        ASSERT_TRUE(waitFor([&] { return w.picSlide->indexOf("alvo.png") < 0; }));
        EXPECT_EQ(w.shownFile(), shown);
        writePicture("fotos/alvo.png", 40, 30, Qt::blue);
        ASSERT_TRUE(waitFor([&] { return cellColour(w, "alvo.png") == QColor(Qt::blue); }));
        w.optThumb_Click(w.picSlide->indexOf("alvo.png"));
        EXPECT_TRUE(waitForPicture(w));
        expectMatchesDisk(w, at("alvo.png"), "");
        EXPECT_EQ(w.Image1->picture().pixelColor(0, 0), QColor(Qt::blue));
        EXPECT_TRUE(w.picSlide->cell(w.picSlide->indexOf("alvo.png")).Value);
        w.CtbClips_Click();
    }
}

// While another program changes files the strip holds still: the place the
// user scrolled to, the cell picked and every cell that did not change stay
// where they were, during the update and after it, so a click lands on the
// picture it was aimed at.
TEST_F(FollowsFilesTest, TheStripKeepsItsPlaceAndPickedCellWhileFilesChange)
{
    for (int i = 0; i < 60; ++i)
        writePicture(QStringLiteral("fotos/p%1.png").arg(i, 2, 10, QLatin1Char('0')), 12, 12, Qt::darkCyan);
    auto& w = open();
    w.resize(500, 400);
    w.Redimens();
    ASSERT_TRUE(w.vsbSlide->isEnabled());
    const int place = w.vsbSlide->maximum() / 2;
    ASSERT_GT(place, 0);
    w.vsbSlide->setValue(place);
    const int picked = w.picSlide->cellAt(QPoint(1, place + 1));
    ASSERT_GT(picked, 10);
    const QString pickedName = w.picSlide->cell(picked).Tag;
    w.optThumb_Click(picked);
    EXPECT_TRUE(waitForPicture(w));
    ASSERT_EQ(w.shownFile(), at(pickedName));
    QScrollBar* listBar = w.File1->verticalScrollBar();
    ASSERT_GT(listBar->maximum(), 0);
    listBar->setValue(listBar->maximum() / 3);
    const int listPlace = listBar->value();
    // Where a click on the window lands, at the centres the cells have now.
    QList<QPoint> points;
    for (int i = 0; i < 20; ++i)
        points << w.picSlide->mapTo(&w, w.picSlide->cell(i).geometry.center());
    auto aimed = [&] {
        QStringList tags;
        for (const QPoint& p : std::as_const(points)) {
            const int cell = w.picSlide->cellAt(w.picSlide->mapFrom(&w, p));
            tags << (cell < 0 ? QString() : w.picSlide->cell(cell).Tag);
        }
        return tags;
    };
    const QStringList before = aimed();

    struct Step {
        const char* what;
        std::function<void()> change;
        QString name;
        QColor colour;   // invalid: the file has no cell then
    };
    const Step steps[] = {
        {"written over", [&] { writePicture("fotos/p03.png", 12, 12, Qt::red); }, "p03.png", Qt::red},
        {"added at the end", [&] { writePicture("fotos/z.png", 12, 12, Qt::yellow); }, "z.png", Qt::yellow},
        {"the picked one written over", [&] { writePicture("fotos/" + pickedName, 12, 12, Qt::cyan); }, pickedName,
         Qt::cyan},
        // The second comes while the first is still drawn: both are.
        {"two in a row",
         [&] {
             writePicture("fotos/p07.png", 12, 12, Qt::gray);
             w.followOutsideChanges();
             writePicture("fotos/p08.png", 12, 12, Qt::gray);
         },
         "p07.png", Qt::gray},
        {"spoilt", [&] { writeBytes("fotos/p05.png", "ainda não"); }, "p05.png", QColor()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const QStringList stripBefore = stripNames(w);
        step.change();
        // Heard of at once: until the new squares are drawn the sheet stays as it was.
        w.followOutsideChanges();
        EXPECT_EQ(stripNames(w), stripBefore);
        ASSERT_TRUE(waitFor([&] { return cellColour(w, step.name) == step.colour && !w.isBuildingThumbnails(); }));
        EXPECT_EQ(w.vsbSlide->value(), place);
        EXPECT_EQ(w.picSlide->y(), -place);
        EXPECT_EQ(w.picSlide->pressed(), w.picSlide->indexOf(pickedName));
        EXPECT_EQ(w.shownFile(), at(pickedName));
        EXPECT_EQ(cellColour(w, "p04.png"), QColor(Qt::darkCyan)) << "the squares of the others stay";
        EXPECT_EQ(listBar->value(), listPlace) << "the list holds still too";
    }
    EXPECT_EQ(cellColour(w, "p08.png"), QColor(Qt::gray));
    EXPECT_EQ(cellColour(w, pickedName), QColor(Qt::cyan));
    EXPECT_EQ(w.Image1->picture().pixelColor(0, 0), QColor(Qt::cyan)) << "the picked one is shown as it now is";
    // The cells before the spoilt one are where they were; those after it moved up by one.
    const QStringList after = aimed();
    EXPECT_EQ(after.mid(0, 5), before.mid(0, 5));
    EXPECT_EQ(after.mid(5, 14), before.mid(6, 14));
    // With the strip in front, it keeps its place too.
    w.CtbClips_Click();
    writePicture("fotos/p05.png", 12, 12, Qt::magenta);
    ASSERT_TRUE(waitFor([&] { return cellColour(w, "p05.png") == QColor(Qt::magenta); }));
    EXPECT_EQ(w.vsbSlide->value(), place);
    EXPECT_EQ(aimed(), before);
    expectMatchesDisk(w, QString());
}

// Past the files watched one by one, the shown file is watched all the
// same, before and after the folder is read again.
TEST_F(FollowsFilesTest, TheShownFileOfALargeFolderIsFollowedWhenWrittenOver)
{
    for (int i = 0; i < 505; ++i)
        writePicture(QStringLiteral("fotos/f%1.png").arg(i, 3, 10, QLatin1Char('0')), 2, 2);
    auto& w = open();
    show(w, "f504.png");
    for (const QSize size : {QSize(6, 4), QSize(3, 9)}) {
        writePicture("fotos/f504.png", size.width(), size.height(), Qt::red);
        ASSERT_TRUE(waitFor([&] { return w.Image1->picture().size() == size; })) << size.width();
        expectMatchesDisk(w, at("f504.png"));
    }
    // The system's watches are shared by all the user's programs: the folder
    // and 500 of its files, the shown one among them, and none of a folder left.
    auto* watch = w.findChild<QFileSystemWatcher*>();
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->directories(), QStringList{pictures});
    EXPECT_EQ(watch->files().size(), 500);
    EXPECT_TRUE(watch->files().contains(at("f504.png")));
    w.File1->setPath(makeFolder("outra"));
    ASSERT_TRUE(waitForStrip(w));
    EXPECT_EQ(watch->directories(), QStringList{file("outra")});
    EXPECT_TRUE(watch->files().isEmpty());
}

TEST_F(FollowsFilesTest, AnEntryThatVanishedIsSaidAsGoneAndTheViewStaysAsItWas)
{
    writePicture("fotos/a.jpg", 20, 10);
    writePicture("fotos/b.jpg", 30, 10);
    writePicture("fotos/c.jpg", 40, 10);
    auto& w = open();
    show(w, "a.jpg");
    // Chosen in the list before it learnt of the change.
    ASSERT_TRUE(QFile::remove(at("b.jpg")));
    show(w, "b.jpg");
    EXPECT_EQ(lastText(), "O arquivo não existe mais: " + native(at("b.jpg")));
    expectMatchesDisk(w, at("a.jpg"));
    // Chosen in the strip.
    w.CtbClips_Click();
    ASSERT_TRUE(QFile::remove(at("c.jpg")));
    dialogs.clear();
    w.optThumb_Click(1);
    EXPECT_TRUE(waitForPicture(w));
    EXPECT_EQ(lastText(), "O arquivo não existe mais: " + native(at("c.jpg")));
    expectMatchesDisk(w, QString());
    EXPECT_TRUE(w.lbltamanho->text().isEmpty());
}

TEST_F(FollowsFilesTest, RefreshClearsTheNameAndSizeOfWhatIsNoLongerShown)
{
    writePicture("fotos/a.jpg", 20, 10);
    auto& w = open();
    show(w, "a.jpg");
    ASSERT_FALSE(w.lbltamanho->text().isEmpty());
    w.ctbRefresh_Click();
    expectMatchesDisk(w, QString());
    EXPECT_TRUE(w.lbltamanho->text().isEmpty());
}

TEST_F(FollowsFilesTest, AConversionOfAPictureWrittenOverMeanwhileWritesNothing)
{
    for (const char* ending : {"bmp", "ico"}) {
        SCOPED_TRACE(ending);
        QFile::remove(at(QStringLiteral("quadro.") + ending));
        writePicture("fotos/quadro.png", 40, 30);
        auto& w = open();
        show(w, "quadro.png");
        // Written over before the browser heard of it.
        writePicture("fotos/quadro.png", 60, 20, Qt::red);
        const bool icon = QLatin1String(ending) == QLatin1String("ico");
        icon ? w.mnuCIco_Click() : w.mnuCBmp_Click();
        EXPECT_EQ(lastText(), (icon ? "ERRO: 75\r\n" : "ERROR 75\r\n")
                                  + QStringLiteral("O arquivo mudou depois de mostrado e foi mostrado de novo: ")
                                  + native(at("quadro.png")));
        EXPECT_FALSE(QFile::exists(at(QStringLiteral("quadro.") + ending)));
        // Shown again as it now is, read off the window's thread.
        EXPECT_TRUE(waitForPicture(w));
        expectMatchesDisk(w, at("quadro.png"));
        EXPECT_EQ(w.Image1->picture().size(), QSize(60, 20));
        // Asked again, the picture as it now is gets converted.
        icon ? w.mnuCIco_Click() : w.mnuCBmp_Click();
        EXPECT_EQ(lastText(), "Arquivo convertido para: " + at(QStringLiteral("quadro.") + ending));
        EXPECT_EQ(QImage(at(QStringLiteral("quadro.") + ending)).size(), QSize(60, 20));
    }
}

// A folder that keeps its files (not writable by the user) refuses the
// trash and a delete for good alike: the cause is said at once, and no
// delete for good that would fail too is offered.
TEST_F(FollowsFilesTest, DeletingInAFolderThatKeepsItsFilesSaysTheCauseFirst)
{
    RUN_AS_ANOTHER_USER();
    writePicture("fotos/a.jpg", 20, 10);
    auto& w = open();
    show(w, "a.jpg");
    ASSERT_EQ(::chmod(QFile::encodeName(pictures).constData(), 0555), 0);
    dialogs.clear();
    dialogs.answerMsgBox(Msg::OK);
    w.Button1_Click(3);
    ::chmod(QFile::encodeName(pictures).constData(), 0755);
    QStringList said;
    for (const auto& m : dialogs.messages())
        said << m.prompt;
    EXPECT_EQ(said, QStringList({"Você quer realmente Excluir esse Arquivo?\r\na.jpg",
                                 "Impossível apagar este Arquivo!\r\nA pasta \"" + native(pictures)
                                     + "\" não permite gravação."}));
    EXPECT_TRUE(QFile::exists(at("a.jpg")));
    expectMatchesDisk(w, QString());
}

}
