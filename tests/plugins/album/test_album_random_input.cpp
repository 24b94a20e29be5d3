// The album's chooser and window under seeded random input. The drive and
// folder lists of its file dialog reach the whole machine, so the input
// leaves them alone, and the paths typed into its boxes stay in the test's folder.
#include "AlbumFixture.h"
#include "browser/FolderList.h"
#include "platform/controls/PictureReading.h"
#include "support/RandomRun.h"

class AlbumRandomInput : public AlbumFixture {};

TEST_F(AlbumRandomInput, NoCrashNoStrandedProgramNoDamage)
{
    copyPicturesFromBin();
    RandomRun run;
    run.seeds = {51, 52};
    run.events = 250;
    run.folder = folder();
    run.plugin = true;
    run.prepare = [this] {
        ThumbnailBuilder::clearCache();
        addPicture(QStringLiteral("Férias"), picture(QStringLiteral("praia.bmp")));
        addPicture(QStringLiteral("Férias"), picture(QStringLiteral("serra.jpg"), 30, 40));
    };
    run.start = [this] {
        picture(QStringLiteral("praia.bmp"));
        picture(QStringLiteral("serra.jpg"), 30, 40);
        Forms::get<formOpen>().showModeless(Forms::OwnsItself);
        open(QStringLiteral("Férias")).showModeless(Forms::OwnsItself);
    };
    run.endRequests = [this] { return int(endRequests.size()); };
    // Each step waits for the thumbnails and the pictures it started.
    run.settled = [] {
        if (PictureReading::running() > 0)
            return false;
        for (Form* f : FormRegistry::instance().forms())
            if (auto* pictures = qobject_cast<PictureWindow*>(f); pictures && pictures->isBuildingThumbnails())
                return false;
        return true;
    };
    run.avoid = [](QWidget* w) {
        return qobject_cast<FolderList*>(w) || (qobject_cast<QComboBox*>(w) && w->objectName() == QLatin1String("Drive1"));
    };
    // A picture's file and the music's.
    run.pathBoxes = [](QWidget* w) {
        return w->objectName() == QLatin1String("txtPath") || w->objectName() == QLatin1String("txtSom");
    };
    expectRandomInputHolds(run);
}
