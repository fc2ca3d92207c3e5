// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a real X server: what the start screen shows, and
// that its labels take presses without moving the window.
#include "designcolours.h"
#include "designgeometry.h"
#include "designspots.h"
#include "desktopfixture.h"

#include <QTest>

#include <utility>

// Qt Test calls init() and cleanup() around each test function and, for showsItsFourLabels(),
// around each of its data rows, so every row looks at a program started afresh and no press made
// in one test can show up in another.
class tst_StartScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsItsFourLabels_data();
    void showsItsFourLabels();
    void pressOnTheTitleDoesNothing();
    void exitEndsWithStatusZero();

private:
    std::unique_ptr<DesktopFixture> m_desktop;
};

void tst_StartScreen::init()
{
    m_desktop = std::make_unique<DesktopFixture>();
    QVERIFY2(m_desktop->start(), qPrintable(m_desktop->errorString()));
    QVERIFY2(m_desktop->launch(), qPrintable(m_desktop->errorString()));
}

void tst_StartScreen::cleanup()
{
    m_desktop.reset();
}

void tst_StartScreen::showsItsFourLabels_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("hasText");
    QTest::addColumn<QString>("what");
    using DesignGeometry::inWindow;
    // The deduced pairs hold const char pointers, not arrays, so tags of different length still
    // give one element type, which the braced list needs.
    for (const auto &[tag, label] : {std::pair{"title", "Label1"}, std::pair{"subtitle", "Label3"},
                                     std::pair{"play", "Label4"}, std::pair{"exit", "Label5"}})
        QTest::newRow(tag) << inWindow(label) << true
                           << QStringLiteral("the %1, %2")
                                  .arg(QString::fromLatin1(tag), DesignGeometry::named(label));
    // The problem band down to the title, the pad from below play and exit.
    const QRect problem = inWindow("Label6"), pad = inWindow("Picture1");
    // A QRect built from two corners includes both, so top() - 1 is the last row above the title:
    // with the title starting at row 100, the band would end at row 99.
    QTest::newRow("no problem text above the title")
        << QRect(problem.topLeft(), QPoint(problem.right(), inWindow("Label1").top() - 1)) << false
        << QStringLiteral("the problem band above the title");
    QTest::newRow("no pad, answer or toolbar below")
        << QRect(QPoint(pad.left(), inWindow("Label4").bottom() + 1), pad.bottomRight()) << false
        << QStringLiteral("the pad below play and exit");
    QTest::newRow("no counter") << inWindow("Label8") << false
                                << QStringLiteral("the counter, ") +
                                       DesignGeometry::named("Label8");
}

void tst_StartScreen::showsItsFourLabels()
{
    QFETCH(QRect, area);
    QFETCH(bool, hasText);
    QFETCH(QString, what);
    const QImage window = m_desktop->captureWindow();
    // The areas are in the design's window pixels; they pick out the right part of the picture
    // only if the capture has the design's size.
    QCOMPARE(window.size(), DesignGeometry::window().size());
    const int text = DesignColours::textPixels(window, area);
    const QString found = DesignColours::textFound(window, area, what);
    // Shown text needs more than 30 text pixels, so exactly 30 still fails, while an area meant to
    // be bare may not have a single one.
    if (hasText)
        QVERIFY2(text > 30, qPrintable(found));
    else
        QVERIFY2(text == 0, qPrintable(found));
}

void tst_StartScreen::pressOnTheTitleDoesNothing()
{
    const QRect before = m_desktop->windowGeometry();
    const QImage shown = m_desktop->captureWindow();
    // The title's left end shows no text, yet the label takes the press.
    const QPoint onTitle = before.topLeft() + DesignSpots::beforeTheText("Label1");
    m_desktop->drag(onTitle, onTitle + QPoint(60, 40));
    m_desktop->click(onTitle);
    // A wrong move could arrive late, so the geometry is read only after this wait; read at once,
    // an unmoved window would prove little.
    QVERIFY(m_desktop->caughtUp());
    QCOMPARE(m_desktop->windowGeometry(), before);
    QCOMPARE(m_desktop->settledCaptureWindow(), shown);
    QCOMPARE(m_desktop->process()->state(), QProcess::Running);
}

void tst_StartScreen::exitEndsWithStatusZero()
{
    const QRect geometry = m_desktop->windowGeometry();
    m_desktop->click(geometry.topLeft() + DesignGeometry::centre("Label5"));
    // Starts as a value other than 0, so that a code left unset cannot pass for success.
    int exitCode = -1;
    QVERIFY2(m_desktop->waitForEnd(&exitCode), "the program did not end");
    QCOMPARE(exitCode, 0);
}

QTEST_GUILESS_MAIN(tst_StartScreen)
#include "tst_startscreen.moc"
