/*
 * Builds and drives a window that shows the period of a daily cycle in force at a given time, with
 * its text, a weekly table and an information page. The constructor creates the controls; loading
 * looks up the present moment, and the first activation with a host switches to the host's mode. A
 * lookup takes its input from the hidden boxes txtHora and txtDayweek, so a caller fills them
 * before ShowCurrentPeriod. That method reopens the shared connection, which showText then reuses
 * for single texts. The text page and the table share one rectangle and are switched by stacking
 * order.
 */
#include "plugins/cycle/Form1.h"

#include "plugins/cycle/CycleLookup.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/Controls3D.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/ToolBar.h"
#include "platform/controls/ZOrder.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Design.h"
#include "platform/forms/Paths.h"
#include "platform/services/Help.h"
#include "platform/services/Mail.h"
#include "platform/services/Settings.h"
#include "platform/services/Shell.h"

#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

// What the window showed after each lookup and mode change; off unless
// asked for (QT_LOGGING_RULES), so the processes' tests can follow it.
Q_LOGGING_CATEGORY(lcCycle, "corvane.ciclo", QtWarningMsg)

namespace {

// These two words are both display text and protocol: they caption the options and lblcompromisso,
// and they are compared with the host's txtStatus. Changing one also changes which host modes are
// recognised.
const QString kAgenda = QStringLiteral("Agenda");
const QString kAgora = QStringLiteral("Agora");
// While txtStatus holds this marker, Form_Activate leaves the host alone; any other text there
// lets the next activation read the host's mode.
const QString kApplied = QStringLiteral("Text1");

QLabel* valueLabel(QWidget* parent, const char* name, const QRect& r)
{
    auto* l = makeControl<QLabel>(parent, name, r);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    // A child label lets its parent show through by default, so without this the black Window
    // colour would not be painted.
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, QColor(0, 255, 0));
    l->setPalette(pal);
    return l;
}

QLabel* blueLabel(QWidget* parent, const char* name, const QRect& r, const QString& text = {})
{
    auto* l = makeControl<QLabel>(parent, name, r);
    l->setText(text);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(pal);
    return l;
}

QLineEdit* hiddenText(QWidget* parent, const char* name)
{
    return makeHidden<QLineEdit>(parent, name);
}

} // namespace

Form1::Form1()
{
    setObjectName(QStringLiteral("Form1"));
    setMainWindow(true);
    setCaption(QStringLiteral("O Ciclo Diário dos 7 Períodos"));
    setHelpContextId(6);
    // The hints are named one by one so that the title bar has a close button but none to minimise
    // or maximise.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(Paths::inProgramFolder(QStringLiteral("ciclo.ico"))));
    // Design sizes are in twips, 1/1440 of an inch: at 96 dpi a pixel is 15 twips, and 7425 by
    // 5415 becomes 495 by 361 pixels.
    resize(Fmt::twips(DesignWidth), Fmt::twips(DesignHeight));

    buildTopBar();
    buildLeftColumn();
    buildPages();
    buildBottomBar();

    txtStatus = hiddenText(this, "txtStatus");
    txtHora = hiddenText(this, "txtHora");
    txtDayweek = hiddenText(this, "txtDayweek");
    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));

    const QPixmap hand(Paths::inProgramFolder(QStringLiteral("mao.ico")));
    // A missing or unreadable picture gives a null pixmap, and the stock pointing hand takes its
    // place. Otherwise the point that clicks is pixel 10, 1 of the picture.
    m_hand = hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand, 10, 1);
}

Form1::~Form1() = default;

void Form1::buildTopBar()
{
    Picture1 = makeControl<QFrame>(this, "Picture1", twipsRect(0, 0, DesignWidth, 870));
    lblcompromisso = valueLabel(Picture1, "lblcompromisso", twipsRect(60, 60, 2055, 345));
    lbldata = blueLabel(Picture1, "lbldata", twipsRect(60, 480, 1020, 285));
    lbldata->setAlignment(Qt::AlignCenter);
    lblhora = blueLabel(Picture1, "lblhora", twipsRect(1095, 480, 1020, 285));
    lblhora->setAlignment(Qt::AlignCenter);
    // Lies over the space of the three labels above, so either the picture or the labels should be
    // visible. ctbInfo_Click shows it and hides them; ctbTabela_Click and ctbVoltar_Click do the
    // reverse.
    Image1 = makeControl<QLabel>(Picture1, "Image1", twipsRect(60, 45, 2055, 780));
    Image1->setAlignment(Qt::AlignCenter);
    // The pixmap is already scaled to fit with its proportions kept; letting the label scale it
    // again would stretch it to the full rectangle.
    Image1->setScaledContents(false);
    const QPixmap picture(Paths::inProgramFolder(QStringLiteral("ciclolivro.jpg")));
    if (!picture.isNull())
        Image1->setPixmap(picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Image1->hide();

    // The period panel, in the highlight-text colour.
    Picture2 = makeControl<QFrame>(Picture1, "Picture2", twipsRect(2175, 45, 5190, 780));
    Picture2->setFrameShape(QFrame::StyledPanel);
    Picture2->setAutoFillBackground(true);
    QPalette pal = Picture2->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::HighlightedText));
    Picture2->setPalette(pal);
    Label2 = blueLabel(Picture2, "Label2", twipsRect(90, 255, 900, 285), QStringLiteral("Período"));
    lblPeriodo = valueLabel(Picture2, "lblPeriodo", twipsRect(1020, 210, 600, 360));
    QFont big = lblPeriodo->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    lblPeriodo->setFont(big);
    Label4 = valueLabel(Picture2, "Label4", twipsRect(1800, 210, 1260, 360));
    Label6 = makeControl<QLabel>(Picture2, "Label6", twipsRect(3120, 255, 420, 285));
    Label6->setText(QStringLiteral("às"));
    Label6->setAlignment(Qt::AlignCenter);
    Label5 = valueLabel(Picture2, "Label5", twipsRect(3600, 210, 1260, 360));
    // Covers nearly the whole period panel, so it stays hidden until ctbInfo_Click hides the
    // period labels beneath it.
    Label1 = makeControl<QLabel>(Picture2, "Label1", twipsRect(90, 60, 5010, 660));
    QFont heading(QStringLiteral("Serif"));
    heading.setStyleHint(QFont::Serif);
    heading.setItalic(true);
    heading.setPointSize(18);
    Label1->setFont(heading);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setText(InstallationSettings::instance().organization().libraryHeading);
    Label1->hide();
}

void Form1::buildLeftColumn()
{
    // Each row holds the address of the member to fill, so one loop can create the button and
    // store it. The tops are 420 apart, with a wider gap after ctbVoltar: it ends at 1800 + 390 =
    // 2190, Line3D1 sits at 2235 and ctbHelp starts at 2310.
    struct Tool { ToolButton** member; const char* name; const char* caption; const char* picture; int top; };
    const Tool tools[] = {
        {&ctbInfo, "ctbInfo", "Informação", "info.ico", 960},
        {&ctbTabela, "ctbTabela", "Tabela", "tabela.ico", 1380},
        {&ctbVoltar, "ctbVoltar", "Voltar", "voltar.ico", 1800},
        {&ctbHelp, "ctbHelp", "Ajuda", "ajuda.ico", 2310},
        {&ctbMail, "ctbMail", "e-Mail", "enviar.ico", 2730},
        {&ctbEntidade, "ctbEntidade", "", "entidade.ico", 3150},
    };
    for (const Tool& t : tools) {
        *t.member = makeControl<ToolButton>(this, t.name, twipsRect(60, t.top, 2055, 390));
        (*t.member)->setCaption(QString::fromUtf8(t.caption));
        (*t.member)->setPicture(QIcon(Paths::inProgramFolder(QLatin1String(t.picture))));
        (*t.member)->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    // The table leaves this caption empty because the name comes from the installation's settings.
    // ctbEntidade_MouseExit puts the same name back after the pointer has replaced it with the web
    // address.
    ctbEntidade->setCaption(InstallationSettings::instance().organization().shortName);
    // There is nothing to go back from at the start. ctbInfo_Click enables both this button and
    // ctbMail, ctbTabela_Click only this one, and ctbVoltar_Click disables both again.
    ctbVoltar->setEnabled(false);
    ctbMail->setEnabled(false);
    ctbMail->setCursor(m_hand);
    Line3D1 = makeControl<Line3D>(this, "Line3D1", twipsRect(60, 2235, 2055, 30));
    Line3D2 = makeControl<Line3D>(this, "Line3D2", twipsRect(60, 3585, 2055, 30));

    // Two options drawn as push buttons with red captions; either may be unselected.
    auto option = [this](const char* name, const QString& caption, int top) {
        auto* b = makeControl<QPushButton>(this, name, twipsRect(60, top, 2055, 390));
        b->setText(caption);
        b->setCheckable(true);
        QPalette pal = b->palette();
        // Red while usable; a disabled option greys out as any button does.
        pal.setColor(QPalette::Active, QPalette::ButtonText, Qt::red);
        // The inactive group needs its own colour, or the caption would lose its red whenever
        // another window has the focus.
        pal.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::red);
        b->setPalette(pal);
        return b;
    };
    Option1 = option("Option1", kAgenda, 3660);
    Option2 = option("Option2", kAgora, 4080);
    Option1->setEnabled(false);

    connect(ctbInfo, &ToolButton::clicked, this, [this] { ctbInfo_Click(); });
    connect(ctbTabela, &ToolButton::clicked, this, [this] { ctbTabela_Click(); });
    connect(ctbVoltar, &ToolButton::clicked, this, [this] { ctbVoltar_Click(); });
    connect(ctbHelp, &ToolButton::clicked, this, [this] { ctbHelp_Click(); });
    connect(ctbMail, &ToolButton::clicked, this, [this] { ctbMail_Click(); });
    connect(ctbEntidade, &ToolButton::clicked, this, [this] { ctbEntidade_Click(); });
    connect(ctbEntidade, &ToolButton::mouseEnter, this, [this] { ctbEntidade_MouseEnter(); });
    connect(ctbEntidade, &ToolButton::mouseExit, this, [this] { ctbEntidade_MouseExit(); });
    connect(Option1, &QPushButton::clicked, this, [this] { Option1_Click(); });
    connect(Option2, &QPushButton::clicked, this, [this] { Option2_Click(); });
}

void Form1::buildPages()
{
    // Both pages get this same rectangle, so whichever is in front hides the other. Bringing a
    // page to the front is all it takes to switch, and the covered page keeps its content.
    const QRect area = twipsRect(2175, 900, 5220, 4095);
    PictRC = makeControl<QFrame>(this, "PictRC", area);
    txtRc2 = makeControl<RichTextBox>(PictRC, "txtRc2", QRect(QPoint(0, 0), area.size()));
    txtRc2->setReadOnly(true);

    picTabela = makeControl<QFrame>(this, "picTabela", area);
    picTabela->setFrameShape(QFrame::StyledPanel);
    picTabela->setAutoFillBackground(true);
    // The table's grid in twips, relative to picTabela. The cell of day 3 in slot 2 starts at 1440
    // + 2 * 525 = 2490 across and 420 + 2 * 480 = 1380 down; the seven columns end at 5115, inside
    // the page's width of 5220.
    constexpr int left = 1440, top = 420, cellW = 525, cellH = 480, rowCaptionW = 1320;
    Label7 = makeControl<QLabel>(picTabela, "Label7", twipsRect(60, 60, rowCaptionW, 330));
    Label7->setText(QStringLiteral("Horário"));
    Label7->setAlignment(Qt::AlignCenter);
    QFont bold = Label7->font();
    bold.setBold(true);
    Label7->setFont(bold);
    // Weekdays count from 1, as CycleLookup takes them, while the control arrays count from 0,
    // hence the day - 1 in positions and indexes.
    for (int day = 1; day <= 7; ++day) {
        auto* caption = makeControl<QLabel>(picTabela, "lblDia", twipsRect(left + (day - 1) * cellW, 60, cellW, 330));
        caption->setText(CycleLookup::weekdayCaption(day));
        caption->setAlignment(Qt::AlignCenter);
        caption->setFont(bold);
        lblDia.add(day - 1, caption);
    }
    for (int slot = 0; slot < CycleLookup::SlotCount; ++slot) {
        auto* caption = makeControl<QLabel>(picTabela, "lblHorario", twipsRect(60, top + slot * cellH, rowCaptionW, cellH));
        caption->setText(CycleLookup::slotCaption(slot));
        caption->setAlignment(Qt::AlignCenter);
        lblHorario.add(slot, caption);
        for (int day = 1; day <= 7; ++day) {
            auto* cell = makeControl<QLabel>(picTabela, "lbciclo",
                                             twipsRect(left + (day - 1) * cellW, top + slot * cellH, cellW, cellH));
            // The letter is more than a caption: lbciclo_Click reads it back from the cell and
            // uses it as the key of the text to show.
            cell->setText(QString(CycleLookup::tableLetter(day, slot)));
            cell->setAlignment(Qt::AlignCenter);
            cell->setFrameShape(QFrame::Box);
            cell->setFont(bold);
            cell->setCursor(Qt::PointingHandCursor);
            // A QLabel has no clicked signal, so the form watches each cell's events and
            // eventFilter turns a left button release into lbciclo_Click.
            cell->installEventFilter(this);
            // Slot 2 on day 3 gets index 2 * 7 + 3 - 1 = 16. Seven cells to a slot keep the
            // indexes unique and without gaps.
            lbciclo.add(slot * 7 + day - 1, cell);
        }
    }
    ZOrder::asDesigned({PictRC, picTabela});
}

void Form1::buildBottomBar()
{
    // The bar starts at 5415 - 390 = 5025, just below the pages, which end at 900 + 4095 = 4995. A
    // taller page area would run under it.
    ctbBar = makeControl<ToolBar>(this, "ctbBar", twipsRect(0, DesignHeight - 390, DesignWidth, 390));
    ZazedTBButton1 = makeControl<ToolButton>(ctbBar, "ZazedTBButton1", twipsRect(30, 15, 1050, 360));
    ZazedTBButton1->setCaption(QStringLiteral("Halvorn"));
    ZazedTBButton1->setCursor(m_hand);
    ZazedTBSeparator1 = makeControl<ToolSeparator>(ctbBar, "ZazedTBSeparator1", twipsRect(1110, 15, 90, 360));
    lblStatus = blueLabel(ctbBar, "lblStatus", twipsRect(1260, 60, 5400, 270));
    cmdFechar = makeControl<ToolButton>(ctbBar, "cmdFechar", twipsRect(DesignWidth - 420, 15, 360, 360));
    cmdFechar->setPicture(QIcon(Paths::inProgramFolder(QStringLiteral("sair.ico"))));
    connect(ZazedTBButton1, &ToolButton::clicked, this, [this] { ZazedTBButton1_Click(); });
    connect(cmdFechar, &ToolButton::clicked, this, [this] { cmdFechar_Click(); });
    connect(cmdFechar, &ToolButton::mouseEnter, this, [this] { lblStatus->setText(QStringLiteral("Fechar")); });
    connect(cmdFechar, &ToolButton::mouseExit, this, [this] { lblStatus->clear(); });
}

void Form1::Form_Load()
{
    Resize1->setEnabled(true);
    // The design is recorded once all controls exist and before applyNow resizes them, so that the
    // measures kept are the original ones.
    Resize1->recordDesign();
    Resize1->applyNow();
    Option1->setEnabled(false);
    lblcompromisso->setText(kAgora);
    // The hidden boxes must be filled before the lookup, which reads its time and weekday from
    // them. The window therefore opens on the present moment, whatever mode the host turns out to
    // be in.
    fillNow();
    ShowCurrentPeriod();
    // Later lookups stay silent; an unusable book at the start is told to the host.
    if (!m_connection.isOpen())
        m_loadError = m_connection.lastError();
    Help::setHelpFile(Paths::programFolder() + QStringLiteral("/Corvane.hlp"));
    Help::installF1Handler();
}

void Form1::Form_Activate()
{
    // The host's mode once after each Run, at the first activation after it.
    if (txtStatus->text() != kApplied && objHost) {
        ApplyHostMode();
        // Set whatever ApplyHostMode achieved, so a host that could not be read is not asked again
        // at every activation.
        txtStatus->setText(kApplied);
    }
}

void Form1::hostStored()
{
    // A zero delay runs the check once control is back in the event loop, and passing this as
    // context drops it if the window is destroyed first. If an activation has already applied the
    // mode, the marker in txtStatus makes the second call do nothing.
    QTimer::singleShot(0, this, [this] {
        qCDebug(lcCycle) << "hospedeiro guardado; janela ativa:" << isActiveWindow();
        if (isActiveWindow())
            Form_Activate();
    });
}

void Form1::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel)
    Resize1->setEnabled(false);
    m_connection.close();
    // Replaces the closed connection with a new object, so the form no longer holds on to the one
    // from the last lookup.
    m_connection = Database();
}

// Null and empty differ for the callers: null means that the host gave no answer, and
// ApplyHostMode then changes nothing, while an empty date or time is an answer and leads to the
// present moment.
std::optional<QString> Form1::readHost(const QString& member)
{
    if (!objHost)
        return std::nullopt;
    QString why;
    auto value = objHost->read(member, &why);
    if (!value)
        qCDebug(lcCycle) << "hospedeiro ilegível:" << member << why;
    return value;
}

void Form1::fillNow()
{
    // The clock is read once, so date, time and weekday belong to the same instant; separate
    // readings around midnight could pair one day's date with the next day's time.
    const QDateTime now = Clock::now();
    lbldata->setText(Fmt::date(now.date()));
    lblhora->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
    txtHora->setText(lblhora->text());
    txtDayweek->setText(QString::number(CycleLookup::weekdayNumber(now.date())));
}

// A click has already toggled a checkable button by the time its handler runs. Setting both states
// here keeps the chosen option down even when it was down before, and releases the other.
void Form1::selectOption(QPushButton* option)
{
    Option1->setChecked(option == Option1);
    Option2->setChecked(option == Option2);
}

// Looks up the period for the time in txtHora and the weekday in txtDayweek, whoever filled them,
// then shows its letter, its limits and its text. A book that does not open, a time or weekday
// that cannot be parsed, or no matching period ends the method before any label is written.
void Form1::ShowCurrentPeriod()
{
    // A fresh connection for every lookup; the pages read through it too.
    m_connection.close();
    m_connection = Database::openBook(QStringLiteral("cadastro.mdb"));
    if (!m_connection.isOpen()) {
        qCDebug(lcCycle) << "sem banco:" << m_connection.lastError();
        return;
    }
    const auto time = Fmt::parseTime(txtHora->text());
    bool isNumber = false;
    const int weekday = txtDayweek->text().toInt(&isNumber);
    if (!time || !isNumber)
        return;
    const auto period = CycleLookup::findPeriod(m_connection, *time, weekday);
    if (!period)
        return;
    // A period without a letter leaves the label as it is, and the text further down is looked up
    // by what the label then holds.
    if (!period->letter.isEmpty())
        lblPeriodo->setText(period->letter);
    Label4->setText(period->start.toString(QStringLiteral("HH:mm:ss")));
    Label5->setText(period->finish.toString(QStringLiteral("HH:mm:ss")));
    const auto text = CycleLookup::periodText(m_connection, lblPeriodo->text());
    if (!text)
        return;
    txtRc2->setTextRTF(*text);
    // Reached only when every step has succeeded. The values are taken from the labels, so the log
    // tells what the window shows and not what was asked for.
    qCDebug(lcCycle).noquote() << QStringLiteral("período %1 %2 %3 %4 %5-%6")
                                      .arg(lblcompromisso->text(), lbldata->text(), lblhora->text(), lblPeriodo->text(),
                                           Label4->text(), Label5->text());
}

// Only the two known words have an effect; any other status leaves the display alone. Option1 ends
// up enabled only in the "Agenda" mode with both a date and a time present, since otherwise there
// is no appointment for it to show.
void Form1::ApplyHostMode()
{
    const auto status = readHost(QStringLiteral("txtStatus"));
    if (!status)
        return;
    qCDebug(lcCycle).noquote() << QStringLiteral("modo do hospedeiro: %1").arg(*status);
    if (*status == kAgenda) {
        const auto date = readHost(QStringLiteral("lbldata"));
        const auto time = readHost(QStringLiteral("txtHora"));
        if (!date || !time)
            return;
        if (!date->isEmpty() && !time->isEmpty()) {
            Option1->setEnabled(true);
            Option1_Click();
        } else {
            Option2_Click();
            Option1->setEnabled(false);
        }
    } else if (*status == kAgora) {
        Option2_Click();
        Option1->setEnabled(false);
    }
}

void Form1::showPeriodLabels(bool timesToo)
{
    // lbciclo_Click hides these labels because a table cell has no date or time; choosing an
    // option makes them meaningful again.
    for (QWidget* w : {lblcompromisso, lbldata, lblhora})
        w->show();
    if (timesToo)
        for (QWidget* w : {Label4, Label5, Label6})
            w->show();
}

void Form1::Option1_Click()
{
    selectOption(Option1);
    showPeriodLabels(true);
    lblcompromisso->setText(kAgenda);
    // The host is read again at each click, so the option follows the appointment selected there
    // now, not the one found at activation.
    const auto dateText = readHost(QStringLiteral("lbldata"));
    const auto timeText = readHost(QStringLiteral("txtHora"));
    if (!dateText || !timeText)
        return;
    // The agenda shows its dates as dd/mm/yyyy whatever the desktop's own order.
    const auto date = Fmt::parseDate(*dateText);
    if (!date)
        return;
    lbldata->setText(*dateText);
    lblhora->setText(*timeText);
    txtHora->setText(*timeText);
    // The weekday comes from the appointment's date, not from today. The lookup needs it together
    // with the time, because the table gives each weekday its own column of periods.
    txtDayweek->setText(QString::number(CycleLookup::weekdayNumber(*date)));
    ShowCurrentPeriod();
}

// Takes the time at the moment of the call. No timer moves the display on, so a later period
// appears only after another click or lookup.
void Form1::Option2_Click()
{
    selectOption(Option2);
    showPeriodLabels(true);
    lblcompromisso->setText(kAgora);
    fillNow();
    ShowCurrentPeriod();
}

// Shows the text stored under a letter without touching the period labels. It uses the connection
// left open by the last ShowCurrentPeriod; when that is closed or has no such text, the page keeps
// what it had.
void Form1::showText(const QString& letter)
{
    if (!m_connection.isOpen())
        return;
    if (const auto text = CycleLookup::periodText(m_connection, letter))
        txtRc2->setTextRTF(*text);
}

void Form1::ctbInfo_Click()
{
    // The information page is stored like the period texts and is fetched by the letter R through
    // the same lookup.
    showText(QStringLiteral("R"));
    Label1->setText(InstallationSettings::instance().organization().libraryHeading);
    Label1->show();
    Image1->show();
    // The table may be in front when the button is pressed, and the new text would stay hidden
    // behind it.
    ZOrder::bringToFront(PictRC);
    for (QWidget* w : {lblcompromisso, lbldata, lblhora, Label2, lblPeriodo, Label4, Label5, Label6})
        w->hide();
    ctbMail->setEnabled(true);
    ctbVoltar->setEnabled(true);
    // The options would refill labels that are now hidden. ctbVoltar_Click enables them again as
    // the host's mode allows.
    Option1->setEnabled(false);
    Option2->setEnabled(false);
}

void Form1::ctbTabela_Click()
{
    ZOrder::bringToFront(picTabela);
    for (QWidget* w : {lblcompromisso, lbldata, lblhora})
        w->show();
    Image1->hide();
    Label1->hide();
    ctbVoltar->setEnabled(true);
}

void Form1::lbciclo_Click(int index)
{
    QLabel* cell = lbciclo(index);
    // An index without a control gives null, and the display is left untouched.
    if (!cell)
        return;
    lblPeriodo->setText(cell->text());
    ZOrder::bringToFront(PictRC);
    showText(cell->text());
    Label2->show();
    lblPeriodo->show();
    // A cell stands for a letter and not for a moment, so the date, the time and the period's
    // limits would be left over from an earlier lookup. For the same reason neither option stays
    // selected.
    for (QWidget* w : {lblcompromisso, lbldata, lblhora, Label1, Label4, Label5, Label6})
        w->hide();
    Option1->setChecked(false);
    Option2->setChecked(false);
}

void Form1::ctbVoltar_Click()
{
    // A host that cannot be read skips only the new lookup; the steps after this block still bring
    // back the text page and its labels.
    if (const auto status = readHost(QStringLiteral("txtStatus"))) {
        const bool agenda = *status == kAgenda;
        std::optional<QString> date, time;
        if (agenda) {
            // These reads only decide which branch to take, as Option1_Click reads both values
            // again itself. They are not needed in the "Agora" mode, where the clock supplies
            // everything.
            date = readHost(QStringLiteral("lbldata"));
            time = readHost(QStringLiteral("txtHora"));
        }
        if (agenda && date && time && !date->isEmpty() && !time->isEmpty()) {
            Option1_Click();
            Option1->setEnabled(true);
            Option2->setEnabled(true);
        } else if (*status == kAgora || (agenda && date && time)) {
            // The present moment, whichever option is selected.
            lblcompromisso->setText(kAgora);
            // Same order as in Option2_Click, but without selectOption, so the checked state of
            // the buttons does not change.
            fillNow();
            ShowCurrentPeriod();
            Option1->setEnabled(false);
            Option2->setEnabled(true);
        }
    }
    ctbMail->setEnabled(false);
    ZOrder::bringToFront(PictRC);
    ctbVoltar->setEnabled(false);
    Image1->hide();
    Label1->hide();
    for (QWidget* w : {lblcompromisso, lbldata, lblhora, Label2, lblPeriodo, Label4, Label5, Label6})
        w->show();
}

void Form1::ctbHelp_Click()
{
    Help::pressF1(this);
}

void Form1::ctbMail_Click()
{
    // Clears the hand that ctbEntidade_MouseEnter may have set on the whole window, before another
    // program comes to the front.
    unsetCursor();
    const auto org = InstallationSettings::instance().organization();
    Mail::Message message;
    // An address the settings garbled is left out; the user addresses the mail.
    if (org.mailAddress.contains(QLatin1Char('@')) && !org.mailAddress.contains(QLatin1Char(' ')))
        message.to << org.mailAddress;
    message.subject = QStringLiteral("Informações");
    message.body = org.mailBody;
    // A message no mail program takes is told, never passed over.
    Mail::composeFrom(this, message);
}

void Form1::ctbEntidade_MouseEnter()
{
    const QString address = InstallationSettings::instance().organization().webAddress;
    // With no address in the settings the name stays, so the button is never left without its
    // caption by an empty value.
    if (!address.isEmpty())
        ctbEntidade->setCaption(address);
    // The cursor is set on the form, not on the button, so it lasts until ctbEntidade_MouseExit or
    // a click handler removes it.
    setCursor(m_hand);
}

void Form1::ctbEntidade_MouseExit()
{
    ctbEntidade->setCaption(InstallationSettings::instance().organization().shortName);
    unsetCursor();
}

void Form1::ctbEntidade_Click()
{
    unsetCursor();
    // Only a web address is opened: an empty or garbled setting does nothing.
    Shell::openWebAddress(InstallationSettings::instance().organization().webAddress);
}

void Form1::ZazedTBButton1_Click()
{
    Shell::openWebAddress(InstallationSettings::instance().makerAddress());
}

void Form1::cmdFechar_Click()
{
    unload();
}

bool Form1::eventFilter(QObject* watched, QEvent* e)
{
    // The type is tested first because the cast to QMouseEvent is valid only for mouse events.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        // The index is negative for an object that is not a table cell, and the event then goes on
        // to the base class. A handled release returns true, which keeps it from the label itself.
        const int index = lbciclo.indexOf(watched);
        if (index >= 0) {
            lbciclo_Click(index);
            return true;
        }
    }
    return Form::eventFilter(watched, e);
}
