// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointF>
#include <QString>

// What a Wayland client's library logs of its own traffic when it runs with
// WAYLAND_DEBUG=client: every event it hands on and every request it sends,
// stamped in milliseconds of the real-time clock, which wraps every 72
// minutes. A test's own stamps come from now().
class WaylandLog
{
public:
    // A button press the client was handed, and what it did while the button was held.
    struct Press
    {
        double seen = 0;
        // When it asked for its window's move (xdg_toplevel.move); negative if it did not.
        double moveAsked = -1;
        // Pointer motions it was handed from the press to that request.
        int motionsBefore = 0;
        // When it was handed the button's release; negative if not yet.
        double released = -1;

        // The client's own time from the press to its move request, in
        // milliseconds across the clock's wrap; negative if it asked for none.
        double moveDelay() const { return moveAsked < 0 ? -1 : span(seen, moveAsked); }
    };
    // A pointer motion the client was handed, or the pointer's entering its
    // surface, in the surface's coordinates.
    struct Motion
    {
        double seen = 0;
        QPointF at;
        // Whether a button was down then, as the client was told.
        bool buttonDown = false;
    };

    // The log's clock now.
    static double now();
    // Milliseconds from one stamp to another, across the clock's wrap.
    static double span(double from, double to);
    // The presses of a log file, in order.
    static QList<Press> presses(const QString &path);
    // The pointer motions of a log file, in order.
    static QList<Motion> motions(const QString &path);
};
