// SPDX-License-Identifier: GPL-3.0-or-later
// From Open to a drawn graph, in-process: the viewer started offscreen as
// main starts it, a generated 100000 x 10 file opened (read, traces made) and
// the graph drawn in the default style into a 1024 x 768 image.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <random>
#include <string>

#include "graph_control.h"
#include "lumetra2.h"
#include "toolkit_qt.h"

namespace {

const char *big_file = "/tmp/lumetra2-open-to-graph.dat";

void write_random_walks()
{
    FILE *file = fopen(big_file, "w");
    std::mt19937 random(3);
    std::uniform_real_distribution<float> step(-0.5f, 0.5f);
    float value[MAX_COLUMNS] = {};
    for (int r = 0; r < MAX_POINTS; r++)
        for (int c = 0; c < MAX_COLUMNS; c++)
            fprintf(file, c + 1 < MAX_COLUMNS ? "%.5f " : "%.5f\n", value[c] += step(random));
    fclose(file);
}

void BM_OpenToDrawnGraph(benchmark::State &state)
{
    GraphControl *graph = GraphWidget(panelHandle, MAIN_GRAPH);
    QImage image(1024, 768, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        Open(big_file);
        QCPPainter painter(&image);
        graph->toPainter(&painter, image.width(), image.height());
    }
}
BENCHMARK(BM_OpenToDrawnGraph)->Unit(benchmark::kMillisecond)->MinTime(2);

/* The two halves of the above, to tell where a change of it comes from. */
void BM_OpenAlone(benchmark::State &state)
{
    for (auto _ : state)
        Open(big_file);
}
BENCHMARK(BM_OpenAlone)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_DrawAlone(benchmark::State &state)
{
    GraphControl *graph = GraphWidget(panelHandle, MAIN_GRAPH);
    QImage image(1024, 768, QImage::Format_ARGB32_Premultiplied);
    Open(big_file);
    for (auto _ : state) {
        QCPPainter painter(&image);
        graph->toPainter(&painter, image.width(), image.height());
    }
}
BENCHMARK(BM_DrawAlone)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    if (InitToolkit(&lumetra2_program, argv, lumetra2_callbacks) == 0)
        return 1;
    if (!Start_viewer(false))
        return 1;
    write_random_walks();
    benchmark::RunSpecifiedBenchmarks();
    Stop_viewer();
    remove(big_file);
    return 0;
}
