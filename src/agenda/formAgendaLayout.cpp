// The arrangement of the agenda window: the rules run on the controls'
// rectangles in twips, and only what they changed is written back, so the
// proportional resizer keeps every other placement.
#include "agenda/formAgenda.h"

#include "platform/controls/FormResizer.h"
#include "platform/controls/SplitBar.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/ToolBar.h"
#include <QLabel>
#include "platform/format/TextRules.h"

#include <QResizeEvent>
#include <cmath>

namespace {
constexpr double Tw = Fmt::TwipsPerPixel;
int px(double twips)
{
    return int(std::lround(twips / Tw));
}
}

QWidget* formAgenda::layoutControl(const QString& name) const
{
    for (int i = 0; i < 5; ++i)
        if (name == AgendaLayout::buttonKey(i))
            return button1(i);
    return control(name);
}

AgendaLayout::Boxes formAgenda::readBoxes() const
{
    AgendaLayout::Boxes boxes;
    for (const QString& name : AgendaLayout::controls())
        if (const QWidget* w = layoutControl(name)) {
            const QRect g = w->geometry();
            boxes.insert(name, {g.x() * Tw, g.y() * Tw, g.width() * Tw, g.height() * Tw});
        }
    return boxes;
}

void formAgenda::applyBoxes(const AgendaLayout::Boxes& before, const AgendaLayout::Boxes& after)
{
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) == it.value())
            continue;
        QWidget* w = layoutControl(it.key());
        if (!w)
            continue;
        const AgendaLayout::Box& b = it.value();
        const QRect target(px(b.left), px(b.top), px(b.width), px(b.height));
        if (w->geometry() != target)
            w->setGeometry(target);
    }
}

void formAgenda::ArrangeAgendaLayout()
{
    // Each step is applied before the next reads the window again: moving
    // the main split bar makes both bars size their panes first.
    shareListPane();
    fitSubjectHeight();
    AgendaLayout::Boxes before = readBoxes();
    AgendaLayout::Boxes after = before;
    AgendaLayout::arrangeBarsAndPanes(after);
    applyBoxes(before, after);

    before = readBoxes();
    after = before;
    AgendaLayout::fitMainSplitBar(after, height() * Tw);
    applyBoxes(before, after);

    before = readBoxes();
    after = before;
    AgendaLayout::matchEntryPaneWidth(after);
    applyBoxes(before, after);
}

void formAgenda::mcsplitbar1_Resize()
{
    const AgendaLayout::Boxes before = readBoxes();
    AgendaLayout::Boxes after = before;
    AgendaLayout::gridPaneResized(after);
    applyBoxes(before, after);
}

void formAgenda::mcsplitbar2_Resize()
{
    fitSubjectHeight();
    const AgendaLayout::Boxes before = readBoxes();
    AgendaLayout::Boxes after = before;
    AgendaLayout::entryPaneResized(after);
    applyBoxes(before, after);
}

void formAgenda::shareListPane()
{
    constexpr double designShare = 38;
    // A bar the user has moved stays where it was put.
    if (std::abs(mcsplitbar1->splitPercent() - m_listShare) > 0.01)
        return;
    // Wider than designed, the calendar and entry panes grow at half the
    // window's rate and the list takes the rest: long subjects show whole.
    const double grown = width() / (DesignWidth / Tw);
    const double share = grown <= 1 ? designShare : 100 - (100 - designShare) * (1 + (grown - 1) / 2) / grown;
    m_listShare = share;
    mcsplitbar1->setSplitPercent(share);
}

void formAgenda::fitSubjectHeight()
{
    // The details box below gives up the room (the entry pane's rule puts
    // it under the subject). Never shorter than the lock button and padlock
    // beside it, which the details would cover.
    int height = Text1->heightForText();
    for (const QWidget* beside : {static_cast<QWidget*>(ctbCript), static_cast<QWidget*>(imgCript)})
        height = qMax(height, beside->geometry().bottom() + 1 - Text1->y());
    if (Text1->height() != height)
        Text1->resize(Text1->width(), height);
}

void formAgenda::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    // The resizer has scaled the controls by now; the rules fix the rest.
    if (!isMinimized() && Resize1->isEnabled())
        ArrangeAgendaLayout();
}
