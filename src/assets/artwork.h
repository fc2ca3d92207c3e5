// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRegion>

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
    // top-left corner it covers its size in twips; made at the screen's own
    // resolution (the device pixel ratio set on it), so that painting it is
    // a plain copy of its pixels at any scale. At the design resolution on
    // a screen of ratio 1 this is the stored picture itself. A picture of
    // one colour is filled at its final size.
    static QImage pictureImage(Picture picture, double twipsPerPixelX, double twipsPerPixelY,
                               qreal devicePixelRatio);
    static QPixmap picture(Picture picture, double twipsPerPixelX, double twipsPerPixelY,
                           qreal devicePixelRatio);

    // The picture as the window shows it behind a cut to the region (in
    // the picture's own pixels): inside it every pixel is made opaque, as
    // if drawn over black, outside it see-through where the format keeps
    // alpha and black where it does not. Painted with no clip and no blend,
    // it leaves exactly what the clipped, blended picture left.
    static QImage cutToRegion(const QImage &image, const QRegion &region, bool keepAlpha);

    // The picture made for the screen as above and cut to the outline,
    // given in the window's own (device-independent) pixels, as the painter
    // would map it to the screen's.
    static QImage cutPicture(Picture picture, double twipsPerPixelX, double twipsPerPixelY,
                             qreal devicePixelRatio, const QRegion &outline, bool keepAlpha);

    // Pixel art enlarged by a factor: by a whole factor each pixel becomes a
    // block, with no new colours; otherwise each new pixel is the average of
    // the stored pixels its area covers, so only the pixels' edges soften.
    static QImage scaled(const QImage &image, double factorX, double factorY);

    // Each pixel copied into a block of blockX by blockY, row by row: the
    // whole-factor enlargement, in the image's own 32-bit format.
    static QImage enlarged(const QImage &image, int blockX, int blockY);

    // The pointers' and the icon's drawings as stored, 32 x 32.
    static QImage handImage();
    static QImage chalkImage();
    static QImage iconImage();

    // 32 x 32 pointers at device pixel ratio 1, hot spot (16, 16).
    static QCursor handCursor();
    static QCursor chalkCursor();

    static QIcon windowIcon();
};
