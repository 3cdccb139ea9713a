// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_scan.cpp - the sample pass, in blocks of BlockSize samples:
 *   1. mapBlock: samples to grid pixels, four at a time with SSE2 (floats,
 *      measured from the range's lower ends so the offset of the data costs
 *      no precision), non-finite samples marked;
 *   2. consumeBlock: the pixels into groups and stamps.  Its state is copied
 *      into locals for the loop and written back after, so that it stays in
 *      registers, and it writes through raw cursors.
 * Both are templates over the style, so the loops carry no style branches.
 */
#include "graph_scan.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "graph_render.h"

namespace graph {
namespace {

constexpr int BlockSize = 256;
constexpr int NoColumn = -1000000;

/* Grid pixels of a block of samples; x = -1 marks a non-finite sample. */
struct BlockPixels {
    alignas(16) int32_t x[BlockSize];
    alignas(16) int32_t y[BlockSize];
};

/* The linear mapping in floats, from a reference key and value near the
 * data, so that float arithmetic keeps sub-pixel precision. */
struct FloatMap {
    float key0, kx, x0, value0, vy, y0, right, bottom;
    static FloatMap of(const PixelMapping &m)
    {
        FloatMap f;
        const double key0 = float(m.keyAxis->range().lower), value0 = float(m.valueAxis->range().lower);
        f.key0 = float(key0), f.kx = float(m.kx), f.x0 = float(m.x(key0) + GridMargin);
        f.value0 = float(value0), f.vy = float(m.vy), f.y0 = float(m.y(value0) + GridMargin);
        f.right = float(m.width + 2 * GridMargin), f.bottom = float(m.height + 2 * GridMargin);
        return f;
    }
};

inline bool finiteFloat(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits & 0x7f800000u) != 0x7f800000u;
}

/* Held to [0, limit]; written so that a NaN lands on 0, never in a
 * conversion. */
inline int gridCoordinate(double v, double limit) { return int(v >= 0.0 ? (v <= limit ? v : limit) : 0.0); }

/* Scalar mapping: block tails, builds without SSE2, and logarithmic axes
 * (in doubles).  k counts from the block's start. */
template <bool XData, class ToX, class ToY>
void mapScalar(const float *xs, const float *ys, int blockStart, int from, int end, ToX toX, ToY toY,
               double right, double bottom, BlockPixels &out)
{
    for (int i = from; i < end; ++i) {
        const float key = XData ? xs[i] : float(i);
        const int k = i - blockStart;
        const double x = finiteFloat(key) ? toX(key) : NAN, y = finiteFloat(ys[i]) ? toY(ys[i]) : NAN;
        if (!std::isfinite(x) || !std::isfinite(y)) {  /* also at or below zero on a logarithmic axis */
            out.x[k] = -1, out.y[k] = 0;
            continue;
        }
        out.x[k] = gridCoordinate(x, right);
        out.y[k] = gridCoordinate(y, bottom);
    }
}

template <bool XData>
void mapLinear(const float *xs, const float *ys, int begin, int end, const FloatMap &f, BlockPixels &out)
{
    int i = begin;
#ifdef __SSE2__
    const __m128 key0 = _mm_set1_ps(f.key0), kx = _mm_set1_ps(f.kx), x0 = _mm_set1_ps(f.x0);
    const __m128 value0 = _mm_set1_ps(f.value0), vy = _mm_set1_ps(f.vy), y0 = _mm_set1_ps(f.y0);
    const __m128 zero = _mm_setzero_ps(), right = _mm_set1_ps(f.right), bottom = _mm_set1_ps(f.bottom);
    const __m128i exponent = _mm_set1_epi32(0x7f800000);
    for (; i + 4 <= end; i += 4) {
        const __m128 key = XData ? _mm_loadu_ps(xs + i) : _mm_cvtepi32_ps(_mm_setr_epi32(i, i + 1, i + 2, i + 3));
        const __m128 value = _mm_loadu_ps(ys + i);
        const __m128 kxs = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(key, key0), kx), x0);
        const __m128 vys = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(value, value0), vy), y0);
        /* max(v, 0) yields 0 for NaN: the conversions never see one. */
        const __m128 px = _mm_min_ps(_mm_max_ps(kxs, zero), right);
        const __m128 py = _mm_min_ps(_mm_max_ps(vys, zero), bottom);
        const __m128i badKey = _mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(key), exponent), exponent);
        const __m128i badValue = _mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(value), exponent), exponent);
        const int k = i - begin;
        _mm_store_si128(reinterpret_cast<__m128i *>(out.x + k),
                        _mm_or_si128(_mm_cvttps_epi32(px), _mm_or_si128(badKey, badValue)));
        _mm_store_si128(reinterpret_cast<__m128i *>(out.y + k), _mm_cvttps_epi32(py));
    }
#endif
    mapScalar<XData>(xs, ys, begin, i, end, [&f](float key) { return double((key - f.key0) * f.kx + f.x0); },
                     [&f](float value) { return double((value - f.value0) * f.vy + f.y0); }, f.right, f.bottom, out);
}

/* Everything the pass carries from one sample to the next. */
struct ScanState {
    Group group{NoColumn, 0, 0, 0, 0, 0, 0, false};
    bool join = false;        /* the next group continues the line */
    bool previous = false;    /* the previous sample was finite */
    int previousRow = 0;
    Group *groups = nullptr;  /* cursors into the result */
    uint32_t *stamps = nullptr;
    uint64_t *mask = nullptr;
    unsigned stride = 0, lastBit = ~0u;
};

[[gnu::always_inline]] inline void closeGroup(ScanState &s)
{
    if (s.group.column == NoColumn) return;
    *s.groups++ = s.group;
    s.group.column = NoColumn;
}

[[gnu::always_inline]] inline void feedPoint(ScanState &s, int column, int row, int point)
{
    Group &g = s.group;
    if (column == g.column) {
        g.last = point;
        if (row < g.low) g.low = row, g.lowAt = point;
        else if (row > g.high) g.high = row, g.highAt = point;
        return;
    }
    closeGroup(s);
    g = Group{column, row, row, point, point, point, point, s.join};
    s.join = true;
}

[[gnu::always_inline]] inline void markPixel(ScanState &s, int gx, int gy)
{
    const unsigned bit = unsigned(gy) * s.stride + unsigned(gx);
    if (bit == s.lastBit) return;  /* the common case in dense data */
    s.lastBit = bit;
    uint64_t &word = s.mask[bit >> 6];
    const uint64_t mask = uint64_t(1) << (bit & 63);
    if (word & mask) return;
    word |= mask;
    *s.stamps++ = unsigned(gx) | (unsigned(gy) << 16);
}

template <bool Step, bool Lines, bool Markers>
void consumeBlock(const BlockPixels &pixels, int begin, int end, ScanState &state)
{
    ScanState s = state;
    for (int k = 0, i = begin; i < end; ++k, ++i) {
        const int gx = pixels.x[k], gy = pixels.y[k];
        if (gx < 0) {
            if constexpr (Lines) closeGroup(s);
            s.join = s.previous = false;
            continue;
        }
        const int column = gx - GridMargin, row = gy - GridMargin;
        if constexpr (Lines) {
            if (Step && s.previous) feedPoint(s, column, s.previousRow, 2 * i);
            feedPoint(s, column, row, 2 * i + 1);
        }
        if constexpr (Markers) markPixel(s, gx, gy);
        s.previousRow = row;
        s.previous = true;
    }
    state = s;
}

template <bool Step, bool Lines, bool Markers>
void scanBlocks(const TracePlottable &trace, const PixelMapping &m, ScanState &state)
{
    BlockPixels pixels;
    const FloatMap f = m.linear ? FloatMap::of(m) : FloatMap{};
    const double right = m.width + 2.0 * GridMargin, bottom = m.height + 2.0 * GridMargin;
    const float *xs = trace.xData(), *ys = trace.yData();
    auto toX = [&m](float key) { return m.x(key) + GridMargin; };
    auto toY = [&m](float value) { return m.y(value) + GridMargin; };
    for (int begin = 0; begin < trace.count(); begin += BlockSize) {
        const int end = std::min(begin + BlockSize, trace.count());
        if (m.linear && xs) mapLinear<true>(xs, ys, begin, end, f, pixels);
        else if (m.linear) mapLinear<false>(xs, ys, begin, end, f, pixels);
        else if (xs) mapScalar<true>(xs, ys, begin, begin, end, toX, toY, right, bottom, pixels);
        else mapScalar<false>(xs, ys, begin, begin, end, toX, toY, right, bottom, pixels);
        consumeBlock<Step, Lines, Markers>(pixels, begin, end, state);
    }
    if constexpr (Lines) closeGroup(state);
}

/* Room for the worst case: a group per point, a stamp per sample. */
void prepare(ScanResult &r, int count, int width, int height, ScanState &state)
{
    const size_t needed = 2 * size_t(count) + 1;
    if (r.capacity < needed) {
        r.groupStore.reset(new Group[needed]);
        r.stampStore.reset(new uint32_t[needed]);
        r.capacity = needed;
    }
    state.stride = unsigned(width + 2 * GridMargin + 1);
    r.mask.assign((size_t(state.stride) * size_t(height + 2 * GridMargin + 1) + 63) / 64, 0);
    state.groups = r.groupStore.get();
    state.stamps = r.stampStore.get();
    state.mask = r.mask.data();
}

}  // namespace

void scanTrace(const TracePlottable &trace, const PixelMapping &m, const ScanRequest &request, ScanResult &result)
{
    ScanState state;
    const bool marks = request.markerReach >= 0;
    prepare(result, trace.count(), m.width, marks ? m.height : -2 * GridMargin - 1, state);
    if (request.step) scanBlocks<true, true, false>(trace, m, state);
    else if (request.line && marks) scanBlocks<false, true, true>(trace, m, state);
    else if (request.line) scanBlocks<false, true, false>(trace, m, state);
    else if (marks) scanBlocks<false, false, true>(trace, m, state);
    result.groupCount = size_t(state.groups - result.groupStore.get());
    result.stampCount = size_t(state.stamps - result.stampStore.get());
}

QPointF pointPosition(const TracePlottable &trace, const PixelMapping &m, int point)
{
    const int sample = point / 2;
    const int valueAt = point % 2 ? sample : sample - 1;
    return QPointF(m.x(trace.key(sample)), m.y(trace.value(valueAt)));
}

}  // namespace graph
