// SPDX-License-Identifier: GPL-3.0-or-later
// The real program under a Wayland compositor, weston on its headless
// backend: a mask there only says where input lands, so what shows outside
// the board's silhouette is up to the program's own transparency.
#include "outline.h"
#include "outlinecompare.h"

#include "waylanddesktop.h"

#include <QImage>
#include <QRegion>
#include <QTest>

#include <memory>

class tst_WaylandShape : public QObject
{
    Q_OBJECT

private slots:
    void desktopShowsOutsideTheSilhouette_data();
    void desktopShowsOutsideTheSilhouette();
};

void tst_WaylandShape::desktopShowsOutsideTheSilhouette_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("exact");
    // Weston's outputs have whole scales only: other resolutions come from
    // the toolkit, scaling a 96-dpi window (which may differ by a pixel
    // where the outline steps), or with its scaling off, from the
    // resolution it is told.
    QTest::newRow("96 dpi") << 96 << QStringList() << true;
    QTest::newRow("120 dpi") << 120 << QStringList{QStringLiteral("QT_SCALE_FACTOR=1.25")} << false;
    QTest::newRow("144 dpi") << 144 << QStringList{QStringLiteral("QT_SCALE_FACTOR=1.5")} << false;
    QTest::newRow("120 dpi, no toolkit scaling")
        << 120
        << QStringList{QStringLiteral("QT_ENABLE_HIGHDPI_SCALING=0"),
                       QStringLiteral("QT_FONT_DPI=120")}
        << true;
    QTest::newRow("144 dpi, no toolkit scaling")
        << 144
        << QStringList{QStringLiteral("QT_ENABLE_HIGHDPI_SCALING=0"),
                       QStringLiteral("QT_FONT_DPI=144")}
        << true;
}

void tst_WaylandShape::desktopShowsOutsideTheSilhouette()
{
    QFETCH(int, dpi);
    QFETCH(QStringList, environment);
    QFETCH(bool, exact);

    const auto weston = WaylandDesktop::create(QStringLiteral("weston"));
    QVERIFY2(weston->start(), qPrintable(weston->errorString()));
    QVERIFY2(weston->launch(environment), qPrintable(weston->errorString()));
    QCOMPARE(weston->process()->state(), QProcess::Running);
    const QImage shot = weston->capture();
    const QRect covered = WaylandDesktop::silhouetteBounds(shot);

    const double twipsPerPixel = 1440.0 / dpi;
    const QSize windowSize(qRound(10140 / twipsPerPixel), qRound(6300 / twipsPerPixel));
    const QRegion outline =
        Outline::BuildOutlineRegion(1.0f, 1.0f, 0, 0, twipsPerPixel, twipsPerPixel);
    // The ledge's right end and the feet's bottom stand on the window's edges.
    const QPoint origin =
        covered.bottomRight() + QPoint(1, 1) - QPoint(windowSize.width(), windowSize.height());
    const QRect window(origin, windowSize);
    QVERIFY(shot.rect().contains(window));
    QVERIFY2(window.contains(covered), "the window covers more than its own area");

    // What the window paints, run by run, in its own pixels.
    QRegion painted;
    for (int y = window.top(); y <= window.bottom(); ++y)
        for (int x = window.left(); x <= window.right();) {
            int end = x;
            while (end <= window.right() && !WaylandDesktop::isDesktopPixel(shot.pixel(end, y)))
                ++end;
            if (end > x)
                painted += QRect(x - origin.x(), y - origin.y(), end - x, 1);
            x = end + 1;
        }
    const QString difference = outlineDifference(painted, outline, exact);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_GUILESS_MAIN(tst_WaylandShape)
#include "tst_waylandshape.moc"
