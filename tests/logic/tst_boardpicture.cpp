// SPDX-License-Identifier: GPL-3.0-or-later
// The board picture behind the whole window, and the pad's picture: sizes,
// transparency where the outline cuts, frames, the wood, and the board
// enlarged by a factor that is not whole.
#include "artwork.h"
#include "artworkcheck.h"
#include "outline.h"

#include <QRegion>
#include <QTest>

#include <cmath>
#include <vector>

using namespace ArtworkCheck;

namespace {

// The parts of the board and its stand, frame lines included.
const QRect Board = box(36, 5, 659, 338);
const QRect Ledge = box(20, 338, 675, 354);
const QRect LeftLeg = box(111, 355, 127, 403);
const QRect RightLeg = box(568, 355, 584, 403);
const QRect LeftFoot = box(48, 403, 190, 419);
const QRect RightFoot = box(505, 403, 647, 419);

QImage board()
{
    return plain(Artwork::image(Artwork::Picture::Board));
}

// The wood's pixels: inside the ledge, the legs (through the feet's top
// line) and the feet.
QList<QPoint> woodPixels()
{
    QList<QPoint> points;
    auto add = [&](const QRect &area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                points.append(QPoint(x, y));
    };
    add(Ledge.adjusted(1, 1, -1, -1));
    add(box(112, 355, 126, 403));
    add(box(569, 355, 583, 403));
    add(LeftFoot.adjusted(1, 1, -1, -1));
    add(RightFoot.adjusted(1, 1, -1, -1));
    return points;
}

} // namespace

class tst_BoardPicture : public QObject
{
    Q_OBJECT

private slots:
    void sizes_data();
    void sizes();
    void boardOpaqueExactlyOnItsParts();
    void boardOpaqueInsideTheOutline();
    void boardFrameLines_data();
    void boardFrameLines();
    void boardPlainInside();
    void woodShades();
    void padIsBoardColour();
    void otherFactorsKeepFlatAreasFlat();
    void wholeFactorsRepeatEachPixel_data();
    void wholeFactorsRepeatEachPixel();
    void cutAtWholeRatios_data();
    void cutAtWholeRatios();
};

void tst_BoardPicture::sizes_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QSize>("size");
    QTest::newRow("board") << Artwork::image(Artwork::Picture::Board) << QSize(686, 424);
    QTest::newRow("pad") << Artwork::image(Artwork::Picture::Pad) << QSize(620, 314);
}

void tst_BoardPicture::sizes()
{
    QFETCH(QImage, image);
    QFETCH(QSize, size);
    QCOMPARE(image.size(), size);
}

void tst_BoardPicture::boardOpaqueExactlyOnItsParts()
{
    const QImage image = board();
    QRegion parts;
    for (const QRect &part : {Board, Ledge, LeftLeg, RightLeg, LeftFoot, RightFoot})
        parts += part;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            if (alpha != 0 && alpha != 255)
                QFAIL(qPrintable(QStringLiteral("half-transparent pixel at %1, %2").arg(x).arg(y)));
            if ((alpha == 255) != parts.contains(QPoint(x, y)))
                QFAIL(qPrintable(
                    QStringLiteral("pixel %1, %2 is %3")
                        .arg(x)
                        .arg(y)
                        .arg(alpha ? QStringLiteral("opaque") : QStringLiteral("transparent"))));
        }
    }
}

void tst_BoardPicture::boardOpaqueInsideTheOutline()
{
    // The window is cut to the outline; the picture must fill it without a
    // gap and show nothing outside it, but for the single pixels where the
    // outline steps diagonally round a corner.
    const QImage image = board();
    const QRegion outline = Outline::BuildOutlineRegion(1.0f, 1.0f, 0, 0, 15.0, 15.0);
    auto nearVertex = [](int x, int y) {
        for (std::int16_t i = 0; i < Outline::OUTLINE_VERTEX_COUNT; ++i) {
            const int vx = Outline::OutlinePointX(i);
            const int vy = Outline::OutlinePointY(i);
            if (x >= vx - 1 && x <= vx && y >= vy - 1 && y <= vy)
                return true;
        }
        return false;
    };
    int corners = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isOpaque(image.pixel(x, y)) == outline.contains(QPoint(x, y)))
                continue;
            if (!nearVertex(x, y))
                QFAIL(qPrintable(
                    QStringLiteral("picture and outline differ at %1, %2").arg(x).arg(y)));
            ++corners;
        }
    }
    QVERIFY2(corners <= Outline::OUTLINE_VERTEX_COUNT, qPrintable(QString::number(corners)));
}

void tst_BoardPicture::boardFrameLines_data()
{
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<bool>("hasTopAndBottom");
    QTest::addColumn<int>("openFrom");
    QTest::addColumn<int>("openTo");
    QTest::newRow("board") << Board << true << 0 << -1;
    QTest::newRow("ledge") << Ledge << true << 0 << -1;
    // The legs hang from the ledge's line and run on into the feet.
    QTest::newRow("left leg") << LeftLeg << false << 0 << -1;
    QTest::newRow("right leg") << RightLeg << false << 0 << -1;
    QTest::newRow("left foot") << LeftFoot << true << 112 << 126;
    QTest::newRow("right foot") << RightFoot << true << 569 << 583;
}

void tst_BoardPicture::boardFrameLines()
{
    QFETCH(QRect, outer);
    QFETCH(bool, hasTopAndBottom);
    QFETCH(int, openFrom);
    QFETCH(int, openTo);
    const QImage image = board();
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        QCOMPARE(image.pixel(outer.left(), y), Black);
        QCOMPARE(image.pixel(outer.right(), y), Black);
    }
    if (!hasTopAndBottom)
        return;
    for (int x = outer.left(); x <= outer.right(); ++x) {
        QCOMPARE(image.pixel(x, outer.bottom()), Black);
        const bool open = x >= openFrom && x <= openTo;
        QCOMPARE(image.pixel(x, outer.top()) == Black, !open);
    }
}

void tst_BoardPicture::boardPlainInside()
{
    const QImage image = board();
    const QRect inside = Board.adjusted(1, 1, -1, -1);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixel(x, y) != BoardColour)
                QFAIL(qPrintable(QStringLiteral("not board colour at %1, %2").arg(x).arg(y)));
}

void tst_BoardPicture::woodShades()
{
    const QImage image = board();
    QSet<QRgb> shades;
    double red = 0, green = 0, blue = 0;
    int lightest = 0, darkest = 255;
    const QList<QPoint> points = woodPixels();
    for (const QPoint &p : points) {
        const QRgb pixel = image.pixel(p);
        const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
        if (r < 41 || r > 140 || g < 16 || g > 82 || b > 24 || !isOpaque(pixel))
            QFAIL(qPrintable(QStringLiteral("%1, %2 is (%3, %4, %5), not wood")
                                 .arg(p.x())
                                 .arg(p.y())
                                 .arg(r)
                                 .arg(g)
                                 .arg(b)));
        shades.insert(pixel);
        red += r;
        green += g;
        blue += b;
        lightest = std::max(lightest, r);
        darkest = std::min(darkest, r);
    }
    const auto n = double(points.size());
    // About sixty shades, over the whole range, a mottled dark brown on average.
    QVERIFY2(shades.size() >= 45 && shades.size() <= 75,
             qPrintable(QString::number(shades.size())));
    QVERIFY2(darkest <= 55 && lightest >= 130,
             qPrintable(QStringLiteral("%1 to %2").arg(darkest).arg(lightest)));
    QVERIFY2(
        std::abs(red / n - 97) <= 6 && std::abs(green / n - 46) <= 6 && std::abs(blue / n - 1) <= 3,
        qPrintable(QStringLiteral("mean (%1, %2, %3)").arg(red / n).arg(green / n).arg(blue / n)));
}

void tst_BoardPicture::padIsBoardColour()
{
    const QImage image = plain(Artwork::image(Artwork::Picture::Pad));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != BoardColour)
                QFAIL(qPrintable(QStringLiteral("not board colour at %1, %2").arg(x).arg(y)));
}

void tst_BoardPicture::otherFactorsKeepFlatAreasFlat()
{
    // 120 dpi with the toolkit's scaling off: 15 / 12 twips per pixel.
    const QImage source = board();
    const QImage scaled =
        Artwork::scaled(source, 1.25, 1.25).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(scaled.size(), QSize(858, 530));
    // Only the edges between colours soften; the board stays one colour
    // and what lies outside the stand stays see-through.
    const QRect inside(QPoint(37 * 5 / 4 + 2, 6 * 5 / 4 + 2),
                       QPoint(658 * 5 / 4 - 2, 337 * 5 / 4 - 2));
    for (int y = inside.top(); y <= inside.bottom(); y += 3)
        for (int x = inside.left(); x <= inside.right(); x += 3)
            QCOMPARE(scaled.pixel(x, y), BoardColour);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < scaled.width(); ++x)
            QCOMPARE(qAlpha(scaled.pixel(x, y)), 0);
    // A frame line stays black and about as sharp as before: one or two
    // columns black, and the board colour again two columns further on.
    const int frameX = int(std::lround(36 * 1.25));
    int dark = 0;
    for (int x = frameX - 3; x <= frameX + 3; ++x)
        dark += qGray(scaled.pixel(x, 100)) < 20 && qAlpha(scaled.pixel(x, 100)) >= 128;
    QVERIFY2(dark >= 1 && dark <= 2, qPrintable(QString::number(dark)));
    QCOMPARE(scaled.pixel(frameX + 2, 100), BoardColour);
}

void tst_BoardPicture::wholeFactorsRepeatEachPixel_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("blockX");
    QTest::addColumn<int>("blockY");
    // Rows of every length round the four pixels copied at a time, and the
    // board itself.
    for (int block : {2, 3, 4})
        for (int width : {1, 3, 4, 5, 8, 11, 686})
            QTest::addRow("%dx%d, %d across", block, block, width) << width << block << block;
    QTest::newRow("2 across, 3 down") << 7 << 2 << 3;
}

void tst_BoardPicture::wholeFactorsRepeatEachPixel()
{
    QFETCH(int, width);
    QFETCH(int, blockX);
    QFETCH(int, blockY);
    // A different colour at every pixel: the board's, where it is that wide.
    const QImage full = board();
    QImage source(width, 5, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < width; ++x)
            source.setPixel(x, y,
                            width == full.width()
                                ? full.pixel(x, 100 + y)
                                : qPremultiply(qRgba(x * 20, y * 50, 255 - x, 128 + y)));
    const QImage enlarged = Artwork::enlarged(source, blockX, blockY);
    QCOMPARE(enlarged.size(), QSize(width * blockX, 5 * blockY));
    for (int y = 0; y < enlarged.height(); ++y)
        for (int x = 0; x < enlarged.width(); ++x)
            if (enlarged.pixel(x, y) != source.pixel(x / blockX, y / blockY))
                QFAIL(qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
}

void tst_BoardPicture::cutAtWholeRatios_data()
{
    QTest::addColumn<int>("ratio");
    QTest::addColumn<bool>("keepAlpha");
    QTest::addColumn<QRegion>("region");
    const QRegion outline = Outline::BuildOutlineRegion(1.0f, 1.0f, 0, 0, 15.0, 15.0);
    // Bands of several areas, areas past the picture's edges and rows
    // with no area at all.
    QRegion pieces;
    for (const QRect &area : {QRect(-5, -3, 20, 10), QRect(30, 2, 1, 1), QRect(40, 0, 7, 30),
                              QRect(600, 400, 200, 50), QRect(100, 200, 3, 9)})
        pieces += area;
    for (int ratio : {2, 3, 4})
        for (bool keepAlpha : {false, true}) {
            const char *kind = keepAlpha ? "see-through" : "black";
            QTest::addRow("outline, %d, %s outside", ratio, kind) << ratio << keepAlpha << outline;
            QTest::addRow("pieces, %d, %s outside", ratio, kind) << ratio << keepAlpha << pieces;
        }
}

void tst_BoardPicture::cutAtWholeRatios()
{
    // Each pixel of the cut is the stored pixel under it made opaque, as if
    // drawn over black, where the region holds it, and the outside's pixel
    // elsewhere, in blocks of the ratio's size.
    QFETCH(int, ratio);
    QFETCH(bool, keepAlpha);
    QFETCH(QRegion, region);
    const QImage stored = Artwork::image(Artwork::Picture::Board)
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage cut =
        Artwork::cutPicture(Artwork::Picture::Board, 15.0, 15.0, ratio, region, keepAlpha);
    QCOMPARE(cut.size(), stored.size() * ratio);
    QCOMPARE(cut.devicePixelRatio(), qreal(ratio));
    const QRgb outside = keepAlpha ? 0u : 0xff000000u;
    std::vector<bool> held(std::size_t(stored.width()) * stored.height());
    for (int y = 0; y < stored.height(); ++y)
        for (int x = 0; x < stored.width(); ++x)
            held[std::size_t(y) * stored.width() + x] = region.contains(QPoint(x, y));
    for (int y = 0; y < cut.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(cut.constScanLine(y));
        const auto *from = reinterpret_cast<const QRgb *>(stored.constScanLine(y / ratio));
        for (int x = 0; x < cut.width(); ++x) {
            const QRgb expected = held[std::size_t(y / ratio) * stored.width() + x / ratio]
                                      ? from[x / ratio] | 0xff000000u
                                      : outside;
            if (row[x] != expected)
                QFAIL(qPrintable(QStringLiteral("%1, %2: %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(row[x], 8, 16)
                                     .arg(expected, 8, 16)));
        }
    }
}

QTEST_GUILESS_MAIN(tst_BoardPicture)
#include "tst_boardpicture.moc"
