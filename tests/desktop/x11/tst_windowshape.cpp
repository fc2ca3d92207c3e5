// SPDX-License-Identifier: GPL-3.0-or-later
// The real program's window on a real X server: its shape as the X Shape
// extension reports it, what shows through it and where presses land.
#include "designgeometry.h"
#include "designoutline.h"
#include "designspots.h"
#include "desktopfixture.h"
#include "outline.h"
#include "outlinecompare.h"

#include <QRegion>
#include <QTest>

namespace {

// Starts a desktop, launches the program on it, and compares what the X server reports and
// captures with an outline computed in the test's own process. Each test builds a DesktopFixture,
// which has to start before it can launch, and takes the window's geometry as the base for its
// later steps. Where a magenta backdrop is used, its colour in a capture or its count of presses
// tells that the window let something through. The data rows share no state, because each run of a
// test has its own fixture.
constexpr std::uint32_t Magenta = 0xff00ff;

} // namespace

class tst_WindowShape : public QObject
{
    Q_OBJECT

private slots:
    void shapeIsTheOutline_data();
    void shapeIsTheOutline();
    void desktopShowsOutsideTheShape_data();
    void desktopShowsOutsideTheShape();
    void pressesOutsideReachWhatIsBehind_data();
    void pressesOutsideReachWhatIsBehind();
};

void tst_WindowShape::shapeIsTheOutline_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("toolkitScaling");
    QTest::addColumn<bool>("exact");
    // Without the toolkit's scaling the outline is worked out at the screen's
    // own resolution. With it, the outline is drawn at 96 dpi and the toolkit
    // scales it, which may differ by a pixel where the outline steps.
    QTest::newRow("96 dpi") << 96 << true << true;
    QTest::newRow("120 dpi, no toolkit scaling") << 120 << false << true;
    QTest::newRow("144 dpi, no toolkit scaling") << 144 << false << true;
    QTest::newRow("120 dpi") << 120 << true << false;
    QTest::newRow("144 dpi") << 144 << true << false;
}

void tst_WindowShape::shapeIsTheOutline()
{
    QFETCH(int, dpi);
    QFETCH(bool, toolkitScaling);
    QFETCH(bool, exact);

    DesktopFixture desktop;
    DesktopFixture::Options options;
    options.dpi = dpi;
    // Room for the largest row: at 144 dpi the window is 1014 x 630 pixels.
    options.screenSize = QSize(1600, 1000);
    QVERIFY2(desktop.start(options), qPrintable(desktop.errorString()));
    QStringList environment;
    // Only these rows set the variable; the others run with Qt's scaling left as the fixture has
    // it.
    if (!toolkitScaling)
        environment << QStringLiteral("QT_ENABLE_HIGHDPI_SCALING=0");
    QVERIFY2(desktop.launch(environment), qPrintable(desktop.errorString()));

    // An inch has 1440 twips, so 96, 120 and 144 dpi give 15, 12 and 10 twips per pixel.
    const double twipsPerPixel = 1440.0 / dpi;
    const QSize windowSize = DesignGeometry::windowSize(dpi);
    QCOMPARE(desktop.windowGeometry().size(), windowSize);

    const QRegion shape = regionOf(desktop.shapeRectangles());
    const QRegion outline =
        Outline::BuildOutlineRegion(1.0f, 1.0f, 0, 0, twipsPerPixel, twipsPerPixel);
    // The ledge's right end and the feet's bottom are the window's edges.
    QCOMPARE(shape.boundingRect(), outline.boundingRect());
    // QRect::right() is the last column inside, not one past it: a window 676 wide ends at column
    // 675.
    QCOMPARE(shape.boundingRect().right(), windowSize.width() - 1);
    QCOMPARE(shape.boundingRect().bottom(), windowSize.height() - 1);
    // An empty string means the regions agree; otherwise the text becomes the failure message.
    const QString difference = outlineDifference(shape, outline, exact);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void tst_WindowShape::desktopShowsOutsideTheShape_data()
{
    QTest::addColumn<int>("dpi");
    QTest::newRow("96 dpi") << 96;
    QTest::newRow("120 dpi") << 120;
}

void tst_WindowShape::desktopShowsOutsideTheShape()
{
    QFETCH(int, dpi);
    DesktopFixture desktop;
    DesktopFixture::Options options;
    options.dpi = dpi;
    QVERIFY2(desktop.start(options), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.launch(), qPrintable(desktop.errorString()));
    const QRect geometry = desktop.windowGeometry();
    // Ten pixels wider than the window on every side, so each pixel the shape leaves out has
    // magenta to show.
    desktop.createBackdrop(geometry.adjusted(-10, -10, 10, 10), Magenta);

    const QRegion shape = regionOf(desktop.shapeRectangles());
    // With an empty shape the count of hidden pixels would stay zero without testing anything.
    QVERIFY(!shape.isEmpty());
    const QImage window = desktop.settledCaptureWindow();
    // The loop uses one x, y for both the picture and the shape, which holds only if the capture
    // covers exactly the window.
    QCOMPARE(window.size(), geometry.size());
    int hidden = 0;
    int showing = 0;
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x) {
            // The mask drops the alpha byte, which Magenta does not carry.
            const bool backdrop = (window.pixel(x, y) & 0xffffff) == Magenta;
            if (shape.contains(QPoint(x, y)))
                hidden += backdrop;
            else
                showing += !backdrop;
        }
    // Counts backdrop pixels inside the shape, where the window should have painted; the next
    // count is the reverse, pixels outside it that are not backdrop.
    QCOMPARE(hidden, 0);
    QCOMPARE(showing, 0);
    // Something real shows through: the corners and the gap between the legs.
    QVERIFY(!shape.contains(QPoint(0, 0)));
    const QPoint gap = DesignOutline::betweenTheLegs().center();
    const QSize design = DesignGeometry::window().size();
    // The gap is given in design pixels, so it is scaled to the window's real size. Multiplying
    // before dividing keeps the integer division from losing the fraction.
    QVERIFY(!shape.contains(QPoint(gap.x() * window.width() / design.width(),
                                   gap.y() * window.height() / design.height())));
}

void tst_WindowShape::pressesOutsideReachWhatIsBehind_data()
{
    // Relative to the window's top-left and in design pixels; the test adds it unscaled, so the
    // window has to be at its design size.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("button");
    using namespace DesignOutline;
    QTest::newRow("top-left pixel") << QPoint(0, 0) << 1;
    QTest::newRow("between the legs") << betweenTheLegs().center() << 1;
    // Buttons carry the X server's numbers: 1 is left, 2 middle and 3 right.
    QTest::newRow("between the legs, right button") << betweenTheLegs().center() << 3;
    QTest::newRow("left of the board") << QPoint(board().left() / 2, board().center().y()) << 1;
    QTest::newRow("right of the board")
        << QPoint((board().right() + ledge().right() + 1) / 2, board().center().y()) << 2;
    QTest::newRow("beside a foot") << QPoint(leftFoot().left() / 2, leftFoot().center().y()) << 1;
}

void tst_WindowShape::pressesOutsideReachWhatIsBehind()
{
    QFETCH(QPoint, point);
    QFETCH(int, button);
    DesktopFixture desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.launch(), qPrintable(desktop.errorString()));
    const QRect geometry = desktop.windowGeometry();
    desktop.createBackdrop(geometry, Magenta);
    // Taken before the first press, so the comparison below shows any change the presses made to
    // the picture.
    const QImage before = desktop.settledCaptureWindow();

    desktop.click(geometry.topLeft() + point, button);
    QVERIFY(desktop.backdropPressesReach(1));
    // A drag there takes the window nowhere either.
    desktop.drag(geometry.topLeft() + point, geometry.topLeft() + point + QPoint(50, -30), button);
    // The count runs on from the click, so the drag adds exactly one press.
    QVERIFY(desktop.backdropPressesReach(2));
    // Asked before the comparisons, because a window that has not yet reacted would look unmoved.
    QVERIFY(desktop.caughtUp());
    QCOMPARE(desktop.windowGeometry(), geometry);
    QCOMPARE(desktop.settledCaptureWindow(), before);

    // The board itself takes its presses.
    desktop.click(geometry.topLeft() + DesignSpots::boardAbove("Label1"), button);
    // Still two: this click landed on the window and did not add to the backdrop's count.
    QCOMPARE(desktop.backdropPresses(), 2);
    QCOMPARE(desktop.process()->state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(tst_WindowShape)
#include "tst_windowshape.moc"
