// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_statistics_blocks.cpp - the passes over one block of rows: the first
 * look (lookAtBlock) and the moments (momentsOfBlock).  With SSE2 they take
 * four rows a step in two registers, without a branch; the scalar code beside
 * them keeps the same four lanes (row begin + 4i + k in lane k) and joins
 * them in the same order, so both give the very same bits.
 *
 * A sample that does not count becomes NaN (y + y * 0 is NaN just for NaN
 * and infinite y), and the bounds need no mask then: min(v, low) is low where
 * v is NaN, as x86's MINPD is.  The moments' sums take 0 for such rows.
 */
#include "graph_statistics_blocks.h"

#include <algorithm>
#include <cstdint>

#include "sse2_or_scalar.h"

namespace graph {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr int Lanes = 4;

/* The first look's lanes, joined in lane order. */
struct LookLanes {
    int64_t samples[Lanes], rows[Lanes];
    double low[Lanes], high[Lanes], positive[Lanes], keyLow[Lanes], keyHigh[Lanes];
};

BlockLook joined(const LookLanes &l, const KeyTest &keys, int begin, int end)
{
    BlockLook look;
    int rows = 0;
    for (int k = 0; k < Lanes; ++k) {
        look.samples += int(l.samples[k]), rows += int(l.rows[k]);
        look.low = std::min(look.low, l.low[k]), look.high = std::max(look.high, l.high[k]);
        look.lowestPositive = std::min(look.lowestPositive, l.positive[k]);
        look.keyLow = std::min(look.keyLow, l.keyLow[k]), look.keyHigh = std::max(look.keyHigh, l.keyHigh[k]);
    }
    look.gaps = (keys.kind == KeyTest::EveryRow ? end - begin : rows) - look.samples;
    return look;
}

#ifndef LUMETRA2_SSE2
/* The sample, or NaN when it does not count. */
double countedOrNaN(const double *y, const double *x, int row, const KeyTest &keys)
{
    return keys.in(x, row) ? y[row] + y[row] * 0 : NaN;
}

template <KeyTest::Kind Kind>
BlockLook look(const double *y, const double *x, int begin, int end, const KeyTest &keys)
{
    LookLanes l;
    std::fill_n(l.samples, Lanes, 0), std::fill_n(l.rows, Lanes, 0);
    std::fill_n(l.low, Lanes, Infinity), std::fill_n(l.positive, Lanes, Infinity);
    std::fill_n(l.keyLow, Lanes, Infinity);
    std::fill_n(l.high, Lanes, -Infinity), std::fill_n(l.keyHigh, Lanes, -Infinity);
    for (int row = begin; row < end; ++row) {
        const int k = (row - begin) % Lanes;
        const double v = countedOrNaN(y, x, row, keys), positive = v > 0 ? v : NaN;
        l.samples[k] += v == v;
        l.rows[k] += keys.in(x, row);
        l.low[k] = v < l.low[k] ? v : l.low[k];
        l.high[k] = v > l.high[k] ? v : l.high[k];
        l.positive[k] = positive < l.positive[k] ? positive : l.positive[k];
        if (Kind == KeyTest::KeyBetween && v == v) {
            l.keyLow[k] = x[row] < l.keyLow[k] ? x[row] : l.keyLow[k];
            l.keyHigh[k] = x[row] > l.keyHigh[k] ? x[row] : l.keyHigh[k];
        }
    }
    return joined(l, keys, begin, end);
}

/* The sum of d (and of d * d with Squares) over the block, d = y * scale -
 * shift - centre, and 0 for the rows that do not count. */
template <bool Masked, KeyTest::Kind, bool Squares>
void sums(const double *y, const double *x, int begin, int end, const KeyTest &keys, const double (&unit)[3],
          double &sum, double &squares)
{
    double d1[Lanes] = {}, d2[Lanes] = {};
    for (int row = begin; row < end; ++row) {
        double d = (Masked ? countedOrNaN(y, x, row, keys) : y[row]) * unit[0] - unit[1] - unit[2];
        if (Masked) d = d == d ? d : 0.0;
        d1[(row - begin) % Lanes] += d;
        if (Squares) d2[(row - begin) % Lanes] += d * d;
    }
    sum = (d1[0] + d1[2]) + (d1[1] + d1[3]);
    squares = (d2[0] + d2[2]) + (d2[1] + d2[3]);
}
#else
/* Rows r and r + 1 in one register: lanes 0 and 1 in one, 2 and 3 in the other. */
struct Pair {
    __m128d y, x;
};

/* All bits set where the rows are in range. */
template <KeyTest::Kind Kind>
__m128d keysIn(__m128d x, __m128d lower, __m128d upper)
{
    if (Kind == KeyTest::EveryRow) return _mm_castsi128_pd(_mm_set1_epi32(-1));
    const __m128d finite = _mm_cmpeq_pd(_mm_sub_pd(x, x), _mm_setzero_pd());
    if (Kind == KeyTest::FiniteKey) return finite;
    return _mm_and_pd(finite, _mm_and_pd(_mm_cmpge_pd(x, lower), _mm_cmple_pd(x, upper)));
}

/* The samples, NaN where they do not count. */
template <KeyTest::Kind Kind>
__m128d countedOrNaN(__m128d y, __m128d in)
{
    const __m128d v = _mm_add_pd(y, _mm_mul_pd(y, _mm_setzero_pd()));
    return Kind == KeyTest::EveryRow ? v : _mm_or_pd(v, _mm_andnot_pd(in, _mm_castsi128_pd(_mm_set1_epi32(-1))));
}

struct LookRegisters {
    __m128i samples = _mm_setzero_si128(), rows = _mm_setzero_si128();
    __m128d low = _mm_set1_pd(Infinity), high = _mm_set1_pd(-Infinity), positive = _mm_set1_pd(Infinity);
    __m128d keyLow = _mm_set1_pd(Infinity), keyHigh = _mm_set1_pd(-Infinity);
};

template <KeyTest::Kind Kind>
[[gnu::always_inline]] inline void take(LookRegisters &r, const double *y, const double *x, __m128d lower,
                                        __m128d upper)
{
    const __m128d keysX = Kind == KeyTest::EveryRow ? _mm_setzero_pd() : _mm_loadu_pd(x);
    const __m128d in = keysIn<Kind>(keysX, lower, upper), v = countedOrNaN<Kind>(_mm_loadu_pd(y), in);
    const __m128d counted = _mm_cmpord_pd(v, v);
    r.samples = _mm_sub_epi64(r.samples, _mm_castpd_si128(counted));
    if (Kind != KeyTest::EveryRow) r.rows = _mm_sub_epi64(r.rows, _mm_castpd_si128(in));
    r.low = _mm_min_pd(v, r.low);
    r.high = _mm_max_pd(v, r.high);
    r.positive = _mm_min_pd(_mm_or_pd(v, _mm_cmple_pd(v, _mm_setzero_pd())), r.positive);
    if (Kind == KeyTest::KeyBetween) {
        const __m128d key = _mm_or_pd(keysX, _mm_andnot_pd(counted, _mm_castsi128_pd(_mm_set1_epi32(-1))));
        r.keyLow = _mm_min_pd(key, r.keyLow);
        r.keyHigh = _mm_max_pd(key, r.keyHigh);
    }
}

/* Calls step(y, x, whole) for the rows [begin, end) four at a time, the
 * last few (whole false) from copies padded with NaN, which count nowhere.
 * Without x data, x is y: it is never looked at. */
template <typename Step>
[[gnu::always_inline]] inline void inSteps(const double *y, const double *x, int begin, int end, Step step)
{
    int row = begin;
    for (; row + Lanes <= end; row += Lanes) step(y + row, x + row, true);
    if (row == end) return;
    double yTail[Lanes] = {NaN, NaN, NaN, NaN}, xTail[Lanes] = {NaN, NaN, NaN, NaN};
    std::copy(y + row, y + end, yTail);
    std::copy(x + row, x + end, xTail);
    step(yTail, xTail, false);
}

template <KeyTest::Kind Kind>
BlockLook look(const double *y, const double *x, int begin, int end, const KeyTest &keys)
{
    const __m128d lower = _mm_set1_pd(keys.lower), upper = _mm_set1_pd(keys.upper);
    LookRegisters a, b;
    inSteps(y, Kind == KeyTest::EveryRow ? y : x, begin, end, [&](const double *ys, const double *xs, bool) {
        take<Kind>(a, ys, xs, lower, upper);
        take<Kind>(b, ys + 2, xs + 2, lower, upper);
    });
    LookLanes l;
    _mm_storeu_si128(reinterpret_cast<__m128i *>(l.samples), a.samples);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(l.samples + 2), b.samples);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(l.rows), a.rows);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(l.rows + 2), b.rows);
    const auto store = [](double *to, __m128d first, __m128d second) {
        _mm_storeu_pd(to, first);
        _mm_storeu_pd(to + 2, second);
    };
    store(l.low, a.low, b.low), store(l.high, a.high, b.high), store(l.positive, a.positive, b.positive);
    store(l.keyLow, a.keyLow, b.keyLow), store(l.keyHigh, a.keyHigh, b.keyHigh);
    return joined(l, keys, begin, end);
}

template <bool Masked, KeyTest::Kind Kind, bool Squares>
[[gnu::always_inline]] inline void addDeviations(__m128d &sum, __m128d &squares, const double *y, const double *x,
                                                 const __m128d (&keys)[2], const __m128d (&unit)[3])
{
    __m128d v = _mm_loadu_pd(y);
    if (Masked) v = countedOrNaN<Kind>(v, keysIn<Kind>(_mm_loadu_pd(x), keys[0], keys[1]));
    __m128d d = _mm_sub_pd(_mm_sub_pd(_mm_mul_pd(v, unit[0]), unit[1]), unit[2]);
    if (Masked) d = _mm_and_pd(d, _mm_cmpord_pd(d, d));
    sum = _mm_add_pd(sum, d);
    if (Squares) squares = _mm_add_pd(squares, _mm_mul_pd(d, d));
}

/* The tail of a full block comes padded with NaN: it takes the masked step,
 * which for a row that counts gives what the plain step gives. */
template <bool Masked, KeyTest::Kind Kind, bool Squares>
void sums(const double *y, const double *x, int begin, int end, const KeyTest &test, const double (&units)[3],
          double &sum, double &squares)
{
    const __m128d keys[2] = {_mm_set1_pd(test.lower), _mm_set1_pd(test.upper)};
    const __m128d unit[3] = {_mm_set1_pd(units[0]), _mm_set1_pd(units[1]), _mm_set1_pd(units[2])};
    __m128d sumA = _mm_setzero_pd(), sumB = sumA, squaresA = sumA, squaresB = sumA;
    inSteps(y, Kind == KeyTest::EveryRow ? y : x, begin, end, [&](const double *ys, const double *xs, bool whole) {
        if (whole) {
            addDeviations<Masked, Kind, Squares>(sumA, squaresA, ys, xs, keys, unit);
            addDeviations<Masked, Kind, Squares>(sumB, squaresB, ys + 2, xs + 2, keys, unit);
        } else {
            addDeviations<true, Kind, Squares>(sumA, squaresA, ys, xs, keys, unit);
            addDeviations<true, Kind, Squares>(sumB, squaresB, ys + 2, xs + 2, keys, unit);
        }
    });
    double lanes[2];
    _mm_storeu_pd(lanes, _mm_add_pd(sumA, sumB));
    sum = lanes[0] + lanes[1];
    _mm_storeu_pd(lanes, _mm_add_pd(squaresA, squaresB));
    squares = lanes[0] + lanes[1];
}
#endif

template <bool Masked, KeyTest::Kind Kind>
BlockMoments moments(const double *y, const double *x, int begin, int end, const KeyTest &keys, int samples,
                     double scale, double shift)
{
    double sum, squares;
    sums<Masked, Kind, false>(y, x, begin, end, keys, {scale, shift, 0.0}, sum, squares);
    const double centre = sum / samples;
    sums<Masked, Kind, true>(y, x, begin, end, keys, {scale, shift, centre}, sum, squares);
    return BlockMoments{centre + sum / samples, std::max(0.0, squares - sum * sum / samples)};
}

/* By key test; the moments also by whether every row is a sample. */
constexpr BlockLook (*Looks[])(const double *, const double *, int, int, const KeyTest &) = {
    look<KeyTest::EveryRow>, look<KeyTest::FiniteKey>, look<KeyTest::KeyBetween>};
constexpr BlockMoments (*Moments[2][3])(const double *, const double *, int, int, const KeyTest &, int, double,
                                        double) = {
    {moments<true, KeyTest::EveryRow>, moments<true, KeyTest::FiniteKey>, moments<true, KeyTest::KeyBetween>},
    {moments<false, KeyTest::EveryRow>, moments<false, KeyTest::FiniteKey>, moments<false, KeyTest::KeyBetween>}};

}  // namespace

BlockLook lookAtBlock(const double *y, const double *x, int begin, int end, const KeyTest &keys)
{
    return Looks[keys.kind](y, x, begin, end, keys);
}

BlockMoments momentsOfBlock(const double *y, const double *x, int begin, int end, const KeyTest &keys, int samples,
                            double scale, double shift)
{
    return Moments[samples == end - begin][keys.kind](y, x, begin, end, keys, samples, scale, shift);
}

}  // namespace graph
