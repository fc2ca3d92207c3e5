// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdlib>

// Finding a colour in what the window shows: how many pixels of an area are
// near it, and, for a failure, which colours the area holds instead.
namespace PixelColours {

// How far each channel may lie from the colour sought: antialiased edges,
// scaled screens and a compositor's rounding.
inline constexpr int Tolerance = 55;

inline QString name(QRgb colour)
{
    return QStringLiteral("#%1").arg(colour & 0xffffff, 6, 16, QLatin1Char('0'));
}

inline bool near(QRgb pixel, QRgb colour, int tolerance = Tolerance)
{
    return std::abs(qRed(pixel) - qRed(colour)) <= tolerance &&
           std::abs(qGreen(pixel) - qGreen(colour)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(colour)) <= tolerance;
}

// Pixels of the area (the whole image when none is given) near the colour.
inline int count(const QImage &image, QRgb colour, const QRect &area = QRect())
{
    const QRect part = (area.isNull() ? image.rect() : area) & image.rect();
    int found = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            found += near(image.pixel(x, y), colour);
    return found;
}

// The commonest colours among pixels, as "#2f4f3f 91%, #ffe650 6%, ...".
inline QString commonest(const QList<QRgb> &pixels, int how = 3)
{
    if (pixels.isEmpty())
        return QStringLiteral("none, the area is empty");
    QHash<QRgb, int> counts;
    for (QRgb pixel : pixels)
        ++counts[pixel & 0xffffff];
    QList<std::pair<int, QRgb>> ranked;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        ranked.append({it.value(), it.key()});
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QStringList named;
    for (qsizetype i = 0; i < std::min<qsizetype>(how, ranked.size()); ++i)
        named.append(QStringLiteral("%1 %2%").arg(
            name(ranked.at(i).second),
            QString::number(100.0 * ranked.at(i).first / pixels.size(), 'f', 1)));
    return named.join(QStringLiteral(", "));
}

inline QString commonest(const QImage &image, const QRect &area = QRect())
{
    const QRect part = (area.isNull() ? image.rect() : area) & image.rect();
    QList<QRgb> pixels;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            pixels.append(image.pixel(x, y));
    return commonest(pixels);
}

// Where an area lies, as a failure names it: "90, 266, 240 x 38".
inline QString place(const QRect &area)
{
    if (area.isNull())
        return QStringLiteral("the whole picture");
    return QStringLiteral("%1, %2, %3 x %4")
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height());
}

// What a test looked for and what it found, as a failure says it:
// "12 pixels of the chalk colour #ffffff in the stroke area (90, 266,
// 240 x 38; commonest colours there: #3b5d3b 93.1%, #ffe650 6.2%, ...)".
inline QString found(const QImage &image, QRgb colour, const QString &colourName,
                     const QString &areaName, const QRect &area = QRect())
{
    return QStringLiteral("%1 pixels of the %2 colour %3 in %4 (%5; commonest colours there: %6)")
        .arg(count(image, colour, area))
        .arg(colourName, name(colour), areaName, place(area), commonest(image, area));
}

} // namespace PixelColours
