// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>

// Where the window first shows on a screen too small for its designed place.
namespace StartPlace {

// The window's designed place, moved the least distance that keeps it
// within the available area: wholly where it fits, otherwise with its top
// and left edges on the area's, so that what is cut off is the right and
// bottom, never the start of the board.
QPoint fitted(const QRect &window, const QRect &available);

} // namespace StartPlace
