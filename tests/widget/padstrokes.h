// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "designlook.h"
#include "form1.h"
#include "picturebox.h"
#include "pixelcolours.h"

#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QRectF>
#include <QScreen>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cmath>

// Strokes on the pad as steps of the pointer, and what a stroke should and
// should not have changed in the pad's image.

// The chalk's colour, and how far from a stroke's centre line the centre of
// a pixel that it touches may lie: half the pen, and a pixel more for the
// antialiased edge.
inline constexpr QRgb Chalk = DesignLook::ChalkColour;
inline constexpr qreal HalfPen = Form1::PenWidth / 2.0;
inline constexpr qreal Reach = HalfPen + 1.0;

struct Step
{
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    QPointF at; // in pad pixels
};
using Steps = QList<Step>;

inline Step press(Qt::MouseButton button, QPointF at)
{
    return {QEvent::MouseButtonPress, button, at};
}
inline Step move(QPointF at)
{
    return {QEvent::MouseMove, Qt::NoButton, at};
}
inline Step release(Qt::MouseButton button, QPointF at)
{
    return {QEvent::MouseButtonRelease, button, at};
}

// A left-button stroke along a path.
inline Steps stroke(const QList<QPointF> &path)
{
    Steps steps{press(Qt::LeftButton, path.first())};
    for (qsizetype i = 1; i < path.size(); ++i)
        steps.append(move(path.at(i)));
    steps.append(release(Qt::LeftButton, path.last()));
    return steps;
}

// The segments a path should leave, from pixel centre to pixel centre, as
// near as the pen's width lets them be at the screen's density.
inline QList<QLineF> segmentsOf(const QList<QPointF> &path)
{
    const qreal centre = PictureBox::penCentreOffset(
        Form1::PenWidth, QGuiApplication::primaryScreen()->devicePixelRatio());
    QList<QLineF> segments;
    for (qsizetype i = 1; i < path.size(); ++i)
        segments.append(QLineF(path.at(i - 1), path.at(i)).translated(centre, centre));
    return segments;
}

inline qreal distance(const QPointF &p, const QLineF &segment)
{
    const QPointF d = segment.p2() - segment.p1();
    const qreal length2 = QPointF::dotProduct(d, d);
    const qreal t = length2 > 0
                        ? std::clamp(QPointF::dotProduct(p - segment.p1(), d) / length2, 0.0, 1.0)
                        : 0.0;
    const QPointF nearest = segment.p1() + t * d;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

// The pixel of an image at its device pixel ratio that holds a point given in
// logical pixels.
inline QPoint devicePixel(const QImage &image, const QPointF &logical)
{
    const qreal ratio = image.devicePixelRatio();
    return QPoint(int(std::floor(logical.x() * ratio)), int(std::floor(logical.y() * ratio)));
}

// The part of a segment inside an area, or a null line.
inline QLineF inside(const QLineF &segment, const QRectF &area)
{
    qreal t0 = 0, t1 = 1;
    const qreal d[2] = {segment.dx(), segment.dy()};
    const qreal start[2] = {segment.x1(), segment.y1()};
    const qreal low[2] = {area.left(), area.top()};
    const qreal high[2] = {area.right(), area.bottom()};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (start[axis] < low[axis] || start[axis] > high[axis])
                return {};
            continue;
        }
        qreal a = (low[axis] - start[axis]) / d[axis];
        qreal b = (high[axis] - start[axis]) / d[axis];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    if (t0 > t1)
        return {};
    return QLineF(segment.pointAt(t0), segment.pointAt(t1));
}

// Points along the segments, a quarter of a pixel apart, inside the area,
// whose pixel is not the chalk colour: empty when there are none, otherwise
// how many, and the colours found there instead.
inline QString chalkMissingAlong(const QImage &image, const QList<QLineF> &segments,
                                 const QRectF &area)
{
    int points = 0;
    QList<QRgb> missing;
    for (const QLineF &segment : segments) {
        const QLineF part = inside(segment, area);
        if (part.isNull())
            continue;
        const int samples = std::max(1, int(std::ceil(part.length() * 4)));
        for (int i = 0; i <= samples; ++i) {
            const QPoint pixel = devicePixel(image, part.pointAt(qreal(i) / samples));
            if (!image.rect().contains(pixel))
                continue;
            ++points;
            if (image.pixel(pixel) != Chalk)
                missing.append(image.pixel(pixel));
        }
    }
    if (missing.isEmpty())
        return {};
    return QStringLiteral("%1 of %2 points along the stroke are not the chalk colour %3 "
                          "(commonest colours there: %4)")
        .arg(missing.size())
        .arg(points)
        .arg(PixelColours::name(Chalk), PixelColours::commonest(missing));
}

#define VERIFY_CHALK_ALONG(image, segments, area)                                                  \
    do {                                                                                           \
        const QString missing = chalkMissingAlong(image, segments, area);                          \
        QVERIFY2(missing.isEmpty(), qPrintable(missing));                                          \
    } while (false)

// Pixels that differ between two images of the same size, where a pixel
// centre lies farther than Reach from every segment. With no segments,
// every difference counts.
inline int changesAwayFrom(const QImage &image, const QImage &before, const QList<QLineF> &segments)
{
    if (image.size() != before.size())
        return image.width() * image.height();
    const qreal ratio = image.devicePixelRatio();
    int changes = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == before.pixel(x, y))
                continue;
            const QPointF centre((x + 0.5) / ratio, (y + 0.5) / ratio);
            bool near = false;
            for (const QLineF &segment : segments)
                near = near || distance(centre, segment) <= Reach;
            if (!near)
                ++changes;
        }
    }
    return changes;
}

inline QList<QPointF> circle(QPointF centre, qreal radius, int steps)
{
    QList<QPointF> path;
    for (int i = 0; i <= steps; ++i) {
        const qreal angle = 2 * M_PI * i / steps;
        path.append(centre + radius * QPointF(std::cos(angle), std::sin(angle)));
    }
    return path;
}

Q_DECLARE_METATYPE(Steps)
