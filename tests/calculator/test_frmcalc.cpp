#include "calculator/DisplayBox.h"
#include "calculator/ZtCalc.h"
#include "calculator/frmCalc.h"
#include "platform/format/TextRules.h"
#include "support/CorvaneFixture.h"

#include <QAbstractButton>
#include <QApplication>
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
            ASSERT_TRUE(b->isEnabled()) << key.toStdString();
            QTest::mouseClick(b, Qt::LeftButton);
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
        if (auto* b = qobject_cast<QAbstractButton*>(parts[i]))
            EXPECT_TRUE(!b->text().trimmed().isEmpty() || !b->icon().isNull()) << name;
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
    EXPECT_FALSE(f.cmdMem(1)->isEnabled());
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
    EXPECT_FALSE(f.cmdMem(1)->isEnabled());
    click(f, QStringLiteral("5 MS"));
    EXPECT_TRUE(f.cmdMem(1)->isEnabled());
    click(f, QStringLiteral("C MR"));
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("5."));
    click(f, QStringLiteral("MC"));
    EXPECT_FALSE(f.cmdMem(1)->isEnabled());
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
        EXPECT_EQ(f.cmdSci(3)->isEnabled(), c.enabled) << c.keys;
        EXPECT_EQ(f.cmdSci(4)->isEnabled(), c.enabled) << c.keys;
    }
    // "+" stays usable after a negative number.
    click(f, QStringLiteral("C 5 +/- + 8 ="));
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("3."));
}

TEST_F(CalculatorWindowTest, FocusReturnsToTheDisplayExceptForKeysThatChangeNothing)
{
    frmCalc& f = shown();
    EXPECT_EQ(QApplication::focusWidget(), f.PicDisplay);  // the window starts ready for the keyboard
    click(f, QStringLiteral("5"));
    EXPECT_EQ(QApplication::focusWidget(), f.PicDisplay);
    click(f, QStringLiteral("="));  // no operation
    EXPECT_EQ(QApplication::focusWidget(), f.cmdEquals);
    // Enter presses the button that kept the focus.
    QSignalSpy equals(f.cmdEquals, &QPushButton::clicked);
    QTest::keyClick(f.cmdEquals, Qt::Key_Return);
    EXPECT_EQ(equals.count(), 1);

    click(f, QStringLiteral("."));
    EXPECT_EQ(QApplication::focusWidget(), f.PicDisplay);
    click(f, QStringLiteral("."));  // the text has its point
    EXPECT_EQ(QApplication::focusWidget(), f.cmdDecimal);
    for (const char* key : {"rad", "gra", "MS", "MC", "C", "CE", "+/-", "bs", "pi", "sen", "+", "="}) {
        click(f, QString::fromLatin1(key));
        EXPECT_EQ(QApplication::focusWidget(), f.PicDisplay) << key;
    }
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

TEST_F(CalculatorWindowTest, TheKeyboardTypesIntoTheDisplay)
{
    frmCalc& f = shown();
    const auto keypad = Qt::KeypadModifier;
    QTest::keyClick(f.PicDisplay, Qt::Key_1);
    QTest::keyClick(f.PicDisplay, Qt::Key_Comma, keypad);  // the Brazilian keypad's point
    QTest::keyClick(f.PicDisplay, Qt::Key_5, keypad);
    QTest::keyClick(f.PicDisplay, Qt::Key_Plus);           // main keyboard: not taken
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("1.5"));
    QTest::keyClick(f.PicDisplay, Qt::Key_Asterisk, keypad);
    QTest::keyClick(f.PicDisplay, Qt::Key_4);
    QTest::keyClick(f.PicDisplay, Qt::Key_Enter, keypad);
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("6."));
    QTest::keyClick(f.PicDisplay, Qt::Key_Backspace);
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("0."));

    struct Key { int qtKey; bool keypad; int code; };
    const Key keys[] = {
        {Qt::Key_Backspace, false, 8}, {Qt::Key_Return, false, 13}, {Qt::Key_Enter, true, 13},
        {Qt::Key_0, false, 48}, {Qt::Key_9, false, 57}, {Qt::Key_0, true, 96}, {Qt::Key_9, true, 105},
        {Qt::Key_Asterisk, true, 106}, {Qt::Key_Plus, true, 107}, {Qt::Key_Minus, true, 109},
        {Qt::Key_Period, true, 110}, {Qt::Key_Comma, true, 110}, {Qt::Key_Slash, true, 111},
        {Qt::Key_Period, false, 190}, {Qt::Key_Plus, false, 0}, {Qt::Key_Minus, false, 0},
        {Qt::Key_Asterisk, false, 0}, {Qt::Key_Slash, false, 0}, {Qt::Key_Comma, false, 0}, {Qt::Key_A, false, 0},
    };
    for (const Key& k : keys)
        EXPECT_EQ(DisplayBox::keyCode(k.qtKey, k.keypad ? Qt::KeypadModifier : Qt::NoModifier), k.code) << k.qtKey;
}

TEST_F(CalculatorWindowTest, TheDisplaysMenuCopiesAndPastes)
{
    frmCalc& f = shown();
    QClipboard* clipboard = QGuiApplication::clipboard();
    click(f, QStringLiteral("1 2"));

    auto openMenu = [&] {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), f.PicDisplay->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(f.PicDisplay, &e);
        EXPECT_TRUE(f.mnuPUBase->isVisible());
    };
    EXPECT_EQ(f.mnuPU[0]->text(), QStringLiteral("Copy"));
    EXPECT_EQ(f.mnuPU[1]->text(), QStringLiteral("Paste"));

    clipboard->setText(QStringLiteral("abc"));
    openMenu();
    EXPECT_FALSE(f.mnuPU[1]->isEnabled());
    f.mnuPU[0]->trigger();
    f.mnuPUBase->hide();
    EXPECT_EQ(clipboard->text(), QStringLiteral("12."));

    clipboard->setText(QStringLiteral("3.75"));
    openMenu();
    ASSERT_TRUE(f.mnuPU[1]->isEnabled());
    f.mnuPU[1]->trigger();
    f.mnuPUBase->hide();
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("3.75"));
    click(f, QStringLiteral("+ 1 ="));
    EXPECT_EQ(f.PicDisplay->text(), QStringLiteral("4.75"));
}
