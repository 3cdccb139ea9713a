// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * bare_window.cpp - the yardstick for the viewer's start-up: a bare
 * QMainWindow holding a QCustomPlot with a menu bar and a status line, and
 * nothing else, timed as window_bench times the viewer, from the exec to the
 * window on screen.  What the viewer takes beyond it is its own.
 *
 *   bare_window        prints startup_ms=... peak_mib=...
 */
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <qcustomplot.h>

#include "window_timing.h"

int main(int argc, char **argv)
{
    using namespace window_timing;
    const int64_t exec = execTime(argv);
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu("File")->addAction("Open");
    window.setCentralWidget(new QCustomPlot(&window));
    window.statusBar()->showMessage("ready");
    window.resize(900, 600);  // the viewer's main window
    window.show();
    double startupMs = 0;
    whenOnScreen(window.windowHandle(), [&] {
        startupMs = msSince(exec);
        QTimer::singleShot(0, [] { QApplication::quit(); });
    });
    app.exec();
    printf("startup_ms=%.2f peak_mib=%.1f\n", startupMs, peakMiB());
    return 0;
}
