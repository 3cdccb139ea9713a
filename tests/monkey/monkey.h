// SPDX-License-Identifier: GPL-3.0-or-later
// What the monkey's rooms share: the session (the X display, the viewer's
// main window, the options, the dice and the log), the viewer's windows as X
// sees them, real input through XTest, and the actions themselves.
//
// monkey.cpp is the run (start there); x_input.cpp finds windows and sends
// input; actions.cpp is what a user does with the mouse and keys in the main
// window and its menus; window_stories.cpp the windows a user reaches by keys
// alone; census.cpp what a run reached.  Every decision comes from `dice`, so
// that a seed replays the same events.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <random>
#include <string>
#include <vector>

namespace monkey {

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

extern Display *display;
extern Window root;
extern Window mainWindow;
extern Options options;
extern std::mt19937 dice;
extern long actions;

/* ---- the session (monkey.cpp) ---- */

void sleepMs(int ms);
void note(const char *format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void fail(const std::string &why);
void checkAlive();

int below(int n);
double fraction();
bool chance(int percent);

/* ---- windows and input (x_input.cpp) ---- */

/* The first shown viewer window below w (the window manager wraps each in a
 * frame), of that title if one is given; or None. */
Window findViewerWindow(Window w, const std::string &title = {});
std::string titleOf(Window w);
Rect geometryOf(Window w);
/* Where input goes now: the viewer's window with the focus, else the main window. */
Window focusedWindow();
/* Waits a little for the focus to move to a new window (a dialog opening),
 * and notes the window that has it then. */
void awaitFocusChange(Window from, int ms);

void flush(int pauseMs = 15);
void key(KeySym symbol, bool shift = false, bool control = false, bool alt = false);
void type(const std::string &text);
void moveTo(int x, int y);
void button(unsigned which, bool down);
void click(int x, int y, unsigned which = 1, int times = 1);

/* ---- the actions (actions.cpp) ---- */

void pressAKey();
void clickSomewhere();
void clickTheLegend();
void drag();
void turnWheel();
void useContextMenu();
void useMenuBar();
void openAFile();
void typeJunk();
void resizeMainWindow();
void rest();
std::string junk();

/* ---- the windows reached by keys alone (window_stories.cpp) ---- */

void useSettingsByKeys();
void pickAColourByKeys();
void readTheWholeStatus();
void useStatistics();
void readTheKeys();

/* ---- what the run reached and cost (census.cpp) ---- */

/* Notes which window has the focus; called after every action, and within
 * one when a window may have opened. */
void lookAround();
void printCensus();

}  // namespace monkey
