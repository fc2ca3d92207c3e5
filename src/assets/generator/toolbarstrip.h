// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The toolbar: chalk, plaques and a board eraser resting on the ledge, on
// the board's own colour so that the strip cannot be told from the board.
class ToolbarStrip
{
public:
    static constexpr int Width = 169;
    static constexpr int Height = 26;

    static QImage draw();
};
