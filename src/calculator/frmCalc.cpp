/*
 * Builds the calculator window in code and joins its keys, display box and calculation engine by
 * signals. A click or a key released in the display ends in one call on the engine, which repaints
 * the box itself and signals back when the display changes, an entry is refused or an operation
 * fails. The window keeps no numbers: it holds only which keys are available and which angle unit
 * looks pressed. Most handlers pass a button's index straight to the engine, so the indexes given
 * while building are operation codes. The constructor makes and connects everything, and Form_Load
 * then lends the display to the engine.
 */
#include "calculator/frmCalc.h"

#include "calculator/CalcKey.h"
#include "calculator/DisplayBox.h"
#include "calculator/ZtCalc.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"

#include <QAction>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

namespace {

QIcon picture(const char* name)
{
    return QIcon(Paths::inProgramFolder(QString::fromLatin1(name)));
}

// Measures are in twips and count from the parent's corner, so a button's left and top are
// relative to its frame, not to the window.
QGroupBox* frame(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    return makeControl<QGroupBox>(parent, name, twipsRect(left, top, width, height));
}

// Tab reaches a button and Space presses it; a click never takes the
// keyboard from the display, so typing goes on after any button.
CalcKey* button(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                int width = 495, int height = 375)
{
    auto* b = new CalcKey(caption, parent);
    b->setObjectName(name);
    b->setGeometry(twipsRect(left, top, width, height));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// The caption is emptied so that only the picture shows; the tooltip, where one is set, is then
// the key's only wording.
void setPicture(QPushButton* b, const char* file)
{
    b->setText(QString());
    b->setIcon(picture(file));
    b->setIconSize(QSize(16, 16));
}

// Changes a copy of the button's current font, so the face and weight stay and only the size
// differs.
void setPointSize(QPushButton* b, qreal points)
{
    QFont f = b->font();
    f.setPointSizeF(points);
    b->setFont(f);
}

} // namespace

frmCalc::frmCalc()
{
    setObjectName(QStringLiteral("frmCalc"));
    setMainWindow(true);
    setCaption(QStringLiteral("Calculadora"));
    setWindowIcon(picture("calculadora.ico"));
    // A fixed single border without a maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The size has to be set before the window is centred below, because rect() is read there.
    setFixedSize(Fmt::twips(5655), Fmt::twips(3585));
    buildControls();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmCalc::buildControls()
{
    // The window is the engine's parent, so the lambdas and handlers here can use it as long as
    // the window lives. It has no display until Form_Load and skips painting while it has none.
    ZtCalc1 = new ZtCalc(this);
    ZtCalc1->setObjectName(QStringLiteral("ZtCalc1"));

    Frame1 = frame(this, "Frame1", 120, 0, 5415, 735);
    PicDisplay = new DisplayBox(Frame1);
    PicDisplay->setObjectName(QStringLiteral("PicDisplay"));
    PicDisplay->setGeometry(twipsRect(240, 300, 2055, 255));
    cmdBackSpace = button(Frame1, QStringLiteral("cmdBackSpace"), {}, 2400, 240, 855, 375);
    setPicture(cmdBackSpace, "calcseta.ico");
    cmdBackSpace->setToolTip(QStringLiteral("Backspace"));
    // cmdClear_Click tells the two apart by index: 0 resets both operands, 1 drops the operation
    // and the second operand and shows the first again, so 7 + 5 CE shows 7.
    cmdClear.add(0, button(Frame1, QStringLiteral("cmdClear_0"), QStringLiteral("C"), 3360, 240));
    cmdClear.add(1, button(Frame1, QStringLiteral("cmdClear_1"), QStringLiteral("CE"), 3960, 240));
    OptDegree = button(Frame1, QStringLiteral("OptDegree"), QStringLiteral("gra"), 4560, 240, 375, 375);
    OptRadian = button(Frame1, QStringLiteral("OptRadian"), QStringLiteral("rad"), 4920, 240, 375, 375);
    // One of the two looks pressed; they are kept so by hand rather than as an
    // exclusive group, which Tab would cross at the pressed one only.
    for (QPushButton* o : {OptDegree, OptRadian})
        o->setCheckable(true);
    // Matches the engine's starting angle mode, degrees. setChecked does not emit clicked, so the
    // engine is not told here and the two defaults must agree.
    OptDegree->setChecked(true);

    Frame5 = frame(this, "Frame5", 120, 720, 5415, 615);
    // The order is the engine's numbering for TrigOp. ZtCalc1_DisplayChanged also counts on the
    // inverse sine and cosine being 3 and 4.
    static const char* const sci[] = {"sen", "cos", "tan", "sen-1", "cos-1", "tan-1"};
    for (int i = 0; i < 6; ++i)
        cmdSci.add(i, button(Frame5, QStringLiteral("cmdSci_%1").arg(i), QString::fromLatin1(sci[i]),
                             120 + 720 * i, 240, 615, 255));
    cmdSci.add(6, button(Frame5, QStringLiteral("cmdSci_6"), {}, 4920, 240, 375, 255));
    setPicture(cmdSci(6), "calcpi.ico");

    Frame6 = frame(this, "Frame6", 120, 1320, 735, 2175);
    static const char* const mem[] = {"MC", "MR", "MS", "M+"};
    static const char* const memTips[] = {"Clear memory", "Memory recall", "Store current value in memory",
                                          "Add current value to memory"};
    for (int i = 0; i < 4; ++i) {
        CalcKey* b = button(Frame6, QStringLiteral("cmdMem_%1").arg(i), QString::fromLatin1(mem[i]), 120,
                            240 + 480 * i);
        b->setToolTip(QString::fromLatin1(memTips[i]));
        cmdMem.add(i, b);
    }
    // The memory starts at 0, which counts as empty, so there is nothing to recall yet;
    // cmdMem_Click updates this after each memory key.
    cmdMem(1)->setAvailable(false);

    Frame3 = frame(this, "Frame3", 960, 1320, 1935, 2175);
    // Made row by row from the top, so Tab goes through them as they are read.
    for (int digit : {7, 8, 9, 4, 5, 6, 1, 2, 3}) {
        // Integer division counts rows up from the bottom, and 2 minus that counts them from the
        // top: 7 gives row 0, column 0, and 2 gives row 2, column 1, which is left 720, top 1200.
        const int row = 2 - (digit - 1) / 3;
        const int column = (digit - 1) % 3;
        cmdNum.add(digit, button(Frame3, QStringLiteral("cmdNum_%1").arg(digit), QString::number(digit),
                                 120 + 600 * column, 240 + 480 * row));
    }
    // Zero is placed by hand because the formula above does not fit it: (0 - 1) % 3 is -1, a
    // column left of the frame.
    cmdNum.add(0, button(Frame3, QStringLiteral("cmdNum_0"), QStringLiteral("0"), 120, 1680));
    cmdValue = button(Frame3, QStringLiteral("cmdValue"), {}, 720, 1680);
    setPicture(cmdValue, "calcsinal.ico");
    cmdValue->setToolTip(QStringLiteral("Converte  positivo/negativo"));
    cmdDecimal = button(Frame3, QStringLiteral("cmdDecimal"), QStringLiteral("."), 1320, 1680);
    cmdDecimal->setToolTip(QStringLiteral("Ponto Decimal"));

    Frame4 = frame(this, "Frame4", 3000, 1320, 2535, 2175);
    // The index is the operation code handed to OperationType. It must be above 0, since the
    // engine takes 0 or less as an order to drop the pending state.
    auto op = [this](int index, const QString& caption, int left, int top) {
        CalcKey* b = button(Frame4, QStringLiteral("cmdOp_%1").arg(index), caption, left, top);
        cmdOp.add(index, b);
        return b;
    };
    setPicture(op(1, {}, 120, 240), "calcdivide.ico");
    setPicture(op(5, {}, 720, 240), "calcraiz.ico");
    setPicture(op(14, {}, 1320, 240), "calcraiz3.ico");
    setPicture(op(13, {}, 1920, 240), "calcraizn.ico");
    op(2, QStringLiteral("X"), 120, 720);
    setPointSize(op(9, QStringLiteral("x ²"), 720, 720), 12);
    setPointSize(op(10, QStringLiteral("x ³"), 1320, 720), 12);
    setPicture(op(8, {}, 1920, 720), "calcpotencia.ico");
    setPointSize(op(3, QStringLiteral("-"), 120, 1200), 12);
    op(7, QStringLiteral("1/x"), 720, 1200);
    op(11, QStringLiteral("mod"), 1320, 1200);
    // Sits among the operations but belongs to the scientific keys, so its click goes to TrigOp,
    // where 7 is the random number.
    cmdSci.add(7, button(Frame4, QStringLiteral("cmdSci_7"), QStringLiteral("ran"), 1920, 1200));
    setPointSize(op(4, QStringLiteral("+"), 120, 1680), 12);
    setPointSize(op(6, QStringLiteral("%"), 720, 1680), 9.75);
    op(12, QStringLiteral("int"), 1320, 1680);
    cmdEquals = button(Frame4, QStringLiteral("cmdEquals"), QStringLiteral("="), 1920, 1680);

    mnuPUBase = new QMenu(this);
    mnuPUBase->setObjectName(QStringLiteral("mnuPUBase"));
    // Ctrl+C and Ctrl+V work in the whole window, with or without the menu.
    const std::pair<const char*, QKeySequence::StandardKey> entries[] = {{"&Copiar", QKeySequence::Copy},
                                                                         {"C&olar", QKeySequence::Paste}};
    for (const auto& [caption, keys] : entries) {
        QAction* a = mnuPUBase->addAction(QString::fromUtf8(caption));
        a->setObjectName(QStringLiteral("mnuPU_%1").arg(mnuPU.size()));
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        // A window shortcut works through the widgets its action is added to. The menu hangs on no
        // menu bar, so the action is added to the window itself.
        addAction(a);
        // Read before the append, so Copy gets 0 and Paste 1, the codes ClipboardAction expects.
        // Swapping the entries would swap what they do.
        const int index = int(mnuPU.size());
        connect(a, &QAction::triggered, this, [this, index] { ZtCalc1->ClipboardAction(index); });
        mnuPU.append(a);
    }
    // Paste is greyed only while the menu shows; the engine refuses a text that is no number.
    connect(mnuPUBase, &QMenu::aboutToHide, this, [this] { mnuPU[1]->setEnabled(true); });

    connect(cmdBackSpace, &QPushButton::clicked, this, &frmCalc::cmdBackSpace_Click);
    cmdClear.on(&QPushButton::clicked, [this](int i) { cmdClear_Click(i); });
    connect(OptDegree, &QPushButton::clicked, this, [this] { angleUnitChosen(false); });
    connect(OptRadian, &QPushButton::clicked, this, [this] { angleUnitChosen(true); });
    cmdSci.on(&QPushButton::clicked, [this](int i) { cmdSci_Click(i); });
    cmdMem.on(&QPushButton::clicked, [this](int i) { cmdMem_Click(i); });
    cmdNum.on(&QPushButton::clicked, [this](int i) { cmdNum_Click(i); });
    connect(cmdValue, &QPushButton::clicked, this, &frmCalc::cmdValue_Click);
    connect(cmdDecimal, &QPushButton::clicked, this, &frmCalc::cmdDecimal_Click);
    cmdOp.on(&QPushButton::clicked, [this](int i) { cmdOp_Click(i); });
    connect(cmdEquals, &QPushButton::clicked, this, &frmCalc::cmdEquals_Click);

    // After every press, by Space or by the mouse, the keyboard is the display's again.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // findChildren looks inside the frames too, but finds only buttons that already exist, so
        // this loop must stay after the last one is made. A button added later would keep the
        // keyboard and miss the event filter.
        connect(b, &QPushButton::clicked, PicDisplay, &DisplayBox::takeFocus);
        b->installEventFilter(this);
    }

    // Connected before Form_Load, whose first redraw sets the inverse keys for the starting 0.
    connect(ZtCalc1, &ZtCalc::DisplayChanged, this, &frmCalc::ZtCalc1_DisplayChanged);
    connect(ZtCalc1, &ZtCalc::InputRefused, this, [] { Dialogs::beep(); });
    // Runs inside the engine's fail(), before the operation is cancelled, so the operands still
    // hold their old values while this slot works.
    connect(ZtCalc1, &ZtCalc::OperationFailed, this,
            [this](const QString& message) { Dialogs::msgBox(this, message, Msg::Critical, QStringLiteral("Calculadora")); });
    connect(PicDisplay, &DisplayBox::keyUp, ZtCalc1, &ZtCalc::KeyboardInput);
    connect(PicDisplay, &DisplayBox::contextMenuAsked, this, &frmCalc::showDisplayMenu);
}

void frmCalc::Form_Load()
{
    // ShowBox also clears the engine and paints the first 0, so both the box and the connections
    // must exist by now.
    ZtCalc1->ShowBox(PicDisplay);
}

bool frmCalc::event(QEvent* e)
{
    // Whenever the window comes forward the keyboard goes to the display.
    if (e->type() == QEvent::WindowActivate)
        PicDisplay->takeFocus();
    return Form::event(e);
}

bool frmCalc::eventFilter(QObject* watched, QEvent* e)
{
    // A calculator key typed while Tab has left a button holding the keyboard
    // is the display's, not lost on the button; Tab and Space stay the button's.
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && qobject_cast<QPushButton*>(watched)) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (DisplayBox::keyCode(key->key(), key->modifiers()) != 0) {
            PicDisplay->takeFocus();
            // Delivered at once, so the box sees the press as well as the release and can note
            // what the key meant when it went down. Returning true then keeps the button from
            // acting on the same key.
            QCoreApplication::sendEvent(PicDisplay, key);
            return true;
        }
    }
    return Form::eventFilter(watched, e);
}

void frmCalc::cmdBackSpace_Click() { ZtCalc1->DoBackSpace(); }

void frmCalc::cmdClear_Click(int index)
{
    if (index == 0)
        ZtCalc1->Clear();
    else
        ZtCalc1->ClearOperation();
}

// A click toggles a checkable button, so pressing the unit already chosen would pop it up; setting
// both states puts it down again.
void frmCalc::angleUnitChosen(bool radians)
{
    OptDegree->setChecked(!radians);
    OptRadian->setChecked(radians);
    ZtCalc1->setAngleMode(radians);
    PicDisplay->takeFocus();
}

void frmCalc::cmdSci_Click(int index)
{
    // Availability is tested here as well, so an inverse sine or cosine outside its range never
    // reaches the engine.
    if (cmdSci(index)->isAvailable())
        ZtCalc1->TrigOp(index);
}

void frmCalc::cmdMem_Click(int index)
{
    if (!cmdMem(index)->isAvailable())
        return;
    ZtCalc1->MemFunction(index);
    // Asked after the memory has changed. Storing 0, or adding -5 to a stored 5, empties the
    // memory and makes MR unavailable again.
    cmdMem(1)->setAvailable(ZtCalc1->IsMemAvailable());
}

void frmCalc::cmdNum_Click(int index) { ZtCalc1->NumberInput(index); }
void frmCalc::cmdValue_Click() { ZtCalc1->ChangeSign(); }
void frmCalc::cmdDecimal_Click() { ZtCalc1->DoDecimalPoint(); }
void frmCalc::cmdOp_Click(int index) { ZtCalc1->OperationType(index); }
void frmCalc::cmdEquals_Click() { ZtCalc1->DoResult(); }

// Runs at every redraw. After "=" the engine signals while the typed text still holds the result
// and empties it only afterwards, so typedValue() sees the number shown: 0.5 leaves both keys
// available, 1 does not.
void frmCalc::ZtCalc1_DisplayChanged()
{
    // The inverse sine and cosine take values strictly between -1 and 1.
    const Decimal v = ZtCalc1->typedValue();
    const bool inside = v > -1 && v < 1;
    cmdSci(3)->setAvailable(inside);
    cmdSci(4)->setAvailable(inside);
}

void frmCalc::showDisplayMenu(const QPoint& globalPos)
{
    // A disabled action ignores its shortcut too, so Paste is enabled again when the menu hides;
    // otherwise Ctrl+V would stay dead after the clipboard changed.
    mnuPU[1]->setEnabled(ZtCalc1->CanPaste());
    // popup() returns at once with the menu still open, so nothing that must wait for it to close
    // can follow here.
    mnuPUBase->popup(globalPos);
}
