// SPDX-License-Identifier: GPL-3.0-or-later
// The graph at full capacity: ten random walks of 100000 samples drawn
// offscreen into a 1024 x 768 image.  Full redraws in the default style and
// in every plot style, filling the traces, redraws after a zoom and a pan,
// and for comparison the same million samples drawn by QCustomPlot's own
// QCPGraph as it comes (adaptive sampling on, 6-px discs).  The sample
// colours all stand out on the default white (no outline); the full redraws
// in the viewer's default colours outline three of them (green, cyan, yellow).
#include <benchmark/benchmark.h>

#include "bench_main.h"

#include <QApplication>
#include <QImage>

#include <vector>

#include "graph_colour.h"
#include "graph_control.h"
#include "sample_traces.h"

namespace {

constexpr int traceCount = 10, sampleCount = 100000;
const QSize imageSize(1024, 768);
const std::vector<std::vector<double>> &walks()
{
    static const std::vector<std::vector<double>> data = randomWalks(traceCount, sampleCount);
    return data;
}

/* The viewer's default trace colours (src/settings.cpp). */
constexpr unsigned viewerColours[traceCount] = {0xFF0000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF00FF,
                                                0xFFFF00, 0x800000, 0x000080, 0x008000, 0x008080};

void fill(GraphControl &graph, int plotStyle, int pointStyle = 12, int lineStyle = 0,
          const unsigned (&colours)[traceCount] = samplePalette)
{
    graph.removeAllTraces();
    for (int t = 0; t < traceCount; ++t)
        graph.addTrace(nullptr, walks()[size_t(t)].data(), sampleCount, plotStyle, pointStyle, lineStyle, colours[t]);
}

/* One full redraw of everything (axes, grid, traces) into image. */
void redraw(QCustomPlot &plot, QImage &image)
{
    QCPPainter painter(&image);
    plot.toPainter(&painter, image.width(), image.height());
}

QImage canvas() { return QImage(imageSize, QImage::Format_ARGB32_Premultiplied); }

void BM_FullRedraw(benchmark::State &state)
{
    GraphControl graph;
    fill(graph, int(state.range(0)));
    QImage image = canvas();
    for (auto _ : state) redraw(graph, image);
}
BENCHMARK(BM_FullRedraw)->DenseRange(0, 9)->ArgName("plotStyle")->Unit(benchmark::kMillisecond);

void BM_FullRedrawOutlined(benchmark::State &state)
{
    GraphControl graph;
    fill(graph, int(state.range(0)), 12, 0, viewerColours);
    QImage image = canvas();
    for (auto _ : state) redraw(graph, image);
}
BENCHMARK(BM_FullRedrawOutlined)->DenseRange(0, 9)->ArgName("plotStyle")->Unit(benchmark::kMillisecond);

void BM_FullRedrawDashed(benchmark::State &state)
{
    GraphControl graph;
    fill(graph, 0, 12, int(state.range(0)));
    QImage image = canvas();
    for (auto _ : state) redraw(graph, image);
}
BENCHMARK(BM_FullRedrawDashed)->DenseRange(1, 4)->ArgName("lineStyle")->Unit(benchmark::kMillisecond);

void BM_FillTenTraces(benchmark::State &state)
{
    GraphControl graph;
    for (auto _ : state) fill(graph, 1);
}
BENCHMARK(BM_FillTenTraces)->Unit(benchmark::kMillisecond);

/* Zooms in and out by turns, so every redraw sees new ranges. */
void BM_RedrawAfterZoom(benchmark::State &state)
{
    GraphControl graph;
    fill(graph, 1);
    QImage image = canvas();
    bool in = true;
    for (auto _ : state) {
        graph.xAxis->scaleRange(in ? 0.25 : 4.0);
        graph.yAxis->scaleRange(in ? 0.5 : 2.0);
        in = !in;
        redraw(graph, image);
    }
}
BENCHMARK(BM_RedrawAfterZoom)->Unit(benchmark::kMillisecond);

void BM_RedrawAfterPan(benchmark::State &state)
{
    GraphControl graph;
    fill(graph, 1);
    QImage image = canvas();
    double shift = graph.xAxis->range().size() * 0.1;
    for (auto _ : state) {
        graph.xAxis->moveRange(shift);
        shift = -shift;
        redraw(graph, image);
    }
}
BENCHMARK(BM_RedrawAfterPan)->Unit(benchmark::kMillisecond);

/* The starting point: QCPGraph per trace, as QCustomPlot comes. */
void BM_PlainQCustomPlot(benchmark::State &state)
{
    QCustomPlot plot;
    for (int t = 0; t < traceCount; ++t) {
        QVector<QCPGraphData> data(sampleCount);
        for (int i = 0; i < sampleCount; ++i) data[i] = QCPGraphData(i, walks()[size_t(t)][size_t(i)]);
        QCPGraph *graph = plot.addGraph();
        graph->data()->set(data, true);
        const QColor colour(graph::opaque(samplePalette[t]));
        graph->setPen(QPen(colour));
        graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, colour, colour, 6));
    }
    plot.rescaleAxes();
    QImage image = canvas();
    for (auto _ : state) redraw(plot, image);
}
BENCHMARK(BM_PlainQCustomPlot)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) { return run_benchmarks_offscreen(argc, argv); }
