// The key panel of the agenda: enciphers the current appointment with a
// typed key, or shows it deciphered in the viewer without storing anything.
#include "agenda/formAgenda.h"

#include "platform/controls/TextBox.h"
#include "cipher/frmDecipher.h"
#include "platform/controls/MonthCalendar.h"
#include "platform/controls/ZOrder.h"
#include "platform/db/DataControl.h"
#include "platform/format/TextRules.h"
#include "platform/forms/Paths.h"
#include "platform/forms/Design.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Compared letter for letter with txtCript's text. A mark that is neither of these, an empty one
// included, leaves the padlock picture as it was.
const QString kSim = QStringLiteral("sim");
const QString kNao = QStringLiteral("nao");

// The current appointment as the key panel sees it: subject and details,
// written back with the mark "sim" in one update of Data1.
class AgendaCipherRecord : public CipherRecord {
public:
    explicit AgendaCipherRecord(formAgenda& book) : m_book(book) {}

    // The order is fixed: subject first, details second. storeEnciphered() takes the cipher texts
    // back by the same positions.
    QStringList plainTexts() const override { return {m_book.Text1->text(), m_book.Text2->text()}; }

    // Goes through the boxes, so Data1's own update carries texts and mark together. Each false
    // return has set reason first.
    bool storeEnciphered(const QStringList& cipherTexts, QString& reason) override
    {
        Recordset& rs = m_book.Data1->recordset();
        if (!rs.hasCurrentRecord()) {
            reason = QStringLiteral("Não há compromisso selecionado.");
            return false;
        }
        // An edit or new record that is already open is carried on; edit() is called only when
        // none is.
        if (rs.editMode() == EditMode::None && !rs.edit()) {
            reason = rs.lastError();
            return false;
        }
        // value() gives an empty string for a missing index, so the list must hold both texts in
        // the order of plainTexts().
        m_book.Text1->setText(cipherTexts.value(0));
        m_book.Text2->setText(cipherTexts.value(1));
        // Belongs to the same update as the texts: stored apart, a failure between the two would
        // leave cipher text marked as plain, ready to be enciphered a second time.
        m_book.txtCript->setText(kSim);
        if (!rs.update()) {
            reason = rs.lastError();
            return false;
        }
        return true;
    }

    // Cancels only when an edit is open or a box has changed, but has the controls updated from
    // the record in either case.
    void cancelEdit() override
    {
        Recordset& rs = m_book.Data1->recordset();
        if (rs.editMode() != EditMode::None || m_book.Data1->dataChanged())
            rs.cancelUpdate();
        m_book.Data1->updateControls();
    }

private:
    formAgenda& m_book;
};

} // namespace

void formAgenda::buildKeyPanel()
{
    Picture2 = new QFrame(Picture1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(twipsRect(60, 60, 3315, 2415));
    Picture2->setAutoFillBackground(true);
    Frame3 = new QGroupBox(QStringLiteral("Criptografia"), Picture2);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(twipsRect(150, 240, 2925, 1905));
    Label5 = new QLabel(QStringLiteral("Chave:"), Frame3);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(twipsRect(90, 645, 1050, 255));
    TxtChave = new QLineEdit(Frame3);
    TxtChave->setObjectName(QStringLiteral("TxtChave"));
    TxtChave->setGeometry(twipsRect(90, 870, 2076, 288));
    TxtChave->setEchoMode(QLineEdit::Password);
    // The style property takes a character code; 42 is the asterisk.
    TxtChave->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    ZazedTBButton1 = new ToolButton(Frame3);
    ZazedTBButton1->setObjectName(QStringLiteral("ZazedTBButton1"));
    ZazedTBButton1->setGeometry(twipsRect(2370, 870, 345, 315));
    ZazedTBButton1->setPicture(QIcon(Paths::inProgramFolder(QStringLiteral("voltar.ico"))));
    ZazedTBButton1->setHint(QStringLiteral("Cancelar"));
    cmdCrypt = new QPushButton(QStringLiteral("Cifrar"), Frame3);
    cmdCrypt->setObjectName(QStringLiteral("cmdCrypt"));
    cmdCrypt->setGeometry(twipsRect(90, 1155, 1008, 276));
    // Both buttons start disabled, as no key is typed yet; showKeyButtons() sets them from then
    // on.
    cmdCrypt->setEnabled(false);
    cmdDecrypt = new QPushButton(QStringLiteral("Decifrar"), Frame3);
    cmdDecrypt->setObjectName(QStringLiteral("cmdDecrypt"));
    cmdDecrypt->setGeometry(twipsRect(1095, 1155, 1050, 276));
    cmdDecrypt->setEnabled(false);

    connect(TxtChave, &QLineEdit::textChanged, this, [this] { TxtChave_Change(); });
    connect(cmdCrypt, &QPushButton::clicked, this, [this] { cmdCrypt_Click(); });
    connect(cmdDecrypt, &QPushButton::clicked, this, [this] { cmdDecrypt_Click(); });
    connect(ZazedTBButton1, &ToolButton::clicked, this, [this] { ZazedTBButton1_Click(); });
}

// A null source label, or one without a picture, clears the target instead of leaving the former
// picture there.
void formAgenda::copyPicture(const QLabel* from, QLabel* to)
{
    const QPixmap picture = from ? from->pixmap() : QPixmap();
    if (picture.isNull())
        to->clear();
    else
        to->setPixmap(picture);
}

// Has to run after every setKey() or setCript(), since the buttons don't follow m_keyPanel by
// themselves.
void formAgenda::showKeyButtons()
{
    cmdCrypt->setEnabled(m_keyPanel.encipherEnabled());
    cmdDecrypt->setEnabled(m_keyPanel.decipherEnabled());
}

void formAgenda::ctbCript_Click()
{
    // Not while a new or edited appointment waits to be saved.
    if (button1(1)->isEnabled())
        return;
    // The panel is only raised over the calendar, not opened: the cipher, decipher and cancel
    // buttons end by raising DCalCtl1 again.
    ZOrder::bringToFront(Picture2);
    TxtChave->setFocus();
    Lblstatus->clear();
}

// Swaps in the hover picture for the current mark; ctbCript_MouseExit() puts back the resting one
// that txtCript_Change() uses too.
void formAgenda::ctbCript_MouseEnter()
{
    const QString cript = txtCript->text();
    if (cript == kNao)
        copyPicture(imgCadAC, imgCript);
    else if (cript == kSim)
        copyPicture(imgCadFC, imgCript);
    Lblstatus->setText(QStringLiteral("Criptografia"));
}

void formAgenda::ctbCript_MouseExit()
{
    const QString cript = txtCript->text();
    if (cript == kNao)
        copyPicture(imgCadApb, imgCript);
    else if (cript == kSim)
        copyPicture(imgCadFpb, imgCript);
    Lblstatus->clear();
}

// Runs on TxtChave->clear() as well, so emptying the box also replaces the key held in m_keyPanel
// with an empty one.
void formAgenda::TxtChave_Change()
{
    m_keyPanel.setKey(TxtChave->text());
    showKeyButtons();
}

void formAgenda::txtCript_Change()
{
    const QString cript = txtCript->text();
    if (cript == kNao)
        copyPicture(imgCadApb, imgCript);
    else if (cript == kSim)
        copyPicture(imgCadFpb, imgCript);
    // The buttons follow the record too, so an enciphered appointment
    // reached while the panel is open cannot be enciphered again.
    m_keyPanel.setCript(cript);
    showKeyButtons();
    holdEntryToRecord();
}

void formAgenda::cmdCrypt_Click()
{
    AgendaCipherRecord record(*this);
    // Must come before TxtChave->clear(), which would empty the key through TxtChave_Change().
    m_keyPanel.encipher(record);
    // The cipher text written into the boxes is stored by now, or dropped.
    if (!isRecordPending())
        setEntryState(false);
    TxtChave->clear();
    ZOrder::bringToFront(DCalCtl1);
}

// Reads the boxes and writes nothing back. Without a result no viewer is fetched, yet the key is
// cleared and the calendar returns just the same.
void formAgenda::cmdDecrypt_Click()
{
    const auto plain = m_keyPanel.decipher({Text1->text(), Text2->text()});
    frmDecipher* viewer = nullptr;
    if (plain) {
        viewer = &Forms::get<frmDecipher>();
        viewer->Text1->setPlainText(*plain);
    }
    TxtChave->clear();
    ZOrder::bringToFront(DCalCtl1);
    // Shown last, so the viewer opens over an agenda that has already dropped the key and gone
    // back to its calendar.
    if (viewer)
        viewer->showModeless(this);
}

void formAgenda::ZazedTBButton1_Click()
{
    ZOrder::bringToFront(DCalCtl1);
    Lblstatus->clear();
    TxtChave->clear();
}
