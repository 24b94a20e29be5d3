/*
 * Lets the user choose an hour, a minute and an action, then waits out of the way until the clock
 * shows that time and sounds an alarm, runs a program or shuts the system down. Two pages fill the
 * same window: Picture1 for the setup and Picture2 for the armed alarm. cmdStart_Click arms it by
 * starting Timer, and Timer running is what the other methods take as a waiting alarm. T1 and T2
 * hold the time as text, written through the scroll bars by mouse and keyboard alike.
 * mayEndProgram and mayClose ask the user before a waiting alarm is lost.
 */
#include "shell/alarm/formAlarme.h"

#include "platform/controls/FormResizer.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/TrayIcon.h"
#include "platform/controls/ZOrder.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"
#include "platform/services/Programs.h"
#include "platform/services/Shutdown.h"
#include "shared/modShared.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace {

const QString kTitle = QStringLiteral("Corvane Alarme");

// Takes the size as a double and uses setPointSizeF because the design has fractional sizes such
// as 10.5 and 13.5.
QFont fontOf(const QString& family, double points, bool bold = false, bool italic = false)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Sets the background and text roles in pairs because labels and frames paint with Window and
// WindowText, while the text box paints with Base and Text. The automatic fill is needed as well:
// without it a child label or frame lets its parent show through.
void colours(QWidget* w, const QColor& back, const QColor& text)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Read from the application's palette, not from a widget's, since colours() overwrites widget
// palettes and tmrHilight_Timer needs a fixed colour to compare with.
QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

} // namespace

// While true, mayEndProgram and mayClose let the program end without asking. EndingAgreed sets and
// restores it, so that one answer covers a whole shutdown sequence.
bool formAlarme::s_endingAgreed = false;

formAlarme::formAlarme()
{
    setObjectName(QStringLiteral("formAlarme"));
    setCaption(QStringLiteral("AlarDraskel"));
    // A fixed single border without a maximise button. The minimise button
    // stays: a waiting alarm that is the program's last window waits
    // minimised, and a desktop may refuse to minimise a window without one.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Fmt::twips(DesignWidth), Fmt::twips(DesignHeight));
    // cmdStart_Click passes this same icon to the tray, so the fallback matters there as well as
    // in the title bar.
    const QIcon icon(Paths::inProgramFolder(QStringLiteral("alarme.ico")));
    setWindowIcon(icon.isNull() ? style()->standardIcon(QStyle::SP_MessageBoxInformation) : icon);

    // Setup page.
    Picture1 = makeControl<QFrame>(this, "Picture1", twipsRect(0, 0, DesignWidth, DesignHeight));
    Picture1->setAutoFillBackground(true);
    fraTime = makeControl<QGroupBox>(Picture1, "fraTime", twipsRect(120, 60, 4185, 1335));
    fraTime->setTitle(QStringLiteral("Horário"));
    const QFont timeFont = fontOf(QStringLiteral("Arial"), 10.5, false, true);
    T1 = makeControl<QLineEdit>(fraTime, "T1", twipsRect(480, 300, 735, 420));
    T2 = makeControl<QLineEdit>(fraTime, "T2", twipsRect(1545, 300, 735, 420));
    for (QLineEdit* t : {T1, T2}) {
        // Read-only, so the text comes only from Form_Load and the scroll bar handlers and is a
        // plain number without a leading zero. Timer_Timer relies on that when it compares
        // strings.
        t->setReadOnly(true);
        t->setMaxLength(2);
        t->setFont(timeFont);
        t->setAlignment(Qt::AlignCenter);
        QPalette p = t->palette();
        p.setColor(QPalette::Text, QColor(0, 128, 0));
        t->setPalette(p);
    }
    Label2 = makeControl<QLabel>(fraTime, "Label2", twipsRect(1245, 210, 285, 540));
    Label2->setText(QStringLiteral(":"));
    Label2->setFont(fontOf(QStringLiteral("Arial"), 24, true));
    Label2->setAlignment(Qt::AlignCenter);
    HScroll1 = makeControl<QScrollBar>(fraTime, "HScroll1", twipsRect(480, 780, 735, 255));
    HScroll2 = makeControl<QScrollBar>(fraTime, "HScroll2", twipsRect(1545, 780, 735, 255));
    HScroll1->setOrientation(Qt::Horizontal);
    HScroll2->setOrientation(Qt::Horizontal);
    // One step past each end, so the change handler can wrap around.
    HScroll1->setRange(-1, 24);
    HScroll2->setRange(-1, 60);
    cmdStart = makeControl<QPushButton>(fraTime, "cmdStart", twipsRect(2640, 270, 1335, 405));
    cmdStart->setText(QStringLiteral("&Iniciar"));
    // Not auto-default: outside a QDialog such a button drops its default
    // mark when Tab passes over it, and Enter would no longer start.
    cmdStart->setDefault(true);
    cmdsair = makeControl<QPushButton>(fraTime, "cmdsair", twipsRect(2640, 750, 1335, 405));
    cmdsair->setText(QStringLiteral("&Sair"));

    fraAction = makeControl<QGroupBox>(Picture1, "fraAction", twipsRect(120, 1440, 4185, 1095));
    fraAction->setTitle(QStringLiteral("Ação"));
    optAlarm = makeControl<QRadioButton>(fraAction, "optAlarm", twipsRect(120, 255, 1800, 255));
    optAlarm->setText(QStringLiteral("Alarme."));
    optAlarm->setChecked(true);
    optApp = makeControl<QRadioButton>(fraAction, "optApp", twipsRect(120, 525, 1800, 255));
    optApp->setText(QStringLiteral("Rodar Aplicativo."));
    optShut = makeControl<QRadioButton>(fraAction, "optShut", twipsRect(120, 795, 2100, 255));
    optShut->setText(QStringLiteral("Desligar o Sistema."));
    chkBeep = makeControl<QCheckBox>(fraAction, "chkBeep", twipsRect(2280, 255, 900, 255));
    chkBeep->setText(QStringLiteral("Som"));
    chkBeep->setChecked(true);
    txtApp = makeControl<QLineEdit>(fraAction, "txtApp", twipsRect(2040, 525, 1560, 285));
    cmdApp = makeControl<QPushButton>(fraAction, "cmdApp", twipsRect(3660, 525, 405, 285));
    cmdApp->setText(QStringLiteral("..."));
    // Matches optAlarm being checked at the start. The option handlers hang on clicked, which
    // setChecked does not emit, so the first state has to be set by hand.
    cmdApp->setEnabled(false);

    Frame1 = makeControl<QGroupBox>(Picture1, "Frame1", twipsRect(120, 2580, 4185, 1110));
    txTexto = makeControl<TextBox>(Frame1, "txTexto", twipsRect(60, 120, 4065, 930));
    txTexto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txTexto->setFont(fontOf(QStringLiteral("Arial"), 10.5, true));
    colours(txTexto, Qt::black, Qt::white);
    txTexto->setPlainText(QStringLiteral("Digite Aqui o Compromisso."));
    // Tab leaves the reminder for the next control; Enter sets the alarm here too.
    txTexto->setTabChangesFocus(true);
    txTexto->installEventFilter(this);
    // The hour and the minute take the arrows and Page Up/Down; the bars
    // under them are for the mouse.
    for (QLineEdit* t : {T1, T2})
        t->installEventFilter(this);
    for (QScrollBar* s : {HScroll1, HScroll2}) {
        s->setFocusPolicy(Qt::NoFocus);
        s->setPageStep(10);
    }
    // Replaces the 10 from the loop for the hours. eventFilter reads pageStep too, so Page Up
    // moves six hours or ten minutes.
    HScroll1->setPageStep(6);

    // Armed page, over the whole window.
    Picture2 = makeControl<QFrame>(this, "Picture2", twipsRect(0, 0, DesignWidth, DesignHeight));
    Picture2->setAutoFillBackground(true);
    Picture3 = makeControl<QFrame>(Picture2, "Picture3", twipsRect(120, 120, 4185, 2295));
    colours(Picture3, Qt::black, Qt::white);
    txtmain = makeControl<QLabel>(Picture3, "txtmain", twipsRect(60, 60, 4065, 2175));
    txtmain->setAlignment(Qt::AlignCenter);
    txtmain->setWordWrap(true);
    txtmain->setFont(fontOf(QStringLiteral("Sans Serif"), 13.5));
    colours(txtmain, Qt::black, Qt::white);
    lblHora = makeControl<QLabel>(Picture2, "lblHora", twipsRect(120, 2520, 4185, 495));
    lblHora->setAlignment(Qt::AlignCenter);
    lblHora->setFont(fontOf(QStringLiteral("Sans Serif"), 13.5));
    colours(lblHora, Qt::black, QColor(0, 128, 0));
    cmdDisable = makeControl<QPushButton>(Picture2, "cmdDisable", twipsRect(1545, 3165, 1335, 450));
    cmdDisable->setText(QStringLiteral("&Desligar"));

    // Both pages cover the same rectangle and Qt puts the later sibling on top, so the stacking is
    // set explicitly. From here on cmdStart_Click and cmdDisable_Click change pages by raising one
    // of them; neither page is hidden.
    ZOrder::asDesigned({Picture1, Picture2});

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // One tick a second against a match that lasts a whole minute, so a few late or lost ticks do
    // not miss the alarm.
    Timer->setInterval(1000);
    tmrHilight = new QTimer(this);
    tmrHilight->setObjectName(QStringLiteral("tmrHilight"));
    tmrHilight->setInterval(500);
    IconTray1 = new TrayIcon(this);
    IconTray1->setObjectName(QStringLiteral("IconTray1"));
    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));

    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(HScroll2, &QScrollBar::valueChanged, this, [this] { HScroll2_Change(); });
    for (QLineEdit* t : {T1, T2})
        connect(t, &QLineEdit::textChanged, this, [this] { cmdStart->setEnabled(true); });
    connect(optAlarm, &QRadioButton::clicked, this, [this] { optAlarm_Click(); });
    connect(optApp, &QRadioButton::clicked, this, [this] { optApp_Click(); });
    connect(optShut, &QRadioButton::clicked, this, [this] { optShut_Click(); });
    connect(chkBeep, &QCheckBox::clicked, this, [this] { chkBeep_Click(); });
    connect(cmdApp, &QPushButton::clicked, this, [this] { cmdApp_Click(); });
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(cmdDisable, &QPushButton::clicked, this, [this] { cmdDisable_Click(); });
    connect(cmdsair, &QPushButton::clicked, this, [this] { cmdsair_Click(); });
    connect(Timer, &QTimer::timeout, this, [this] { Timer_Timer(); });
    connect(tmrHilight, &QTimer::timeout, this, [this] { tmrHilight_Timer(); });
    connect(IconTray1, &TrayIcon::leftClick, this, [this] { IconTray1_LeftClick(); });
    connect(&SystemShutdown::service(), &SystemShutdown::Service::failed, this, &formAlarme::shutdownFailed);
    // Looks the alarm up at each call instead of capturing this, so the guard can stay registered
    // after the form is gone; with no alarm loaded it lets the window close.
    FormRegistry::instance().setLastShownGuard([](Form& closing) {
        formAlarme* alarm = Forms::loaded<formAlarme>();
        return !alarm || alarm->mayClose(closing);
    });
}

formAlarme::~formAlarme() = default;

void formAlarme::Form_Load()
{
    Resize1->setEnabled(true);
    m_sound = true;
    const QTime now = Clock::time();
    // The fields are written directly as well as through the bars: a bar already standing at the
    // wanted value, such as 0 at midnight, emits no change and would leave its field empty.
    T1->setText(QString::number(now.hour()));
    T2->setText(QString::number(now.minute()));
    HScroll1->setValue(T1->text().toInt());
    HScroll2->setValue(T2->text().toInt());
    txtmain->setEnabled(true);
    // Centred on the screen.
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Leaves cancel untouched, so this window does not refuse its own unloading; the question about a
// waiting alarm is asked earlier, by mayClose or mayEndProgram.
void formAlarme::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel)
    // The alarm ends with the window.
    Timer->stop();
    tmrHilight->stop();
    IconTray1->remove();
    Resize1->setEnabled(false);
}

// Handles keys for T1, T2 and the reminder box and passes everything else to Form. Keys with
// Shift, Ctrl or Alt are not taken; the keypad flag is masked out so that keypad arrows and Enter
// still count.
bool formAlarme::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return Form::eventFilter(watched, e);
    const auto* key = static_cast<QKeyEvent*>(e);
    QScrollBar* bar = watched == T1 ? HScroll1 : watched == T2 ? HScroll2 : nullptr;
    if (bar && !(key->modifiers() & ~Qt::KeypadModifier)) {
        int step = 0;
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Right: step = 1; break;
        case Qt::Key_Down:
        case Qt::Key_Left: step = -1; break;
        case Qt::Key_PageUp: step = bar->pageStep(); break;
        case Qt::Key_PageDown: step = -bar->pageStep(); break;
        default: break;
        }
        if (step != 0) {
            // Past an end a page stops at the end first; from the end the
            // next step wraps around, as the bar's own arrow does.
            const int last = bar->maximum() - 1;
            const int now = bar->value();
            // With hours, last is 23 and a page is 6: from 20, Page Up gives 26 and stops at 23,
            // and pressing it again goes to 0. From 3, Page Down gives -3 and stops at 0, then
            // goes to 23.
            int next = now + step;
            if (next > last)
                next = now == last ? 0 : last;
            else if (next < 0)
                next = now == 0 ? last : 0;
            // Setting the bar is enough, as its change handler writes the field.
            bar->setValue(next);
            return true;
        }
    }
    // Enter sets the alarm from the reminder box as from any other field; a
    // new line there is Shift+Enter.
    if (watched == txTexto && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && !(key->modifiers() & ~Qt::KeypadModifier)) {
        // The key is consumed even when cmdStart is disabled, so Enter never adds a line to the
        // reminder.
        if (cmdStart->isEnabled() && cmdStart->isVisibleTo(this))
            cmdStart->click();
        return true;
    }
    return Form::eventFilter(watched, e);
}

// The bar's two extra positions stand for wrapping: 24 becomes 0 and -1 becomes 23. The inner
// setValue runs this handler again with the corrected value, and that second run writes T1; the
// return keeps 24 or -1 from reaching the field.
void formAlarme::HScroll1_Change()
{
    const int v = HScroll1->value();
    if (v == 24) {
        HScroll1->setValue(0);
        return;
    }
    if (v == -1) {
        HScroll1->setValue(23);
        return;
    }
    T1->setText(QString::number(v));
}

// Wraps like the hours, with 60 becoming 0 and -1 becoming 59. The hour is not carried along.
void formAlarme::HScroll2_Change()
{
    const int v = HScroll2->value();
    if (v == 60) {
        HScroll2->setValue(0);
        return;
    }
    if (v == -1) {
        HScroll2->setValue(59);
        return;
    }
    T2->setText(QString::number(v));
}

// The three option handlers only switch which controls are usable. The action itself is read from
// the radio buttons when the time comes, in Timer_Timer.
void formAlarme::optAlarm_Click()
{
    txtmain->setEnabled(true);
    chkBeep->setEnabled(true);
    cmdApp->setEnabled(false);
}

void formAlarme::optApp_Click()
{
    cmdApp->setEnabled(true);
    cmdApp->setFocus();
    txtmain->setEnabled(false);
    chkBeep->setEnabled(false);
}

void formAlarme::optShut_Click()
{
    txtmain->setEnabled(false);
    chkBeep->setEnabled(false);
    cmdApp->setEnabled(false);
}

void formAlarme::chkBeep_Click()
{
    m_sound = chkBeep->isChecked();
}

void formAlarme::cmdApp_Click()
{
    FileDialogRequest request;
    request.filter = QStringLiteral("Applications (*)|*|Scripts (*.sh)|*.sh|");
    request.fileName = m_lastFile;
    const QString chosen = Dialogs::openFile(this, request);
    // A cancel keeps the dialog's previous file name.
    if (!chosen.isEmpty())
        m_lastFile = chosen;
    txtApp->setText(m_lastFile);
    cmdStart->setFocus();
}

QString formAlarme::trayTip() const
{
    QString action;
    if (optShut->isChecked())
        action = QStringLiteral("Desligar Sistema às  ");
    else if (optAlarm->isChecked())
        action = QStringLiteral("Disparar Alarme às  ");
    else if (optApp->isChecked())
        action = QStringLiteral("Rodar Aplicativo às  ");
    return QStringLiteral("Corvane Alarme  /  ") + action + T1->text() + QStringLiteral(" : ") + T2->text();
}

// Arms the alarm. The reminder and the time are copied to the armed page at this moment. No date
// is kept, so a time already past waits for the next day: at 14:30, an alarm for 14:00 fires
// tomorrow, while one for 14:30 fires at the next tick.
void formAlarme::cmdStart_Click()
{
    setCaption(QStringLiteral("Ativado"));
    Timer->start();
    ZOrder::bringToFront(Picture2);
    txtmain->setText(txTexto->toPlainText());
    lblHora->setText(T1->text() + QStringLiteral(" : ") + T2->text());
    IconTray1->setIcon(windowIcon());
    IconTray1->setTip(trayTip());
    IconTray1->add();
    cmdStart->setEnabled(false);
    // Last, once the tray icon is in place, since the window may be hidden here and the icon is
    // then a way back to it.
    stepAside();
}

void formAlarme::stepAside()
{
    // Hidden while another window is in sight: it waits on its own, and
    // without a notification area the agenda's or the clock's alarm command
    // shows it again. The last window in sight waits on the task bar.
    if (FormRegistry::instance().isLastShown(*this))
        showMinimized();
    else
        hide();
}

// Stays true after a sounded alarm until it is switched off, because that branch of Timer_Timer
// leaves Timer running. A form already unloading no longer counts.
bool formAlarme::isWaiting() const
{
    return Timer->isActive() && !isUnloading();
}

// Pads only the minute: T1 "9" and T2 "5" give "9:05".
QString formAlarme::alarmTime() const
{
    return T1->text() + QLatin1Char(':') + QStringLiteral("%1").arg(T2->text().toInt(), 2, 10, QLatin1Char('0'));
}

// The box belongs to the window being closed, as the alarm's own may be hidden. Cancel is the
// default button, so a hasty Enter keeps the alarm.
bool formAlarme::askToEnd(QWidget* asking)
{
    const int answer = Dialogs::msgBox(
        asking, QStringLiteral("Um alarme está ativado para %1. Fechar assim mesmo?").arg(alarmTime()),
        Msg::OKCancel | Msg::Question | Msg::DefaultButton2, kTitle);
    return answer == Msg::OK;
}

// For callers about to end the whole program. Returns true without asking when no alarm is loaded,
// none is waiting, or the ending is already agreed; otherwise the user's answer decides.
bool formAlarme::mayEndProgram(QWidget* asking)
{
    formAlarme* alarm = Forms::loaded<formAlarme>();
    if (!alarm || !alarm->isWaiting() || s_endingAgreed)
        return true;
    return alarm->askToEnd(asking);
}

// Saves the earlier value instead of assuming false, so scopes can nest: an inner one restores
// true, and only the outermost brings back false.
formAlarme::EndingAgreed::EndingAgreed()
    : m_was(s_endingAgreed)
{
    s_endingAgreed = true;
}

formAlarme::EndingAgreed::~EndingAgreed()
{
    s_endingAgreed = m_was;
}

// Called through the guard set in the constructor, with the window that wants to close. Closing
// the alarm itself needs no question here. A true answer only permits the close; unloading the
// alarm is left to the delayed check below.
bool formAlarme::mayClose(Form& closing)
{
    if (&closing == this || !isWaiting() || s_endingAgreed)
        return true;
    if (!askToEnd(&closing))
        return false;
    // The program ends with that window, and the alarm with it; when the
    // window stays after all (its own close refused), so does the alarm.
    QPointer<formAlarme> self(this);
    // Delayed to the next turn of the event loop because the other window is still open while this
    // method runs. By then the close has succeeded or been refused, and the alarm unloads only if
    // it is itself out of sight and no other form remains visible.
    QTimer::singleShot(0, this, [self] {
        if (!self || self->isVisible())
            return;
        for (Form* f : FormRegistry::instance().forms())
            if (f != self && f->isVisible() && !f->isUnloading())
                return;
        self->unload();
    });
    return true;
}

// Serves both ways of waiting: showNormal undoes the minimised state, which show() alone would
// keep, and show() brings back a hidden window.
void formAlarme::showAgain()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void formAlarme::Timer_Timer()
{
    const QTime now = Clock::time();
    // Compares text with text, so both sides must be unpadded: 9:05 is "9" and "5". The match
    // holds for the whole minute, and while Timer runs the branch below is entered at every tick
    // of it.
    if (T1->text() != QString::number(now.hour()) || T2->text() != QString::number(now.minute()))
        return;
    if (optAlarm->isChecked()) {
        showAgain();
        IconTray1->remove();
        // Blinks the armed page until cmdDisable_Click or Form_Unload stops it.
        tmrHilight->start();
        cmdStart->setEnabled(true);
        // May have been left disabled by an earlier cmdDisable_Click or program run, and it is the
        // button that silences this alarm.
        cmdDisable->setEnabled(true);
        if (m_sound)
            modShared::PlayAlarmSound();
    } else if (optApp->isChecked()) {
        // Stopped first, so a failure is told once, not at every tick.
        Timer->stop();
        QString why;
        if (!Programs::run(txtApp->text(), &why)) {
            // Returns at once because failed() has already removed the icon, shown the window and
            // enabled cmdDisable; the lines below are for a successful start.
            failed(QStringLiteral("Ocorreu um erro no Programa."), why);
            return;
        }
        IconTray1->remove();
        cmdDisable->setEnabled(false);
    } else if (optShut->isChecked()) {
        // Timer is not stopped in this branch: shutdownFailed takes a stopped Timer to mean that
        // the request was not this window's and would drop the report.
        IconTray1->remove();
        modShared::ShutDownSystem();
    }
}

// Stops Timer before the message box opens, so that no tick fires the action again while the box
// waits for an answer. Afterwards the window is shown with cmdDisable usable, which leads back to
// the setup page.
void formAlarme::failed(const QString& what, const QString& reason)
{
    Timer->stop();
    Dialogs::msgBox(this, what + QStringLiteral("\n\n") + reason, Msg::Critical | Msg::OKOnly, kTitle);
    IconTray1->remove();
    showAgain();
    cmdDisable->setEnabled(true);
}

void formAlarme::shutdownFailed(const QString& reason)
{
    // Only the request of an armed shut-down is this window's to tell.
    if (!Timer->isActive() || !optShut->isChecked())
        return;
    failed(QStringLiteral("Não foi possível desligar o sistema."), reason);
}

// Keeps no flag: the label's present background tells which half of the blink comes next. Label
// and frame change together so that the frame's border does not stay behind in the other colour.
void formAlarme::tmrHilight_Timer()
{
    const QColor face = buttonFace();
    if (txtmain->palette().color(QPalette::Window) == face) {
        colours(txtmain, Qt::black, Qt::white);
        colours(Picture3, Qt::black, Qt::white);
    } else {
        colours(txtmain, face, Qt::black);
        colours(Picture3, face, Qt::black);
    }
}

// Undoes the arming and returns to the setup page. The time, the reminder and the chosen action
// are kept, so cmdStart can arm the same alarm again.
void formAlarme::cmdDisable_Click()
{
    setCaption(QStringLiteral("Desativado"));
    Timer->stop();
    tmrHilight->stop();
    cmdStart->setEnabled(true);
    cmdDisable->setEnabled(false);
    ZOrder::bringToFront(Picture1);
}

// Only brings the window back; Timer keeps running, so the alarm stays armed until cmdDisable is
// pressed.
void formAlarme::IconTray1_LeftClick()
{
    showAgain();
    IconTray1->remove();
    cmdDisable->setEnabled(true);
}

void formAlarme::cmdsair_Click()
{
    unload();
}
