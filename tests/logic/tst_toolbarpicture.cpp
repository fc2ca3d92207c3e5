// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar's picture: where it is empty, its plaques and lettering, the
// chalk and the eraser drawn on it, and its enlargement by whole factors.
#include "artwork.h"
#include "artworkcheck.h"

#include <QTest>

using namespace ArtworkCheck;

namespace {

// Checks the toolbar picture pixel by pixel against fixed coordinates in a strip of 169 by 26
// pixels. Most tests fetch the picture through this function and compare it with named colours;
// runs() reduces a row to the column ranges that are not board colour, which gives the shapes
// their widths and gaps. The areas are written as first and last column and row, both included.
// The last test enlarges the same picture and maps each pixel back to its source.
QImage toolbar()
{
    return plain(Artwork::image(Artwork::Picture::Toolbar));
}

// Runs of pixels in row y, columns from to to, that are not board colour.
QList<QPair<int, int>> runs(const QImage &image, int y, int from, int to)
{
    // Both ends of a run are included. Coloured columns 80, 81 and 83 give {80, 81} and {83, 83};
    // a row of plain board colour gives an empty list. The columns asked for must lie inside the
    // image.
    QList<QPair<int, int>> found;
    for (int x = from; x <= to; ++x) {
        if (image.pixel(x, y) == BoardColour)
            continue;
        // Extends the last run only when this pixel touches it; any gap starts a new run.
        if (!found.isEmpty() && found.last().second == x - 1)
            found.last().second = x;
        else
            found.append({x, x});
    }
    return found;
}

} // namespace

class tst_ToolbarPicture : public QObject
{
    Q_OBJECT

private slots:
    void sizes_data();
    void sizes();
    void toolbarBoardColourWhereEmpty_data();
    void toolbarBoardColourWhereEmpty();
    void toolbarPlaques_data();
    void toolbarPlaques();
    void toolbarChalk();
    void toolbarEraser();
    void toolbarItemsStandOnTheLastRow();
    void wholeFactorsEnlargeByBlocks_data();
    void wholeFactorsEnlargeByBlocks();
};

void tst_ToolbarPicture::sizes_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QSize>("size");
    // Takes the picture as delivered, not through toolbar(). The coordinates in the other tests,
    // columns 0 to 168 and rows 0 to 25, rest on this size.
    QTest::newRow("toolbar") << Artwork::image(Artwork::Picture::Toolbar) << QSize(169, 26);
}

void tst_ToolbarPicture::sizes()
{
    QFETCH(QImage, image);
    QFETCH(QSize, size);
    QCOMPARE(image.size(), size);
}

void tst_ToolbarPicture::toolbarBoardColourWhereEmpty_data()
{
    QTest::addColumn<QRect>("area");
    // Between and beside the items, every row.
    QTest::newRow("columns 0-3") << box(0, 0, 3, 25);
    // The five full-height areas and the four items' columns cover the strip without overlap: 0-3,
    // 4-47, 48-49, 50-74 and so on up to 168.
    QTest::newRow("columns 48-49") << box(48, 0, 49, 25);
    QTest::newRow("columns 75-76") << box(75, 0, 76, 25);
    QTest::newRow("columns 118-119") << box(118, 0, 119, 25);
    QTest::newRow("columns 165-168") << box(165, 0, 168, 25);
    // Above each item.
    QTest::newRow("above Siguiente") << box(4, 0, 47, 7);
    // Ends one row above the item's first row: the chalk pieces over this plaque start in row 10.
    // The other three areas follow the same rule.
    QTest::newRow("above Salir") << box(50, 0, 74, 9);
    QTest::newRow("above Solución") << box(77, 0, 117, 10);
    QTest::newRow("above Borrador") << box(120, 0, 164, 3);
}

void tst_ToolbarPicture::toolbarBoardColourWhereEmpty()
{
    QFETCH(QRect, area);
    const QImage image = toolbar();
    // QRect's bottom() and right() are the last row and column inside the area, hence <=.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != BoardColour)
                QFAIL(qPrintable(QStringLiteral("not board colour at %1, %2").arg(x).arg(y)));
}

void tst_ToolbarPicture::toolbarPlaques_data()
{
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("Siguiente") << box(4, 14, 47, 25) << Brown;
    QTest::newRow("Salir") << box(50, 14, 74, 25) << Maroon;
    QTest::newRow("Solución") << box(77, 14, 117, 25) << Brown;
    // The tag ends in row 13, directly above the eraser's top edge in row 14, and is three columns
    // narrower than the eraser on either side.
    QTest::newRow("Borrador tag") << box(123, 4, 161, 13) << Maroon;
}

void tst_ToolbarPicture::toolbarPlaques()
{
    QFETCH(QRect, outer);
    QFETCH(QRgb, colour);
    const QImage image = toolbar();
    // The frame is one pixel wide and has square corners: the corner pixels are checked with the
    // rows and again with the columns.
    for (int x = outer.left(); x <= outer.right(); ++x) {
        QCOMPARE(image.pixel(x, outer.top()), Black);
        QCOMPARE(image.pixel(x, outer.bottom()), Black);
    }
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        QCOMPARE(image.pixel(outer.left(), y), Black);
        QCOMPARE(image.pixel(outer.right(), y), Black);
    }
    // Leaves out the frame, so that its black counts neither towards the dominant colour nor in
    // the margins below.
    const QRect inside = outer.adjusted(1, 1, -1, -1);
    QCOMPARE(dominant(image, inside), colour);

    // White lettering, 7 to 9 pixels high.
    int top = image.height(), bottom = -1, left = image.width(), right = -1;
    // The limits start beyond the opposite edges, so the first white pixel sets all four, and
    // bottom stays -1 if there is none.
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Pure white counts alone; blended pixels at a letter's edge do not widen the box.
            if (image.pixel(x, y) != White)
                continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    // Comes before the height, which without lettering would be -1 - 26 + 1 = -26 and say nothing
    // useful.
    QVERIFY2(bottom >= 0, "no lettering");
    const int height = bottom - top + 1;
    // The check after this one compares margins. Inside columns 5 to 46, lettering from 8 to 42
    // leaves 3 and 4 and passes; from 8 to 41 it leaves 3 and 5 and fails.
    QVERIFY2(height >= 7 && height <= 9, qPrintable(QString::number(height)));
    // Centred, give or take the odd pixel.
    QVERIFY2(std::abs((left - inside.left()) - (inside.right() - right)) <= 1,
             qPrintable(QStringLiteral("%1 to %2").arg(left).arg(right)));
}

void tst_ToolbarPicture::toolbarChalk()
{
    const QImage image = toolbar();
    // A floor for each channel instead of one colour, so the chalk may be shaded but not dark.
    auto isChalk = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return qRed(p) >= 140 && qGreen(p) >= 140 && qBlue(p) >= 140;
    };
    // The long stick: 31 pixels along its top, 38 along its base, rows 8-13.
    QCOMPARE(runs(image, 7, 4, 47).size(), 0);
    const auto top = runs(image, 8, 4, 47);
    const auto base = runs(image, 13, 4, 47);
    // One run means an unbroken edge, and it also makes the calls to first() below valid.
    QCOMPARE(top.size(), 1);
    QCOMPARE(base.size(), 1);
    QCOMPARE(top.first().second - top.first().first + 1, 31);
    QCOMPARE(base.first().second - base.first().first + 1, 38);
    for (int y = 8; y <= 13; ++y)
        for (const auto &run : runs(image, y, 4, 47))
            for (int x = run.first; x <= run.second; ++x)
                QVERIFY2(isChalk(x, y), qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));

    // Three small pieces in rows 10-13.
    QCOMPARE(runs(image, 9, 50, 74).size(), 0);
    // Three runs in the base row mean that board colour shows between the pieces.
    QCOMPARE(runs(image, 13, 50, 74).size(), 3);
    for (int y = 10; y <= 13; ++y)
        for (const auto &run : runs(image, y, 50, 74))
            for (int x = run.first; x <= run.second; ++x)
                QVERIFY(isChalk(x, y));

    // A stick in rows 11-13, columns 80-114.
    const auto stick = runs(image, 13, 77, 117);
    QCOMPARE(stick.size(), 1);
    QCOMPARE(stick.first(), qMakePair(80, 114));
    // Searches all the plaque's columns, 77 to 117, so that a stray pixel beside the stick is
    // found too.
    for (int y = 11; y <= 13; ++y)
        for (const auto &run : runs(image, y, 77, 117)) {
            QVERIFY(run.first >= 80 && run.second <= 114);
            for (int x = run.first; x <= run.second; ++x)
                QVERIFY(isChalk(x, y));
        }
}

void tst_ToolbarPicture::toolbarEraser()
{
    const QImage image = toolbar();
    const QRect eraser = box(120, 14, 164, 25);
    for (int y = eraser.top(); y <= eraser.bottom(); ++y) {
        QCOMPARE(image.pixel(eraser.left(), y), Black);
        QCOMPARE(image.pixel(eraser.right(), y), Black);
    }
    for (int x = eraser.left(); x <= eraser.right(); ++x)
        QCOMPARE(image.pixel(x, eraser.top()), Black);
    // The last row stays in, unlike in the plaques: the eraser is checked for black edges at the
    // left, right and top but not at the bottom.
    QCOMPARE(dominant(image, eraser.adjusted(1, 1, -1, 0)), EraserGrey);
    // No lettering on the block itself: it is on the tag.
    for (int y = eraser.top(); y <= eraser.bottom(); ++y)
        for (int x = eraser.left(); x <= eraser.right(); ++x)
            QVERIFY(image.pixel(x, y) != White);
}

void tst_ToolbarPicture::toolbarItemsStandOnTheLastRow()
{
    // The strip's last row lies on the ledge: every item reaches it, and
    // nothing of the strip is see-through.
    const QImage image = toolbar();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QVERIFY(isOpaque(image.pixel(x, y)));
    // Comparing the whole list checks the number of items, their exact columns, and the gaps
    // between them at once.
    const auto feet = runs(image, 25, 0, 168);
    const QList<QPair<int, int>> items = {{4, 47}, {50, 74}, {77, 117}, {120, 164}};
    QCOMPARE(feet, items);
}

void tst_ToolbarPicture::wholeFactorsEnlargeByBlocks_data()
{
    QTest::addColumn<double>("factorX");
    QTest::addColumn<double>("factorY");
    QTest::newRow("1") << 1.0 << 1.0;
    QTest::newRow("2") << 2.0 << 2.0;
    QTest::newRow("3") << 3.0 << 3.0;
    // Unequal factors reveal a mix-up of width and height that the square cases would hide.
    QTest::newRow("2 by 3") << 2.0 << 3.0;
}

void tst_ToolbarPicture::wholeFactorsEnlargeByBlocks()
{
    QFETCH(double, factorX);
    QFETCH(double, factorY);
    const QImage source = toolbar();
    const QImage scaled =
        Artwork::scaled(source, factorX, factorY).convertToFormat(QImage::Format_ARGB32);
    // The factors are whole numbers, so the conversion loses nothing.
    const int fx = int(factorX), fy = int(factorY);
    QCOMPARE(scaled.size(), QSize(source.width() * fx, source.height() * fy));
    // Integer division finds the source pixel: at factor 2, columns 0 and 1 both come from column
    // 0, and the last, 337, from 168. The size check above keeps these within the source.
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x)
            if (scaled.pixel(x, y) != source.pixel(x / fx, y / fy))
                QFAIL(qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
}

QTEST_GUILESS_MAIN(tst_ToolbarPicture)
#include "tst_toolbarpicture.moc"
