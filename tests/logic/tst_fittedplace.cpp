// SPDX-License-Identifier: GPL-3.0-or-later
// The board's first place on screens of every size: the designed place
// wherever the whole board fits, otherwise the least move that brings it
// on, and never a start of the board (its title, its top-left) cut off.
#include "startplace.h"

#include <QTest>

class tst_FittedPlace : public QObject
{
    Q_OBJECT

private slots:
    void fitted_data();
    void fitted();
};

void tst_FittedPlace::fitted_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("place");
    const QRect board(62, 90, 676, 420);
    QTest::newRow("fits: the designed place") << board << QRect(0, 0, 1280, 800) << QPoint(62, 90);
    QTest::newRow("fits exactly to the right and bottom edges")
        << board << QRect(0, 0, 738, 510) << QPoint(62, 90);
    QTest::newRow("800x480: up just enough") << board << QRect(0, 0, 800, 480) << QPoint(62, 60);
    QTest::newRow("640x480: too wide, left edge on the screen's")
        << board << QRect(0, 0, 640, 480) << QPoint(0, 60);
    QTest::newRow("a panel on top: below it")
        << QRect(62, 10, 676, 420) << QRect(0, 32, 1280, 768) << QPoint(62, 32);
    QTest::newRow("scale 2: larger both ways, at the area's corner")
        << QRect(124, 180, 1352, 840) << QRect(0, 0, 1280, 800) << QPoint(0, 0);
    QTest::newRow("a second screen to the right")
        << QRect(1500, 90, 676, 420) << QRect(1280, 0, 800, 600) << QPoint(1404, 90);
    QTest::newRow("no area known: the designed place") << board << QRect() << QPoint(62, 90);
}

void tst_FittedPlace::fitted()
{
    QFETCH(QRect, window);
    QFETCH(QRect, available);
    QFETCH(QPoint, place);
    QCOMPARE(StartPlace::fitted(window, available), place);
}

QTEST_GUILESS_MAIN(tst_FittedPlace)
#include "tst_fittedplace.moc"
