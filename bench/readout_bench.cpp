// SPDX-License-Identifier: GPL-3.0-or-later
// The readout at full capacity: ten traces of 100000 samples in a shown
// 1024 x 768 graph, as rows (random walks) and as x data in random order
// (random x and y: the densest case for the search).  The search alone for
// cursors spread over the plot, the first hover over x data (which sorts
// every trace once), and a whole mouse move: event, search and the redraw of
// the readout's own layer.
#include <benchmark/benchmark.h>

#include "bench_main.h"

#include <QApplication>
#include <QMouseEvent>

#include <random>
#include <vector>

#include "graph_control.h"
#include "graph_readout.h"
#include "graph_trace.h"
#include "sample_traces.h"

namespace {

constexpr int traceCount = 10, sampleCount = 100000;

std::vector<double> scattered(std::mt19937 &random)
{
    std::uniform_real_distribution<double> uniform(0.0, 1000.0);
    std::vector<double> v(sampleCount);
    for (double &sample : v) sample = uniform(random);
    return v;
}

/* A shown graph holding the ten traces; xData picks the kind. */
GraphControl &graphOf(bool xData)
{
    static GraphControl *graphs[2] = {};
    GraphControl *&graph = graphs[xData];
    if (graph) return *graph;
    graph = new GraphControl;
    graph->resize(1024, 768);
    graph->show();
    std::mt19937 random(1);
    const auto walks = randomWalks(traceCount, sampleCount);
    for (int t = 0; t < traceCount; ++t) {
        const std::vector<double> y = xData ? scattered(random) : walks[size_t(t)];
        const std::vector<double> x = scattered(random);
        graph->addTrace(xData ? x.data() : nullptr, y.data(), sampleCount, 1, 12, 0, 0x1060c0);
    }
    graph->replot();
    return *graph;
}

QList<const graph::TracePlottable *> tracesOf(const GraphControl &graph)
{
    QList<const graph::TracePlottable *> traces;
    for (int i = 0; i < graph.traceCount(); ++i)
        traces.append(static_cast<const graph::TracePlottable *>(graph.tracePlottable(i)));
    return traces;
}

/* A fixed spread of cursor positions over the plot area. */
std::vector<QPointF> cursors(const GraphControl &graph)
{
    const QRect plot = graph.axisRect()->rect();
    std::mt19937 random(2);
    std::uniform_real_distribution<double> x(plot.left(), plot.right()), y(plot.top(), plot.bottom());
    std::vector<QPointF> points(256);
    for (QPointF &p : points) p = QPointF(x(random), y(random));
    return points;
}

void BM_Search(benchmark::State &state)
{
    const GraphControl &graph = graphOf(state.range(0) != 0);
    const auto traces = tracesOf(graph);
    const auto points = cursors(graph);
    graph::SampleFinder finder;
    finder.nearest(traces, points[0], 30);  /* the key orders, once */
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(finder.nearest(traces, points[i++ % points.size()], 30));
}
BENCHMARK(BM_Search)->Arg(0)->Arg(1)->ArgName("xData")->Unit(benchmark::kMicrosecond);

void BM_FirstHoverOverXData(benchmark::State &state)
{
    const GraphControl &graph = graphOf(true);
    const auto traces = tracesOf(graph);
    const QPointF centre = graph.axisRect()->rect().center();
    for (auto _ : state) {
        graph::SampleFinder finder;
        benchmark::DoNotOptimize(finder.nearest(traces, centre, 30));
    }
}
BENCHMARK(BM_FirstHoverOverXData)->Unit(benchmark::kMillisecond);

void BM_MouseMove(benchmark::State &state)
{
    GraphControl &graph = graphOf(state.range(0) != 0);
    const auto points = cursors(graph);
    size_t i = 0;
    for (auto _ : state) {
        const QPointF at = points[i++ % points.size()];
        QMouseEvent move(QEvent::MouseMove, at, graph.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&graph, &move);
    }
}
BENCHMARK(BM_MouseMove)->Arg(0)->Arg(1)->ArgName("xData")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) { return run_benchmarks_offscreen(argc, argv); }
