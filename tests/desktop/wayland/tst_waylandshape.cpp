// SPDX-License-Identifier: GPL-3.0-or-later
// The real program under each Wayland compositor: a mask there only says
// where input lands, so what shows outside the board's silhouette is up to
// the program's own transparency, and the compositor must add no frame or
// shadow around it.
#include "designgeometry.h"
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
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("exact");
    for (const QString &desktop : WaylandDesktop::names()) {
        const QByteArray name = desktop.toUtf8();
        if (!WaylandDesktop::installed(desktop)) {
            qInfo("%s is not installed: its row is left out", name.constData());
            continue;
        }
        QTest::addRow("%s, 96 dpi", name.constData()) << desktop << 96 << QStringList() << true;
        // Other resolutions come from the toolkit, scaling a 96-dpi window
        // (which may differ by a pixel where the outline steps), or with its
        // scaling off, from the resolution it is told. The compositors'
        // outputs stay at scale 1, so these depend on the toolkit alone:
        // one compositor shows them.
        if (desktop != QLatin1String("weston"))
            continue;
        QTest::addRow("%s, 120 dpi", name.constData())
            << desktop << 120 << QStringList{QStringLiteral("QT_SCALE_FACTOR=1.25")} << false;
        QTest::addRow("%s, 144 dpi", name.constData())
            << desktop << 144 << QStringList{QStringLiteral("QT_SCALE_FACTOR=1.5")} << false;
        QTest::addRow("%s, 120 dpi, no toolkit scaling", name.constData())
            << desktop << 120
            << QStringList{QStringLiteral("QT_ENABLE_HIGHDPI_SCALING=0"),
                           QStringLiteral("QT_FONT_DPI=120")}
            << true;
        QTest::addRow("%s, 144 dpi, no toolkit scaling", name.constData())
            << desktop << 144
            << QStringList{QStringLiteral("QT_ENABLE_HIGHDPI_SCALING=0"),
                           QStringLiteral("QT_FONT_DPI=144")}
            << true;
    }
}

void tst_WaylandShape::desktopShowsOutsideTheSilhouette()
{
    QFETCH(QString, desktop);
    QFETCH(int, dpi);
    QFETCH(QStringList, environment);
    QFETCH(bool, exact);

    const auto compositor = WaylandDesktop::create(desktop);
    QVERIFY2(compositor->start(), qPrintable(compositor->errorString()));
    QVERIFY2(compositor->launch(environment), qPrintable(compositor->errorString()));
    QCOMPARE(compositor->process()->state(), QProcess::Running);
    const QImage shot = compositor->capture();
    const QRect covered = WaylandDesktop::silhouetteBounds(shot);

    const double twipsPerPixel = 1440.0 / dpi;
    const QSize windowSize = DesignGeometry::windowSize(dpi);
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
