// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <Qt>
#include <cstdint>

class QMouseEvent;

// The arguments of a mouse handler: Button is a mask of the buttons below,
// Shift a mask of the keys below, X and Y the position in twips inside the
// control that receives the event.
struct MouseArgs
{
    // Bits of Button.
    static constexpr std::int16_t LeftButton = 1;
    static constexpr std::int16_t RightButton = 2;
    static constexpr std::int16_t MiddleButton = 4;
    static constexpr std::int16_t BackButton = 8;
    static constexpr std::int16_t ForwardButton = 16;
    // Bits of Shift.
    static constexpr std::int16_t ShiftMask = 1;
    static constexpr std::int16_t CtrlMask = 2;
    static constexpr std::int16_t AltMask = 4;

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
