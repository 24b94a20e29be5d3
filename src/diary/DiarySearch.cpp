#include "diary/DiarySearch.h"

#include "platform/controls/RtfWriter.h"

namespace DiarySearch {

QString likePattern(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '*': out += QLatin1Char('%'); break;
        case '?': out += QLatin1Char('_'); break;
        case '%':
        case '_':
        case '\\':
            out += QLatin1Char('\\');
            out += c;
            break;
        default: out += c; break;
        }
    }
    return out;
}

Query build(const QString& text, Match match, Field field)
{
    static const QString select = QStringLiteral("select * from diario where ");
    if (field == Field::Title) {
        if (match == Match::ExactWord)
            return {select + QStringLiteral("assunto = ?"), {text}};
        return {select + QStringLiteral("assunto like ? escape '\\'"), {QLatin1Char('%') + likePattern(text) + QLatin1Char('%')}};
    }
    const QString before = match == Match::ExactWord ? QStringLiteral("% ") : QStringLiteral("%");
    const QString after = match == Match::ExactWord ? QStringLiteral(" %") : QStringLiteral("%");
    const QString plain = before + likePattern(text) + after;
    const QString stored = before + likePattern(RtfWriter::escapeText(text)) + after;
    if (stored == plain)
        return {select + QStringLiteral("texto like ? escape '\\'"), {plain}};
    return {select + QStringLiteral("(texto like ? escape '\\' or texto like ? escape '\\')"), {plain, stored}};
}

}
