/*
 * Stores the period dialog's opener and calls it on request; open returns false while it is empty.
 */
#include "agenda/AgendaPeriod.h"

namespace AgendaPeriod {

namespace {
Opener& current()
{
    static Opener opener;
    return opener;
}
}

void setOpener(Opener opener)
{
    current() = std::move(opener);
}

bool open(Form* owner, bool print)
{
    if (!current())
        return false;
    current()(owner, print);
    return true;
}

}
