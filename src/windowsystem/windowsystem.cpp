// SPDX-License-Identifier: GPL-3.0-or-later
// The window system layer on Linux: X11 or Wayland, whichever the toolkit's
// platform speaks, chosen here and nowhere else.
#include "windowsystem.h"

#include "waylandwindowsystem.h"
#include "x11windowsystem.h"

#include <QGuiApplication>

namespace WindowSystem {

namespace {

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

void prepareApplication() {}

void setWindowRegion(QWidget *window, const QRegion &region)
{
    if (onWayland())
        WaylandWindowSystem::setWindowRegion(window, region);
    else
        X11WindowSystem::setWindowRegion(window, region);
}

void prepareMoves(QObject *context)
{
    if (onWayland())
        WaylandWindowSystem::prepareMoves(context);
}

bool moveNow(QWidget *, Qt::MouseButton)
{
    // Neither X11 nor Wayland can start a move inside the press's handler
    // and have it over when the handler returns.
    return false;
}

bool useSystemMove(Qt::MouseButton button)
{
    return onWayland() ? WaylandWindowSystem::useSystemMove(button)
                       : X11WindowSystem::useSystemMove(button);
}

bool clientPlacesWindows()
{
    return onWayland() ? WaylandWindowSystem::clientPlacesWindows()
                       : X11WindowSystem::clientPlacesWindows();
}

} // namespace WindowSystem
