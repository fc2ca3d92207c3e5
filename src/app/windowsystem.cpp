// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowsystem.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWidget>

namespace WindowSystem {

namespace {

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

void setWindowRegion(QWidget *window, const QRegion &region)
{
    // The surface's format is fixed when the native window is made, so the
    // translucency has to be asked for before that.
    if (onWayland())
        window->setAttribute(Qt::WA_TranslucentBackground);
    window->setMask(region);
}

bool systemMoveEndsOnRelease(Qt::MouseButton button)
{
    // A Wayland compositor's move ends when the last button is released.
    return button == Qt::LeftButton || onWayland();
}

} // namespace WindowSystem
