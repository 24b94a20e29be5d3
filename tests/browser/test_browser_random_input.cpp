// The image browser and its effects window under seeded random input, in a
// folder of pictures. The drive and folder lists reach the whole machine, so
// the input leaves them alone: what it deletes, moves or renames stays in the
// test's folder.
#include "BrowserFixture.h"
#include "browser/FolderList.h"
#include "browser/frmPortfolio.h"
#include "effects/frmEfeitos.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/PictureReading.h"
#include "platform/controls/TreeView.h"
#include "platform/files/FileListBox.h"
#include "support/RandomInput.h"

#include <QComboBox>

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
    expectRandomInputHolds(run);
}
