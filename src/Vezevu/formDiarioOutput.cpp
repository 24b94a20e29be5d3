// The entry out of the program: printed from a preview, or handed to the
// user's mail program; and its spelling checked.
#include "Vezevu/formDiario.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/RichTextPrint.h"
#include "platform/forms/Dialogs.h"
#include "platform/services/Mail.h"
#include "platform/services/Spelling.h"

#include <QLabel>
#include <QPrinter>

namespace {
// Half an inch on every side.
constexpr int Margin = 720;
}

void formDiario::ctbimprime_Click()
{
    QPrinter printer(QPrinter::HighResolution);
    Dialogs::printPreview(printer, [this](QPrinter* p) {
        modApi::PrintRichText(*rtbAstros, *p, Margin, Margin, Margin, Margin);
    });
}

void formDiario::ctbmail_Click()
{
    lblStatus->clear();
    Mail::Message message;
    message.subject = Label2->text();
    message.body = rtbAstros->TextRTF();
    // The mail program gets the body as one program argument, which the
    // system caps; a longer one is refused rather than cut or lost.
    if (message.body.toUtf8().size() > MaxMailBody) {
        Dialogs::msgBox(QStringLiteral("A nota é grande demais para ser enviada por e-mail (mais de 128 KB)."),
                        Msg::Exclamation);
        return;
    }
    // No mail program: nothing happens.
    Mail::compose(message);
}

void formDiario::CheckSpelling()
{
    QString corrected;
    QString error;
    switch (Spelling::checkText(rtbAstros->Text(), &corrected, &error)) {
    case Spelling::Outcome::Failed:
        Dialogs::msgBox(QStringLiteral("Não foi possível iniciar o Corretor Ortográfico."), Msg::OKOnly);
        return;
    case Spelling::Outcome::Cancelled:
        return;
    case Spelling::Outcome::Corrected:
        break;
    }
    // Plain text again, one paragraph a line and no empty one at the end;
    // the change is recorded, so Undo brings the formatting back.
    while (corrected.endsWith(QLatin1Char('\n')))
        corrected.chop(1);
    rtbAstros->setText(corrected);
}
