#include "diary/DiarySearch.h"

#include "platform/controls/RtfWriter.h"
#include "platform/db/LikePattern.h"

namespace DiarySearch {

QString likePattern(const QString& text)
{
    return Db::likePattern(text);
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
