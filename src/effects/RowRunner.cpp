/*
 * Runs a filter's rows either in turn or in blocks spread over the thread pool. The row callback
 * may run on several threads at once, while progress is reported from the calling thread only.
 */
#include "effects/RowRunner.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <atomic>
#include <numeric>
#include <vector>

namespace {
std::atomic<bool> g_parallel {true};
}

void setRowsParallel(bool on) { g_parallel = on; }

void runRows(const FilterContext& c, int y0, int y1, bool parallel, const std::function<void(int)>& row,
             const std::function<int(int)>& progressOf)
{
    const int threads = QThread::idealThreadCount();
    if (!parallel || !g_parallel || threads < 2 || y1 - y0 < 32) {
        for (int y = y0; y <= y1; ++y) {
            row(y);
            c.report(progressOf(y));
        }
        return;
    }
    // Blocks small enough that the progress keeps moving.
    const int block = std::max(32, threads * 8);
    std::vector<int> ys;
    for (int start = y0; start <= y1; start += block) {
        const int end = std::min(y1, start + block - 1);
        ys.resize(size_t(end - start + 1));
        std::iota(ys.begin(), ys.end(), start);
        // The call returns once the whole block is done, so capturing row by reference holds and
        // no report precedes its row.
        QtConcurrent::blockingMap(ys, [&row](int y) { row(y); });
        for (int y = start; y <= end; ++y)
            c.report(progressOf(y));
    }
}
