// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the real program's board under each Wayland compositor that lets
// a test drive its pointer, with the program native on Wayland. Where the
// board is comes from the compositor's pictures, never from the program:
// a Wayland client does not know where its window is.
#include "designcolours.h"
#include "designgeometry.h"
#include "designoutline.h"
#include "designspots.h"
#include "outline.h"
#include "testprocesses.h"
#include "waylanddesktop.h"
#include "waylandlog.h"

#include <QFile>
#include <QRegion>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// The window at 96 dpi and places in it, in its own pixels.
const QRect PlayLabel = DesignGeometry::inWindow("Label4");
const QRect ExitLabel = DesignGeometry::inWindow("Label5");
const QRect ProblemText = DesignGeometry::inWindow("Label6");
const QRect StrokeArea = DesignGeometry::WideStroke.area;
// Bare board on the start screen: above the title, at its right end, below
// it, and below the exit label; and the ledge.
const QPoint BareBoard = DesignSpots::boardAbove("Label1");
const QPoint BareBoardRight(DesignSpots::afterTheText("Label1").x(), BareBoard.y());
const QPoint BelowTheTitle = DesignSpots::boardBetween("Label1", "Label3");
const QPoint LowBoard = DesignSpots::boardBelow("Label5");
const QPoint Ledge = DesignOutline::ledge().center();
const QPoint OnTheTitle = DesignGeometry::centre("Label1");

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

// A press, the pointer's jumps, the release, and when each went out, on
// the clock of the program's Wayland log.
struct Gesture
{
    QPoint from;
    QList<QPoint> points;
    double pressed = 0;
    QList<double> jumps;
    double released = 0;
};

// Presses at from, waits holdMs, jumps to each point intervalMs apart, waits
// intervalMs and lets go.
Gesture perform(WaylandDesktop &desktop, const QPoint &from, const QList<QPoint> &points,
                int button, int holdMs, int intervalMs)
{
    Gesture gesture{from, points, 0, {}, 0};
    desktop.moveTo(from);
    desktop.settle(50);
    gesture.pressed = WaylandLog::now();
    desktop.press(button);
    desktop.settle(holdMs);
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i > 0)
            desktop.settle(intervalMs);
        gesture.jumps.append(WaylandLog::now());
        desktop.moveTo(points.at(i));
    }
    desktop.settle(intervalMs);
    gesture.released = WaylandLog::now();
    desktop.release(button);
    return gesture;
}

// The longest the program may take from a press it was handed to its move
// request. It takes 0.1 to 0.2 ms (median), at most 5 ms seen with every core
// busy; twice that leaves room for a busy machine and is still about one
// report of a mouse (8 ms), the most a flick may lose to the program.
constexpr double MoveDelayBoundMs = 10;

// How a gesture went, as the program's log tells it, and what it told.
struct Verdict
{
    enum {
        // Moved (or not) as it must have for what the program saw.
        AsItMust,
        // Over before its press reached the program: a quick click, which
        // moves nothing and says nothing of how soon the program asks.
        QuickClick,
        Wrong,
    } seen = Wrong;
    QString said;
};

// Whether the board moved as it must have, from what the program saw of the
// gesture (the log's press at index press). The program must ask for the
// move within MoveDelayBoundMs of the press reaching it. A compositor's move
// carries the window from where the pointer is when the move begins: a jump
// it handles before the program's request leaves the board short by that
// jump, and nothing the program does gets it back. So a jump may be lost
// only if it went out before the press reached the program (the platform's
// delay) or in the bounded time the program took to ask; and the next, which
// the compositor may read first; no other.
Verdict movedAsSeen(const QString &desktop, const Gesture &gesture, const QString &log,
                    qsizetype press, const QPoint &moved, bool moves)
{
    const auto told = [&](decltype(Verdict::seen) seen, const QString &said) {
        const Verdict verdict{seen, desktop + QStringLiteral(": ") + said};
        qInfo("%s", qPrintable(verdict.said));
        return verdict;
    };
    const QString board = QStringLiteral("the board moved (%1, %2)").arg(moved.x()).arg(moved.y());
    const QList<WaylandLog::Press> presses = WaylandLog::presses(log);
    if (!moves) {
        const bool asked = press < presses.size() && presses.at(press).moveAsked >= 0;
        return told(
            !asked && moved.isNull() ? Verdict::AsItMust : Verdict::Wrong,
            QStringLiteral("no move for this button, %1; %2")
                .arg(asked ? QStringLiteral("one asked") : QStringLiteral("none asked"), board));
    }
    if (press >= presses.size())
        return told(Verdict::Wrong, QStringLiteral("the program's log holds no press for the "
                                                   "gesture; %1")
                                        .arg(board));
    const WaylandLog::Press seen = presses.at(press);
    const QString reached = QStringLiteral("the press reached the program %1 ms after it was sent")
                                .arg(WaylandLog::span(gesture.pressed, seen.seen), 0, 'f', 1);
    if (seen.moveAsked < 0) {
        const bool quick = WaylandLog::span(gesture.released, seen.seen) > 0;
        return told(!moved.isNull() ? Verdict::Wrong
                    : quick         ? Verdict::QuickClick
                                    : Verdict::Wrong,
                    QStringLiteral("%1, %2, and no move began; %3")
                        .arg(reached,
                             quick ? QStringLiteral("after the release had gone: a quick click")
                                   : QStringLiteral("before the release"),
                             board));
    }
    const double delay = seen.moveDelay();
    const bool slow = delay > MoveDelayBoundMs;
    qsizetype excused = 0;
    while (excused < gesture.jumps.size() &&
           WaylandLog::span(gesture.jumps.at(excused), seen.moveAsked) > 0)
        ++excused;
    const qsizetype sentBefore = excused;
    excused = std::min(excused + 1, gesture.jumps.size());
    // Whole jumps lost, to the pixel a compositor may round the pointer's place to.
    const QPoint end = gesture.points.constLast();
    qsizetype lost = 0;
    for (; lost <= gesture.points.size(); ++lost) {
        const QPoint start = lost == 0 ? gesture.from : gesture.points.at(lost - 1);
        const QPoint want = end - start;
        if (std::abs(moved.x() - want.x()) <= 1 && std::abs(moved.y() - want.y()) <= 1)
            break;
    }
    return told(
        !slow && lost <= excused ? Verdict::AsItMust : Verdict::Wrong,
        QStringLiteral("%1, its move request left %2 ms later%3, after %4 motion(s), "
                       "with %5 jump(s) sent before it; %6: %7")
            .arg(reached, QString::number(delay, 'f', 1),
                 slow ? QStringLiteral(", more than the %1 ms the program may take")
                            .arg(MoveDelayBoundMs)
                      : QString(),
                 QString::number(seen.motionsBefore), QString::number(sentBefore), board,
                 lost == 0 ? QStringLiteral("the whole way")
                 : lost <= excused
                     ? QStringLiteral("short by the jumps the compositor had before the move began")
                     : QStringLiteral("short")));
}

} // namespace

class tst_WaylandMove : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_logDir = std::make_unique<QTemporaryDir>();
        m_log = m_logDir->filePath(QStringLiteral("program.log"));
    }
    // A failed test's program log is kept, for what it saw.
    void cleanup()
    {
        if (QTest::currentTestFailed()) {
            m_logDir->setAutoRemove(false);
            qInfo("the program's log is kept: %s", qPrintable(m_log));
        }
    }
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
    // Starts the compositor and the program, logging to m_log; null on failure.
    std::unique_ptr<WaylandDesktop> start(const QString &desktop);
    // Where the board has come to rest.
    QRect window(const WaylandDesktop &desktop) const
    {
        const QRect at = WaylandDesktop::windowOf(desktop.settledBoardGeometry());
        if (at.isNull() && desktop.process())
            qWarning("no board on the screen; the program %s",
                     desktop.process()->state() == QProcess::Running
                         ? "runs"
                         : qPrintable(QStringLiteral("has ended with status %1")
                                          .arg(desktop.process()->exitCode())));
        return at;
    }
    // Where the board has come to rest after a gesture that should leave it
    // at hoped: a compositor on a busy machine may still be carrying it when
    // two pictures in a row first agree, so it is given the time to get
    // there; where it never does, wherever it settled.
    QRect windowAfter(const WaylandDesktop &desktop, const QRect &hoped) const
    {
        QRect at;
        if (TestProcesses::waitUntil(
                [&] {
                    at = WaylandDesktop::windowOf(desktop.boardGeometry());
                    return at == hoped;
                },
                3000))
            return at;
        return window(desktop);
    }
    // Sends the pointer to a place on the board (window coordinates) and
    // waits until the program is handed it there: the compositor has then
    // handled all input sent before. Where a move of the compositor's still
    // held the pointer, the board would follow it to that place, which a
    // look at the board then shows. (The button may still be down as the
    // program was told: mutter 43, asked for a move for a press whose
    // release it has not yet read, ends that move on the release and hands
    // the program neither the release nor a leave.)
    bool freePointerReaches(WaylandDesktop &desktop, const QRect &window, const QPoint &at) const;
    // As freePointerReaches, and waits until the program is done with the
    // pointer's coming there, so that a press then finds it idle. The toolkit
    // loads the pointer's shape when the pointer first enters the board, for
    // tens of milliseconds on a busy machine: a press handed to it straight
    // after waits out others' turns on the processor before the program can
    // ask for its move. A motion is handed on only once the entering has been
    // handled.
    bool pointerRestsAt(WaylandDesktop &desktop, const QRect &window, const QPoint &at) const
    {
        return freePointerReaches(desktop, window, at + QPoint(4, 0)) &&
               freePointerReaches(desktop, window, at);
    }
    // Clicks play once the program has the pointer over it, and waits for
    // the first problem.
    bool play(WaylandDesktop &desktop) const;
    // What the program was handed of the pointer, for a failure's message.
    QString seen() const;

    // Each test's program logs its Wayland traffic here: when a press and
    // its release reached it, the motions it was handed, when it asked for
    // a move.
    std::unique_ptr<QTemporaryDir> m_logDir;
    QString m_log;
};

std::unique_ptr<WaylandDesktop> tst_WaylandMove::start(const QString &name)
{
    auto desktop = WaylandDesktop::create(name);
    if (!desktop->start()) {
        qWarning("%s", qPrintable(desktop->errorString()));
        return nullptr;
    }
    if (!desktop->launch({QStringLiteral("WAYLAND_DEBUG=client")}, m_log)) {
        qWarning("%s", qPrintable(desktop->errorString()));
        return nullptr;
    }
    return desktop;
}

bool tst_WaylandMove::freePointerReaches(WaylandDesktop &desktop, const QRect &window,
                                         const QPoint &at) const
{
    desktop.moveTo(window.topLeft() + at);
    return TestProcesses::waitUntil(
        [&] {
            const QList<WaylandLog::Motion> motions = WaylandLog::motions(m_log);
            return !motions.isEmpty() &&
                   (motions.constLast().at - QPointF(at)).manhattanLength() <= 2;
        },
        5000);
}

QString tst_WaylandMove::seen() const
{
    const QList<WaylandLog::Press> presses = WaylandLog::presses(m_log);
    const QList<WaylandLog::Motion> motions = WaylandLog::motions(m_log);
    QString last = QStringLiteral("none");
    if (!motions.isEmpty()) {
        const WaylandLog::Motion &motion = motions.constLast();
        last = QStringLiteral("(%1, %2)%3")
                   .arg(motion.at.x())
                   .arg(motion.at.y())
                   .arg(motion.buttonDown ? QStringLiteral(" with a button down") : QString());
    }
    QString press = QStringLiteral("none");
    if (!presses.isEmpty()) {
        const WaylandLog::Press &p = presses.constLast();
        press = p.moveAsked >= 0  ? QStringLiteral("a move asked for it")
                : p.released >= 0 ? QStringLiteral("released")
                                  : QStringLiteral("not released");
    }
    return QStringLiteral("the program was handed %1 press(es), the last %2; the pointer's last "
                          "place there %3")
        .arg(presses.size())
        .arg(press, last);
}

bool tst_WaylandMove::play(WaylandDesktop &desktop) const
{
    const QRect at = window(desktop);
    // Where the design has it: a label elsewhere leaves the design's place
    // bare, which would pass for a label gone after the click.
    const QString playLabel = QStringLiteral("the play label, ") + DesignGeometry::named("Label4");
    // A compositor may still be fading the window in.
    QImage start;
    if (!TestProcesses::waitUntil(
            [&] {
                start = desktop.capture(at);
                return DesignColours::textPixels(start, PlayLabel) > 30;
            },
            5000)) {
        qWarning("%s", qPrintable(DesignColours::textFound(start, PlayLabel, playLabel)));
        return false;
    }
    if (!freePointerReaches(desktop, at, PlayLabel.center()))
        qWarning("the pointer never reached play: %s", qPrintable(seen()));
    desktop.click(at.topLeft() + PlayLabel.center());
    QImage shown;
    const bool played = TestProcesses::waitUntil(
        [&] {
            shown = desktop.capture(at);
            return DesignColours::textPixels(shown, PlayLabel) == 0 &&
                   DesignColours::textPixels(shown, ProblemText) > 200;
        },
        5000);
    if (!played)
        qWarning("the click on play did not play: %s; %s; %s",
                 qPrintable(DesignColours::textFound(shown, PlayLabel, playLabel)),
                 qPrintable(DesignColours::textFound(shown, ProblemText,
                                                     QStringLiteral("the problem text, ") +
                                                         DesignGeometry::named("Label6"))),
                 qPrintable(seen()));
    return played;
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

    QVERIFY2(pointerRestsAt(*compositor, before, BareBoard), qPrintable(seen()));
    // Twelve steps of 20 ms, as a hand drags.
    const QPoint from = before.topLeft() + BareBoard, delta(120, 70);
    QList<QPoint> points;
    for (int i = 1; i <= 12; ++i)
        points.append(from + delta * i / 12);
    const Gesture drag = perform(*compositor, from, points, button, 80, 20);
    const QRect expected = windowAfter(*compositor, moves ? before.translated(delta) : before);
    QVERIFY2(expected.size() == before.size(),
             qPrintable(desktop + QStringLiteral(": the board changed its size in the drag")));
    const Verdict dragged =
        movedAsSeen(desktop, drag, m_log, 0, expected.topLeft() - before.topLeft(), moves);
    QVERIFY2(dragged.seen == Verdict::AsItMust,
             qPrintable(QStringLiteral("the drag of (120, 70): ") + dragged.said));

    // The move is over: the pointer is the program's again, free, and the
    // board stays where it was left while the pointer wanders on and off it.
    QVERIFY2(freePointerReaches(*compositor, expected, LowBoard),
             qPrintable(desktop +
                        QStringLiteral(": the pointer never reached the program after the "
                                       "drag; ") +
                        seen()));
    compositor->moveTo(QPoint(5, 5));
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

    // Press and release go out together, before the program has seen either;
    // then the pointer goes on, as a hand does. Each click must reach the
    // program and leave the pointer free and the board where it was.
    struct Click
    {
        QPoint at, then;
    };
    qsizetype presses = 0;
    for (const Click &click : {Click{BareBoard, OnTheTitle}, Click{BareBoardRight, BelowTheTitle},
                               Click{Ledge, LowBoard}}) {
        QVERIFY2(freePointerReaches(*compositor, before, click.at), qPrintable(seen()));
        compositor->press(button);
        compositor->release(button);
        QVERIFY2(freePointerReaches(*compositor, before, click.then),
                 qPrintable(desktop +
                            QStringLiteral(": the pointer never reached the program after "
                                           "a quick click; ") +
                            seen()));
        QCOMPARE(WaylandLog::presses(m_log).size(), ++presses);
        QCOMPARE(window(*compositor), before);
    }
    // A click while the program is busy, as on a slow school machine: both
    // wait for it, for longer than a click lasts.
    QVERIFY2(freePointerReaches(*compositor, before, BareBoard), qPrintable(seen()));
    const auto program = pid_t(compositor->process()->processId());
    ::kill(program, SIGSTOP);
    compositor->press(button);
    compositor->settle(20);
    compositor->release(button);
    compositor->settle(100);
    ::kill(program, SIGCONT);
    QVERIFY2(freePointerReaches(*compositor, before, OnTheTitle),
             qPrintable(desktop +
                        QStringLiteral(": the pointer never reached the program after a "
                                       "busy click; ") +
                        seen()));
    QCOMPARE(WaylandLog::presses(m_log).size(), ++presses);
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
    // reports them, every 8 ms. A flick whose press reached the program only
    // after its release went out came as a quick click and tells nothing of
    // the move; it is flicked again, a few times at most.
    const QPoint step(20, 10);
    for (qsizetype press = 0; press < 3; ++press) {
        // The pointer is free and the board where it was.
        QVERIFY2(pointerRestsAt(*compositor, before, BareBoard), qPrintable(seen()));
        const QPoint from = before.topLeft() + BareBoard;
        const Gesture flick =
            perform(*compositor, from,
                    {from + step, from + step * 2, from + step * 3, from + step * 4}, button, 8, 8);
        const QRect after = windowAfter(*compositor, moves ? before.translated(step * 4) : before);
        QVERIFY2(after.size() == before.size(),
                 qPrintable(desktop + QStringLiteral(": the board changed its size in the flick")));
        const Verdict flicked =
            movedAsSeen(desktop, flick, m_log, press, after.topLeft() - before.topLeft(), moves);
        QVERIFY2(flicked.seen != Verdict::Wrong,
                 qPrintable(QStringLiteral("the flick of (80, 40): ") + flicked.said));
        if (flicked.seen == Verdict::AsItMust)
            return;
    }
    qInfo("%s: every flick's press reached the program after its release", qPrintable(desktop));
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
    QVERIFY2(TestProcesses::waitUntil([&] { return compositor->backdropPresses() == presses + 1; },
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
    QVERIFY2(DesignColours::chalkPixels(compositor->capture(at), StrokeArea) == 0,
             qPrintable(DesignColours::chalkFound(compositor->capture(at), StrokeArea,
                                                  QStringLiteral("the stroke area before"))));

    QVERIFY2(freePointerReaches(*compositor, at, DesignGeometry::WideStroke.from),
             qPrintable(seen()));
    compositor->drag(at.topLeft() + DesignGeometry::WideStroke.from,
                     at.topLeft() + DesignGeometry::WideStroke.to);
    // A chalk line three pixels wide across the area, and the board stays.
    QImage drawn;
    QVERIFY2(TestProcesses::waitUntil(
                 [&] {
                     drawn = compositor->capture(at);
                     return DesignColours::chalkPixels(drawn, StrokeArea) > 300;
                 },
                 5000),
             qPrintable(
                 desktop + QStringLiteral(": ") +
                 DesignColours::chalkFound(drawn, StrokeArea, QStringLiteral("the stroke area"))));
    QCOMPARE(window(*compositor), at);
}

void tst_WaylandMove::exitEndsTheProgram()
{
    QFETCH(QString, desktop);

    const auto compositor = start(desktop);
    QVERIFY2(compositor, qPrintable(desktop + QStringLiteral(": did not start")));
    const QRect at = window(*compositor);
    // The click goes once the program has been handed the pointer there,
    // however late a busy compositor hands it on.
    QVERIFY2(freePointerReaches(*compositor, at, ExitLabel.center()), qPrintable(seen()));
    compositor->click(at.topLeft() + ExitLabel.center());
    int status = -1;
    QVERIFY2(compositor->waitForEnd(&status),
             qPrintable(desktop + QStringLiteral(": the program did not end")));
    QCOMPARE(status, 0);
    QFile log(m_log);
    if (log.open(QIODevice::ReadOnly) && log.readAll().contains("did not end in time"))
        qInfo("%s: the toolkit's teardown hung, and the program's guard ended it",
              qPrintable(desktop));
}

QTEST_GUILESS_MAIN(tst_WaylandMove)
#include "tst_waylandmove.moc"
