// SPDX-License-Identifier: GPL-3.0-or-later
#include "outline.h"

#include "twips.h"

#include <array>

namespace Outline {

namespace {

using Column = std::array<std::int16_t, OUTLINE_VERTEX_COUNT>;

std::int16_t vertex(const Column &column, std::int16_t i)
{
    // Tested while still signed: the cast below would turn -1 into a huge index.
    if (i < 0 || i >= OUTLINE_VERTEX_COUNT)
        return 0;
    return column[static_cast<std::size_t>(i)];
}

// The offset joins before the rounding, so an odd one can turn a half the other way: 35 at scale 1
// and 10 twips per pixel is 52.5 and gives 52, but with offset 1 it is 53.5 and gives 54.
std::int32_t scaled(double scale, std::int16_t value, double twipsPerPixel, std::int16_t offset)
{
    // Left to right, as written; every step in double precision.
    return Twips::roundToInt32(scale * value * Twips::DesignPerPixel / twipsPerPixel + offset);
}

} // namespace

std::int16_t OutlinePointX(std::int16_t i)
{
    // Entry i pairs with entry i in OutlinePointY: vertex 5 is (676, 354). Both tables must change
    // together; an entry left out would shift the rest and leave a 0 at the end.
    static constexpr Column x = {
        36,  660, 660, 661, 676, 676, 675, 585, 585, 586, 648, 648, 647,
        506, 505, 505, 567, 568, 568, 567, 128, 128, 129, 191, 191, 190,
        49,  48,  48,  110, 111, 111, 110, 21,  20,  20,  35,  36,
    };
    return vertex(x, i);
}

std::int16_t OutlinePointY(std::int16_t i)
{
    static constexpr Column y = {
        5,   5,   337, 338, 338, 354, 355, 355, 402, 403, 403, 419, 420,
        420, 419, 403, 403, 402, 356, 355, 355, 402, 403, 403, 419, 420,
        420, 419, 403, 403, 402, 356, 355, 355, 354, 338, 338, 337,
    };
    return vertex(y, i);
}

QPolygon BuildOutlinePoints(float scaleX, float scaleY, std::int16_t offsetX, std::int16_t offsetY,
                            double twipsPerPixelX, double twipsPerPixelY)
{
    // Settled before the loop because scaled divides by these without a check.
    const double perPixelX = Twips::usablePerPixel(twipsPerPixelX);
    const double perPixelY = Twips::usablePerPixel(twipsPerPixelY);
    QPolygon points(OUTLINE_VERTEX_COUNT);
    for (std::int16_t i = 0; i < OUTLINE_VERTEX_COUNT; ++i)
        points.setPoint(i, scaled(scaleX, OutlinePointX(i), perPixelX, offsetX),
                        scaled(scaleY, OutlinePointY(i), perPixelY, offsetY));
    return points;
}

QRegion BuildOutlineRegion(float scaleX, float scaleY, std::int16_t offsetX, std::int16_t offsetY,
                           double twipsPerPixelX, double twipsPerPixelY)
{
    // QRegion joins the last vertex to the first itself, so the first is not repeated.
    return QRegion(
        BuildOutlinePoints(scaleX, scaleY, offsetX, offsetY, twipsPerPixelX, twipsPerPixelY),
        Qt::OddEvenFill);
}

} // namespace Outline
