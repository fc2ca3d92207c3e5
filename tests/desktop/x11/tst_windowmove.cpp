// SPDX-License-Identifier: GPL-3.0-or-later
// Moving the real program's window on a real X server by dragging its bare
// background, with the window manager's move and without one.
#include "designcolours.h"
#include "designgeometry.h"
#include "designoutline.h"
#include "designspots.h"
#include "desktopfixture.h"

#include <QTest>

namespace {

// Window pixels at 96 dpi.
const QRect PlayLabel = DesignGeometry::inWindow("Label4");
const QRect ProblemText = DesignGeometry::inWindow("Label6");

// A label's area as a failure names it, with the design's place of it.
QString designed(const char *label, const char *what)
{
    // Gives, for "Label4" and "the play label", the text "the play label, " followed by what
    // DesignGeometry::named() says of Label4.
    return QString::fromLatin1(what) + QStringLiteral(", ") + DesignGeometry::named(label);
}

// These go through the key column to pressKey() and releaseKey(). The column uses 0 for no key, so
// a key added here must not be 0.
constexpr int ShiftKey = 50;
constexpr int ControlKey = 37;

} // namespace

// Each test function builds its own DesktopFixture as a local instead of sharing one from init(),
// because the rows of the drag test choose between a window manager and none before the desktop
// starts. Being a local, the fixture is also destroyed when a failed check returns early.
class tst_WindowMove : public QObject
{
    Q_OBJECT

private slots:
    void backgroundDragMovesTheWindow_data();
    void backgroundDragMovesTheWindow();
    void pressesOnControlsNeverMoveIt_data();
    void pressesOnControlsNeverMoveIt();
};

void tst_WindowMove::backgroundDragMovesTheWindow_data()
{
    // The rows below must stream their values in this column order. The from column is relative to
    // the window's top-left corner, and button uses X's numbers: 1 left, 2 middle, 3 right.
    QTest::addColumn<bool>("windowManager");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("clickFirst");

    const QPoint board = DesignSpots::boardAbove("Label1");
    const QPoint ledge = DesignOutline::ledge().center();
    QTest::newRow("left, board") << true << board << 1 << 0 << false;
    QTest::newRow("right, board") << true << board << 3 << 0 << false;
    QTest::newRow("middle, board") << true << board << 2 << 0 << false;
    QTest::newRow("left, ledge") << true << ledge << 1 << 0 << false;
    QTest::newRow("right, foot") << true << DesignOutline::rightFoot().center() << 3 << 0 << false;
    QTest::newRow("left with Shift") << true << board << 1 << ShiftKey << false;
    QTest::newRow("right with Ctrl") << true << ledge << 3 << ControlKey << false;
    // These two rows click with the same button at the same point just before the drag, so a click
    // that left the program in a half-finished state would show as a drag that fails.
    QTest::newRow("left, right after a click") << true << board << 1 << 0 << true;
    QTest::newRow("right, right after a click") << true << board << 3 << 0 << true;
    QTest::newRow("left, no window manager") << false << board << 1 << 0 << false;
    QTest::newRow("right, no window manager") << false << ledge << 3 << 0 << false;
}

void tst_WindowMove::backgroundDragMovesTheWindow()
{
    QFETCH(bool, windowManager);
    QFETCH(QPoint, from);
    QFETCH(int, button);
    QFETCH(int, key);
    QFETCH(bool, clickFirst);

    DesktopFixture desktop;
    DesktopFixture::Options options;
    options.windowManager = windowManager ? DesktopFixture::WindowManager::Openbox
                                          : DesktopFixture::WindowManager::None;
    QVERIFY2(desktop.start(options), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.launch(), qPrintable(desktop.errorString()));
    const QRect screen(QPoint(0, 0), options.screenSize);
    // Covers the whole screen, so that the later click at (5, 5) has a window to land on that
    // counts its presses.
    desktop.createBackdrop(screen, 0x808080);
    const QRect before = desktop.windowGeometry();
    // The window has to move by exactly the pointer's travel: from (100, 50) it would have to end
    // at (220, 120). The comparisons below are of whole rectangles, so a changed size fails as
    // well.
    const QPoint delta(120, 70);

    // The key goes down before any button and comes up only after the drag, so it is held for the
    // optional click and for the whole move.
    if (key)
        desktop.pressKey(key);
    if (clickFirst)
        desktop.click(before.topLeft() + from, button);
    desktop.drag(before.topLeft() + from, before.topLeft() + from + delta, button);
    if (key)
        desktop.releaseKey(key);
    // The move may still be under way when the button is released, so the expected rectangle is
    // handed over to be looked for instead of reading the geometry once.
    QCOMPARE(desktop.windowGeometryOnceAt(before.translated(delta)), before.translated(delta));

    // It stays where it was left while the pointer wanders off.
    desktop.moveTo(before.topLeft() + from + delta + QPoint(-200, 150));
    desktop.moveTo(QPoint(5, 5));
    // Without this wait a window still following the pointer might not have moved yet, and the
    // check after it would pass too early.
    QVERIFY(desktop.caughtUp());
    QCOMPARE(desktop.windowGeometry(), before.translated(delta));

    // Nothing holds the pointer: a click beside the window reaches the desktop.
    desktop.click(QPoint(5, 5));
    QVERIFY(desktop.backdropPressesReach(1));
    QCOMPARE(desktop.windowGeometry(), before.translated(delta));

    // And the window takes its next click as ever: play.
    const QRect after = desktop.windowGeometry();
    // Declared outside the lambda so that the failure message describes the last picture the wait
    // looked at, not a newer one.
    QImage moved;
    QVERIFY2(DesktopFixture::waitUntil(
                 [&] {
                     moved = desktop.captureWindow();
                     return DesignColours::textPixels(moved, PlayLabel) > 30;
                 },
                 5000),
             qPrintable(
                 DesignColours::textFound(moved, PlayLabel, designed("Label4", "the play label"))));
    // Uses the geometry read after the drag; the window's old position would put this click 120
    // pixels too far left and 70 too high.
    desktop.click(after.topLeft() + PlayLabel.center());
    QImage shown;
    QVERIFY2(
        DesktopFixture::waitUntil(
            [&] {
                shown = desktop.captureWindow();
                // Both halves are needed: a window that has gone blank would satisfy the first,
                // and the second alone would accept a play label that is still showing.
                return DesignColours::textPixels(shown, PlayLabel) == 0 &&
                       DesignColours::textPixels(shown, ProblemText) > 200;
            },
            5000),
        qPrintable(
            QStringLiteral("the click on the play label did not play: ") +
            DesignColours::textFound(shown, PlayLabel, designed("Label4", "the play label")) +
            QStringLiteral("; ") +
            DesignColours::textFound(shown, ProblemText, designed("Label6", "the problem text"))));
    QCOMPARE(desktop.windowGeometry(), after);
}

void tst_WindowMove::pressesOnControlsNeverMoveIt_data()
{
    // Only quizScreen, from and button steer the test; control merely names the pressed part in
    // the failure message, so a wrong name there would not fail a row.
    QTest::addColumn<bool>("quizScreen");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("button");
    using DesignGeometry::centre;
    using DesignGeometry::inWindow;
    const auto row = [](const char *tag, bool quiz, const QPoint &from, const char *control,
                        int button) {
        QTest::newRow(tag) << quiz << from << QString::fromLatin1(control) << button;
    };
    row("title, left", false, DesignSpots::beforeTheText("Label1"), "Label1", 1);
    row("title, right", false, DesignSpots::afterTheText("Label1"), "Label1", 3);
    row("subtitle", false, centre("Label3"), "Label3", 1);
    row("play", false, centre("Label4"), "Label4", 1);
    row("play, right", false, centre("Label4"), "Label4", 3);
    row("exit", false, centre("Label5"), "Label5", 1);
    row("problem text", true, centre("Label6"), "Label6", 1);
    row("problem text, left end", true, DesignSpots::beforeTheText("Label6"), "Label6", 2);
    row("pad", true, centre("Picture1"), "Picture1", 1);
    row("pad, right", true, centre("Picture1"), "Picture1", 3);
    // The point between the two hotspots is relative to their container, so the container's own
    // place in the window is added to get window pixels like the other rows.
    row("toolbar between items", true,
        inWindow("Picture2").topLeft() + DesignSpots::besideInContainer("Label7", "Label11"),
        "Picture2", 1);
    // A disabled hotspot must hold the window still too: its press may not end up as a drag of the
    // background.
    row("disabled next hotspot", true, centre("Label7"), "Label7", 1);
    row("answer hotspot, right", true, centre("Label10"), "Label10", 3);
}

void tst_WindowMove::pressesOnControlsNeverMoveIt()
{
    QFETCH(bool, quizScreen);
    QFETCH(QPoint, from);
    QFETCH(QString, control);
    QFETCH(int, button);

    DesktopFixture desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.launch(), qPrintable(desktop.errorString()));
    // Read before the click on play, so for the quiz rows the final comparison also catches a move
    // caused by that click.
    const QRect before = desktop.windowGeometry();
    if (quizScreen) {
        // The play label where the design has it, gone after the click.
        // A compositing window manager may still be fading the window in.
        QImage start;
        QVERIFY2(DesktopFixture::waitUntil(
                     [&] {
                         start = desktop.captureWindow();
                         return DesignColours::textPixels(start, PlayLabel) > 30;
                     },
                     5000),
                 qPrintable(DesignColours::textFound(start, PlayLabel,
                                                     designed("Label4", "the play label"))));
        desktop.click(before.topLeft() + PlayLabel.center());
        QImage shown;
        QVERIFY2(DesktopFixture::waitUntil(
                     [&] {
                         shown = desktop.captureWindow();
                         return DesignColours::textPixels(shown, PlayLabel) == 0 &&
                                DesignColours::textPixels(shown, ProblemText) > 200;
                     },
                     5000),
                 qPrintable(QStringLiteral("the click on the play label did not play: ") +
                            DesignColours::textFound(shown, ProblemText,
                                                     designed("Label6", "the problem text"))));
    }
    // Away from the control, so that letting go there clicks nothing.
    desktop.drag(before.topLeft() + from, before.topLeft() + from + QPoint(-40, 60), button);
    // The right outcome here is that nothing changes, so there is no new place to wait for.
    // Reading the geometry before the program has caught up could miss a move still to come.
    QVERIFY(desktop.caughtUp());
    const QRect after = desktop.windowGeometry();
    // The message gives the shift as after minus before: a window that wrongly followed the whole
    // drag from (100, 50) to (60, 110) would be reported as moved by -40, 60.
    QVERIFY2(after == before,
             qPrintable(QStringLiteral("a press at %1, %2 moved the window by %3, %4: the "
                                       "design puts %5 there")
                            .arg(from.x())
                            .arg(from.y())
                            .arg(after.x() - before.x())
                            .arg(after.y() - before.y())
                            .arg(DesignGeometry::named(qPrintable(control)))));
    // Matters most for the exit row: the button goes down on the exit label but comes up 40 pixels
    // left and 60 below, which must not end the program.
    QCOMPARE(desktop.process()->state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(tst_WindowMove)
#include "tst_windowmove.moc"
