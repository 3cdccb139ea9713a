// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * reader_registers.cpp - the vector registers cleared before a read.
 *
 * Wide vector code elsewhere in the process (in the C and GUI libraries) can
 * leave the upper halves of the vector registers in use; the reader's SSE2
 * and double arithmetic then runs about a quarter slower on the processors
 * measured, until they are cleared.  Each read clears them first.
 */
#include "reader_p.h"

/* The clobbers tell the compiler that no vector register keeps its value across. */
void clear_upper_vector_halves(void)
{
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx"))
        asm volatile("vzeroupper" ::: "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8",
                     "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
#endif
}
