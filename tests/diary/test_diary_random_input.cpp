// The diary under seeded random input: its window, its dialogs and menus.
#include "DiaryFixture.h"
#include "support/RandomRun.h"

class DiaryRandomInput : public DiaryFixture {};

TEST_F(DiaryRandomInput, NoCrashNoStrandedProgramNoDamage)
{
    RandomRun run;
    run.prepare = [this] {
        add(QStringLiteral("Primeira"), QDate(2004, 3, 1), rtf(QStringLiteral("um texto")));
        add(QStringLiteral("Segunda"), QDate(2004, 3, 2), rtf(QStringLiteral("outro texto")));
    };
    run.seeds = {31, 32};
    run.events = 250;
    run.folder = folder();
    // Its menus pop up as in the program, for the input to choose from.
    run.start = [] { Forms::get<formDiario>().showModeless(Forms::OwnsItself); };
    run.endRequests = [this] { return int(endRequests.size()); };
    expectRandomInputHolds(run);
}
