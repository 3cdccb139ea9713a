// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * thread_on_idle_core.h - a helper thread that starts at once.
 *
 * Linux queues a new thread on its parent's core.  When the parent runs on
 * (it does its own half of the work), the new thread waits there until the
 * load balancer moves it: 0.5 to 4 ms on these machines, as long as the work
 * itself.  Allowed only the other cores from the start, it is woken on one of
 * them (0.3 ms), and then lets itself run anywhere again.  A program allowed
 * one core alone takes the same path: the pin is refused, and the thread runs
 * where it may.  Plain C++ and POSIX, no Qt: the reader and the graph engine
 * both split their work so.
 */
#ifndef LUMETRA2_THREAD_ON_IDLE_CORE_H
#define LUMETRA2_THREAD_ON_IDLE_CORE_H

#include <atomic>
#include <memory>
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
    if (sched_getaffinity(0, sizeof everywhere, &everywhere) != 0 || here < 0 || !CPU_ISSET(here, &everywhere))
        return std::thread(std::move(work));
    elsewhere = everywhere;
    CPU_CLR(here, &elsewhere);
    /* The thread widens its cores again only once it has been moved: it may
     * be running already, on another core, before its parent moves it. */
    auto moved = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([work = std::move(work), everywhere, moved]() mutable {
        while (!moved->load(std::memory_order_acquire))
            sched_yield();  /* its parent may be waiting for this core */
        pthread_setaffinity_np(pthread_self(), sizeof everywhere, &everywhere);
        work();
    });
    pthread_setaffinity_np(thread.native_handle(), sizeof elsewhere, &elsewhere);  /* refused: it stays put */
    moved->store(true, std::memory_order_release);
    return thread;
#else
    return std::thread(std::move(work));
#endif
}

#endif
