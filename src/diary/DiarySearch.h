#pragma once
#include <QString>
#include <QVariantList>

// The diary's searches: a query over the table diario and its parameters.
// The user's "*" and "?" keep their wildcard meaning; "%", "_" and the
// escape character itself are matched literally. A search in the text also
// looks for the text the way the markup stores it (accented letters escaped).
namespace DiarySearch {

enum class Match { Substring, ExactWord };
enum class Field { Text, Title };

struct Query {
    QString sql;
    QVariantList params;
};

// The LIKE pattern of a search text, with "\" as the escape character.
QString likePattern(const QString& text);
// Markup with the escapes of a capital and its small letter made the same,
// as the text search compares them.
QString foldEscapes(const QString& markup);
Query build(const QString& text, Match match, Field field);

}
