/*
 * Keeps one function pointer, null until setOpener runs, and passes each open call on to it.
 */
#include "Zavadeviv/EffectsLink.h"

namespace EffectsLink {

namespace {
Opener g_opener = nullptr;
}

void setOpener(Opener opener) { g_opener = opener; }

bool open(const QString& folder, const QString& fileName, const QImage& picture)
{
    if (!g_opener)
        return false;
    g_opener(folder, fileName, picture);
    return true;
}

}
