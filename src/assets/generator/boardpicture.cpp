// SPDX-License-Identifier: GPL-3.0-or-later
#include "boardpicture.h"

#include "colours.h"
#include "pixelmap.h"
#include "woodgrain.h"

#include <QRect>

namespace {

// Outer boxes, frame lines included, as corner pixels (both ends count).
QRect box(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

const QRect Board = box(36, 5, 659, 338);
const QRect Ledge = box(20, 338, 675, 354);
const QRect LeftLeg = box(111, 355, 127, 403);
const QRect RightLeg = box(568, 355, 584, 403);
const QRect LeftFoot = box(48, 403, 190, 419);
const QRect RightFoot = box(505, 403, 647, 419);

// Changing the seed gives other wood with the same character.
constexpr std::uint64_t WoodSeed = 0x43696672656C6961ull;

QRect inside(const QRect &outer)
{
    return outer.adjusted(1, 1, -1, -1);
}

} // namespace

QImage BoardPicture::draw()
{
    QImage image(Width, Height, QImage::Format_ARGB32);
    image.fill(Colours::Transparent);
    const WoodGrain wood(WoodSeed);

    PixelMap::frame(image, Board, Colours::Frame);
    PixelMap::fill(image, inside(Board), Colours::Board);

    // The board's bottom line is the ledge's top line.
    PixelMap::frame(image, Ledge, Colours::Frame);
    wood.fill(image, inside(Ledge), WoodGrain::Grain::Across);

    for (const QRect &foot : {LeftFoot, RightFoot}) {
        PixelMap::frame(image, foot, Colours::Frame);
        wood.fill(image, inside(foot), WoodGrain::Grain::Across);
    }

    // The legs hang from the ledge's bottom line and run on into the feet:
    // their wood goes through the feet's top line.
    for (const QRect &leg : {LeftLeg, RightLeg}) {
        for (int y = leg.top(); y <= leg.bottom(); ++y) {
            image.setPixel(leg.left(), y, Colours::Frame);
            image.setPixel(leg.right(), y, Colours::Frame);
        }
        wood.fill(image,
                  QRect(QPoint(leg.left() + 1, leg.top()), QPoint(leg.right() - 1, leg.bottom())),
                  WoodGrain::Grain::Down, 4);
    }
    return image;
}
