// The entry out of the program: printed from a preview, or handed to the
// user's mail program; and its spelling checked.
#include "diary/formDiario.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/RichTextPrint.h"
#include "platform/forms/Dialogs.h"
#include "platform/services/Mail.h"
#include "platform/services/Spelling.h"

#include <QLabel>

namespace {
// Half an inch on every side.
constexpr int Margin = 720;
}

void formDiario::ctbimprime_Click()
{
    PrintJob job;
    job.title = Label2->text().isEmpty() ? caption() : Label2->text();
    job.parent = this;
    job.paint = [this](QPagedPaintDevice& device, QString* error) {
        const int pages = modApi::PrintRichText(*rtbAstros, device, Margin, Margin, Margin, Margin);
        if (pages < 0 && error)
            *error = QStringLiteral("Não foi possível imprimir a nota.");
        return pages;
    };
    QString why;
    if (Dialogs::printPreview(job, &why) == PreviewResult::Failed)
        Dialogs::msgBox(this, why, Msg::Exclamation);
}

void formDiario::ctbmail_Click()
{
    lblStatus->clear();
    Mail::Message message;
    message.subject = Label2->text();
    message.body = rtbAstros->TextRTF();
    // The mail program gets the mail as one escaped program argument, which
    // the system caps; a longer one is refused rather than cut or lost.
    if (!Mail::fitsHandOver(message)) {
        Dialogs::msgBox(this, QStringLiteral("A nota é grande demais para ser enviada por e-mail."), Msg::Exclamation);
        return;
    }
    // A message no mail program takes is told, never passed over.
    Mail::composeFrom(this, message);
}

void formDiario::CheckSpelling()
{
    // A correction would stand for the whole of a partly shown note, and an
    // enciphered one in edit takes no change.
    if (refuseEdit())
        return;
    QList<Spelling::Correction> corrections;
    QString error;
    switch (Spelling::check(this, rtbAstros->Text(), &corrections, &error)) {
    case Spelling::Outcome::Failed:
        Dialogs::msgBox(this, QStringLiteral("Não foi possível iniciar o Corretor Ortográfico."), Msg::OKOnly);
        return;
    case Spelling::Outcome::Cancelled:
        return;
    case Spelling::Outcome::Corrected:
        break;
    }
    // Only the replaced words change, each keeping the formatting around it;
    // with none the note stays as it was. The replacements are one change,
    // so one Undo brings the text from before the check back.
    QList<RichTextBox::Replacement> replacements;
    for (const Spelling::Correction& c : corrections)
        replacements.append({c.start, c.length, c.replacement});
    rtbAstros->replaceRanges(replacements);
}
