// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures, pointers and icon as the build draws them into the
// program: sizes, colours, transparent areas, frames, the wood, the
// toolbar's layout, the pointers' drawings, and how they are enlarged.
#include "artwork.h"
#include "outline.h"

#include <QDir>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// Checks the program's pictures pixel by pixel against fixed coordinates and colours. The helpers
// bring a picture to ARGB32 so that its pixels compare directly with QRgb constants, and the
// rectangles of the board and its stand are shared by the tests of opacity, frame lines and wood.
// A slot ending in _data fills a table, and the test of the same name runs once per row, fetching
// the columns by name. The class has no fields, so no test depends on what another left behind.
// Scans over many pixels call QFAIL with the coordinates, which ends the test at the first bad
// pixel.
constexpr QRgb BoardColour = qRgb(49, 99, 99);
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Brown = qRgb(99, 41, 0);
constexpr QRgb Maroon = qRgb(99, 0, 49);
constexpr QRgb EraserGrey = qRgb(49, 49, 49);

// Both corners belong to the rectangle: box(4, 0, 47, 7) is 44 wide and 8 high. Coordinates can
// thus be read straight off the picture, without working out widths.
QRect box(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// The parts of the board and its stand, frame lines included.
const QRect Board = box(36, 5, 659, 338);
// Neighbouring parts share lines: row 338 is both the board's bottom line and the ledge's top one,
// and row 403 ends the legs and starts the feet. Moving one part means moving those it touches.
const QRect Ledge = box(20, 338, 675, 354);
const QRect LeftLeg = box(111, 355, 127, 403);
const QRect RightLeg = box(568, 355, 584, 403);
const QRect LeftFoot = box(48, 403, 190, 419);
const QRect RightFoot = box(505, 403, 647, 419);

// The tests compare whole QRgb values, alpha included, so pictures stored in different formats are
// brought to one with 8 bits per channel and alpha not multiplied in.
QImage plain(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage load(const QString &path)
{
    QImage image(path);
    // qFatal ends the whole test program, not just the current test, so a missing file cannot pass
    // on as a null image.
    if (image.isNull())
        qFatal("cannot read %s", qPrintable(path));
    return plain(image);
}

QImage board()
{
    return plain(Artwork::image(Artwork::Picture::Board));
}

QImage toolbar()
{
    return plain(Artwork::image(Artwork::Picture::Toolbar));
}

bool isOpaque(QRgb pixel)
{
    return qAlpha(pixel) == 255;
}

// The colour most pixels of area have.
QRgb dominant(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    // The iterators dereference to the counts, so this finds the largest count and returns its
    // colour. The area must hold at least one pixel, as an empty hash has no key to return; in a
    // tie the hash's order decides.
    return std::max_element(counts.cbegin(), counts.cend()).key();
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
    // The areas do not overlap, so no pixel weighs twice in the averages: the legs take row 403
    // between their side lines, and the insides of the feet start at row 404.
    add(Ledge.adjusted(1, 1, -1, -1));
    add(box(112, 355, 126, 403));
    add(box(569, 355, 583, 403));
    add(LeftFoot.adjusted(1, 1, -1, -1));
    add(RightFoot.adjusted(1, 1, -1, -1));
    return points;
}

// Runs of pixels in row y, columns from to to, that are not board colour.
QList<QPair<int, int>> runs(const QImage &image, int y, int from, int to)
{
    QList<QPair<int, int>> found;
    for (int x = from; x <= to; ++x) {
        if (image.pixel(x, y) == BoardColour)
            continue;
        // A pixel right after the last run lengthens it, any other starts a new one. Columns 4, 5,
        // 6 and 9 give {4, 6} and {9, 9}; both ends belong to the run.
        if (!found.isEmpty() && found.last().second == x - 1)
            found.last().second = x;
        else
            found.append({x, x});
    }
    return found;
}

} // namespace

class tst_Artwork : public QObject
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

    void toolbarBoardColourWhereEmpty_data();
    void toolbarBoardColourWhereEmpty();
    void toolbarPlaques_data();
    void toolbarPlaques();
    void toolbarChalk();
    void toolbarEraser();
    void toolbarItemsStandOnTheLastRow();

    void padIsBoardColour();

    void pointersAndIconMasks_data();
    void pointersAndIconMasks();
    void iconFillsItsSquare();
    void handDrawing();
    void chalkTip();
    void iconThemeSizesAreBlockEnlargements_data();
    void iconThemeSizesAreBlockEnlargements();

    void wholeFactorsEnlargeByBlocks_data();
    void wholeFactorsEnlargeByBlocks();
    void otherFactorsKeepFlatAreasFlat();
};

// The other tests count on these sizes for their fixed coordinates: at 169 by 26, the toolbar's
// last column is 168 and its last row 25.
void tst_Artwork::sizes_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QSize>("size");
    QTest::newRow("board") << Artwork::image(Artwork::Picture::Board) << QSize(686, 424);
    QTest::newRow("toolbar") << Artwork::image(Artwork::Picture::Toolbar) << QSize(169, 26);
    QTest::newRow("pad") << Artwork::image(Artwork::Picture::Pad) << QSize(620, 314);
    QTest::newRow("icon") << Artwork::iconImage() << QSize(32, 32);
    QTest::newRow("hand") << Artwork::handImage() << QSize(32, 32);
    QTest::newRow("chalk") << Artwork::chalkImage() << QSize(32, 32);
}

void tst_Artwork::sizes()
{
    QFETCH(QImage, image);
    QFETCH(QSize, size);
    QCOMPARE(image.size(), size);
}

void tst_Artwork::boardOpaqueExactlyOnItsParts()
{
    const QImage image = board();
    // A region counts the rows that two parts share only once, and answers for the whole stand in
    // one contains().
    QRegion parts;
    for (const QRect &part : {Board, Ledge, LeftLeg, RightLeg, LeftFoot, RightFoot})
        parts += part;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            // This comes first so that below alpha can only be 0 or 255, and the message can tell
            // opaque from transparent by testing for zero.
            if (alpha != 0 && alpha != 255)
                QFAIL(qPrintable(QStringLiteral("half-transparent pixel at %1, %2").arg(x).arg(y)));
            // The comparison works both ways: it catches a hole inside a part as well as a stray
            // pixel outside them.
            if ((alpha == 255) != parts.contains(QPoint(x, y)))
                QFAIL(qPrintable(
                    QStringLiteral("pixel %1, %2 is %3")
                        .arg(x)
                        .arg(y)
                        .arg(alpha ? QStringLiteral("opaque") : QStringLiteral("transparent"))));
        }
    }
}

void tst_Artwork::boardOpaqueInsideTheOutline()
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
            // Outline points lie on the corners between pixels, so the four pixels touching a
            // point are excused. A point at (100, 50) excuses columns 99-100 in rows 49-50.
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
    // One point alone could excuse four pixels, so the total is held to one per point on average.
    // Without this limit, ragged corners would pass.
    QVERIFY2(corners <= Outline::OUTLINE_VERTEX_COUNT, qPrintable(QString::number(corners)));
}

void tst_Artwork::boardFrameLines_data()
{
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<bool>("hasTopAndBottom");
    // openFrom to openTo are the columns where the top line is broken. The range 0 to -1 holds no
    // column, so the line must be complete.
    QTest::addColumn<int>("openFrom");
    QTest::addColumn<int>("openTo");
    QTest::newRow("board") << Board << true << 0 << -1;
    QTest::newRow("ledge") << Ledge << true << 0 << -1;
    // The legs hang from the ledge's line and run on into the feet.
    QTest::newRow("left leg") << LeftLeg << false << 0 << -1;
    QTest::newRow("right leg") << RightLeg << false << 0 << -1;
    // The gap is the leg's inside. The left leg spans columns 111 to 127, and its side lines at
    // 111 and 127 stay black where they meet the foot's top line.
    QTest::newRow("left foot") << LeftFoot << true << 112 << 126;
    QTest::newRow("right foot") << RightFoot << true << 569 << 583;
}

void tst_Artwork::boardFrameLines()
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
    // For the legs only the side lines count, as their first and last rows run into other parts.
    if (!hasTopAndBottom)
        return;
    for (int x = outer.left(); x <= outer.right(); ++x) {
        QCOMPARE(image.pixel(x, outer.bottom()), Black);
        const bool open = x >= openFrom && x <= openTo;
        // Inside the gap the pixel must not be black, so a line drawn across the joint of leg and
        // foot fails as well as a missing one elsewhere.
        QCOMPARE(image.pixel(x, outer.top()) == Black, !open);
    }
}

void tst_Artwork::boardPlainInside()
{
    const QImage image = board();
    // Leaves out the frame line on each side, so columns 37 to 658 and rows 6 to 337 are checked.
    const QRect inside = Board.adjusted(1, 1, -1, -1);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixel(x, y) != BoardColour)
                QFAIL(qPrintable(QStringLiteral("not board colour at %1, %2").arg(x).arg(y)));
}

void tst_Artwork::woodShades()
{
    const QImage image = board();
    QSet<QRgb> shades;
    double red = 0, green = 0, blue = 0;
    // The extremes start the wrong way round, so the first pixel replaces both. Only red is
    // followed, as the measure of how light a shade is.
    int lightest = 0, darkest = 255;
    const QList<QPoint> points = woodPixels();
    for (const QPoint &p : points) {
        const QRgb pixel = image.pixel(p);
        const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
        // These limits hold for single pixels and are wide. The checks after the loop judge the
        // mixture, which a flat brown within the limits would fail.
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
    // The tolerances allow a mean red of 91 to 103, a mean green of 40 to 52 and a mean blue of at
    // most 4, so the shades may be spread differently as long as the overall tone stays.
    QVERIFY2(
        std::abs(red / n - 97) <= 6 && std::abs(green / n - 46) <= 6 && std::abs(blue / n - 1) <= 3,
        qPrintable(QStringLiteral("mean (%1, %2, %3)").arg(red / n).arg(green / n).arg(blue / n)));
}

// The columns listed first are the gaps left by items at 4-47, 50-74, 77-117 and 120-164. The
// areas above the items end one row before the item's topmost drawing, so a change in an item's
// height must be made here too.
void tst_Artwork::toolbarBoardColourWhereEmpty_data()
{
    QTest::addColumn<QRect>("area");
    // Between and beside the items, every row.
    QTest::newRow("columns 0-3") << box(0, 0, 3, 25);
    QTest::newRow("columns 48-49") << box(48, 0, 49, 25);
    QTest::newRow("columns 75-76") << box(75, 0, 76, 25);
    QTest::newRow("columns 118-119") << box(118, 0, 119, 25);
    QTest::newRow("columns 165-168") << box(165, 0, 168, 25);
    // Above each item.
    QTest::newRow("above Siguiente") << box(4, 0, 47, 7);
    QTest::newRow("above Salir") << box(50, 0, 74, 9);
    QTest::newRow("above Solución") << box(77, 0, 117, 10);
    QTest::newRow("above Borrador") << box(120, 0, 164, 3);
}

void tst_Artwork::toolbarBoardColourWhereEmpty()
{
    QFETCH(QRect, area);
    const QImage image = toolbar();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != BoardColour)
                QFAIL(qPrintable(QStringLiteral("not board colour at %1, %2").arg(x).arg(y)));
}

void tst_Artwork::toolbarPlaques_data()
{
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("Siguiente") << box(4, 14, 47, 25) << Brown;
    QTest::newRow("Salir") << box(50, 14, 74, 25) << Maroon;
    QTest::newRow("Solución") << box(77, 14, 117, 25) << Brown;
    // The tag is 10 rows high, the other plaques 12. Without the frame that leaves 8 rows, so its
    // lettering can only be 7 or 8 high.
    QTest::newRow("Borrador tag") << box(123, 4, 161, 13) << Maroon;
}

void tst_Artwork::toolbarPlaques()
{
    QFETCH(QRect, outer);
    QFETCH(QRgb, colour);
    const QImage image = toolbar();
    for (int x = outer.left(); x <= outer.right(); ++x) {
        QCOMPARE(image.pixel(x, outer.top()), Black);
        QCOMPARE(image.pixel(x, outer.bottom()), Black);
    }
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        QCOMPARE(image.pixel(outer.left(), y), Black);
        QCOMPARE(image.pixel(outer.right(), y), Black);
    }
    const QRect inside = outer.adjusted(1, 1, -1, -1);
    // The lettering covers part of the plaque, so the background is known by being the most
    // frequent colour, not by filling the area.
    QCOMPARE(dominant(image, inside), colour);

    // White lettering, 7 to 9 pixels high.
    int top = image.height(), bottom = -1, left = image.width(), right = -1;
    // Finds the box round the white pixels. The limits start inverted, so without any white pixel
    // bottom stays at -1, which the check after the loop reports.
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (image.pixel(x, y) != White)
                continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    QVERIFY2(bottom >= 0, "no lettering");
    const int height = bottom - top + 1;
    QVERIFY2(height >= 7 && height <= 9, qPrintable(QString::number(height)));
    // Centred, give or take the odd pixel.
    QVERIFY2(std::abs((left - inside.left()) - (inside.right() - right)) <= 1,
             qPrintable(QStringLiteral("%1 to %2").arg(left).arg(right)));
}

void tst_Artwork::toolbarChalk()
{
    const QImage image = toolbar();
    // Chalk may have several light shades, so each channel only has a lower limit. Black fails it,
    // which means the sticks have no outline.
    auto isChalk = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return qRed(p) >= 140 && qGreen(p) >= 140 && qBlue(p) >= 140;
    };
    // The long stick: 31 pixels along its top, 38 along its base, rows 8-13.
    QCOMPARE(runs(image, 7, 4, 47).size(), 0);
    // Row 7 is empty and row 8 is not, which fixes the stick's top. Row 13 is its base, since the
    // plaque's frame starts at row 14.
    const auto top = runs(image, 8, 4, 47);
    const auto base = runs(image, 13, 4, 47);
    QCOMPARE(top.size(), 1);
    QCOMPARE(base.size(), 1);
    // A run includes both its ends, hence the 1: from column 8 to 38 is 31 pixels.
    QCOMPARE(top.first().second - top.first().first + 1, 31);
    QCOMPARE(base.first().second - base.first().first + 1, 38);
    for (int y = 8; y <= 13; ++y)
        for (const auto &run : runs(image, y, 4, 47))
            for (int x = run.first; x <= run.second; ++x)
                QVERIFY2(isChalk(x, y), qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));

    // Three small pieces in rows 10-13.
    QCOMPARE(runs(image, 9, 50, 74).size(), 0);
    // The pieces are counted in their lowest row, where three separate runs show that they do not
    // touch there.
    QCOMPARE(runs(image, 13, 50, 74).size(), 3);
    for (int y = 10; y <= 13; ++y)
        for (const auto &run : runs(image, y, 50, 74))
            for (int x = run.first; x <= run.second; ++x)
                QVERIFY(isChalk(x, y));

    // A stick in rows 11-13, columns 80-114.
    const auto stick = runs(image, 13, 77, 117);
    QCOMPARE(stick.size(), 1);
    QCOMPARE(stick.first(), qMakePair(80, 114));
    for (int y = 11; y <= 13; ++y)
        for (const auto &run : runs(image, y, 77, 117)) {
            // The base must span columns 80 to 114 exactly; the rows above may be shorter but must
            // not stick out past it.
            QVERIFY(run.first >= 80 && run.second <= 114);
            for (int x = run.first; x <= run.second; ++x)
                QVERIFY(isChalk(x, y));
        }
}

void tst_Artwork::toolbarEraser()
{
    const QImage image = toolbar();
    const QRect eraser = box(120, 14, 164, 25);
    for (int y = eraser.top(); y <= eraser.bottom(); ++y) {
        QCOMPARE(image.pixel(eraser.left(), y), Black);
        QCOMPARE(image.pixel(eraser.right(), y), Black);
    }
    for (int x = eraser.left(); x <= eraser.right(); ++x)
        QCOMPARE(image.pixel(x, eraser.top()), Black);
    // The bottom edge is not pulled in, because no black line is asked for there: row 25 counts as
    // part of the block.
    QCOMPARE(dominant(image, eraser.adjusted(1, 1, -1, 0)), EraserGrey);
    // No lettering on the block itself: it is on the tag.
    for (int y = eraser.top(); y <= eraser.bottom(); ++y)
        for (int x = eraser.left(); x <= eraser.right(); ++x)
            QVERIFY(image.pixel(x, y) != White);
}

void tst_Artwork::toolbarItemsStandOnTheLastRow()
{
    // The strip's last row lies on the ledge: every item reaches it, and
    // nothing of the strip is see-through.
    const QImage image = toolbar();
    // This has to hold before the runs are read, as a transparent pixel differs from the board
    // colour and would pass for part of an item.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QVERIFY(isOpaque(image.pixel(x, y)));
    const auto feet = runs(image, 25, 0, 168);
    const QList<QPair<int, int>> items = {{4, 47}, {50, 74}, {77, 117}, {120, 164}};
    // Comparing the whole list fixes the number of items, their ends and the gaps between them. A
    // single board-coloured pixel within an item would split its run and fail.
    QCOMPARE(feet, items);
}

void tst_Artwork::padIsBoardColour()
{
    const QImage image = plain(Artwork::image(Artwork::Picture::Pad));
    // The constant from qRgb() has alpha 255, so this comparison also proves the pad opaque.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != BoardColour)
                QFAIL(qPrintable(QStringLiteral("not board colour at %1, %2").arg(x).arg(y)));
}

void tst_Artwork::pointersAndIconMasks_data()
{
    QTest::addColumn<QImage>("stored");
    QTest::addColumn<QList<QRgb>>("palette");
    // The chalk is the one drawing without an outline; its palette holds no black at all.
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

void tst_Artwork::pointersAndIconMasks()
{
    QFETCH(QImage, stored);
    QFETCH(QList<QRgb>, palette);
    QFETCH(bool, outlined);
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
            // Only the four direct neighbours count, so a pixel touching the mask just at a corner
            // need not be black. At the picture's border edge is already true, which keeps pixel()
            // from being asked for a point outside.
            for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
                if (!edge && qAlpha(image.pixel(QPoint(x, y) + d)) == 0)
                    edge = true;
            if (edge)
                QVERIFY2(pixel == Black, qPrintable(QStringLiteral("edge %1, %2").arg(x).arg(y)));
        }
    }
}

void tst_Artwork::iconFillsItsSquare()
{
    const QImage image = plain(Artwork::iconImage());
    QRect drawn;
    int opaque = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isOpaque(image.pixel(x, y))) {
                // Uniting with a null rectangle gives the other one, so the first opaque pixel
                // starts the box and later ones widen it.
                drawn |= QRect(x, y, 1, 1);
                ++opaque;
                colours.insert(image.pixel(x, y));
            }
    QVERIFY2(drawn.width() >= 30 && drawn.height() >= 30,
             qPrintable(QStringLiteral("%1 x %2").arg(drawn.width()).arg(drawn.height())));
    // The box alone could be reached by a few pixels in opposite corners; this asks for at least
    // 512 opaque ones as well.
    QVERIFY2(opaque >= 32 * 32 / 2, qPrintable(QString::number(opaque)));
    // All four lavender-blue shades and the black.
    QCOMPARE(colours.size(), 5);
}

void tst_Artwork::handDrawing()
{
    const QImage image = plain(Artwork::handImage());
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isOpaque(image.pixel(x, y)))
                drawn |= QRect(x, y, 1, 1);
    // The box must match exactly, 16 columns by 19 rows. The wrist check below relies on it, with
    // row 24 as the drawing's last.
    QCOMPARE(drawn, box(8, 6, 23, 24));
    // The green band at the wrist, between two black lines.
    const QRgb green = qRgb(0, 185, 122);
    int band = 0;
    for (int x = 8; x <= 23; ++x) {
        // The lines may be shorter than the band's columns: transparent pixels are passed over,
        // but an opaque one must be black.
        for (int y : {22, 24})
            if (isOpaque(image.pixel(x, y)))
                QCOMPARE(image.pixel(x, y), Black);
        // The comparison adds 1 for each green pixel. How wide the band is stays open, as long as
        // there is one.
        band += image.pixel(x, 23) == green;
    }
    QVERIFY(band > 0);
    // The hot spot lies in the palm.
    QCOMPARE(image.pixel(16, 16), qRgb(255, 226, 177));
}

void tst_Artwork::chalkTip()
{
    const QImage image = plain(Artwork::chalkImage());
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isOpaque(image.pixel(x, y)))
                drawn |= QRect(x, y, 1, 1);
    // The tip is the top row, columns 14-16, with the hot spot (16, 16) on it.
    QCOMPARE(drawn.top(), 16);
    // Walks the full row, so it finds a gap within the three columns as well as a stray pixel
    // beside them.
    for (int x = 0; x < image.width(); ++x)
        QCOMPARE(isOpaque(image.pixel(x, 16)), x >= 14 && x <= 16);
    // It runs down to the right to about (25, 29).
    QVERIFY2(std::abs(drawn.right() - 25) <= 1 && std::abs(drawn.bottom() - 29) <= 1,
             qPrintable(QStringLiteral("%1, %2").arg(drawn.right()).arg(drawn.bottom())));
    QVERIFY(drawn.left() >= 12);
    // A stick 3 to 5 pixels thick: lying at this slant, 3 to 6 across.
    for (int y = drawn.top() + 1; y < drawn.bottom(); ++y) {
        // The first and last rows are left out: the tip's width is checked above, and the lower
        // end may taper.
        int across = 0;
        for (int x = 0; x < image.width(); ++x)
            across += isOpaque(image.pixel(x, y));
        QVERIFY2(across >= 3 && across <= 6,
                 qPrintable(QStringLiteral("row %1: %2").arg(y).arg(across)));
    }
    int offWhite = 0, opaque = 0;
    for (int y = drawn.top(); y <= drawn.bottom(); ++y)
        for (int x = drawn.left(); x <= drawn.right(); ++x) {
            opaque += isOpaque(image.pixel(x, y));
            offWhite += image.pixel(x, y) == qRgb(255, 251, 240);
        }
    // More than half must have the lighter shade: of 60 opaque pixels 30 would fail and 31 pass.
    // The lighter colour is itself opaque, so it never outnumbers the total.
    QVERIFY2(offWhite * 2 > opaque,
             qPrintable(QStringLiteral("%1 of %2").arg(offWhite).arg(opaque)));
}

void tst_Artwork::iconThemeSizesAreBlockEnlargements_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("64") << 64;
    QTest::newRow("128") << 128;
    QTest::newRow("256") << 256;
}

void tst_Artwork::iconThemeSizesAreBlockEnlargements()
{
    QFETCH(int, size);
    const QImage icon = plain(Artwork::iconImage());
    // These sizes are read from files in the artwork directory, not from the program. A file that
    // cannot be read ends the whole run in load().
    const QImage large = load(QDir(QStringLiteral(CIFRELIA_ARTWORK_DIR))
                                  .filePath(QStringLiteral("icon-%1.png").arg(size)));
    QCOMPARE(large.size(), QSize(size, size));
    // Each size is a multiple of the icon's 32, so the division is exact. At 128 the factor is 4,
    // and pixel (9, 5) must equal the icon's (2, 1).
    const int factor = size / icon.width();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (large.pixel(x, y) != icon.pixel(x / factor, y / factor))
                QFAIL(qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
}

void tst_Artwork::wholeFactorsEnlargeByBlocks_data()
{
    QTest::addColumn<double>("factorX");
    QTest::addColumn<double>("factorY");
    QTest::newRow("1") << 1.0 << 1.0;
    QTest::newRow("2") << 2.0 << 2.0;
    QTest::newRow("3") << 3.0 << 3.0;
    // Different factors for width and height show up a mix-up of the two, which equal ones would
    // hide.
    QTest::newRow("2 by 3") << 2.0 << 3.0;
}

void tst_Artwork::wholeFactorsEnlargeByBlocks()
{
    QFETCH(double, factorX);
    QFETCH(double, factorY);
    const QImage source = toolbar();
    const QImage scaled =
        Artwork::scaled(source, factorX, factorY).convertToFormat(QImage::Format_ARGB32);
    // The rows hold whole numbers, so the casts lose nothing. With 2 by 3, pixel (5, 7) must equal
    // the source's (2, 2).
    const int fx = int(factorX), fy = int(factorY);
    QCOMPARE(scaled.size(), QSize(source.width() * fx, source.height() * fy));
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x)
            if (scaled.pixel(x, y) != source.pixel(x / fx, y / fy))
                QFAIL(qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
}

void tst_Artwork::otherFactorsKeepFlatAreasFlat()
{
    // 120 dpi with the toolkit's scaling off: 15 / 12 twips per pixel.
    const QImage source = board();
    const QImage scaled =
        Artwork::scaled(source, 1.25, 1.25).convertToFormat(QImage::Format_ARGB32);
    // 686 times 1.25 is 857.5, rounded up to 858; 424 times 1.25 is exactly 530.
    QCOMPARE(scaled.size(), QSize(858, 530));
    // Only the edges between colours soften; the board stays one colour
    // and what lies outside the stand stays see-through.
    const QRect inside(QPoint(37 * 5 / 4 + 2, 6 * 5 / 4 + 2),
                       QPoint(658 * 5 / 4 - 2, 337 * 5 / 4 - 2));
    // The area is columns 48 to 820 and rows 9 to 419, two pixels clear of the scaled frame so
    // that softened edges stay out. Every third pixel in each direction is enough of a sample.
    for (int y = inside.top(); y <= inside.bottom(); y += 3)
        for (int x = inside.left(); x <= inside.right(); x += 3)
            QCOMPARE(scaled.pixel(x, y), BoardColour);
    // The board starts at source row 5, which scales to 6.25, so the first five rows lie clear of
    // its softened top edge.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < scaled.width(); ++x)
            QCOMPARE(qAlpha(scaled.pixel(x, y)), 0);
    // A frame line stays black and about as sharp as before: one or two
    // columns black, and the board colour again two columns further on.
    const int frameX = int(std::lround(36 * 1.25));
    int dark = 0;
    // The line starts at 36 times 1.25, which is 45, so columns 42 to 48 are searched. The alpha
    // test is needed because transparent pixels left of the board can have a grey value of 0 and
    // would count as black.
    for (int x = frameX - 3; x <= frameX + 3; ++x)
        dark += qGray(scaled.pixel(x, 100)) < 20 && qAlpha(scaled.pixel(x, 100)) >= 128;
    QVERIFY2(dark >= 1 && dark <= 2, qPrintable(QString::number(dark)));
    QCOMPARE(scaled.pixel(frameX + 2, 100), BoardColour);
}

// Makes a core application without a GUI, which is enough since the tests work on QImage. The moc
// include has to follow because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_Artwork)
#include "tst_artwork.moc"
