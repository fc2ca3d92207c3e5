// SPDX-License-Identifier: GPL-3.0-or-later
#include "artwork.h"

#include "storedimage.h"
#include "twips.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int PointerHotSpot = 16;

bool isWhole(double factor)
{
    return factor >= 1.0 && std::abs(factor - std::round(factor)) < 1e-9;
}

// Screen metrics that make no sense count as the design resolution.
double designFactor(double twipsPerPixel)
{
    return Twips::DesignPerPixel / Twips::usablePerPixel(twipsPerPixel);
}

// The stored pixels themselves, not a copy; the image is read-only, and any
// change to it would be made on a copy of its own. An image stored as one
// colour is filled with it here, only when it is asked for.
QImage imageOf(const StoredImage &stored)
{
    const QImage::Format format =
        stored.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    if (!stored.pixels) {
        QImage image(stored.width, stored.height, format);
        image.fill(stored.colour);
        return image;
    }
    return QImage(reinterpret_cast<const uchar *>(stored.pixels), stored.width, stored.height,
                  qsizetype(stored.width) * 4, format);
}

const StoredImage &storedPicture(Artwork::Picture picture)
{
    switch (picture) {
    case Artwork::Picture::Board:
        return StoredImages::Board;
    case Artwork::Picture::Toolbar:
        return StoredImages::Toolbar;
    case Artwork::Picture::Pad:
        return StoredImages::Pad;
    }
    return StoredImages::Board;
}

QCursor pointer(const StoredImage &stored)
{
    QPixmap pixmap = QPixmap::fromImage(imageOf(stored));
    pixmap.setDevicePixelRatio(1.0);
    return QCursor(pixmap, PointerHotSpot, PointerHotSpot);
}

} // namespace

QImage Artwork::image(Picture picture)
{
    return imageOf(storedPicture(picture));
}

QPixmap Artwork::picture(Picture picture, double twipsPerPixelX, double twipsPerPixelY,
                         qreal devicePixelRatio)
{
    const double factorX = designFactor(twipsPerPixelX);
    const double factorY = designFactor(twipsPerPixelY);
    const qreal ratio = devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;

    // At the design resolution on a whole device pixel ratio the painter's
    // own enlargement is already block by block: nothing to do.
    if (factorX == 1.0 && factorY == 1.0 && isWhole(ratio))
        return QPixmap::fromImage(image(picture));

    QPixmap pixmap = QPixmap::fromImage(scaled(image(picture), factorX * ratio, factorY * ratio));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QImage Artwork::scaled(const QImage &image, double factorX, double factorY)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (source.isNull() || !(factorX > 0.0) || !(factorY > 0.0) || !std::isfinite(factorX) ||
        !std::isfinite(factorY))
        return source;

    const int blockX = std::max(1, int(std::ceil(factorX - 1e-9)));
    const int blockY = std::max(1, int(std::ceil(factorY - 1e-9)));
    QImage blocks(source.width() * blockX, source.height() * blockY, source.format());
    for (int y = 0; y < blocks.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(y / blockY));
        auto *to = reinterpret_cast<QRgb *>(blocks.scanLine(y));
        for (int x = 0; x < blocks.width(); ++x)
            to[x] = from[x / blockX];
    }
    if (isWhole(factorX) && isWhole(factorY))
        return blocks;

    const QSize size(std::max(1, int(std::lround(source.width() * factorX))),
                     std::max(1, int(std::lround(source.height() * factorY))));
    return blocks.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage Artwork::handImage()
{
    return imageOf(StoredImages::Hand);
}

QImage Artwork::chalkImage()
{
    return imageOf(StoredImages::Chalk);
}

QImage Artwork::iconImage()
{
    return imageOf(StoredImages::Icon);
}

QCursor Artwork::handCursor()
{
    return pointer(StoredImages::Hand);
}

QCursor Artwork::chalkCursor()
{
    return pointer(StoredImages::Chalk);
}

QIcon Artwork::windowIcon()
{
    return QIcon(QPixmap::fromImage(iconImage()));
}
