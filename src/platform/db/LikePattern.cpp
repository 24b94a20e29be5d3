/*
 * Turns typed text into a LIKE pattern character by character: with Keep, "50%*a?" becomes
 * "50\%%a_". An empty text gives an empty pattern, which matches only empty values.
 */
#include "platform/db/LikePattern.h"

namespace Db {

QString likePattern(const QString& text, Wildcards wildcards)
{
    const bool keep = wildcards == Wildcards::Keep;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (keep && c == QLatin1Char('*'))
            out += QLatin1Char('%');
        else if (keep && c == QLatin1Char('?'))
            out += QLatin1Char('_');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else
            out += c;
    }
    return out;
}

}
