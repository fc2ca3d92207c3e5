// SPDX-License-Identifier: GPL-3.0-or-later
#include "mouseargs.h"

#include <QMouseEvent>

// Translates a Qt mouse event into the numbers a mouse handler receives. fromEvent picks the
// buttons, has the two mask functions map Qt's flags to the struct's own bits, and scales the
// position. Buttons and keys without a bit here are dropped.
std::int16_t MouseArgs::buttonMask(Qt::MouseButtons buttons)
{
    std::int16_t mask = 0;
    if (buttons & Qt::LeftButton)
        mask |= LeftButton;
    if (buttons & Qt::RightButton)
        mask |= RightButton;
    if (buttons & Qt::MiddleButton)
        mask |= MiddleButton;
    if (buttons & Qt::BackButton)
        mask |= BackButton;
    if (buttons & Qt::ForwardButton)
        mask |= ForwardButton;
    return mask;
}

std::int16_t MouseArgs::shiftMask(Qt::KeyboardModifiers modifiers)
{
    std::int16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= ShiftMask;
    if (modifiers & Qt::ControlModifier)
        mask |= CtrlMask;
    if (modifiers & Qt::AltModifier)
        mask |= AltMask;
    return mask;
}

MouseArgs MouseArgs::fromEvent(const QMouseEvent &event, double twipsPerPixelX,
                               double twipsPerPixelY)
{
    MouseArgs args;
    // In a move button() is NoButton, so the held set is read instead: left and right down give 1
    // + 2 = 3.
    args.Button = buttonMask(event.type() == QEvent::MouseMove ? event.buttons()
                                                               : Qt::MouseButtons(event.button()));
    args.Shift = shiftMask(event.modifiers());
    const QPointF pos = event.position();
    args.X = static_cast<float>(pos.x() * twipsPerPixelX);
    args.Y = static_cast<float>(pos.y() * twipsPerPixelY);
    return args;
}
