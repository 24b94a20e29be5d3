// The daily cycle's window under seeded random input.
#include "plugins/cycle/Form1.h"
#include "support/CorvaneFixture.h"
#include "support/RandomRun.h"

// Puts the cycle's window through random input from two seeds of 250 events, with the pictures
// copied in beforehand, while the checker can read the fixture's count of end requests.
class CycleRandomInput : public CorvaneFixture {};

TEST_F(CycleRandomInput, NoCrashNoStrandedProgramNoDamage)
{
    copyPicturesFromBin();
    RandomRun run;
    run.seeds = {71, 72};
    run.events = 250;
    run.folder = folder();
    run.plugin = true;
    run.start = [] { Forms::get<Form1>().showModeless(Forms::OwnsItself); };
    run.endRequests = [this] { return int(endRequests.size()); };
    expectRandomInputHolds(run);
}
