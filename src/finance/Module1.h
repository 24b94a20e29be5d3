#pragma once

// The totals panel of the finance book over whole tables: each opens its
// own connection, computes exact sums and lets the loaded book show them.
// Nothing happens when the book is not loaded.
namespace Module1 {
// The current view's two kinds, every date.
void ComputeFinanceTotals();
// Bills to receive and to pay dated before today.
void ComputeOverdueTotals();
}
