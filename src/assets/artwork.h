// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

// The pictures, pointers and window icon that the build draws into the
// program. The pictures are pixel art drawn for 15 twips per pixel; on
// other screens they are enlarged to keep their size in twips.
class Artwork
{
public:
    enum class Picture { Board, Toolbar, Pad };

    // The picture as it is stored: premultiplied ARGB, or plain RGB where
    // it has no transparent pixel, read straight from the program's file;
    // a picture of one colour is filled with it.
    static QImage image(Picture picture);

    // The picture for a screen of the given twips per pixel, drawn at its
    // top-left corner it covers its size in twips; rendered for the device
    // pixel ratio, so no further scaling blurs it. At the design resolution
    // this is the stored picture itself: no pixel is converted or copied.
    // A picture of one colour costs a fill when it is asked for.
    static QPixmap picture(Picture picture, double twipsPerPixelX, double twipsPerPixelY,
                           qreal devicePixelRatio);

    // Pixel art enlarged by a factor: by a whole factor each pixel becomes a
    // block, with no new colours; otherwise it is first enlarged by the next
    // whole factor and then smoothed down, so only the pixels' edges soften.
    static QImage scaled(const QImage &image, double factorX, double factorY);

    // The pointers' and the icon's drawings as stored, 32 x 32.
    static QImage handImage();
    static QImage chalkImage();
    static QImage iconImage();

    // 32 x 32 pointers at device pixel ratio 1, hot spot (16, 16).
    static QCursor handCursor();
    static QCursor chalkCursor();

    static QIcon windowIcon();
};
