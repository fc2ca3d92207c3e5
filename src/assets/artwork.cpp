// SPDX-License-Identifier: GPL-3.0-or-later
#include "artwork.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double DesignTwipsPerPixel = 15.0;
constexpr int PointerHotSpot = 16;

bool isWhole(double factor)
{
    return factor >= 1.0 && std::abs(factor - std::round(factor)) < 1e-9;
}

// Screen metrics that make no sense count as the design resolution.
double designFactor(double twipsPerPixel)
{
    return std::isfinite(twipsPerPixel) && twipsPerPixel > 0.0 ? DesignTwipsPerPixel / twipsPerPixel
                                                                : 1.0;
}

QCursor pointer(const QString &path)
{
    QPixmap pixmap(path);
    pixmap.setDevicePixelRatio(1.0);
    return QCursor(pixmap, PointerHotSpot, PointerHotSpot);
}

} // namespace

QString Artwork::path(Picture picture)
{
    switch (picture) {
    case Picture::Board:
        return QStringLiteral(":/artwork/board.png");
    case Picture::Toolbar:
        return QStringLiteral(":/artwork/toolbar.png");
    case Picture::Pad:
        return QStringLiteral(":/artwork/pad.png");
    }
    return QString();
}

QImage Artwork::image(Picture picture)
{
    return QImage(path(picture));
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
        return QPixmap(path(picture));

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

QCursor Artwork::handCursor()
{
    return pointer(QStringLiteral(":/artwork/hand.png"));
}

QCursor Artwork::chalkCursor()
{
    return pointer(QStringLiteral(":/artwork/chalk.png"));
}

QIcon Artwork::windowIcon()
{
    return QIcon(QStringLiteral(":/artwork/icon.png"));
}
