// The sky panel of the agenda: moon phase of the shown date, season and sign
// of today, and the daily-cycle picture that opens the plug-in menu.
#include "agenda/formAgenda.h"

#include "agenda/CalendarComputations.h"
#include "agenda/Frmastros.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Links.h"
#include "shared/modShared.h"
#include "platform/forms/Design.h"

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace {
QLabel* picture(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    l->setAlignment(Qt::AlignCenter);
    // Hover hints need the pointer's moves without a button held.
    l->setMouseTracking(true);
    return l;
}
}

void formAgenda::buildSkyPanel()
{
    // The panel itself is tracked too: a move over its bare ground is what tells that the pointer
    // has left a picture.
    Picture1->setMouseTracking(true);
    Picture1->installEventFilter(this);
    Image5 = picture(Picture1, "Image5", twipsRect(4065, 1860, 480, 480));
    Image4 = picture(Picture1, "Image4", twipsRect(4455, 1140, 480, 480));
    Image3 = picture(Picture1, "Image3", twipsRect(3675, 1140, 480, 480));
    Image1 = picture(Picture1, "Image1", twipsRect(4065, 150, 480, 480));
    lbllua = new QLabel(Picture1);
    lbllua->setObjectName(QStringLiteral("lbllua"));
    lbllua->setGeometry(twipsRect(3450, 690, 1710, 270));
    lbllua->setAlignment(Qt::AlignCenter);
    // QLabel has no signal for clicks or mouse moves, so the form has to catch these events with a
    // filter.
    for (QLabel* l : {Image5, Image4, Image3, Image1})
        l->installEventFilter(this);
    // Only the season and cycle pictures are set here; Image1 gets its moon from ShowMoonPhase().
    showPicture(Image3, NeutralSeasonIcon());
    showPicture(Image5, CycleIcon());
}

// Follows the date in txtstart. A text that is no date keeps the phase and caption shown before.
void formAgenda::ShowMoonPhase()
{
    const auto shown = Fmt::parseDate(txtstart->text());
    if (!shown)
        return;
    const MoonPhase phase = MoonPhaseOf(*shown);
    lbllua->setText(phase.caption);
    // phase.holder names the label of this form that keeps the phase's picture; if none were
    // found, copyPicture() would clear Image1.
    copyPicture(Links::member<QLabel>(*this, phase.holder), Image1);
}

// Reaching the moon means having left its neighbours, so whatever Image3_MouseMove() or
// Image5_MouseMove() changed is put back.
void formAgenda::Image1_MouseMove()
{
    Lblstatus->clear();
    showPicture(Image3, NeutralSeasonIcon());
    showPicture(Image5, CycleIcon());
}

void formAgenda::Picture1_MouseMove()
{
    showPicture(Image3, NeutralSeasonIcon());
    showPicture(Image5, CycleIcon());
    Lblstatus->clear();
}

void formAgenda::Image3_MouseMove()
{
    // Asked once per move, so that hint and icon speak of the same season.
    const QString season = GetSeason();
    Lblstatus->setText(SeasonHint(season));
    showPicture(Image3, SeasonIcon(season));
}

// Changes no picture, which is why the resetting handlers have nothing to restore on Image4.
void formAgenda::Image4_MouseMove()
{
    const QString sign = GetZodiacSign();
    Lblstatus->setText(QStringLiteral("Sol em ") + sign);
    Image4->setToolTip(sign + QStringLiteral(": click p/Ler Signo"));
}

void formAgenda::Image5_MouseMove()
{
    Lblstatus->setText(QStringLiteral("Ciclo"));
    showPicture(Image5, CycleIconLit());
}

void formAgenda::Image4_Click()
{
    const QString sign = GetZodiacSign();
    // Flag and sign are set before the window is shown, because it takes them up on activation.
    modShared::SignFromAgendaPending = true;
    txtSig->setText(sign);
    Lblstatus->clear();
    // The zodiac texts open on the sign when they are activated.
    Forms::get<Frmastros>().showModeless(this);
}

void formAgenda::Image5_Click()
{
    // Put back before the menu opens: the popup grabs the mouse, and the panel would not see the
    // move that normally resets the picture. popup() returns at once, so the status is cleared
    // while the menu is still up.
    showPicture(Image5, CycleIcon());
    mnuAllPlugins->popup(QCursor::pos());
    Lblstatus->clear();
}
