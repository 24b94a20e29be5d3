/*
 * Builds the small dialog for turning or shaking a picture and runs the chosen job on the open
 * effects window. The window caption picks the job when Ok is pressed: the entries are checked
 * first, then RunRotation or RunShake reads them again from the boxes and draws into Picture1. A
 * turn by a free angle handles events while it works, so m_rotationRunning guards against a second
 * start and doubles as the stop signal. After either job the effects window's apply, save and undo
 * items are enabled and the dialog unloads itself.
 */
#include "effects/frmFlip.h"
#include "effects/Rotation.h"
#include "effects/frmEfeitos.h"

#include "platform/controls/Controls3D.h"
#include "platform/controls/PictureBox.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// The text goes in before the limit, so a starting text longer than maxLength would be cut to fit.
QLineEdit* box(QWidget* parent, const char* name, const QRect& r, const char* text, int maxLength)
{
    auto* e = makeControl<QLineEdit>(parent, name, r);
    e->setText(QLatin1String(text));
    e->setMaxLength(maxLength);
    return e;
}

// Only the position is given, in twips. The size comes from adjustSize, which has to follow
// setText to measure the real caption.
QLabel* label(QWidget* parent, const char* name, int left, int top, const char* caption)
{
    auto* l = makeControl<QLabel>(parent, name);
    l->setText(QString::fromUtf8(caption));
    l->move(Fmt::twips(left), Fmt::twips(top));
    l->adjustSize();
    return l;
}

template <class W>
W* captioned(QWidget* parent, const char* name, const QRect& r, const char* caption)
{
    auto* w = makeControl<W>(parent, name, r);
    w->setText(QString::fromUtf8(caption));
    return w;
}

// A whole number the box takes (-32768 to 32767); nullopt for anything else.
std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    // Surrounding blanks are dropped first, so " 45 " gives 45. Empty text and "4.5" fail the
    // conversion, while 40000 converts but falls outside the range.
    const int v = text.trimmed().toInt(&ok);
    return ok && v >= -32768 && v <= 32767 ? std::optional<int>(v) : std::nullopt;
}

const QString RotationTitle = QStringLiteral("Angulo de Rotação");

} // namespace

// No caption is set and neither panel is hidden here. The opener has to set the caption to
// "Rotate" or "Shake" and call showPanel, since Ok does nothing under another caption.
frmFlip::frmFlip()
{
    setObjectName(QStringLiteral("frmFlip"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedSize(Fmt::twips(2535), Fmt::twips(3420));

    // Both panels cover the same rectangle, so just one of them can be of use at a time.
    PictRotate = makeControl<QWidget>(this, "PictRotate", twipsRect(0, 0, 2490, 2850));
    PictControl = makeControl<QWidget>(this, "PictControl", twipsRect(0, 0, 2490, 2850));
    ZazedLine3D1 = makeControl<Line3D>(this, "ZazedLine3D1", twipsRect(15, 2895, 2535, 30));
    ctbOk = makeControl<Button3D>(this, "ctbOk", twipsRect(30, 2970, 1215, 390));
    ctbOk->setCaption(QStringLiteral("Ok"));
    ctbOk->setDefault(true);
    ctbCancelar = makeControl<Button3D>(this, "ctbCancelar", twipsRect(1320, 2970, 1215, 390));
    ctbCancelar->setCaption(QStringLiteral("Cancelar"));

    framedirection = makeControl<QGroupBox>(PictRotate, "framedirection", twipsRect(195, 45, 2160, 975));
    framedirection->setTitle(QStringLiteral("Sentido:"));
    // The order matters: index 0 is clockwise, and RunRotation reads only that button to learn the
    // direction.
    optdir << captioned<QRadioButton>(framedirection, "optdir", twipsRect(120, 285, 1005, 255), "Horário")
           << captioned<QRadioButton>(framedirection, "optdir", twipsRect(120, 600, 1275, 255), "Anti-Horário");
    optdir[0]->setChecked(true);
    Frame1 = makeControl<QGroupBox>(PictRotate, "Frame1", twipsRect(195, 1080, 2160, 1440));
    Frame1->setTitle(QStringLiteral("Ângulo:"));
    Opt90 = captioned<QRadioButton>(Frame1, "Opt90", twipsRect(120, 285, 765, 240), "90°");
    Opt180 = captioned<QRadioButton>(Frame1, "Opt180", twipsRect(1050, 285, 765, 240), "180°");
    Opt270 = captioned<QRadioButton>(Frame1, "Opt270", twipsRect(120, 660, 765, 240), "270°");
    OptCustom = captioned<QRadioButton>(Frame1, "OptCustom", twipsRect(1050, 645, 975, 240), "Custom");
    Opt90->setChecked(true);
    txtCusa = box(Frame1, "txtCusa", twipsRect(1095, 975, 420, 285), "90", 3);
    txtCusa->setEnabled(false);
    // The filter sees each key before the box does, which is how eventFilter can swallow one.
    txtCusa->installEventFilter(this);
    VScroll1 = makeControl<QScrollBar>(Frame1, "VScroll1", twipsRect(1530, 980, 270, 285));
    VScroll1->setOrientation(Qt::Vertical);
    // 360 at the top, 1 at the bottom: the up arrow raises the angle.
    VScroll1->setRange(1, 360);
    VScroll1->setInvertedAppearance(true);
    VScroll1->setValue(90);

    Label1 = label(PictControl, "Label1", 915, 480, "X:");
    // Two characters keep X and Y at 99 or less, and three keep the diameter at 999 or less.
    Text1 = box(PictControl, "Text1", twipsRect(1200, 450, 495, 285), "4", 2);
    Label3 = label(PictControl, "Label3", 915, 960, "Y:");
    Text3 = box(PictControl, "Text3", twipsRect(1200, 930, 495, 285), "4", 2);
    Label2 = label(PictControl, "Label2", 225, 1410, "Diametro:");
    Text2 = box(PictControl, "Text2", twipsRect(1200, 1410, 495, 285), "7", 3);
    Label4 = label(PictControl, "Label4", 240, 1920, "Espessura:");
    Text4 = box(PictControl, "Text4", twipsRect(1200, 1875, 495, 285), "1", 1);

    connect(ctbOk, &QPushButton::clicked, this, &frmFlip::ctbOk_Click);
    connect(ctbCancelar, &QPushButton::clicked, this, [this] {
        if (!rotating())
            unload();
    });
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmFlip::VScroll1_Change);
    // The clicked signal, unlike toggled, stays quiet when code calls setChecked, so these
    // handlers answer the user's choice alone.
    connect(Opt90, &QRadioButton::clicked, this, [this] { optionChosen(QStringLiteral("90"), false); });
    connect(Opt180, &QRadioButton::clicked, this, [this] { optionChosen(QStringLiteral("180"), false); });
    connect(Opt270, &QRadioButton::clicked, this, [this] { optionChosen(QStringLiteral("270"), false); });
    connect(OptCustom, &QRadioButton::clicked, this, [this] { optionChosen(QString(), true); });
}

// Expects PictRotate or PictControl; another widget would leave both hidden.
void frmFlip::showPanel(QWidget* panel)
{
    PictRotate->setVisible(panel == PictRotate);
    PictControl->setVisible(panel == PictControl);
    panel->raise();
}

// A fixed angle is written into txtCusa too, so RunRotation finds the angle in one place whichever
// button is chosen. Custom keeps the present text as a starting point and opens the box and bar
// for changes.
void frmFlip::optionChosen(const QString& text, bool custom)
{
    if (!custom)
        txtCusa->setText(text);
    txtCusa->setEnabled(custom);
    VScroll1->setEnabled(custom);
    if (custom)
        txtCusa->setSelection(txtCusa->cursorPosition(), 3);
}

// The link runs one way: typing an angle does not move the bar.
void frmFlip::VScroll1_Change() { txtCusa->setText(QString::number(VScroll1->value())); }

bool frmFlip::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtCusa && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Only typed characters are filtered: Enter, Escape, Tab and the
        // editing keys go on to the box and the dialog (Enter is Ok, Escape
        // Cancelar).
        const bool typed = !t.isEmpty() && t.at(0).isPrint();
        // A single digit from 0 to 9 passes; a letter, a minus sign or a text of several
        // characters is swallowed with a beep. Pasted text does not come through as typed
        // characters, so Ok checks the value again.
        if (typed && !(t.size() == 1 && t[0] >= QLatin1Char('0') && t[0] <= QLatin1Char('9'))) {
            Dialogs::beep();
            return true;
        }
    }
    return Form::eventFilter(watched, e);
}

// A refused entry returns early and leaves the dialog open for correction. The same happens,
// without a message, when the effects window is not loaded or is busy.
void frmFlip::ctbOk_Click()
{
    if (rotating()) // a second Ok while the turn runs
        return;
    frmEfeitos* effects = Forms::loaded<frmEfeitos>();
    if (!effects || effects->busy())
        return;
    // A turn handles events, and the effects window could be gone afterwards. The guarded pointer
    // then reads null and the menu items are skipped.
    QPointer<frmEfeitos> fx(effects);
    if (caption() == QLatin1String("Shake")) {
        const auto x = wholeNumber(Text1->text());
        const auto y = wholeNumber(Text3->text());
        const auto size = wholeNumber(Text2->text());
        if (!x || !y || *x <= 0 || *y <= 0 || !size) {
            Dialogs::msgBox(this, QStringLiteral("X e Y devem ser números inteiros maiores que zero."));
            return;
        }
        RunShake();
    } else if (caption() == QLatin1String("Rotate")) {
        const auto angle = wholeNumber(txtCusa->text());
        // Both ends count: 0 and 360 pass, 361 is refused. The missing value is tested first
        // because the comparisons dereference it.
        if (!angle || *angle > 360 || *angle < 0) {
            Dialogs::beep();
            Dialogs::msgBox(this, QStringLiteral("O ângulo de rotação deve estar entre 0°-360°"), Msg::OKOnly, RotationTitle);
            txtCusa->setSelection(0, 3);
            txtCusa->setFocus();
            return;
        }
        RunRotation();
    } else {
        return;
    }
    // A turn that was stopped arrives here as well, because RunRotation returns no result.
    if (fx) {
        fx->mnuAplic->setEnabled(true);
        fx->mnuSave->setEnabled(true);
        fx->mnuDesfaz->setEnabled(true);
    }
    unload();
}

void frmFlip::RunRotation()
{
    QPointer<frmEfeitos> fx(Forms::loaded<frmEfeitos>());
    // Each turn starts from the picture as handed over, so turns do not add up: 90° run twice
    // gives 90°, not 180°.
    setCursor(Qt::WaitCursor);
    // Back to the picture as handed over, then the canvas the angle needs.
    const QImage original = fx->handedOver();
    fx->Picture3->setPicture(original);
    // Angle and direction are copied before events are handled, so changes made in the dialog
    // during the turn do not affect it.
    const QString t = txtCusa->text();
    const bool clockwise = optdir[0]->isChecked();
    m_rotationRunning = 1;
    fx->rotationStarted();
    fx->Picture1->cls();
    QImage canvas;
    // A quarter turn moves whole rows into columns; the point-by-point turn
    // would shift it one pixel and leave a grey edge in the saved photo.
    if (const int quarters = Rotation::quarterTurns(t, clockwise)) {
        canvas = Rotation::turnedQuarters(original, quarters);
    } else {
        canvas = Rotation::canvasFor(t, original, fx->Picture1->backColor());
        // The turn yields point by point: a close waits for its end.
        Forms::CloseHold hold;
        // Handling events lets a close request in. That clears m_rotationRunning, the callback
        // then returns false, and the turn ends at that yield.
        Rotation::RotateByAngle(original, canvas, Rotation::radiansFor(t, clockwise), [this] {
            QCoreApplication::processEvents();
            return m_rotationRunning != 0;
        });
    }
    // Has to be cleared before ctbOk_Click calls unload, or Form_QueryUnload would cancel that
    // close too.
    m_rotationRunning = 0;
    if (fx) {
        fx->Picture1->setPicture(canvas);
        fx->Picture1->update();
        fx->rotationEnded();
    }
    unsetCursor();
}

void frmFlip::RunShake()
{
    frmEfeitos* fx = Forms::loaded<frmEfeitos>();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Rotation::ShakeSteps steps;
    // Ok has already checked these three entries, so the zero fallbacks do not come into play on
    // that path.
    steps.column = wholeNumber(Text1->text()).value_or(0);
    steps.row = wholeNumber(Text3->text()).value_or(0);
    steps.size = wholeNumber(Text2->text()).value_or(0);
    PictureBox* canvas = fx->Picture1;
    // The status text counts towards the canvas height plus the size: a height of 400 and a size
    // of 7 give 407.
    const int lastRow = canvas->height() + steps.size;
    // Draws straight onto the canvas, reading from Picture3. The callback only reports progress
    // and returns nothing, so unlike the turn it offers no way to stop.
    Rotation::Shake(canvas->drawing(), fx->Picture3->picture(), steps, [&](int y) {
        fx->lblStatus->setText(Rotation::shakeStatus(y, lastRow));
        canvas->update();
    });
    canvas->update();
    fx->lblStatus->clear();
    QApplication::restoreOverrideCursor();
}

// With no turn running, cancel stays as it came. During a turn the first request only stops the
// work; the later unload from ctbOk_Click passes through here again, finds the flag at 0 and is
// let by.
void frmFlip::Form_QueryUnload(bool& cancel, int)
{
    if (!rotating())
        return;
    // Ok's handler closes this window once the stopped turn returns.
    cancel = true;
    stopRotation();
}
