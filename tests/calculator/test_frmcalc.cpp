#include "calculator/CalcKey.h"
#include "calculator/DisplayBox.h"
#include "calculator/ZtCalc.h"
#include "calculator/frmCalc.h"
#include "platform/format/TextRules.h"
#include "support/CorvaneFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <cmath>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class CalculatorWindowTest : public CorvaneFixture {
protected:
    void SetUp() override
    {
        CorvaneFixture::SetUp();
        for (const char* name : {"calculadora.ico", "calcseta.ico", "calcpi.ico", "calcsinal.ico", "calcdivide.ico",
                                 "calcraiz.ico", "calcraiz3.ico", "calcraizn.ico", "calcpotencia.ico"})
            ASSERT_TRUE(copyFromBin(QString::fromLatin1(name))) << name;
    }

    frmCalc& shown()
    {
        frmCalc& f = Forms::get<frmCalc>();
        f.show();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }

    // Clicks the window's buttons as a user would, e.g. "1 . 5 + 2 =".
    static void click(frmCalc& f, const QString& keys)
    {
        for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts)) {
            QPushButton* b = button(f, key);
            ASSERT_NE(b, nullptr) << key.toStdString();
            auto* k = qobject_cast<CalcKey*>(b);
            ASSERT_TRUE(b->isEnabled() && (!k || k->isAvailable())) << key.toStdString();
            QTest::mouseClick(b, Qt::LeftButton);
        }
    }

    // Clicks buttons and types keys (see KeyRow below); keys go where the keyboard focus is.
    static void type(frmCalc& f, const QString& keys)
    {
        auto focused = [] {
            QWidget* w = QApplication::focusWidget();
            EXPECT_NE(w, nullptr);
            return w;
        };
        for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts)) {
            const bool pad = key.startsWith(QStringLiteral("pad:"));
            if (key.startsWith(QStringLiteral("k:")) || pad) {
                for (QChar c : key.mid(pad ? 4 : 2))
                    if (QWidget* w = focused())
                        QTest::keyClick(w, c.toLatin1(), pad ? Qt::KeypadModifier : Qt::NoModifier);
            } else if (key.startsWith(QStringLiteral("tab:"))) {
                // Tab until the button has the keyboard, then Space presses it.
                QPushButton* b = button(f, key.mid(4));
                ASSERT_NE(b, nullptr) << key.toStdString();
                for (int tabs = 0; QApplication::focusWidget() != b; ++tabs) {
                    ASSERT_LT(tabs, 60) << "Tab never reaches " << key.toStdString();
                    QTest::keyClick(focused(), Qt::Key_Tab);
                }
                QTest::keyClick(b, Qt::Key_Space);
            } else if (key.startsWith(QStringLiteral("clip:"))) {
                QGuiApplication::clipboard()->setText(key.mid(5).replace(u'~', u' '));
            } else if (key.startsWith(u'<')) {
                static const QMap<QString, QPair<int, Qt::KeyboardModifiers>> named = {
                    {"<Enter>", {Qt::Key_Return, Qt::NoModifier}}, {"<PadEnter>", {Qt::Key_Enter, Qt::KeypadModifier}},
                    {"<BS>", {Qt::Key_Backspace, Qt::NoModifier}}, {"<^C>", {Qt::Key_C, Qt::ControlModifier}},
                    {"<^V>", {Qt::Key_V, Qt::ControlModifier}}, {"<Tab>", {Qt::Key_Tab, Qt::NoModifier}},
                    {"<Space>", {Qt::Key_Space, Qt::NoModifier}}};
                ASSERT_TRUE(named.contains(key)) << key.toStdString();
                if (QWidget* w = focused())
                    QTest::keyClick(w, Qt::Key(named.value(key).first), named.value(key).second);
            } else {
                bool digits = true;
                for (QChar c : key)
                    digits = digits && c.isDigit();
                click(f, digits && key.size() > 1 ? QStringList(key.split(QString(), Qt::SkipEmptyParts)).join(u' ') : key);
            }
        }
    }

    static QPushButton* button(frmCalc& f, const QString& key)
    {
        static const QMap<QString, QString> names = {
            {".", "cmdDecimal"}, {"+/-", "cmdValue"}, {"=", "cmdEquals"}, {"bs", "cmdBackSpace"},
            {"C", "cmdClear_0"}, {"CE", "cmdClear_1"}, {"gra", "OptDegree"}, {"rad", "OptRadian"},
            {"sen", "cmdSci_0"}, {"cos", "cmdSci_1"}, {"tan", "cmdSci_2"}, {"sen-1", "cmdSci_3"},
            {"cos-1", "cmdSci_4"}, {"tan-1", "cmdSci_5"}, {"pi", "cmdSci_6"}, {"ran", "cmdSci_7"},
            {"MC", "cmdMem_0"}, {"MR", "cmdMem_1"}, {"MS", "cmdMem_2"}, {"M+", "cmdMem_3"},
            {"/", "cmdOp_1"}, {"x", "cmdOp_2"}, {"-", "cmdOp_3"}, {"+", "cmdOp_4"}, {"sqrt", "cmdOp_5"},
            {"%", "cmdOp_6"}, {"1/x", "cmdOp_7"}, {"pow", "cmdOp_8"}, {"x2", "cmdOp_9"}, {"x3", "cmdOp_10"},
            {"mod", "cmdOp_11"}, {"int", "cmdOp_12"}, {"root", "cmdOp_13"}, {"cbrt", "cmdOp_14"}};
        const QString name = key.size() == 1 && key[0].isDigit() ? QStringLiteral("cmdNum_") + key : names.value(key);
        return qobject_cast<QPushButton*>(f.control(name));
    }

    // The display's text is seen whole in the painted box: measured in the
    // face it is drawn in, it lies inside the box, still legible, and the
    // painted glyphs begin where the text begins, inside the left edge (a text
    // cut at the left starts painting at the edge, without its sign).
    static void expectWhole(DisplayBox* box)
    {
        const QString text = box->text();
        const QFont face = box->textFont();
        const QFontMetrics fm(face);
        const QRect room = box->contentsRect();
        const int left = box->textLeft();
        EXPECT_GT(left, room.left()) << text.toStdString();
        EXPECT_EQ(left + fm.horizontalAdvance(text), room.right() + 1 - Fmt::twips(60)) << text.toStdString();
        EXPECT_LE(fm.height(), room.height()) << text.toStdString();
        EXPECT_GE(QFontInfo(face).pixelSize(), 9) << text.toStdString();

        const QImage painted = box->grab().toImage();
        const int paper = qGray(box->palette().color(QPalette::Window).rgb());
        int inkLeft = -1;
        int inkRight = -1;
        for (int x = 0; x < painted.width(); ++x) {
            for (int y = 0; y < painted.height(); ++y) {
                if (qAbs(qGray(painted.pixel(x, y)) - paper) > 64) {
                    if (inkLeft < 0)
                        inkLeft = x;
                    inkRight = x;
                    break;
                }
            }
        }
        ASSERT_GE(inkLeft, 0) << text.toStdString();
        EXPECT_GT(inkLeft, room.left()) << text.toStdString();
        EXPECT_LE(qAbs(inkLeft - left), 3) << text.toStdString();
        EXPECT_LE(inkRight, room.right() - Fmt::twips(60) + 1) << text.toStdString();
    }
};

TEST_F(CalculatorWindowTest, EveryKeyShowsWholeWithItsCaptionAndNoneCoversAnother)
{
    frmCalc& f = Forms::get<frmCalc>();
    EXPECT_EQ(f.caption(), QStringLiteral("Calculadora"));
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(f.windowIcon().isNull());

    // The display and every key inside the window, each with a caption or a
    // picture, none covering another (side by side they may share a pixel's
    // edge: "gra" and "rad" do).
    QList<QWidget*> parts{f.PicDisplay};
    for (QAbstractButton* b : f.findChildren<QAbstractButton*>())
        if (!b->isHidden())
            parts << b;
    EXPECT_GE(parts.size(), 43);
    for (int i = 0; i < parts.size(); ++i) {
        const std::string name = parts[i]->objectName().toStdString();
        const QRect a(parts[i]->mapTo(&f, QPoint()), parts[i]->size());
        EXPECT_TRUE(f.rect().contains(a)) << name;
        for (int j = i + 1; j < parts.size(); ++j) {
            const QRect shared = a & QRect(parts[j]->mapTo(&f, QPoint()), parts[j]->size());
            EXPECT_TRUE(shared.isEmpty() || shared.width() <= 1 || shared.height() <= 1)
                << name << " and " << parts[j]->objectName().toStdString();
        }
        if (auto* b = qobject_cast<QAbstractButton*>(parts[i])) {
            EXPECT_TRUE(!b->text().trimmed().isEmpty() || !b->icon().isNull()) << name;
        }
    }

    const QList<QPair<const char*, const char*>> captions{
        {"cmdClear_1", "CE"}, {"OptRadian", "rad"}, {"cmdSci_3", "sen-1"}, {"cmdMem_2", "MS"}, {"cmdNum_7", "7"},
        {"cmdDecimal", "."}, {"cmdOp_10", "x ³"}, {"cmdSci_7", "ran"}, {"cmdOp_6", "%"}, {"cmdEquals", "="}};
    for (const auto& [control, caption] : captions) {
        auto* b = qobject_cast<QAbstractButton*>(f.control(QString::fromLatin1(control)));
        ASSERT_NE(b, nullptr) << control;
        EXPECT_EQ(b->text(), QString::fromUtf8(caption)) << control;
    }

    EXPECT_EQ(f.cmdValue->toolTip(), QStringLiteral("Converte  positivo/negativo"));
    EXPECT_EQ(f.cmdMem(2)->toolTip(), QStringLiteral("Store current value in memory"));
    EXPECT_EQ(f.cmdBackSpace->toolTip(), QStringLiteral("Backspace"));
    EXPECT_TRUE(f.OptDegree->isChecked());
    EXPECT_FALSE(f.cmdMem(1)->isAvailable());
}

TEST_F(CalculatorWindowTest, TabGoesThroughEveryButtonAsTheyAreRead)
{
    frmCalc& f = shown();
    auto tabRound = [&] {
        QList<QWidget*> reached;
        for (int tabs = 0; tabs < 60; ++tabs) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == f.PicDisplay)
                break;
            reached << QApplication::focusWidget();
        }
        EXPECT_EQ(QApplication::focusWidget(), f.PicDisplay) << "Tab does not come back to the display";
        return reached;
    };
    const QImage away = f.PicDisplay->grab().toImage();
    const QList<QWidget*> reached = tabRound();
    // Back on the display, Tab shows where it is.
    EXPECT_NE(f.PicDisplay->grab().toImage(), away);
    const QList<QPushButton*> keys = f.findChildren<QPushButton*>();
    EXPECT_EQ(reached.size(), keys.size());
    for (QWidget* b : keys)
        EXPECT_EQ(reached.count(b), 1) << b->objectName().toStdString();
    EXPECT_EQ(reached.indexOf(f.cmdMem(1)) + 1, 14) << "Tabs from the display to MR";
    // Keys greyed by the value shown (MR with an empty memory, sen-1 and cos-1
    // outside -1 to 1) keep their place, so every key stays as many Tabs away.
    struct State { const char* keys; bool memory; bool inverse; };
    const State states[] = {{". 5 MS", true, true}, {"2", true, false}, {"MC 1 +/-", false, false}, {". 5", false, true}};
    for (const State& state : states) {
        click(f, QStringLiteral("C ") + QString::fromLatin1(state.keys));
        ASSERT_EQ(f.cmdMem(1)->isAvailable(), state.memory) << state.keys;
        ASSERT_EQ(f.cmdSci(3)->isAvailable(), state.inverse) << state.keys;
        EXPECT_EQ(tabRound(), reached) << state.keys;
    }
    // Within each frame, row by row from the top, each row from the left.
    for (int i = 1; i < reached.size(); ++i) {
        const QWidget* a = reached[i - 1];
        const QWidget* b = reached[i];
        if (a->parentWidget() == b->parentWidget()) {
            EXPECT_TRUE(a->y() < b->y() || (a->y() == b->y() && a->x() < b->x()))
                << a->objectName().toStdString() << " before " << b->objectName().toStdString();
        }
    }
    // "rad" pressed with Space is the one that looks pressed.
    f.OptRadian->setFocus();
    QTest::keyClick(f.OptRadian, Qt::Key_Space);
    EXPECT_TRUE(f.OptRadian->isChecked());
    EXPECT_FALSE(f.OptDegree->isChecked());
    EXPECT_TRUE(f.ZtCalc1->AngleMode());
    EXPECT_EQ(QApplication::focusWidget(), f.PicDisplay);
    click(f, QStringLiteral("gra gra"));
    EXPECT_TRUE(f.OptDegree->isChecked());
    EXPECT_FALSE(f.OptRadian->isChecked());
}

TEST_F(CalculatorWindowTest, ButtonsComputeAndTheDisplayEndsSixtyTwipsFromTheRight)
{
    frmCalc& f = shown();
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("0."));
    click(f, QStringLiteral(". 1 + . 2 - . 3 ="));
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("0."));
    click(f, QStringLiteral("C 2 + 3 = ="));
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("8."));
    const int right = f.PicDisplay->textLeft() + f.PicDisplay->fontMetrics().horizontalAdvance(QStringLiteral("8."));
    EXPECT_EQ(f.PicDisplay->width() - right, Fmt::twips(60));
    click(f, QStringLiteral("C 3 0 +/- sen"));
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("-0.5"));
}

TEST_F(CalculatorWindowTest, NoAnswerIsACriticalMessage)
{
    frmCalc& f = shown();
    click(f, QStringLiteral("8 / 0 ="));
    ASSERT_NE(dialogs.lastMessage(), nullptr);
    EXPECT_EQ(dialogs.lastMessage()->prompt, QStringLiteral("Impossível realizar a operação.\r\nEla será cancelada."));
    EXPECT_EQ(dialogs.lastMessage()->style, Msg::Critical);
    EXPECT_EQ(dialogs.lastMessage()->title, QStringLiteral("Calculadora"));
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("8."));
}

TEST_F(CalculatorWindowTest, MemoryRecallFollowsTheMemory)
{
    frmCalc& f = shown();
    click(f, QStringLiteral("MS"));
    EXPECT_FALSE(f.cmdMem(1)->isAvailable());
    click(f, QStringLiteral("5 MS"));
    EXPECT_TRUE(f.cmdMem(1)->isAvailable());
    click(f, QStringLiteral("C MR"));
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("5."));
    click(f, QStringLiteral("MC"));
    EXPECT_FALSE(f.cmdMem(1)->isAvailable());

    // A greyed MR does nothing, clicked or pressed with Space after Tab.
    click(f, QStringLiteral("7"));
    QTest::mouseClick(f.cmdMem(1), Qt::LeftButton);
    f.cmdMem(1)->setFocus();
    QTest::keyClick(f.cmdMem(1), Qt::Key_Space);
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("57."));
    EXPECT_EQ(f.ZtCalc1->memoryValue(), 0);

    // Reached by Tab, the greyed MR shows that it has the keyboard as
    // plainly as an available key does: in the focus colour.
    const QColor mark = f.palette().color(QPalette::Active, QPalette::Highlight);
    auto marked = [&mark](QWidget* key) {
        const QImage image = key->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.hueF() >= 0 && std::abs(c.hueF() - mark.hueF()) < 0.05 && c.saturationF() > 0.4;
            }
        return n;
    };
    f.cmdMem(0)->setFocus();
    QTest::keyClick(f.cmdMem(0), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f.cmdMem(1));
    const int onGreyed = marked(f.cmdMem(1));
    QTest::keyClick(f.cmdMem(1), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f.cmdMem(2));
    EXPECT_EQ(marked(f.cmdMem(1)), 0);
    EXPECT_GT(onGreyed, marked(f.cmdMem(2)) / 2);
}

TEST_F(CalculatorWindowTest, InverseSineAndCosineOnlyInsideMinusOneToOne)
{
    frmCalc& f = shown();
    struct Case { const char* keys; bool enabled; };
    const Case cases[] = {
        {"C . 5", true}, {"C 1", false}, {"C 1 +/-", false}, {"C 2", false},
        {"C . 2 + . 3 =", true}, {"C 1 + 1 =", false}, {"C", true},
    };
    for (const Case& c : cases) {
        click(f, QString::fromLatin1(c.keys));
        EXPECT_EQ(f.cmdSci(3)->isAvailable(), c.enabled) << c.keys;
        EXPECT_EQ(f.cmdSci(4)->isAvailable(), c.enabled) << c.keys;
    }
    // A greyed sen-1 shows no message and leaves the number.
    click(f, QStringLiteral("C 2"));
    QTest::mouseClick(f.cmdSci(3), Qt::LeftButton);
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("2."));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // "+" stays usable after a negative number.
    click(f, QStringLiteral("C 5 +/- + 8 ="));
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("3."));
}

TEST_F(CalculatorWindowTest, RadiansAreAskedForWithRad)
{
    frmCalc& f = shown();
    click(f, QStringLiteral("rad 1 sen"));
    EXPECT_TRUE(f.ZtCalc1->AngleMode());
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("0.841470984807897"));
    click(f, QStringLiteral("C pi / 6 = sen"));
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("0.5"));
    click(f, QStringLiteral("gra C 9 0 sen"));
    EXPECT_FALSE(f.ZtCalc1->AngleMode());
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("1."));
}

// A row of keys as a user gives them, on a fresh window: buttons by their
// names in click() ("+", "sqrt", "rad"...), or keys typed into whatever has the
// keyboard focus: "k:1+2=" on the main keyboard, "pad:7*6" on the number pad,
// "<Enter>", "<PadEnter>", "<BS>", "<^C>", "<^V>", "<Tab>", "<Space>";
// "tab:+" reaches a button with Tab and presses it with Space, and
// "clip:text" puts a text on the clipboard ("~" for a blank). Whatever the
// row shows must be seen whole on the painted display.
struct KeyRow {
    const char* keys;
    const char* display;
    int messages = 0;
    int beeps = 0;
};

TEST_F(CalculatorWindowTest, KeySequencesGiveWhatTheUserExpects)
{
    const KeyRow rows[] = {
        // The main keyboard's operators, "=", Enter and Backspace act as the
        // number pad's, and "," is the decimal key.
        {"k:1+2=", "3."},
        {"k:1+2 <Enter>", "3."},
        {"k:3,5*2 <Enter>", "7."},
        {"k:5432.1-3834.46=", "1597.64"},
        {"k:9/4=", "2.25"},
        {"k:12 <BS>", "1."},
        {"pad:7*6-2 <PadEnter>", "40."},
        {"pad:1,5+1.5 <PadEnter>", "3."},
        {"k:2+3= <Enter> <Enter>", "11."},
        // A digit after a finished number starts a new one: after "=", after
        // +/- on a shown result, and after a message.
        {"k:5+ +/- k:3=", "8."},
        {"2 x 3 = +/- 4", "4."},
        {"2 + 3 = +/- 1", "1."},
        {"6 / 0 + 2", "2.", 1},
        {"8 / 0 = 2", "2.", 1},
        {"4 +/- sqrt 9", "9.", 1},
        // ... while a number being typed goes on being typed.
        {"5 +/- 3", "-53."},
        {"7 MS C . MR 1", "7.1"},
        {"5 + 3 CE 4 + 2 =", "56."},
        // Backspace edits only a number being typed, never a result.
        {"2 pow 100 = <BS>", "1.26765060022823E+30"},
        {"10 pow 96 +/- = <BS> <BS>", "1E-96."},
        {"clip:1E+20 <^V> <BS>", "1E+20."},
        {"12 + 3 = <BS>", "15."},
        {"1 . 2 5 <BS> <BS> 7", "1.7"},
        {"0 . 5 <BS> 3", "0.3"},
        // A number being typed keeps its typed form through Backspace and +/-,
        // however small or long, so the next digit continues it.
        {"0 . 000012 <BS> 3", "0.000013"},
        {"k:0,000012 <BS> k:3", "0.000013"},
        {"0 . 00001 +/- 5", "-0.000015"},
        {"0 . 00001 +/- +/- 5", "0.000015"},
        {". 5 +/- 1", "-0.51"},
        {"12345678901234567 <BS> 8", "12345678901234568."},
        {"12345678901234567 +/- 8", "-123456789012345678."},
        {"12345678901234567 <BS> + 1 =", "1.23456789012346E+15"},
        {"0 . 000012 <BS> + 1 =", "1.00001"},
        // ... down to zeros: the sign, the point and the zeros stay.
        {"0 . 05 <BS>", "0.0"},
        {"0 . 05 <BS> 3", "0.03"},
        {"0 . 00001 <BS> 3", "0.00003"},
        {"0 . 00001 +/- <BS>", "-0.0000"},
        {"0 . 10 <BS> 5", "0.15"},
        {"k:1. <BS> k:5", "15."},
        // Long numbers are shown whole, sign and all.
        {"1 / 300000 =", "3.33333333333333E-06"},
        {"2 pow 100 =", "1.26765060022823E+30"},
        {"2 pow 100 = +/-", "-1.26765060022823E+30"},
        {"clip:-1,23456789012345E-300 <^V>", "-1.23456789012345E-300"},
        {"12345678901234567890 +/-", "-12345678901234567890."},
        {". 0000000000000000008 9 +/-", "-0.0000000000000000008", 0, 1},
        {"clip:-,00000000000000000008 <^V>", "-8E-20."},
        {"12345678901234567890 k:1", "12345678901234567890.", 0, 1},
        // A paste is a typed number, read as it is written here.
        {"clip:0,000012 <^V>", "0.000012"},
        {"clip:0,000012 <^V> <BS> k:3", "0.000013"},
        {"k:0,000012 <^C> C <^V> <BS> k:3", "0.000013"},
        {"clip:12345678901234567 <^V>", "12345678901234567."},
        {"clip:12345678901234567 <^V> <BS> k:8", "12345678901234568."},
        {"clip:1.000.000 <^V>", "1000000."},
        {"clip:2.000 <^V> k:+1=", "2001."},
        {"clip:0.001 <^V> k:+1=", "1.001"},
        {"clip:-0.500 <^V>", "-0.500"},
        {"k:0 clip:007 <^V> k:5", "75."},
        {"clip:R$~1.234,56 <^V>", "1234.56"},
        {"clip:-R$~5,00 <^V> k:+8=", "3."},
        {"k:9 clip:12abc <^V>", "9.", 0, 1},
        {"k:9 clip:12~34 <^V>", "9.", 0, 1},
        {"k:9+ clip:2.00.0 <^V> k:1=", "10.", 0, 1},
        // Angles in degrees, exact at quarter turns, in each quarter and on its bounds.
        {"0 cos", "1."}, {"45 tan", "1."}, {"90 sen", "1."}, {"90 cos", "0."},
        {"120 cos", "-0.5"}, {"135 tan", "-1."}, {"135 cos", "-0.707106781186547"}, {"150 sen", "0.5"},
        {"180 cos", "-1."}, {"180 sen", "0."}, {"180 tan", "0."}, {"200 tan", "0.363970234266202"},
        {"200 cos", "-0.939692620785908"}, {"210 sen", "-0.5"}, {"225 tan", "1."}, {"225 sen", "-0.707106781186547"},
        {"240 cos", "-0.5"}, {"270 sen", "-1."}, {"270 cos", "0."}, {"300 cos", "0.5"},
        {"315 tan", "-1."}, {"330 sen", "-0.5"}, {"360 cos", "1."}, {"360 sen", "0."},
        {"30 +/- sen", "-0.5"}, {"180 +/- cos", "-1."}, {"720 +/- sen", "0."}, {"450 cos", "0."},
        {"30 . 5 sen", "0.507538362960704"}, {"31 . 5 sen", "0.522498564715949"},
        {"90 tan", "90.", 1}, {"270 tan", "270.", 1}, {"270 +/- tan", "-270.", 1},
        {"clip:1000000000000000000000 <^V> sen", "-0.984807753012208"},  // 280 degrees past whole turns
        {"clip:1E+300 <^V> sen", "-0.984807753012208"},
        {"clip:-1,5E+300 <^V> cos", "-0.5"},
        {"359 . 99999999999999999 +/- cos", "1."},
        {"0 . 5 +/- sen-1", "330."}, {"0 . 5 +/- cos-1", "120."}, {"1 +/- tan-1", "135."},
        // ... and in radians, on both sides of each quarter.
        {"rad 1 . 5 cos", "0.0707372016677029"}, {"rad 1 . 6 cos", "-0.0291995223012888"},
        {"rad 3 sen", "0.141120008059867"}, {"rad 3 cos", "-0.989992496600445"},
        {"rad 4 sen", "-0.756802495307928"}, {"rad 4 tan", "1.15782128234958"},
        {"rad 5 cos", "0.283662185463226"}, {"rad 5 tan", "-3.38051500624659"},
        {"rad 6 . 2 sen", "-0.0830894028174964"}, {"rad 6 . 3 sen", "0.0168139004843497"},
        {"rad 1 +/- sen", "-0.841470984807897"}, {"rad pi / 6 = sen", "0.5"},
        {"rad 0 . 5 +/- sen-1", "5.75958653158129"}, {"rad 0 . 5 cos-1", "1.0471975511966"},
        {"rad 1 +/- tan-1", "2.35619449019234"}, {"rad gra 30 sen", "0.5"},
        // Past the largest number the calculator holds is an overflow, said
        // at the key that made it; the number before stays.
        {"10000000000 x2 x2 x2 x2 x2", "1E+160.", 1},
        {"10000000000 x3 x3 x3 x3", "1E+270.", 1},
        {"clip:1E+306 <^V> x 1000 =", "1E+306.", 1},
        {"clip:1E+306 <^V> x 1000 x", "1E+306.", 1},
        {"clip:1E+306 <^V> / 0 . 001 =", "1E+306.", 1},
        {"clip:1E+306 <^V> % 0 . 01 =", "1E+306.", 1},
        {"clip:1E+200 <^V> pow 2 =", "1E+200.", 1},
        {"10 pow 400 =", "10.", 1},
        {"clip:1,7E+308 <^V> MS M+", "1.7E+308", 1},
        {"7 clip:1E+400 <^V>", "7.", 1},
        {"7 clip:1E+999999999 <^V>", "7.", 1},
        {"clip:1E+300 <^V> x2", "1E+300.", 1},
        {"clip:1E+300 <^V> 1/x", "1E-300."},
        // Decimals are exact, and the quotient keeps its sign.
        {"0 . 1 + 0 . 2 - 0 . 3 =", "0."},
        {"0 . 1 x 3 - 0 . 3 =", "0."},
        {"1 . 1 + 2 . 2 =", "3.3"},
        {"6 +/- / 3 =", "-2."},
        {"6 / 3 +/- =", "-2."},
        // An operation without an answer says so.
        {"0 1/x", "0.", 1},
        {"5 mod 0 . 4 =", "5.", 1},
        {"5000000000 mod 3 =", "5000000000.", 1},
        {"0 pow 2 +/- =", "0.", 1},
        {"8 +/- pow 0 . 5 =", "-8.", 1},
        {"8 root 0 =", "8.", 1},
        {"16 +/- root 4 =", "-16.", 1},
        {"8 / 0 +", "8.", 1},
        // Odd roots of negative numbers are real.
        {"8 +/- cbrt", "-2."},
        {"8 +/- root 3 =", "-2."},
        {"2 +/- pow 3 =", "-8."},
        // Keys after "=" or an operation act on the number shown.
        {"8 = +/-", "-8."},
        {"5 + 3 = +/-", "-8."},
        {"25 + 5 = sen", "0.5"},
        {"8 + +/- =", "0."},
        // After C or CE the number shown is the first operand.
        {"5 + C 3 + 4 =", "7."},
        {"5 + C + 4 =", "4."},
        {"5 + 3 CE + 2 =", "7."},
        // The keyboard stays on the display after any click, even one that
        // changes nothing ("=" with nothing pending, a second point).
        {"5 = k:3", "53."},
        {"5 = <Enter> k:+2=", "7."},
        {". . k:5", "0.5"},
        {"rad gra MS MC C CE k:4", "4."},
        {"2 + 3 = <Enter>", "8."},
        // Without a mouse: Tab from the display reaches every button, Space
        // presses it and the keyboard is back on the display.
        {"k:5 <Tab> <Tab> <Space> k:7", "7."},
        {"k:5 tab:C k:7", "7."},
        {"k:12+3 tab:CE", "12."},
        {"k:5 tab:MS tab:C tab:MR k:1", "51."},
        {"k:5 tab:MS k:+2 <Enter> tab:M+ tab:MR", "12."},
        {"k:30 tab:sen", "0.5"},
        {"k:9 tab:sqrt k:+1=", "4."},
        {"k:2 tab:pow k:10=", "1024."},
        {"k:7 tab:+/- k:1", "-71."},
        {"k:5 tab:= k:3", "53."},
        {"k:1,5 tab:bs k:2", "1.2"},
        // A key typed while a button holds the keyboard goes to the display.
        {"k:5 <Tab> k:3", "53."},
        {"k:5 <Tab> <Tab> k:+2 <Enter>", "7."},
        {"k:52 <Tab> <BS>", "5."},
    };
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(row.keys);
        frmCalc& f = shown();
        dialogs.clear();
        const int beeps = dialogs.beeps();
        type(f, QString::fromUtf8(row.keys));
        EXPECT_EQ(f.PicDisplay->text(), QString::fromUtf8(row.display));
        EXPECT_EQ(dialogs.messages().size(), row.messages);
        EXPECT_EQ(dialogs.beeps() - beeps, row.beeps);
        EXPECT_EQ(QApplication::focusWidget(), f.PicDisplay);
        expectWhole(f.PicDisplay);
        ASSERT_TRUE(f.unload());
    }
}

TEST_F(CalculatorWindowTest, KeysMapToTheCalculatorsCodes)
{
    struct Key { int qtKey; Qt::KeyboardModifiers modifiers; int code; };
    const Key keys[] = {
        {Qt::Key_Backspace, {}, 8}, {Qt::Key_Return, {}, 13}, {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Equal, {}, 13}, {Qt::Key_0, {}, 48}, {Qt::Key_9, {}, 57}, {Qt::Key_0, Qt::KeypadModifier, 96},
        {Qt::Key_9, Qt::KeypadModifier, 105}, {Qt::Key_Asterisk, Qt::KeypadModifier, 106},
        {Qt::Key_Asterisk, Qt::ShiftModifier, 106}, {Qt::Key_Plus, Qt::KeypadModifier, 107}, {Qt::Key_Plus, {}, 107},
        {Qt::Key_Minus, Qt::KeypadModifier, 109}, {Qt::Key_Minus, {}, 109}, {Qt::Key_Period, Qt::KeypadModifier, 110},
        {Qt::Key_Comma, Qt::KeypadModifier, 110}, {Qt::Key_Comma, {}, 110}, {Qt::Key_Slash, Qt::KeypadModifier, 111},
        {Qt::Key_Slash, {}, 111}, {Qt::Key_Period, {}, 190}, {Qt::Key_A, {}, 0},
        {Qt::Key_C, Qt::ControlModifier, 0}, {Qt::Key_5, Qt::ControlModifier, 0}, {Qt::Key_5, Qt::AltModifier, 0},
    };
    for (const Key& k : keys)
        EXPECT_EQ(DisplayBox::keyCode(k.qtKey, k.modifiers), k.code) << k.qtKey;

    // A key means what it meant when it went down: "*" with Shift let go first is still "*".
    frmCalc& f = shown();
    QTest::keyClick(f.PicDisplay, Qt::Key_6);
    QTest::keyPress(f.PicDisplay, Qt::Key_Asterisk, Qt::ShiftModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Asterisk, Qt::NoModifier, QStringLiteral("8"));
    QApplication::sendEvent(f.PicDisplay, &release);
    QTest::keyClick(f.PicDisplay, Qt::Key_7);
    QTest::keyClick(f.PicDisplay, Qt::Key_Return);
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("42."));
    // A key let go on the display that went down elsewhere does nothing.
    QKeyEvent stray(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f.PicDisplay, &stray);
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("42."));
}

TEST_F(CalculatorWindowTest, CopyAndPasteWithTheDecimalComma)
{
    frmCalc& f = shown();
    QClipboard* clipboard = QGuiApplication::clipboard();
    EXPECT_EQ(f.mnuPU[0]->text(), QStringLiteral("&Copiar"));
    EXPECT_EQ(f.mnuPU[1]->text(), QStringLiteral("C&olar"));

    // Ctrl+C writes the number as the books write it; Ctrl+V takes it back.
    struct Trip { const char* keys; const char* copied; };
    const Trip trips[] = {{"k:3,5", "3,5"}, {"k:12", "12"}, {"k:1/8=", "0,125"}, {"k:0", "0"},
                          {"k:2,5 +/-", "-2,5"}, {"2 pow 100 =", "1,26765060022823E+30"}};
    for (const Trip& t : trips) {
        type(f, QStringLiteral("C ") + QString::fromUtf8(t.keys));
        const QString shown = f.PicDisplay->text();
        type(f, QStringLiteral("<^C>"));
        EXPECT_EQ(clipboard->text(), QString::fromUtf8(t.copied)) << t.keys;
        type(f, QStringLiteral("C <^V>"));
        EXPECT_EQ(f.PicDisplay->text(), shown) << t.keys;
    }
    // Text from elsewhere: a comma is the decimal mark, points before it group thousands.
    // The books' own money text ("R$  37,50", from finance's "Valor") is a number too;
    // a text that starts with none beeps and leaves the display.
    struct Paste { const char* text; const char* display; int beeps = 0; };
    const Paste pastes[] = {{"3,5", "3.5"}, {"1.234,56", "1234.56"}, {"3.25", "3.25"}, {"  -7", "-7."},
                            {"R$ 37,50", "37.50"}, {"R$  1.234,56", "1234.56"}, {"R$  -12,00", "-12.00"},
                            {"3.25 reais", "9.", 1}, {"abc", "9.", 1}, {"R$", "9.", 1}, {"", "9.", 1}};
    for (const Paste& p : pastes) {
        type(f, QStringLiteral("C 9"));
        clipboard->setText(QString::fromUtf8(p.text));
        const int beeps = dialogs.beeps();
        type(f, QStringLiteral("<^V>"));
        EXPECT_EQ(f.PicDisplay->text(), QString::fromUtf8(p.display)) << p.text;
        EXPECT_EQ(dialogs.beeps() - beeps, p.beeps) << p.text;
    }
    type(f, QStringLiteral("clip:3,5 <^V> k:*2") + QStringLiteral(" <Enter>"));
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("7."));

    // The menu: "Colar" greyed while the clipboard holds no number.
    auto openMenu = [&] {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), f.PicDisplay->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(f.PicDisplay, &e);
        EXPECT_TRUE(f.mnuPUBase->isVisible());
    };
    clipboard->setText(QStringLiteral("abc"));
    openMenu();
    EXPECT_FALSE(f.mnuPU[1]->isEnabled());
    f.mnuPU[0]->trigger();
    f.mnuPUBase->hide();
    EXPECT_EQ(clipboard->text(), QStringLiteral("7"));
    clipboard->setText(QStringLiteral("4,75"));
    openMenu();
    ASSERT_TRUE(f.mnuPU[1]->isEnabled());
    f.mnuPU[1]->trigger();
    f.mnuPUBase->hide();
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("4.75"));
}
