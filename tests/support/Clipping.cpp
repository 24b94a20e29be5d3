/*
 * Finds texts in a window that the user cannot read whole. clippedTexts walks the visible
 * descendants and hands each to the Finder method for its type, which works out the size the text
 * needs and the room the widget gives it. Most of these end in Finder::check, which compares the
 * two and asks seenPart how much is left after containers and covering siblings; tabs, headers and
 * cells make their own comparisons. Findings gather as readable lines in one list, and
 * expectNothingCut repeats the walk for each view and fails the test on any line.
 */
#include "support/Clipping.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>

namespace {

// A widget without an object name is told by its class and its nearest named ancestor, as in
// "QLabel in panel", or by its class alone when no ancestor has a name.
QString nameOf(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            return QStringLiteral("%1 in %2").arg(QLatin1String(w->metaObject()->className()), p->objectName());
    return QLatin1String(w->metaObject()->className());
}

QString shown(const QString& text)
{
    QString t = text;
    // Line breaks become blanks so that each finding stays on one line of the report.
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// What the user reads of a button's caption: "&Discar" shows as "Discar".
QString withoutMnemonic(QString text)
{
    // A doubled ampersand stands for a real one. It is parked as \x01 while the single ones are
    // removed, so "A && &B" becomes "A & B".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The width of the widest line; callers work out the height themselves.
int textWidth(const QFontMetrics& fm, const QString& text)
{
    int w = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

bool onScreen(const QWidget* w, const QWidget* window)
{
    // Asks about visibility relative to the window, so the answer does not depend on the window
    // itself being on screen.
    return w->isVisibleTo(window);
}

// The part of r (in w's coordinates) the user sees: cut by every container
// on the way to the window and by every sibling stacked above.
QRegion seenPart(const QWidget* w, const QRect& r, const QWidget* window)
{
    // From here on everything is in the window's coordinates, so rectangles of widgets at
    // different depths can be combined.
    QRegion region(QRect(w->mapTo(window, r.topLeft()), r.size()));
    for (const QWidget* c = w; c && c != window; c = c->parentWidget()) {
        const QWidget* parent = c->parentWidget();
        if (!parent)
            break;
        // On the first round c is w itself, so text that runs past its own widget is cut too.
        region &= QRect(c->mapTo(window, QPoint(0, 0)), c->size());
        // Only the sibling step is skipped here; the climb goes on, and the outer containers still
        // cut the region.
        if (parent->inherits("QTabWidget"))
            continue; // the page's frame overlaps the tabs by design
        const QObjectList& siblings = parent->children();
        // Qt keeps child widgets in stacking order, the topmost last, so only those after c can
        // cover it.
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(c)) + 1; i < siblings.size(); ++i) {
            const auto* s = qobject_cast<const QWidget*>(siblings[i]);
            // A sibling takes away its whole rectangle, whatever it paints there. Hidden ones and
            // separate windows take nothing.
            if (s && !s->isWindow() && s->isVisibleTo(window))
                region -= QRect(s->mapTo(window, QPoint(0, 0)), s->size());
        }
    }
    return region & window->rect();
}

// Collects the findings of one walk; window is the root whose coordinates and visibility the
// methods use, so the widgets given to them must lie inside it.
struct Finder {
    const QWidget* window;
    QStringList found;

    // The text's box in w: reported when it is wider or taller than the room
    // it is given, or when something covers part of it.
    void check(const QWidget* w, const QString& what, const QSize& need, const QRect& room, Qt::Alignment align)
    {
        // The alignment decides which part of the room the text fills, so a sibling over the empty
        // part is not reported. A text larger than the room sticks out of it, hence the
        // intersections with room below.
        const QRect textRect = QStyle::alignedRect(w->layoutDirection(), align, need, room);
        const QRegion seen = seenPart(w, textRect & room, window);
        if (seen.isEmpty())
            return; // behind another control on purpose
        // One text gives at most one finding, and the width comes first: a need of 120 px in a
        // room of 100 is reported as such even if the text is also covered. The height has two
        // pixels of grace, so 16 in 14 passes and 16 in 13 does not.
        if (need.width() > room.width())
            found << QStringLiteral("%1: %2 needs %3 px, has %4").arg(nameOf(w), what).arg(need.width()).arg(room.width());
        else if (need.height() > room.height() + 2)
            found << QStringLiteral("%1: %2 needs %3 px high, has %4").arg(nameOf(w), what).arg(need.height()).arg(room.height());
        else if (const QRect inside = textRect & room; seen != QRegion(QRect(w->mapTo(window, inside.topLeft()), inside.size())))
            found << QStringLiteral("%1: %2 is partly covered or out of its container").arg(nameOf(w), what);
    }

    void label(const QLabel* l)
    {
        const QString text = l->text();
        // Wrapped text has no fixed line width to measure, and a label with a picture shows no
        // text.
        if (text.isEmpty() || l->wordWrap() || !l->pixmap().isNull())
            return;
        // Rich text is left out because font metrics would measure its tags as letters. AutoText
        // is put to the same test Qt uses to choose the format.
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            return;
        const QFontMetrics fm = l->fontMetrics();
        // Two line breaks make three lines, and the height needed grows with them.
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        const QSize need(textWidth(fm, text), fm.height() * lines);
        int inset = l->margin();
        // A negative indent, Qt's default, leaves the choice to the label and is not counted here.
        if (l->indent() > 0)
            inset += l->indent();
        // The inset comes off both sides: with margin 2 and indent 4, a contents width of 100
        // leaves 88.
        const QRect room = l->contentsRect().adjusted(inset, l->margin(), -inset, -l->margin());
        check(l, shown(text), need, room, l->alignment());
    }

    void button(const QAbstractButton* b)
    {
        const QString text = withoutMnemonic(b->text());
        if (text.isEmpty())
            return;
        const QFontMetrics fm = b->fontMetrics();
        // Tool buttons are measured by hand from their frame and button style; the other buttons
        // ask the style for their contents rectangle.
        if (auto* tool = qobject_cast<const QToolButton*>(b)) {
            // The label sits inside the frame; a picture takes its own width
            // and four pixels before the caption beside it, or above it.
            const int frame = tool->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tool);
            const QSize picture = tool->icon().isNull() ? QSize() : tool->icon().actualSize(tool->iconSize());
            const int tw = textWidth(fm, text);
            QSize need;
            switch (tool->toolButtonStyle()) {
            // No caption is drawn in this style, so there is nothing to cut.
            case Qt::ToolButtonIconOnly: return;
            // With a 16 x 16 picture and a 40 x 14 caption, beside needs 60 x 16 and under needs
            // 40 x 34.
            case Qt::ToolButtonTextBesideIcon:
                need = QSize(picture.width() + (picture.isEmpty() ? 0 : 4) + tw, qMax(picture.height(), fm.height()));
                break;
            case Qt::ToolButtonTextUnderIcon:
                need = QSize(qMax(picture.width(), tw), picture.height() + (picture.isEmpty() ? 0 : 4) + fm.height());
                break;
            default: need = QSize(tw, fm.height()); break;
            }
            check(b, shown(text), need, b->rect().adjusted(frame, frame, -frame, -frame), Qt::AlignCenter);
            return;
        }
        QRect room;
        Qt::Alignment align = Qt::AlignCenter;
        // The style places the contents from this option alone, so text and icon must be filled in
        // as the button would.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        if (qobject_cast<const QPushButton*>(b)) {
            room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        } else if (qobject_cast<const QCheckBox*>(b)) {
            // The rectangle leaves out the indicator. The caption starts at its left, and check
            // needs that alignment to look for covering siblings in the right place.
            room = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
            align = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (qobject_cast<const QRadioButton*>(b)) {
            room = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b);
            align = Qt::AlignLeft | Qt::AlignVCenter;
        } else {
            // Other button classes have no contents rectangle known here, so the whole widget
            // counts as room.
            room = b->rect();
        }
        const int icon = b->icon().isNull() ? 0 : b->icon().actualSize(b->iconSize()).width() + 4;
        check(b, shown(text), QSize(textWidth(fm, text) + icon, fm.height()), room, align);
    }

    void lineEdit(const QLineEdit* e)
    {
        // The text as it appears, so a password field is measured by its mask characters.
        const QString text = e->displayText();
        if (text.isEmpty())
            return;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        // A box without a frame loses no room to one.
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QMargins m = e->textMargins();
        // The box keeps two pixels each side and one for the caret.
        const QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(m).adjusted(2, 0, -3, 0);
        check(e, shown(text), QSize(e->fontMetrics().horizontalAdvance(text), e->fontMetrics().height()), room,
              e->alignment());
    }

    void groupBox(const QGroupBox* g)
    {
        if (g->title().isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        opt.textAlignment = g->alignment();
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        // The height needed is the label's own, so only a box that cuts off more than two pixels
        // of the label is reported for height.
        const QSize need(g->fontMetrics().horizontalAdvance(withoutMnemonic(g->title())), label.height());
        check(g, shown(g->title()), need, label.intersected(g->rect()), Qt::AlignLeft | Qt::AlignVCenter);
    }

    void tabBar(const QTabBar* bar)
    {
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            const QString text = withoutMnemonic(bar->tabText(i));
            const QRect tab = bar->tabRect(i);
            const QRegion seen = seenPart(bar, tab, window);
            // An empty region has two causes. A tab that touches the bar's area is covered by
            // something; one wholly outside it has been scrolled away and goes on to be reported
            // below.
            if (seen.isEmpty() && bar->rect().intersects(tab))
                continue; // behind another control on purpose
            if (!bar->rect().contains(tab)) {
                found << QStringLiteral("%1: tab %2 is out of sight").arg(nameOf(bar), shown(text));
                continue;
            }
            // The caption may break at blanks; each line needs a little room each side.
            const QFontMetrics fm = bar->fontMetrics();
            // A word cannot break, so the widest one sets the least width the tab may have.
            int widest = 0;
            for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                widest = qMax(widest, fm.horizontalAdvance(word));
            // Counts lines by filling each with as many words as fit. In a tab 60 px wide, words
            // of 30 and 25 with a blank of 4 need 59 + 8 = 67, so the second word starts line two.
            int lines = 1;
            QString line;
            for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
                // The test for an empty line keeps a first word that is itself too wide from
                // adding a line; the check on widest reports it instead.
                if (!line.isEmpty() && fm.horizontalAdvance(longer) + 8 > tab.width()) {
                    ++lines;
                    line = word;
                } else {
                    line = longer;
                }
            }
            if (widest + 8 > tab.width())
                found << QStringLiteral("%1: tab %2 needs %3 px, has %4").arg(nameOf(bar), shown(text)).arg(widest + 8).arg(tab.width());
            else if (lines * fm.lineSpacing() > tab.height())
                found << QStringLiteral("%1: tab %2 needs %3 lines, has room for %4")
                             .arg(nameOf(bar), shown(text))
                             .arg(lines)
                             .arg(tab.height() / fm.lineSpacing());
            else if (seen != QRegion(QRect(bar->mapTo(window, tab.topLeft()), tab.size())))
                found << QStringLiteral("%1: tab %2 is partly covered").arg(nameOf(bar), shown(text));
        }
        // Scroll arrows mean some tab can be reached only through them.
        for (const QToolButton* arrow : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (arrow->isVisibleTo(window) && !seenPart(arrow, arrow->rect(), window).isEmpty()) {
                found << QStringLiteral("%1: tabs need the scroll arrows").arg(nameOf(bar));
                // Two arrows would tell the same thing twice, so one finding per bar is enough.
                break;
            }
    }

    void header(const QHeaderView* h)
    {
        if (h->orientation() != Qt::Horizontal || !h->model())
            return;
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        const QFontMetrics fm = h->fontMetrics();
        // Names, sizes and hidden flags all go by logical index, so columns moved by the user
        // still match their captions.
        for (int logical = 0; logical < h->count(); ++logical) {
            if (h->isSectionHidden(logical))
                continue;
            const QString text = h->model()->headerData(logical, Qt::Horizontal).toString();
            const int size = h->sectionSize(logical);
            // The margin counts on both sides: a caption of 50 px with a margin of 4 needs 58.
            // Only widths are compared, so columns scrolled out of sight are measured too.
            const int need = fm.horizontalAdvance(text) + 2 * margin;
            if (need > size)
                found << QStringLiteral("%1: column %2 needs %3 px, has %4").arg(nameOf(h), shown(text)).arg(need).arg(size);
        }
    }

    // The cells of the rows in sight: numbers, dates, hours and amounts must
    // show whole, and so must short words as a weekday or "Sim" (free text
    // may run past its column).
    void cells(const QTableView* view)
    {
        const QAbstractItemModel* model = view->model();
        if (!model)
            return;
        // Qt's item drawing pads the text by this margin plus one pixel on each side.
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QFontMetrics fm = view->fontMetrics();
        // rowAt gives -1 where no row lies. At the top that means an empty table; at the bottom it
        // means the rows end early, and the loop then runs to the model's last row.
        const int first = view->rowAt(0);
        const int last = view->rowAt(view->viewport()->height() - 1);
        if (first < 0)
            return;
        for (int row = first; row <= (last < 0 ? model->rowCount() - 1 : last); ++row)
            for (int column = 0; column < model->columnCount(); ++column) {
                if (view->isColumnHidden(column))
                    continue;
                const QString text = model->data(model->index(row, column)).toString();
                // Takes in "R$ 1.234,50", "12/03/2020" and "-5". It matches an empty text as well,
                // which the test on need sets aside.
                static const QRegularExpression figure(QStringLiteral("^(R\\$)?[\\d\\s.,:/+-]*$"));
                // One to four word characters and perhaps a dot: "Sim" and "seg." are checked,
                // "conta" is not.
                static const QRegularExpression shortWord(QStringLiteral("^\\w{1,4}\\.?$"));
                if (!figure.match(text).hasMatch() && !shortWord.match(text).hasMatch())
                    continue;
                const int need = fm.horizontalAdvance(text) + 2 * margin;
                if (!text.isEmpty() && need > view->columnWidth(column))
                    found << QStringLiteral("%1: cell %2 needs %3 px, has %4")
                                 .arg(nameOf(view), shown(text))
                                 .arg(need)
                                 .arg(view->columnWidth(column));
            }
    }
};

} // namespace

QStringList clippedTexts(QWidget* window)
{
    Finder f{window, {}};
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // A dialog owned by the window is also among its children, but it is drawn apart and is
        // not measured here.
        if (w->isWindow() || !onScreen(w, window))
            continue;
        if (auto* l = qobject_cast<const QLabel*>(w))
            f.label(l);
        else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
            // Buttons on a tab bar, such as its scroll arrows, are left to tabBar.
            if (!qobject_cast<const QTabBar*>(b->parentWidget()))
                f.button(b);
        } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
            // The editor inside a spin box is passed over and not measured.
            if (!e->parentWidget() || !e->parentWidget()->inherits("QAbstractSpinBox"))
                f.lineEdit(e);
        } else if (auto* g = qobject_cast<const QGroupBox*>(w))
            f.groupBox(g);
        else if (auto* t = qobject_cast<const QTabBar*>(w))
            f.tabBar(t);
        else if (auto* h = qobject_cast<const QHeaderView*>(w))
            f.header(h);
        // Stands apart from the chain above. The table's own headers are children of it and come
        // up in this walk by themselves.
        if (auto* v = qobject_cast<const QTableView*>(w))
            f.cells(v);
    }
    return f.found;
}

void expectNothingCut(QWidget* window, std::initializer_list<WindowView> views)
{
    // Taken once before the first view, so a view that makes the window grow to fit its texts
    // fails as well.
    const QSize designed = window->size();
    for (const WindowView& v : views) {
        v.show();
        // Lets pending layout and show events run, so that the geometry measured is the final one.
        QCoreApplication::processEvents();
        EXPECT_EQ(window->size(), designed) << v.what;
        const QStringList cut = clippedTexts(window);
        EXPECT_TRUE(cut.isEmpty()) << v.what << ":\n  " << cut.join(QStringLiteral("\n  ")).toStdString();
    }
}
