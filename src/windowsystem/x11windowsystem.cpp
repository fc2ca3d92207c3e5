// SPDX-License-Identifier: GPL-3.0-or-later
#include "x11windowsystem.h"

#include <QRegion>
#include <QWidget>

namespace X11WindowSystem {

void setWindowRegion(QWidget *window, const QRegion &region)
{
    // The shape cuts both what is drawn and where presses land.
    window->setMask(region);
}

bool useSystemMove(Qt::MouseButton)
{
    // The program moves its window itself, whatever the button: the window
    // managers start a move asked for a button that is already up and then
    // carry the window with a free pointer, and they lose the start of a
    // quick flick. Following the pointer by hand ends exactly on the release
    // the program reads, and loses nothing but the window manager's snapping.
    return false;
}

bool clientPlacesWindows()
{
    return true;
}

} // namespace X11WindowSystem
