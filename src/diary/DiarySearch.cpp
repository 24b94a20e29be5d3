#include "diary/DiarySearch.h"

#include "platform/controls/RtfWriter.h"
#include "platform/db/LikePattern.h"


namespace DiarySearch {

QString likePattern(const QString& text)
{
    return Db::likePattern(text);
}

namespace {

// The markup writes a letter of code page 1252 as \'xx, and a capital and
// its small letter differ in the escape: Ç \'c7, ç \'e7. These steps, run in
// order, make both the same (the first hex digit c to e, d to f; Š Œ Ž Ÿ one
// by one), after parking × and ß, which have no small letter there, where
// nothing reaches them. The same steps run on the stored text (in SQL, so
// the database's LIKE, which ignores case, does so for these letters too)
// and on the search text.
struct Step {
    const char* from;
    const char* to;
};
constexpr Step kFoldSteps[] = {
    {"\\'d7", "\\'#7"}, {"\\'df", "\\'#f"}, {"\\'c", "\\'e"}, {"\\'d", "\\'f"},
    {"\\'8a", "\\'9a"}, {"\\'8c", "\\'9c"}, {"\\'8e", "\\'9e"}, {"\\'9f", "\\'ff"},
};

const QString& foldedText()
{
    static const QString sql = [] {
        // One nested replace() per step: few enough for the SQL parser.
        QString out = QStringLiteral("texto");
        auto literal = [](const char* s) {
            return QLatin1Char('\'') + QString::fromLatin1(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
        };
        for (const Step& step : kFoldSteps)
            out = QStringLiteral("replace(%1, %2, %3)").arg(out, literal(step.from), literal(step.to));
        return out;
    }();
    return sql;
}

}

QString foldEscapes(const QString& markup)
{
    QString out = markup;
    for (const Step& step : kFoldSteps)
        out.replace(QLatin1String(step.from), QLatin1String(step.to));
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
    const QString escaped = foldEscapes(RtfWriter::escapeText(text));
    const QString stored = before + likePattern(escaped) + after;
    if (stored == plain)
        return {select + QStringLiteral("texto like ? escape '\\'"), {plain}};
    QString sql = select + QStringLiteral("(texto like ? escape '\\' or ") + foldedText() + QStringLiteral(" like ? escape '\\'");
    QVariantList params{plain, stored};
    // Bodies saved before the stand-in of \uN was an escape hold a bare "?".
    QString older = escaped;
    older.replace(QLatin1String("\\'3f"), QLatin1String("?"));
    if (older != escaped) {
        sql += QStringLiteral(" or ") + foldedText() + QStringLiteral(" like ? escape '\\'");
        params << before + likePattern(older) + after;
    }
    return {sql + QLatin1Char(')'), params};
}

}
