// SPDX-License-Identifier: GPL-3.0-or-later
// The scratch pad: Form1's handlers that draw chalk strokes on Picture1
// with the left button and wipe them with the eraser hotspot.
#include "form1.h"

#include "mouseargs.h"
#include "picturebox.h"
#include "twips.h"

void Form1::Picture1_MouseDown(std::int16_t, std::int16_t, float X, float Y)
{
    LastX = Twips::roundToInt32(X);
    LastY = Twips::roundToInt32(Y);
}

void Form1::Picture1_MouseMove(std::int16_t Button, std::int16_t, float X, float Y)
{
    // The left button alone: not with another button held too.
    if (Button != MouseArgs::LeftButton)
        return;
    Picture1->drawLine(static_cast<float>(LastX), static_cast<float>(LastY), X, Y);
    LastX = Twips::roundToInt32(X);
    LastY = Twips::roundToInt32(Y);
}

void Form1::Picture1_MouseUp(std::int16_t, std::int16_t, float, float)
{
    LastX = 0;
    LastY = 0;
}

void Form1::Label2_Click()
{
    Picture1->clear();
}
