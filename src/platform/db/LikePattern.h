#pragma once
#include <QString>

namespace Db {

// The user's text as a pattern for "LIKE ? ESCAPE '\'": "%", "_" and "\" in
// it are taken literally; with Wildcards::Keep its "*" and "?" stand for any
// text and any one character, with Wildcards::Literal they are letters too.
enum class Wildcards { Keep, Literal };
QString likePattern(const QString& text, Wildcards wildcards = Wildcards::Keep);

}
