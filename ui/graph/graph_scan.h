// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_scan.h - the one pass over a trace's samples that everything else
 * draws from.  Each sample is mapped to a whole pixel of the canvas grown by
 * a margin (GridMargin) on every side; positions beyond the margin are held
 * at its edge, which keeps huge values harmless and puts everything far off
 * the canvas into one column (or row) that never shows.
 *
 *   - Lines: consecutive points in the same pixel column form a Group that
 *     keeps the indices of its first, lowest, highest and last points and
 *     the pixel rows they span.  A step line feeds two points per sample:
 *     the corner at the old value, then the sample.
 *   - Markers: a bit per grid pixel; the first sample to land on a pixel
 *     adds it to the stamps, the others are dropped.  Stamps on the grid's
 *     edge (held there from far away) draw nothing; the canvas clips them.
 * Non-finite samples end the group and break the line.
 */
#ifndef LUMETRA2_GRAPH_SCAN_H
#define LUMETRA2_GRAPH_SCAN_H

#include <QPointF>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "graph_trace.h"

namespace graph {

struct PixelMapping;

constexpr int GridMargin = 8;

struct Group {
    int column;          /* pixel column on the canvas */
    int low, high;       /* topmost and bottommost pixel row of its points */
    int first, last;     /* point indices (see pointPosition) */
    int lowAt, highAt;   /* the points at low and high */
    bool joined;         /* a segment joins the previous group's last point to our first */
};

/* Filled by scanTrace; reused from frame to frame so that nothing is
 * allocated once the buffers have grown.  The scan writes through plain
 * cursors, which is why these are not vectors. */
struct ScanResult {
    std::span<const Group> groups() const { return {groupStore.get(), groupCount}; }
    std::span<const uint32_t> stamps() const { return {stampStore.get(), stampCount}; }  /* grid pixels, x | y << 16 */

    std::unique_ptr<Group[]> groupStore;
    std::unique_ptr<uint32_t[]> stampStore;
    size_t capacity = 0, groupCount = 0, stampCount = 0;
};

/* One bit per grid pixel: which pixels have a marker.  Only the scan uses
 * it, so the traces a thread scans one after another share one, cleared for
 * each: one per trace would take ten times the memory, and its first-time
 * faults. */
using MarkerMask = std::vector<uint64_t>;

struct ScanRequest {
    bool line = false;
    bool step = false;
    int markerReach = -1;  /* half the sprite's size; -1: no markers */
};

void scanTrace(const TracePlottable &trace, const PixelMapping &mapping, const ScanRequest &request,
               ScanResult &result, MarkerMask &mask);

/* For tests of the two drawing threads: when set, every pass calls it on its
 * own thread once its mask is cleared and once its results are written, so
 * that a test can hold one pass there until another has run, whatever the
 * scheduler would have done.  Null in the program. */
enum class ScanPoint { MaskCleared, Written };
extern void (*scanSeam)(ScanPoint point);

/* The exact canvas position of a point fed by the scan: point 2i + 1 is
 * sample i, point 2i the corner of a step line before it. */
QPointF pointPosition(const TracePlottable &trace, const PixelMapping &mapping, int point);

/* True for the groups that hold everything left or right of the canvas. */
inline bool offCanvas(const Group &g, int width)
{
    return g.column <= -GridMargin || g.column >= width + GridMargin;
}

}  // namespace graph

#endif
