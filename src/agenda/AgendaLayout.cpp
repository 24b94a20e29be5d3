/*
 * Computes the window's geometry as plain arithmetic on a table of named rectangles. Each rule
 * reads boxes through Rules, derives a position or a size and writes it back at once, so later
 * rules build on the values left by earlier ones and the order of the statements is part of the
 * result. The heights of ctbBar and Panel1 act as the units from which button sizes and margins
 * are taken. entryPane is shared by the full pass and by the pass that follows a move of the right
 * split bar.
 */
#include "agenda/AgendaLayout.h"

#include <iterator>

namespace AgendaLayout {

namespace {

// Reads and writes boxes by name; a control the window lacks reads as an
// empty box and takes no values, and a negative size is never applied.
class Rules {
public:
    explicit Rules(Boxes& b) : m_b(b) {}

    Box get(const QString& name) const { return m_b.value(name); }

    void left(const QString& n, double v) { set(n, &Box::left, v, false); }
    void top(const QString& n, double v) { set(n, &Box::top, v, false); }
    void width(const QString& n, double v) { set(n, &Box::width, v, true); }
    void height(const QString& n, double v) { set(n, &Box::height, v, true); }

private:
    // The lookup never adds a key, so a missing control stays missing. Positions may go negative
    // and a size of zero is stored; a refused size leaves the old value for later rules to read.
    void set(const QString& n, double Box::*field, double v, bool isSize)
    {
        auto it = m_b.find(n);
        if (it == m_b.end() || (isSize && v < 0))
            return;
        (*it).*field = v;
    }
    Boxes& m_b;
};

// Bar height over button height: a bar 552 high gives buttons 500 high.
constexpr double ButtonRatio = 1.104;

// Text2's top has to be written before its height, which reads it back. With Text1 360, Picture3
// 2700 and Frame2 510 high, Text1 goes to 18.75, Text2 to 378.75 and Frame2 to 2190, and Text2
// becomes 2700 - 378.75 - 510 = 1811.25 high.
void entryPane(Rules& r)
{
    const Box text1 = r.get(QStringLiteral("Text1"));
    r.top(QStringLiteral("Text1"), text1.height / 19.2);
    r.top(QStringLiteral("Text2"), text1.height + text1.height / 19.2);
    const double frameHeight = r.get(QStringLiteral("Frame2")).height;
    const double paneHeight = r.get(QStringLiteral("Picture3")).height;
    r.top(QStringLiteral("Frame2"), paneHeight - frameHeight);
    r.height(QStringLiteral("Text2"), paneHeight - r.get(QStringLiteral("Text2")).top - frameHeight);
}

} // namespace

QString buttonKey(int index)
{
    return QStringLiteral("button1(%1)").arg(index);
}

// A name used by a new rule belongs here too: in a table filled from this list it would otherwise
// read as zeros and its writes would be dropped.
QStringList controls()
{
    QStringList names;
    for (int i = 0; i < 5; ++i)
        names << buttonKey(i);
    names << QStringLiteral("ctbBar") << QStringLiteral("Image2") << QStringLiteral("Panel1")
          << QStringLiteral("PictGrid") << QStringLiteral("DBGrid1") << QStringLiteral("Text1")
          << QStringLiteral("Text2") << QStringLiteral("Frame2") << QStringLiteral("Picture1")
          << QStringLiteral("Picture3") << QStringLiteral("ctbBar2") << QStringLiteral("ZazedTBButton2")
          << QStringLiteral("ZazedTBSeparator1") << QStringLiteral("ctbAlarme")
          << QStringLiteral("ZazedTBSeparator2") << QStringLiteral("ctbmail")
          << QStringLiteral("ctbpesquisa") << QStringLiteral("ctbimprime") << QStringLiteral("ctbajuda")
          << QStringLiteral("cmdFechar") << QStringLiteral("mcsplitbar1");
    return names;
}

void arrange(Boxes& boxes, double innerHeight)
{
    arrangeBarsAndPanes(boxes);
    fitMainSplitBar(boxes, innerHeight);
    matchEntryPaneWidth(boxes);
}

void arrangeBarsAndPanes(Boxes& boxes)
{
    Rules r(boxes);
    const double H = r.get(QStringLiteral("ctbBar")).height;
    const double P = r.get(QStringLiteral("Panel1")).height;
    const double buttonHeight = H / ButtonRatio;

    // 1, 2: the record buttons as tall as the bar allows, side by side.
    for (int i = 0; i < 5; ++i)
        r.height(buttonKey(i), buttonHeight);
    // Button 0 keeps its left and anchors the row; the widths are read, not changed.
    for (int i = 1; i < 5; ++i) {
        const Box prev = r.get(buttonKey(i - 1));
        r.left(buttonKey(i), prev.left + prev.width);
    }

    // 3: the credits picture, a square at the bar's right end.
    r.height(QStringLiteral("Image2"), buttonHeight);
    r.width(QStringLiteral("Image2"), buttonHeight);
    // The gap on the right equals the height the buttons leave free in the bar. With a bar 8700
    // wide and 552 high the picture is 500 wide and starts at 8700 - (52 + 500) = 8148.
    r.left(QStringLiteral("Image2"),
           r.get(QStringLiteral("ctbBar")).width - (H - buttonHeight + r.get(QStringLiteral("Image2")).width));

    // 4: the grid below the view panel.
    const Box panel = r.get(QStringLiteral("Panel1"));
    // With Panel1 at top 45 and 630 high, the grid starts at 45 + 630 + 30 = 705. In a PictGrid
    // 5430 high it then gets 5430 - 705 - 90 = 4635.
    r.top(QStringLiteral("DBGrid1"), panel.top + P + P / 21);
    r.height(QStringLiteral("DBGrid1"),
             r.get(QStringLiteral("PictGrid")).height - r.get(QStringLiteral("DBGrid1")).top - P / 7);

    // 5: the entry pane, with the widths this time.
    entryPane(r);
    const double frameHeight = r.get(QStringLiteral("Frame2")).height;
    // Taken from Picture3's width as it stands before rule 9 changes it.
    r.width(QStringLiteral("Frame2"), r.get(QStringLiteral("Picture3")).width - frameHeight / 17);
    r.width(QStringLiteral("Text2"), r.get(QStringLiteral("Frame2")).width);

    // 6: the bottom bar's tools one after the other.
    static const char* const chain[] = {"ZazedTBButton2", "ZazedTBSeparator1", "ctbAlarme", "ZazedTBSeparator2",
                                        "ctbmail", "ctbpesquisa", "ctbimprime", "ctbajuda"};
    // The array is in left-to-right order; its first tool stays put and the others line up from
    // its right edge.
    for (std::size_t i = 1; i < std::size(chain); ++i) {
        const Box prev = r.get(QLatin1String(chain[i - 1]));
        r.left(QLatin1String(chain[i]), prev.left + prev.width);
    }

    // 7: the close button at the right end.
    r.left(QStringLiteral("cmdFechar"),
           r.get(QStringLiteral("ctbBar2")).width - r.get(QStringLiteral("cmdFechar")).width - P / 7);
}

void fitMainSplitBar(Boxes& boxes, double innerHeight)
{
    Rules r(boxes);
    const double H = r.get(QStringLiteral("ctbBar")).height;
    // 8: the main split bar fills the space between the bars.
    r.top(QStringLiteral("mcsplitbar1"), H);
    // An inner height of 6510 with two bars of 540 leaves 5430.
    r.height(QStringLiteral("mcsplitbar1"), innerHeight - H - r.get(QStringLiteral("ctbBar2")).height);
}

void matchEntryPaneWidth(Boxes& boxes)
{
    Rules r(boxes);
    // 9: the entry pane as wide as the calendar pane.
    r.width(QStringLiteral("Picture3"), r.get(QStringLiteral("Picture1")).width);
}

void gridPaneResized(Boxes& boxes)
{
    Rules r(boxes);
    const double P = r.get(QStringLiteral("Panel1")).height;
    const double paneWidth = r.get(QStringLiteral("PictGrid")).width;
    // With P at 630 and a pane 3360 wide, the grid gets 3360 - 90 = 3270 and the panel 3360 - 84 =
    // 3276.
    r.width(QStringLiteral("DBGrid1"), paneWidth - P / 7);
    r.width(QStringLiteral("Panel1"), paneWidth - 2 * (P / 15));
}

void entryPaneResized(Boxes& boxes)
{
    Rules r(boxes);
    entryPane(r);
}

}
