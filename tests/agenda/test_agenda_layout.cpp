/*
 * Checks the agenda's layout arithmetic on plain named boxes, without opening a window. Each test
 * takes a fresh set from designBoxes(), changes the few sizes it is about, calls arrange(),
 * gridPaneResized() or entryPaneResized(), and compares the boxes changed in place. The expected
 * values are mostly written as sums, so that the rule behind a number stays readable.
 */
#include "agenda/AgendaLayout.h"

#include <gtest/gtest.h>

using AgendaLayout::Box;
using AgendaLayout::Boxes;
using AgendaLayout::buttonKey;

namespace {

// The window as designed (twips), with a 540 top bar and a 630 view panel.
Boxes designBoxes()
{
    // Several boxes start out of place on purpose, such as the lower bar's buttons at left 0, so a
    // test passes only if the layout really moves them.
    Boxes b;
    b[QStringLiteral("ctbBar")] = {0, 0, 8700, 540};
    for (int i = 0; i < 5; ++i)
        b[buttonKey(i)] = {30.0 + 2000 * i, 15, 1000, 300}; // scattered, rule 2 lines them up
    b[QStringLiteral("Image2")] = {7000, 30, 300, 300};
    b[QStringLiteral("mcsplitbar1")] = {0, 600, 8700, 5000};
    b[QStringLiteral("PictGrid")] = {0, 0, 3360, 5430};
    b[QStringLiteral("Panel1")] = {45, 45, 3270, 630};
    b[QStringLiteral("DBGrid1")] = {45, 700, 3270, 4000};
    b[QStringLiteral("Picture1")] = {30, 0, 5235, 2580};
    b[QStringLiteral("Picture3")] = {30, 2625, 5100, 2700};
    b[QStringLiteral("Text1")] = {15, 15, 4455, 360};
    b[QStringLiteral("Text2")] = {15, 405, 5175, 1815};
    b[QStringLiteral("Frame2")] = {15, 2205, 5175, 510};
    b[QStringLiteral("ctbBar2")] = {0, 5970, 8700, 540};
    b[QStringLiteral("ZazedTBButton2")] = {60, 30, 1050, 480};
    b[QStringLiteral("ZazedTBSeparator1")] = {0, 30, 90, 480};
    b[QStringLiteral("ctbAlarme")] = {0, 30, 480, 480};
    b[QStringLiteral("ZazedTBSeparator2")] = {0, 30, 90, 480};
    b[QStringLiteral("ctbmail")] = {0, 30, 480, 480};
    b[QStringLiteral("ctbpesquisa")] = {0, 30, 480, 480};
    b[QStringLiteral("ctbimprime")] = {0, 30, 480, 480};
    b[QStringLiteral("ctbajuda")] = {0, 30, 480, 480};
    b[QStringLiteral("cmdFechar")] = {8000, 30, 480, 480};
    return b;
}

// Reads without changing the map: a missing name gives a default Box, where operator[] would add
// an entry.
Box at(const Boxes& b, const char* name) { return b.value(QLatin1String(name)); }

} // namespace

TEST(AgendaLayout, NineRulesAtTheDesignSize)
{
    // The second argument of arrange() is the height to fill: 6510 less two bars of 540 leaves
    // 5430 for the split bar.
    Boxes b = designBoxes();
    AgendaLayout::arrange(b, 6510);
    const double buttonHeight = 540 / 1.104;

    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(b[buttonKey(i)].height, buttonHeight);
        // Each button starts where the one before it ends: button 3 moves from 6030 to 3030.
        EXPECT_DOUBLE_EQ(b[buttonKey(i)].left, 30.0 + 1000 * i); // element 0 keeps its place
    }
    const Box image2 = at(b, "Image2");
    EXPECT_DOUBLE_EQ(image2.width, buttonHeight);
    EXPECT_DOUBLE_EQ(image2.height, buttonHeight);
    // The gap to the right edge equals the height the square lacks against the bar, so its left
    // comes to 8700 - 540 = 8160.
    EXPECT_DOUBLE_EQ(image2.left + image2.width + (540 - buttonHeight), 8700); // margin H - H/1.104

    EXPECT_DOUBLE_EQ(at(b, "DBGrid1").top, 45 + 630 + 30);
    // The grid starts at 705 and leaves 90 free below it, which gives 4635.
    EXPECT_DOUBLE_EQ(at(b, "DBGrid1").height, 5430 - 705 - 90);

    // The subject's top is its height over 19.2, here 18.75; the details follow directly below it
    // at 378.75.
    EXPECT_DOUBLE_EQ(at(b, "Text1").top, 360 / 19.2);
    EXPECT_DOUBLE_EQ(at(b, "Text2").top, 360 + 360 / 19.2);
    EXPECT_DOUBLE_EQ(at(b, "Frame2").top, 2700 - 510);
    // From the entry pane's width before rule 9 widens the pane.
    EXPECT_DOUBLE_EQ(at(b, "Frame2").width, 5100 - 510.0 / 17);
    // The details fill what is left between subject and frame: 2700 - 378.75 - 510 = 1811.25.
    EXPECT_DOUBLE_EQ(at(b, "Text2").height, 2700 - (360 + 360 / 19.2) - 510);
    EXPECT_DOUBLE_EQ(at(b, "Text2").width, at(b, "Frame2").width);

    const char* chain[] = {"ZazedTBButton2", "ZazedTBSeparator1", "ctbAlarme", "ZazedTBSeparator2",
                           "ctbmail", "ctbpesquisa", "ctbimprime", "ctbajuda"};
    // The first element keeps its place and the others follow without gaps: 60, 1110, 1200, 1680,
    // 1770, 2250, 2730, 3210.
    EXPECT_DOUBLE_EQ(at(b, "ZazedTBButton2").left, 60);
    for (std::size_t i = 1; i < std::size(chain); ++i)
        EXPECT_DOUBLE_EQ(at(b, chain[i]).left, at(b, chain[i - 1]).left + at(b, chain[i - 1]).width) << chain[i];

    EXPECT_DOUBLE_EQ(at(b, "cmdFechar").left, 8700 - 480 - 90);
    EXPECT_DOUBLE_EQ(at(b, "mcsplitbar1").top, 540);
    EXPECT_DOUBLE_EQ(at(b, "mcsplitbar1").height, 6510 - 540 - 540);
    EXPECT_DOUBLE_EQ(at(b, "mcsplitbar1").width, 8700); // left and width belong to the resizer
    // Widened from 5100 to the width of Picture1.
    EXPECT_DOUBLE_EQ(at(b, "Picture3").width, 5235);
}

TEST(AgendaLayout, ATallerTopBarGivesTallerButtonsAndALargerSquare)
{
    Boxes b = designBoxes();
    // 1104 divides by 1.104 to a round 1000, leaving a margin of 104 and putting the square at
    // 7596.
    b[QStringLiteral("ctbBar")].height = 1104;
    AgendaLayout::arrange(b, 6510);
    EXPECT_DOUBLE_EQ(b[buttonKey(3)].height, 1000);
    EXPECT_DOUBLE_EQ(at(b, "Image2").width, 1000);
    EXPECT_DOUBLE_EQ(at(b, "Image2").left, 8700 - 104 - 1000);
    EXPECT_DOUBLE_EQ(at(b, "mcsplitbar1").top, 1104);
}

TEST(AgendaLayout, SizesThatCannotBeAppliedAreSkippedAndTheRestRuns)
{
    Boxes b = designBoxes();
    b[QStringLiteral("PictGrid")].height = 300;   // shorter than the panel above the grid
    b[QStringLiteral("Picture3")].height = 400;   // shorter than subject and frame together
    AgendaLayout::arrange(b, 900);                // less than the two bars

    // Each size kept here would have come out negative: the grid 300 - 705 - 90 = -495, the
    // details 400 - 378.75 - 510 = -488.75, the split bar 900 - 1080 = -180.
    EXPECT_DOUBLE_EQ(at(b, "DBGrid1").height, 4000);          // kept
    EXPECT_DOUBLE_EQ(at(b, "DBGrid1").top, 705);               // the position still applies
    EXPECT_DOUBLE_EQ(at(b, "Text2").height, 1815);            // kept
    EXPECT_DOUBLE_EQ(at(b, "Frame2").top, 400 - 510);         // a negative position is a position
    EXPECT_DOUBLE_EQ(at(b, "mcsplitbar1").height, 5000);       // kept
    EXPECT_DOUBLE_EQ(at(b, "mcsplitbar1").top, 540);
    EXPECT_DOUBLE_EQ(at(b, "cmdFechar").left, 8700 - 480 - 90); // later rules ran
    EXPECT_DOUBLE_EQ(at(b, "Picture3").width, 5235);
}

TEST(AgendaLayout, MovingTheMainSplitBarRefitsGridAndViewPanel)
{
    struct Case { double paneWidth, gridWidth, panelWidth; };
    // The grid takes the pane's width less 90, the panel less 84. Each is judged alone: at 87 the
    // grid would get -3 and keeps 3270, while the panel gets 3.
    const Case cases[] = {
        {3360, 3360 - 90, 3360 - 84},
        {6000, 6000 - 90, 6000 - 84},
        {60, 3270, 3270},   // too narrow: both keep their widths
        {87, 3270, 3},      // the panel still fits, the grid does not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paneWidth);
        Boxes b = designBoxes();
        b[QStringLiteral("PictGrid")].width = c.paneWidth;
        AgendaLayout::gridPaneResized(b);
        EXPECT_DOUBLE_EQ(at(b, "DBGrid1").width, c.gridWidth);
        EXPECT_DOUBLE_EQ(at(b, "Panel1").width, c.panelWidth);
        EXPECT_DOUBLE_EQ(at(b, "DBGrid1").height, 4000); // heights are not its business
    }
}

TEST(AgendaLayout, MovingTheRightSplitBarKeepsTheFrameAtTheBottom)
{
    for (double paneHeight : {2700.0, 1200.0, 4800.0}) {
        SCOPED_TRACE(paneHeight);
        Boxes b = designBoxes();
        b[QStringLiteral("Picture3")].height = paneHeight;
        // Far narrower than the 5175 of the boxes inside, so a width wrongly fitted to the pane
        // would show.
        b[QStringLiteral("Picture3")].width = 2000;
        AgendaLayout::entryPaneResized(b);
        const Box text2 = at(b, "Text2");
        const Box frame = at(b, "Frame2");
        EXPECT_DOUBLE_EQ(frame.top + frame.height, paneHeight);
        // Unlike arrange(), this call leaves the subject at its top of 15, so the details start at
        // 375. In a pane of 1200 the frame then sits at 690 and the details get 315.
        EXPECT_DOUBLE_EQ(text2.top, at(b, "Text1").height + at(b, "Text1").top);
        EXPECT_DOUBLE_EQ(text2.top + text2.height, frame.top);
        EXPECT_DOUBLE_EQ(frame.width, 5175);  // widths untouched
        EXPECT_DOUBLE_EQ(text2.width, 5175);
    }
}
