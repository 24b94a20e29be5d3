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

bool open(bool print)
{
    if (!current())
        return false;
    current()(print);
    return true;
}

}
