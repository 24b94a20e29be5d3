/*
 * Checks a text against the pt_BR dictionary and gathers the replacements the user chooses.
 * words() cuts the text into spans, the free check() looks each one up in the shared Dictionary
 * and opens the dialog for unknown words, and checkText() applies the outcome. Spans and
 * corrections are positions in the text as passed in, while a second copy, corrected along the
 * way, supplies the dialog's sentences.
 */
#include "platform/services/Spelling.h"

#include "platform/forms/Dialogs.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <hunspell/hunspell.hxx>

namespace Spelling {

namespace {

QString& folderSetting()
{
    static QString folder = QStringLiteral("/usr/share/hunspell");
    return folder;
}

bool isWordJoiner(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('\'') || c == QChar(0x2019);
}

// The sentence around a word, for the dialog, and where the word stands in it.
QString sentenceAround(const QString& text, int start, int length, int* wordAt)
{
    auto isEnd = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?') || c == QLatin1Char('\n'); };
    int from = start;
    while (from > 0 && !isEnd(text[from - 1]))
        --from;
    int to = start + length;
    while (to < text.size() && !isEnd(text[to]))
        ++to;
    if (to < text.size() && text[to] != QLatin1Char('\n'))
        ++to;
    // For "Oi. A caza caiu." and the word at 6, from is 3 and to is 16, which takes in the full
    // stop. One leading blank is trimmed, so the word stands at 6 - 3 - 1 = 2 in "A caza caiu."
    const QString around = text.mid(from, to - from);
    int lead = 0;
    while (lead < around.size() && around[lead].isSpace())
        ++lead;
    *wordAt = start - from - lead;
    return around.trimmed();
}

} // namespace

QList<WordSpan> words(const QString& text)
{
    QList<WordSpan> out;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        if (!text[i].isLetter()) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n) {
            // A joiner stays only when a letter follows it: "guarda-chuva" is one word, while
            // "casa-" ends before the hyphen.
            if (text[i].isLetter() || text[i].isMark())
                ++i;
            else if (isWordJoiner(text[i]) && i + 1 < n && text[i + 1].isLetter())
                ++i;
            else
                break;
        }
        out.append({start, i - start});
    }
    return out;
}

Dictionary::Dictionary() = default;
Dictionary::~Dictionary() = default;

Dictionary& Dictionary::instance()
{
    static Dictionary dictionary;
    return dictionary;
}

void Dictionary::setFolder(const QString& folder)
{
    folderSetting() = folder;
    // Dropping the loaded dictionary makes the next load() read the new folder.
    instance().m_hunspell.reset();
}

QString Dictionary::folder()
{
    return folderSetting();
}

bool Dictionary::load(QString* error)
{
    if (m_hunspell)
        return true;
    const QString aff = folder() + QStringLiteral("/pt_BR.aff");
    const QString dic = folder() + QStringLiteral("/pt_BR.dic");
    // Hunspell's constructor returns no error, so missing files have to be caught before it is
    // called.
    if (!QFile::exists(aff) || !QFile::exists(dic)) {
        if (error)
            *error = QStringLiteral("O dicionário pt_BR não foi encontrado em %1.").arg(folder());
        return false;
    }
    m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    return true;
}

// Without a loaded dictionary every word counts as unknown, so load() has to succeed first.
bool Dictionary::check(const QString& word) const
{
    return m_hunspell && m_hunspell->spell(word.toStdString());
}

QStringList Dictionary::suggest(const QString& word) const
{
    QStringList out;
    if (!m_hunspell)
        return out;
    for (const std::string& s : m_hunspell->suggest(word.toStdString()))
        out << QString::fromStdString(s);
    return out;
}

QStringList Dictionary::unknownWords(const QString& text) const
{
    QStringList out;
    // Remembers the verdict for each exact spelling, so a repeated word is looked up once but
    // still listed each time.
    QHash<QString, bool> known;
    for (const WordSpan& w : words(text)) {
        const QString word = text.mid(w.start, w.length);
        auto it = known.constFind(word);
        const bool ok = it != known.constEnd() ? *it : *known.insert(word, check(word));
        if (!ok)
            out << word;
    }
    return out;
}

Outcome check(QWidget* owner, const QString& text, QList<Correction>* corrections, QString* error)
{
    Dictionary& dictionary = Dictionary::instance();
    if (!dictionary.load(error))
        return Outcome::Failed;
    QList<Correction> found;
    // The sentences the dialog shows are those of the text as corrected so far.
    QString result = text;
    // Both choices last for this call only and match the exact spelling, letter case included.
    QSet<QString> ignored;
    QHash<QString, QString> changeAll;
    // How far the corrected copy has shifted from the original: after "caza" becomes "casas" the
    // offset is 1, so a word at 5 in text is at 6 in result.
    int offset = 0;
    for (const WordSpan& w : words(text)) {
        const int start = w.start + offset;
        const QString word = text.mid(w.start, w.length);
        if (ignored.contains(word))
            continue;
        QString replacement;
        if (auto it = changeAll.constFind(word); it != changeAll.constEnd()) {
            replacement = *it;
        } else {
            if (dictionary.check(word))
                continue;
            int at = 0;
            const QString sentence = sentenceAround(result, start, w.length, &at);
            const SpellAnswer answer = Dialogs::spellWord(owner, {word, sentence, dictionary.suggest(word), at});
            switch (answer.action) {
            // Returns before the caller's list is written, so the replacements chosen so far are
            // dropped.
            case SpellAnswer::Cancel: return Outcome::Cancelled;
            case SpellAnswer::IgnoreAll: ignored.insert(word); continue;
            case SpellAnswer::Ignore: continue;
            case SpellAnswer::ChangeAll: changeAll.insert(word, answer.replacement); break;
            case SpellAnswer::Change: break;
            }
            replacement = answer.replacement;
        }
        // The word as it was is kept as it was: no change, nothing to apply.
        if (replacement == word)
            continue;
        // Kept with the original position, not the shifted one, as checkText() relies on.
        found.append({w.start, w.length, replacement});
        result.replace(start, w.length, replacement);
        offset += int(replacement.size()) - w.length;
    }
    if (corrections)
        *corrections = found;
    return Outcome::Corrected;
}

Outcome checkText(QWidget* owner, const QString& text, QString* corrected, QString* error)
{
    QList<Correction> found;
    const Outcome outcome = check(owner, text, &found, error);
    if (outcome == Outcome::Corrected && corrected) {
        QString result = text;
        // Goes from the last correction to the first, so a change in length never moves a position
        // still to be used.
        for (auto it = found.crbegin(); it != found.crend(); ++it)
            result.replace(it->start, it->length, it->replacement);
        *corrected = result;
    }
    return outcome;
}

}
