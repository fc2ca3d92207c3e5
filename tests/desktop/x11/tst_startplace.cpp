// SPDX-License-Identifier: GPL-3.0-or-later
// Where the board first shows: at its designed place on a screen it fits,
// and on a small or scaled-up screen moved just far enough that the whole
// board, or as much of it as fits from its top-left corner, is on the
// screen, every hotspot and the stand within the child's reach.
#include "designcolours.h"
#include "designgeometry.h"
#include "designoutline.h"
#include "desktopfixture.h"

#include <QTest>

class tst_StartPlace : public QObject
{
    Q_OBJECT

private slots:
    void fitsTheScreen_data();
    void fitsTheScreen();
};

void tst_StartPlace::fitsTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QRect>("expected");
    const QStringList none;
    const QStringList scaled{QStringLiteral("QT_SCALE_FACTOR=2")};
    // Where the design puts it, or as far up and left as that takes to keep
    // it on a screen too small for it.
    const QRect designed = DesignGeometry::window();
    const QSize twice = DesignGeometry::windowSize(192);
    QTest::newRow("1280x800, the designed place") << QSize(1280, 800) << 96 << none << designed;
    QTest::newRow("640x480") << QSize(640, 480) << 96 << none
                             << QRect(QPoint(0, 480 - designed.height()), designed.size());
    QTest::newRow("800x480") << QSize(800, 480) << 96 << none
                             << QRect(QPoint(designed.left(), 480 - designed.height()),
                                      designed.size());
    QTest::newRow("1280x800, QT_SCALE_FACTOR=2")
        << QSize(1280, 800) << 96 << scaled << QRect(QPoint(0, 0), twice);
    QTest::newRow("1280x800, Xft.dpi 192")
        << QSize(1280, 800) << 192 << none << QRect(QPoint(0, 0), twice);
}

void tst_StartPlace::fitsTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(int, dpi);
    QFETCH(QStringList, environment);
    QFETCH(QRect, expected);
    DesktopFixture desktop;
    DesktopFixture::Options options;
    options.screenSize = screen;
    options.dpi = dpi;
    QVERIFY2(desktop.start(options), qPrintable(desktop.errorString()));
    QVERIFY2(desktop.launch(environment), qPrintable(desktop.errorString()));
    const QRect window = desktop.windowGeometry();
    QCOMPARE(window, expected);

    // Each part in root pixels, cut to what shows on the screen.
    const QRect onScreen(QPoint(0, 0), screen);
    const double scale = window.width() / double(DesignGeometry::window().width());
    const auto shown = [&](const QRect &inWindow) {
        const QRect scaled(inWindow.topLeft() * scale, inWindow.size() * scale);
        return scaled.translated(window.topLeft()) & onScreen;
    };
    // A hotspot that reaches past its container is cut off by it.
    const auto visible = [](const char *name) {
        const DesignGeometry::Control &control = DesignGeometry::control(name);
        const QRect own = DesignGeometry::inWindow(name);
        if (qstrcmp(control.container, "Form1") == 0)
            return own;
        return own & DesignGeometry::inWindow(control.container);
    };
    // The stand's left leg, below the ledge.
    const QRect stand = DesignOutline::leftLeg();
    for (const char *hotspot : {"Label4", "Label5", "Label7", "Label11", "Label10", "Label2"}) {
        const QRect area = shown(visible(hotspot));
        QVERIFY2(area.width() >= 10 * scale && area.height() >= 10 * scale, hotspot);
    }
    QVERIFY(shown(stand).height() >= 20 * scale);

    // Within reach: play through what shows of it, the problem appears, and
    // the toolbar's exit ends the program.
    // The play label where the design has it, gone after the click.
    const QRect play = shown(DesignGeometry::inWindow("Label4"));
    const QString playLabel = QStringLiteral("the play label, ") + DesignGeometry::named("Label4");
    QImage start;
    QVERIFY2(DesktopFixture::waitUntil(
                 [&] {
                     start = desktop.capture();
                     return DesignColours::textPixels(start, play) > 30;
                 },
                 5000),
             qPrintable(DesignColours::textFound(start, play, playLabel)));
    desktop.click(play.center());
    const QRect problem = shown(DesignGeometry::inWindow("Label6"));
    QVERIFY2(DesktopFixture::waitUntil(
                 [&] {
                     const QImage screen = desktop.capture();
                     return DesignColours::textPixels(screen, play) == 0 &&
                            DesignColours::textPixels(screen, problem) > 200;
                 },
                 5000),
             qPrintable(DesignColours::textFound(desktop.capture(), play, playLabel) +
                        QStringLiteral("; ") +
                        DesignColours::textFound(desktop.capture(), problem,
                                                 QStringLiteral("the problem text, ") +
                                                     DesignGeometry::named("Label6"))));
    desktop.click(shown(DesignGeometry::inWindow("Label11")).center());
    int exitCode = -1;
    QVERIFY2(desktop.waitForEnd(&exitCode), "the toolbar's exit did not end the program");
    QCOMPARE(exitCode, 0);
}

QTEST_GUILESS_MAIN(tst_StartPlace)
#include "tst_startplace.moc"
