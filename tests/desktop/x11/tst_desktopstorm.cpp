// SPDX-License-Identifier: GPL-3.0-or-later
// A shorter storm on the real program through XTest: random presses, moves
// and releases of every button, with Shift and Ctrl, all over and around the
// window, which it may drag about. The program must come through running,
// showing its window, and still end normally from its exit.
//
// CIFRELIA_STORM_SEED and CIFRELIA_DESKTOP_STORM_EVENTS replay or lengthen it.
#include "designgeometry.h"
#include "designoutline.h"
#include "designspots.h"
#include "desktopfixture.h"

#include <QRandomGenerator>
#include <QRegion>
#include <QTest>

#include <utility>

namespace {

const QRect Screen(QPoint(0, 0), DesktopFixture::Options().screenSize);

// Drags the window back to where it started, by whichever bit of its bare
// background is on the screen: the storm's own drags make it wander off.
QRect bringHome(DesktopFixture &desktop, const QPoint &home)
{
    const QRect window = desktop.windowGeometry();
    if (window.topLeft() == home)
        return window;
    // Across the ledge and along the board's top, and the feet.
    using namespace DesignOutline;
    const QRect board = DesignOutline::board();
    const int ledgeRow = ledge().center().y();
    const int topRow = DesignSpots::boardAbove("Label6").y();
    QList<QPoint> spots;
    for (const int x : {board.center().x(), board.left() + board.width() / 24,
                        board.right() - board.width() / 24})
        spots << QPoint(x, ledgeRow) << QPoint(x, topRow);
    spots << leftFoot().center() << rightFoot().center();
    for (const QPoint spot : spots) {
        const QPoint from = window.topLeft() + spot;
        if (Screen.contains(from)) {
            desktop.drag(from, home + spot, 1, 6);
            break;
        }
    }
    return desktop.windowGeometry();
}

} // namespace

class tst_DesktopStorm : public QObject
{
    Q_OBJECT

private slots:
    void storm();
};

void tst_DesktopStorm::storm()
{
    const quint32 seed = qEnvironmentVariableIsSet("CIFRELIA_STORM_SEED")
                             ? quint32(qEnvironmentVariable("CIFRELIA_STORM_SEED").toUInt())
                             : 20261222u;
    const int count = qEnvironmentVariableIsSet("CIFRELIA_DESKTOP_STORM_EVENTS")
                          ? qEnvironmentVariableIntValue("CIFRELIA_DESKTOP_STORM_EVENTS")
                          : 3000;
    DesktopFixture desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.launch(), qPrintable(desktop.errorString()));

    // Window pixels at the design resolution: the controls, a bare place and the ledge.
    using DesignGeometry::centre;
    using DesignGeometry::inWindow;
    const QPoint leftOfTheBoard(DesignOutline::board().left() / 2,
                                DesignOutline::board().center().y());
    const QPoint ledge = DesignOutline::ledge().center();
    const QList<QPoint> targets = {
        centre("Label4"), centre("Label1"),   centre("Label6"), centre("Label7"), centre("Label10"),
        centre("Label2"), centre("Picture1"), centre("Label9"), leftOfTheBoard,   ledge};
    const QRegion exits = QRegion(inWindow("Label5")) + QRegion(inWindow("Label11"));
    const QSize size = DesignGeometry::window().size();
    const int keys[] = {50, 37}; // Shift_L, Control_L

    QRandomGenerator random(seed);
    QRect window = desktop.windowGeometry();
    const QPoint home = window.topLeft();
    bool held[4] = {};
    QPoint last = centre("Picture1");
    bool keyHeld[2] = {};
    int sent = 0;
    while (sent < count) {
        if (!Screen.contains(desktop.windowGeometry())) {
            for (int button = 1; button <= 3; ++button)
                if (std::exchange(held[button], false))
                    desktop.release(button);
            bringHome(desktop, home);
        }
        if (sent % 50 == 0)
            QVERIFY2(desktop.process()->state() == QProcess::Running,
                     qPrintable(QStringLiteral("seed %1: the program ended after %2 events")
                                    .arg(seed)
                                    .arg(sent)));
        // Where the window is now: a drag may just have moved it.
        window = desktop.windowGeometry();
        QPoint pos;
        if (held[1] || held[2] || held[3])
            pos = last + QPoint(random.bounded(-30, 31), random.bounded(-30, 31)); // a hand's drag
        else if (random.bounded(100) < 40)
            pos = targets.at(random.bounded(int(targets.size()))) +
                  QPoint(random.bounded(-10, 11), random.bounded(-8, 9));
        else
            pos = QPoint(random.bounded(-40, size.width() + 40),
                         random.bounded(-40, size.height() + 40));
        if (exits.contains(pos))
            continue;
        const int action = random.bounded(100);
        const int button = 1 + random.bounded(3);
        desktop.moveTo(window.topLeft() + pos);
        last = pos;
        if (action < 25 && !held[button]) {
            desktop.press(button);
            held[button] = true;
        } else if (action < 50 && held[button]) {
            desktop.release(button);
            held[button] = false;
        } else if (action < 54) {
            const int key = random.bounded(2);
            if (keyHeld[key])
                desktop.releaseKey(keys[key]);
            else
                desktop.pressKey(keys[key]);
            keyHeld[key] = !keyHeld[key];
        }
        ++sent;
        if (sent % 10 == 0)
            desktop.settle(5);
    }
    for (int button = 1; button <= 3; ++button)
        if (held[button])
            desktop.release(button);
    for (int key = 0; key < 2; ++key)
        if (keyHeld[key])
            desktop.releaseKey(keys[key]);
    // A program that ended answers nothing, which the check below names.
    desktop.caughtUp();
    // Wherever the storm left it, the window must still be on show and whole.
    window = desktop.windowGeometry();
    for (int attempt = 0; attempt < 3 && !Screen.contains(window); ++attempt)
        window = bringHome(desktop, home);

    QVERIFY2(desktop.process()->state() == QProcess::Running,
             qPrintable(QStringLiteral("seed %1: the program ended").arg(seed)));
    QVERIFY2(Screen.contains(window),
             qPrintable(QStringLiteral("seed %1: the window is off the screen").arg(seed)));
    QCOMPARE(window.size(), size);
    qInfo("seed %u: %d events through XTest", seed, sent);

    // Still answering: the exit of whichever screen is on show ends it cleanly.
    desktop.click(window.topLeft() + centre("Label11"));
    int exitCode = -1;
    if (!desktop.waitForExit(2000, &exitCode)) {
        desktop.click(window.topLeft() + centre("Label5"));
        QVERIFY2(desktop.waitForEnd(&exitCode), "no exit ended the program");
    }
    QCOMPARE(exitCode, 0);
}

QTEST_GUILESS_MAIN(tst_DesktopStorm)
#include "tst_desktopstorm.moc"
