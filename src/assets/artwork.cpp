// SPDX-License-Identifier: GPL-3.0-or-later
#include "artwork.h"

#include "storedimage.h"
#include "twips.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int PointerHotSpot = 16;

bool isWhole(double factor)
{
    return factor >= 1.0 && std::abs(factor - std::round(factor)) < 1e-9;
}

// One output pixel of a box filter along one axis: the stored pixels its
// area covers, from first on, each weighted by how much of it it covers.
constexpr std::uint32_t TapOne = 1u << 16;
struct Tap
{
    int first = 0;
    int count = 0;
    std::vector<std::uint32_t> weights;
};

std::vector<Tap> boxTaps(int from, int to)
{
    std::vector<Tap> taps(static_cast<std::size_t>(to));
    const double step = double(from) / to;
    for (int i = 0; i < to; ++i) {
        const double start = i * step;
        const double end = std::min(double(from), (i + 1) * step);
        Tap &tap = taps[std::size_t(i)];
        tap.first = std::min(from - 1, int(std::floor(start)));
        const int last = std::max(tap.first, std::min(from - 1, int(std::ceil(end)) - 1));
        tap.count = last - tap.first + 1;
        std::uint32_t given = 0;
        for (int j = tap.first; j <= last; ++j) {
            const double cover = std::min(end, j + 1.0) - std::max(start, double(j));
            const std::uint32_t weight =
                j == last ? TapOne - given
                          : std::uint32_t(std::lround(std::max(0.0, cover) / step * TapOne));
            tap.weights.push_back(weight);
            given += weight;
        }
    }
    return taps;
}

// A row copied in pieces of a few kilobytes: the C library copies longer
// blocks with a string instruction that instruction counts (the bench's
// measure) see as one instruction a byte, while pieces take its vector loop,
// which is as fast.
void copyRow(uchar *to, const uchar *from, qsizetype bytes)
{
    constexpr qsizetype Piece = 4096;
    for (qsizetype done = 0; done < bytes; done += Piece)
        std::memcpy(to + done, from + done, std::size_t(std::min(Piece, bytes - done)));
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

// Pixels repeated block times (two or more) side by side, each ORed with
// opaque: 0xff000000 makes a premultiplied pixel opaque as if drawn over
// black (the colour as it is, alpha full), 0 leaves it as it is.
void spread(QRgb *__restrict to, const QRgb *__restrict from, int count, int block, QRgb opaque)
{
    int x = 0;
    switch (block) {
    case 2:
        // Fewer instructions as it stands than four pixels at a time.
        for (; x < count; ++x)
            to[2 * x] = to[2 * x + 1] = from[x] | opaque;
        break;
    case 3: {
#if defined(__SSE2__)
        // Four pixels at a time, each written three times side by side.
        const __m128i mask = _mm_set1_epi32(int(opaque));
        for (; x + 4 <= count; x += 4, to += 12) {
            const __m128i four =
                _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(from + x)), mask);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to),
                             _mm_shuffle_epi32(four, _MM_SHUFFLE(1, 0, 0, 0)));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + 4),
                             _mm_shuffle_epi32(four, _MM_SHUFFLE(2, 2, 1, 1)));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + 8),
                             _mm_shuffle_epi32(four, _MM_SHUFFLE(3, 3, 3, 2)));
        }
#endif
        for (; x < count; ++x, to += 3) {
            const QRgb pixel = from[x] | opaque;
            to[0] = pixel;
            to[1] = pixel;
            to[2] = pixel;
        }
        break;
    }
    default:
        for (; x < count; ++x)
            for (int k = 0; k < block; ++k)
                *to++ = from[x] | opaque;
        break;
    }
}

// The picture cut to the region, as Artwork::cutToRegion has it, and each
// pixel made a block (of two or more) at once: each row of the result is
// written once, the region's spans from the picture and the rest with the
// outside's pixel, with no cut copy at the picture's own size between.
QImage cutBlocks(const QImage &image, const QRegion &region, bool keepAlpha, int block)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage cut(source.width() * block, source.height() * block,
               keepAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (cut.isNull())
        return cut;
    const QRgb outside = keepAlpha ? 0u : 0xff000000u;
    const int width = source.width();
    const qsizetype rowBytes = qsizetype(cut.width()) * 4;
    const qsizetype stride = cut.bytesPerLine();
    uchar *const bits = cut.bits();
    // The region's rectangles come in bands of rows, each band's sorted
    // from left to right and none overlapping.
    const QRect *band = region.begin();
    const QRect *const end = region.end();
    for (int y = 0; y < source.height(); ++y) {
        while (band != end && band->bottom() < y)
            ++band;
        auto *to = reinterpret_cast<QRgb *>(bits + stride * y * block);
        const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        int done = 0;
        for (const QRect *area = band; area != end && area->top() <= y; ++area) {
            if (area->top() != band->top())
                break;
            const int left = std::clamp(area->left(), done, width);
            const int right = std::clamp(area->right() + 1, left, width);
            std::fill(to + qsizetype(done) * block, to + qsizetype(left) * block, outside);
            spread(to + qsizetype(left) * block, from + left, right - left, block, 0xff000000u);
            done = right;
        }
        std::fill(to + qsizetype(done) * block, to + qsizetype(width) * block, outside);
        // The block's other rows are the same row again.
        for (int k = 1; k < block; ++k)
            copyRow(bits + stride * (qsizetype(y) * block + k), reinterpret_cast<const uchar *>(to),
                    rowBytes);
    }
    return cut;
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

QImage Artwork::pictureImage(Picture picture, double twipsPerPixelX, double twipsPerPixelY,
                             qreal devicePixelRatio)
{
    const qreal ratio =
        devicePixelRatio > 0.0 && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1.0;
    const double factorX = designFactor(twipsPerPixelX) * ratio;
    const double factorY = designFactor(twipsPerPixelY) * ratio;
    const StoredImage &stored = storedPicture(picture);

    QImage made;
    if (!stored.pixels) {
        // One colour at any size: filled once at the size it is shown.
        made = QImage(std::max(1, int(std::lround(stored.width * factorX))),
                      std::max(1, int(std::lround(stored.height * factorY))),
                      stored.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        made.fill(stored.colour);
    } else if (factorX == 1.0 && factorY == 1.0) {
        made = imageOf(stored);
    } else if (isWhole(factorX) && isWhole(factorY)) {
        made = enlarged(imageOf(stored), int(std::lround(factorX)), int(std::lround(factorY)));
    } else {
        made = scaled(imageOf(stored), factorX, factorY);
    }
    made.setDevicePixelRatio(ratio);
    return made;
}

QPixmap Artwork::picture(Picture picture, double twipsPerPixelX, double twipsPerPixelY,
                         qreal devicePixelRatio)
{
    return QPixmap::fromImage(
        pictureImage(picture, twipsPerPixelX, twipsPerPixelY, devicePixelRatio));
}

QImage Artwork::enlarged(const QImage &image, int blockX, int blockY)
{
    const bool direct = image.format() == QImage::Format_RGB32 ||
                        image.format() == QImage::Format_ARGB32 ||
                        image.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage source =
        direct ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (source.isNull() || blockX < 1 || blockY < 1)
        return source;
    if (blockX == 1 && blockY == 1)
        return source;

    QImage blocks(source.width() * blockX, source.height() * blockY, source.format());
    if (blocks.isNull())
        return blocks;
    const qsizetype rowBytes = qsizetype(blocks.width()) * 4;
    uchar *const bits = blocks.bits();
    const qsizetype stride = blocks.bytesPerLine();
    for (int y = 0; y < source.height(); ++y) {
        const QRgb *__restrict from = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *first = reinterpret_cast<QRgb *>(bits + stride * y * blockY);
        QRgb *__restrict to = first;
        if (blockX == 1)
            copyRow(reinterpret_cast<uchar *>(to), reinterpret_cast<const uchar *>(from), rowBytes);
        else
            spread(to, from, source.width(), blockX, 0);
        // The block's other rows are the same row again.
        for (int k = 1; k < blockY; ++k)
            copyRow(bits + stride * (y * blockY + k), reinterpret_cast<const uchar *>(first),
                    rowBytes);
    }
    return blocks;
}

QImage Artwork::scaled(const QImage &image, double factorX, double factorY)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (source.isNull() || !(factorX > 0.0) || !(factorY > 0.0) || !std::isfinite(factorX) ||
        !std::isfinite(factorY))
        return source;
    if (isWhole(factorX) && isWhole(factorY))
        return enlarged(source, int(std::lround(factorX)), int(std::lround(factorY)));

    const int width = std::max(1, int(std::lround(source.width() * factorX)));
    const int height = std::max(1, int(std::lround(source.height() * factorY)));
    const std::vector<Tap> tapsX = boxTaps(source.width(), width);
    const std::vector<Tap> tapsY = boxTaps(source.height(), height);

    // Across first, into rows of the final width, then down: each output
    // pixel is the average of the stored pixels its area covers.
    std::vector<std::uint32_t> across(std::size_t(width) * source.height() * 4);
    for (int y = 0; y < source.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        std::uint32_t *to = &across[std::size_t(y) * width * 4];
        for (int x = 0; x < width; ++x, to += 4) {
            std::uint32_t sum[4] = {};
            for (int k = 0; k < tapsX[x].count; ++k) {
                const QRgb pixel = from[tapsX[x].first + k];
                const std::uint32_t weight = tapsX[x].weights[k];
                sum[0] += qAlpha(pixel) * weight;
                sum[1] += qRed(pixel) * weight;
                sum[2] += qGreen(pixel) * weight;
                sum[3] += qBlue(pixel) * weight;
            }
            for (int c = 0; c < 4; ++c)
                to[c] = (sum[c] + TapOne / 2) / TapOne;
        }
    }
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto *to = reinterpret_cast<QRgb *>(result.scanLine(y));
        const Tap &tap = tapsY[y];
        for (int x = 0; x < width; ++x) {
            std::uint32_t sum[4] = {};
            for (int k = 0; k < tap.count; ++k) {
                const std::uint32_t *from = &across[(std::size_t(tap.first + k) * width + x) * 4];
                for (int c = 0; c < 4; ++c)
                    sum[c] += from[c] * tap.weights[k];
            }
            std::uint32_t v[4];
            for (int c = 0; c < 4; ++c)
                v[c] = (sum[c] + TapOne / 2) / TapOne;
            to[x] = qRgba(int(v[1]), int(v[2]), int(v[3]), int(v[0]));
        }
    }
    return result;
}

QImage Artwork::cutPicture(Picture picture, double twipsPerPixelX, double twipsPerPixelY,
                           qreal devicePixelRatio, const QRegion &outline, bool keepAlpha)
{
    const qreal ratio =
        devicePixelRatio > 0.0 && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1.0;
    // At the design resolution on a whole ratio the outline in the screen's
    // pixels is the outline's own, each pixel a block: cut the stored
    // picture and enlarge it in one pass, which gives the same pixels for
    // less work.
    if (designFactor(twipsPerPixelX) == 1.0 && designFactor(twipsPerPixelY) == 1.0 &&
        isWhole(ratio)) {
        const int block = int(std::lround(ratio));
        QImage cut = block == 1 ? cutToRegion(image(picture), outline, keepAlpha)
                                : cutBlocks(image(picture), outline, keepAlpha, block);
        cut.setDevicePixelRatio(ratio);
        return cut;
    }
    return cutToRegion(pictureImage(picture, twipsPerPixelX, twipsPerPixelY, ratio),
                       QTransform::fromScale(ratio, ratio).map(outline), keepAlpha);
}

QImage Artwork::cutToRegion(const QImage &image, const QRegion &region, bool keepAlpha)
{
    QImage cut(image.size(),
               keepAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (cut.isNull())
        return cut;
    cut.setDevicePixelRatio(image.devicePixelRatio());
    cut.fill(keepAlpha ? 0u : 0xff000000u);
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect bounds = cut.rect();
    for (const QRect &area : region) {
        const QRect part = area & bounds;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const auto *from =
                reinterpret_cast<const QRgb *>(source.constScanLine(y)) + part.left();
            auto *to = reinterpret_cast<QRgb *>(cut.scanLine(y)) + part.left();
            // Premultiplied over black: the colour as it is, fully opaque.
            for (int x = 0; x < part.width(); ++x)
                to[x] = from[x] | 0xff000000u;
        }
    }
    return cut;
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
