// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * huge_pages.h - the advice that a block of memory may go into huge pages.
 *
 * The column store, the reader's buffer and the graph's canvas are written
 * whole on a big file's first Open or first drawing, and on virtual machines
 * a first write to each small page costs several microseconds: a block of
 * megabytes that sits on a HugePageBytes boundary and is advised so takes a
 * few page faults, not thousands.  Only Linux takes the advice (madvise);
 * elsewhere adviseHugePages does nothing and the blocks are aligned all the
 * same.  Plain C++ and POSIX, no Qt: the viewer includes it too, from the
 * folder the build copies the toolkit's face into.
 */
#ifndef LUMETRA2_HUGE_PAGES_H
#define LUMETRA2_HUGE_PAGES_H

#include <cstddef>

#include <sys/mman.h>

constexpr size_t HugePageBytes = size_t{2} << 20;

/* adviseHugePages(start, bytes, huge) advises [start, start + bytes) into
 * huge pages (huge) or keeps it in small ones.  Only a hint: a system that
 * has no huge pages, or refuses, leaves the block as it was. */
#if defined(MADV_HUGEPAGE) && defined(MADV_NOHUGEPAGE)
constexpr bool HugePagesAdvisable = true;
inline void adviseHugePages(void *start, size_t bytes, bool huge)
{
    madvise(start, bytes, huge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
}
#else
constexpr bool HugePagesAdvisable = false;
inline void adviseHugePages(void *, size_t, bool) {}
#endif

#endif
