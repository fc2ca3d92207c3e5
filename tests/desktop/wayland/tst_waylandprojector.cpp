// SPDX-License-Identifier: GPL-3.0-or-later
// A classroom projector: a second output at scale 2 beside the screen. The
// board dragged onto it must draw itself again at the projector's scale,
// sharp, with its silhouette and the strokes on its pad, rather than be
// blown up by the compositor from its first rendering.
#include "designcolours.h"
#include "designgeometry.h"
#include "designoutline.h"
#include "testprocesses.h"
#include "waylanddesktop.h"

#include <QTest>

namespace {

// The window at 96 dpi and places in it, in its own pixels.
const QSize WindowSize = DesignGeometry::windowSize();
const QRect PlayLabel = DesignGeometry::inWindow("Label4");
const QRect ProblemText = DesignGeometry::inWindow("Label6");
const QRect StrokeArea = DesignGeometry::WideStroke.area;
// The ledge: bare background on either screen.
const QPoint Ledge = DesignOutline::ledge().center();

// How many pixels of two pictures of one size differ by more than a
// compositor's rounding.
int differentPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            count += std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                     std::abs(qBlue(p) - qBlue(q)) > 8;
        }
    return count;
}

bool waitForQuiz(WaylandDesktop &desktop, const QRect &window, qreal scale)
{
    const QRect problem(ProblemText.topLeft() * scale, ProblemText.size() * scale);
    const QRect play(PlayLabel.topLeft() * scale, PlayLabel.size() * scale);
    return TestProcesses::waitUntil(
        [&] {
            const QImage shown = desktop.capture(window);
            return DesignColours::textPixels(shown, play) == 0 &&
                   DesignColours::textPixels(shown, problem) > 200;
        },
        5000);
}

} // namespace

class tst_WaylandProjector : public QObject
{
    Q_OBJECT

private slots:
    void boardOnTheProjectorIsDrawnAgainSharp_data();
    void boardOnTheProjectorIsDrawnAgainSharp();
};

void tst_WaylandProjector::boardOnTheProjectorIsDrawnAgainSharp_data()
{
    QTest::addColumn<QString>("desktop");
    for (const QString &desktop : WaylandDesktop::names())
        if (WaylandDesktop::create(desktop)->hasProjector())
            QTest::newRow(qPrintable(desktop)) << desktop;
}

void tst_WaylandProjector::boardOnTheProjectorIsDrawnAgainSharp()
{
    QFETCH(QString, desktop);

    // What the board looks like drawn at twice its size from the start: the
    // toolkit told to scale by 2 on a screen of scale 1.
    QImage reference;
    {
        const auto compositor = WaylandDesktop::create(desktop);
        WaylandDesktop::Options options;
        options.screenSize = QSize(1600, 1000);
        QVERIFY2(compositor->start(options), qPrintable(compositor->errorString()));
        QVERIFY2(compositor->launch({QStringLiteral("QT_SCALE_FACTOR=2")}),
                 qPrintable(compositor->errorString()));
        reference =
            compositor->capture(WaylandDesktop::windowOf(compositor->settledBoardGeometry(), 2));
    }

    const auto compositor = WaylandDesktop::create(desktop);
    WaylandDesktop::Options options;
    options.projectorScale = 2;
    QVERIFY2(compositor->start(options), qPrintable(compositor->errorString()));
    QVERIFY2(compositor->launch(), qPrintable(compositor->errorString()));
    const QRect screen = compositor->outputs().at(0);
    const QRect projector = compositor->outputs().at(1);
    const QRect onScreen = WaylandDesktop::windowOf(compositor->settledBoardGeometry());
    QVERIFY2(screen.contains(onScreen),
             qPrintable(desktop + QStringLiteral(": the board did not open on the screen")));
    const QImage blownUp = compositor->capture(onScreen).scaled(
        onScreen.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    // Onto the projector, whole.
    const QRect onProjector(projector.topLeft() + QPoint(140, 90), WindowSize);
    compositor->drag(onScreen.topLeft() + Ledge, onProjector.topLeft() + Ledge);
    compositor->moveTo(QPoint(5, 5));
    QCOMPARE(WaylandDesktop::windowOf(compositor->settledBoardGeometry()), onProjector);

    // The projector's own pixels: as sharp as the board drawn at twice its
    // size, outline and all.
    QImage shown;
    const int total = reference.width() * reference.height();
    QVERIFY2(TestProcesses::waitUntil(
                 [&] {
                     shown = compositor->capture(onProjector, 2);
                     return shown.size() == reference.size() &&
                            differentPixels(shown, reference) < total / 200;
                 },
                 5000),
             qPrintable(
                 QStringLiteral("%1: the board on the projector differs from one drawn at "
                                "scale 2 in %2 of %3 pixels")
                     .arg(desktop)
                     .arg(shown.size() == reference.size() ? differentPixels(shown, reference) : -1)
                     .arg(total)));
    // The comparison tells a blown-up picture from a sharp one.
    QVERIFY(differentPixels(blownUp, reference) > total / 50);

    // Back on the screen: play, and draw on the pad.
    compositor->drag(onProjector.topLeft() + Ledge, onScreen.topLeft() + Ledge);
    QCOMPARE(WaylandDesktop::windowOf(compositor->settledBoardGeometry()), onScreen);
    // The play label where the design has it: a label elsewhere leaves the
    // design's place bare, which would pass for a label gone after the click.
    QImage start;
    QVERIFY2(TestProcesses::waitUntil(
                 [&] {
                     start = compositor->capture(onScreen);
                     return DesignColours::textPixels(start, PlayLabel) > 30;
                 },
                 5000),
             qPrintable(desktop + QStringLiteral(": ") +
                        DesignColours::textFound(start, PlayLabel,
                                                 QStringLiteral("the play label, ") +
                                                     DesignGeometry::named("Label4"))));
    compositor->click(onScreen.topLeft() + PlayLabel.center());
    QVERIFY2(waitForQuiz(*compositor, onScreen, 1),
             qPrintable(desktop + QStringLiteral(": the click did not play: ") +
                        DesignColours::textFound(compositor->capture(onScreen), ProblemText,
                                                 QStringLiteral("the problem text, ") +
                                                     DesignGeometry::named("Label6"))));
    compositor->drag(onScreen.topLeft() + DesignGeometry::WideStroke.from,
                     onScreen.topLeft() + DesignGeometry::WideStroke.to);
    QImage drawn;
    int strokePixels = 0;
    QVERIFY2(TestProcesses::waitUntil(
                 [&] {
                     drawn = compositor->capture(onScreen);
                     strokePixels = DesignColours::chalkPixels(drawn, StrokeArea);
                     return strokePixels > 300;
                 },
                 5000),
             qPrintable(
                 desktop + QStringLiteral(": ") +
                 DesignColours::chalkFound(drawn, StrokeArea, QStringLiteral("the stroke area"))));

    // The stroke goes along to the projector, twice as long and as wide.
    compositor->drag(onScreen.topLeft() + Ledge, onProjector.topLeft() + Ledge);
    compositor->moveTo(QPoint(5, 5));
    QCOMPARE(WaylandDesktop::windowOf(compositor->settledBoardGeometry()), onProjector);
    const QRect stroke(StrokeArea.topLeft() * 2, StrokeArea.size() * 2);
    QVERIFY2(
        TestProcesses::waitUntil(
            [&] {
                return DesignColours::chalkPixels(compositor->capture(onProjector, 2), stroke) >
                       3 * strokePixels;
            },
            5000),
        qPrintable(desktop + QStringLiteral(": ") +
                   DesignColours::chalkFound(compositor->capture(onProjector, 2), stroke,
                                             QStringLiteral("the stroke area on the projector"))));
}

QTEST_GUILESS_MAIN(tst_WaylandProjector)
#include "tst_waylandprojector.moc"
