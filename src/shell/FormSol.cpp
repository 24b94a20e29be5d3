/*
 * Builds and runs the program's main bar, from which the books, the companion programs, the
 * plug-ins and the reminders are opened. Loading it prepares the day key, counts the reminders and
 * fills the plug-in menu; reminders that are due wait on a flag until the bar is on screen. A
 * timer rolls the credits through a small viewport, and a book can borrow the bar to show them,
 * which changes what the exit button does. Leaving closes the windows in a set order and ends the
 * program only when none is left.
 */
#include "shell/FormSol.h"

#include "platform/controls/Controls3D.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/ZOrder.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Application.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"
#include "platform/ipc/Endpoint.h"
#include "platform/ipc/StartProgram.h"
#include "platform/ipc/WindowDirectory.h"
#include "platform/services/Help.h"
#include "platform/services/Settings.h"
#include "shell/Analogo.h"
#include "shell/alarm/formAlarme.h"
#include "shell/Reminders.h"
#include "shell/frmLembrete.h"
#include "pluginhost/modPlugin.h"
#include "agenda/formAgenda.h"
#include "contacts/formContatos.h"
#include "finance/formContabil.h"
#include "shared/modShared.h"
#include "platform/forms/Design.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <utility>

#include <algorithm>

namespace {

QIcon picture(const char* name)
{
    return QIcon(Paths::inProgramFolder(QString::fromLatin1(name)));
}

const char* const kCredits =
    "Corvane\n"
    "Organizador pessoal\n\n"
    "Agenda, contatos e contabilidade pessoal num só lugar, "
    "com diário, navegador de imagens, calculadora e complementos.\n\n"
    "Desenvolvimento\n"
    "Equipe Halvorn\n\n"
    "Agradecimentos\n"
    "A todos que usam, testam e sugerem melhorias.\n\n"
    "Seus dados ficam no seu computador, protegidos por senha.\n\n"
    "Obrigado por usar o Corvane!";

} // namespace

// Without a system frame there is no title bar to drag, so eventFilter moves the window by its
// Label2 heading.
FormSol::FormSol()
{
    setObjectName(QStringLiteral("FormSol"));
    setMainWindow(true);
    setWindowFlag(Qt::FramelessWindowHint);
    setCaption(QString());
    setHelpContextId(1);
    buildControls();
    // Centres the window in the area the desktop leaves free; with no screen the position is left
    // to the system.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The order of creation matters: a later child lies above its earlier siblings. What is made
// before Frame1 is therefore covered by it, and moving those lines below it would bring the work
// controls into view.
void FormSol::buildControls()
{
    // The parts below must add up to this size in twips: Frame1 takes 5385 of the height and the
    // bottom toolbar 450, which makes 5835; the panel takes 4695 of the width and the launcher
    // column 720, which makes 5415.
    setFixedSize(Fmt::twips(5415), Fmt::twips(5835));
    // With tracking on, mouseMoveEvent also comes while no button is held, so it can reset the
    // pointer.
    setMouseTracking(true);

    // Hidden work controls lie behind the frame.
    txtStatus = makeHidden<QLineEdit>(this, "txtStatus");
    txtStatus->setText(QStringLiteral("Agora"));
    lblNick = makeHidden<QLabel>(this, "lblNick");
    FileListHidden = makeHidden<QListWidget>(this, "FileListHidden");
    Text2 = makeHidden<QLineEdit>(this, "Text2");
    Text3 = makeHidden<QLineEdit>(this, "Text3");
    cmdHelp = new QPushButton(QStringLiteral("&A"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setGeometry(twipsRect(60, 60, 300, 300));
    // It lies behind the frame: its Alt letter works, Tab passes it by.
    cmdHelp->setFocusPolicy(Qt::NoFocus);
    connect(cmdHelp, &QPushButton::clicked, this, &FormSol::cmdHelp_Click);
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(QPixmap(Paths::inProgramFolder(QStringLiteral("mao.ico"))));
    Image2->setGeometry(twipsRect(120, 120, 480, 480));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(0, 0, 5415, 5385));
    Frame1->setStyleSheet(QStringLiteral("QFrame#Frame1 { background: black; }"));
    Frame1->setAutoFillBackground(true);

    // Header
    Picture3 = new QWidget(Frame1);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    Picture3->setGeometry(twipsRect(0, 0, 5415, 900));
    Picture3->setStyleSheet(QStringLiteral("background: black;"));
    Image1 = new QLabel(Picture3);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Fmt::twips(90), Fmt::twips(90), 40, 40);
    Image1->setPixmap(QPixmap(Paths::inProgramFolder(QStringLiteral("emblema.ico"))));
    // A QLabel has no clicked signal, so eventFilter turns a press on the picture into
    // Image1_Click.
    Image1->installEventFilter(this);
    // Label4 is the shadow of Label2: the same text, 30 twips to the right and 15 down. It is made
    // first to lie underneath, and the transparent background of Label2 lets it show through.
    Label4 = new QLabel(QStringLiteral("Halvorn"), Picture3);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(twipsRect(900 + 30, 60 + 15, 2400, 420));
    Label4->setStyleSheet(QStringLiteral("color: silver; font-size: 16pt; font-weight: bold;"));
    Label2 = new QLabel(QStringLiteral("Halvorn"), Picture3);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twipsRect(900, 60, 2400, 420));
    Label2->setStyleSheet(QStringLiteral("color: white; font-size: 16pt; font-weight: bold; background: transparent;"));
    Label2->installEventFilter(this);
    Label5 = new QLabel(QStringLiteral("Seu dia em ordem"), Picture3);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(twipsRect(3300, 120, 2040, 300));
    Label5->setStyleSheet(QStringLiteral("color: #e0c060;"));
    Label3 = new QLabel(QStringLiteral("agenda · contatos · finanças"), Picture3);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(twipsRect(3300, 480, 2040, 300));
    Label3->setStyleSheet(QStringLiteral("color: silver;"));

    // Panel with the credits viewport and the clock
    Picture1 = new QWidget(Frame1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twipsRect(0, 900, 4695, 4485));
    Picture1->setStyleSheet(QStringLiteral("background: black;"));
    Picture2 = new QWidget(Picture1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(twipsRect(630, 600, 3432, 1620));
    Picture2->setStyleSheet(QStringLiteral("background: black;"));
    // The credits text is taller than Picture2, which clips it as a child. Rolling the credits
    // means moving this whole widget, so its own scroll bars stay off.
    Text1 = new QTextEdit(Picture2);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setStyleSheet(QStringLiteral("color: white; background: black;"));
    Text1->setAlignment(Qt::AlignHCenter);
    Text1->setPlainText(QString::fromUtf8(kCredits));
    // Alignment belongs to the paragraphs under the selection, so the new text has to be selected
    // as a whole before it is centred. Moving the cursor to the start afterwards drops the
    // selection, which would otherwise stay highlighted.
    Text1->selectAll();
    Text1->setAlignment(Qt::AlignHCenter);
    Text1->moveCursor(QTextCursor::Start);
    Text1->setFocusPolicy(Qt::NoFocus);
    // The logo is made after Text1 and fills the viewport, so while it is visible it covers the
    // credits. startCredits hides it and Timer1_Timer shows it again.
    Label1 = new QLabel(Picture2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, 0, Fmt::twips(3432), Fmt::twips(1620));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setPixmap(QPixmap(Paths::inProgramFolder(QStringLiteral("logo.jpg"))));
    setText1Top(CreditsStartTop);
    Analogo1 = new Analogo(Picture1);
    // Leaves 150 twips between the clock and the panel's right and bottom edges: left is 4695 -
    // 510 - 150 = 4035, top is 4485 - 480 - 150 = 3855.
    Analogo1->move(Fmt::twips(4695 - 510 - 150), Fmt::twips(4485 - 480 - 150));

    // Launcher column
    ScrollBox1 = new QScrollArea(Frame1);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setGeometry(twipsRect(4695, 900, 720, 4485));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to its buttons, not to the box around them.
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    auto* column = new QWidget;
    column->setStyleSheet(QStringLiteral("background: #202020;"));
    struct Launcher { int index; const char* picture; const char* hint; };
    // The order of the rows is the order on screen, while the index is the case number in
    // ctbButton_Click and the key of the hints in ctbButton_MouseEnter. A new launcher needs an
    // unused index in all three places; the numbers need not be consecutive.
    const Launcher launchers[] = {
        {0, "agenda.ico", "Agenda / Calendário"}, {1, "contatos.ico", "Contatos"},
        {4, "diario.ico", "Diário e Notas..."},   {5, "imagens.ico", "Zavadeviv"},
        {6, "contabilidade.ico", "Contabilidade"}, {2, "plugins.ico", "PlugIns"},
        {7, "lembretes.ico", "Configurar Lembretes"},
    };
    int top = 60;
    for (const Launcher& l : launchers) {
        auto* b = new ToolButton(column);
        b->setObjectName(QStringLiteral("ctbButton_%1").arg(l.index));
        b->setPicture(picture(l.picture));
        b->setIconSize(QSize(32, 32));
        b->setGeometry(twipsRect(60, top, 555, 555));
        b->setToolTip(QString());
        ctbButton.add(l.index, b);
        // Each button is 555 high with a gap of 60. Seven of them bring top from 60 to 4365, so
        // the column becomes 4425 high and fits the 4485 of the box without scrolling; an eighth
        // would make it scroll.
        top += 615;
    }
    column->setFixedSize(Fmt::twips(700), Fmt::twips(top + 60));
    // The column was made without a parent; the scroll area takes ownership of it here, and of the
    // buttons with it.
    ScrollBox1->setWidget(column);
    ctbButton.on(&ToolButton::clicked, [this](int i) { ctbButton_Click(i); });
    ctbButton.on(&ToolButton::mouseEnter, [this](int i) { ctbButton_MouseEnter(i); });
    ctbButton.on(&ToolButton::mouseExit, [this](int i) { ctbButton_MouseExit(i); });

    // Bottom toolbar
    ZazedTBBar1 = new ToolBar(this);
    ZazedTBBar1->setObjectName(QStringLiteral("ZazedTBBar1"));
    ZazedTBBar1->setGeometry(twipsRect(0, 5385, 5415, 450));
    Lblstatus = new QLabel(ZazedTBBar1);
    Lblstatus->setObjectName(QStringLiteral("Lblstatus"));
    Lblstatus->setAlignment(Qt::AlignCenter);
    Lblstatus->setGeometry(twipsRect(1500, 60, 3800, 330));
    ZazedTBBar1->setStatusLabel(Lblstatus);
    auto makeBar = [this](const char* name, const char* pic, int left) {
        auto* b = new ToolButton(ZazedTBBar1);
        b->setObjectName(QString::fromLatin1(name));
        b->setPicture(picture(pic));
        b->setIconSize(QSize(20, 20));
        b->setGeometry(twipsRect(left, 30, 390, 390));
        b->setStatusLabel(Lblstatus);
        return b;
    };
    ctbLembretes = makeBar("ctbLembretes", "info.ico", 60);
    ctbLembretes->setHint(QStringLiteral("Info"));
    ctbAjuda = makeBar("ctbAjuda", "ajuda.ico", 480);
    ctbAjuda->setHint(QStringLiteral("Ajuda"));
    // This button gets no fixed hint, because its text depends on AboutOpenedFromBook.
    // ctbSair_MouseEnter writes it each time.
    ctbSair = makeBar("ctbSair", "sair.ico", 900);
    connect(ctbLembretes, &ToolButton::clicked, this, &FormSol::ctbLembretes_Click);
    connect(ctbAjuda, &ToolButton::clicked, this, &FormSol::ctbajuda_Click);
    connect(ctbSair, &ToolButton::clicked, this, &FormSol::ctbSair_Click);
    connect(ctbSair, &ToolButton::mouseEnter, this, &FormSol::ctbSair_MouseEnter);
    connect(ctbSair, &ToolButton::mouseExit, Lblstatus, &QLabel::clear);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &FormSol::Timer1_Timer);

    mnuAllPlugins = new QMenu(QStringLiteral("Go!"), this);
    // Its entries are the plug-in menu array the plug-in host fills by name.
    mnuAllPlugins->setObjectName(QStringLiteral("mnuplugin"));
    QAction* heading = mnuAllPlugins->addAction(QStringLiteral("Lista de Plugins:"));
    // The heading is entry 0 and the separator entry 1, so entries added after them start at 2.
    // mnuPlugin_Click relies on this order when it turns a position into a plug-in.
    heading->setData(QString());
    mnuAllPlugins->addSeparator();
    connect(mnuAllPlugins, &QMenu::triggered, this, [this](QAction* a) {
        mnuPlugin_Click(int(mnuAllPlugins->actions().indexOf(a)));
    });

    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));
}

// The position is kept in twips and not read back from the widget, so rounding to pixels does not
// add up over the many steps of the credits.
void FormSol::setText1Top(int twips)
{
    m_text1Top = twips;
    Text1->setGeometry(Fmt::twips(72), Fmt::twips(twips), Fmt::twips(3288), Fmt::twips(4500));
}

// The order of the steps counts: the flags are cleared first, then the day key and the database
// path are set, because CountReminders reads both and sets the flags anew. Clearing them later
// would lose the reminders.
void FormSol::Form_Load()
{
    BusyPointer hourglass;
    modShared::RemindersAutoShown = false;
    Help::setHelpFile(Paths::programFolder() + QStringLiteral("/Corvane.hlp"));
    Help::installF1Handler();
    Resize1->setEnabled(true);
    QFont small = Label3->font();
    small.setPointSize(6);
    Label3->setFont(small);

    modShared::HasBirthdaysToday = modShared::HasPayablesToday = false;
    modShared::HasReceivablesToday = modShared::HasOverdueBills = false;
    modShared::AboutOpenedFromBook = false;
    BuildTodayDayMonth();
    m_databasePath = Paths::inProgramFolder(QStringLiteral("cadastro.mdb"));
    // The plug-ins come up while the reminders are counted.
    modPlugin::StartPlugins();
    CountReminders();
    // Sign texts for a book made before they shipped.
    LoadPluginMenu();
}

void FormSol::BuildTodayDayMonth()
{
    // For 5 March the key is "05/03/": Text3 receives the month "03" and Text2 the whole key,
    // which CountReminders reads back as its search pattern.
    const QString key = modShared::todayKey(Clock::today());
    Text3->setText(key.mid(3, 2));
    Text2->setText(key);
}

// Books are windows of this program and open through Forms, while the diary and the picture
// browser are started as separate programs. An index without a case only clears the status text.
void FormSol::ctbButton_Click(int index)
{
    switch (index) {
    case 0: Forms::get<formAgenda>().showModeless(Forms::OwnsItself); break;
    case 1: Forms::get<formContatos>().showModeless(Forms::OwnsItself); break;
    case 2: mnuAllPlugins->popup(ctbButton(2)->popupPoint()); break;
    case 4:
        Lblstatus->clear();
        Ipc::startProgram(QStringLiteral("diario"), Ipc::WindowMode::MinimizedFocus);
        break;
    case 5:
        Lblstatus->clear();
        Ipc::startProgram(QStringLiteral("portfolio"), Ipc::WindowMode::MinimizedFocus);
        break;
    case 6: Forms::get<formContabil>().showModeless(Forms::OwnsItself); break;
    case 7: openReminderSettings(); break;
    default: break;
    }
    Lblstatus->clear();
}

void FormSol::CountReminders()
{
    // The bar keeps this connection until the program ends. A missing password
    // or a damaged file leaves every reminder off; the bar starts all the same.
    m_db = Database::openInstalled(m_databasePath);
    // Key and date are read once, so all four counts speak of the same day even if midnight passes
    // between them.
    const QString key = Text2->text();
    const QDate today = Clock::today();
    using Reminders::Query;
    modShared::HasBirthdaysToday = Reminders::count(m_db, Query::Birthdays, key, today) > 0;
    modShared::HasPayablesToday = Reminders::count(m_db, Query::PayablesToday, key, today) > 0;
    modShared::HasReceivablesToday = Reminders::count(m_db, Query::ReceivablesToday, key, today) > 0;
    modShared::HasOverdueBills = Reminders::count(m_db, Query::Overdue, key, today) > 0;
    if (modShared::HasBirthdaysToday || modShared::HasPayablesToday || modShared::HasReceivablesToday
        || modShared::HasOverdueBills) {
        modShared::RemindersAutoShown = true;
        auto& lembrete = Forms::get<frmLembrete>();
        // The date is appended to the title already there, so a second pass over the same window
        // would show it twice.
        lembrete.FraHoje->setTitle(lembrete.FraHoje->title() + QStringLiteral("  ") + Fmt::date(today));
        ZOrder::bringToFront(lembrete.FraHoje);
        // Shown once the bar is up: a window shown before it loses the
        // keyboard to the bar when the desktop maps the bar.
        m_remindersWaiting = true;
    }
}

void FormSol::showEvent(QShowEvent* e)
{
    Form::showEvent(e);
    // A desktop that gives the new bar no focus still gets the reminders.
    if (m_remindersWaiting)
        QTimer::singleShot(RemindersFallbackMs, this, &FormSol::showRemindersAtStart);
}

// Activation comes again whenever the user returns to the bar; the flag limits this to the start,
// when reminders are still waiting.
void FormSol::Form_Activate()
{
    // Queued, so the desktop has finished activating the bar when the
    // reminders ask for the keyboard.
    if (m_remindersWaiting)
        QTimer::singleShot(0, this, &FormSol::showRemindersAtStart);
}

void FormSol::showRemindersAtStart()
{
    // showEvent and Form_Activate may both have queued a call. The exchange reads and clears the
    // flag in one step, so the first call to arrive does the work and later ones return here.
    if (!std::exchange(m_remindersWaiting, false) || isUnloading())
        return;
    // Closed or answered meanwhile (the settings button, a close of all): nothing to show.
    auto* lembrete = Forms::loaded<frmLembrete>();
    if (!lembrete || lembrete->isUnloading() || lembrete->isVisible())
        return;
    // Shown at start by no window of the user's: it lives on its own, and
    // it takes the keyboard from the bar.
    lembrete->showModeless(Forms::OwnsItself);
    lembrete->activateWindow();
}

// Uses the same window as the start-up reminders, with the settings frame brought forward instead
// of today's. Here the bar is passed as its owner, unlike at the start.
void FormSol::openReminderSettings()
{
    auto& lembrete = Forms::get<frmLembrete>();
    ZOrder::bringToFront(lembrete.FraConfig);
    lembrete.ctbok->setCaption(QStringLiteral("OK"));
    lembrete.showModeless(this);
}

void FormSol::LoadPluginMenu()
{
    // A plug-in that fails stops the listing; the bar starts all the same.
    modPlugin::LoadPlugins(*this);
}

void FormSol::mnuPlugin_Click(int index)
{
    // Position 0 is the heading and -1 means the action was not found in the menu. With two
    // plug-ins the valid positions are 2 and 3, as 1 is the separator.
    if (index <= 0)
        return;
    const QList<QAction*> entries = mnuAllPlugins->actions();
    if (index >= entries.size() || entries[index]->isSeparator())
        return;
    modPlugin::RunPlugin(entries[index]->data().toString(), *this);
}

void FormSol::ctbButton_MouseEnter(int index)
{
    static const QMap<int, QString> hints = {
        {0, QStringLiteral("Agenda / Calendário")}, {1, QStringLiteral("Contatos")},
        {2, QStringLiteral("PlugIns")},            {4, QStringLiteral("Diário e Notas...")},
        {5, QStringLiteral("Zavadeviv")},          {6, QStringLiteral("Contabilidade")},
        {7, QStringLiteral("Configurar Lembretes")},
    };
    // An index missing from the map yields an empty string, which clears the status text.
    Lblstatus->setText(hints.value(index));
}

void FormSol::ctbButton_MouseExit(int)
{
    Lblstatus->clear();
}

// May be called while the credits are rolling: the text goes back to its start position and the
// running timer simply starts over.
void FormSol::startCredits()
{
    setText1Top(CreditsStartTop);
    Label1->hide();
    Timer1->start();
}

void FormSol::ctbLembretes_Click()
{
    startCredits();
}

void FormSol::Image1_Click()
{
    startCredits();
}

// The "&A" caption makes Alt+A end up here, so the credits can also be started from the keyboard.
void FormSol::cmdHelp_Click()
{
    Image1_Click();
}

// The flag turns the exit button into an "Ok" that sends the bar to the back instead of ending the
// program; ctbSair_Click clears it.
void FormSol::startCreditsFromBook()
{
    startCredits();
    modShared::AboutOpenedFromBook = true;
    // The bar is a main window: it comes forward on its own.
    showModeless(Forms::OwnsItself);
}

void FormSol::ctbajuda_Click()
{
    Help::pressF1(this);
    Lblstatus->clear();
}

void FormSol::ctbSair_MouseEnter()
{
    Lblstatus->setText(modShared::AboutOpenedFromBook ? QStringLiteral("Ok") : QStringLiteral("Fechar"));
}

// Has two roles. After a book has opened the credits, it only moves the text out of sight, puts
// the bar behind the other windows and keeps everything running. Otherwise it ends the program,
// provided the alarm and every window agree.
void FormSol::ctbSair_Click()
{
    if (modShared::AboutOpenedFromBook) {
        setText1Top(CreditsOutOfSight);
        lower();
        modShared::AboutOpenedFromBook = false;
        return;
    }
    // An alarm that waits ends with the program: asked once, here.
    if (!formAlarme::mayEndProgram(this))
        return;
    // Must stay a named variable: it then lives until the function returns and covers both
    // FecharForms and endProgram, where a temporary would be gone at the end of this line.
    const formAlarme::EndingAgreed agreed;
    FecharForms();
    // A window that stayed (a book that could not store what it holds has
    // said why) keeps the program, and the bar with it.
    if (!FormRegistry::instance().forms().isEmpty())
        return;
    endProgram(0);
}

// Runs five times a second and moves the text up by CreditsStep. The logo returns once the text is
// above CreditsLogoBack, and the timer stops at CreditsEnd.
void FormSol::Timer1_Timer()
{
    setText1Top(m_text1Top - CreditsStep);
    if (m_text1Top < CreditsLogoBack)
        Label1->show();
    if (m_text1Top <= CreditsEnd)
        Timer1->stop();
}

void FormSol::showForAnotherStart(Ipc::WindowMode mode)
{
    // Whether the bar was in sight has to be settled before Forms::get, which may load it. A
    // minimized start then leaves a visible bar as it is, while any other start brings it forward.
    const FormSol* was = Forms::loaded<FormSol>();
    const bool inSight = was && !was->isUnloading() && was->isVisible();
    FormSol& bar = Forms::get<FormSol>();
    if (mode == Ipc::WindowMode::MinimizedFocus) {
        if (!inSight)
            bar.showMinimized();
        return;
    }
    bar.showModeless(Forms::OwnsItself);
}

void FormSol::answerLaterStarts()
{
    // The mode is captured by value because the handler has already returned when the queued call
    // runs.
    Ipc::setForwardHandler([](Ipc::WindowMode mode) {
        // After the answer: loading the bar runs its start-up road, which
        // may ask the user something, and the other start waits only for
        // the answer.
        QTimer::singleShot(0, qApp, [mode] { showForAnotherStart(mode); });
        return true;
    });
}

void FormSol::FecharForms()
{
    auto& registry = FormRegistry::instance();
    // Every window says first whether it can go: a book that cannot store
    // what it holds has said why, and nothing goes.
    if (!registry.settleAll())
        return;
    // A waiting alarm goes only after all the others: when one stays after
    // all, the alarm waits on with the program.
    formAlarme* waiting = Forms::loaded<formAlarme>();
    // An alarm that is not waiting gets no special place and is closed in the loop like any other
    // window.
    if (waiting && !waiting->isWaiting())
        waiting = nullptr;
    // The list is read again on each pass, since unloading a window changes it and may take others
    // along. An iterator kept across unload could point at a window that no longer exists.
    for (;;) {
        const QList<Form*>& forms = registry.forms();
        Form* next = nullptr;
        for (auto it = forms.crbegin(); it != forms.crend() && !next; ++it)
            if (*it != waiting)
                next = *it;
        if (!next)
            break;
        // Stops at the first window that refuses or is still registered afterwards. Without the
        // second test the loop would pick the same window forever.
        if (!next->unload() || registry.forms().contains(next))
            return;
    }
    if (waiting)
        waiting->unload();
}

// The cancel flag is left untouched, so the bar raises no objection here; the related programs are
// asked to close along with it.
void FormSol::Form_Unload(bool&)
{
    CloseSiblingPrograms();
}

void FormSol::CloseSiblingPrograms()
{
    static const char* const captions[] = {"salmos", "Vezevu", "Zavadeviv", "album", "e-Lumbrel", "lumbrel", "Calculadora"};
    for (const char* caption : captions)
        Ipc::postCloseToCaption(QString::fromLatin1(caption));
}

// Handles dragging by the heading and the click on the emblem; returning true keeps these events
// from the labels themselves.
bool FormSol::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Label2) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            m_dragging = true;
            m_dragOrigin = static_cast<QMouseEvent*>(e)->position().toPoint();
            return true;
        case QEvent::MouseMove:
            if (m_dragging) {
                const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
                // Positions are relative to Label2, which travels with the window, so the offset
                // from the press point is the distance still to go. Pressed at (40, 10) and now at
                // (55, 12), the window moves by (15, 2), and the pointer is over (40, 10) of the
                // label again.
                move(x() + p.x() - m_dragOrigin.x(), y() + p.y() - m_dragOrigin.y());
            }
            return true;
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            return true;
        default:
            break;
        }
    } else if (watched == Image1 && e->type() == QEvent::MouseButtonPress) {
        Image1_Click();
        return true;
    }
    return Form::eventFilter(watched, e);
}

void FormSol::mouseMoveEvent(QMouseEvent* e)
{
    unsetCursor();
    Form::mouseMoveEvent(e);
}
