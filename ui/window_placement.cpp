// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * window_placement.cpp - where and how large a panel's window first shows:
 * no larger than the screen it opens on (its rings narrowed when their texts
 * ask for more room than the screen has), and beside the window shown
 * before it, narrowed to stand there if it must, covering as little of it
 * as the screen allows.  The window
 * manager's frame is not known before a window first shows, so room is left
 * for it.  Start at placeFirstTime, at the bottom.
 */
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "style_pictures.h"
#include "toolkit_p.h"

namespace {

/* Room for the window manager's frame, which is not known before a window
 * is first shown. */
const QSize kFrameAllowance(16, 48);
const int kGapBetweenWindows = 8;

/* A first size no larger than the screen the window opens on: its own
 * size, else the size its contents ask for (rings as wide as their longest
 * text), down to its least size, where rings show their pictures and a few
 * letters.  Rings with pictures take them now: their widths count them. */
void fitToScreen(QWidget *window, const QScreen *screen)
{
    for (PictureRing *ring : window->findChildren<PictureRing *>())
        ring->prepareToShow();
    const QSize room = screen ? screen->availableGeometry().size() - kFrameAllowance : QSize();
    /* Not adjustSize(), which holds a window to two thirds of the screen
     * and so cut the rings' texts on a scaled screen. */
    if (!window->testAttribute(Qt::WA_Resized))
        window->resize(window->sizeHint().expandedTo(window->minimumSizeHint()));
    if (screen && (window->width() > room.width() || window->height() > room.height()))
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSizeHint()));
}

/* Narrower, down to its least width, when that lets it stand beside the
 * window `beside` on the side with more room. */
void narrowToFitBeside(QWidget *window, const QRect &screen, const QRect &other)
{
    const int roomRight = screen.right() - other.right() - kGapBetweenWindows - kFrameAllowance.width();
    const int roomLeft = other.left() - screen.left() - kGapBetweenWindows - kFrameAllowance.width();
    const int room = std::max(roomRight, roomLeft);
    if (window->width() > room && window->minimumSizeHint().width() <= room)
        window->resize(room, window->height());
}

/* Beside the window `beside` on the side that has room for it (narrowed to
 * fit if it must), else against the screen's edge on the side with more
 * room: it covers as little of that window as the screen allows. */
void placeBeside(QWidget *window, const QWidget *beside)
{
    const QRect screen = beside->screen()->availableGeometry(), other = beside->frameGeometry();
    narrowToFitBeside(window, screen, other);
    const QSize frame = window->size() + kFrameAllowance;
    const int right = other.right() + 1 + kGapBetweenWindows;
    const int left = other.left() - kGapBetweenWindows - frame.width();
    const int roomRight = screen.right() + 1 - other.right(), roomLeft = other.left() - screen.left();
    int x;
    if (right + frame.width() <= screen.right() + 1)
        x = right;
    else if (left >= screen.left())
        x = left;
    else
        x = roomRight >= roomLeft ? screen.right() + 1 - frame.width() : screen.left();
    const int lowest = std::max(screen.top(), screen.bottom() + 1 - frame.height());
    const int y = std::clamp(other.top(), screen.top(), lowest);
    window->move(x, y);
}

}  // namespace

void placeFirstTime(QWidget *window, const QWidget *beside)
{
    fitToScreen(window, beside ? beside->screen() : window->screen());
    if (beside)
        placeBeside(window, beside);
}
