// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the real program's board under each Wayland compositor that lets
// a test drive its pointer, with the program native on Wayland. Where the
// board is comes from the compositor's pictures, never from the program:
// a Wayland client does not know where its window is.
#include "designgeometry.h"
#include "desktopfixture.h"
#include "outline.h"
#include "waylanddesktop.h"

#include <QRegion>
#include <QTest>

#include <csignal>

namespace {

// The window at 96 dpi and places in it, in its own pixels.
const QSize WindowSize = DesignGeometry::windowSize();
const QRect PlayLabel = DesignGeometry::inWindow("Label4");
const QRect ExitLabel = DesignGeometry::inWindow("Label5");
const QRect ProblemText = DesignGeometry::inWindow("Label6");
const QRect StrokeArea = DesignGeometry::WideStroke.area;
const QPoint BareBoard(300, 30);

// Where the window is: the ledge's right end and the feet's bottom stand on
// its edges.
QRect windowOf(const QRect &covered)
{
    if (covered.isNull())
        return {};
    return QRect(covered.bottomRight() + QPoint(1, 1) -
                     QPoint(WindowSize.width(), WindowSize.height()),
                 WindowSize);
}

QString buttonName(int button)
{
    switch (button) {
    case 2:
        return QStringLiteral("middle");
    case 3:
        return QStringLiteral("right");
    default:
        return QStringLiteral("left");
    }
}

// The compositors on this machine that a test can drive a pointer through.
QStringList pointerDesktops()
{
    QStringList desktops;
    for (const QString &desktop : WaylandDesktop::names()) {
        if (!WaylandDesktop::installed(desktop))
            qInfo("%s is not installed: its rows are left out", qPrintable(desktop));
        else if (WaylandDesktop::create(desktop)->hasPointer())
            desktops.append(desktop);
    }
    return desktops;
}

// Every compositor there is a test pointer for, by button.
void addButtonRows(const QStringList &desktops)
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("moves");
    for (const QString &desktop : desktops) {
        for (int button : {1, 3, 2}) {
            // mutter ends a client's move only on the release of button 1
            // or of its resize button, so the program starts none there for
            // another button: that button does not move the board.
            const bool moves = button == 1 || desktop != QLatin1String("mutter");
            QTest::addRow("%s, %s", qPrintable(desktop), qPrintable(buttonName(button)))
                << desktop << button << moves;
        }
    }
}

void addDesktopRows(const QStringList &desktops)
{
    QTest::addColumn<QString>("desktop");
    for (const QString &desktop : desktops)
        QTest::newRow(qPrintable(desktop)) << desktop;
}

} // namespace

class tst_WaylandMove : public QObject
{
    Q_OBJECT

private slots:
    void dragMovesTheBoardByItsDistance_data() { rows(&addButtonRows); }
    void dragMovesTheBoardByItsDistance();
    void quickAndBusyClicksNeverStick_data() { rows(&addButtonRows); }
    void quickAndBusyClicksNeverStick();
    void flickMovesTheWholeWay_data() { rows(&addButtonRows); }
    void flickMovesTheWholeWay();
    void clickOutsideTheSilhouetteReachesTheWindowBehind_data() { rows(&addDesktopRows); }
    void clickOutsideTheSilhouetteReachesTheWindowBehind();
    void strokeOnThePad_data() { rows(&addDesktopRows); }
    void strokeOnThePad();
    void exitEndsTheProgram_data() { rows(&addDesktopRows); }
    void exitEndsTheProgram();

private:
    // The rows for the compositors there are, or none with the test skipped.
    void rows(void (*add)(const QStringList &))
    {
        const QStringList desktops = pointerDesktops();
        if (desktops.isEmpty())
            QSKIP("no compositor to run it under is installed");
        add(desktops);
    }
    // Starts the compositor and the program; the board's window, or null.
    std::unique_ptr<WaylandDesktop> start(const QString &desktop);
    QRect window(const WaylandDesktop &desktop) const { return windowOf(desktop.boardGeometry()); }
    bool play(WaylandDesktop &desktop);
};

std::unique_ptr<WaylandDesktop> tst_WaylandMove::start(const QString &name)
{
    auto desktop = WaylandDesktop::create(name);
    if (!desktop->start()) {
        qWarning("%s", qPrintable(desktop->errorString()));
        return nullptr;
    }
    if (!desktop->launch()) {
        qWarning("%s", qPrintable(desktop->errorString()));
        return nullptr;
    }
    return desktop;
}

bool tst_WaylandMove::play(WaylandDesktop &desktop)
{
    const QRect at = window(desktop);
    desktop.click(at.topLeft() + PlayLabel.center());
    return DesktopFixture::waitUntil(
        [&] {
            const QImage shown = desktop.capture(at);
            return DesktopFixture::textPixels(shown, PlayLabel) == 0 &&
                   DesktopFixture::textPixels(shown, ProblemText) > 200;
        },
        5000);
}

void tst_WaylandMove::dragMovesTheBoardByItsDistance()
{
    QFETCH(QString, desktop);
    QFETCH(int, button);
    QFETCH(bool, moves);

    const auto compositor = start(desktop);
    QVERIFY2(compositor, qPrintable(desktop + QStringLiteral(": did not start")));
    const QRect before = window(*compositor);
    QVERIFY2(!before.isNull(), qPrintable(desktop + QStringLiteral(": no board on the screen")));
    const QPoint delta(120, 70);
    const QRect expected = moves ? before.translated(delta) : before;

    compositor->drag(before.topLeft() + BareBoard, before.topLeft() + BareBoard + delta, button);
    QCOMPARE(window(*compositor), expected);

    // It stays where it was left while the pointer wanders off.
    compositor->moveTo(expected.topLeft() + BareBoard + QPoint(-200, 150));
    compositor->settle(200);
    compositor->moveTo(QPoint(5, 5));
    compositor->settle(200);
    QCOMPARE(window(*compositor), expected);

    // Nothing holds the pointer: the board takes its next click as ever.
    QVERIFY2(play(*compositor), qPrintable(desktop + QStringLiteral(": the click did not play")));
    QCOMPARE(window(*compositor), expected);
}

void tst_WaylandMove::quickAndBusyClicksNeverStick()
{
    QFETCH(QString, desktop);
    QFETCH(int, button);

    const auto compositor = start(desktop);
    QVERIFY2(compositor, qPrintable(desktop + QStringLiteral(": did not start")));
    const QRect before = window(*compositor);
    QVERIFY(!before.isNull());

    // Press and release go out together, before the program has seen either.
    for (const QPoint &at : {BareBoard, QPoint(600, 60), QPoint(300, 346)}) {
        compositor->moveTo(before.topLeft() + at);
        compositor->settle(50);
        compositor->press(button);
        compositor->release(button);
        compositor->settle(100);
        compositor->moveTo(before.topLeft() + at + QPoint(90, 60));
        compositor->settle(200);
        QCOMPARE(window(*compositor), before);
    }
    // A click while the program is busy, as on a slow school machine: both
    // wait for it.
    compositor->moveTo(before.topLeft() + BareBoard);
    compositor->settle(50);
    const auto program = pid_t(compositor->process()->processId());
    ::kill(program, SIGSTOP);
    compositor->press(button);
    compositor->settle(20);
    compositor->release(button);
    compositor->settle(100);
    ::kill(program, SIGCONT);
    compositor->settle(200);
    compositor->moveTo(before.topLeft() + BareBoard + QPoint(90, 60));
    compositor->settle(200);
    QCOMPARE(window(*compositor), before);

    QVERIFY2(play(*compositor), qPrintable(desktop + QStringLiteral(": the click did not play")));
}

void tst_WaylandMove::flickMovesTheWholeWay()
{
    QFETCH(QString, desktop);
    QFETCH(int, button);
    QFETCH(bool, moves);

    const auto compositor = start(desktop);
    QVERIFY2(compositor, qPrintable(desktop + QStringLiteral(": did not start")));
    const QRect before = window(*compositor);
    QVERIFY(!before.isNull());

    // Four quick jumps of the pointer between press and release, as a mouse
    // reports them, every 8 ms. A compositor's move carries the window from
    // where the pointer is when the move begins, so a gesture that ends
    // before the press has even reached the program cannot move it at all.
    const QPoint from = before.topLeft() + BareBoard;
    compositor->moveTo(from);
    compositor->settle(50);
    compositor->press(button);
    for (int i = 1; i <= 4; ++i) {
        compositor->settle(8);
        compositor->moveTo(from + QPoint(20, 10) * i);
    }
    compositor->settle(8);
    compositor->release(button);
    compositor->settle(300);
    QCOMPARE(window(*compositor), moves ? before.translated(80, 40) : before);
}

void tst_WaylandMove::clickOutsideTheSilhouetteReachesTheWindowBehind()
{
    QFETCH(QString, desktop);

    const auto compositor = WaylandDesktop::create(desktop);
    QVERIFY2(compositor->start(), qPrintable(compositor->errorString()));
    // What the compositor does with any window's input region, before the board's.
    const bool honoured = compositor->honoursInputRegions();
    QVERIFY2(compositor->launch(), qPrintable(compositor->errorString()));
    const QRect before = window(*compositor);
    QVERIFY(!before.isNull());
    // Between the feet, inside the window's box.
    const QPoint between(340, 410);
    QVERIFY(!Outline::BuildOutlineRegion(1.0f, 1.0f, 0, 0, 15, 15).contains(between));

    const int presses = compositor->backdropPresses();
    compositor->click(before.topLeft() + between);
    if (!honoured)
        QEXPECT_FAIL("", "this compositor takes the whole box of a window for its input region",
                     Continue);
    QVERIFY2(DesktopFixture::waitUntil([&] { return compositor->backdropPresses() == presses + 1; },
                                       2000),
             qPrintable(desktop + QStringLiteral(": the click never reached the window behind")));
}

void tst_WaylandMove::strokeOnThePad()
{
    QFETCH(QString, desktop);

    const auto compositor = start(desktop);
    QVERIFY2(compositor, qPrintable(desktop + QStringLiteral(": did not start")));
    QVERIFY2(play(*compositor), qPrintable(desktop + QStringLiteral(": the click did not play")));
    const QRect at = window(*compositor);
    QVERIFY2(DesktopFixture::chalkPixels(compositor->capture(at), StrokeArea) == 0,
             qPrintable(DesktopFixture::chalkFound(compositor->capture(at), StrokeArea,
                                                   QStringLiteral("the stroke area before"))));

    compositor->drag(at.topLeft() + DesignGeometry::WideStroke.from,
                     at.topLeft() + DesignGeometry::WideStroke.to);
    // A chalk line three pixels wide across the area, and the board stays.
    const QImage drawn = compositor->capture(at);
    QVERIFY2(DesktopFixture::chalkPixels(drawn, StrokeArea) > 300,
             qPrintable(
                 desktop + QStringLiteral(": ") +
                 DesktopFixture::chalkFound(drawn, StrokeArea, QStringLiteral("the stroke area"))));
    QCOMPARE(window(*compositor), at);
}

void tst_WaylandMove::exitEndsTheProgram()
{
    QFETCH(QString, desktop);

    const auto compositor = start(desktop);
    QVERIFY2(compositor, qPrintable(desktop + QStringLiteral(": did not start")));
    const QRect at = window(*compositor);
    compositor->click(at.topLeft() + ExitLabel.center());
    int status = -1;
    QVERIFY2(compositor->waitForExit(5000, &status),
             qPrintable(desktop + QStringLiteral(": the program did not end")));
    QCOMPARE(status, 0);
}

QTEST_GUILESS_MAIN(tst_WaylandMove)
#include "tst_waylandmove.moc"
