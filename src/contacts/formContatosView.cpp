// The record view of the contacts book: the displays derived from the
// current contact (age, sign picture, links, photo) and their clicks.
#include "contacts/formContatos.h"

#include "contacts/ContactPhoto.h"
#include "contacts/ContactRecord.h"
#include "agenda/Frmastros.h"
#include "platform/controls/HyperlinkLabel.h"
#include "platform/db/DataControl.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Paths.h"
#include "platform/services/Mail.h"
#include "platform/services/Shell.h"
#include "shared/modShared.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

void formContatos::boundLabelsMoved()
{
    // Labels raise their change only when the caption really changed.
    if (Lblnasc->text() != m_shownBirth) {
        m_shownBirth = Lblnasc->text();
        Lblnasc_Change();
    }
    if (Label1->text() != m_shownMail) {
        m_shownMail = Label1->text();
        Label1_Change();
    }
    if (lblHP->text() != m_shownHome) {
        m_shownHome = lblHP->text();
        lblHP_Change();
    }
}

void formContatos::Lblnasc_Change()
{
    const auto age = ContactRecord::age(Lblnasc->text(), Clock::today());
    if (age)
        Lblidade->setText(QString::number(*age));
    else
        Lblidade->clear();
}

void formContatos::Label1_Change()
{
    hyLabel1->setCaption(Label1->text());
    hyLabel1->setLink(Label1->text());
}

void formContatos::lblHP_Change()
{
    HyLabel2->setCaption(lblHP->text());
    HyLabel2->setLink(lblHP->text());
}

void formContatos::Lblidade_MouseMove()
{
    if (ContactRecord::birthDate(Lblnasc->text()))
        Lblstatus->setText(Lblnasc->text());
    else
        Lblstatus->clear();
}

void formContatos::pictAstros_MouseMove()
{
    const QString sign = txtsigno->text();
    Lblstatus->setText(sign.isEmpty() ? QStringLiteral("'") : sign);
}

void formContatos::ShowContactSignIcon()
{
    const QString sign = txtsigno->text();
    if (sign.isEmpty()) {
        // The tooltip stays as it was.
        pictAstros->clear();
        return;
    }
    pictAstros->setToolTip(sign + QStringLiteral(": click p/Ler Signo"));
    // Another text, or a missing icon file, leaves the picture as it was.
    const QString file = ContactRecord::signIconFile(sign);
    if (file.isEmpty())
        return;
    const QPixmap icon(Paths::inProgramFolder(file));
    if (!icon.isNull())
        pictAstros->setPixmap(icon);
}

void formContatos::pictAstros_Click()
{
    if (txtsigno->text().isEmpty())
        return;
    modShared::SignFromContactPending = true;
    // The zodiac texts read txtsigno when they are activated.
    Forms::get<Frmastros>().showModeless(this);
}

void formContatos::hyLabel1_Click()
{
    // One new mail, through the mail program only; an empty address leaves
    // the recipient for the user.
    Mail::Message message;
    const QString address = Label1->text().trimmed();
    if (!address.isEmpty())
        message.to << address;
    Mail::composeFrom(this, message);
}

void formContatos::HyLabel2_Click()
{
    // Stored data: only a web page opens, never a file or a program.
    const QUrl url = HyperlinkLabel::urlFor(lblHP->text());
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        Shell::openWebAddress(url.toString());
}

void formContatos::showPhoto()
{
    Recordset& rs = Data1->currentRecordset();
    QByteArray bytes;
    if (rs.isOpen() && rs.hasCurrentRecord())
        bytes = rs.value(QStringLiteral("foto")).toByteArray();
    // A damaged photo shows as none.
    const QImage picture = ContactPhoto::decodeToFit(bytes, OLE1->contentsRect().size());
    if (picture.isNull())
        OLE1->clear();
    else
        OLE1->setPixmap(QPixmap::fromImage(picture));
}

void formContatos::insertPhoto()
{
    Recordset& rs = Data1->recordset();
    if (!rs.hasCurrentRecord())
        return;
    FileDialogRequest request;
    request.title = QStringLiteral("Foto");
    request.filter = QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff *.webp *.ico);;"
                                    "Todos os arquivos (*)");
    const QString path = Dialogs::openFile(this, request);
    if (path.isEmpty())
        return;
    const ContactPhoto::Picked picked = ContactPhoto::readPictureFile(path);
    if (picked.bytes.isEmpty()) {
        Dialogs::msgBox(this, picked.error, Msg::Exclamation);
        return;
    }
    if (!rs.edit() || !rs.setValue(QStringLiteral("foto"), picked.bytes) || !rs.update()) {
        const QString why = rs.lastError();
        rs.cancelUpdate();
        Dialogs::msgBox(this, QStringLiteral("A foto não foi guardada.\r\n") + why, Msg::Critical);
        showPhoto();
        return;
    }
    showPhoto();
}

bool formContatos::eventFilter(QObject* watched, QEvent* e)
{
    // The work option's tooltip tells the extension; the option works on as usual.
    if (watched == Option2 && (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter)) {
        Option2_MouseMove();
        return Form::eventFilter(watched, e);
    }
    const bool click = e->type() == QEvent::MouseButtonRelease
                       && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton
                       && static_cast<QWidget*>(watched)->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint());
    const bool move = e->type() == QEvent::MouseMove;
    if (watched == Image2 && click)
        Image2_Click();
    else if (watched == pictAstros && click)
        pictAstros_Click();
    else if (watched == hyLabel1 && click)
        hyLabel1_Click();
    else if (watched == HyLabel2 && click)
        HyLabel2_Click();
    else if (watched == pictAstros && move)
        pictAstros_MouseMove();
    else if (watched == Lblidade && move)
        Lblidade_MouseMove();
    else if (move && (watched == Lblstatus || watched == Picture4 || watched == SSTab1 || watched == hyLabel1))
        Lblstatus->clear();
    else
        return Form::eventFilter(watched, e);
    // The links' own opening never runs: their clicks are the book's.
    return true;
}
