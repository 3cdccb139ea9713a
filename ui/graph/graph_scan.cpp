// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_scan.cpp - the sample pass, in blocks of BlockSize samples:
 *   1. mapLinear: samples to grid pixels, four at a time with SSE2 (each
 *      measured from the range's lower end in doubles, so the offset of the
 *      data costs no precision, then scaled in floats), non-finite samples
 *      marked;
 *   2. consumeBlock: the pixels into groups and stamps.  Its state is copied
 *      into locals for the loop and written back after, so that it stays in
 *      registers, and it writes through raw cursors.
 * Both are templates over the style, so the loops carry no style branches.
 */
#include "graph_scan.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graph_render.h"
#include "sse2_or_scalar.h"

namespace graph {
namespace {

constexpr int BlockSize = 256;
constexpr int NoColumn = -1000000;

/* Grid pixels of a block of samples; x = -1 marks a non-finite sample. */
struct BlockPixels {
    alignas(16) int32_t x[BlockSize];
    alignas(16) int32_t y[BlockSize];
};

/* The linear mapping: each sample is measured from the view's lower end in
 * doubles, so that the offset of the data costs no precision, and the
 * distance, at most a few views long where it matters, is scaled in floats. */
struct FloatMap {
    double key0, value0;
    float kx, x0, vy, y0, right, bottom;
    static FloatMap of(const PixelMapping &m)
    {
        FloatMap f;
        f.key0 = m.key0, f.kx = float(m.kx), f.x0 = float(m.ox + GridMargin);
        f.value0 = m.value0, f.vy = float(m.vy), f.y0 = float(m.oy + GridMargin);
        f.right = float(m.width + 2 * GridMargin), f.bottom = float(m.height + 2 * GridMargin);
        return f;
    }
    double x(double key) const { return double(float(key - key0) * kx + x0); }
    double y(double value) const { return double(float(value - value0) * vy + y0); }
};

inline bool finite(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits & 0x7ff0000000000000u) != 0x7ff0000000000000u;
}

/* Held to [0, limit]; written so that a NaN lands on 0, never in a
 * conversion. */
inline int gridCoordinate(double v, double limit) { return int(v >= 0.0 ? (v <= limit ? v : limit) : 0.0); }

/* Scalar mapping: block tails, builds without SSE2, logarithmic axes and
 * views of extreme magnitudes (through the mapping's coordinates).  k counts from the
 * block's start. */
template <bool XData, class ToX, class ToY>
void mapScalar(const double *xs, const double *ys, int blockStart, int from, int end, ToX toX, ToY toY,
               double right, double bottom, BlockPixels &out)
{
    for (int i = from; i < end; ++i) {
        const double key = XData ? xs[i] : double(i);
        const int k = i - blockStart;
        const double x = finite(key) ? toX(key) : NAN, y = finite(ys[i]) ? toY(ys[i]) : NAN;
        /* NaN also at or below zero on a logarithmic axis; an infinite
         * pixel is a sample too far for doubles' pixels, held at the edge. */
        if (std::isnan(x) || std::isnan(y)) {
            out.x[k] = -1, out.y[k] = 0;
            continue;
        }
        out.x[k] = gridCoordinate(x, right);
        out.y[k] = gridCoordinate(y, bottom);
    }
}

#ifdef LUMETRA2_SSE2
/* Two pairs of doubles measured from origin, as four floats. */
inline __m128 offsets(__m128d low, __m128d high, __m128d origin)
{
    return _mm_movelh_ps(_mm_cvtpd_ps(_mm_sub_pd(low, origin)), _mm_cvtpd_ps(_mm_sub_pd(high, origin)));
}

/* All ones in the lanes of the four doubles that are infinite or NaN (times
 * zero they give NaN, where a finite number gives zero). */
inline __m128i nonFinite(__m128d low, __m128d high)
{
    const __m128d zero = _mm_setzero_pd();
    const __m128d badLow = _mm_cmpunord_pd(_mm_mul_pd(low, zero), zero);
    const __m128d badHigh = _mm_cmpunord_pd(_mm_mul_pd(high, zero), zero);
    return _mm_castps_si128(_mm_shuffle_ps(_mm_castpd_ps(badLow), _mm_castpd_ps(badHigh), _MM_SHUFFLE(2, 0, 2, 0)));
}
#endif

template <bool XData>
void mapLinear(const double *xs, const double *ys, int begin, int end, const FloatMap &f, BlockPixels &out)
{
    int i = begin;
#ifdef LUMETRA2_SSE2
    const __m128d key0 = _mm_set1_pd(f.key0), value0 = _mm_set1_pd(f.value0), four = _mm_set1_pd(4.0);
    const __m128 kx = _mm_set1_ps(f.kx), x0 = _mm_set1_ps(f.x0), vy = _mm_set1_ps(f.vy), y0 = _mm_set1_ps(f.y0);
    const __m128 zero = _mm_setzero_ps(), right = _mm_set1_ps(f.right), bottom = _mm_set1_ps(f.bottom);
    __m128d rowLow = _mm_setr_pd(i, i + 1), rowHigh = _mm_setr_pd(i + 2, i + 3);
    for (; i + 4 <= end; i += 4) {
        __m128d keyLow = rowLow, keyHigh = rowHigh;
        if (XData) keyLow = _mm_loadu_pd(xs + i), keyHigh = _mm_loadu_pd(xs + i + 2);
        const __m128d valueLow = _mm_loadu_pd(ys + i), valueHigh = _mm_loadu_pd(ys + i + 2);
        const __m128 kxs = _mm_add_ps(_mm_mul_ps(offsets(keyLow, keyHigh, key0), kx), x0);
        const __m128 vys = _mm_add_ps(_mm_mul_ps(offsets(valueLow, valueHigh, value0), vy), y0);
        /* max(v, 0) yields 0 for NaN: the conversions never see one. */
        const __m128 px = _mm_min_ps(_mm_max_ps(kxs, zero), right);
        const __m128 py = _mm_min_ps(_mm_max_ps(vys, zero), bottom);
        __m128i bad = nonFinite(valueLow, valueHigh);
        if (XData) bad = _mm_or_si128(bad, nonFinite(keyLow, keyHigh));
        const int k = i - begin;
        _mm_store_si128(reinterpret_cast<__m128i *>(out.x + k), _mm_or_si128(_mm_cvttps_epi32(px), bad));
        _mm_store_si128(reinterpret_cast<__m128i *>(out.y + k), _mm_cvttps_epi32(py));
        rowLow = _mm_add_pd(rowLow, four), rowHigh = _mm_add_pd(rowHigh, four);
    }
#endif
    mapScalar<XData>(xs, ys, begin, i, end, [&f](double key) { return f.x(key); },
                     [&f](double value) { return f.y(value); }, f.right, f.bottom, out);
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
    const FloatMap f = m.plain ? FloatMap::of(m) : FloatMap{};
    const double right = m.width + 2.0 * GridMargin, bottom = m.height + 2.0 * GridMargin;
    const double *xs = trace.xData(), *ys = trace.yData();
    auto toX = [&m](double key) { return m.x(key) + GridMargin; };
    auto toY = [&m](double value) { return m.y(value) + GridMargin; };
    for (int begin = 0; begin < trace.count(); begin += BlockSize) {
        const int end = std::min(begin + BlockSize, trace.count());
        if (m.plain && xs) mapLinear<true>(xs, ys, begin, end, f, pixels);
        else if (m.plain) mapLinear<false>(xs, ys, begin, end, f, pixels);
        else if (xs) mapScalar<true>(xs, ys, begin, begin, end, toX, toY, right, bottom, pixels);
        else mapScalar<false>(xs, ys, begin, begin, end, toX, toY, right, bottom, pixels);
        consumeBlock<Step, Lines, Markers>(pixels, begin, end, state);
    }
    if constexpr (Lines) closeGroup(state);
}

/* Room for the worst case: a group per point, a stamp per sample. */
void prepare(ScanResult &r, MarkerMask &mask, int count, int width, int height, ScanState &state)
{
    const size_t needed = 2 * size_t(count) + 1;
    if (r.capacity < needed) {
        r.groupStore.reset(new Group[needed]);
        r.stampStore.reset(new uint32_t[needed]);
        r.capacity = needed;
    }
    state.stride = unsigned(width + 2 * GridMargin + 1);
    mask.assign((size_t(state.stride) * size_t(height + 2 * GridMargin + 1) + 63) / 64, 0);
    state.groups = r.groupStore.get();
    state.stamps = r.stampStore.get();
    state.mask = mask.data();
}

}  // namespace

void (*scanSeam)(ScanPoint point) = nullptr;

void scanTrace(const TracePlottable &trace, const PixelMapping &m, const ScanRequest &request, ScanResult &result,
               MarkerMask &mask)
{
    ScanState state;
    const bool marks = request.markerReach >= 0;
    prepare(result, mask, trace.count(), m.width, marks ? m.height : -2 * GridMargin - 1, state);
    if (scanSeam) scanSeam(ScanPoint::MaskCleared);
    if (request.step) scanBlocks<true, true, false>(trace, m, state);
    else if (request.line && marks) scanBlocks<false, true, true>(trace, m, state);
    else if (request.line) scanBlocks<false, true, false>(trace, m, state);
    else if (marks) scanBlocks<false, false, true>(trace, m, state);
    result.groupCount = size_t(state.groups - result.groupStore.get());
    result.stampCount = size_t(state.stamps - result.stampStore.get());
    if (scanSeam) scanSeam(ScanPoint::Written);
}

QPointF pointPosition(const TracePlottable &trace, const PixelMapping &m, int point)
{
    const int sample = point / 2;
    const int valueAt = point % 2 ? sample : sample - 1;
    /* A point too far for a double's pixels is drawn from very far on its side. */
    auto held = [](double v) { return std::isinf(v) ? std::copysign(1e18, v) : v; };
    return QPointF(held(m.x(trace.key(sample))), held(m.y(trace.value(valueAt))));
}

}  // namespace graph
