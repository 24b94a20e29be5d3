// The phone book's window under seeded random input.
#include "plugins/phones/formUteis.h"
#include "support/CorvaneFixture.h"
#include "support/RandomRun.h"

class PhonesRandomInput : public CorvaneFixture {};

TEST_F(PhonesRandomInput, NoCrashNoStrandedProgramNoDamage)
{
    copyPicturesFromBin();
    RandomRun run;
    run.seeds = {81, 82};
    run.events = 250;
    run.folder = folder();
    run.plugin = true;
    run.start = [] { Forms::get<formUteis>().showModeless(Forms::OwnsItself); };
    // The run asks for this count through a callback, so it gets the fixture's list as it stands
    // at that moment, not a number copied during setup.
    run.endRequests = [this] { return int(endRequests.size()); };
    expectRandomInputHolds(run);
}
