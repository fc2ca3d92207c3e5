// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "designgeometry.h"
#include "designlook.h"
#include "designoutline.h"

#include <QPoint>
#include <QRect>

// Spots of the bare board beside the controls, where a press moves the
// window, found from the design's geometry and stand (designgeometry.h,
// designoutline.h) in window pixels at the design resolution, so that no
// test keeps a spot of its own.
namespace DesignSpots {

// Inside a label, a few pixels in from its left end and level with its
// middle: where a short centred caption shows no text.
inline QPoint beforeTheText(const char *label)
{
    const QRect c = DesignGeometry::inWindow(label);
    return QPoint(c.left() + 8, c.center().y());
}

// The same at its right end.
inline QPoint afterTheText(const char *label)
{
    const QRect c = DesignGeometry::inWindow(label);
    return QPoint(c.right() - 8, c.center().y());
}

// On a label's first line of text, at its middle: the texts stand at the
// top of their labels, centred, a line about an em high.
inline QPoint onFirstLine(const char *label)
{
    const QRect c = DesignGeometry::inWindow(label);
    return QPoint(c.center().x(),
                  c.top() + DesignLook::emPixels(DesignLook::caption(label).pointSize) / 2);
}

// Halfway between the board's top edge and a control's top, above its middle.
inline QPoint boardAbove(const char *control)
{
    const QRect c = DesignGeometry::inWindow(control);
    return QPoint(c.center().x(), (DesignOutline::board().top() + c.top()) / 2);
}

// Halfway between the board's left edge and a control's left, level with its
// middle.
inline QPoint boardLeftOf(const char *control)
{
    const QRect c = DesignGeometry::inWindow(control);
    return QPoint((DesignOutline::board().left() + c.left() - 1) / 2, c.center().y());
}

// Halfway between a control's bottom and the ledge, under its middle.
inline QPoint boardBelow(const char *control)
{
    const QRect c = DesignGeometry::inWindow(control);
    return QPoint(c.center().x(), (c.bottom() + 1 + DesignOutline::ledge().top()) / 2);
}

// The board between the bottom of one control and the top of the one below
// it, under the upper one's middle.
inline QPoint boardBetween(const char *upper, const char *lower)
{
    const QRect u = DesignGeometry::inWindow(upper);
    const QRect l = DesignGeometry::inWindow(lower);
    return QPoint(u.center().x(), (u.bottom() + l.top() + 1) / 2);
}

// Inside a container, between two controls side by side in it: under
// neither, on the container itself. Container coordinates.
inline QPoint besideInContainer(const char *left, const char *right)
{
    const QRect l = DesignGeometry::inContainer(left);
    const QRect r = DesignGeometry::inContainer(right);
    return QPoint((l.right() + r.left() + 1) / 2, l.center().y());
}

// Inside a container, just below a control that does not reach the
// container's bottom: on the container itself. Container coordinates.
inline QPoint belowInContainer(const char *control)
{
    const QRect c = DesignGeometry::inContainer(control);
    return QPoint(c.center().x(), c.bottom() + 1);
}

} // namespace DesignSpots
