// The entry out of the program: printed from a preview, or handed to the
// user's mail program.
#include "Vezevu/formDiario.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/RichTextPrint.h"
#include "platform/forms/Dialogs.h"
#include "platform/services/Mail.h"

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
