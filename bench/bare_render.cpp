// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * bare_render.cpp - the yardstick for bench/render: the least a Qt program
 * can do for the same picture.  It starts offscreen, reads the columns of a
 * file of numbers with strtod, gives each to a plain QCustomPlot graph and
 * saves a 1024 x 768 PNG: no panels, no checks, no status, no settings.
 * bench/compare.sh times it beside render; what render takes beyond it is
 * the viewer's own, and what it takes beside other tools is any Qt
 * program's.
 *
 *   bare_render FILE OUT.png
 */
#include <QApplication>
#include <qcustomplot.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

/* Every line's numbers, column by column; a line of another width ends the data. */
std::vector<QVector<double>> readColumns(const char *path)
{
    std::ifstream file(path);
    std::vector<QVector<double>> columns;
    std::string line;
    while (std::getline(file, line)) {
        const char *at = line.c_str();
        char *end = nullptr;
        size_t c = 0;
        for (double value = std::strtod(at, &end); end != at; value = std::strtod(at, &end), ++c) {
            if (columns.size() <= c) columns.emplace_back();
            columns[c].push_back(value);
            at = end;
        }
        if (c == 0 || c != columns.size()) break;
    }
    return columns;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s FILE OUT.png\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCustomPlot plot;
    const std::vector<QVector<double>> columns = readColumns(argv[1]);
    for (const QVector<double> &column : columns) {
        QVector<double> rows(column.size());
        for (int r = 0; r < rows.size(); ++r) rows[r] = r;
        plot.addGraph()->setData(rows, column, true);
    }
    plot.rescaleAxes();
    return plot.savePng(QString::fromLocal8Bit(argv[2]), 1024, 768) ? 0 : 1;
}
