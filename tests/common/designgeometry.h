// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <cstring>

// The window and its controls as designed, held by the tests apart from the
// program: tst_layout checks the program against this table, and every
// other test finds the controls through it, in every tier, so that no test
// keeps a copy of its own. Rectangles are left, top, width and height in
// twips, as the form gives them, each relative to the inside of its
// container; at the design resolution of 15 twips per pixel (96 dpi) each
// edge falls on the nearest pixel.
namespace DesignGeometry {

struct Control
{
    const char *name;
    const char *container;
    QRect twips;
};

// Within each container, topmost first.
inline constexpr Control Controls[] = {
    {"Picture2", "Form1", QRect(7200, 4680, 2535, 390)},
    {"Label2", "Picture2", QRect(1800, 0, 735, 495)},
    {"Label7", "Picture2", QRect(0, 0, 735, 375)},
    {"Label10", "Picture2", QRect(1200, 0, 495, 375)},
    {"Label11", "Picture2", QRect(790, 0, 300, 375)},
    {"Picture1", "Form1", QRect(600, 1470, 9255, 3570)},
    {"Label12", "Picture1", QRect(3240, 640, 2895, 675)},
    {"Label9", "Picture1", QRect(120, 720, 9015, 1335)},
    {"Label8", "Form1", QRect(120, 120, 255, 255)},
    {"Label5", "Form1", QRect(5520, 2620, 1155, 570)},
    {"Label4", "Form1", QRect(3720, 2620, 1365, 570)},
    {"Label3", "Form1", QRect(4125, 1900, 2205, 345)},
    {"Label1", "Form1", QRect(1080, 1000, 8295, 735)},
    {"Label6", "Form1", QRect(720, 240, 9015, 1215)},
};

// The window on the screen when it first shows: its start position and size.
inline constexpr QRect WindowTwips(930, 1350, 10140, 6300);

inline constexpr int TwipsPerPixel = 15;

// The chalk line's width in pixels, at every resolution.
inline constexpr int ChalkWidth = 3;

// The design's control of that name, or null for one it does not have.
inline const Control *find(const char *name)
{
    for (const Control &c : Controls)
        if (std::strcmp(c.name, name) == 0)
            return &c;
    return nullptr;
}

inline const Control &control(const char *name)
{
    if (const Control *c = find(name))
        return *c;
    qFatal("no control %s in the design", name);
}

// Twips to pixels at the design resolution, edge by edge.
inline QRect pixels(const QRect &twips)
{
    const auto edge = [](int t) { return qRound(double(t) / TwipsPerPixel); };
    return QRect(
        QPoint(edge(twips.left()), edge(twips.top())),
        QPoint(edge(twips.left() + twips.width()) - 1, edge(twips.top() + twips.height()) - 1));
}

// The window's place and size on the screen at the design resolution.
inline QRect window()
{
    return pixels(WindowTwips);
}

// The window's size in pixels on a screen of the given dots per inch, where
// its edges fall: its left and top edges stand on whole pixels.
inline QSize windowSize(double dotsPerInch = 96)
{
    const double twipsPerPixel = 1440.0 / dotsPerInch;
    return QSize(qRound(WindowTwips.width() / twipsPerPixel),
                 qRound(WindowTwips.height() / twipsPerPixel));
}

// Chalk strokes that the desktop tests draw across the open pad, from one
// point to another, and the area of the window that holds each, in window
// pixels at the design resolution. Low: along the pad's lower half, below
// the problem text and left of the toolbar. Wide: corner to corner of its
// area, ten pixels in from each.
struct Stroke
{
    QPoint from;
    QPoint to;
    QRect area;
};
inline const Stroke LowStroke{QPoint(90, 270), QPoint(330, 300), QRect(90, 266, 240, 38)};
inline const Stroke WideStroke{QPoint(150, 260), QPoint(459, 299), QRect(140, 250, 330, 60)};

// A rectangle in twips as a failure names it, with its pixels at the design
// resolution beside it: "1080, 1000, 8295 x 735 twips (72, 67, 553 x 49 px)".
inline QString describe(const QRect &twips)
{
    const QRect px = pixels(twips);
    return QStringLiteral("%1, %2, %3 x %4 twips (%5, %6, %7 x %8 px)")
        .arg(twips.left())
        .arg(twips.top())
        .arg(twips.width())
        .arg(twips.height())
        .arg(px.left())
        .arg(px.top())
        .arg(px.width())
        .arg(px.height());
}

// A control as a failure names it: "Label4, which the design places at
// 3720, 2620, 1365 x 570 twips (248, 175, 91 x 38 px)", and its container
// where it is not the window.
inline QString named(const char *name)
{
    const Control &c = control(name);
    QString said = QStringLiteral("%1, which the design places at %2")
                       .arg(QString::fromLatin1(name), describe(c.twips));
    if (std::strcmp(c.container, "Form1") != 0)
        said += QStringLiteral(" in %1, at %2")
                    .arg(QString::fromLatin1(c.container), describe(control(c.container).twips));
    return said;
}

// Pixels at the design resolution back in twips, for a failure to name.
inline QRect twipsOf(const QRect &pixels)
{
    return QRect(pixels.left() * TwipsPerPixel, pixels.top() * TwipsPerPixel,
                 pixels.width() * TwipsPerPixel, pixels.height() * TwipsPerPixel);
}

// A control's rectangle in pixels, inside its container.
inline QRect inContainer(const char *name)
{
    return pixels(control(name).twips);
}

// A control's rectangle in pixels, in window coordinates.
inline QRect inWindow(const char *name)
{
    const Control &c = control(name);
    const QRect own = pixels(c.twips);
    if (std::strcmp(c.container, "Form1") == 0)
        return own;
    return own.translated(inWindow(c.container).topLeft());
}

// The middle of a control, in window coordinates: where a click on it goes.
inline QPoint centre(const char *name)
{
    return inWindow(name).center();
}

} // namespace DesignGeometry
