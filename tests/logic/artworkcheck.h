// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>

#include <algorithm>

// What the picture tests share: the artwork's colours as the design gives
// them, and ways to read its pixels.
namespace ArtworkCheck {

inline constexpr QRgb BoardColour = qRgb(49, 99, 99);
inline constexpr QRgb Black = qRgb(0, 0, 0);
inline constexpr QRgb White = qRgb(255, 255, 255);
inline constexpr QRgb Brown = qRgb(99, 41, 0);
inline constexpr QRgb Maroon = qRgb(99, 0, 49);
inline constexpr QRgb EraserGrey = qRgb(49, 49, 49);

inline QRect box(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

inline QImage plain(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

inline QImage load(const QString &path)
{
    QImage image(path);
    if (image.isNull())
        qFatal("cannot read %s", qPrintable(path));
    return plain(image);
}

inline bool isOpaque(QRgb pixel)
{
    return qAlpha(pixel) == 255;
}

// The colour most pixels of area have.
inline QRgb dominant(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    return std::max_element(counts.cbegin(), counts.cend()).key();
}

} // namespace ArtworkCheck
