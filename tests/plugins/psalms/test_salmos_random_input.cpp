// The psalms reader and its dialogs under seeded random input.
#include "SalmosFixture.h"
#include "support/RandomRun.h"

class SalmosRandomInput : public SalmosFixture {};

TEST_F(SalmosRandomInput, NoCrashNoStrandedProgramNoDamage)
{
    copyPicturesFromBin();
    RandomRun run;
    run.seeds = {61, 62};
    run.events = 250;
    run.folder = folder();
    run.plugin = true;
    run.start = [this] { shownReader(); };
    run.endRequests = [this] { return int(endRequests.size()); };
    expectRandomInputHolds(run);
}
