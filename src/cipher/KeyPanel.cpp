/*
 * Decides from the key's length and the record's cript value which of two actions is open, and
 * runs them through the wheel cipher. setKey and setCript each store their value and call
 * evaluate, so both flags are worked out again on either change. encipher and decipher both ask
 * keyAccepted first, which tells the user of a refusal itself.
 */
#include "cipher/KeyPanel.h"

#include "cipher/modSetWheels.h"
#include "cipher/modWheelEncryptDecypt.h"
#include "platform/forms/Dialogs.h"

namespace {
const QString kSim = QStringLiteral("sim");
const QString kNao = QStringLiteral("nao");
constexpr int kMinimumKeyLength = 4;
}

void KeyPanel::setKey(const QString& key)
{
    m_key = key;
    evaluate();
}

void KeyPanel::setCript(const QString& cript)
{
    m_cript = cript;
    evaluate();
}

void KeyPanel::evaluate()
{
    // Three characters close both actions whatever m_cript holds; a fourth opens one again only if
    // m_cript is "sim" or "nao".
    if (m_key.size() < kMinimumKeyLength) {
        m_encipher = m_decipher = false;
        return;
    }
    // Without a known state (no current record) the buttons stay as they were.
    if (m_cript == kNao) {
        m_encipher = true;
        m_decipher = false;
    } else if (m_cript == kSim) {
        m_encipher = false;
        m_decipher = true;
    }
}

bool KeyPanel::keyAccepted() const
{
    if (modSetWheels::isUsableKey(m_key))
        return true;
    Dialogs::msgBox(m_window, QStringLiteral("A chave contém caracteres que não podem ser usados.\r\n"
                                   "Use letras sem acento, algarismos, espaços e símbolos do teclado."),
                    Msg::Exclamation);
    return false;
}

bool KeyPanel::encipher(CipherRecord& record)
{
    if (!m_encipher || m_cript == kSim || !keyAccepted())
        return false;
    QString reason;
    bool saved = false;
    {
        // The inner block ends the life of busy before a message box can open below.
        BusyPointer busy;
        QStringList cipherTexts;
        // The result can be dereferenced because keyAccepted has already made the isUsableKey test
        // on which EncryptText would return nullopt.
        for (const QString& text : record.plainTexts())
            cipherTexts << *modWheelEncryptDecypt::EncryptText(text, m_key);
        saved = record.storeEnciphered(cipherTexts, reason);
        if (!saved)
            record.cancelEdit();
    }
    if (!saved)
        Dialogs::msgBox(m_window, QStringLiteral("Não foi possível cifrar o registro.\r\n") + reason, Msg::Critical);
    return saved;
}

std::optional<QString> KeyPanel::decipher(const QStringList& cipherTexts) const
{
    if (!keyAccepted())
        return std::nullopt;
    BusyPointer busy;
    QStringList plain;
    for (const QString& text : cipherTexts)
        plain << *modWheelEncryptDecypt::DecryptText(text, m_key);
    return plain.join(QStringLiteral("\r\n\r\n"));
}
