// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPolygon>
#include <QRegion>

#include <cstdint>

// The silhouette of the board on its stand: the window is drawn, and takes
// presses, only inside it. The vertices are window pixels at the design
// resolution of 15 twips per pixel, clockwise from the board's top-left
// corner; the board's left side is only the closing edge from the last
// vertex back to the first.
namespace Outline {

inline constexpr std::int16_t OUTLINE_VERTEX_COUNT = 38;

// Vertex i of the silhouette at the design resolution; 0 for an index
// outside 0 to OUTLINE_VERTEX_COUNT - 1.
std::int16_t OutlinePointX(std::int16_t i);
std::int16_t OutlinePointY(std::int16_t i);

// The vertices in window pixels for a screen of the given twips per pixel:
// each coordinate is scale x table value x 15 / twips per pixel + offset,
// worked out left to right in double precision and rounded half to even.
// A resolution that is zero, negative, infinite or not a number counts as
// the design resolution, so the silhouette never collapses or vanishes.
QPolygon BuildOutlinePoints(float scaleX, float scaleY, std::int16_t offsetX, std::int16_t offsetY,
                            double twipsPerPixelX, double twipsPerPixelY);

// The area inside those vertices, even-odd filled. Pixels count as inside by
// their centres, so the right and bottom edges stay just outside: at the
// design resolution the silhouette covers columns 20 to 675 and rows 5 to 419
// of a 676 x 420 window.
QRegion BuildOutlineRegion(float scaleX, float scaleY, std::int16_t offsetX, std::int16_t offsetY,
                           double twipsPerPixelX, double twipsPerPixelY);

} // namespace Outline
