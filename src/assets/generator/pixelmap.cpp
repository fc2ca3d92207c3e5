// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixelmap.h"

#include <QHash>
#include <QList>

#include <cstdio>
#include <cstdlib>

// Exits on a map that Qt cannot read, so callers never get a null image.
QImage PixelMap::fromXpm(const char *const xpm[])
{
    QImage image(xpm);
    if (image.isNull()) {
        std::fprintf(stderr, "cifrelia_artgen: unreadable pixel map\n");
        std::exit(EXIT_FAILURE);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The factor must be at least 1. Whole-number division picks the source pixel: with factor 2, rows
// 0 and 1 both read row 0, and rows 2 and 3 read row 1.
QImage PixelMap::enlarged(const QImage &image, int factor)
{
    // The QRgb pointers below need four bytes per pixel in this layout.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QImage result(source.width() * factor, source.height() * factor, QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(y / factor));
        auto *to = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            to[x] = from[x / factor];
    }
    return result;
}

// Colours enter the palette in the order they are first met, row by row, so the same picture gives
// the same palette.
QImage PixelMap::indexed(const QImage &image)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QList<QRgb> table;
    QHash<QRgb, int> index;
    QImage result(source.size(), QImage::Format_Indexed8);
    for (int y = 0; y < source.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        uchar *to = result.scanLine(y);
        for (int x = 0; x < source.width(); ++x) {
            // Every fully transparent pixel is the same transparent colour.
            const QRgb colour = qAlpha(from[x]) == 0 ? qRgba(0, 0, 0, 0) : from[x];
            auto found = index.constFind(colour);
            if (found == index.constEnd()) {
                // Checked before adding: the 256th colour still gets index 255, the highest a byte
                // can hold, and the 257th stops the program.
                if (table.size() == 256) {
                    std::fprintf(stderr, "cifrelia_artgen: more than 256 colours\n");
                    std::exit(EXIT_FAILURE);
                }
                // The table's size before the append is the position the colour is about to take,
                // so this must come first.
                found = index.insert(colour, int(table.size()));
                table.append(colour);
            }
            to[x] = uchar(found.value());
        }
    }
    result.setColorTable(table);
    return result;
}

// QRect's right and bottom are the last pixels inside it, hence the <= in both loops. The box must
// lie wholly within the image.
void PixelMap::frame(QImage &image, const QRect &box, QRgb colour)
{
    for (int x = box.left(); x <= box.right(); ++x) {
        image.setPixel(x, box.top(), colour);
        image.setPixel(x, box.bottom(), colour);
    }
    for (int y = box.top(); y <= box.bottom(); ++y) {
        image.setPixel(box.left(), y, colour);
        image.setPixel(box.right(), y, colour);
    }
}

// Both ends count here too; an empty box paints nothing, since its right or bottom lies before its
// left or top.
void PixelMap::fill(QImage &image, const QRect &box, QRgb colour)
{
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            image.setPixel(x, y, colour);
}
