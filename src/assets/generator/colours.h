// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>

// The colours that the pictures share.
namespace Colours {

// Dark green-teal: the board, the toolbar's background and the pad, which
// is why the toolbar and the pad cannot be told apart from the board.
inline constexpr QRgb Board = qRgb(49, 99, 99);
inline constexpr QRgb Frame = qRgb(0, 0, 0);
inline constexpr QRgb Transparent = qRgba(0, 0, 0, 0);
inline constexpr QRgb Lettering = qRgb(255, 255, 255);

inline constexpr QRgb BrownPlaque = qRgb(99, 41, 0);
inline constexpr QRgb MaroonPlaque = qRgb(99, 0, 49);
inline constexpr QRgb Eraser = qRgb(49, 49, 49);

} // namespace Colours
