// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

class QRegion;
class QWidget;

// What the window needs of the window system beyond plain widgets, over
// Qt's portable calls only.
namespace WindowSystem {

// Cuts the top-level window to the region, in the window's own pixels: the
// desktop shows through, and presses land, outside it. A mask cuts both on
// X11; on Wayland it only sets where input lands, so there the window also
// gets a translucent background, and whatever paints it must leave the area
// outside the region untouched. Call it before the window first shows.
void setWindowRegion(QWidget *window, const QRegion &region);

// Whether the window system's own interactive move, once started, ends when
// the given button is released. Qt's X11 move always acts as if the left
// button were held, so another button's release would never end it.
bool systemMoveEndsOnRelease(Qt::MouseButton button);

} // namespace WindowSystem
