// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the real program's board under each Wayland compositor that lets
// a test drive its pointer, with the program native on Wayland. Where the
// board is comes from the compositor's pictures, never from the program:
// a Wayland client does not know where its window is.
#include "desktopfixture.h"
#include "outline.h"
#include "waylanddesktop.h"
#include "waylandlog.h"

#include <QRegion>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// The window at 96 dpi and places in it, in its own pixels.
const QSize WindowSize(676, 420);
const QRect PlayLabel(248, 175, 91, 38);
const QRect ExitLabel(368, 175, 77, 38);
const QRect ProblemText(48, 16, 601, 81);
const QRect StrokeArea(140, 250, 330, 60);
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

// Every compositor there is a test pointer for, by button.
void addButtonRows()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("moves");
    for (const QString &desktop : WaylandDesktop::names()) {
        if (!WaylandDesktop::create(desktop)->hasPointer())
            continue;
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

void addDesktopRows()
{
    QTest::addColumn<QString>("desktop");
    for (const QString &desktop : WaylandDesktop::names())
        if (WaylandDesktop::create(desktop)->hasPointer())
            QTest::newRow(qPrintable(desktop)) << desktop;
}

} // namespace

class tst_WaylandMove : public QObject
{
    Q_OBJECT

private slots:
    void dragMovesTheBoardByItsDistance_data() { addButtonRows(); }
    void dragMovesTheBoardByItsDistance();
    void quickAndBusyClicksNeverStick_data() { addButtonRows(); }
    void quickAndBusyClicksNeverStick();
    void flickMovesTheWholeWay_data() { addButtonRows(); }
    void flickMovesTheWholeWay();
    void clickOutsideTheSilhouetteReachesTheWindowBehind_data() { addDesktopRows(); }
    void clickOutsideTheSilhouetteReachesTheWindowBehind();
    void strokeOnThePad_data() { addDesktopRows(); }
    void strokeOnThePad();
    void exitEndsTheProgram_data() { addDesktopRows(); }
    void exitEndsTheProgram();

private:
    // Starts the compositor and the program; the board's window, or null.
    std::unique_ptr<WaylandDesktop> start(const QString &desktop);
    // Where the board has come to rest.
    QRect window(const WaylandDesktop &desktop) const
    {
        return windowOf(desktop.settledBoardGeometry());
    }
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
            return DesktopFixture::whitePixels(shown, PlayLabel) == 0 &&
                   DesktopFixture::whitePixels(shown, ProblemText) > 200;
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

    // The program's Wayland library logs when the press reached it and when
    // it asked for the move.
    QTemporaryDir logDir;
    const QString log = logDir.filePath(QStringLiteral("program.log"));
    auto compositor = WaylandDesktop::create(desktop);
    QVERIFY2(compositor->start(), qPrintable(compositor->errorString()));
    QVERIFY2(compositor->launch({QStringLiteral("WAYLAND_DEBUG=client")}, log),
             qPrintable(compositor->errorString()));
    const QRect before = window(*compositor);
    QVERIFY(!before.isNull());

    // Four quick jumps of the pointer between press and release, as a mouse
    // reports them, every 8 ms.
    const QPoint step(20, 10);
    const QPoint from = before.topLeft() + BareBoard;
    compositor->moveTo(from);
    compositor->settle(50);
    const double pressed = WaylandLog::now();
    compositor->press(button);
    QList<double> jumps;
    for (int i = 1; i <= 4; ++i) {
        compositor->settle(8);
        jumps.append(WaylandLog::now());
        compositor->moveTo(from + step * i);
    }
    compositor->settle(8);
    compositor->release(button);
    const QRect after = window(*compositor);

    const QList<WaylandLog::Press> presses = WaylandLog::presses(log);
    QVERIFY2(presses.size() == 1, "the program's log holds no press");
    const WaylandLog::Press press = presses.constFirst();
    if (!moves) {
        QVERIFY2(press.moveAsked < 0, "the program asked for a move");
        QCOMPARE(after, before);
        return;
    }
    QVERIFY2(press.moveAsked >= 0, qPrintable(desktop + QStringLiteral(": no move began")));

    // A compositor's move carries the window from where the pointer is when
    // the move begins: a jump it handles before the program's request leaves
    // the board short by that jump, and nothing the program does gets it
    // back. So may every jump sent before the request left the program, and
    // the next, which the compositor may read first; no other.
    qsizetype excused = 0;
    while (excused < jumps.size() && WaylandLog::span(jumps.at(excused), press.moveAsked) > 0)
        ++excused;
    excused = std::min(excused + 1, jumps.size());
    const QPoint moved = after.topLeft() - before.topLeft();
    qsizetype lost = 0;
    // Whole jumps, to the pixel a compositor may round the pointer's place to.
    const auto near = [](const QPoint &a, const QPoint &b) {
        return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
    };
    while (lost <= jumps.size() && !near(moved, step * int(jumps.size() - lost)))
        ++lost;
    qInfo("%s: the press reached the program %.1f ms after it was sent, its move request left "
          "%.1f ms later, after %d motion(s); %lld jump(s) had gone before it; the board moved "
          "(%d, %d): %s",
          qPrintable(desktop), WaylandLog::span(pressed, press.seen),
          WaylandLog::span(press.seen, press.moveAsked), press.motionsBefore,
          static_cast<long long>(excused - 1), moved.x(), moved.y(),
          lost == 0         ? "the whole way"
          : lost <= excused ? "short by the jumps the compositor had before the move began"
                            : "short");
    QVERIFY2(after.size() == before.size() && lost <= excused,
             qPrintable(QStringLiteral("%1: moved by (%2, %3) of the flick's (80, 40), "
                                       "%4 jump(s) sent before the move began")
                            .arg(desktop)
                            .arg(moved.x())
                            .arg(moved.y())
                            .arg(excused - 1)));
}

void tst_WaylandMove::clickOutsideTheSilhouetteReachesTheWindowBehind()
{
    QFETCH(QString, desktop);

    const auto compositor = start(desktop);
    QVERIFY2(compositor, qPrintable(desktop + QStringLiteral(": did not start")));
    const QRect before = window(*compositor);
    QVERIFY(!before.isNull());
    // Between the feet, inside the window's box.
    const QPoint between(340, 410);
    QVERIFY(!Outline::BuildOutlineRegion(1.0f, 1.0f, 0, 0, 15, 15).contains(between));

    const int presses = compositor->backdropPresses();
    compositor->click(before.topLeft() + between);
    if (desktop == QLatin1String("sway"))
        QEXPECT_FAIL("", "sway 1.7 takes the whole box of a window for its input region", Continue);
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
    QCOMPARE(DesktopFixture::whitePixels(compositor->capture(at), StrokeArea), 0);

    compositor->drag(at.topLeft() + StrokeArea.topLeft() + QPoint(10, 10),
                     at.topLeft() + StrokeArea.bottomRight() - QPoint(10, 10));
    // A chalk line three pixels wide across the area, and the board stays.
    QVERIFY2(
        DesktopFixture::waitUntil(
            [&] { return DesktopFixture::whitePixels(compositor->capture(at), StrokeArea) > 300; },
            5000),
        qPrintable(desktop + QStringLiteral(": no stroke on the pad")));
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
