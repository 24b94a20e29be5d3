// The calculator under seeded random input.
#include "calculator/frmCalc.h"
#include "support/CorvaneFixture.h"
#include "support/RandomRun.h"

// Describes one run in a RandomRun, with fixed seeds and two callbacks, and leaves the checking to
// expectRandomInputHolds.
class CalcRandomInput : public CorvaneFixture {};

TEST_F(CalcRandomInput, NoCrashNoStrandedProgram)
{
    copyPicturesFromBin();
    RandomRun run;
    run.seeds = {41, 42};
    run.events = 300;
    run.folder = folder();
    run.start = [] { Forms::get<frmCalc>().showModeless(Forms::OwnsItself); };
    // A callable, so the count is read afresh at each call instead of being frozen here.
    run.endRequests = [this] { return int(endRequests.size()); };
    run.timers = false;
    expectRandomInputHolds(run);
}
