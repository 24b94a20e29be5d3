/*
 * Shows one record of the sign table at a time and keeps the picture and glyph in step with it.
 * Data1 fills the bound name label and text box, and its reposition signal runs ShowSignPicture,
 * which works from the name in the label. The constructor builds and wires the controls, Form_Load
 * opens the book and runs the query, and Form_Activate moves to a sign another window has asked
 * for through the flags in modShared. Form_Unload takes the data side down again.
 */
#include "agenda/Frmastros.h"

#include "agenda/CalendarComputations.h"
#include "platform/forms/Links.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/ToolBar.h"
#include "platform/db/DataControl.h"
#include "platform/db/RecordSteps.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"
#include "platform/services/Settings.h"
#include "platform/services/Shell.h"
#include "shared/modShared.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>

Frmastros::Frmastros()
{
    setObjectName(QStringLiteral("Frmastros"));
    setCaption(QStringLiteral("Signo"));
    resize(Fmt::twips(DesignWidth), Fmt::twips(DesignHeight));

    Picture1 = makeControl<QFrame>(this, "Picture1", twipsRect(0, 0, DesignWidth, 1815));
    Picture1->setFrameShape(QFrame::StyledPanel);
    sfbEsq = makeControl<ToolButton>(Picture1, "sfbEsq", twipsRect(60, 487, 540, 840));
    sfbEsq->setPicture(style()->standardIcon(QStyle::SP_ArrowLeft));
    sfbEsq->setHint(QStringLiteral("Signo Anterior"));
    // Starts at 6300 and is 540 wide, which leaves the same 60 twips on the right as sfbEsq has on
    // the left.
    sfbDir = makeControl<ToolButton>(Picture1, "sfbDir", twipsRect(DesignWidth - 600, 487, 540, 840));
    sfbDir->setPicture(style()->standardIcon(QStyle::SP_ArrowRight));
    sfbDir->setHint(QStringLiteral("Próximo Signo"));
    pictastros = makeControl<QLabel>(Picture1, "pictastros", twipsRect(643, 90, 1635, 1635));
    pictastros->setScaledContents(true);
    LblNome = makeControl<QLabel>(Picture1, "LblNome", twipsRect(2460, 360, 3600, 420));
    QFont serif(QStringLiteral("Times New Roman"), 12, QFont::Bold);
    // Fallback families in order of preference, for systems without Times New Roman.
    serif.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    serif.setStyleHint(QFont::Serif);
    LblNome->setFont(serif);
    Lblsimbol = makeControl<QLabel>(Picture1, "Lblsimbol", twipsRect(2460, 840, 1200, 600));
    // DejaVu Sans carries the zodiac glyphs.
    QFont symbols(QStringLiteral("DejaVu Sans"));
    symbols.setPointSizeF(14.25);
    Lblsimbol->setFont(symbols);

    rtbastros = makeControl<RichTextBox>(this, "rtbastros", twipsRect(0, 1815, DesignWidth, 4365));
    rtbastros->setReadOnly(true);

    ctbBar2 = makeControl<ToolBar>(this, "ctbBar2", twipsRect(0, DesignHeight - 540, DesignWidth, 540));
    ZazedTBButton2 = makeControl<ToolButton>(ctbBar2, "ZazedTBButton2", twipsRect(60, 30, 1050, 480));
    ZazedTBButton2->setCaption(QStringLiteral("Halvorn"));
    // At 6343 and 480 wide it ends 77 twips before the edge, a seventh of the bar's 540, which is
    // the margin ArrangeAstrosLayout keeps later.
    cmdFechar = makeControl<ToolButton>(ctbBar2, "cmdFechar", twipsRect(DesignWidth - 557, 30, 480, 480));
    cmdFechar->setPicture(QIcon(Paths::inProgramFolder(QStringLiteral("sair.ico"))));
    cmdFechar->setHint(QStringLiteral("Fechar"));
    Lblstatus = makeControl<QLabel>(ctbBar2, "Lblstatus", twipsRect(1260, 135, 4200, 270));
    ctbBar2->setStatusLabel(Lblstatus);
    sfbEsq->setStatusLabel(Lblstatus);
    sfbDir->setStatusLabel(Lblstatus);

    Data1 = new DataControl(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    // Nothing writes the sign texts: what the box shows is never stored back.
    Data1->setReadOnly(true);
    // ShowSignPicture reads the sign from this label and not from the recordset, so without this
    // binding the picture and glyph would not follow the record.
    Data1->bind(LblNome, QStringLiteral("signo"));
    Data1->bind(rtbastros, QStringLiteral("texto"));
    connect(Data1, &DataControl::reposition, this, &Frmastros::ShowSignPicture);

    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));

    connect(sfbDir, &ToolButton::clicked, this, [this] { sfbDir_Click(); });
    connect(sfbEsq, &ToolButton::clicked, this, [this] { sfbEsq_Click(); });
    connect(cmdFechar, &ToolButton::clicked, this, [this] { cmdFechar_Click(); });
    connect(ZazedTBButton2, &ToolButton::clicked, this, [this] { ZazedTBButton2_Click(); });
    connect(ZazedTBButton2, &ToolButton::mouseEnter, this, [this] { ZazedTBButton2_MouseEnter(); });
    connect(ZazedTBButton2, &ToolButton::mouseExit, this, [this] { ZazedTBButton2_MouseExit(); });

    const QPixmap hand(Paths::inProgramFolder(QStringLiteral("mao.ico")));
    // The hot spot (10, 1) belongs to the loaded picture; without the file the system's pointing
    // hand stands in.
    m_hand = hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand, 10, 1);
}

Frmastros::~Frmastros() = default;

// Relies on ZodiacSigns having the order of the Unicode zodiac block: "Touro" is at index 1 and
// gives U+2649. The match is exact, accents and case included.
QString Frmastros::glyphOf(const QString& sign)
{
    const int i = int(ZodiacSigns().indexOf(sign));
    return i < 0 ? QString() : QString(QChar(char16_t(0x2648 + i)));
}

void Frmastros::Form_Load()
{
    BusyPointer busy;
    // Failures leave the window empty; nothing is reported.
    m_connection = Database::openBook(QStringLiteral("cadastro.mdb"));
    // Without an open connection Data1 gets the book's path instead, so the refresh below still
    // has a database to try.
    if (m_connection.isOpen())
        Data1->setDatabase(m_connection);
    else
        Data1->setDatabaseName(Paths::inProgramFolder(QStringLiteral("cadastro.mdb")));
    Data1->setRecordSource(source());
    Data1->refresh();
    Resize1->setEnabled(true);
}

// One request is served per activation, the contact's first; if both flags are set, the agenda's
// waits for the next one. A flag is cleared even when the sign was not found, so a failed request
// is not repeated.
void Frmastros::Form_Activate()
{
    if (modShared::SignFromContactPending) {
        findSign(textOf(QStringLiteral("formContatos"), QStringLiteral("txtsigno")));
        modShared::SignFromContactPending = false;
    } else if (modShared::SignFromAgendaPending) {
        findSign(textOf(QStringLiteral("formAgenda"), QStringLiteral("txtSig")));
        modShared::SignFromAgendaPending = false;
    }
}

// The sign is passed as a parameter, so quotes in the text cannot change the condition.
void Frmastros::findSign(const QString& sign)
{
    // A sign that is not in the table leaves the window where it was.
    Data1->recordset().findFirst(QStringLiteral("signo = ?"), {sign});
}

QString Frmastros::textOf(const QString& form, const QString& control)
{
    // The book may have been closed since it asked.
    Form* book = Links::formIfLoaded(form);
    // A missing form or control gives null here. qobject_cast passes null through, so every test
    // below fails and the last line returns an empty string.
    QWidget* w = book ? Links::member<QWidget>(*book, control) : nullptr;
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    // Other widget types are asked for their "text" property; one without it also yields an empty
    // string.
    return w ? w->property("text").toString() : QString();
}

// A name outside the twelve, an empty one included, leaves both picture and glyph untouched.
void Frmastros::ShowSignPicture()
{
    const QString sign = LblNome->text();
    const QString glyph = glyphOf(sign);
    if (glyph.isEmpty())
        return;
    // A picture that cannot be loaded keeps the one shown; the glyph still changes.
    const QPixmap picture(Paths::inProgramFolder(ZodiacPicture(sign)));
    if (!picture.isNull())
        pictastros->setPixmap(picture);
    Lblsimbol->setText(glyph);
}

// Only horizontal positions are set; sizes and vertical positions are read as they stand. Both
// rules give back the design at its own size: (6900 - 480 - 540 / 7) rounds to 6343 for the button
// and 6300 / 9.8 rounds to 643 for the picture.
void Frmastros::ArrangeAstrosLayout()
{
    // The positions are left alone while minimized.
    if (isMinimized())
        return;
    const double barWidth = ctbBar2->width();
    const double barHeight = ctbBar2->height();
    cmdFechar->move(qRound(barWidth - cmdFechar->width() - barHeight / 7), cmdFechar->y());
    pictastros->move(qRound(sfbDir->x() / 9.8), pictastros->y());
}

// ShowSignPicture loads the sign's picture from its file again on each resize.
void Frmastros::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    ArrangeAstrosLayout();
    ShowSignPicture();
}

// One step forward in marca order; from the last sign it goes on to the first.
void Frmastros::sfbDir_Click()
{
    stepRecord(Data1->recordset(), 1, AtEnd::WrapAround);
    Lblstatus->clear();
}

// The mirror of sfbDir_Click: from the first sign it goes back to the last.
void Frmastros::sfbEsq_Click()
{
    stepRecord(Data1->recordset(), -1, AtEnd::WrapAround);
    Lblstatus->clear();
}

void Frmastros::cmdFechar_Click()
{
    unload();
}

void Frmastros::ZazedTBButton2_Click()
{
    // Drops the hand cursor set by MouseEnter without waiting for MouseExit.
    unsetCursor();
    // Only a web address is opened: the setting must not start a program.
    Shell::openWebAddress(InstallationSettings::instance().makerAddress());
}

void Frmastros::ZazedTBButton2_MouseEnter()
{
    Lblstatus->setText(InstallationSettings::instance().makerAddress());
    // Set on the form, not on the button, so it must be undone on the form too, as the click and
    // exit handlers do.
    setCursor(m_hand);
}

void Frmastros::ZazedTBButton2_MouseExit()
{
    Lblstatus->clear();
    unsetCursor();
}

// Leaves cancel as it came, so this window never refuses to close by itself.
void Frmastros::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel)
    Resize1->setEnabled(false);
    // Data1 may be working on m_connection, so it is closed before the connection is.
    Data1->close();
    if (m_connection.isOpen())
        m_connection.close();
    // Replaces the closed handle with an empty one, which is what connection() returns from here
    // on.
    m_connection = Database();
}
