// SPDX-License-Identifier: GPL-3.0-or-later
// The windows a user reaches by keys alone, each told as one short story:
// the keys that open it, a few keys inside it, and the key that closes it (or
// none: a window left open meets whatever comes next).  Every key of a story
// is drawn from the dice before the first is pressed, and each lands where
// the focus is, so a story that missed its window (another dialog had the
// focus, the link was not shown) goes on blindly, as a user's hands would.
//
// A window that comes to the viewer gets its story here, declared in
// monkey.h, and its row in kActions (monkey.cpp); Story and its kInside keys
// tell most of it.  The graph's own windows (Statistics, Keys and mouse) are
// opened by its keys, after a click on the graph gives it the focus.
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "monkey.h"

namespace monkey {

namespace {

struct Press {
    KeySym symbol;
    bool shift, control, alt;
    const char *name;
};

const Press kTab = {XK_Tab, false, false, false, "Tab"};
const Press kShiftTab = {XK_Tab, true, false, false, "Shift+Tab"};
const Press kSpace = {XK_space, false, false, false, "Space"};
const Press kReturn = {XK_Return, false, false, false, "Return"};
const Press kEscape = {XK_Escape, false, false, false, "Escape"};

/* Keys that move or change something inside a window without leaving it. */
const Press kInside[] = {
    kSpace, {XK_Up, false, false, false, "Up"}, {XK_Down, false, false, false, "Down"},
    {XK_Left, false, false, false, "Left"}, {XK_Right, false, false, false, "Right"},
    {XK_Home, false, false, false, "Home"}, {XK_End, false, false, false, "End"},
    {XK_Page_Down, false, false, false, "PageDown"}, kTab, kShiftTab,
    {XK_a, false, true, false, "Ctrl+A"}, {XK_c, false, true, false, "Ctrl+C"},
};

/* One story: its steps, drawn before any is pressed, and their names for the log. */
class Story {
public:
    void add(const Press &p, int times = 1)
    {
        if (times <= 0) return;
        for (int i = 0; i < times; ++i) steps_.push_back({p, {}, {}, 0, 0, false, false});
        name(std::string(p.name) + (times > 1 ? " x" + std::to_string(times) : ""));
    }
    void addText(const std::string &text)
    {
        steps_.push_back({{}, text, {}, 0, 0, false, false});
        name('"' + text + '"');
    }
    /* A click at a place of the window of that title, from its top left
     * corner, when it is shown; as a user reaches for a window behind another. */
    void addClick(const char *window, int x, int y, const char *what)
    {
        steps_.push_back({{}, {}, window, x, y, false, false});
        name(std::string("click on ") + what);
    }
    /* A click at a place of the main window's graph (drawn now, in per
     * mille of its width and height): the graph's keys go to it then. */
    void addClickOnGraph()
    {
        steps_.push_back({{}, {}, {}, int(1000 * fraction()), int(1000 * fraction()), false, true});
        name("click on the graph");
    }
    /* The last step opens a window: the next waits a little for it. */
    void opens() { steps_.back().opens = true; }
    void addInside(int count)
    {
        for (int i = 0; i < count; ++i) add(kInside[below(int(sizeof kInside / sizeof *kInside))]);
    }
    /* Return 45 %, Escape 45 %, or the window left open. */
    void addEnding()
    {
        const int roll = below(100);
        if (roll < 45) add(kReturn);
        else if (roll < 90) add(kEscape);
    }
    /* The wait after an opening step only paces the keys; nothing is decided by it. */
    void tell(const char *what) const
    {
        note("%s: %s", what, names_.c_str());
        for (const Step &s : steps_) {
            const Window from = focusedWindow();
            if (s.onGraph) {
                const Rect r = geometryOf(mainWindow);  /* less the menu bar and the status line */
                click(r.x + 20 + s.x * std::max(1, r.width - 40) / 1000,
                      r.y + 40 + s.y * std::max(1, r.height - 80) / 1000);
            } else if (!s.window.empty()) {
                if (const Window w = findViewerWindow(root, s.window)) {
                    const Rect r = geometryOf(w);
                    click(r.x + s.x, r.y + s.y);
                }
            } else if (!s.text.empty()) {
                type(s.text);
            } else {
                key(s.press.symbol, s.press.shift, s.press.control, s.press.alt);
            }
            if (s.opens) awaitFocusChange(from, 1000);
        }
    }

private:
    struct Step {
        Press press;
        std::string text;    // typed
        std::string window;  // clicked, at x, y from its top left corner
        int x, y;            // on the graph: per mille of it
        bool opens;
        bool onGraph;
    };
    void name(const std::string &n) { names_ += (names_.empty() ? "" : " ") + n; }
    std::vector<Step> steps_;
    std::string names_;
};

const char kSettingsTitle[] = "Lumetra2 Settings";
/* The X data box's text, on the settings window's first row. */
const int kXDataBoxX = 40, kXDataBoxY = 21;

/* File > Setting by the menus' letters. */
void openSettings(Story &story)
{
    story.add({XK_f, false, false, true, "Alt+F"});
    story.add({XK_s, false, false, false, "S"});
    story.opens();
}

}  // namespace

/* File > Setting, Tab (or Shift+Tab) through the rows, Space and arrows on
 * whatever has the focus (a ring and its list, the X data box, a button),
 * now and then Apply (Alt+A), then OK by Return, Cancel by Escape, or nothing. */
void useSettingsByKeys()
{
    Story story;
    openSettings(story);
    story.add(chance(25) ? kShiftTab : kTab, below(46));
    story.addInside(1 + below(4));
    if (chance(15)) story.add({XK_a, false, false, true, "Alt+A"});
    story.addEnding();
    story.tell("settings by keys");
}

/* File > Setting, Shift+Tab to a row's colour button, Space for the colour
 * dialog, now and then keys or a colour typed inside it, then OK by Return or
 * Escape.  The focus starts on the X data box, clicked (which also switches
 * X-data mode; File > Setting raises a window already open but leaves the
 * focus where it was): backwards from there come Apply, Cancel, OK and the
 * last row's colour, whether the first row is dimmed or not.  When a modal
 * dialog held the focus, the keys act on what it has. */
void pickAColourByKeys()
{
    const int row = below(10);
    Story story;
    openSettings(story);
    story.addClick(kSettingsTitle, kXDataBoxX, kXDataBoxY, "the X data box");
    story.add(kShiftTab, 4 + 4 * (9 - row));
    story.add(kSpace);
    story.opens();
    story.addInside(below(3));
    if (chance(40)) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%06x", unsigned(below(1 << 24)));
        story.add(kTab, below(12));
        story.addText(colour);
    }
    story.addEnding();
    story.tell(("colour by keys, row " + std::to_string(row + 1)).c_str());
}

/* The status line's `more` link: Alt+M, or Tab to it and Space; in the list,
 * a few keys (select all, copy), then Return, Escape or nothing. */
void readTheWholeStatus()
{
    Story story;
    if (chance(60)) {
        story.add({XK_m, false, false, true, "Alt+M"});
    } else {
        story.add(kTab, 1 + below(3));
        story.add(kSpace);
    }
    story.opens();
    story.addInside(below(4));
    story.addEnding();
    story.tell("status by keys");
}

/* The graph's Statistics window: a click on the graph for its keys, then S;
 * in the window a few keys (Ctrl+C copies the table), now and then its Copy
 * button by Alt+C, then Return, Escape or nothing: left open, it follows
 * every later zoom, pan, fit and hidden trace. */
void useStatistics()
{
    Story story;
    story.addClickOnGraph();
    story.add({XK_s, false, false, false, "S"});
    story.opens();
    story.addInside(below(4));
    if (chance(30)) story.add({XK_c, false, false, true, "Alt+C"});
    story.addEnding();
    story.tell("statistics");
}

/* Keys and mouse: F1 (the Help menu's key, anywhere in the main window),
 * ? on the graph, or Help > Keys and mouse by the menus' letters; a few
 * keys in the list, then Return, Escape or nothing. */
void readTheKeys()
{
    Story story;
    const int how = below(3);
    if (how == 0) {
        story.add({XK_F1, false, false, false, "F1"});
    } else if (how == 1) {
        story.addClickOnGraph();
        story.add({XK_question, false, false, false, "?"});
    } else {
        story.add({XK_h, false, false, true, "Alt+H"});
        story.add({XK_k, false, false, false, "K"});
    }
    story.opens();
    story.addInside(below(4));
    story.addEnding();
    story.tell("keys and mouse");
}

}  // namespace monkey
