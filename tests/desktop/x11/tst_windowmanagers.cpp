// SPDX-License-Identifier: GPL-3.0-or-later
// The board under the window manager of a desktop people use (openbox,
// Xfce's xfwm4, KDE's kwin, GNOME's mutter; CIFRELIA_WINDOW_MANAGER names
// it, one run each): its look, where presses land, moving it with every
// button and every kind of click, the pad and the exit. Each test has a
// desktop and a program of its own.
#include "designcolours.h"
#include "designgeometry.h"
#include "designoutline.h"
#include "designspots.h"
#include "desktopfixture.h"
#include "outlinecompare.h"

#include <QRegion>
#include <QTest>

#include <memory>

namespace {

// Window pixels at 96 dpi.
const QRect PlayLabel = DesignGeometry::inWindow("Label4");
const QRect ExitLabel = DesignGeometry::inWindow("Label5");
const QRect ProblemText = DesignGeometry::inWindow("Label6");
const QPoint Board = DesignSpots::boardAbove("Label1");
const QPoint StrokeFrom = DesignGeometry::LowStroke.from;
const QPoint StrokeTo = DesignGeometry::LowStroke.to;
const QRect StrokeArea = DesignGeometry::LowStroke.area;
const QSize WindowSize = DesignGeometry::windowSize();

constexpr std::uint32_t Magenta = 0xff00ff;

enum class Gesture { Drag, Flick, MouseFlick, QuickClick, BusyClick };

// A compositor's soft shadow darkens the desktop evenly: magenta stays
// magenta, only dimmer. Anything else is a box or a frame.
bool magentaOrItsShadow(QRgb pixel)
{
    return qAbs(qRed(pixel) - qBlue(pixel)) <= 8 && qGreen(pixel) <= 8 && qRed(pixel) >= 0x60;
}

} // namespace

class tst_WindowManagers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void undecoratedAtItsSize();
    void desktopShowsOutsideTheSilhouette();
    void pressesOutsideReachWhatIsBehind_data();
    void pressesOutsideReachWhatIsBehind();
    void boardMovesByTheDragAndStays_data();
    void boardMovesByTheDragAndStays();
    void strokeShowsOnThePad();
    void exitEndsWithStatusZero();

private:
    // Says which window manager a message is about.
    QByteArray under(const QString &what) const
    {
        return (what + QStringLiteral(" under ") + DesktopFixture::name(m_windowManager)).toUtf8();
    }
    void play();

    DesktopFixture::WindowManager m_windowManager = DesktopFixture::WindowManager::Openbox;
    std::unique_ptr<DesktopFixture> m_desktop;
};

void tst_WindowManagers::initTestCase()
{
    QVERIFY2(DesktopFixture::windowManagerFromEnvironment(&m_windowManager),
             "CIFRELIA_WINDOW_MANAGER names no window manager this test knows");
    qInfo("window manager: %s", qPrintable(DesktopFixture::name(m_windowManager)));
}

void tst_WindowManagers::init()
{
    m_desktop = std::make_unique<DesktopFixture>();
    DesktopFixture::Options options;
    options.windowManager = m_windowManager;
    QVERIFY2(m_desktop->start(options), under(m_desktop->errorString()).constData());
    QVERIFY2(m_desktop->launch(), under(m_desktop->errorString()).constData());
}

void tst_WindowManagers::cleanup()
{
    m_desktop.reset();
}

void tst_WindowManagers::play()
{
    const QRect geometry = m_desktop->windowGeometry();
    // Where the design has it: a label elsewhere leaves the design's place
    // bare, which would pass for a label gone after the click.
    const QString playLabel = QStringLiteral("the play label, ") + DesignGeometry::named("Label4");
    const QString problemText =
        QStringLiteral("the problem text, ") + DesignGeometry::named("Label6");
    // A compositing window manager may still be fading the window in.
    QImage start;
    QVERIFY2(DesktopFixture::waitUntil(
                 [&] {
                     start = m_desktop->captureWindow();
                     return DesignColours::textPixels(start, PlayLabel) > 30;
                 },
                 5000),
             under(DesignColours::textFound(start, PlayLabel, playLabel)).constData());
    m_desktop->click(geometry.topLeft() + PlayLabel.center());
    QImage shown;
    QVERIFY2(DesktopFixture::waitUntil(
                 [&] {
                     shown = m_desktop->captureWindow();
                     return DesignColours::textPixels(shown, PlayLabel) == 0 &&
                            DesignColours::textPixels(shown, ProblemText) > 200;
                 },
                 5000),
             under(QStringLiteral("a click on play did not start the game: ") +
                   DesignColours::textFound(shown, PlayLabel, playLabel) + QStringLiteral("; ") +
                   DesignColours::textFound(shown, ProblemText, problemText))
                 .constData());
}

void tst_WindowManagers::undecoratedAtItsSize()
{
    const QRect geometry = m_desktop->windowGeometry();
    QCOMPARE(geometry.size(), WindowSize);
    QVERIFY2(m_desktop->frameGeometry() == geometry,
             under(QStringLiteral("a frame around the window")).constData());
    // The whole board is on the screen, where the window manager put it.
    QVERIFY2(QRect(QPoint(0, 0), DesktopFixture::Options().screenSize).contains(geometry),
             under(QStringLiteral("the window is off the screen")).constData());
}

void tst_WindowManagers::desktopShowsOutsideTheSilhouette()
{
    const QRect geometry = m_desktop->windowGeometry();
    m_desktop->createBackdrop(geometry.adjusted(-10, -10, 10, 10), Magenta);
    // A compositor shows it at its next frame, mutter's up to a second later.
    QVERIFY2(
        DesktopFixture::waitUntil(
            [&] {
                return (m_desktop->capture(QRect(geometry.topLeft() - QPoint(5, 5), QSize(1, 1)))
                            .pixel(0, 0) &
                        0xffffff) == Magenta;
            },
            5000),
        under(QStringLiteral("the desktop never showed the patch")).constData());

    const QRegion shape = regionOf(m_desktop->shapeRectangles());
    QVERIFY(!shape.isEmpty());
    // Read until the picture is right, or the time-out ends: a compositor on
    // a busy machine may show the patch over more than one frame, the corner
    // first.
    int hidden = 0;
    int outside = 0;
    int plain = 0;
    int foreign = 0;
    QSize size;
    DesktopFixture::waitUntil(
        [&] {
            const QImage window = m_desktop->captureWindow();
            size = window.size();
            hidden = outside = plain = foreign = 0;
            for (int y = 0; y < window.height(); ++y)
                for (int x = 0; x < window.width(); ++x) {
                    const QRgb pixel = window.pixel(x, y);
                    if (shape.contains(QPoint(x, y))) {
                        hidden += (pixel & 0xffffff) == Magenta;
                        continue;
                    }
                    ++outside;
                    plain += (pixel & 0xffffff) == Magenta;
                    foreign += !magentaOrItsShadow(pixel);
                }
            return hidden == 0 && foreign == 0 && plain > outside / 5;
        },
        5000);
    QCOMPARE(size, geometry.size());
    QVERIFY2(
        hidden == 0,
        under(QStringLiteral("%1 pixels of the board show the desktop").arg(hidden)).constData());
    QVERIFY2(foreign == 0, under(QStringLiteral("%1 pixels outside the silhouette are not "
                                                "the desktop")
                                     .arg(foreign))
                               .constData());
    // A shadow may hug the silhouette; the rest is the desktop as it is.
    QVERIFY2(plain > outside / 5,
             under(QStringLiteral("only %1 of %2 pixels outside the silhouette are the desktop")
                       .arg(plain)
                       .arg(outside))
                 .constData());
}

void tst_WindowManagers::pressesOutsideReachWhatIsBehind_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("button");
    QTest::newRow("top-left pixel, left") << QPoint(0, 0) << 1;
    using namespace DesignOutline;
    QTest::newRow("between the legs, right") << betweenTheLegs().center() << 3;
    QTest::newRow("right of the board, middle")
        << QPoint((board().right() + ledge().right() + 1) / 2, board().center().y()) << 2;
}

void tst_WindowManagers::pressesOutsideReachWhatIsBehind()
{
    QFETCH(QPoint, point);
    QFETCH(int, button);
    const QRect geometry = m_desktop->windowGeometry();
    m_desktop->click(geometry.topLeft() + point, button);
    QVERIFY2(m_desktop->backdropPressesReach(1),
             under(QStringLiteral("the click did not reach the desktop")).constData());
    m_desktop->drag(geometry.topLeft() + point, geometry.topLeft() + point + QPoint(50, -30),
                    button);
    QVERIFY(m_desktop->backdropPressesReach(2));
    QVERIFY(m_desktop->caughtUp());
    QCOMPARE(m_desktop->windowGeometry(), geometry);
    // The board itself takes its presses.
    m_desktop->click(geometry.topLeft() + Board, button);
    QCOMPARE(m_desktop->backdropPresses(), 2);
}

void tst_WindowManagers::boardMovesByTheDragAndStays_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("delta");
    const struct
    {
        const char *name;
        Gesture gesture;
        QPoint delta;
    } gestures[] = {{"drag", Gesture::Drag, {120, 70}},
                    {"flick", Gesture::Flick, {80, 40}},
                    {"flick at a mouse's pace", Gesture::MouseFlick, {80, 40}},
                    {"quick click", Gesture::QuickClick, {0, 0}},
                    {"click while busy", Gesture::BusyClick, {0, 0}}};
    const struct
    {
        const char *name;
        int button;
    } buttons[] = {{"left", 1}, {"right", 3}, {"middle", 2}};
    for (const auto &gesture : gestures)
        for (const auto &button : buttons)
            QTest::addRow("%s, %s", gesture.name, button.name)
                << gesture.gesture << button.button << gesture.delta;
}

void tst_WindowManagers::boardMovesByTheDragAndStays()
{
    QFETCH(Gesture, gesture);
    QFETCH(int, button);
    QFETCH(QPoint, delta);
    const QRect before = m_desktop->windowGeometry();
    const QPoint from = before.topLeft() + Board;
    switch (gesture) {
    case Gesture::Drag:
        m_desktop->drag(from, from + delta, button);
        break;
    case Gesture::Flick:
        m_desktop->flick(from, delta, button);
        break;
    case Gesture::MouseFlick:
        // A report every 8 ms, as a mouse sends them.
        m_desktop->flick(from, delta, button, 8);
        break;
    case Gesture::QuickClick:
        m_desktop->quickClick(from, button);
        break;
    case Gesture::BusyClick:
        m_desktop->pauseProgram(true);
        m_desktop->click(from, button);
        QTest::qSleep(100);
        m_desktop->pauseProgram(false);
        break;
    }
    // A click must not move the board: a wrong move would be done once the
    // program and the window manager have caught up.
    QVERIFY2(m_desktop->caughtUp(), under(QStringLiteral("the program or the window manager "
                                                         "stopped answering"))
                                        .constData());
    const QRect after = m_desktop->windowGeometryOnceAt(before.translated(delta));
    QVERIFY2(after == before.translated(delta),
             under(QStringLiteral("moved by (%1, %2), not by the drag's (%3, %4)")
                       .arg(after.x() - before.x())
                       .arg(after.y() - before.y())
                       .arg(delta.x())
                       .arg(delta.y()))
                 .constData());

    // Nothing holds the board to the pointer as it wanders off.
    m_desktop->moveTo(from + delta + QPoint(-200, 150));
    m_desktop->moveTo(QPoint(5, 5));
    QVERIFY2(m_desktop->caughtUp(), under(QStringLiteral("the program or the window manager "
                                                         "stopped answering"))
                                        .constData());
    QVERIFY2(m_desktop->windowGeometry() == before.translated(delta),
             under(QStringLiteral("the board follows the free pointer")).constData());

    // Nor the pointer: a click beside the window reaches the desktop, and
    // the window takes its next click as ever.
    m_desktop->click(QPoint(5, 5));
    QVERIFY2(m_desktop->backdropPressesReach(1),
             under(QStringLiteral("a click on the desktop did not reach it")).constData());
    QCOMPARE(m_desktop->windowGeometry(), before.translated(delta));
    play();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_desktop->windowGeometry(), before.translated(delta));
}

void tst_WindowManagers::strokeShowsOnThePad()
{
    play();
    if (QTest::currentTestFailed())
        return;
    const QRect geometry = m_desktop->windowGeometry();
    const QImage blank = m_desktop->captureWindow();
    QVERIFY2(DesignColours::chalkPixels(blank, StrokeArea) == 0,
             under(DesignColours::chalkFound(blank, StrokeArea,
                                             QStringLiteral("the stroke area before the stroke")))
                 .constData());
    m_desktop->drag(geometry.topLeft() + StrokeFrom, geometry.topLeft() + StrokeTo);
    const QImage drawn = m_desktop->captureWindow();
    QVERIFY2(DesignColours::chalkPixels(drawn, StrokeArea) > 100,
             under(DesignColours::chalkFound(drawn, StrokeArea, QStringLiteral("the stroke area")))
                 .constData());
    QCOMPARE(m_desktop->windowGeometry(), geometry);
}

void tst_WindowManagers::exitEndsWithStatusZero()
{
    const QRect geometry = m_desktop->windowGeometry();
    m_desktop->click(geometry.topLeft() + ExitLabel.center());
    int exitCode = -1;
    QVERIFY2(m_desktop->waitForEnd(&exitCode),
             under(QStringLiteral("the program did not end")).constData());
    QCOMPARE(exitCode, 0);
}

QTEST_GUILESS_MAIN(tst_WindowManagers)
#include "tst_windowmanagers.moc"
