// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolbarstrip.h"

#include "colours.h"
#include "pixelfont.h"
#include "pixelmap.h"

#include <QRect>
#include <QString>

namespace {

QRect box(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// Everything stands on the last row, which rests on the ledge.
constexpr int PlaqueTop = 14;
constexpr int Bottom = ToolbarStrip::Height - 1;

// Round chalk lit from above: its rows from the top down.
constexpr QRgb ChalkLit = qRgb(255, 255, 255);
constexpr QRgb ChalkMid = qRgb(232, 232, 224);
constexpr QRgb ChalkShade = qRgb(196, 196, 186);
constexpr QRgb ChalkDark = qRgb(158, 158, 150);

QRgb chalkShade(int row, int rows)
{
    // The top two thirds are lit, the last rows turn away from the light.
    const int fromBottom = rows - 1 - row;
    if (fromBottom == 0)
        return rows > 3 ? ChalkDark : ChalkShade;
    if (fromBottom == 1)
        return rows > 3 ? ChalkShade : ChalkMid;
    if (fromBottom == 2 && rows > 4)
        return ChalkMid;
    return ChalkLit;
}

// A stick of chalk lying along the row bottom, rows tall, whose top row
// runs from topLeft to topRight and whose bottom row from bottomLeft to
// bottomRight; the ends are cut straight between them.
void chalk(QImage &image, int bottom, int rows, int topLeft, int topRight, int bottomLeft,
           int bottomRight)
{
    for (int row = 0; row < rows; ++row) {
        const int y = bottom - rows + 1 + row;
        // Round to the nearer column, ties outwards, so the ends look cut.
        const int left =
            rows == 1
                ? bottomLeft
                : (topLeft * (rows - 1 - row) + bottomLeft * row + (rows - 1) / 2) / (rows - 1);
        const int right =
            rows == 1
                ? bottomRight
                : (topRight * (rows - 1 - row) + bottomRight * row + (rows - 1) / 2) / (rows - 1);
        for (int x = left; x <= right; ++x)
            image.setPixel(x, y, chalkShade(row, rows));
        // The cut ends catch less light than the stick's round side.
        if (right - left > 3) {
            image.setPixel(left, y, ChalkShade);
            image.setPixel(right, y, row + 1 == rows ? ChalkDark : ChalkMid);
        }
    }
}

// A plaque with a black frame, a lit top edge and a shadowed foot,
// lettered in the middle.
void plaque(QImage &image, const PixelFont &font, const QRect &outer, QRgb colour, QRgb light,
            QRgb dark, const QString &text, int baseline)
{
    PixelMap::frame(image, outer, Colours::Frame);
    const QRect inside = outer.adjusted(1, 1, -1, -1);
    PixelMap::fill(image, inside, colour);
    PixelMap::fill(image, QRect(inside.left(), inside.top(), inside.width(), 1), light);
    PixelMap::fill(image, QRect(inside.left(), inside.bottom(), inside.width(), 1), dark);
    const int left = inside.left() + (inside.width() - font.width(text) + 1) / 2;
    font.draw(image, left, baseline - PixelFont::BaselineRow, text, Colours::Lettering);
}

} // namespace

QImage ToolbarStrip::draw()
{
    QImage image(Width, Height, QImage::Format_ARGB32);
    image.fill(Colours::Board);
    const PixelFont font;

    const QRgb brownLight = qRgb(138, 74, 22);
    const QRgb brownDark = qRgb(70, 28, 0);
    const QRgb maroonLight = qRgb(140, 36, 86);
    const QRgb maroonDark = qRgb(70, 0, 34);

    // Next problem: a long stick of chalk on a brown plaque.
    plaque(image, font, box(4, PlaqueTop, 47, Bottom), Colours::BrownPlaque, brownLight, brownDark,
           QStringLiteral("Siguiente"), 22);
    chalk(image, PlaqueTop - 1, 6, 10, 40, 7, 44);

    // Exit: three small pieces of chalk on a maroon plaque.
    plaque(image, font, box(50, PlaqueTop, 74, Bottom), Colours::MaroonPlaque, maroonLight,
           maroonDark, QStringLiteral("Salir"), 22);
    chalk(image, PlaqueTop - 1, 4, 54, 57, 53, 58);
    chalk(image, PlaqueTop - 1, 3, 61, 63, 60, 64);
    chalk(image, PlaqueTop - 1, 4, 67, 70, 66, 71);

    // Show the answer: a stick of chalk on a brown plaque.
    plaque(image, font, box(77, PlaqueTop, 117, Bottom), Colours::BrownPlaque, brownLight,
           brownDark, QStringLiteral("Solución"), 22);
    chalk(image, PlaqueTop - 1, 3, 81, 113, 80, 114);

    // Clear the pad: a board eraser, its felt on the ledge, with a tag.
    const QRect eraser = box(120, PlaqueTop, 164, Bottom);
    PixelMap::fill(image, eraser, Colours::Eraser);
    for (int y = eraser.top(); y <= eraser.bottom(); ++y) {
        image.setPixel(eraser.left(), y, Colours::Frame);
        image.setPixel(eraser.right(), y, Colours::Frame);
    }
    for (int x = eraser.left(); x <= eraser.right(); ++x)
        image.setPixel(x, eraser.top(), Colours::Frame);
    // The felt: a lighter band along the foot, with a little chalk dust in it.
    for (int x = eraser.left() + 1; x < eraser.right(); ++x) {
        image.setPixel(x, eraser.top() + 1, qRgb(74, 74, 74));
        image.setPixel(x, Bottom - 3, qRgb(28, 28, 28));
        for (int y = Bottom - 2; y <= Bottom; ++y) {
            const bool dust = (x * 37 + y * 11) % 17 == 0;
            image.setPixel(x, y, dust ? qRgb(170, 172, 168) : qRgb(92, 92, 88));
        }
    }

    const QRect tag = box(123, 4, 161, 13);
    PixelMap::frame(image, tag, Colours::Frame);
    const QRect tagInside = tag.adjusted(1, 1, -1, -1);
    PixelMap::fill(image, tagInside, Colours::MaroonPlaque);
    const QString label = QStringLiteral("Borrador");
    font.draw(image, tagInside.left() + (tagInside.width() - font.width(label) + 1) / 2,
              11 - PixelFont::BaselineRow, label, Colours::Lettering);
    return image;
}
