// The image browser and its effects window under seeded random input, in a
// folder of pictures. The drive and folder lists reach the whole machine, so
// the input leaves them alone, and a path typed into a box is kept inside the
// test's folder: what it copies, deletes, moves or renames stays there.
#include "BrowserFixture.h"
#include "browser/FolderList.h"
#include "browser/frmCopyMove.h"
#include "browser/frmPortfolio.h"
#include "browser/frmTemp.h"
#include "effects/frmEfeitos.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/PictureReading.h"
#include "platform/controls/TreeView.h"
#include "platform/files/FileListBox.h"
#include "support/RandomInput.h"
#include "support/RandomRun.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

class BrowserRandomInput : public BrowserFixture {};

TEST_F(BrowserRandomInput, NoCrashNoStrandedProgramNoDamage)
{
    copyPicturesFromBin();
    frmEfeitos::install();
    RandomRun run;
    // Thumbnails are drawn again for each seed, as in a program just started.
    run.prepare = [] { ThumbnailBuilder::clearCache(); };
    run.seeds = {21, 22};
    run.events = 250;
    run.folder = folder();
    run.start = [this] {
        // Pictures to act on, written again after a run deleted or moved them.
        writePicture("um.bmp", 40, 30, Qt::red);
        writePicture("dois.jpg", 30, 40, Qt::blue);
        writePicture("tres.ico", 16, 16, Qt::green);
        auto& w = window();
        w.File1->setPath(folder());
        waitForStrip(w);
        const auto found = w.File1->findItems(QStringLiteral("um.bmp"), Qt::MatchExactly);
        if (!found.isEmpty()) {
            w.File1->setCurrentItem(found.first());
            w.File1_Click();
            waitForPicture(w);
            w.ctbefeito_Click();
        }
    };
    run.endRequests = [this] { return int(endRequests.size()); };
    // Each step waits for the thumbnails, the pictures and the filter runs it started.
    run.settled = [] {
        if (PictureReading::running() > 0)
            return false;
        for (Form* f : FormRegistry::instance().forms()) {
            if (auto* pictures = qobject_cast<PictureWindow*>(f); pictures && pictures->isBuildingThumbnails())
                return false;
            if (auto* effects = qobject_cast<frmEfeitos*>(f); effects && effects->busy())
                return false;
        }
        return true;
    };
    run.avoid = [](QWidget* w) {
        return qobject_cast<TreeView*>(w) || qobject_cast<FolderList*>(w)
               || (qobject_cast<QComboBox*>(w) && w->objectName() == QLatin1String("Drive1"));
    };
    // The file-operations dialog's source and target, and the print page's file.
    run.pathBoxes = [](QWidget* w) {
        static const QStringList names {QStringLiteral("txtSource"), QStringLiteral("txtTarget"), QStringLiteral("Text1"),
                                        QStringLiteral("txtFileName")};
        return names.contains(w->objectName()) && (qobject_cast<frmCopyMove*>(w->window()) || qobject_cast<frmTemp*>(w->window()));
    };
    expectRandomInputHolds(run);
}

// A path that leads out of the working folder, in a box that takes one, is
// brought back inside after the step that put it there; other boxes keep theirs.
TEST_F(BrowserRandomInput, APathOutOfTheWorkingFolderIsBroughtBackInside)
{
    struct Case { QString text; QString kept; };
    const Case cases[] = {
        {QStringLiteral("/aquario.ico"), QStringLiteral("aquario.ico")},
        {QStringLiteral("  //etc/x"), QStringLiteral("etc/x")},
        {QStringLiteral("../../fora/x.bmp"), QStringLiteral("fora/x.bmp")},
        {QStringLiteral("sub/../../x"), QStringLiteral("sub/x")},
        {QStringLiteral("dentro/x.bmp"), QStringLiteral("dentro/x.bmp")},
        {folder() + QStringLiteral("/um.bmp"), folder() + QStringLiteral("/um.bmp")},
    };
    // The input ends the program's forms itself.
    auto* window = new Form;
    window->setMainWindow(true);
    window->resize(300, 300);
    QList<QLineEdit*> boxes;
    for (const Case& c : cases) {
        auto* box = new QLineEdit(c.text, window);
        box->setReadOnly(true);   // the step's own key changes nothing here
        box->setGeometry(0, int(boxes.size()) * 30, 280, 24);
        boxes << box;
    }
    auto* other = new QLineEdit(QStringLiteral("/fora"), window);
    other->setReadOnly(true);
    other->setGeometry(0, 200, 280, 24);

    RandomInput input(1);
    input.start = [&] { window->show(); };
    input.pathBox = [&](QWidget* w) { return w != other; };
    input.folder = folder();
    input.run(1);
    for (qsizetype i = 0; i < boxes.size(); ++i)
        EXPECT_EQ(boxes[i]->text(), cases[i].kept) << cases[i].text.toStdString();
    EXPECT_EQ(other->text(), QStringLiteral("/fora"));
    input.closeAll();
}

// A seed takes the same steps whatever an avoided list holds: a list of the
// machine's folders shows a scroll bar or not by what the machine has.
TEST_F(BrowserRandomInput, ASeedTakesTheSameStepsWhateverAnAvoidedListHolds)
{
    auto traceWith = [this](int folders) {
        auto* window = new Form;
        window->setObjectName(QStringLiteral("formTeste"));
        window->setMainWindow(true);
        window->resize(300, 300);
        for (int i = 0; i < 4; ++i)
            (new QPushButton(QStringLiteral("Botão %1").arg(i), window))->setGeometry(200, i * 40, 90, 30);
        auto* list = new QListWidget(window);
        list->setGeometry(0, 0, 180, 120);
        for (int i = 0; i < folders; ++i)
            list->addItem(QStringLiteral("pasta %1").arg(i));
        RandomInput input(9141);
        input.start = [window] { window->show(); };
        input.avoid = [list](QWidget* w) { return w == list; };
        input.folder = folder();
        input.run(40);
        input.closeAll();
        return input.trace();
    };
    const QStringList empty = traceWith(0);
    EXPECT_EQ(traceWith(25), empty);
}
