// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "form1.h"
#include "twips.h"

#include <QPoint>
#include <QRect>

// Where Cifrelia's window, pad and play label lie at 96 dpi, in pixels,
// from the program's own design values (Form1), for the floors that stand in
// for them and the drivers that draw and click on them: a change of the
// program's pad or window is the floors' too. Each edge is rounded on its
// own, as the window places its controls.
namespace ProgramPlaces {

inline int pixels(int twips)
{
    return Twips::toPixels(twips, Twips::DesignPerPixel);
}

inline QRect place(int left, int top, int width, int height)
{
    return QRect(QPoint(pixels(left), pixels(top)),
                 QPoint(pixels(left + width) - 1, pixels(top + height) - 1));
}

// The window on the screen, where it first shows.
inline QRect window()
{
    return place(Form1::StartLeft, Form1::StartTop, Form1::ClientWidth, Form1::ClientHeight);
}

// The pad, in the window.
inline QRect pad()
{
    const Form1::Place &p = Form1::PadPlace;
    return place(p.left, p.top, p.width, p.height);
}

// The start screen's play label, in the window.
inline QRect playLabel()
{
    const Form1::Place &p = Form1::PlayPlace;
    return place(p.left, p.top, p.width, p.height);
}

} // namespace ProgramPlaces
