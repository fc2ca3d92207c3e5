// SPDX-License-Identifier: GPL-3.0-or-later
#include "twips.h"

#include <QTest>

#include <cstdint>
#include <limits>

// Checks the arithmetic between twips and pixels: rounding to a 32-bit integer, twips per pixel
// from a screen density, the replacement of unusable ratios, and the conversion that divides and
// rounds. Each test is a table of inputs and expected results, run row by row through its _data
// partner. The tables fix two rules above all: halves go to the even neighbour, and bad input
// yields a defined value.
class tst_Twips : public QObject
{
    Q_OBJECT

private slots:
    void roundToInt32_data();
    void roundToInt32();
    void perPixel_data();
    void perPixel();
    void usablePerPixel_data();
    void usablePerPixel();
    void toPixels_data();
    void toPixels();
};

void tst_Twips::roundToInt32_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint32>("expected");

    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr qint32 max = std::numeric_limits<qint32>::max();
    constexpr qint32 min = std::numeric_limits<qint32>::min();

    // A tie goes to the even neighbour: 0.5 to 0, 1.5 to 2, and 2.5 back to 2. Rounding halves
    // upwards would fail the first and third rows.
    QTest::newRow("half to even, down") << 0.5 << 0;
    QTest::newRow("half to even, up") << 1.5 << 2;
    QTest::newRow("half to even, 2.5") << 2.5 << 2;
    QTest::newRow("137.5") << 137.5 << 138;
    QTest::newRow("732.5") << 732.5 << 732;
    QTest::newRow("just below a half") << 2.4999999 << 2;
    QTest::newRow("just above a half") << 2.5000001 << 3;
    QTest::newRow("negative half to even") << -0.5 << 0;
    QTest::newRow("negative 1.5") << -1.5 << -2;
    QTest::newRow("negative 2.5") << -2.5 << -2;
    QTest::newRow("negative 2.6") << -2.6 << -3;
    QTest::newRow("largest int") << double(max) << max;
    // 2147483646.5 is a tie within range and goes to the even 2147483646, so it must not be taken
    // for the limit.
    QTest::newRow("half below the largest") << double(max) - 0.5 << max - 1;
    // The conversion to double comes first, so the sum does not overflow; beyond the range the
    // result stays at the nearest limit.
    QTest::newRow("past the largest") << double(max) + 1.0 << max;
    QTest::newRow("smallest int") << double(min) << min;
    QTest::newRow("past the smallest") << double(min) - 1.0 << min;
    QTest::newRow("huge") << 1e300 << max;
    QTest::newRow("huge negative") << -1e300 << min;
    QTest::newRow("infinity") << inf << max;
    QTest::newRow("negative infinity") << -inf << min;
    // NaN compares false with both limits, so clamping alone would not catch it.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void tst_Twips::roundToInt32()
{
    QFETCH(double, value);
    QFETCH(qint32, expected);
    QCOMPARE(Twips::roundToInt32(value), expected);
}

void tst_Twips::perPixel_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("expected");
    // An inch has 1440 twips: 1440 / 96 = 15, 1440 / 120 = 12, 1440 / 144 = 10. The fallback of 15
    // is the value for 96 dpi.
    QTest::newRow("96 dpi") << 96.0 << 15.0;
    QTest::newRow("120 dpi") << 120.0 << 12.0;
    QTest::newRow("144 dpi") << 144.0 << 10.0;
    QTest::newRow("zero falls back") << 0.0 << 15.0;
    QTest::newRow("negative falls back") << -96.0 << 15.0;
    QTest::newRow("not a number falls back") << std::numeric_limits<double>::quiet_NaN() << 15.0;
    QTest::newRow("infinite falls back") << std::numeric_limits<double>::infinity() << 15.0;
    // Positive and finite, yet 1440 divided by it overflows to infinity, so checking the sign and
    // finiteness of the density is not enough.
    QTest::newRow("denormal falls back") << std::numeric_limits<double>::denorm_min() << 15.0;
}

void tst_Twips::perPixel()
{
    QFETCH(double, dpi);
    QFETCH(double, expected);
    // QCOMPARE allows doubles a tiny relative difference.
    QCOMPARE(Twips::perPixel(dpi), expected);
}

void tst_Twips::usablePerPixel_data()
{
    QTest::addColumn<double>("twipsPerPixel");
    QTest::addColumn<double>("expected");
    QTest::newRow("design") << 15.0 << 15.0;
    // The argument is already a ratio, not a density: a usable 12 comes back unchanged.
    QTest::newRow("120 dpi") << 12.0 << 12.0;
    QTest::newRow("zero falls back") << 0.0 << 15.0;
    // Negative zero equals zero in comparisons, but dividing by it would give an infinity.
    QTest::newRow("negative zero falls back") << -0.0 << 15.0;
    QTest::newRow("negative falls back") << -12.0 << 15.0;
    QTest::newRow("not a number falls back") << std::numeric_limits<double>::quiet_NaN() << 15.0;
    QTest::newRow("infinite falls back") << std::numeric_limits<double>::infinity() << 15.0;
}

void tst_Twips::usablePerPixel()
{
    QFETCH(double, twipsPerPixel);
    QFETCH(double, expected);
    QCOMPARE(Twips::usablePerPixel(twipsPerPixel), expected);
}

void tst_Twips::toPixels_data()
{
    QTest::addColumn<double>("twips");
    QTest::addColumn<double>("twipsPerPixel");
    QTest::addColumn<qint32>("expected");
    QTest::newRow("window width") << 10140.0 << 15.0 << 676;
    QTest::newRow("window width at 120 dpi") << 10140.0 << 12.0 << 845;
    QTest::newRow("window height at 120 dpi") << 6300.0 << 12.0 << 525;
    // 790 / 15 is 52.67, so this goes up to 53; cutting off the fraction would give 52.
    QTest::newRow("exit hotspot left, a third") << 790.0 << 15.0 << 53;
    // 930 / 12 = 77.5 goes up to the even 78, while 1350 / 12 = 112.5 in the next row goes down to
    // the even 112.
    QTest::newRow("window left at 120 dpi, a half") << 930.0 << 12.0 << 78;
    QTest::newRow("window top at 120 dpi, a half") << 1350.0 << 12.0 << 112;
}

void tst_Twips::toPixels()
{
    QFETCH(double, twips);
    QFETCH(double, twipsPerPixel);
    QFETCH(qint32, expected);
    QCOMPARE(Twips::toPixels(twips, twipsPerPixel), expected);
}

QTEST_APPLESS_MAIN(tst_Twips)
#include "tst_twips.moc"
