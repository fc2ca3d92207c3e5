// SPDX-License-Identifier: GPL-3.0-or-later
// The quiz from the start screen through every problem to the end banner,
// driven through the window with the toolkit's real hit-testing.
#include "designgeometry.h"
#include "designoutline.h"
#include "designspots.h"
#include "formdriver.h"
#include "formpresses.h"
#include "problemcatalogue.h"

#include <QTimer>

#include <iterator>

namespace {

// Plays the quiz through its window and checks after each step which controls are shown, enabled
// and filled. Every test builds its own FormDriver, so each data row begins at the start screen.
// The tests move with play(), showAnswer() and next(), then hand the expected Screen and counter
// to verifyScreen(), the one place that says what a screen looks like. The later tests aim at the
// spots between and around the hotspots, and at leaving the program from inside a running event
// loop.
enum class Screen { Start, Problem, Answer, End };

} // namespace

// Stops the test at the first screen that differs, so that its report names it.
#define VERIFY_SCREEN(...)                                                                         \
    do {                                                                                           \
        verifyScreen(__VA_ARGS__);                                                                 \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// Qt Test runs the private slots in the order declared; a slot whose name ends in _data fills the
// table for its namesake, which then runs once per row.
class tst_QuizFlow : public QObject
{
    Q_OBJECT

private slots:
    void wholeRun();
    void clicksBetweenToolbarItemsDoNothing_data();
    void clicksBetweenToolbarItemsDoNothing();
    void pressesOnControlsNeverReachTheWindow_data();
    void pressesOnControlsNeverReachTheWindow();
    void exitEndsTheEventLoopAtOnce_data();
    void exitEndsTheEventLoopAtOnce();

private:
    // Compares every control with the screen it should show; n is the counter.
    static void verifyScreen(const FormDriver &driver, Screen screen, int n);
};

// A failing QCOMPARE returns from this function only, not from the test that called it, so tests
// go through VERIFY_SCREEN.
void tst_QuizFlow::verifyScreen(const FormDriver &d, Screen screen, int n)
{
    const bool start = screen == Screen::Start;
    const bool answer = screen == Screen::Answer;
    const bool end = screen == Screen::End;
    // isVisible() is also false when a parent is hidden, while isEnabled() ignores hiding. The
    // enabled checks below therefore bind hidden controls too.
    auto shown = [&](const char *name) { return d.control<QWidget>(name)->isVisible(); };
    auto enabled = [&](const char *name) { return d.control<QWidget>(name)->isEnabled(); };

    for (const char *name : {"Label1", "Label3", "Label4", "Label5"})
        QCOMPARE(shown(name), start);
    QCOMPARE(shown("Label6"), !start);
    // The text is compared even while the label is hidden: on the start screen, with n = 1, it
    // must already hold the first problem.
    QCOMPARE(d.text("Label6"),
             end ? QString() : ProblemCatalogue::ProblemText(QString::number(n)).value());
    QCOMPARE(shown("Picture1"), !start);
    QCOMPARE(enabled("Picture1"), !answer);
    QCOMPARE(shown("Label9"), answer || end);
    // At the end the label is on show but empty.
    QCOMPARE(d.text("Label9"),
             answer ? ProblemCatalogue::AnswerText(QString::number(n)).value() : QString());
    QCOMPARE(shown("Label12"), end);
    QCOMPARE(shown("Picture2"), !start);
    QCOMPARE(shown("Label2"), !start && !end);
    QCOMPARE(enabled("Label2"), !answer);
    QCOMPARE(shown("Label10"), !start && !end);
    QCOMPARE(enabled("Label10"), !answer);
    QCOMPARE(shown("Label7"), !start);
    // Unlocked by the answer alone, so it must be locked on the start, problem and end screens
    // alike.
    QCOMPARE(enabled("Label7"), answer);
    QCOMPARE(shown("Label11"), !start);
    QCOMPARE(enabled("Label11"), true);
    QCOMPARE(shown("Label8"), false);
    QCOMPARE(d.counter(), QString::number(n));
}

void tst_QuizFlow::wholeRun()
{
    FormDriver d;
    VERIFY_SCREEN(d, Screen::Start, 1);

    d.play();
    VERIFY_SCREEN(d, Screen::Problem, 1);

    const int last = ProblemCatalogue::PROBLEM_COUNT;
    // Begins with the counter after play(); each round adds one more, which makes last + 1
    // entries.
    QStringList counters{d.counter()};
    for (int n = 1; n <= last; ++n) {
        // The next hotspot is on show but inert until the answer has been seen.
        d.next();
        VERIFY_SCREEN(d, Screen::Problem, n);

        d.showAnswer();
        VERIFY_SCREEN(d, Screen::Answer, n);

        // A second answer click and the locked eraser change nothing.
        d.showAnswer();
        d.click("Label2");
        VERIFY_SCREEN(d, Screen::Answer, n);

        d.next();
        counters.append(d.counter());
        // The last round leads to the end screen instead of another problem, and the counter still
        // goes up, to last + 1.
        VERIFY_SCREEN(d, n < last ? Screen::Problem : Screen::End, n + 1);
    }

    QStringList expected;
    for (int n = 1; n <= last + 1; ++n)
        expected.append(QString::number(n));
    QCOMPARE(counters, expected);
    QCOMPARE(counters.at(1), QStringLiteral("2"));
    QCOMPARE(counters.last(), ProblemCatalogue::endCounter());

    // At the end only the exit and the pad are left working.
    const QPoint answerSpot = d.centreOf("Label10");
    d.next();
    // The answer hotspot is hidden by now, so the click goes to the place where it stood.
    d.click(answerSpot);
    VERIFY_SCREEN(d, Screen::End, last + 1);
}

void tst_QuizFlow::clicksBetweenToolbarItemsDoNothing_data()
{
    QTest::addColumn<QPoint>("stripPixel");
    // The hotspots from left to right, and the strip's own columns beside each.
    const char *const hotspots[] = {"Label7", "Label11", "Label10", "Label2"};
    // Four hotspots make three neighbouring pairs, and each pair gives two rows.
    for (int i = 0; i + 1 < int(std::size(hotspots)); ++i) {
        const QRect left = DesignGeometry::inContainer(hotspots[i]);
        const QRect right = DesignGeometry::inContainer(hotspots[i + 1]);
        // QRect::right() is the last column inside: a hotspot at 10 with width 20 ends at 29, so
        // the strip begins at 30.
        QTest::addRow("right of %s", hotspots[i]) << QPoint(left.right() + 1, left.center().y());
        QTest::addRow("left of %s", hotspots[i + 1])
            << QPoint(right.left() - 1, right.center().y());
    }
    QTest::newRow("bottom row below the next item") << DesignSpots::belowInContainer("Label7");
    QTest::newRow("bottom row below the answer item") << DesignSpots::belowInContainer("Label10");
}

void tst_QuizFlow::clicksBetweenToolbarItemsDoNothing()
{
    QFETCH(QPoint, stripPixel);
    FormDriver d;
    FormPresses formPresses(&d.form);
    // The rows count from the toolbar's corner, but clicks and childAt() need window positions.
    const QPoint toolbar = d.control<QWidget>("Picture2")->mapTo(&d.form, QPoint(0, 0));
    d.play();
    // childAt() skips hidden widgets, so this must come after play(), which brings the toolbar up.
    // Without the check, a row that landed on a hotspot would test the wrong thing.
    QVERIFY2(d.form.childAt(toolbar + stripPixel) == d.control<QWidget>("Picture2"),
             qPrintable(QStringLiteral("the design's bare strip holds a control: ") +
                        d.describeAt(toolbar + stripPixel)));

    d.click(toolbar + stripPixel);
    VERIFY_SCREEN(d, Screen::Problem, 1);
    // Again with the answer showing, because the hotspots swap their locks then.
    d.showAnswer();
    d.click(toolbar + stripPixel);
    VERIFY_SCREEN(d, Screen::Answer, 1);
    QCOMPARE(formPresses.count, 0);
}

void tst_QuizFlow::pressesOnControlsNeverReachTheWindow_data()
{
    QTest::addColumn<bool>("quizScreen");
    QTest::addColumn<QPoint>("windowPos");
    // Presses expected at the window for one button, 0 or 1.
    QTest::addColumn<int>("formPresses");
    using DesignGeometry::centre;
    using DesignGeometry::inWindow;
    using DesignSpots::boardAbove;
    QTest::newRow("title, where it shows no text")
        << false << DesignSpots::beforeTheText("Label1") << 0;
    QTest::newRow("title, on its text") << false << centre("Label1") << 0;
    QTest::newRow("subtitle") << false << centre("Label3") << 0;
    QTest::newRow("problem text") << true << centre("Label6") << 0;
    QTest::newRow("toolbar") << true
                             << inWindow("Picture2").topLeft() +
                                    DesignSpots::besideInContainer("Label7", "Label11")
                             << 0;
    QTest::newRow("board beside the title") << false << DesignSpots::boardLeftOf("Label1") << 1;
    // Label6 is hidden on the start screen, so it must not catch the press.
    QTest::newRow("board where the problem text lies hidden") << false << boardAbove("Label1") << 1;
    QTest::newRow("ledge on the quiz screen") << true << DesignOutline::ledge().center() << 1;
}

void tst_QuizFlow::pressesOnControlsNeverReachTheWindow()
{
    QFETCH(bool, quizScreen);
    QFETCH(QPoint, windowPos);
    QFETCH(int, formPresses);
    FormDriver d;
    if (quizScreen)
        d.play();
    // Made after play(), so that only the presses below are counted.
    FormPresses counter(&d.form);
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        // Sent to the native window rather than to a widget, so that Qt itself picks the receiver.
        QTest::mousePress(d.form.windowHandle(), button, {}, windowPos);
        QTest::mouseRelease(d.form.windowHandle(), button, {}, windowPos);
    }
    // Three buttons are tried: a row with 1 expects 3 presses.
    QCOMPARE(counter.count, formPresses * 3);
    VERIFY_SCREEN(d, quizScreen ? Screen::Problem : Screen::Start, 1);
}

void tst_QuizFlow::exitEndsTheEventLoopAtOnce_data()
{
    QTest::addColumn<int>("answersSeen");
    QTest::addColumn<bool>("answerShowing");
    QTest::addColumn<QString>("exitControl");
    // -1 means that play() is never called; 0 stops at the first problem.
    QTest::newRow("start screen") << -1 << false << QStringLiteral("Label5");
    QTest::newRow("problem 1") << 0 << false << QStringLiteral("Label11");
    QTest::newRow("answer 1") << 0 << true << QStringLiteral("Label11");
    // Needs a catalogue of at least seven problems, as six answers must not reach the end.
    QTest::newRow("problem 7") << 6 << false << QStringLiteral("Label11");
    QTest::newRow("end") << ProblemCatalogue::PROBLEM_COUNT << false << QStringLiteral("Label11");
}

void tst_QuizFlow::exitEndsTheEventLoopAtOnce()
{
    QFETCH(int, answersSeen);
    QFETCH(bool, answerShowing);
    QFETCH(QString, exitControl);
    FormDriver d;
    if (answersSeen >= 0) {
        d.play();
        for (int i = 0; i < answersSeen; ++i) {
            d.showAnswer();
            d.next();
        }
        if (answerShowing)
            d.showAnswer();
    }
    const QPoint exitSpot = d.centreOf(qPrintable(exitControl));

    bool clicked = false;
    // The click has to come from inside exec(), since a quit before the loop starts would have no
    // effect. The captured locals stay alive because exec() blocks in this function.
    QTimer::singleShot(0, &d.form, [&] {
        clicked = true;
        d.click(exitSpot);
    });
    // An event loop that the exit does not end comes back with 99.
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    timeout.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);
    // Shows that the click, and not something before it, came ahead of the loop's end.
    QVERIFY(clicked);
    // Ended at once: no window was asked to close.
    QVERIFY(d.form.isVisible());
}

QTEST_MAIN(tst_QuizFlow)
#include "tst_quizflow.moc"
