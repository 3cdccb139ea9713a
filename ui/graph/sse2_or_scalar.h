// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * sse2_or_scalar.h - whether the SSE2 code or the scalar code is built.
 *
 * The line-item parser and the reader's line count, the graph's sample pass,
 * a new trace's summary and the sprite stamps each have SSE2 code and scalar
 * code beside it that gives the same results.  They include this header and
 * take their SSE2 code where it defines LUMETRA2_SSE2: where the processor
 * has SSE2, unless the build asks for the scalar code everywhere
 * (LUMETRA2_SCALAR: cmake -DLUMETRA2_SIMD=OFF, and the tests' scalar twins of
 * cmake/ScalarTwin.cmake).  Plain C++, no Qt: the reader includes it too,
 * from the folder the build copies the toolkit's face into.
 */
#ifndef LUMETRA2_SSE2_OR_SCALAR_H
#define LUMETRA2_SSE2_OR_SCALAR_H

#if defined(__SSE2__) && !defined(LUMETRA2_SCALAR)
#define LUMETRA2_SSE2 1
#include <emmintrin.h>
#endif

#endif
