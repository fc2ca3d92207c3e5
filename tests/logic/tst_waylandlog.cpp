// SPDX-License-Identifier: GPL-3.0-or-later
// The Wayland log that the drag and flick tests judge the board by, as each
// release's Wayland library writes it: a press it cannot read would fail
// every move test on that release, and a press read from a dropped event
// would excuse a short one.
#include "waylandlog.h"

#include <QTemporaryFile>
#include <QTest>

#include <cmath>

class tst_WaylandLog : public QObject
{
    Q_OBJECT

private slots:
    // The presses, and the pointer's motions with the button down or up.
    void presses_data();
    void presses();
    // The program's own time from a press to its move request, which the
    // move tests hold under a bound.
    void moveDelay_data();
    void moveDelay();
};

void tst_WaylandLog::presses_data()
{
    QTest::addColumn<QByteArray>("log");
    // Debian 12's libwayland 1.21, and 1.23 (Debian 13) with '#' before
    // the id and the queue's name in braces.
    QTest::newRow("libwayland 1.21") << QByteArray(
        "[1000.000]  -> wl_display@1.sync(new id wl_callback@3)\n"
        "[1001.500]  wl_pointer@12.button(345, 678, 272, 1)\n"
        "[1001.700]  wl_pointer@12.motion(679, 130.000000, 80.000000)\n"
        "[1002.250]  -> xdg_toplevel@20.move(wl_seat@5, 345)\n"
        "[1003.000]  wl_pointer@12.motion(680, 150.000000, 90.000000)\n"
        "[1009.000]  wl_pointer@12.button(346, 690, 272, 0)\n"
        "[1010.000]  wl_pointer@12.motion(700, 390.000000, 96.500000)\n"
        "[1011.000]  wl_pointer@12.leave(347, wl_surface@14)\n"
        "[1012.000]  wl_pointer@12.enter(348, wl_surface@14, 20.000000, 30.000000)\n");
    QTest::newRow("libwayland 1.23") << QByteArray(
        "[1000.000] {Default Queue}  -> wl_display#1.sync(new id wl_callback#3)\n"
        "[1000.900] discarded {Default Queue} wl_pointer#12.button(1, 2, 272, 1)\n"
        "[1001.500] {Default Queue} wl_pointer#12.button(345, 678, 272, 1)\n"
        "[1001.700] {Default Queue} wl_pointer#12.motion(679, 130.0, 80.0)\n"
        "[1002.250] {Default Queue}  -> xdg_toplevel#20.move(wl_seat#5, 345)\n"
        "[1003.000] {Default Queue} wl_pointer#12.motion(680, 150.0, 90.0)\n"
        "[1009.000] {Default Queue} wl_pointer#12.button(346, 690, 272, 0)\n"
        "[1010.000] {Default Queue} wl_pointer#12.motion(700, 390.0, 96.5)\n"
        "[1011.000] {Default Queue} wl_pointer#12.leave(347, wl_surface#14)\n"
        "[1012.000] {Default Queue} wl_pointer#12.enter(348, wl_surface#14, 20.0, 30.0)\n");
}

void tst_WaylandLog::presses()
{
    QFETCH(QByteArray, log);
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(log);
    file.close();
    const QList<WaylandLog::Press> presses = WaylandLog::presses(file.fileName());
    QCOMPARE(presses.size(), 1);
    QCOMPARE(presses.constFirst().seen, 1001.5);
    QCOMPARE(presses.constFirst().moveAsked, 1002.25);
    QCOMPARE(presses.constFirst().motionsBefore, 1);
    QCOMPARE(presses.constFirst().released, 1009.0);

    // Where the pointer went, and whether the button was down then.
    const QList<WaylandLog::Motion> motions = WaylandLog::motions(file.fileName());
    QCOMPARE(motions.size(), 4);
    QCOMPARE(motions.at(1).seen, 1003.0);
    QCOMPARE(motions.at(1).at, QPointF(150, 90));
    QVERIFY(motions.at(1).buttonDown);
    QCOMPARE(motions.at(2).at, QPointF(390, 96.5));
    QVERIFY(!motions.at(2).buttonDown);
    QCOMPARE(motions.at(3).at, QPointF(20, 30));
}

void tst_WaylandLog::moveDelay_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<double>("delay");
    const QByteArray press = "wl_pointer@12.button(345, 678, 272, 1)\n";
    const QByteArray move = " -> xdg_toplevel@20.move(wl_seat@5, 345)\n";
    const QByteArray release = "wl_pointer@12.button(346, 690, 272, 0)\n";
    QTest::newRow("at once") << "[1001.500]  " + press + "[1001.620] " + move << 0.12;
    QTest::newRow("late") << "[1001.500]  " + press +
                                 "[1001.700]  wl_pointer@12.motion(679, 130.000000, 80.000000)\n"
                                 "[1021.800] " +
                                 move
                          << 20.3;
    // The stamps' 32 bits of microseconds wrap every 72 minutes.
    QTest::newRow("across the clock's wrap")
        << "[4294967.100]  " + press + "[   0.150] " + move << 0.346;
    // A move asked for once the button is up is no move of that press.
    QTest::newRow("after the release")
        << "[1001.500]  " + press + "[1009.000]  " + release + "[1009.200] " + move << -1.0;
    QTest::newRow("none") << "[1001.500]  " + press + "[1009.000]  " + release << -1.0;
}

void tst_WaylandLog::moveDelay()
{
    QFETCH(QByteArray, log);
    QFETCH(double, delay);
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(log);
    file.close();
    const QList<WaylandLog::Press> presses = WaylandLog::presses(file.fileName());
    QCOMPARE(presses.size(), 1);
    // To the log's microsecond: the wrap's sum loses the last bits of a double.
    const double measured = presses.constFirst().moveDelay();
    QVERIFY2(std::abs(measured - delay) < 0.0005,
             qPrintable(QStringLiteral("%1 ms, not %2").arg(measured).arg(delay)));
}

QTEST_GUILESS_MAIN(tst_WaylandLog)
#include "tst_waylandlog.moc"
