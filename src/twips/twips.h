// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Every position, size and mouse coordinate of the window is kept in twips
// (1/1440 inch); these helpers turn twips into whole pixels. Coordinates
// that stay fractional, the mouse's and the pen's, are scaled by twips per
// pixel where they are read (MouseArgs, PictureBox).
namespace Twips {

// Twips per pixel at the design resolution of 96 dots per inch.
inline constexpr double DesignPerPixel = 15.0;

// Rounds to the nearest integer, an exact half to the even neighbour.
// Values past the 32-bit range saturate and not-a-number gives 0, so a
// coordinate that the platform reports from far outside the window can
// never cause undefined behaviour.
std::int32_t roundToInt32(double value);

// Twips per pixel as given, or the design resolution where the value makes
// no sense (zero, negative, infinite, not a number): it is divided by.
double usablePerPixel(double twipsPerPixel);

// Twips per pixel for a screen of the given logical dots per inch. A screen
// that reports nonsense (zero, negative, infinite, not a number) counts as
// the design resolution rather than being divided by.
double perPixel(double dotsPerInch);

// A length in twips as whole pixels, rounded as above.
std::int32_t toPixels(double twips, double twipsPerPixel);

} // namespace Twips
