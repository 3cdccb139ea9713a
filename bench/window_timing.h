// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * window_timing.h - what the window benchmarks share: a clock that starts
 * before the program is even loaded, and the moment a window is on screen.
 *
 * Start-up is timed from the exec: the program, run without the start time
 * in its environment, notes the time and execs itself again, so that loading
 * the libraries and everything before main is counted.  A window is on screen
 * when the X server has mapped it and its first frame is painted and flushed:
 * the end of its first Expose event (Qt paints and flushes the whole window
 * while it handles that event).
 */
#ifndef LUMETRA2_WINDOW_TIMING_H
#define LUMETRA2_WINDOW_TIMING_H

#include <QEvent>
#include <QObject>
#include <QWindow>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

#include <unistd.h>

namespace window_timing {

inline int64_t nowNs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

inline double msSince(int64_t start) { return double(nowNs() - start) / 1e6; }

constexpr const char *StartVariable = "LUMETRA2_BENCH_EXEC_NS";

/* The time of the exec that started this run; the first run notes it and
 * execs itself, so this returns only in the second. */
inline int64_t execTime(char **argv)
{
    if (const char *noted = getenv(StartVariable)) return strtoll(noted, nullptr, 10);
    char now[32];
    snprintf(now, sizeof now, "%lld", static_cast<long long>(nowNs()));
    setenv(StartVariable, now, 1);
    execv("/proc/self/exe", argv);
    perror("execv /proc/self/exe");
    exit(1);
}

/* Peak resident memory of the process so far, in MiB (VmHWM). */
inline double peakMiB()
{
    FILE *status = fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    long kib = 0;
    while (fgets(line, sizeof line, status))
        if (sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    fclose(status);
    return kib / 1024.0;
}

/* Calls `then` once, right after `watched` has handled the first event of
 * `type` for which `when` holds, and removes itself. */
class AfterEvent : public QObject {
public:
    AfterEvent(QObject *watched, QEvent::Type type, std::function<bool()> when, std::function<void()> then)
        : m_type(type), m_when(std::move(when)), m_then(std::move(then))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != m_type || !m_when()) return false;
        watched->removeEventFilter(this);
        watched->event(event);  // handled here, so that the time after it can be taken
        m_then();
        deleteLater();
        return true;
    }

private:
    QEvent::Type m_type;
    std::function<bool()> m_when;
    std::function<void()> m_then;
};

/* Calls `then` when `window` is first on screen. */
inline void whenOnScreen(QWindow *window, std::function<void()> then)
{
    new AfterEvent(window, QEvent::Expose, [window] { return window->isExposed(); }, std::move(then));
}

}  // namespace window_timing

#endif
