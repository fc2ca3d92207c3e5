// SPDX-License-Identifier: GPL-3.0-or-later
#include "mouseargs.h"

#include <QMouseEvent>

std::int16_t MouseArgs::buttonMask(Qt::MouseButtons buttons)
{
    std::int16_t mask = 0;
    if (buttons & Qt::LeftButton)
        mask |= 1;
    if (buttons & Qt::RightButton)
        mask |= 2;
    if (buttons & Qt::MiddleButton)
        mask |= 4;
    if (buttons & Qt::BackButton)
        mask |= 8;
    if (buttons & Qt::ForwardButton)
        mask |= 16;
    return mask;
}

std::int16_t MouseArgs::shiftMask(Qt::KeyboardModifiers modifiers)
{
    std::int16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= 1;
    if (modifiers & Qt::ControlModifier)
        mask |= 2;
    if (modifiers & Qt::AltModifier)
        mask |= 4;
    return mask;
}

MouseArgs MouseArgs::fromEvent(const QMouseEvent &event, double twipsPerPixelX,
                               double twipsPerPixelY)
{
    MouseArgs args;
    args.Button = buttonMask(event.type() == QEvent::MouseMove ? event.buttons()
                                                               : Qt::MouseButtons(event.button()));
    args.Shift = shiftMask(event.modifiers());
    const QPointF pos = event.position();
    args.X = static_cast<float>(pos.x() * twipsPerPixelX);
    args.Y = static_cast<float>(pos.y() * twipsPerPixelY);
    return args;
}
