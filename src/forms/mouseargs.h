// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <Qt>
#include <cstdint>

class QMouseEvent;

// The arguments of a mouse handler: Button is a mask with the left button 1,
// the right 2 and the middle 4 (further buttons take the bits above), Shift
// a mask of Shift 1, Ctrl 2 and Alt 4, X and Y the position in twips inside
// the control that receives the event.
struct MouseArgs
{
    std::int16_t Button = 0;
    std::int16_t Shift = 0;
    float X = 0.0f;
    float Y = 0.0f;

    static std::int16_t buttonMask(Qt::MouseButtons buttons);
    static std::int16_t shiftMask(Qt::KeyboardModifiers modifiers);

    // For a press or a release Button names the button that changed; for a
    // move it holds every button that is down.
    static MouseArgs fromEvent(const QMouseEvent &event, double twipsPerPixelX,
                               double twipsPerPixelY);
};
