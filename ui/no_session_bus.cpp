// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * no_session_bus.cpp - no message bus started behind the user's back.
 *
 * Qt talks to the desktop over the D-Bus session bus (the accessibility
 * bus is found through it, so a screen reader needs it).  With no session
 * bus named in the environment (a window manager without a desktop, ssh -X),
 * libdbus would "autolaunch" one through dbus-launch when dbus-x11 is
 * installed: that writes ~/.dbus/session-bus/... and leaves a dbus-daemon
 * running after the viewer ends.  The viewer writes no file and leaves
 * nothing behind, so for such a run the session bus address is one libdbus
 * cannot parse, "disabled:": every connection attempt fails at once and
 * quietly, and nothing is started.  Qt has no switch of its own for this
 * (its platform code asks for the session bus wherever it likes), which is
 * why the address is set for the process before Qt starts.  A session bus
 * that is there is used as before.
 */
#include <cstdlib>

#include "toolkit_p.h"

void startNoSessionBus()
{
    const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address || !*address)
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}
