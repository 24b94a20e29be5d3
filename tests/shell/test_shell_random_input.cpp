// The main program under seeded random input: the bar and its three books,
// with whatever dialogs the input opens.
#include "shell/FormSol.h"
#include "support/CorvaneFixture.h"
#include "support/RandomRun.h"

class CorvaneRandomInput : public CorvaneFixture {};

TEST_F(CorvaneRandomInput, NoCrashNoStrandedProgramNoDamage)
{
    copyPicturesFromBin();
    RandomRun run;
    run.seeds = {11, 12};
    run.events = 300;
    run.folder = folder();
    run.start = [] {
        auto& bar = Forms::get<FormSol>();
        bar.showModeless(Forms::OwnsItself);
        // The agenda, the contacts and the finance book, as the bar's buttons open them.
        for (int index : {0, 1, 6})
            bar.ctbButton_Click(index);
    };
    run.endRequests = [this] { return int(endRequests.size()); };
    // The alarm and the start-up reminders are windows of their own.
    run.onTheirOwn = {QStringLiteral("formAlarme"), QStringLiteral("frmLembrete")};
    expectRandomInputHolds(run);
}
