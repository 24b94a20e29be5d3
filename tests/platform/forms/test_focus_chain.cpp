// Tab inside a window passes over the controls that lie under another one.
#include "platform/forms/FocusChain.h"
#include "platform/forms/Form.h"
#include "support/CorvaneFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTextEdit>
#include <QComboBox>
#include <QSpinBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>

namespace {

// Two frames sharing one place between two fields, as the period dialog
// switches its kind frames; a caption label lies over the last field.
class FocusChainTest : public CorvaneFixture {
protected:
    // The two frames get the same rectangle, and `front` is made later, so it is stacked above
    // `back` and hides the field in it. The caption comes last and its rectangle, rows 160 to 209,
    // takes in the whole of `last` at rows 170 to 193.
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        form = new Form;
        form->resize(300, 220);
        first = new QLineEdit(form);
        first->setGeometry(10, 10, 100, 24);
        back = frame();
        behind = new QLineEdit(back);
        front = frame();
        inFront = new QLineEdit(front);
        last = new QLineEdit(form);
        last->setGeometry(10, 170, 100, 24);
        auto* caption = new QLabel(QStringLiteral("Data:"), form);
        caption->setGeometry(0, 160, 300, 50);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    void TearDown() override
    {
        // Takes all the frames and fields with it, as they are children of the form.
        delete form;
        CorvaneFixture::TearDown();
    }
    QFrame* frame()
    {
        auto* f = new QFrame(form);
        f->setGeometry(10, 50, 200, 100);
        // The frame paints its own background, so what lies under it is truly out of sight, unlike
        // under the transparent caption.
        f->setAutoFillBackground(true);
        return f;
    }
    // The fields Tab (or Shift+Tab) visits from the first one.
    QList<QWidget*> walk(Qt::Key key, int steps)
    {
        QList<QWidget*> seen;
        for (int i = 0; i < steps; ++i) {
            // Each key goes to whichever control has the focus now, so the walk follows the real
            // chain. The starting control is not in the result; the list ends early if the focus
            // is lost.
            QWidget* at = QApplication::focusWidget();
            if (!at)
                break;
            // Backtab is sent with Shift held, the way a keyboard delivers it.
            QTest::keyClick(at, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            seen << QApplication::focusWidget();
        }
        return seen;
    }

    Form* form = nullptr;
    QLineEdit* first = nullptr;
    QFrame* back = nullptr;
    QLineEdit* behind = nullptr;
    QFrame* front = nullptr;
    QLineEdit* inFront = nullptr;
    QLineEdit* last = nullptr;
};

} // namespace

TEST_F(FocusChainTest, TabAndShiftTabPassOverTheFrameBehind)
{
    EXPECT_TRUE(FocusChain::isCovered(behind));
    EXPECT_FALSE(FocusChain::isCovered(inFront));
    // A plain caption label hides nothing.
    EXPECT_FALSE(FocusChain::isCovered(last));

    first->setFocus();
    // Three stops and three steps bring the walk back to `first`. The next walks rely on that,
    // since they start from wherever the last one ended.
    EXPECT_EQ(walk(Qt::Key_Tab, 3), (QList<QWidget*>{inFront, last, first}));
    EXPECT_EQ(walk(Qt::Key_Backtab, 3), (QList<QWidget*>{last, inFront, first}));

    // The other frame brought to the front takes its place in the walk.
    back->raise();
    EXPECT_EQ(walk(Qt::Key_Tab, 2), (QList<QWidget*>{behind, last}));
    // The passed controls keep their own focus rule.
    EXPECT_EQ(inFront->focusPolicy(), Qt::StrongFocus);
}

namespace {

// One window a row: the controls it holds and the order they are read in.
struct Built {
    // The controls belong to the window they were built in, so these pointers are good just as
    // long as that window lives.
    QList<QWidget*> expected;
};

// The default size matters to the rows below: a field at x = 10 covers columns 10 to 109, so
// distances to a button beside it are counted from column 110.
QLineEdit* field(QWidget* parent, int x, int y, int w = 100, int h = 24)
{
    auto* f = new QLineEdit(parent);
    f->setGeometry(x, y, w, h);
    return f;
}

QPushButton* button(QWidget* parent, int x, int y, int w, int h)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setGeometry(x, y, w, h);
    return b;
}

// A field at (10, 30), a button beside it at `at` and a field on the next
// line: a helper is read after the run of fields, any other button where it
// stands.
Built besideField(QWidget* window, QRect at, bool helper)
{
    // This field covers rows 30 to 53 and columns 10 to 109. A button at x = 118 therefore leaves
    // eight pixels free, and one at x = 108 lies two pixels over the field. A 24-pixel button at y
    // = 42 has its middle on row 53, the field's last, and one at y = 19 on row 30, its first.
    QLineEdit* a = field(window, 10, 30);
    QPushButton* b = button(window, at.x(), at.y(), at.width(), at.height());
    QLineEdit* next = field(window, 10, 80);
    // `next` shows the difference: a helper waits until the run of fields is over, while a button
    // that acts is read before the following line.
    return {helper ? QList<QWidget*>{a, next, b} : QList<QWidget*>{a, b, next}};
}

} // namespace

// The reading order every window takes, one rule a row: lines by the middle
// of their first control, helpers after the fields they help, a frame read
// whole where it stands, a control that hands its focus to a part of itself
// as one stop, a tab page read inside its tabs.
TEST_F(CorvaneFixture, TheReadingOrderFollowsItsRulesOneByOne)
{
    struct Row {
        const char* name;
        std::function<Built(QWidget*)> build;
    };
    // Rows that test a limit come in pairs, one value on each side of it, so a limit shifted by a
    // pixel fails a row that names it.
    const Row rows[] = {
        {"a line holds what starts above the middle of its first control",
         [](QWidget* w) {
             // Made first and placed on the right, so neither creation order nor the top edge
             // alone gives the expected order.
             QLineEdit* right = field(w, 200, 10);
             QLineEdit* left = field(w, 10, 20); // the middle of `right` is its row 21
             return Built{{left, right}};
         }},
        {"what starts at that middle is on the next line",
         [](QWidget* w) {
             QLineEdit* right = field(w, 200, 10);
             // Row 21 is exactly the middle of `right`, which covers rows 10 to 33, so the
             // comparison is strict: starting at the middle is too late for the line.
             QLineEdit* left = field(w, 10, 21);
             return Built{{right, left}};
         }},
        {"a line reads left to right, whatever the order the controls were made in",
         [](QWidget* w) {
             QLineEdit* c = field(w, 250, 10);
             QLineEdit* a = field(w, 10, 10);
             QLineEdit* b = field(w, 130, 10);
             return Built{{a, b, c}};
         }},
        {"a small button right beside a field helps it", [](QWidget* w) { return besideField(w, {111, 30, 24, 24}, true); }},
        {"eight pixels away it still helps", [](QWidget* w) { return besideField(w, {118, 30, 24, 24}, true); }},
        {"nine pixels away it acts on its own", [](QWidget* w) { return besideField(w, {119, 30, 24, 24}, false); }},
        {"two pixels over the field it helps", [](QWidget* w) { return besideField(w, {108, 30, 24, 24}, true); }},
        {"three pixels over the field it acts on its own", [](QWidget* w) { return besideField(w, {107, 30, 24, 24}, false); }},
        {"twice as wide as high it helps", [](QWidget* w) { return besideField(w, {111, 30, 48, 24}, true); }},
        {"wider than that it acts on its own", [](QWidget* w) { return besideField(w, {111, 30, 49, 24}, false); }},
        {"its middle on the field's last row it helps", [](QWidget* w) { return besideField(w, {111, 42, 24, 24}, true); }},
        {"its middle below the field it acts on its own", [](QWidget* w) { return besideField(w, {111, 43, 24, 24}, false); }},
        {"its middle on the field's first row it helps", [](QWidget* w) { return besideField(w, {111, 19, 24, 24}, true); }},
        {"its middle above the field it acts on its own, on a line before it",
         [](QWidget* w) {
             // The button covers rows 18 to 41 and its middle is row 29. The field starts at row
             // 30, below that middle, so it falls on the next line and the button is read first.
             Built b = besideField(w, {111, 18, 24, 24}, false);
             b.expected.swapItemsAt(0, 1);
             return b;
         }},
        {"a button left of the field acts on its own", [](QWidget* w) {
             QLineEdit* a = field(w, 40, 30);
             // There are six free pixels between the button and the field, close enough on the
             // right side, but a button on the left is read in its place.
             QPushButton* b = button(w, 10, 30, 24, 24);
             QLineEdit* next = field(w, 10, 80);
             return Built{{b, a, next}};
         }},
        {"a check box beside a field is a field",
         [](QWidget* w) {
             QLineEdit* a = field(w, 10, 30);
             auto* box = new QCheckBox(w);
             // Same place and size as the button that helps in the rows above, so just the kind of
             // control decides here. As a helper it would come after `next`.
             box->setGeometry(111, 30, 24, 24);
             QLineEdit* next = field(w, 10, 80);
             return Built{{a, box, next}};
         }},
        {"a button beside a check box helps no field",
         [](QWidget* w) {
             auto* box = new QCheckBox(w);
             box->setGeometry(10, 30, 100, 24);
             // The distance and size are those of a helper, but its neighbour is a check box. It
             // counts as a field in a run, yet takes no helper.
             QPushButton* b = button(w, 111, 30, 24, 24);
             QLineEdit* next = field(w, 10, 80);
             return Built{{box, b, next}};
         }},
        {"a button beside a caption helps no field",
         [](QWidget* w) {
             auto* caption = new QLabel(QStringLiteral("Nome:"), w);
             // The caption has the geometry of a field that would have a helper; it takes no
             // focus, so it is missing from the expected order as well.
             caption->setGeometry(10, 30, 100, 24);
             QPushButton* b = button(w, 111, 30, 24, 24);
             QLineEdit* next = field(w, 10, 80);
             return Built{{b, next}};
         }},
        {"a small control beside a field that is no button acts on its own",
         [](QWidget* w) {
             QLineEdit* a = field(w, 10, 30);
             auto* picture = new QWidget(w);
             picture->setGeometry(111, 30, 24, 24);
             // A plain QWidget takes no focus by default; without this it would be no stop and the
             // row would prove nothing.
             picture->setFocusPolicy(Qt::StrongFocus);
             QLineEdit* next = field(w, 10, 80);
             return Built{{a, picture, next}};
         }},
        {"a button that takes no focus is no stop, helper or not",
         [](QWidget* w) {
             QLineEdit* a = field(w, 10, 30);
             // Its geometry is that of a helper, so this checks that it is not added after the run
             // either.
             button(w, 111, 30, 24, 24)->setFocusPolicy(Qt::NoFocus);
             QLineEdit* next = field(w, 10, 80);
             return Built{{a, next}};
         }},
        {"every kind of field continues the run a helper waits for",
         [](QWidget* w) {
             QLineEdit* a = field(w, 10, 10);
             QPushButton* helper = button(w, 111, 10, 24, 24);
             // If one of these kinds did not count as a field, the run would end there and the
             // helper would turn up before it instead of at the very end.
             QList<QWidget*> fields = {new QSpinBox(w),      new QComboBox(w),   new QTextEdit(w),
                                       new QPlainTextEdit(w), new QListWidget(w), new QSlider(Qt::Horizontal, w),
                                       new QRadioButton(w),  new QCheckBox(w)};
             // Steps of 30 for controls 24 high put each on a line of its own: 40, 70 and so on to
             // 250 for the eighth.
             int y = 40;
             for (QWidget* f : fields) {
                 f->setGeometry(10, y, 100, 24);
                 // Some of these take their default focus rule from the style, so it is set here
                 // to make them stops under whichever style runs the test.
                 f->setFocusPolicy(Qt::StrongFocus);
                 y += 30;
             }
             return Built{QList<QWidget*>{a} + fields + QList<QWidget*>{helper}};
         }},
        {"a caption does not end the run of fields",
         [](QWidget* w) {
             QLineEdit* a = field(w, 10, 30);
             QPushButton* helper = button(w, 111, 30, 24, 24);
             auto* caption = new QLabel(QStringLiteral("Data:"), w);
             // Stands between the two fields, where a control that broke the run would bring the
             // helper forward.
             caption->setGeometry(10, 60, 100, 16);
             QLineEdit* next = field(w, 10, 80);
             return Built{{a, next, helper}};
         }},
        {"a button that acts ends the run",
         [](QWidget* w) {
             QLineEdit* a = field(w, 10, 30);
             QPushButton* helper = button(w, 111, 30, 24, 24);
             // Lies below the field, not beside it, so it acts. The helper has to be read before
             // it, as the run of fields is over at this point.
             QPushButton* ok = button(w, 10, 60, 80, 24);
             QLineEdit* next = field(w, 10, 90);
             return Built{{a, helper, ok, next}};
         }},
        {"a frame of controls ends the run, and is read whole where it stands",
         [](QWidget* w) {
             QLineEdit* a = field(w, 10, 10);
             QPushButton* helper = button(w, 111, 10, 24, 24);
             auto* frame = new QFrame(w);
             // The frame starts on the first line, and its lower field is at row 100 of the
             // window, below `next` at row 50. That field is still read before `next`, because
             // lines are formed inside the frame apart from those of the window.
             frame->setGeometry(200, 10, 120, 120);
             QLineEdit* top = field(frame, 5, 5);
             QLineEdit* bottom = field(frame, 5, 90);
             QLineEdit* next = field(w, 10, 50);
             return Built{{a, helper, top, bottom, next}};
         }},
        {"a frame without controls is passed over",
         [](QWidget* w) {
             QLineEdit* a = field(w, 10, 10);
             QPushButton* helper = button(w, 111, 10, 24, 24);
             auto* frame = new QFrame(w);
             // Lies between the two fields but holds just a label, so the run goes on past it and
             // the helper comes last.
             frame->setGeometry(10, 40, 120, 20);
             new QLabel(QStringLiteral("Nome"), frame);
             QLineEdit* next = field(w, 10, 70);
             return Built{{a, next, helper}};
         }},
        {"a control that hands its focus to a part of itself is one stop",
         [](QWidget* w) {
             QLineEdit* a = field(w, 10, 10);
             auto* calendar = new QWidget(w);
             calendar->setGeometry(10, 40, 200, 100);
             calendar->setFocusPolicy(Qt::StrongFocus);
             QLineEdit* part = field(calendar, 5, 5);
             field(calendar, 5, 50);
             // The proxy is a child of the control itself, which makes the whole control a single
             // stop: the order lists `calendar`, not `part`, and leaves out the second field
             // inside.
             calendar->setFocusProxy(part);
             QLineEdit* next = field(w, 10, 150);
             return Built{{a, calendar, next}};
         }},
        {"a frame whose focus goes elsewhere is still read inside",
         [](QWidget* w) {
             QLineEdit* a = field(w, 10, 10);
             auto* frame = new QFrame(w);
             frame->setGeometry(10, 40, 200, 60);
             QLineEdit* inside = field(frame, 5, 5);
             // Here the proxy lies outside the frame, so the frame is no single control and the
             // field in it must still be found.
             frame->setFocusProxy(a);
             QLineEdit* next = field(w, 10, 150);
             return Built{{a, inside, next}};
         }},
        {"a field is one stop, its parts are not read",
         [](QWidget* w) {
             QLineEdit* a = field(w, 10, 10);
             auto* number = new QSpinBox(w);
             number->setGeometry(10, 40, 100, 24);
             auto* list = new QComboBox(w);
             // An editable combo box and a spin box each contain a line edit of their own; the
             // expected order would grow by those if the search went inside fields.
             list->setEditable(true);
             list->setGeometry(10, 70, 100, 24);
             return Built{{a, number, list}};
         }},
        {"a tab page is read inside its tabs, the row of tabs where it stands",
         [](QWidget* w) {
             QLineEdit* a = field(w, 10, 10);
             auto* tabs = new QTabWidget(w);
             tabs->setGeometry(10, 40, 300, 200);
             // Made without a parent, as addTab takes the page over. Its fields are created bottom
             // first, so the page too must be sorted by position, after the tab bar.
             auto* first = new QWidget;
             QLineEdit* lower = field(first, 5, 60);
             QLineEdit* upper = field(first, 5, 5);
             tabs->addTab(first, QStringLiteral("Um"));
             tabs->addTab(new QWidget, QStringLiteral("Dois"));
             QLineEdit* next = field(w, 10, 260);
             return Built{{a, tabs->tabBar(), upper, lower, next}};
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh window for each row, destroyed with its controls at the end of the pass, after
        // the comparison has used the pointers.
        QWidget window;
        window.resize(400, 400);
        const Built built = row.build(&window);
        // The order is read once the window is shown and pending events have run, so that layouts
        // such as the tab widget's have placed their parts.
        window.show();
        QCoreApplication::processEvents();
        const QList<QWidget*> order = FocusChain::readingOrder(&window);
        EXPECT_EQ(order, built.expected);
    }
}
