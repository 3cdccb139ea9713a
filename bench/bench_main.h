// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * bench_main.h - the main of the graph benchmarks: one application object,
 * offscreen unless a platform is asked for, then the benchmarks.
 */
#ifndef LUMETRA2_BENCH_MAIN_H
#define LUMETRA2_BENCH_MAIN_H

#include <benchmark/benchmark.h>
#include <QApplication>

inline int run_benchmarks_offscreen(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#endif
