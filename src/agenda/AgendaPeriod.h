#pragma once
#include <functional>

class Form;

// The period dialog lives with the finance book, which links the agenda, so
// the agenda reaches it through an opener the main program hands it at start.
namespace AgendaPeriod {
// owner: the agenda that opens it; print: the listing mode rather than the search mode.
using Opener = std::function<void(Form* owner, bool print)>;
void setOpener(Opener opener);
// False when no opener was handed over.
bool open(Form* owner, bool print);
}
