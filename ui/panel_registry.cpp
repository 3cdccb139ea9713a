// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * panel_registry.cpp - the loaded panels by handle, and the way an event
 * reaches the callback bound to a panel, a control or a menu item.
 *
 * Panels live in a map from handle to PanelRecord; handles count up from 1
 * and are never given out twice, so a discarded handle stays an error.  Every
 * event looks its panel up again by its handle, so a panel discarded in the
 * middle of a callback is simply not found any more.  Its window is deleted
 * only once no callback or toolkit dialog runs (DispatchScope says why).
 */
#include <QWidget>

#include <map>
#include <utility>
#include <vector>

#include "toolkit_p.h"

namespace {

int nextHandle = 1;
int dispatchDepth;  // callbacks and the toolkit's own dialogs running now
std::vector<QPointer<QWidget>> discardedWhileBusy;  // deleted once dispatchDepth is back to 0

std::map<int, PanelRecord> &panels()
{
    static auto *registry = new std::map<int, PanelRecord>;  // outlives every widget
    return *registry;
}

}  // namespace

PanelRecord *addPanel(int *handle)
{
    *handle = nextHandle++;
    return &panels()[*handle];
}

void removePanel(int panel)
{
    PanelRecord *record = findPanel(panel);
    if (!record)
        return;
    QWidget *window = record->window;
    panels().erase(panel);
    window->hide();
    if (dispatchDepth > 0)
        discardedWhileBusy.emplace_back(window);  // see DispatchScope
    else
        delete window;
}

PanelRecord *findPanel(int panel)
{
    const auto it = panels().find(panel);
    return it == panels().end() || !it->second.window ? nullptr : &it->second;
}

ControlRecord *findControl(int panel, int control)
{
    PanelRecord *record = findPanel(panel);
    if (!record)
        return nullptr;
    const auto it = record->controls.find(control);
    return it == record->controls.end() || !it->second.widget ? nullptr : &it->second;
}

QWidget *firstShownPanel(int panel)
{
    for (const auto &[handle, record] : panels())
        if (handle != panel && record.window && record.window->isVisible())
            return record.window;
    return nullptr;
}

/* Why a discarded window waits.  A callback runs inside a widget's own event
 * handler (a button's click, a menu item's), and it may open a modal dialog,
 * whose event loop also runs deferred deletes posted before it.  A window
 * deleted there would take the widget whose handler is still on the stack.
 * So a window discarded while any callback or toolkit dialog runs is only
 * handed to deleteLater once the outermost of them has returned: then no
 * nested event loop of ours is left above its widgets' handlers. */
DispatchScope::DispatchScope()
{
    ++dispatchDepth;
}

DispatchScope::~DispatchScope()
{
    if (--dispatchDepth > 0)
        return;
    for (const QPointer<QWidget> &window : std::exchange(discardedWhileBusy, {}))
        if (window)
            window->deleteLater();
}

void raisePanelEvent(int panel, int event)
{
    const PanelRecord *record = findPanel(panel);
    if (!record || !record->callback)
        return;
    const DispatchScope scope;
    record->callback(panel, event, nullptr, 0, 0);
}

void raiseControlEvent(int panel, int control, int event)
{
    const ControlRecord *record = findControl(panel, control);
    if (!record || !record->callback)
        return;
    const DispatchScope scope;
    record->callback(panel, control, event, nullptr, 0, 0);
}

void raiseMenuEvent(int panel, MenuCallbackPtr callback, int item)
{
    if (!findPanel(panel) || !callback)
        return;
    const DispatchScope scope;
    callback(panel, item, nullptr, panel);
}
