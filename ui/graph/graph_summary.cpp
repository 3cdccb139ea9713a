// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_summary.cpp - what a new trace needs to know of its samples before it
 * is drawn: the extents of the samples whose x and y are both finite (with the
 * lowest one above zero, where a logarithmic axis starts) and a fingerprint
 * that tells whether new traces draw the same samples as the ones removed
 * (views that stay).  One pass over the samples gives all of it; with SSE2 it
 * takes two samples a step, without branches, so a trace of 100000 samples
 * costs a few tens of microseconds.  The scalar code beside it gives the very
 * same results.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include "graph_trace.h"
#include "sse2_or_scalar.h"

namespace graph {

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr uint64_t FnvPrime = 0x100000001b3u, FnvSeed = 0xcbf29ce484222325u;

/* FNV-1a over 8-byte words in four interleaved lanes (so that the
 * multiplications overlap). */
struct Hash {
    uint64_t lane[4];
    explicit Hash(uint64_t seed) : lane{seed, seed ^ 1, seed ^ 2, seed ^ 3} {}
    void add4(const double *words)
    {
        uint64_t word[4];
        std::memcpy(word, words, sizeof word);
        for (int k = 0; k < 4; ++k) lane[k] = (lane[k] ^ word[k]) * FnvPrime;
    }
    void add1(double value, int k)
    {
        uint64_t word;
        std::memcpy(&word, &value, sizeof word);
        lane[k] = (lane[k] ^ word) * FnvPrime;
    }
    uint64_t result(uint64_t count) const
    {
        uint64_t hash = FnvSeed;
        for (uint64_t l : lane) hash = (hash ^ l) * FnvPrime;
        return (hash ^ count) * FnvPrime;
    }
};

/* Lowest, highest and lowest above zero of the values taken in. */
struct Bounds {
    double lower = Infinity, upper = -Infinity, lowestPositive = Infinity;
    void take(double v)
    {
        lower = std::min(lower, v);
        upper = std::max(upper, v);
        if (v > 0) lowestPositive = std::min(lowestPositive, v);
    }
    void take(const Bounds &b)
    {
        lower = std::min(lower, b.lower);
        upper = std::max(upper, b.upper);
        lowestPositive = std::min(lowestPositive, b.lowestPositive);
    }
    Extent extent() const
    {
        Extent e;
        e.found = lower <= upper;
        if (e.found) e.lower = lower, e.upper = upper;
        e.lowestPositive = lowestPositive;
        return e;
    }
};

bool finite(double v) { return v - v == 0; }

/* The samples from `begin` on, one at a time: the tail of the SSE2 pass,
 * or all of them. */
void summarizeTail(const double *x, const double *y, int begin, int count, Bounds &keys, Bounds &values,
                   Hash &xHash, Hash &yHash)
{
    for (int i = begin; i < count; ++i) {
        yHash.add1(y[i], i & 3);
        if (x) xHash.add1(x[i], i & 3);
        if (!finite(y[i]) || (x && !finite(x[i]))) continue;
        values.take(y[i]);
        if (x) keys.take(x[i]);
    }
}

#ifdef LUMETRA2_SSE2
/* Two values a step: those with `use` set are taken in. */
struct Bounds2 {
    __m128d lower = _mm_set1_pd(Infinity), upper = _mm_set1_pd(-Infinity), lowestPositive = _mm_set1_pd(Infinity);
    static __m128d pick(__m128d use, __m128d v, __m128d otherwise)
    {
        return _mm_or_pd(_mm_and_pd(use, v), _mm_andnot_pd(use, otherwise));
    }
    void take(__m128d v, __m128d use)
    {
        const __m128d inf = _mm_set1_pd(Infinity);
        lower = _mm_min_pd(lower, pick(use, v, inf));
        upper = _mm_max_pd(upper, pick(use, v, _mm_set1_pd(-Infinity)));
        const __m128d positive = _mm_and_pd(use, _mm_cmpgt_pd(v, _mm_setzero_pd()));
        lowestPositive = _mm_min_pd(lowestPositive, pick(positive, v, inf));
    }
    Bounds bounds() const
    {
        double lo[2], hi[2], lp[2];
        _mm_storeu_pd(lo, lower);
        _mm_storeu_pd(hi, upper);
        _mm_storeu_pd(lp, lowestPositive);
        Bounds b;
        b.lower = std::min(lo[0], lo[1]);
        b.upper = std::max(hi[0], hi[1]);
        b.lowestPositive = std::min(lp[0], lp[1]);
        return b;
    }
};

__m128d finiteMask(__m128d v) { return _mm_cmpeq_pd(_mm_sub_pd(v, v), _mm_setzero_pd()); }

/* Four samples a step; returns where the tail begins. */
int summarizeWide(const double *x, const double *y, int count, Bounds &keys, Bounds &values, Hash &xHash,
                  Hash &yHash)
{
    Bounds2 k2, v2;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        yHash.add4(y + i);
        const __m128d y0 = _mm_loadu_pd(y + i), y1 = _mm_loadu_pd(y + i + 2);
        __m128d use0 = finiteMask(y0), use1 = finiteMask(y1);
        if (x) {
            xHash.add4(x + i);
            const __m128d x0 = _mm_loadu_pd(x + i), x1 = _mm_loadu_pd(x + i + 2);
            use0 = _mm_and_pd(use0, finiteMask(x0));
            use1 = _mm_and_pd(use1, finiteMask(x1));
            k2.take(x0, use0);
            k2.take(x1, use1);
        }
        v2.take(y0, use0);
        v2.take(y1, use1);
    }
    keys.take(k2.bounds());
    values.take(v2.bounds());
    return i;
}
#endif

/* Without x the keys are the row numbers: the first and last finite sample
 * bound them, and the lowest above zero is the first finite one past row 0. */
Bounds rowNumberBounds(const double *y, int count)
{
    Bounds b;
    int first = 0, last = count - 1;
    while (first < count && !finite(y[first])) ++first;
    if (first == count) return b;
    while (!finite(y[last])) --last;
    b.lower = first;
    b.upper = last;
    int positive = first > 0 ? first : first + 1;
    while (positive <= last && !finite(y[positive])) ++positive;
    if (positive <= last) b.lowestPositive = positive;
    return b;
}

}  // namespace

SampleSummary summarizeSamples(const double *x, const double *y, int count)
{
    Bounds keys, values;
    Hash xHash(FnvSeed), yHash(FnvSeed ^ 0x5bd1e995u);
    int tail = 0;
    if (!y) count = 0;
#ifdef LUMETRA2_SSE2
    tail = summarizeWide(x, y, count, keys, values, xHash, yHash);
#endif
    summarizeTail(x, y, tail, count, keys, values, xHash, yHash);
    if (!x && count > 0) keys = rowNumberBounds(y, count);
    const uint64_t samples = uint64_t(count) << 1 | (x ? 1 : 0);
    return SampleSummary{keys.extent(), values.extent(), yHash.result(xHash.result(samples))};
}

}  // namespace graph
