// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

class QRegion;
class QWidget;

// The window system layer on X11, and on the toolkit's platforms without a
// window system of their own (offscreen): what windowsystem.h asks of it.
namespace X11WindowSystem {

void setWindowRegion(QWidget *window, const QRegion &region);
bool useSystemMove(Qt::MouseButton button);
bool clientPlacesWindows();

} // namespace X11WindowSystem
