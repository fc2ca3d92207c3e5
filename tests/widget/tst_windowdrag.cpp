// SPDX-License-Identifier: GPL-3.0-or-later
// The window's silhouette as its mask, and moving the window by its bare
// background with any button. The offscreen platform has no window system
// move, so every drag here is the window following the pointer by hand.
#include "designgeometry.h"
#include "designoutline.h"
#include "designspots.h"
#include "formdriver.h"
#include "formpresses.h"
#include "outline.h"

#include <QEvent>

namespace {

// Moves the pointer to a point of the screen, wherever the window now is.
void pointerTo(QWindow *window, const QPoint &global)
{
    // The global point is turned into window coordinates afresh on each call, because the window
    // itself moves during a drag. A local point kept from before the last step would land off by
    // however far the window has gone since.
    QTest::mouseMove(window, window->mapFromGlobal(global));
}

// Presses at a window point, moves the pointer by delta in a few steps and
// releases there.
void drag(QWindow *window, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
          const QPoint &from, const QPoint &delta)
{
    // Taken before the press, while the window still stands at its old place; every later point is
    // counted from this fixed spot on the screen.
    const QPoint start = window->mapToGlobal(from);
    QTest::mousePress(window, button, modifiers, from);
    // The product comes first and the division after it, since i / 4 alone would be 0 for the
    // first three steps. A delta of (40, 20) goes through (10, 5), (20, 10) and (30, 15), and the
    // last step is exactly delta.
    for (int i = 1; i <= 4; ++i)
        pointerTo(window, start + delta * i / 4);
    // Mapped again for the release: if the window followed the pointer this is the point first
    // pressed, and if it stayed put it is from + delta.
    QTest::mouseRelease(window, button, modifiers, window->mapFromGlobal(start + delta));
}

enum class Screen { Start, Quiz };

} // namespace

// Each test builds a form of its own, so no window position carries over. The held buttons and the
// mouse clock of Qt Test do belong to the whole process, so every test that presses a button must
// end with none held.
class tst_WindowDrag : public QObject
{
    Q_OBJECT

private slots:
    void outlineIsTheMaskBeforeTheWindowShows();
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row, so the two names must change together.
    void maskInsideAndOutside_data();
    void maskInsideAndOutside();
    void backgroundDragMovesTheWindow_data();
    void backgroundDragMovesTheWindow();
    void dragAfterAQuickSecondPress();
    void onlyThePressedButtonEndsTheMove();
    void moveEndsWhenTheReleaseIsLost();
    void pressesOnControlsNeverMoveTheWindow_data();
    void pressesOnControlsNeverMoveTheWindow();
};

void tst_WindowDrag::outlineIsTheMaskBeforeTheWindowShows()
{
    // Built directly and never shown, so that the mask can be read before there is any native
    // window.
    Form1 form;
    QVERIFY(!form.isVisible());
    // Qt sets this attribute once the native window exists. Unset, it proves that the mask
    // compared next did not wait for that window.
    QVERIFY(!form.testAttribute(Qt::WA_WState_Created));
    QCOMPARE(form.mask(), Outline::BuildOutlineRegion(1.0f, 1.0f, 0, 0, form.twipsPerPixelX(),
                                                      form.twipsPerPixelY()));
    // The ledge's right end and the feet's bottom are the window's own edges.
    QCOMPARE(form.mask().boundingRect().right(), form.width() - 1);
    // QRect's right() and bottom() are the last pixels inside, hence the - 1: a mask 300 high from
    // row 0 has its bottom at 299. A mask cut short or a window with a spare row fails here.
    QCOMPARE(form.mask().boundingRect().bottom(), form.height() - 1);
}

void tst_WindowDrag::maskInsideAndOutside_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");
    using namespace DesignOutline;
    QTest::newRow("top-left pixel") << QPoint(0, 0) << false;
    QTest::newRow("between the legs") << betweenTheLegs().center() << false;
    // Halfway between the window's left edge and the board: with the board starting at column 20,
    // this is column 10.
    QTest::newRow("left of the board") << QPoint(board().left() / 2, board().center().y()) << false;
    // A control's place in the design can lie outside the silhouette, as the centre of Label8
    // does.
    QTest::newRow("under the counter") << DesignGeometry::centre("Label8") << false;
    QTest::newRow("board") << board().center() << true;
    QTest::newRow("foot") << leftFoot().center() << true;
    // This row and the next pin the board's left edge to the pixel: if the board starts at column
    // 20, column 20 is inside and column 19 is not.
    QTest::newRow("board's left column") << QPoint(board().left(), board().center().y()) << true;
    QTest::newRow("just left of the board")
        << QPoint(board().left() - 1, board().center().y()) << false;
}

void tst_WindowDrag::maskInsideAndOutside()
{
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    FormDriver d;
    QCOMPARE(d.form.mask().contains(point), inside);
}

void tst_WindowDrag::backgroundDragMovesTheWindow_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("delta");

    using namespace DesignOutline;
    using namespace DesignSpots;
    // Nine places, five on the start screen and four on the quiz, each tried with three buttons,
    // make 27 rows; the four with modifier keys below bring them to 31.
    const struct
    {
        const char *name;
        Screen screen;
        QPoint from;
    } places[] = {
        {"start, board above the title", Screen::Start, boardAbove("Label1")},
        {"start, board beside the play label", Screen::Start, boardLeftOf("Label4")},
        {"start, ledge", Screen::Start, ledge().center()},
        {"start, right leg", Screen::Start, rightLeg().center()},
        {"start, left foot", Screen::Start, leftFoot().center()},
        {"quiz, board left of the pad", Screen::Quiz, boardLeftOf("Picture1")},
        {"quiz, board between text and pad", Screen::Quiz, boardBetween("Label6", "Picture1")},
        {"quiz, ledge", Screen::Quiz, ledge().center()},
        {"quiz, right foot", Screen::Quiz, rightFoot().center()},
    };
    const struct
    {
        const char *name;
        Qt::MouseButton button;
    } buttons[] = {
        {"left", Qt::LeftButton}, {"right", Qt::RightButton}, {"middle", Qt::MiddleButton}};
    for (const auto &place : places)
        for (const auto &button : buttons)
            QTest::addRow("%s, %s", place.name, button.name)
                << place.screen << place.from << button.button << Qt::KeyboardModifiers()
                << QPoint(37, -23);

    // The value must have exactly the column's type, so a single modifier is wrapped into
    // Qt::KeyboardModifiers; a bare Qt::ShiftModifier is of the enum type instead.
    QTest::newRow("left with Shift") << Screen::Start << boardAbove("Label1") << Qt::LeftButton
                                     << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(-50, 40);
    QTest::newRow("right with Ctrl")
        << Screen::Quiz << ledge().center() << Qt::RightButton
        << Qt::KeyboardModifiers(Qt::ControlModifier) << QPoint(60, 10);
    QTest::newRow("middle with Alt") << Screen::Start << leftFoot().center() << Qt::MiddleButton
                                     << Qt::KeyboardModifiers(Qt::AltModifier) << QPoint(5, -60);
    // The modifiers joined with | already have the flags type, but they need the parentheses,
    // because << binds tighter than |.
    QTest::newRow("left with all three keys")
        << Screen::Quiz << boardLeftOf("Picture1") << Qt::LeftButton
        << (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier) << QPoint(-20, -30);
}

void tst_WindowDrag::backgroundDragMovesTheWindow()
{
    QFETCH(Screen, screen);
    QFETCH(QPoint, from);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, delta);

    FormDriver d;
    if (screen == Screen::Quiz)
        d.play();
    QWindow *window = d.form.windowHandle();
    // Made after play(), so that only presses from here on count, and declared after the driver,
    // so that it is destroyed before the form it watches.
    const FormPresses presses(&d.form);
    const QPoint before = d.form.pos();
    const QPoint start = window->mapToGlobal(from);
    // A null childAt() means no control covers the point. Checked first, so that a shifted layout
    // is reported as such and not as a drag that failed.
    QVERIFY2(!d.form.childAt(from),
             qPrintable(QStringLiteral("the design's bare board lies under a control: ") +
                        d.describeAt(from)));

    QTest::mousePress(window, button, modifiers, from);
    // The window has to follow while the button is still down, not jump at the release. Half of
    // (37, -23) is rounded, but the same expression gives the expected position, so the rounding
    // cancels out.
    pointerTo(window, start + delta / 2);
    QCOMPARE(d.form.pos(), before + delta / 2);
    pointerTo(window, start + delta);
    QCOMPARE(d.form.pos(), before + delta);
    QTest::mouseRelease(window, button, modifiers, window->mapFromGlobal(start + delta));
    QCOMPARE(presses.count, 1);
    QCOMPARE(d.form.pos(), before + delta);

    // Released, it stays where it was left.
    pointerTo(window, start + delta + QPoint(-25, -15));
    QCOMPARE(d.form.pos(), before + delta);

    // And the next click works as ever.
    if (screen == Screen::Start) {
        d.play();
        QVERIFY(d.control("Label6")->isVisible());
    } else {
        d.showAnswer();
        QVERIFY(d.control("Label9")->isVisible());
    }
    // The click on a control neither moved the window nor reached the form as a press, so the
    // count is still the one from the drag.
    QCOMPARE(d.form.pos(), before + delta);
    QCOMPARE(presses.count, 1);
}

void tst_WindowDrag::dragAfterAQuickSecondPress()
{
    // A press soon after a click on the same spot arrives as a double click.
    FormDriver d;
    QWindow *window = d.form.windowHandle();
    const FormPresses presses(&d.form);
    const QPoint before = d.form.pos();
    const QPoint from = DesignSpots::boardAbove("Label1");
    QTest::mouseClick(window, Qt::LeftButton, {}, from);
    // Qt Test moves its mouse clock on by this interval after a release, to keep simulated clicks
    // from pairing up. Taking it back puts the next press close enough in time to make a double
    // click.
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
    drag(window, Qt::LeftButton, {}, from, QPoint(40, 20));
    QCOMPARE(presses.count, 2); // a press, then a double click in place of the second
    QCOMPARE(d.form.pos(), before + QPoint(40, 20));
}

void tst_WindowDrag::onlyThePressedButtonEndsTheMove()
{
    FormDriver d;
    QWindow *window = d.form.windowHandle();
    const QPoint before = d.form.pos();
    const QPoint ledge = DesignOutline::ledge().center();
    const QPoint start = window->mapToGlobal(ledge);

    QTest::mousePress(window, Qt::RightButton, {}, ledge);
    pointerTo(window, start + QPoint(10, 10));
    // Another button joining in and leaving changes nothing.
    QTest::mousePress(window, Qt::LeftButton, {}, window->mapFromGlobal(start + QPoint(10, 10)));
    pointerTo(window, start + QPoint(20, 20));
    // The left button goes up while the right one, which began the move, is still held; the move
    // to (30, 25) that follows must therefore still carry the window.
    QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(start + QPoint(20, 20)));
    QCOMPARE(d.form.pos(), before + QPoint(20, 20));
    pointerTo(window, start + QPoint(30, 25));
    QCOMPARE(d.form.pos(), before + QPoint(30, 25));
    QTest::mouseRelease(window, Qt::RightButton, {}, window->mapFromGlobal(start + QPoint(30, 25)));
    // With the right button up the move is over, so a pointer at (70, 70) leaves the window at
    // (30, 25).
    pointerTo(window, start + QPoint(70, 70));
    QCOMPARE(d.form.pos(), before + QPoint(30, 25));
}

void tst_WindowDrag::moveEndsWhenTheReleaseIsLost()
{
    FormDriver d;
    QWindow *window = d.form.windowHandle();
    const QPoint before = d.form.pos();
    const QPoint ledge = DesignOutline::ledge().center();
    const QPoint start = window->mapToGlobal(ledge);
    QTest::mousePress(window, Qt::RightButton, {}, ledge);
    pointerTo(window, start + QPoint(10, 10));
    QCOMPARE(d.form.pos(), before + QPoint(10, 10));

    // The button goes up while the window cannot see it: the next press
    // comes with no button but its own held, and starts a move of its own.
    QTestPrivate::qtestMouseButtons = Qt::NoButton;
    // Mapped anew, since the window has already moved by (10, 10): the same spot on the ledge is
    // now that much further along on the screen.
    const QPoint next = window->mapToGlobal(ledge);
    QTest::mousePress(window, Qt::LeftButton, {}, ledge);
    pointerTo(window, next + QPoint(-30, 5));
    // The second move adds to the first: (10, 10) + (-30, 5) = (-20, 15).
    QCOMPARE(d.form.pos(), before + QPoint(-20, 15));
    QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(next + QPoint(-30, 5)));
    pointerTo(window, next + QPoint(-40, 10));
    // Shows that the second move belonged to the left button. Had the right button's move lived
    // on, the left release would not have ended it, and the window would now be at (-30, 20).
    QCOMPARE(d.form.pos(), before + QPoint(-20, 15));
}

void tst_WindowDrag::pressesOnControlsNeverMoveTheWindow_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::MouseButton>("button");

    using DesignGeometry::centre;
    // The point between two toolbar items is counted from the toolbar's own corner, so this corner
    // is added to bring it into window coordinates: (50, 300) and (40, 8) would give (90, 308).
    const QPoint toolbar = DesignGeometry::inWindow("Picture2").topLeft();
    const struct
    {
        const char *name;
        Screen screen;
        QPoint from;
        const char *control;
    } places[] = {
        {"title, where it shows no text", Screen::Start, DesignSpots::beforeTheText("Label1"),
         "Label1"},
        {"subtitle", Screen::Start, centre("Label3"), "Label3"},
        {"play", Screen::Start, centre("Label4"), "Label4"},
        {"exit", Screen::Start, centre("Label5"), "Label5"},
        {"problem text", Screen::Quiz, centre("Label6"), "Label6"},
        {"pad", Screen::Quiz, centre("Picture1"), "Picture1"},
        {"toolbar between items", Screen::Quiz,
         toolbar + DesignSpots::besideInContainer("Label7", "Label11"), "Picture2"},
        {"next, disabled", Screen::Quiz, centre("Label7"), "Label7"},
        {"answer hotspot", Screen::Quiz, centre("Label10"), "Label10"},
        {"clear hotspot", Screen::Quiz, centre("Label2"), "Label2"},
    };
    for (const auto &place : places) {
        const QString control = QString::fromLatin1(place.control);
        QTest::addRow("%s, left", place.name)
            << place.screen << place.from << control << Qt::LeftButton;
        QTest::addRow("%s, right", place.name)
            << place.screen << place.from << control << Qt::RightButton;
    }
}

void tst_WindowDrag::pressesOnControlsNeverMoveTheWindow()
{
    QFETCH(Screen, screen);
    QFETCH(QPoint, from);
    QFETCH(QString, control);
    QFETCH(Qt::MouseButton, button);

    FormDriver d;
    if (screen == Screen::Quiz)
        d.play();
    // childAt() gives the innermost child, so the toolbar row passes only where Picture2 itself is
    // hit and not a label inside it. The null check comes first because bare board gives no widget
    // at all.
    const QWidget *hit = d.form.childAt(from);
    QVERIFY2(
        hit && hit->objectName() == control,
        qPrintable(QStringLiteral("the design puts %1 here, yet the window shows ").arg(control) +
                   d.describeAt(from)));
    const FormPresses presses(&d.form);
    const QPoint before = d.form.pos();
    // The pointer travels well away from the pressed spot, and may leave the control, with the
    // button held; the window must stay put even then.
    drag(d.form.windowHandle(), button, {}, from, QPoint(-30, 40));
    QCOMPARE(d.form.pos(), before);
    // A press that a control passed on to the form would be counted here, even if the window had
    // not moved.
    QCOMPARE(presses.count, 0);
}

QTEST_MAIN(tst_WindowDrag)
#include "tst_windowdrag.moc"
