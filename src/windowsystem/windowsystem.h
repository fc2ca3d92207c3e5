// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

class QObject;
class QRegion;
class QWidget;

// What the window needs of the window system beyond plain widgets: Qt's
// portable calls, on Wayland the compositor's own globals, to tell whose
// move rules apply, and on Windows the window's own handle.
namespace WindowSystem {

// Settles what the toolkit must know before the application object is
// made: on Windows, the font engine. Call it first thing in main().
void prepareApplication();

// Cuts the top-level window to the region, in the window's own pixels: the
// desktop shows through, and presses land, outside it. A mask cuts both on
// X11; on Wayland it only sets where input lands, so there the window also
// gets a translucent background, and whatever paints it must leave the area
// outside the region untouched. Call it before the window first shows.
void setWindowRegion(QWidget *window, const QRegion &region);

// Readies useSystemMove: what it must know of the window system is asked
// for a little after this call, made while the window is being built, so
// that the question neither delays the first frame nor waits for the first
// press. Nothing is asked once the context is gone.
void prepareMoves(QObject *context);

// Hands the press being handled to the window system's own interactive
// move at once, from inside the press's handler, where the window system
// takes moves that way for this button; returns whether the press is dealt
// with, so that nothing else is to be done for it. On Windows a left-button
// press is given to the window as a press on a caption bar: the move runs
// until that button is up, and when it returns the move is over; a press
// whose release has already been read is a click, over too, and moves
// nothing. Elsewhere it does nothing and returns false.
bool moveNow(QWidget *window, Qt::MouseButton button);

// Whether a move with the given button is left to the window system's own
// interactive move: only where that move surely ends on this button's
// release. Never on X11, where the program moves its window itself; on
// Wayland it depends on the compositor. Call it while handling a press.
bool useSystemMove(Qt::MouseButton button);

// Whether the program can place its own window, and so move it by hand.
bool clientPlacesWindows();

} // namespace WindowSystem
