// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The window's background: a chalkboard on a wooden stand, seen flat from
// the front, transparent around the silhouette that the window is cut to.
class BoardPicture
{
public:
    static constexpr int Width = 686;
    static constexpr int Height = 424;

    static QImage draw();
};
