/*
 * Asks for the place and title of a diary entry and, on Ok, starts the record in the diary form
 * and fills its header labels. The caption selects the mode, edit or new; with any other caption
 * Ok does nothing. Ok checks the boxes first, then starts the record, and only then writes the
 * header, so a refused start puts nothing into it. Closing the dialog goes through Form_Unload,
 * which cancels the diary's edit unless m_confirmed was set beforehand. The date and time fields
 * have their own checks, which Ok does not call.
 */
#include "diary/formAgendar.h"

#include "diary/formDiario.h"
#include "platform/forms/FocusChain.h"
#include "platform/controls/FormResizer.h"
#include "platform/controls/MaskedField.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h"
#include "platform/controls/FieldInput.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/services/Settings.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>

namespace Vezevu {

QString formAgendar::weekdayText(const QDate& date)
{
    // Qt counts from Monday = 1.
    static const char* const names[] = {"Segunda-Feira,", "Terça-Feira,", "Quarta-Feira,", "Quinta-Feira,",
                                        "Sexta-Feira,", "Sábado,", "Domingo,"};
    // An invalid date gives 0 and so an empty string; a Wednesday gives 3 and picks names[2],
    // "Quarta-Feira,".
    const int day = date.dayOfWeek();
    return day >= 1 && day <= 7 ? QString::fromUtf8(names[day - 1]) : QString();
}

void formAgendar::keepOnOneLine(QLineEdit* box, const QString& text)
{
    // The pair "\r\n" comes first in the pattern so that it matches as one break and yields one
    // blank, not two.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    if (!text.contains(breaks))
        return;
    QString line = text;
    line.replace(breaks, QStringLiteral(" "));
    // "\r\n" becomes one blank: the caret stays after the same character.
    const int lost = int(text.size() - line.size());
    // The caret must be read before setText(), which moves it to the end. With "ab\r\nc" and the
    // caret at 5, one character is lost and the caret returns to 4, still after the c.
    const int at = box->cursorPosition() - lost;
    box->setText(line);
    box->setCursorPosition(std::max(0, at));
}

formAgendar::formAgendar()
{
    setObjectName(QStringLiteral("formAgendar"));
    resize(Fmt::twips(3960), Fmt::twips(2040));

    Frame1 = makeControl<QGroupBox>(this, "Frame1", twipsRect(120, 60, 3720, 1170));
    Label1 = makeControl<QLabel>(Frame1, "Label1", twipsRect(150, 285, 900, 255));
    Label1->setText(QStringLiteral("Data:"));
    mskdata = makeControl<MaskedField>(Frame1, "mskdata", twipsRect(1080, 240, 1410, 315));
    mskdata->setEditMask(QStringLiteral("99/99/9999"));
    mskdata->setPromptChar(QLatin1Char('_'));
    Label2 = makeControl<QLabel>(Frame1, "Label2", twipsRect(150, 705, 900, 255));
    Label2->setText(QStringLiteral("Horário:"));
    mskhorario = makeControl<MaskedField>(Frame1, "mskhorario", twipsRect(1080, 660, 780, 315));
    mskhorario->setEditMask(QStringLiteral("99:99"));
    mskhorario->setDisplayFormat(QStringLiteral("hh:mm"));
    mskhorario->setPromptChar(QLatin1Char('_'));

    Frame2 = makeControl<QGroupBox>(this, "Frame2", twipsRect(120, 60, 3720, 1170));
    Label4 = makeControl<QLabel>(Frame2, "Label4", twipsRect(150, 150, 900, 255));
    Label4->setText(QStringLiteral("Local:"));
    text1 = makeControl<QLineEdit>(Frame2, "text1", twipsRect(1080, 120, 2490, 315));
    // The same limit of 25 is used for the selection in Form_Load().
    FieldInput::limitLength(text1, 25);
    Label3 = makeControl<QLabel>(Frame2, "Label3", twipsRect(150, 600, 900, 255));
    Label3->setText(QStringLiteral("Título:"));
    Text2 = makeControl<QLineEdit>(Frame2, "Text2", twipsRect(1080, 570, 2490, 315));
    // The header is one line: line breaks pasted into it become blanks.
    for (QLineEdit* box : {text1, Text2})
        connect(box, &QLineEdit::textEdited, this, [box](const QString& text) { keepOnOneLine(box, text); });
    // Both frames cover the same rectangle, so each must paint its own background or the one
    // behind would show through.
    Frame1->setAutoFillBackground(true);
    Frame2->setAutoFillBackground(true);
    ZOrder::asDesigned({Frame1, Frame2});

    btok = makeControl<QPushButton>(this, "btok", twipsRect(1245, 1485, 1230, 375));
    btok->setText(QStringLiteral("&Ok"));
    btCancel = makeControl<QPushButton>(this, "btCancel", twipsRect(2610, 1485, 1230, 375));
    btCancel->setText(QStringLiteral("&Cancelar"));
    Resize1 = new FormResizer(this);
    Resize1->setObjectName(QStringLiteral("Resize1"));
    setPlaceFirst();

    connect(btok, &QPushButton::clicked, this, &formAgendar::btok_Click);
    connect(btCancel, &QPushButton::clicked, this, &formAgendar::btcancel_Click);
    setCancelButton(btCancel);
    // Enter in either box is Ok.
    btok->setDefault(true);
}

void formAgendar::setPlaceFirst()
{
    // Only the boxes of Frame2 and the two buttons are in the chain; the date and time fields of
    // Frame1 are left out of it.
    FocusChain::setOrder({text1, Text2, btok, btCancel});
    text1->setFocus();
}

// Selects the place already in the box, so that typing replaces it.
void formAgendar::Form_Load()
{
    Resize1->setEnabled(true);
    // Whole characters: an emoji in the place is not cut in half.
    text1->setSelection(0, int(Fmt::leftChars(text1->text(), 25).size()));
}

void formAgendar::Form_Unload(bool& cancel)
{
    Q_UNUSED(cancel)
    Resize1->setEnabled(false);
    // "Cancelar", the close box, Escape, an edit that could not start: every
    // way out but a confirmed Ok ends the edit as the diary's "Cancelar"
    // does, so nothing typed meanwhile stays under the old entry's header.
    if (m_confirmed || (caption() != EditCaption() && caption() != NewCaption()))
        return;
    // The edit is cancelled only while the diary is loaded, is not itself unloading and has its
    // button1(1) enabled.
    formDiario* diary = Forms::loaded<formDiario>();
    if (diary && !diary->isRunningUnload() && diary->button1(1)->isEnabled())
        diary->cancelEdit();
}

// Only an empty title fails; one made of blanks passes. On failure the default title is put in the
// box and the dialog stays open, so a second Ok accepts it.
bool formAgendar::hasTitle()
{
    if (!Text2->text().isEmpty())
        return true;
    Dialogs::msgBox(this, QStringLiteral("É necessário digitar um Título para o Registro !"), Msg::Information);
    Text2->setFocus();
    offer(Text2, DefaultTitle());
    return false;
}

// The offered text is fully selected: the first key typed replaces it, while Ok takes it as it is.
void formAgendar::offer(QLineEdit* box, const QString& text)
{
    box->setText(text);
    box->setSelection(0, int(text.size()));
}

void formAgendar::btok_Click()
{
    formDiario* diary = Forms::loaded<formDiario>();
    if (!diary)
        return;
    const QString mode = caption();
    if (mode == EditCaption()) {
        if (!hasTitle())
            return;
        // Both texts are taken before the record starts and reach the diary's labels only once it
        // has started.
        const QString title = Text2->text();
        const QString place = text1->text();
        if (!startRecord(*diary, false))
            return;
        diary->Label2->setText(title);
        diary->Label1->setText(place);
    } else if (mode == NewCaption()) {
        // The focus goes to the box the message names, so what is typed
        // next lands there and not on Ok.
        if (text1->text().isEmpty()) {
            Dialogs::msgBox(this, QStringLiteral("É necessário digitar um Local para o Registro !"), Msg::Information);
            text1->setFocus();
            // The place from the installation settings is only a proposal; the user still has to
            // press Ok again.
            offer(text1, InstallationSettings::instance().diaryPlace());
            return;
        }
        if (!hasTitle())
            return;
        const QString title = Text2->text();
        const QString place = text1->text();
        // What was typed before OK stays: the new row starts with it.
        if (!startRecord(*diary, true))
            return;
        // Weekday, date and time all come from this one reading of the clock, so they agree even
        // when midnight passes in between.
        const QDateTime now = Clock::now();
        diary->Label3->setText(weekdayText(now.date()));
        diary->Label1->setText(place);
        diary->Label2->setText(title);
        diary->txtCript->setText(QStringLiteral("nao"));
        diary->Label5->setText(Fmt::date(now.date()));
        diary->Label4->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
    } else {
        return;
    }
    diary->headerConfirmed();
    // Must be set before unload(), because Form_Unload() reads it and would otherwise cancel the
    // edit just confirmed. After the unload only the diary is used.
    m_confirmed = true;
    unload();
    diary->ShowFormatBar();
    diary->rtbAstros->setFocus();
    diary->ArrangeDiaryLayout();
}

// Puts the diary into an edit of the current entry or of a new one. When this returns false the
// dialog has already been unloaded, so the caller must return at once.
bool formAgendar::startRecord(formDiario& diary, bool isNew)
{
    if (diary.beginRecord(isNew))
        return true;
    // The error text is read and shown before unload(), since unloading can run the diary's
    // cancelEdit().
    Recordset& rs = diary.Data1->recordset();
    // Header texts without a record would be written nowhere: say so and
    // leave the diary browsing, nothing changed.
    Dialogs::msgBox(this, (isNew ? QStringLiteral("Não foi possível incluir a nota.") : QStringLiteral("Não foi possível editar a nota."))
                        + QStringLiteral("\r\n") + rs.lastError(),
                    Msg::Exclamation);
    unload();
    return false;
}

void formAgendar::btcancel_Click()
{
    // The unload ends the diary's edit (browse states; "Editar" and
    // "Excluir" only with an entry to act on).
    unload();
}

// Tells the user why the value was rejected, then returns the focus to the field and empties it
// for a fresh entry.
void formAgendar::refuse(MaskedField* field, const QString& message)
{
    Dialogs::beep();
    Dialogs::msgBox(this, message, Msg::Information);
    field->setFocus();
    field->setText(QString());
}

// An empty date is accepted; only text that is not a date is refused. The result is false when the
// field was cleared and took the focus back.
bool formAgendar::mskdata_LostFocus()
{
    const QString text = mskdata->text();
    if (!text.isEmpty() && !Fmt::isDate(text)) {
        refuse(mskdata, QStringLiteral("Data Inválida"));
        return false;
    }
    return true;
}

bool formAgendar::mskhorario_LostFocus()
{
    // The time is parsed only when both the formatted and the plain text have content, so a field
    // left blank passes.
    if (!mskhorario->formattedText().isEmpty() && !mskhorario->text().isEmpty() && !Fmt::parseTime(mskhorario->text())) {
        refuse(mskhorario, QStringLiteral("Hora Inválida"));
        return false;
    }
    return true;
}

}
