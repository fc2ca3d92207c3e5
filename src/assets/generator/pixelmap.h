// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// Small helpers for pixel art held as character maps.
class PixelMap
{
public:
    // An XPM character map with its palette; "None" is transparent.
    static QImage fromXpm(const char *const xpm[]);
    // Each pixel becomes a factor x factor block: no new colours, no blur.
    static QImage enlarged(const QImage &image, int factor);
    // The same pixels with a palette of the colours they use, so that the
    // PNG is small and cheap to decode. Fails loudly past 256 colours.
    static QImage indexed(const QImage &image);
    // A one-pixel frame on the edge of box, in colour.
    static void frame(QImage &image, const QRect &box, QRgb colour);
    static void fill(QImage &image, const QRect &box, QRgb colour);
};
