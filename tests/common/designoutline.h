// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QPolygon>
#include <QRect>

#include <array>

// The board on its stand as designed, held by the tests apart from the
// program, beside the controls' geometry (designgeometry.h): the
// silhouette's vertices, and the parts of the stand that tests press on or
// look at, in window pixels at the design resolution. tst_outline pins the
// program's silhouette to this table; every other test aims at the board,
// the ledge, the legs and the feet through it.
namespace DesignOutline {

struct Vertex
{
    int x;
    int y;
};

// Clockwise from the board's top-left corner; the board's left side is the
// closing edge from the last vertex back to the first.
inline constexpr std::array<Vertex, 38> Vertices = {{
    {36, 5},    {660, 5},   {660, 337}, {661, 338}, {676, 338}, {676, 354}, {675, 355}, {585, 355},
    {585, 402}, {586, 403}, {648, 403}, {648, 419}, {647, 420}, {506, 420}, {505, 419}, {505, 403},
    {567, 403}, {568, 402}, {568, 356}, {567, 355}, {128, 355}, {128, 402}, {129, 403}, {191, 403},
    {191, 419}, {190, 420}, {49, 420},  {48, 419},  {48, 403},  {110, 403}, {111, 402}, {111, 356},
    {110, 355}, {21, 355},  {20, 354},  {20, 338},  {35, 338},  {36, 337},
}};

inline QPolygon polygon()
{
    QPolygon points;
    for (const Vertex &v : Vertices)
        points << QPoint(v.x, v.y);
    return points;
}

// The parts of the stand, each the pixels it covers, both corners inside:
// pixels count by their centres, so a right or bottom edge's vertices lie
// just outside.
inline QRect between(int topLeft, int right, int bottom)
{
    return QRect(QPoint(Vertices[topLeft].x, Vertices[topLeft].y),
                 QPoint(Vertices[right].x - 1, Vertices[bottom].y));
}

// The board itself, above the ledge.
inline QRect board()
{
    return between(0, 1, 37);
}
// The ledge across the bottom of the board, wider than it on both sides.
inline QRect ledge()
{
    return between(35, 4, 34);
}
inline QRect leftLeg()
{
    return between(31, 21, 30);
}
inline QRect rightLeg()
{
    return between(18, 8, 17);
}
inline QRect leftFoot()
{
    return between(28, 24, 27);
}
inline QRect rightFoot()
{
    return between(15, 11, 14);
}
// The window between the legs, below the ledge and above the feet: not the
// board's.
inline QRect betweenTheLegs()
{
    return QRect(QPoint(leftLeg().right() + 1, leftLeg().top()),
                 QPoint(rightLeg().left() - 1, leftLeg().bottom()));
}

} // namespace DesignOutline
