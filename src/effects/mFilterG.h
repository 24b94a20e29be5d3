#pragma once
#include <QImage>
#include <QString>
#include <functional>

// The filter engine: copies the picture into two pixel arrays, runs one of
// the numbered filters over them and writes the result back.
namespace mFilterG {

enum class ParamKind { None, Number, Colour };

struct FilterEntry {
    int number;
    const char* name;
    ParamKind kind;
};

// Filters 1 to 31, in the order of the dispatch.
const QList<FilterEntry>& filterTable();

// True while ApplyFilter works; a call then returns at once.
bool FilterBusy();

// Runs filter filterNo over image (converted to 32-bit RGB, or ARGB with
// its alpha left as it was when it has one), writing its
// progress into progress and calling yield after every write. Numbers
// outside 1..31 hand the picture back as it was. The pixel arrays live only
// during the call.
void ApplyFilter(int filterNo, QImage& image, int param, int& progress,
                 const std::function<void()>& yield = {});

// Bytes the copy of the picture holds now (16 between calls).
qsizetype pixelBytes();

// Parts of a colour red + 256 x green + 65536 x blue.
void SplitRGB(qint32 colour, qint32& red, qint32& green, qint32& blue);

// The picture mirrored left to right, or top to bottom when vertical.
QImage FlipPicture(const QImage& source, bool vertical);

}
