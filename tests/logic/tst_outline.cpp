// SPDX-License-Identifier: GPL-3.0-or-later
// The window's silhouette: its 38 vertices, how they scale with the
// screen's resolution, and the region they enclose.
#include "designoutline.h"
#include "outline.h"
#include "twips.h"

#include <QTest>

#include <array>
#include <cmath>
#include <limits>

namespace {

using DesignOutline::Vertices;

// Checks the outline code against the design's own list of vertices, first point by point and then
// as a filled region. The vertex tests read single coordinates or a whole polygon from
// BuildOutlinePoints, while the region tests go through regionAt, which fixes scale 1 and offset 0
// so that only the resolution varies. At 15 twips per pixel, which is 96 dpi, the results must
// equal the design's numbers; the other resolutions and scales mainly test rounding. No state
// passes between the tests, so they can run in any order.
QPolygon drawnPolygon()
{
    return DesignOutline::polygon();
}

QRegion regionAt(double twipsPerPixelX, double twipsPerPixelY)
{
    return Outline::BuildOutlineRegion(1.0f, 1.0f, 0, 0, twipsPerPixelX, twipsPerPixelY);
}

} // namespace

class tst_Outline : public QObject
{
    Q_OBJECT

private slots:
    void tableAtTheDesignResolution_data();
    void tableAtTheDesignResolution();
    void indexOutsideTheTable_data();
    void indexOutsideTheTable();
    void scaledPoints_data();
    void scaledPoints();
    void nonsensicalResolutionFallsBack_data();
    void nonsensicalResolutionFallsBack();
    void regionInsideAndOutside_data();
    void regionInsideAndOutside();
    void partsOfTheStandAreInside_data();
    void partsOfTheStandAreInside();
    void boardsLeftSideIsTheClosingEdge();
    void regionReachesTheWindowsRightAndBottomEdges_data();
    void regionReachesTheWindowsRightAndBottomEdges();
};

void tst_Outline::tableAtTheDesignResolution_data()
{
    // An int column, cast to int16_t in the test; QFETCH must name the same type as the column.
    QTest::addColumn<int>("index");
    QTest::addColumn<QPoint>("expected");
    // One row per vertex, so a wrong coordinate is reported with its index.
    for (int i = 0; i < int(Vertices.size()); ++i)
        QTest::addRow("vertex %d", i) << i << QPoint(Vertices[i].x, Vertices[i].y);
}

void tst_Outline::tableAtTheDesignResolution()
{
    QFETCH(int, index);
    QFETCH(QPoint, expected);
    const auto i = static_cast<std::int16_t>(index);
    // The same vertex is read in two ways, through the single-coordinate functions here and from
    // the built polygon below, so the two cannot drift apart.
    QCOMPARE(QPoint(Outline::OutlinePointX(i), Outline::OutlinePointY(i)), expected);
    const QPolygon points = Outline::BuildOutlinePoints(1.0f, 1.0f, 0, 0, 15.0, 15.0);
    QCOMPARE(points.size(), int(Outline::OUTLINE_VERTEX_COUNT));
    QCOMPARE(points.point(index), expected);
}

void tst_Outline::indexOutsideTheTable_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    // The count itself is the first index past the table, which catches a bound written as <=
    // instead of <.
    QTest::newRow("one past the last") << int(Outline::OUTLINE_VERTEX_COUNT);
    QTest::newRow("smallest") << int(std::numeric_limits<std::int16_t>::min());
    QTest::newRow("largest") << int(std::numeric_limits<std::int16_t>::max());
}

void tst_Outline::indexOutsideTheTable()
{
    QFETCH(int, index);
    // An index outside the table gives 0 for both coordinates. Every row's value fits in int16_t,
    // so the cast does not change it.
    QCOMPARE(Outline::OutlinePointX(static_cast<std::int16_t>(index)), std::int16_t(0));
    QCOMPARE(Outline::OutlinePointY(static_cast<std::int16_t>(index)), std::int16_t(0));
}

void tst_Outline::scaledPoints_data()
{
    // Float, not double, so that a row's 1.1f reaches the code with its single-precision value.
    QTest::addColumn<float>("scaleX");
    QTest::addColumn<float>("scaleY");
    QTest::addColumn<int>("offsetX");
    QTest::addColumn<int>("offsetY");
    QTest::addColumn<double>("twipsPerPixelX");
    QTest::addColumn<double>("twipsPerPixelY");
    QTest::addColumn<int>("index");
    QTest::addColumn<QPoint>("expected");

    // 120 dpi: every coordinate times 1.25, exact halves to the even neighbour.
    QTest::newRow("120 dpi, X 110 gives 138")
        << 1.0f << 1.0f << 0 << 0 << 12.0 << 12.0 << 29 << QPoint(138, 504);
    // 586 x 1.25 is 732.5, which goes down to 732, while 137.5 in the row above goes up to 138.
    // Together they rule out always rounding halves up or always down.
    QTest::newRow("120 dpi, X 586 gives 732")
        << 1.0f << 1.0f << 0 << 0 << 12.0 << 12.0 << 9 << QPoint(732, 504);
    QTest::newRow("120 dpi, X 190 gives 238")
        << 1.0f << 1.0f << 0 << 0 << 12.0 << 12.0 << 25 << QPoint(238, 525);
    QTest::newRow("120 dpi, Y 338 gives 422")
        << 1.0f << 1.0f << 0 << 0 << 12.0 << 12.0 << 3 << QPoint(826, 422);
    QTest::newRow("120 dpi, Y 402 gives 502")
        << 1.0f << 1.0f << 0 << 0 << 12.0 << 12.0 << 8 << QPoint(731, 502);
    QTest::newRow("120 dpi, X 676 gives 845")
        << 1.0f << 1.0f << 0 << 0 << 12.0 << 12.0 << 4 << QPoint(845, 422);
    QTest::newRow("120 dpi, Y 420 gives 525")
        << 1.0f << 1.0f << 0 << 0 << 12.0 << 12.0 << 12 << QPoint(809, 525);
    QTest::newRow("144 dpi, ledge's right end")
        << 1.0f << 1.0f << 0 << 0 << 10.0 << 10.0 << 4 << QPoint(1014, 507);
    // Vertex 12 has X 647, and 647 x 1.5 = 970.5 goes to the even 970.
    QTest::newRow("144 dpi, foot's bottom")
        << 1.0f << 1.0f << 0 << 0 << 10.0 << 10.0 << 12 << QPoint(970, 630);

    // Each axis follows its own resolution.
    QTest::newRow("X at 120 dpi, Y at 96")
        << 1.0f << 1.0f << 0 << 0 << 12.0 << 15.0 << 29 << QPoint(138, 403);
    QTest::newRow("X at 96 dpi, Y at 120")
        << 1.0f << 1.0f << 0 << 0 << 15.0 << 12.0 << 29 << QPoint(110, 504);
    QTest::newRow("X at 120 dpi, Y at 144")
        << 1.0f << 1.0f << 0 << 0 << 12.0 << 10.0 << 12 << QPoint(809, 630);

    // Scales and offsets.
    QTest::newRow("scale 2, offsets 3 and -4")
        << 2.0f << 2.0f << 3 << -4 << 15.0 << 15.0 << 4 << QPoint(1355, 672);
    // Vertex 0 is (36, 5); half of 5 is 2.5, which goes to 2.
    QTest::newRow("scale 0.5, Y a half to even")
        << 0.5f << 0.5f << 0 << 0 << 15.0 << 15.0 << 0 << QPoint(18, 2);
    QTest::newRow("scales differ by axis")
        << 1.0f << 2.0f << 0 << 0 << 15.0 << 15.0 << 4 << QPoint(676, 676);
    QTest::newRow("offsets only") << 1.0f << 1.0f << -20 << 10 << 15.0 << 15.0 << 35
                                  << QPoint(0, 348);
    // Shows where the offset enters. 110 x 1.25 + 1 = 138.5 rounds to 138; adding 1 after rounding
    // would give 138 + 1 = 139, and adding it before the division gives 111 x 1.25 = 138.75, also
    // 139.
    QTest::newRow("offset after the division")
        << 1.0f << 1.0f << 1 << 1 << 12.0 << 12.0 << 29 << QPoint(138, 505);

    // The single-precision scale is carried exactly, in double precision:
    // 1.1f x 675 is 742.50001..., which single precision would make an
    // exact half and round down.
    QTest::newRow("scale 1.1f, just above a half")
        << 1.1f << 1.1f << 0 << 0 << 15.0 << 15.0 << 6 << QPoint(743, 391);
    QTest::newRow("scale 1.1f, 38.50000...")
        << 1.1f << 1.1f << 0 << 0 << 15.0 << 15.0 << 36 << QPoint(39, 372);
    // 1.3f is slightly less than 1.3, so 35 x 1.3f is 45.499998 and rounds to 45. Single-precision
    // arithmetic, or an exact 1.3, would make it 45.5 and give 46.
    QTest::newRow("scale 1.3f, just below a half")
        << 1.3f << 1.3f << 0 << 0 << 15.0 << 15.0 << 36 << QPoint(45, 439);
}

void tst_Outline::scaledPoints()
{
    QFETCH(float, scaleX);
    QFETCH(float, scaleY);
    QFETCH(int, offsetX);
    QFETCH(int, offsetY);
    QFETCH(double, twipsPerPixelX);
    QFETCH(double, twipsPerPixelY);
    QFETCH(int, index);
    QFETCH(QPoint, expected);
    // The offsets are whole pixels in int16_t, so a new row has to stay within that range.
    const QPolygon points = Outline::BuildOutlinePoints(
        scaleX, scaleY, static_cast<std::int16_t>(offsetX), static_cast<std::int16_t>(offsetY),
        twipsPerPixelX, twipsPerPixelY);
    QCOMPARE(points.size(), int(Outline::OUTLINE_VERTEX_COUNT));
    QCOMPARE(points.point(index), expected);
}

void tst_Outline::nonsensicalResolutionFallsBack_data()
{
    QTest::addColumn<double>("twipsPerPixelX");
    QTest::addColumn<double>("twipsPerPixelY");
    // Only Y ever has a usable resolution in these rows; X is expected at the design's coordinates
    // throughout.
    QTest::addColumn<bool>("yAt120Dpi");

    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("zero") << 0.0 << 0.0 << false;
    QTest::newRow("negative zero") << -0.0 << -0.0 << false;
    QTest::newRow("negative") << -15.0 << -12.0 << false;
    // NaN and infinity need rows of their own, since neither is caught by a test for zero or less:
    // every ordered comparison with NaN is false.
    QTest::newRow("not a number") << nan << nan << false;
    QTest::newRow("infinite") << inf << -inf << false;
    // The fallback works per axis: a bad X must not discard a good Y.
    QTest::newRow("X zero, Y at 120 dpi") << 0.0 << 12.0 << true;
    QTest::newRow("X not a number, Y at 120 dpi") << nan << 12.0 << true;
}

void tst_Outline::nonsensicalResolutionFallsBack()
{
    QFETCH(double, twipsPerPixelX);
    QFETCH(double, twipsPerPixelY);
    QFETCH(bool, yAt120Dpi);
    const QPolygon points =
        Outline::BuildOutlinePoints(1.0f, 1.0f, 0, 0, twipsPerPixelX, twipsPerPixelY);
    QCOMPARE(points.size(), int(Vertices.size()));
    for (int i = 0; i < points.size(); ++i) {
        // nearbyint rounds exact halves to even in the default rounding mode.
        const int y = yAt120Dpi ? int(std::nearbyint(Vertices[i].y * 1.25)) : Vertices[i].y;
        // X is compared unscaled, as the fallback is 15 twips per pixel. With Y at 120 dpi, 338
        // becomes 422.5 and then 422.
        QCOMPARE(points.point(i), QPoint(Vertices[i].x, y));
    }
}

void tst_Outline::regionInsideAndOutside_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");
    using namespace DesignOutline;
    // Built from two corner pixels, both included, so right() and bottom() are the last column and
    // row of the window.
    const QRect window(QPoint(0, 0), QPoint(ledge().right(), leftFoot().bottom()));
    QTest::newRow("window's top-left pixel") << window.topLeft() << false;
    QTest::newRow("between the legs under the ledge") << betweenTheLegs().center() << false;
    QTest::newRow("left of the board") << QPoint(board().left() / 2, board().center().y()) << false;
    QTest::newRow("above the board") << QPoint(board().center().x(), board().top() - 1) << false;
    QTest::newRow("right of the board, above the ledge")
        << QPoint((board().right() + window.right()) / 2, board().center().y()) << false;
    QTest::newRow("counter's corner") << QPoint(board().left() / 2, board().top() + 3) << false;
    QTest::newRow("board") << board().center() << true;
    QTest::newRow("left foot") << leftFoot().center() << true;
    QTest::newRow("right foot") << rightFoot().center() << true;
    QTest::newRow("left leg") << leftLeg().center() << true;
    QTest::newRow("right leg") << rightLeg().center() << true;
    QTest::newRow("ledge's left end") << ledge().topLeft() << true;
    QTest::newRow("ledge's right end") << ledge().bottomRight() << true;
    QTest::newRow("board's top-right pixel") << board().topRight() << true;
    // One pixel right of the board's last corner pixel; the outline cuts this corner diagonally,
    // so the pixel stays outside.
    QTest::newRow("diagonal step at the board's right")
        << board().bottomRight() + QPoint(1, 0) << false;
    QTest::newRow("feet's bottom row") << leftFoot().bottomRight() << true;
    QTest::newRow("below the feet") << leftFoot().bottomLeft() + QPoint(0, 1) << false;
    // A polygon's region leaves out its right and bottom edges: the vertex at X 676 makes 675 the
    // last column inside.
    QTest::newRow("right of the ledge") << ledge().topRight() + QPoint(1, 0) << false;
}

void tst_Outline::regionInsideAndOutside()
{
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    QCOMPARE(regionAt(15.0, 15.0).contains(point), inside);
}

void tst_Outline::partsOfTheStandAreInside_data()
{
    QTest::addColumn<QRect>("part");
    QTest::newRow("board") << DesignOutline::board();
    QTest::newRow("ledge") << DesignOutline::ledge();
    QTest::newRow("left leg") << DesignOutline::leftLeg();
    QTest::newRow("right leg") << DesignOutline::rightLeg();
    QTest::newRow("left foot") << DesignOutline::leftFoot();
    QTest::newRow("right foot") << DesignOutline::rightFoot();
}

void tst_Outline::partsOfTheStandAreInside()
{
    // Every pixel of the part, as the other tests aim at it.
    QFETCH(QRect, part);
    const QRegion region = regionAt(15.0, 15.0);
    // What remains after the subtraction is the part's uncovered pixels; the message gives only
    // their bounding box, which may also hold covered ones.
    const QRegion missing = QRegion(part) - region;
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("pixels of the part lie outside the silhouette, "
                                       "within %1, %2, %3 x %4")
                            .arg(missing.boundingRect().left())
                            .arg(missing.boundingRect().top())
                            .arg(missing.boundingRect().width())
                            .arg(missing.boundingRect().height())));
}

void tst_Outline::boardsLeftSideIsTheClosingEdge()
{
    // Vertices 37 and 0 both stand on X = 36; only the edge that closes the
    // polygon joins them.
    QCOMPARE(Outline::BuildOutlinePoints(1.0f, 1.0f, 0, 0, 15.0, 15.0).last(), QPoint(36, 337));
    const QRegion region = regionAt(15.0, 15.0);
    for (int y = 5; y <= 337; ++y) {
        // Column 36 inside and column 35 outside on every row from vertex 0's Y to vertex 37's
        // puts the edge exactly there. A missing closing edge would break this.
        QVERIFY2(region.contains(QPoint(36, y)), qPrintable(QString::number(y)));
        QVERIFY2(!region.contains(QPoint(35, y)), qPrintable(QString::number(y)));
    }
    // The row above vertex 0 must be empty, so the side does not run on past the board's top.
    QVERIFY(!region.contains(QPoint(36, 4)));
    // The same polygon closed by a repeated first vertex encloses the same area.
    QPolygon closed = drawnPolygon();
    closed << closed.first();
    QCOMPARE(region, QRegion(closed, Qt::OddEvenFill));
    // The two fill rules differ only where an outline crosses itself or winds round an area more
    // than once. Equal regions under both show that the choice of rule does not matter for this
    // shape.
    QCOMPARE(region, QRegion(drawnPolygon(), Qt::WindingFill));
}

void tst_Outline::regionReachesTheWindowsRightAndBottomEdges_data()
{
    QTest::addColumn<double>("twipsPerPixelX");
    QTest::addColumn<double>("twipsPerPixelY");
    QTest::addColumn<QRect>("covered");
    QTest::newRow("96 dpi") << 15.0 << 15.0 << QRect(QPoint(20, 5), QPoint(675, 419));
    // Corners are the scaled vertices, less one pixel at the right and bottom: 676 x 1.25 = 845
    // gives 844, and the top's 5 x 1.25 = 6.25 gives 6.
    QTest::newRow("120 dpi") << 12.0 << 12.0 << QRect(QPoint(25, 6), QPoint(844, 524));
    // The top is 5 x 1.5 = 7.5, an exact half that goes to the even 8.
    QTest::newRow("144 dpi") << 10.0 << 10.0 << QRect(QPoint(30, 8), QPoint(1013, 629));
    QTest::newRow("120 dpi across, 144 down")
        << 12.0 << 10.0 << QRect(QPoint(25, 8), QPoint(844, 629));
}

void tst_Outline::regionReachesTheWindowsRightAndBottomEdges()
{
    QFETCH(double, twipsPerPixelX);
    QFETCH(double, twipsPerPixelY);
    QFETCH(QRect, covered);
    const QRegion region = regionAt(twipsPerPixelX, twipsPerPixelY);
    QCOMPARE(region.boundingRect(), covered);
    // The window is 10140 x 6300 twips; its last column and row belong to the ledge and the feet.
    QCOMPARE(covered.right() + 1, Twips::toPixels(10140, twipsPerPixelX));
    // One is added because bottom() is the last row inside: 6300 / 12 = 525 rows end at row 524.
    QCOMPARE(covered.bottom() + 1, Twips::toPixels(6300, twipsPerPixelY));
    // The bounding box alone does not tell which part touches the edge. 5100 twips is row 340 at
    // 96 dpi, within the ledge, and 1500 twips in the next check is column 100, within the left
    // foot.
    QVERIFY(region.contains(QPoint(covered.right(), Twips::toPixels(5100, twipsPerPixelY))));
    QVERIFY(region.contains(QPoint(Twips::toPixels(1500, twipsPerPixelX), covered.bottom())));
}

// Runs without an application object, since polygons and regions are plain values that need none.
QTEST_APPLESS_MAIN(tst_Outline)
#include "tst_outline.moc"
