// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics of the samples in view at full capacity: ten traces of
// 100000 samples (random walks), as rows, as sorted x and as x in random
// order, with every sample in view and zoomed to 1 % of the rows; on two
// threads as the graph does it, and on one for comparison.
#include <benchmark/benchmark.h>

#include "bench_main.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "graph_control.h"
#include "graph_statistics.h"
#include "graph_trace.h"
#include "sample_traces.h"

namespace {

constexpr int traceCount = 10, sampleCount = 100000;
enum Kind { Rows, SortedX, ScatteredX };

/* The traces of one kind, made once; x data runs over 0 .. sampleCount - 1. */
QList<const graph::TracePlottable *> tracesOf(int kind)
{
    static GraphControl *graphs[3] = {};
    GraphControl *&graph = graphs[kind];
    if (!graph) {
        graph = new GraphControl;
        const auto walks = randomWalks(traceCount, sampleCount);
        std::vector<double> x(sampleCount);
        std::iota(x.begin(), x.end(), 0.0);
        if (kind == ScatteredX) std::shuffle(x.begin(), x.end(), std::mt19937(5));
        for (int t = 0; t < traceCount; ++t)
            graph->addTrace(kind == Rows ? nullptr : x.data(), walks[size_t(t)].data(), sampleCount, 1, 12, 0,
                            samplePalette[t]);
    }
    QList<const graph::TracePlottable *> traces;
    for (int i = 0; i < graph->traceCount(); ++i)
        traces.append(static_cast<const graph::TracePlottable *>(graph->tracePlottable(i)));
    return traces;
}

void statistics(benchmark::State &state, double lower, double upper)
{
    const auto traces = tracesOf(int(state.range(0)));
    const qsizetype defaultFrom = graph::statisticsTwoThreadsFrom;
    if (state.range(1) == 1) graph::statisticsTwoThreadsFrom = std::numeric_limits<qsizetype>::max();
    graph::statisticsOf(traces, lower, upper);  /* the first use looks at the order of x */
    for (auto _ : state) benchmark::DoNotOptimize(graph::statisticsOf(traces, lower, upper));
    graph::statisticsTwoThreadsFrom = defaultFrom;
}

void BM_StatisticsAllInView(benchmark::State &state)
{
    statistics(state, -1, sampleCount);
}
BENCHMARK(BM_StatisticsAllInView)
    ->ArgsProduct({{Rows, SortedX, ScatteredX}, {2, 1}})
    ->ArgNames({"kind", "threads"})
    ->Unit(benchmark::kMillisecond);

void BM_StatisticsOnePercent(benchmark::State &state)
{
    statistics(state, 0.5 * sampleCount, 0.51 * sampleCount);
}
BENCHMARK(BM_StatisticsOnePercent)
    ->ArgsProduct({{Rows, SortedX, ScatteredX}, {2, 1}})
    ->ArgNames({"kind", "threads"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) { return run_benchmarks_offscreen(argc, argv); }
