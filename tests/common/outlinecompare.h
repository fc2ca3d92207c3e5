// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>
#include <QRegion>
#include <QString>

// A shape as the X server lists it, rectangle by rectangle.
inline QRegion regionOf(const QList<QRect> &rectangles)
{
    QRegion region;
    for (const QRect &rect : rectangles)
        region += rect;
    return region;
}

// Compares a window's shape, as read back from the screen, with the outline
// it should have. Exactly, or, where the toolkit scaled the outline itself,
// allowing a pixel either way along the outline's boundary and nowhere else:
// no gap across the board, no hole in the stand. Empty when they agree,
// otherwise where they differ.
inline QString outlineDifference(const QRegion &actual, const QRegion &expected, bool exact)
{
    QRegion allowed;
    if (!exact) {
        QRegion grown = expected;
        QRegion shrunk = expected;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                grown += expected.translated(dx, dy);
                shrunk &= expected.translated(dx, dy);
            }
        allowed = grown - shrunk;
    }
    const QRegion stray = (actual ^ expected) - allowed;
    if (stray.isEmpty())
        return {};
    const QRect first = *stray.begin();
    return QStringLiteral("%1 stray rectangles within %2x%3+%4+%5, the first %6x%7+%8+%9")
        .arg(stray.rectCount())
        .arg(stray.boundingRect().width())
        .arg(stray.boundingRect().height())
        .arg(stray.boundingRect().x())
        .arg(stray.boundingRect().y())
        .arg(first.width())
        .arg(first.height())
        .arg(first.x())
        .arg(first.y());
}
