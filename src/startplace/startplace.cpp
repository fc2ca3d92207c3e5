// SPDX-License-Identifier: GPL-3.0-or-later
#include "startplace.h"

#include <algorithm>

namespace StartPlace {

namespace {

int fittedEdge(int start, int length, int areaStart, int areaLength)
{
    // Also keeps the clamp's upper bound from falling below its lower one, which std::clamp does
    // not allow.
    if (length >= areaLength)
        return areaStart;
    // A 676-pixel window at 900 in an area from 0 to 1366 moves to 690.
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

QPoint fitted(const QRect &window, const QRect &available)
{
    if (available.isEmpty())
        return window.topLeft();
    return QPoint(fittedEdge(window.x(), window.width(), available.x(), available.width()),
                  fittedEdge(window.y(), window.height(), available.y(), available.height()));
}

} // namespace StartPlace
