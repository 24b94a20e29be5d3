#pragma once
#include "effects/FilterContext.h"

#include <functional>

// Runs a filter's rows y0..y1 (counted from 1), reporting progressOf(y)
// after each row. With parallel (for rows that read only the copy or their
// own pixels), blocks of rows are worked on all cores and each block's
// progress is then reported row by row: the same results, the same values
// in the same order. An empty range reports nothing.
void runRows(const FilterContext& c, int y0, int y1, bool parallel, const std::function<void(int)>& row,
             const std::function<int(int)>& progressOf);

// All cores may be used (the default); off runs every row in turn (tests
// compare the two).
void setRowsParallel(bool on);
