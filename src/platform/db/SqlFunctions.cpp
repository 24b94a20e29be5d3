/*
 * Gives SQLite text matching and ordering that know accented letters, and offers the same rules to
 * C++ callers. Text is turned into code points and folded through a table, then either compared on
 * two levels for ordering or matched against a LIKE pattern. registerFunctions() has to run on a
 * connection before its queries can rely on these rules. likeMatch() and compareNoCase() share the
 * same core, so results worked out in memory agree with those of the database.
 */
#include "platform/db/SqlFunctions.h"

#include "platform/format/TextRules.h"

#include <QChar>
#include <sqlite3.h>

#include <array>
#include <vector>

namespace Db {
namespace {

// Folding of the Latin letters, looked up for every character compared.
struct FoldTable {
    // Reaches to the end of Latin Extended-B. Letters beyond it are still folded for case, but
    // keep their accents in plainOf().
    static constexpr char32_t Size = 0x250;
    std::array<char32_t, Size> fold {};   // lower case
    std::array<char32_t, Size> plain {};  // lower case without its accent

    FoldTable()
    {
        for (char32_t c = 0; c < Size; ++c) {
            const char32_t f = QChar::toCaseFolded(c);
            fold[c] = f;
            char32_t b = f;
            // Each pass keeps only the first character of the decomposition, so stacked marks come
            // off one by one: U+01D6 (ü with a macron) gives ü, then u, which ends the loop.
            while (QChar::decompositionTag(b) == QChar::Canonical) {
                const QString d = QChar::decomposition(b);
                if (d.isEmpty())
                    break;
                b = d.at(0).isHighSurrogate() && d.size() > 1 ? QChar::surrogateToUcs4(d[0], d[1]) : d.at(0).unicode();
            }
            plain[c] = QChar::toCaseFolded(b);
        }
    }
};

const FoldTable& table()
{
    static const FoldTable t;
    return t;
}

inline char32_t foldOf(char32_t c)
{
    return c < FoldTable::Size ? table().fold[c] : QChar::toCaseFolded(c);
}

inline char32_t plainOf(char32_t c)
{
    return c < FoldTable::Size ? table().plain[c] : QChar::toCaseFolded(c);
}

// Next code point of UTF-8 text; a stray byte stands for itself.
inline char32_t nextUtf8(const unsigned char* s, int n, int& i)
{
    // The caller must ensure i < n. At least one byte is consumed per call, so loops over a text
    // come to an end.
    const unsigned char c = s[i++];
    if (c < 0x80)
        return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + extra > n)
        return c;
    // Masks the length bits off the lead byte. For Á, bytes C3 81, extra is 1: C3 & 1F leaves 3,
    // and 3 << 6 | 1 is U+00C1.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const unsigned char cc = s[i];
        if ((cc & 0xC0) != 0x80)
            return c;
        cp = (cp << 6) | (cc & 0x3F);
        ++i;
    }
    return cp;
}

inline unsigned char asciiLower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

// Primary order: letters without case or accent; ties are broken by the
// letters without case, so only texts that differ in case alone are equal.
int compareUtf8(const unsigned char* a, int na, const unsigned char* b, int nb)
{
    int i = 0, j = 0;
    // Plain ASCII runs compare like the built-in NOCASE.
    while (i < na && j < nb && a[i] < 0x80 && b[j] < 0x80) {
        const unsigned char ca = asciiLower(a[i]);
        const unsigned char cb = asciiLower(b[j]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // Remembers the first accent difference without deciding yet. "maca" against "maça" is equal
    // by letters and returns -1 at the end, while "maçb" against "macz" is settled by b < z.
    int secondary = 0;
    while (i < na && j < nb) {
        const char32_t ca = foldOf(nextUtf8(a, na, i));
        const char32_t cb = foldOf(nextUtf8(b, nb, j));
        const char32_t pa = plainOf(ca);
        const char32_t pb = plainOf(cb);
        if (pa != pb)
            return pa < pb ? -1 : 1;
        if (secondary == 0 && ca != cb)
            secondary = ca < cb ? -1 : 1;
    }
    // A text that goes on sorts after one that has ended, even when an earlier accent points the
    // other way.
    if (i < na)
        return 1;
    if (j < nb)
        return -1;
    return secondary;
}

// An index on a NOCASE column is stored in this order, so changing compareUtf8() means such
// indexes must be rebuilt. Lengths are in bytes.
int collateNoCase(void*, int na, const void* a, int nb, const void* b)
{
    return compareUtf8(static_cast<const unsigned char*>(a), na, static_cast<const unsigned char*>(b), nb);
}

// One element per code point, so that _ in a pattern matches ç as one character although it takes
// two bytes.
std::vector<char32_t> foldedUtf8(const unsigned char* s, int n)
{
    std::vector<char32_t> out;
    out.reserve(size_t(n));
    int i = 0;
    while (i < n)
        out.push_back(foldOf(nextUtf8(s, n, i)));
    return out;
}

std::vector<char32_t> foldedText(const QString& s)
{
    std::vector<char32_t> out;
    out.reserve(size_t(s.size()));
    for (char32_t c : s.toUcs4())
        out.push_back(foldOf(c));
    return out;
}

// Pattern matching with backtracking to the last %; both sides already folded.
bool matchFolded(const std::vector<char32_t>& p, const std::vector<char32_t>& t, char32_t esc)
{
    size_t pi = 0, ti = 0;
    // starP is the pattern position after the last % met, starT the text position up to which that
    // % has swallowed; SIZE_MAX means no % so far.
    size_t starP = SIZE_MAX, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size()) {
            char32_t pc = p[pi];
            // The character after the escape must match literally; if it doesn't, control drops to
            // the backtracking below. An escape at the very end has nothing to protect and goes
            // through the ordinary tests.
            if (esc && pc == esc && pi + 1 < p.size()) {
                if (p[pi + 1] == t[ti]) {
                    pi += 2;
                    ++ti;
                    continue;
                }
            } else if (pc == U'%') {
                starP = ++pi;
                starT = ti;
                continue;
            } else if (pc == U'_' || pc == t[ti]) {
                ++pi;
                ++ti;
                continue;
            }
        }
        if (starP == SIZE_MAX)
            return false;
        // Lets the last % swallow one more character and tries again. "%ab" on "aab" first matches
        // a, fails on b against the second a, then restarts from there and succeeds.
        pi = starP;
        ti = ++starT;
    }
    while (pi < p.size() && p[pi] == U'%' && !(esc && esc == U'%'))
        ++pi;
    return pi == p.size();
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int k = 0; k < argc; ++k)
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    char32_t esc = 0;
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        const int n = sqlite3_value_bytes(argv[2]);
        int i = 0;
        if (n > 0)
            esc = foldOf(nextUtf8(e, n, i));
        // Bytes left over after the first code point mean the escape was longer than one
        // character.
        if (n == 0 || i != n) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    // SQLite passes X LIKE Y as like(Y, X), pattern first. The text is fetched before its length
    // because fetching may convert the value, a number for instance.
    const auto* p = sqlite3_value_text(argv[0]);
    const int pn = sqlite3_value_bytes(argv[0]);
    const auto* t = sqlite3_value_text(argv[1]);
    const int tn = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(ctx, matchFolded(foldedUtf8(p, pn), foldedUtf8(t, tn), esc) ? 1 : 0);
}

void datePart(sqlite3_context* ctx, sqlite3_value* v, bool wantYear)
{
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    const auto d = Fmt::parseStoredDate(text);
    if (!d) {
        // Text that is no date gives NULL instead of an error, so one bad row does not stop the
        // query.
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, wantYear ? d->year() : d->month());
}

void yearFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    datePart(ctx, argv[0], true);
}

void monthFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    datePart(ctx, argv[0], false);
}

} // namespace

bool registerFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // LIKE with an ESCAPE clause calls the three-argument form, so both are replaced. The chain
    // stops at the first refusal and leaves earlier registrations in place.
    bool ok = sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function(db, "year", 1, flags, nullptr, yearFunction, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function(db, "month", 1, flags, nullptr, monthFunction, nullptr, nullptr) == SQLITE_OK;
    // Replaces SQLite's ASCII-only NOCASE; for plain ASCII text both order alike.
    ok = ok && sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, nullptr, collateNoCase) == SQLITE_OK;
    return ok;
}

bool likeMatch(const QString& pattern, const QString& text, char32_t escape)
{
    // The escape is folded like the pattern; otherwise a capital letter used as escape would not
    // be found in it.
    return matchFolded(foldedText(pattern), foldedText(text), escape ? foldOf(escape) : 0);
}

int compareNoCase(const QString& a, const QString& b)
{
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return compareUtf8(reinterpret_cast<const unsigned char*>(ua.constData()), int(ua.size()),
                       reinterpret_cast<const unsigned char*>(ub.constData()), int(ub.size()));
}

} // namespace Db
