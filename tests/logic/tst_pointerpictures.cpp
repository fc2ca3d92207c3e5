// SPDX-License-Identifier: GPL-3.0-or-later
// The pointers and the icon: sizes, masks and palettes, their drawings, and
// the icon theme's sizes as block enlargements, and Windows' icon file.
#include "artwork.h"
#include "artworkcheck.h"

#include <QDir>
#include <QImageReader>
#include <QSet>
#include <QTest>

using namespace ArtworkCheck;

// Checks the icon, hand and chalk images pixel by pixel, then holds the larger icon files to the
// 32-pixel icon. The small images come from Artwork; the enlargements and the .ico are read from
// the directory that CIFRELIA_ARTWORK_DIR names. Pixel checks work on what plain() returns, and
// the drawing tests gather bounds and counts from the opaque pixels as they scan. No state is
// shared between the tests, so each can be run alone.
class tst_PointerPictures : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data by name alone, and runs it
    // once for each row; rename both together.
    void sizes_data();
    void sizes();
    void pointersAndIconMasks_data();
    void pointersAndIconMasks();
    void iconFillsItsSquare();
    void handDrawing();
    void chalkTip();
    void iconThemeSizesAreBlockEnlargements_data();
    void iconThemeSizesAreBlockEnlargements();
    void windowsIconHoldsEverySize();
};

void tst_PointerPictures::sizes_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QSize>("size");
    QTest::newRow("icon") << Artwork::iconImage() << QSize(32, 32);
    QTest::newRow("hand") << Artwork::handImage() << QSize(32, 32);
    QTest::newRow("chalk") << Artwork::chalkImage() << QSize(32, 32);
}

void tst_PointerPictures::sizes()
{
    QFETCH(QImage, image);
    QFETCH(QSize, size);
    QCOMPARE(image.size(), size);
}

void tst_PointerPictures::pointersAndIconMasks_data()
{
    QTest::addColumn<QImage>("stored");
    QTest::addColumn<QList<QRgb>>("palette");
    // False only for the chalk, whose palette has no black to outline it with.
    QTest::addColumn<bool>("outlined");
    QTest::newRow("icon") << Artwork::iconImage()
                          << QList<QRgb>{Black, qRgb(102, 102, 204), qRgb(153, 153, 255),
                                         qRgb(204, 204, 255), qRgb(51, 51, 102)}
                          << true;
    QTest::newRow("hand") << Artwork::handImage()
                          << QList<QRgb>{Black, qRgb(255, 226, 177), qRgb(0, 185, 122)} << true;
    QTest::newRow("chalk") << Artwork::chalkImage()
                           << QList<QRgb>{qRgb(255, 251, 240), qRgb(214, 207, 190)} << false;
}

void tst_PointerPictures::pointersAndIconMasks()
{
    QFETCH(QImage, stored);
    QFETCH(QList<QRgb>, palette);
    QFETCH(bool, outlined);
    // The stored image's colours are judged only after plain(), so palette and outline are checked
    // on the same pixels.
    const QImage image = plain(stored);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Masked means fully transparent: nothing half-see-through,
            // nothing that would invert the screen.
            if (qAlpha(pixel) == 0)
                continue;
            QCOMPARE(qAlpha(pixel), 255);
            QVERIFY2(palette.contains(pixel), qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
            if (!outlined)
                continue;
            // A one-pixel black outline wherever the drawing meets the mask.
            bool edge = x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
            // Diagonal neighbours do not count. On the image's border edge is already true, so the
            // test of !edge also keeps the neighbour lookup from reading outside the image.
            for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
                if (!edge && qAlpha(image.pixel(QPoint(x, y) + d)) == 0)
                    edge = true;
            if (edge)
                QVERIFY2(pixel == Black, qPrintable(QStringLiteral("edge %1, %2").arg(x).arg(y)));
        }
    }
}

void tst_PointerPictures::iconFillsItsSquare()
{
    const QImage image = plain(Artwork::iconImage());
    // Starts null, and uniting a null rectangle with a pixel's gives just that pixel, so the first
    // opaque pixel needs no special case.
    QRect drawn;
    int opaque = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isOpaque(image.pixel(x, y))) {
                drawn |= QRect(x, y, 1, 1);
                ++opaque;
                colours.insert(image.pixel(x, y));
            }
    QVERIFY2(drawn.width() >= 30 && drawn.height() >= 30,
             qPrintable(QStringLiteral("%1 x %2").arg(drawn.width()).arg(drawn.height())));
    // At least 512 of the 1024 pixels: the bounds alone would also be met by a thin frame.
    QVERIFY2(opaque >= 32 * 32 / 2, qPrintable(QString::number(opaque)));
    // All four lavender-blue shades and the black.
    QCOMPARE(colours.size(), 5);
}

void tst_PointerPictures::handDrawing()
{
    const QImage image = plain(Artwork::handImage());
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isOpaque(image.pixel(x, y)))
                drawn |= QRect(x, y, 1, 1);
    QCOMPARE(drawn, box(8, 6, 23, 24));
    // The green band at the wrist, between two black lines.
    const QRgb green = qRgb(0, 185, 122);
    int band = 0;
    // Transparent pixels in rows 22 and 24 are passed over, so the wrist may be narrower than the
    // sixteen columns scanned; what is drawn there must be black.
    for (int x = 8; x <= 23; ++x) {
        for (int y : {22, 24})
            if (isOpaque(image.pixel(x, y)))
                QCOMPARE(image.pixel(x, y), Black);
        // The comparison adds 0 or 1. One green pixel in row 23 is enough, since the band's width
        // is not fixed here.
        band += image.pixel(x, 23) == green;
    }
    QVERIFY(band > 0);
    // The hot spot lies in the palm.
    QCOMPARE(image.pixel(16, 16), qRgb(255, 226, 177));
}

void tst_PointerPictures::chalkTip()
{
    const QImage image = plain(Artwork::chalkImage());
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isOpaque(image.pixel(x, y)))
                drawn |= QRect(x, y, 1, 1);
    // The tip is the top row, columns 14-16, with the hot spot (16, 16) on it.
    QCOMPARE(drawn.top(), 16);
    // Compares every column both ways: a gap within 14-16 fails as surely as a stray pixel outside
    // it.
    for (int x = 0; x < image.width(); ++x)
        QCOMPARE(isOpaque(image.pixel(x, 16)), x >= 14 && x <= 16);
    // It runs down to the right to about (25, 29).
    QVERIFY2(std::abs(drawn.right() - 25) <= 1 && std::abs(drawn.bottom() - 29) <= 1,
             qPrintable(QStringLiteral("%1, %2").arg(drawn.right()).arg(drawn.bottom())));
    // The stick leans right, so it may reach at most two columns to the left of the tip's first
    // column, 14.
    QVERIFY(drawn.left() >= 12);
    // A stick 3 to 5 pixels thick: lying at this slant, 3 to 6 across.
    for (int y = drawn.top() + 1; y < drawn.bottom(); ++y) {
        int across = 0;
        for (int x = 0; x < image.width(); ++x)
            across += isOpaque(image.pixel(x, y));
        QVERIFY2(across >= 3 && across <= 6,
                 qPrintable(QStringLiteral("row %1: %2").arg(y).arg(across)));
    }
    // Off-white must be strictly more than half of the opaque pixels, the shade being the rest: 31
    // of 60 passes, 30 of 60 does not. Doubling the count avoids a rounding division.
    int offWhite = 0, opaque = 0;
    for (int y = drawn.top(); y <= drawn.bottom(); ++y)
        for (int x = drawn.left(); x <= drawn.right(); ++x) {
            opaque += isOpaque(image.pixel(x, y));
            offWhite += image.pixel(x, y) == qRgb(255, 251, 240);
        }
    QVERIFY2(offWhite * 2 > opaque,
             qPrintable(QStringLiteral("%1 of %2").arg(offWhite).arg(opaque)));
}

void tst_PointerPictures::iconThemeSizesAreBlockEnlargements_data()
{
    // Each size must be a whole multiple of the icon's 32 pixels, as the test divides by it:
    // factors 2, 4 and 8.
    QTest::addColumn<int>("size");
    QTest::newRow("64") << 64;
    QTest::newRow("128") << 128;
    QTest::newRow("256") << 256;
}

void tst_PointerPictures::iconThemeSizesAreBlockEnlargements()
{
    QFETCH(int, size);
    const QImage icon = plain(Artwork::iconImage());
    const QImage large = load(QDir(QStringLiteral(CIFRELIA_ARTWORK_DIR))
                                  .filePath(QStringLiteral("icon-%1.png").arg(size)));
    // Has to come before the loops: a failed QCOMPARE leaves the function, so they never read
    // outside an image of another size.
    QCOMPARE(large.size(), QSize(size, size));
    // Integer division maps a whole block to its one source pixel. At size 128 the factor is 4, so
    // (5, 9) must equal the icon's (1, 2), as must all of columns 4-7 in rows 8-11.
    const int factor = size / icon.width();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (large.pixel(x, y) != icon.pixel(x / factor, y / factor))
                QFAIL(qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
}

// Read as Windows reads it, by Qt's own reader of icon files: each size the
// icon theme has, pixel for pixel, the drawn size first.
void tst_PointerPictures::windowsIconHoldsEverySize()
{
    const QDir artwork(QStringLiteral(CIFRELIA_ARTWORK_DIR));
    QImageReader reader(artwork.filePath(QStringLiteral("icon.ico")), "ico");
    // Also stops the test when the file is missing or Qt has no reader for the format, with the
    // reader's own reason.
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    const QImage icon = plain(Artwork::iconImage());
    // The order here is the order demanded of the icon file's entries: 32, 64, 128, 256. A new
    // size has to be added in its place.
    QStringList files = {QStringLiteral("icon.png")};
    for (const int size : {64, 128, 256})
        files.append(QStringLiteral("icon-%1.png").arg(size));
    // Four entries exactly, so an extra one fails too.
    QCOMPARE(reader.imageCount(), files.size());
    for (int i = 0; i < files.size(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        // QImage's == takes images of different formats as unequal even when their colours agree,
        // so whatever the reader yields is first put into one fixed format.
        const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32);
        // Entry 0 is held to the icon already in hand; its file name serves only to label a
        // failure.
        const QImage drawn = i == 0 ? icon : load(artwork.filePath(files.at(i)));
        QCOMPARE(read.size(), drawn.size());
        QVERIFY2(read == drawn, qPrintable(files.at(i)));
    }
}

// Image work needs no window system, so a core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(tst_PointerPictures)
#include "tst_pointerpictures.moc"
