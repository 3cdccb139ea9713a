// SPDX-License-Identifier: GPL-3.0-or-later
// What a user with no idea does in the main window and its menus: keys (the
// graph's measuring keys too), clicks, double clicks (the legend's corner
// too, and the mouse's back and forward buttons), drags with each button, wheel turns over the plot
// and the axes, the context menu (an item chosen by its place, so new items
// get chosen too), the menu bar by its letters, File > Open with a path from
// the hostile folder, junk typed into whatever has the focus, and the window
// made larger or smaller.  No choice depends on what the program did, so a
// seed replays the same events; where they land follows the window that has
// the focus, as a user's would.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>

#include "monkey.h"

namespace monkey {

namespace {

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

}  // namespace

void pressAKey()
{
    struct Key {
        KeySym symbol;
        bool shift, control, alt;
        const char *name;
    };
    static const Key keys[] = {
        {XK_plus, false, false, false, "+"},         {XK_minus, false, false, false, "-"},
        {XK_Left, false, false, false, "Left"},      {XK_Right, false, false, false, "Right"},
        {XK_Up, false, false, false, "Up"},          {XK_Down, false, false, false, "Down"},
        {XK_Home, false, false, false, "Home"},      {XK_l, false, false, false, "L"},
        {XK_g, false, false, false, "G"},            {XK_c, false, true, false, "Ctrl+C"},
        {XK_Escape, false, false, false, "Escape"},  {XK_Tab, false, false, false, "Tab"},
        {XK_space, false, false, false, "space"},    {XK_Return, false, false, false, "Return"},
        {XK_Menu, false, false, false, "Menu"},      {XK_F10, true, false, false, "Shift+F10"},
        /* The graph's measuring and history keys (graph_commands.cpp) and the data cursor's. */
        {XK_r, false, false, false, "R"},            {XK_r, true, false, false, "Shift+R"},
        {XK_d, false, false, false, "D"},            {XK_s, false, false, false, "S"},
        {XK_y, false, false, false, "Y"},            {XK_x, false, false, false, "X"},
        {XK_BackSpace, false, false, false, "Backspace"}, {XK_Left, false, false, true, "Alt+Left"},
        {XK_Right, false, false, true, "Alt+Right"}, {XK_F1, false, false, false, "F1"},
        {XK_question, false, false, false, "?"},     {XK_Left, true, false, false, "Shift+Left"},
        {XK_Right, true, false, false, "Shift+Right"}, {XK_End, false, false, false, "End"},
        {NoSymbol, false, false, false, "a digit"},  /* 1 to 9 and 0: a trace hidden or shown */
    };
    const Key &k = keys[below(int(sizeof keys / sizeof *keys))];
    if (k.symbol == NoSymbol) {
        const int digit = below(10);
        note("key %d", digit);
        key(XK_0 + KeySym(digit));
        return;
    }
    note("key %s", k.name);
    key(k.symbol, k.shift, k.control, k.alt);
}

/* Mostly the left button; now and then the mouse's back and forward
 * buttons (8 and 9), which walk the graph's zoom history. */
void clickSomewhere()
{
    const Window target = focusedWindow();
    const Rect r = target == mainWindow ? graphArea() : geometryOf(target);
    int x, y;
    pointIn(r, &x, &y);
    const int times = chance(25) ? 2 : 1;
    const unsigned which = chance(90) ? 1 : 8 + unsigned(below(2));
    note("%s%s at %d,%d", times == 2 ? "double click" : "click", which == 1 ? "" : which == 8 ? " (back)" : " (forward)",
         x, y);
    click(x, y, which, times);
}

/* Where the legend usually stands: the plot's top right corner, or right
 * of the plot when every corner would hide samples; a click there hides or
 * shows a trace (a double click, twice). */
void clickTheLegend()
{
    const Rect r = graphArea();
    const int x = r.x + r.width - 20 - below(std::max(1, std::min(160, r.width - 40)));
    const int y = r.y + 30 + below(std::max(1, std::min(150, r.height - 60)));
    const int times = chance(15) ? 2 : 1;
    note("%s on the legend's corner at %d,%d", times == 2 ? "double click" : "click", x, y);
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
                                 {XK_h, XK_a, "Help > About"}, {XK_h, XK_k, "Help > Keys and mouse"}};
    const Item &it = items[below(int(sizeof items / sizeof *items))];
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

/* As a drag of the frame's corner would: the window manager gets the request.
 * Half the time narrow, where the status line shows its `more` link. */
void resizeMainWindow()
{
    const double width = chance(50) ? 0.2 * fraction() : 0.2 + 0.8 * fraction();
    const double height = fraction();
    /* Within the screen: a window partly off it is partly unreadable to the answering check. */
    const Rect r = geometryOf(mainWindow);
    const int room = DisplayWidth(display, DefaultScreen(display)) - r.x - 8;
    const int w = 220 + int(width * std::max(0, room - 220));
    const int h = 180 + int(height * std::max(0, DisplayHeight(display, DefaultScreen(display)) - r.y - 8 - 180));
    note("resize the main window to %d x %d", w, h);
    XResizeWindow(display, mainWindow, unsigned(w), unsigned(h));
    flush(200);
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

}  // namespace monkey
