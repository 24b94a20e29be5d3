#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// What the key panel needs of the record it enciphers: the agenda's
// appointment (subject and details) or the diary's entry (its markup).
class CipherRecord {
public:
    virtual ~CipherRecord() = default;
    // The texts as the book shows them now, in a fixed order.
    virtual QStringList plainTexts() const = 0;
    // Edits the current record, writes the cipher texts and the mark "sim",
    // and saves them in one update; false with the reason when any of it fails.
    virtual bool storeEnciphered(const QStringList& cipherTexts, QString& reason) = 0;
    // Drops a pending edit so the book shows the stored values again.
    virtual void cancelEdit() = 0;
};

// The logic of the key panel shared by the agenda and the diary: which of
// "Cifrar" and "Decifrar" the key and the record's cript value allow, and the
// two actions. The book's form keeps the widgets and forwards its events here.
class KeyPanel {
public:
    // `window`: the book whose panel it is; its messages belong to it.
    explicit KeyPanel(QWidget* window) : m_window(window) {}

    // The key box changed.
    void setKey(const QString& key);
    // The record's cript value changed, also by moving to another record:
    // the buttons follow it so an enciphered record cannot be enciphered twice.
    void setCript(const QString& cript);

    const QString& key() const { return m_key; }
    bool encipherEnabled() const { return m_encipher; }
    bool decipherEnabled() const { return m_decipher; }

    // "Cifrar": enciphers every text first and only then marks and saves the
    // record in one step, so "sim" is never stored over plain text. On failure
    // the edit is cancelled and the user told why. True when the record is saved.
    bool encipher(CipherRecord& record);

    // "Decifrar": the texts deciphered and joined by an empty line (a single
    // text comes back alone); nullopt, after telling the user, for a key the
    // wheels cannot take. Nothing is stored.
    std::optional<QString> decipher(const QStringList& cipherTexts) const;

private:
    void evaluate();
    bool keyAccepted() const;

    QWidget* m_window;
    QString m_key;
    QString m_cript;
    bool m_encipher = false;
    bool m_decipher = false;
};
