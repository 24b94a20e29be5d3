#pragma once
#include <functional>

// The period dialog lives with the finance book, which links the agenda, so
// the agenda reaches it through an opener the main program hands it at start.
namespace AgendaPeriod {
// print: the listing mode rather than the search mode.
using Opener = std::function<void(bool print)>;
void setOpener(Opener opener);
// False when no opener was handed over.
bool open(bool print);
}
