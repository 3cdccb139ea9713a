// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * thread_on_idle_core.h - a helper thread that starts at once.
 *
 * Linux queues a new thread on its parent's core.  When the parent runs on
 * (it does its own half of the work), the new thread waits there until the
 * load balancer moves it: 0.5 to 4 ms on these machines, as long as the work
 * itself.  Allowed only the other cores from the start, it is woken on one of
 * them (0.3 ms), and then lets itself run anywhere again.  Plain C++ and
 * POSIX, no Qt: the reader and the graph engine both split their work so.
 */
#ifndef LUMETRA2_THREAD_ON_IDLE_CORE_H
#define LUMETRA2_THREAD_ON_IDLE_CORE_H

#include <thread>
#include <utility>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

/* Like std::thread(work), and like it throws std::system_error when no
 * thread is to be had. */
template <typename Work>
std::thread threadOnIdleCore(Work work)
{
#ifdef __linux__
    cpu_set_t everywhere, elsewhere;
    const int here = sched_getcpu();
    if (sched_getaffinity(0, sizeof everywhere, &everywhere) != 0 || here < 0 || !CPU_ISSET(here, &everywhere)
        || CPU_COUNT(&everywhere) < 2)
        return std::thread(std::move(work));
    elsewhere = everywhere;
    CPU_CLR(here, &elsewhere);
    std::thread thread([work = std::move(work), everywhere]() mutable {
        pthread_setaffinity_np(pthread_self(), sizeof everywhere, &everywhere);
        work();
    });
    /* Before it first runs, the thread is moved to a core it is allowed; a
     * refusal only leaves it where it was. */
    pthread_setaffinity_np(thread.native_handle(), sizeof elsewhere, &elsewhere);
    return thread;
#else
    return std::thread(std::move(work));
#endif
}

#endif
