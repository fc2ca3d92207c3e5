// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

class QObject;
class QRegion;
class QWidget;

// The window system layer on Wayland: what windowsystem.h asks of it. Whose
// move rules apply is asked of the compositor itself (CompositorProbe).
namespace WaylandWindowSystem {

void setWindowRegion(QWidget *window, const QRegion &region);
void prepareMoves(QObject *context);
bool useSystemMove(Qt::MouseButton button);
bool clientPlacesWindows();

} // namespace WaylandWindowSystem
