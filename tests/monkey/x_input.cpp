// SPDX-License-Identifier: GPL-3.0-or-later
// The monkey's eyes and hands in the X server: which of the viewer's windows
// is shown, where it is and which has the focus; and real input through XTest
// (keys with their modifiers, typed text, pointer moves, clicks).  Each input
// is flushed and followed by a short pause, as a quick user's would be.
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstring>

#include "monkey.h"

namespace monkey {

namespace {

// Goes by the instance name in WM_CLASS, so a window without that property, such as a plain child
// window, does not match.
bool isViewerWindow(Window w)
{
    XClassHint hint{};
    if (!XGetClassHint(display, w, &hint)) return false;
    const bool ours = hint.res_name && std::strcmp(hint.res_name, "lumetra2") == 0;
    // Xlib allocates both strings for the caller, so they are released only after the comparison.
    XFree(hint.res_name);
    XFree(hint.res_class);
    return ours;
}

// IsViewable needs every ancestor mapped too, so a mapped window inside an unmapped frame does not
// count.
bool isShown(Window w)
{
    XWindowAttributes a;
    return XGetWindowAttributes(display, w, &a) && a.map_state == IsViewable;
}

/* The viewer's top-level window that holds w, or None. */
Window viewerWindowOf(Window w)
{
    // The focus may sit on a child deep inside a window, so this climbs parent by parent until one
    // carries the class name.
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

}  // namespace

Window findViewerWindow(Window w, const std::string &title)
{
    // Tests w before its children. A viewer window with another title does not end the search,
    // which goes on below it.
    if (isViewerWindow(w) && isShown(w) && (title.empty() || titleOf(w) == title)) return w;
    Window rootReturn, parent, *children = nullptr;
    unsigned count = 0;
    Window found = None;
    if (XQueryTree(display, w, &rootReturn, &parent, &children, &count))
        for (unsigned i = 0; i < count && found == None; ++i) found = findViewerWindow(children[i], title);
    if (children) XFree(children);
    return found;
}

std::string titleOf(Window w)
{
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    std::string title;
    // The length 256 counts 32-bit units, so at most 1024 bytes are read. A missing property
    // leaves the title empty.
    if (XGetWindowProperty(display, w, name, 0, 256, False, utf8, &type, &format, &count, &after, &data) == Success &&
        data)
        title.assign(reinterpret_cast<char *>(data), count);
    if (data) XFree(data);
    return title;
}


Rect geometryOf(Window w)
{
    XWindowAttributes a;
    Rect r;
    // A window already gone yields a rectangle of zeros.
    if (!XGetWindowAttributes(display, w, &a)) return r;
    Window child;
    // The attributes give a position relative to the parent, perhaps a frame, while moveTo needs
    // root coordinates.
    XTranslateCoordinates(display, w, root, 0, 0, &r.x, &r.y, &child);
    r.width = a.width;
    r.height = a.height;
    return r;
}

Window focusedWindow()
{
    Window focus;
    int revert;
    XGetInputFocus(display, &focus, &revert);
    // None and PointerRoot are special values, not windows to climb from.
    const Window ours = focus == None || focus == PointerRoot ? None : viewerWindowOf(focus);
    return ours != None && isShown(ours) ? ours : mainWindow;
}

void awaitFocusChange(Window from, int ms)
{
    // Take `from` before sending the key, or a quick change is missed and the full wait runs. With
    // ms 1000 that is 20 sleeps; running out is no failure.
    for (int waited = 0; waited < ms && focusedWindow() == from; waited += 50) sleepMs(50);
    lookAround();
}

/* ---- input ---- */

void flush(int pauseMs)
{
    // XSync waits until the server has handled the requests, so the pause starts after the input
    // went in.
    XSync(display, False);
    sleepMs(pauseMs);
}

void key(KeySym symbol, bool shift, bool control, bool alt)
{
    const KeyCode code = XKeysymToKeycode(display, symbol);
    // A symbol the keyboard map lacks is skipped silently.
    if (code == 0) return;
    const KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode controlCode = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode altCode = XKeysymToKeycode(display, XK_Alt_L);
    // On a US layout XK_plus shares a key whose plain symbol is XK_equal, so Shift is added; XK_a
    // matches its plain symbol and gets none.
    shift = shift || XkbKeycodeToKeysym(display, code, 0, 0) != symbol;  /* '+', capitals */
    if (shift) XTestFakeKeyEvent(display, shiftCode, True, 0);
    if (control) XTestFakeKeyEvent(display, controlCode, True, 0);
    if (alt) XTestFakeKeyEvent(display, altCode, True, 0);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    // Modifiers must come up again, since the server would apply one left down to all later input.
    if (alt) XTestFakeKeyEvent(display, altCode, False, 0);
    if (control) XTestFakeKeyEvent(display, controlCode, False, 0);
    if (shift) XTestFakeKeyEvent(display, shiftCode, False, 0);
    flush();
}

void type(const std::string &text)
{
    for (char c : text) {
        // Keysyms of printable ASCII equal the character codes, so letters and digits need only
        // the cast.
        const KeySym symbol = c == ' ' ? XK_space : c == '/' ? XK_slash : c == '.' ? XK_period
                            : c == '-' ? XK_minus : c == '+' ? XK_plus : c == '_' ? XK_underscore
                            : c == ',' ? XK_comma : c == '#' ? XK_numbersign : KeySym(c);
        key(symbol);
    }
}

void moveTo(int x, int y)
{
    // Screen -1 means the one the pointer is on.
    XTestFakeMotionEvent(display, -1, x, y, 0);
    flush(5);
}

void button(unsigned which, bool down)
{
    XTestFakeButtonEvent(display, which, down, 0);
    flush(5);
}

void click(int x, int y, unsigned which, int times)
{
    moveTo(x, y);
    for (int i = 0; i < times; ++i) button(which, true), button(which, false);
    flush(30);
}

}  // namespace monkey
