#pragma once
#include <QColor>
#include <QString>
#include <QTime>
#include <optional>

// The reader's rules that need no window: the random start, how stored
// preference texts become colours and sizes, and what the find box asks for.
namespace Salmos {

constexpr int PsalmCount = 150;

// The preferences row a new book starts with, used as well when the row is missing.
struct Prefs {
    QString fonte, estilo, tamanho, cor, fundo, abertura, salmo;
};
Prefs seedPrefs();

// The seed of the random start: whole seconds since midnight.
quint32 randomSeed(const QTime& now);
// A psalm from 1 to 150, uniform, the same for the same seed.
int randomPsalm(quint32 seed);

// A stored colour number (red in the lowest byte, then green, then blue) as a
// colour. Negative numbers name the desktop's colours (window, text, buttons);
// a number that is neither gives nothing, and the caller keeps what it shows.
std::optional<QColor> colourFromValue(double value);
qint64 colourValue(const QColor& colour);
// How colours are stored: decimal, a blank before values of 0 and above.
QString colourText(qint64 value);

// A size text the text area can take: its number value when it is 1 to 400.
std::optional<int> usableSize(const QString& text);

enum class Style { Normal, Italic, Bold };
// "Negrito" and "Italico" (letter case ignored); anything else is Normal.
Style styleFromText(const QString& text);

// The psalm a find box asks for: an empty box means psalm 1.
int findTarget(const QString& text);
inline bool psalmExists(int n) { return n <= PsalmCount; }

}
