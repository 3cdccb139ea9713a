// SPDX-License-Identifier: GPL-3.0-or-later
// The monkey: drives a running lumetra2 in an X server with seeded random
// input, as a user with no idea would, for a set time, and checks all along
// that the program is still there and still answering.  tests/monkey/run.sh
// starts the X server, the window manager and the viewer, and calls it.
//
// This file is the run: the options, the log, the dice, the check that the
// viewer answers, the table of actions with their weights (start at kActions)
// and the quitting.  The actions are in actions.cpp (mouse and keys in the
// main window and its menus) and window_stories.cpp (the windows reached by
// keys alone), the windows and the XTest input in x_input.cpp, and what the
// run reached in census.cpp.  Every decision comes from one std::mt19937
// seeded with --seed, and no decision depends on what the program did, so a
// seed replays the same events; where they land follows the window that has
// the focus at the time, as a user's would.
//
// "Answering" is checked every two seconds: a mark the monkey paints over the
// main window must be painted over by the program within --answer-seconds
// (see checkAnswering).  A hung or crashed program fails; the seed is printed.
//
//   monkey --pid PID --seed N --seconds S [--answer-seconds T] [--files DIR,...]
//          [--log FILE] [--quit]
// --quit ends the run by closing what is open with Escape and pressing Ctrl+Q
// in the main window; run.sh checks the exit status.
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <signal.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "monkey.h"

namespace monkey {

Display *display;
Window root;
Window mainWindow;
Options options;
std::mt19937 dice;
long actions;

namespace {

using Clock = std::chrono::steady_clock;

FILE *logFile;

}  // namespace

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void note(const char *format, ...)
{
    if (!logFile) return;
    va_list args;
    va_start(args, format);
    std::fprintf(logFile, "%6ld ", actions);
    std::vfprintf(logFile, format, args);
    std::fputc('\n', logFile);
    std::fflush(logFile);
    va_end(args);
}

[[noreturn]] void fail(const std::string &why)
{
    note("FAILED: %s", why.c_str());
    std::fprintf(stderr, "monkey: FAILED after %ld actions: %s\nmonkey: seed %lu (replay: MONKEY_SEED=%lu)\n",
                 actions, why.c_str(), options.seed, options.seed);
    std::exit(1);
}

/* ---- chance ---- */

int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(dice); }
double fraction() { return std::uniform_real_distribution<double>(0.02, 0.98)(dice); }
bool chance(int percent) { return below(100) < percent; }

void checkAlive()
{
    if (kill(options.pid, 0) != 0) fail("the viewer (pid " + std::to_string(options.pid) + ") is gone");
}

/* ---- answering ---- */

namespace {

/* Whether a small square of the main window shows only our mark's colour. */
const unsigned long kMark = 0x123456;  /* a colour the viewer never draws */
const int kMarkSize = 6;

bool showsMark(int x, int y)
{
    XImage *image = XGetImage(display, mainWindow, x, y, kMarkSize, kMarkSize, AllPlanes, ZPixmap);
    if (!image) return false;
    int marked = 0;
    for (int i = 0; i < kMarkSize; ++i)
        for (int j = 0; j < kMarkSize; ++j) marked += (XGetPixel(image, i, j) & 0xFFFFFF) == kMark;
    XDestroyImage(image);
    return marked == kMarkSize * kMarkSize;
}

/* Paints our mark into the main window where no other window covers it. */
bool paintMark(int *x, int *y)
{
    const Rect r = geometryOf(mainWindow);
    const int places[][2] = {{r.width - 12, 8}, {r.width - 12, r.height - 10}, {6, r.height - 10},
                             {r.width / 2, r.height - 10}, {6, 40}, {r.width - 12, r.height / 2}, {6, r.height / 2}};
    static GC gc = XCreateGC(display, mainWindow, 0, nullptr);
    XSetForeground(display, gc, kMark);
    for (const auto &place : places) {
        *x = place[0];
        *y = place[1];
        XFillRectangle(display, mainWindow, gc, *x, *y, kMarkSize, kMarkSize);
        XSync(display, False);
        if (showsMark(*x, *y)) return true;
    }
    return false;
}

/* Answering is checked the way a user sees it: a mark painted over the
 * main window, and an Expose event for its place, must be painted over by
 * the program's event loop within --answer-seconds (a modal dialog or a menu
 * does not keep a window from repainting).  When other windows cover every
 * place tried, the check waits for the next round. */
void checkAnswering()
{
    checkAlive();
    int x, y;
    if (!paintMark(&x, &y)) {
        note("answering: the main window is covered; checked next time");
        return;
    }
    XEvent expose{};
    expose.xexpose.type = Expose;
    expose.xexpose.window = mainWindow;
    expose.xexpose.x = x;
    expose.xexpose.y = y;
    expose.xexpose.width = kMarkSize;
    expose.xexpose.height = kMarkSize;
    XSendEvent(display, mainWindow, False, ExposureMask, &expose);
    XSync(display, False);
    const auto deadline = Clock::now() + std::chrono::duration<double>(options.answerSeconds);
    while (Clock::now() < deadline) {
        if (!showsMark(x, y)) return;
        checkAlive();
        sleepMs(20);
    }
    fail("the main window did not repaint within " + std::to_string(int(options.answerSeconds)) + " s");
}

struct Action {
    int weight;
    void (*act)();
};
const Action kActions[] = {
    {24, pressAKey}, {18, clickSomewhere}, {5, clickTheLegend}, {10, drag}, {10, turnWheel}, {12, useContextMenu},
    {7, useMenuBar}, {6, openAFile}, {9, typeJunk}, {3, resizeMainWindow}, {8, rest},
    /* The windows reached by keys alone; a new window's story gets its row here. */
    {6, useSettingsByKeys}, {5, pickAColourByKeys}, {5, readTheWholeStatus}, {4, useStatistics}, {3, readTheKeys},
};

void actOnce()
{
    int total = 0;
    for (const Action &a : kActions) total += a.weight;
    int pick = below(total);
    for (const Action &a : kActions) {
        if (pick < a.weight) {
            a.act();
            return;
        }
        pick -= a.weight;
    }
}

/* Escape until the main window has the focus and nothing covers it, then
 * Ctrl+Q there. */
void quitViewer()
{
    for (int round = 0; round < 20; ++round) {
        checkAlive();
        if (focusedWindow() != mainWindow) {
            note("quit: Escape in the window with the focus");
            key(XK_Escape);
            sleepMs(200);
            continue;
        }
        note("quit: Ctrl+Q");
        const Rect r = geometryOf(mainWindow);
        moveTo(r.x + r.width / 2, r.y + r.height / 2);
        key(XK_Escape);
        key(XK_q, false, true);
        for (int waited = 0; waited < 2000; waited += 100) {
            if (kill(options.pid, 0) != 0) return;
            sleepMs(100);
        }
    }
    fail("Ctrl+Q did not end the viewer");
}

bool parse(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto take = [&] { ++i; return std::string(value ? value : ""); };
        if (arg == "--quit") options.quit = true;
        else if (!value) return false;
        else if (arg == "--pid") options.pid = pid_t(std::stol(take()));
        else if (arg == "--seed") options.seed = std::stoul(take());
        else if (arg == "--seconds") options.seconds = std::stod(take());
        else if (arg == "--answer-seconds") options.answerSeconds = std::stod(take());
        else if (arg == "--log") options.log = take();
        else if (arg == "--files") {
            std::string list = take();
            for (size_t start = 0, end; start <= list.size(); start = end + 1) {
                end = list.find('\n', start);
                if (end == std::string::npos) end = list.size();
                if (end > start) options.files.push_back(list.substr(start, end - start));
            }
        } else return false;
    }
    return options.pid > 0;
}

/* A window may close between finding it and asking about it (a dialog the
 * viewer just closed): X reports an error, which is no fault of the viewer's.
 * The call that met it finds nothing, and the run goes on. */
int noteXError(Display *d, XErrorEvent *e)
{
    char text[120];
    XGetErrorText(d, e->error_code, text, sizeof text);
    note("X error in request %d: %s", e->request_code, text);
    return 0;
}

Window awaitMainWindow()
{
    for (int waited = 0; waited < 30000; waited += 100) {
        checkAlive();
        if (Window w = findViewerWindow(root)) return w;
        sleepMs(100);
    }
    fail("the main window did not appear");
}

}  // namespace

}  // namespace monkey

using namespace monkey;

int main(int argc, char **argv)
{
    if (!parse(argc, argv)) {
        std::fprintf(stderr, "usage: monkey --pid PID [--seed N] [--seconds S] [--answer-seconds T] "
                             "[--files 'PATH\\nPATH...'] [--log FILE] [--quit]\n");
        return 2;
    }
    display = XOpenDisplay(nullptr);
    int event, error, major, minor;
    if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "monkey: no X display with the XTest extension\n");
        return 2;
    }
    XSetErrorHandler(noteXError);
    root = DefaultRootWindow(display);
    dice.seed(options.seed);
    logFile = options.log.empty() ? nullptr : std::fopen(options.log.c_str(), "w");
    mainWindow = awaitMainWindow();
    note("seed %lu, main window 0x%lx", options.seed, mainWindow);
    checkAnswering();
    lookAround();
    const auto end = Clock::now() + std::chrono::duration<double>(options.seconds);
    auto nextCheck = Clock::now();
    while (Clock::now() < end) {
        ++actions;
        actOnce();
        lookAround();
        if (Clock::now() >= nextCheck) {
            checkAnswering();
            nextCheck = Clock::now() + std::chrono::seconds(2);
        }
    }
    checkAnswering();
    std::printf("monkey: %ld actions in %.0f s, seed %lu; the viewer answered throughout\n", actions,
                options.seconds, options.seed);
    printCensus();
    if (options.quit) quitViewer();
    return 0;
}
