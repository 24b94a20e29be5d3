#pragma once

class QWidget;
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class Hunspell;

// Spelling in Brazilian Portuguese over Hunspell's pt_BR dictionary, loaded
// in the process on first use and kept for the rest of the run.
namespace Spelling {

// A word of a text: where it starts and how long it is.
struct WordSpan {
    int start = 0;
    int length = 0;
};

// The words of a text as the hunspell tool cuts them: runs of letters
// (accented ones too), with a hyphen or an apostrophe inside a word kept.
QList<WordSpan> words(const QString& text);

class Dictionary {
public:
    Dictionary();
    ~Dictionary();
    // The one dictionary of the process; loads it on first use.
    static Dictionary& instance();
    // Where the pt_BR files are looked for (tests point elsewhere); forgets a loaded one.
    static void setFolder(const QString& folder);
    static QString folder();

    bool load(QString* error = nullptr);
    bool isLoaded() const { return m_hunspell != nullptr; }
    bool check(const QString& word) const;
    QStringList suggest(const QString& word) const;
    // Every unknown word of a text, in order, repeats included.
    QStringList unknownWords(const QString& text) const;

private:
    std::unique_ptr<Hunspell> m_hunspell;
};

enum class Outcome { Corrected, Cancelled, Failed };

// A replaced word: where it stands in the checked text and what replaces it.
struct Correction {
    int start = 0;
    int length = 0;
    QString replacement;
};

// Walks the unknown words of a text, asking the spelling dialog (Dialogs)
// over `owner`'s window about each; gives the words the user replaced, in order (none when every
// word was ignored). Failed when the dictionary cannot be loaded (with the
// reason in error).
Outcome check(QWidget* owner, const QString& text, QList<Correction>* corrections, QString* error = nullptr);
// The same, giving the corrected text.
Outcome checkText(QWidget* owner, const QString& text, QString* corrected, QString* error = nullptr);

}
