// The cipher panel of the diary: enciphers the current entry's body with a
// typed key, or shows it deciphered and formatted in the viewer without
// storing anything. The key is never stored.
#include "diary/BodyCarrier.h"
#include "diary/formAgendar.h"
#include "diary/formDiario.h"
#include "cipher/frmDecipher.h"
#include "platform/controls/MonthCalendar.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/RtfReader.h"
#include "platform/db/DataControl.h"
#include "platform/forms/Dialogs.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

// The current entry as the key panel sees it: the editor's markup, unsaved
// edits included, written back enciphered with the mark "sim" in one update.
class DiaryCipherRecord : public CipherRecord {
public:
    explicit DiaryCipherRecord(formDiario& diary) : m_diary(diary) {}

    QStringList plainTexts() const override { return {m_diary.rtbAstros->TextRTF()}; }

    bool storeEnciphered(const QStringList& cipherTexts, QString& reason) override
    {
        // Between "Nova"/"Editar" and the header's Ok the current row is not
        // the note being written: storing there would put this text over it.
        reason = m_diary.whyNoRowInEdit();
        if (!reason.isEmpty())
            return false;
        Recordset& rs = m_diary.Data1->recordset();
        if (!rs.hasCurrentRecord()) {
            reason = QStringLiteral("Não há nota selecionada.");
            return false;
        }
        if (rs.editMode() == EditMode::None && !rs.edit()) {
            reason = rs.lastError();
            return false;
        }
        m_diary.txtCript->setText(QStringLiteral("sim"));
        m_diary.text1->setText(cipherTexts.value(0));
        if (!rs.update()) {
            reason = rs.lastError();
            return false;
        }
        return true;
    }

    void cancelEdit() override
    {
        // The editor holds the note still waiting for its header: keep it.
        if (!m_diary.whyNoRowInEdit().isEmpty())
            return;
        Recordset& rs = m_diary.Data1->recordset();
        if (rs.editMode() != EditMode::None || m_diary.Data1->dataChanged())
            rs.cancelUpdate();
        m_diary.Data1->updateControls();
    }

private:
    formDiario& m_diary;
};

} // namespace

void formDiario::txtChave_Change()
{
    m_keyPanel.setKey(txtChave->text());
    showKeyButtons();
}

void formDiario::showKeyButtons()
{
    cmdCrypt->setEnabled(m_keyPanel.encipherEnabled());
    cmdDecrypt->setEnabled(m_keyPanel.decipherEnabled());
}

void formDiario::closeKeyPanel()
{
    txtChave->clear();
    Frame2->hide();
    Calend1->show();
}

void formDiario::cmdCrypt_Click()
{
    DiaryCipherRecord record(*this);
    const bool saved = m_keyPanel.encipher(record);
    closeKeyPanel();
    // The refusal names the header dialog: bring it back in sight.
    if (!saved && !whyNoRowInEdit().isEmpty()) {
        if (auto* header = Forms::loaded<Vezevu::formAgendar>())
            header->showModeless(this);
    }
}

QString formDiario::whyNoRowInEdit()
{
    if (!button1(1)->isEnabled() || isEditing())
        return {};
    if (m_headerConfirmed)
        return QStringLiteral("A nota não está mais em edição.\r\nUse \"Cancelar\".");
    return QStringLiteral("O Local e o Título da nota ainda não foram confirmados com \"Ok\".\r\n"
                          "Confirme-os antes de cifrar, ou use \"Cancelar\".");
}

void formDiario::cmdDecrypt_Click()
{
    BusyPointer busy;
    const auto plain = m_keyPanel.decipher({text1->text()});
    closeKeyPanel();
    if (!plain)
        return;
    auto& viewer = Forms::get<frmDecipher>();
    viewer.Text2->setPlainText(text1->text());
    // A wrong key gives unreadable text; the reader shows whatever it makes of it.
    const bool whole = RtfReader::read(*plain, viewer.Text1->document());
    // It opens at its beginning; the reader leaves the caret at the end.
    viewer.Text1->moveCursor(QTextCursor::Start);
    viewer.showModeless(this);
    if (!whole)
        Dialogs::msgBox(this, QStringLiteral("O texto decifrado é grande demais para ser mostrado inteiro: só o começo "
                                       "dele é mostrado, e o restante não pôde ser mostrado."),
                        Msg::Exclamation);
}
