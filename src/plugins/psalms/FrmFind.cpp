/*
 * Asks for a psalm number and moves the reader to it. The box starts with the psalm the reader
 * shows; Ok turns its text into a number, holds it against the length of the book and passes it to
 * the reader's goToPsalm. Cancelar and Escape share one path that only unloads. After Ok the
 * dialog closes only when the psalm was found, so a refused number stays in the box to be
 * corrected.
 */
#include "plugins/psalms/FrmFind.h"

#include "plugins/psalms/SalmosRules.h"
#include "plugins/psalms/frmSalmo.h"
#include "platform/controls/Controls3D.h"
#include "platform/controls/FieldKeys.h"
#include "platform/forms/Design.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/FieldSelection.h"

#include <QLabel>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

FrmFind::FrmFind()
{
    setObjectName(QStringLiteral("FrmFind"));
    setCaption(QStringLiteral("Procurar"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(Fmt::twips(3030), Fmt::twips(1605));

    Label1 = makeControl<QLabel>(this, "Label1", twipsRect(240, 240, 720, 285));
    Label1->setText(QStringLiteral("Salmo:"));
    Text1 = makeControl<QLineEdit>(this, "Text1", twipsRect(1020, 200, 1680, 315));
    // Three characters are enough for every number up to 150, and the selection made on focus
    // covers the same three.
    Text1->setMaxLength(3);
    Text1->setText(QStringLiteral("1"));
    FieldKeys::digitsOnly(Text1);
    Text1->installEventFilter(this);
    line = makeControl<Line3D>(this, "Line3D1", twipsRect(120, 720, 2790, 30));
    auto* ok = makeControl<Button3D>(this, "ctbCom", twipsRect(240, 900, 1200, 375));
    ok->setCaption(QStringLiteral("Ok"));
    ok->setDefault(true);
    auto* cancel = makeControl<Button3D>(this, "ctbCom", twipsRect(1560, 900, 1200, 375));
    cancel->setCaption(QStringLiteral("Cancelar"));
    ctbCom.add(0, ok);
    ctbCom.add(1, cancel);
    ctbCom.on(&Button3D::clicked, [this](int i) { ctbCom_Click(i); });
}

void FrmFind::Form_Load()
{
    Text1->setText(Forms::get<frmSalmo>().lblSalmo->text());
}

void FrmFind::ctbCom_Click(int index)
{
    if (index == 1) {
        unload();
        return;
    }
    if (Text1->text().isEmpty())
        Text1->setText(QStringLiteral("1"));
    const int n = Salmos::findTarget(Text1->text());
    if (!Salmos::psalmExists(n)) {
        Dialogs::msgBox(this, QStringLiteral("Salmo Inexistente."), Msg::Exclamation, QStringLiteral("Salmos"));
        Text1->setFocus();
        return;
    }
    // On failure goToPsalm has already moved the reader to its first record by the time the
    // message appears.
    if (!Forms::get<frmSalmo>().goToPsalm(n)) {
        Dialogs::msgBox(this, QStringLiteral("Versículo Não Encontrado."), Msg::Exclamation, QStringLiteral("Salmos"));
        return;
    }
    unload();
}

bool FrmFind::eventFilter(QObject* watched, QEvent* e)
{
    // Text1 is the timer's context object, so the pending selection is dropped if the box is
    // destroyed first. The event itself still goes on to the base class.
    if (watched == Text1 && e->type() == QEvent::FocusIn && !FieldSelection::cameBack(Text1)) {
        // After the focus has settled, as a click would otherwise undo the selection.
        QTimer::singleShot(0, Text1, [this] { Text1->setSelection(0, 3); });
    }
    return Form::eventFilter(watched, e);
}

void FrmFind::keyPressEvent(QKeyEvent* e)
{
    // Escape is "Cancelar", as in every dialog.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        ctbCom_Click(1);
        return;
    }
    Form::keyPressEvent(e);
}
