// SPDX-License-Identifier: GPL-3.0-or-later
// The monkey: drives a running lumetra2 in an X server with seeded random
// input, as a user with no idea would, for a set time, and checks all along
// that the program is still there and still answering.  tests/monkey/run.sh
// starts the X server, the window manager and the viewer, and calls it.
//
// Input is real: XTest key presses, clicks, double clicks, drags with each
// button, wheel turns over the plot and the axes, the context menu (an item
// chosen by its place, so new items get chosen too), File > Setting and
// clicks into the settings window, File > Open with a path from the hostile
// folder, Help > About, and junk typed into whatever has the focus (the Axis
// ranges dialog, the file dialog's name field).  Every decision comes from one
// std::mt19937 seeded with --seed, and no decision depends on what the program
// did, so a seed replays the same events; where they land follows the window
// that has the focus at the time, as a user's would.
//
// "Answering" is checked every two seconds: a mark the monkey paints over the
// main window must be painted over by the program within --answer-seconds
// (see checkAnswering).  A hung or crashed program fails; the seed is printed.
//
//   monkey --pid PID --seed N --seconds S [--answer-seconds T] [--files DIR,...]
//          [--log FILE] [--quit]
// --quit ends the run by closing what is open with Escape and pressing Ctrl+Q
// in the main window; run.sh checks the exit status.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    pid_t pid = 0;
    unsigned long seed = 1;
    double seconds = 60;
    double answerSeconds = 10;
    std::vector<std::string> files;
    std::string log;
    bool quit = false;
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

Display *display;
Window root;
Window mainWindow;
Options options;
std::mt19937 dice;
FILE *logFile;
long actions;

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void note(const char *format, ...) __attribute__((format(printf, 1, 2)));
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

/* ---- windows ---- */

bool isViewerWindow(Window w)
{
    XClassHint hint{};
    if (!XGetClassHint(display, w, &hint)) return false;
    const bool ours = hint.res_name && std::strcmp(hint.res_name, "lumetra2") == 0;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return ours;
}

bool isShown(Window w)
{
    XWindowAttributes a;
    return XGetWindowAttributes(display, w, &a) && a.map_state == IsViewable;
}

/* The viewer's top-level window that holds w, or None. */
Window viewerWindowOf(Window w)
{
    while (w != None && w != root) {
        if (isViewerWindow(w)) return w;
        Window parent, rootReturn, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, w, &rootReturn, &parent, &children, &count)) return None;
        if (children) XFree(children);
        w = parent;
    }
    return None;
}

/* The first shown viewer window below w (the window manager wraps each in a frame). */
Window findViewerWindow(Window w)
{
    if (isViewerWindow(w) && isShown(w)) return w;
    Window rootReturn, parent, *children = nullptr;
    unsigned count = 0;
    Window found = None;
    if (XQueryTree(display, w, &rootReturn, &parent, &children, &count))
        for (unsigned i = 0; i < count && found == None; ++i) found = findViewerWindow(children[i]);
    if (children) XFree(children);
    return found;
}

Rect geometryOf(Window w)
{
    XWindowAttributes a;
    Rect r;
    if (!XGetWindowAttributes(display, w, &a)) return r;
    Window child;
    XTranslateCoordinates(display, w, root, 0, 0, &r.x, &r.y, &child);
    r.width = a.width;
    r.height = a.height;
    return r;
}

/* Where input goes now: the viewer's window with the focus, else the main window. */
Window focusedWindow()
{
    Window focus;
    int revert;
    XGetInputFocus(display, &focus, &revert);
    const Window ours = focus == None || focus == PointerRoot ? None : viewerWindowOf(focus);
    return ours != None && isShown(ours) ? ours : mainWindow;
}

/* ---- answering ---- */

void checkAlive()
{
    if (kill(options.pid, 0) != 0) fail("the viewer (pid " + std::to_string(options.pid) + ") is gone");
}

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

/* ---- input ---- */

void flush(int pauseMs = 15)
{
    XSync(display, False);
    sleepMs(pauseMs);
}

void key(KeySym symbol, bool shift = false, bool control = false, bool alt = false)
{
    const KeyCode code = XKeysymToKeycode(display, symbol);
    if (code == 0) return;
    const KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode controlCode = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode altCode = XKeysymToKeycode(display, XK_Alt_L);
    shift = shift || XkbKeycodeToKeysym(display, code, 0, 0) != symbol;  /* '+', capitals */
    if (shift) XTestFakeKeyEvent(display, shiftCode, True, 0);
    if (control) XTestFakeKeyEvent(display, controlCode, True, 0);
    if (alt) XTestFakeKeyEvent(display, altCode, True, 0);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    if (alt) XTestFakeKeyEvent(display, altCode, False, 0);
    if (control) XTestFakeKeyEvent(display, controlCode, False, 0);
    if (shift) XTestFakeKeyEvent(display, shiftCode, False, 0);
    flush();
}

void type(const std::string &text)
{
    for (char c : text) {
        const KeySym symbol = c == ' ' ? XK_space : c == '/' ? XK_slash : c == '.' ? XK_period
                            : c == '-' ? XK_minus : c == '+' ? XK_plus : c == '_' ? XK_underscore
                            : c == ',' ? XK_comma : c == '#' ? XK_numbersign : KeySym(c);
        key(symbol);
    }
}

void moveTo(int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, 0);
    flush(5);
}

void button(unsigned which, bool down)
{
    XTestFakeButtonEvent(display, which, down, 0);
    flush(5);
}

void click(int x, int y, unsigned which = 1, int times = 1)
{
    moveTo(x, y);
    for (int i = 0; i < times; ++i) button(which, true), button(which, false);
    flush(30);
}

/* A random point of a window, as fractions of its size. */
void pointIn(const Rect &r, int *x, int *y)
{
    *x = r.x + int(fraction() * r.width);
    *y = r.y + int(fraction() * r.height);
}

/* The main window below its menu bar: the plot, its axes and the status line. */
Rect graphArea()
{
    Rect r = geometryOf(mainWindow);
    r.y += 30;
    r.height -= 30;
    return r;
}

/* Waits a little for the focus to move to a new window (a dialog opening). */
void awaitFocusChange(Window from, int ms)
{
    for (int waited = 0; waited < ms && focusedWindow() == from; waited += 50) sleepMs(50);
}

/* ---- the actions ---- */

void pressAKey()
{
    struct Key {
        KeySym symbol;
        bool shift, control;
        const char *name;
    };
    static const Key keys[] = {
        {XK_plus, false, false, "+"},       {XK_minus, false, false, "-"},   {XK_Left, false, false, "Left"},
        {XK_Right, false, false, "Right"},  {XK_Up, false, false, "Up"},     {XK_Down, false, false, "Down"},
        {XK_Home, false, false, "Home"},    {XK_l, false, false, "L"},       {XK_g, false, false, "G"},
        {XK_c, false, true, "Ctrl+C"},      {XK_Escape, false, false, "Escape"}, {XK_Tab, false, false, "Tab"},
        {XK_space, false, false, "space"},  {XK_Return, false, false, "Return"}, {XK_Menu, false, false, "Menu"},
        {XK_F10, true, false, "Shift+F10"},
    };
    const Key &k = keys[below(int(sizeof keys / sizeof *keys))];
    note("key %s", k.name);
    key(k.symbol, k.shift, k.control);
}

void clickSomewhere()
{
    const Window target = focusedWindow();
    const Rect r = target == mainWindow ? graphArea() : geometryOf(target);
    int x, y;
    pointIn(r, &x, &y);
    const int times = chance(25) ? 2 : 1;
    note("%s at %d,%d", times == 2 ? "double click" : "click", x, y);
    click(x, y, 1, times);
}

void drag()
{
    const Rect r = graphArea();
    int x0, y0, x1, y1;
    pointIn(r, &x0, &y0);
    pointIn(r, &x1, &y1);
    const unsigned which = 1 + unsigned(below(3));
    const bool control = chance(20);
    note("drag button %u%s %d,%d -> %d,%d", which, control ? " with Ctrl" : "", x0, y0, x1, y1);
    const KeyCode controlCode = XKeysymToKeycode(display, XK_Control_L);
    if (control) XTestFakeKeyEvent(display, controlCode, True, 0);
    moveTo(x0, y0);
    button(which, true);
    for (int step = 1; step <= 5; ++step) moveTo(x0 + (x1 - x0) * step / 5, y0 + (y1 - y0) * step / 5);
    button(which, false);
    if (control) XTestFakeKeyEvent(display, controlCode, False, 0);
    flush(30);
}

void turnWheel()
{
    const Rect r = graphArea();
    int x, y;
    pointIn(r, &x, &y);
    if (chance(30)) y = r.y + r.height - 30 - below(20);   /* over the x axis */
    else if (chance(30)) x = r.x + 10 + below(40);          /* over the y axis */
    const unsigned which = 4 + unsigned(below(2));
    const int notches = 1 + below(4);
    note("wheel %s x%d at %d,%d", which == 4 ? "up" : "down", notches, x, y);
    moveTo(x, y);
    for (int i = 0; i < notches; ++i) button(which, true), button(which, false);
    flush(30);
}

/* Opens the context menu and chooses the item at a random place by Down
 * presses (Escape now and then), so every item, new ones too, gets chosen. */
void useContextMenu()
{
    const Rect r = graphArea();
    int x, y;
    pointIn(r, &x, &y);
    const int how = below(3);
    const int downs = 1 + below(10);
    const bool escape = chance(15);
    note("context menu by %s at %d,%d: Down x%d, %s", how == 0 ? "right click" : how == 1 ? "Menu key" : "Shift+F10",
         x, y, downs, escape ? "Escape" : "Return");
    if (how == 0) {
        click(x, y, 3);
    } else {
        moveTo(x, y);
        key(how == 1 ? XK_Menu : XK_F10, how == 2);
    }
    sleepMs(100);
    for (int i = 0; i < downs; ++i) key(XK_Down);
    key(escape ? XK_Escape : XK_Return);
    sleepMs(100);
}

/* Alt and a menu's letter, then an item's letter; never Exit. */
void useMenuBar()
{
    struct Item {
        KeySym menu, item;
        const char *name;
    };
    static const Item items[] = {{XK_f, XK_o, "File > Open"}, {XK_f, XK_s, "File > Setting"},
                                 {XK_h, XK_a, "Help > About"}};
    const Item &it = items[below(3)];
    note("%s", it.name);
    const Window from = focusedWindow();
    key(it.menu, false, false, true);
    sleepMs(100);
    key(it.item);
    awaitFocusChange(from, 1000);
}

std::string junk()
{
    static const char letters[] = "0123456789.-+eE xyz,#/_inf nan 1e999 -0 0x1p3";
    std::string text;
    for (int n = below(12); n >= 0; --n) text += letters[below(int(sizeof letters) - 1)];
    return text;
}

/* Ctrl+O, then a path from the hostile folder (or junk) into the name field. */
void openAFile()
{
    const Window from = focusedWindow();
    const std::string path = options.files.empty() || chance(10) ? junk() : options.files[size_t(below(int(options.files.size())))];
    note("Ctrl+O, then \"%s\" and Return", path.c_str());
    key(XK_o, false, true);
    awaitFocusChange(from, 1500);
    type(path);
    key(XK_Return);
    sleepMs(200);
}

void typeJunk()
{
    const std::string text = junk();
    const int ending = below(3);
    note("type \"%s\" then %s", text.c_str(), ending == 0 ? "Tab" : ending == 1 ? "Return" : "nothing");
    type(text);
    if (ending == 0) key(XK_Tab);
    if (ending == 1) key(XK_Return);
}

void rest()
{
    const int ms = below(300);
    note("pause %d ms", ms);
    sleepMs(ms);
}

struct Action {
    int weight;
    void (*act)();
};
const Action kActions[] = {
    {20, pressAKey}, {18, clickSomewhere}, {10, drag}, {10, turnWheel}, {12, useContextMenu},
    {7, useMenuBar}, {6, openAFile}, {9, typeJunk}, {8, rest},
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
    root = DefaultRootWindow(display);
    dice.seed(options.seed);
    logFile = options.log.empty() ? nullptr : std::fopen(options.log.c_str(), "w");
    mainWindow = awaitMainWindow();
    note("seed %lu, main window 0x%lx", options.seed, mainWindow);
    checkAnswering();
    const auto end = Clock::now() + std::chrono::duration<double>(options.seconds);
    auto nextCheck = Clock::now();
    while (Clock::now() < end) {
        ++actions;
        actOnce();
        if (Clock::now() >= nextCheck) {
            checkAnswering();
            nextCheck = Clock::now() + std::chrono::seconds(2);
        }
    }
    checkAnswering();
    std::printf("monkey: %ld actions in %.0f s, seed %lu; the viewer answered throughout\n", actions,
                options.seconds, options.seed);
    if (options.quit) quitViewer();
    return 0;
}
