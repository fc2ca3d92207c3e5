// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing on the pad through the window, with the toolkit's real routing of
// presses, moves and releases; what was drawn is read back from the pad's own
// image and from what the window shows.
#include "designgeometry.h"
#include "designspots.h"
#include "pad.h"
#include "padstrokes.h"
#include "paintrecorder.h"
#include "pixelcolours.h"

class tst_ScratchPad : public QObject
{
    Q_OBJECT

private slots:
    void leftDragLeavesChalkAlongItsPath_data();
    void leftDragLeavesChalkAlongItsPath();
    void repaintsOnlyAroundEachSegment_data();
    void repaintsOnlyAroundEachSegment();
    void nothingDrawn_data();
    void nothingDrawn();
    void modifierKeysChangeNothing_data();
    void modifierKeysChangeNothing();
    void releaseOfAnotherButtonRestartsAtTheCorner_data();
    void releaseOfAnotherButtonRestartsAtTheCorner();
    void coordinatesOutsideThePadAreNotClamped_data();
    void coordinatesOutsideThePadAreNotClamped();
    void eraserWipesThePad_data();
    void eraserWipesThePad();
    void strokesSurvive_data();
    void strokesSurvive();
    void imageFollowsTheScreenDensity();
    void quizClearsLocksAndFreesThePad();
    void pressesOnCoveringControlsDrawNothing_data();
    void pressesOnCoveringControlsDrawNothing();
    void toolbarHidesStrokesBeneathIt();
    void levelStrokesAreCrisp_data();
    void levelStrokesAreCrisp();
};

void tst_ScratchPad::leftDragLeavesChalkAlongItsPath_data()
{
    QTest::addColumn<QList<QPointF>>("path");
    QTest::newRow("level") << QList<QPointF>{{50, 50}, {150, 50}};
    QTest::newRow("upright, one long move") << QList<QPointF>{{500, 20}, {500, 200}};
    QTest::newRow("slanting, back and forth") << QList<QPointF>{{40, 200}, {200, 30}, {260, 210}};
    QTest::newRow("circle of small moves") << circle({300, 120}, 60, 120);
    QList<QPointF> fine;
    for (int i = 0; i <= 60; ++i)
        fine.append(QPointF(100.2 + i * 0.35, 100.3 + i * 0.55));
    QTest::newRow("moves of less than a pixel") << fine;
    // The design's pad, corner to corner, its last pixels' far edges too.
    const QSizeF pad = DesignGeometry::inContainer("Picture1").size();
    const qreal right = pad.width() - 1;
    const qreal bottom = pad.height() - 1;
    QTest::newRow("into the corners")
        << QList<QPointF>{{0, 0}, {right, 0}, {right + 0.9, bottom + 0.9}, {0, bottom}};
}

void tst_ScratchPad::leftDragLeavesChalkAlongItsPath()
{
    QFETCH(QList<QPointF>, path);
    Pad p;
    p.draw(path);

    const QImage image = p.image();
    const QList<QLineF> segments = segmentsOf(path);
    VERIFY_CHALK_ALONG(image, segments, p.pad->rect());
    QCOMPARE(changesAwayFrom(image, p.blank, segments), 0);

    // Only what was repainted reached the window: it must show the whole
    // stroke, except under the toolbar, which lies above the pad.
    const QImage shown = p.padArea(p.screen());
    QImage expected = image.convertToFormat(QImage::Format_RGB32);
    QWidget *toolbar = p.d.control<QWidget>("Picture2");
    const QRect covered = QRect(p.pad->mapFrom(&p.d.form, toolbar->pos()), toolbar->size());
    QCOMPARE(shown.size(), expected.size());
    const qreal ratio = image.devicePixelRatio();
    int differences = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (!covered.contains(int(x / ratio), int(y / ratio)) &&
                shown.pixel(x, y) != expected.pixel(x, y))
                ++differences;
    QCOMPARE(differences, 0);
}

void tst_ScratchPad::repaintsOnlyAroundEachSegment_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::newRow("short slant") << QPointF(100, 100) << QPointF(104, 103);
    QTest::newRow("long level") << QPointF(20, 60) << QPointF(400, 60);
    QTest::newRow("one pixel") << QPointF(200, 150) << QPointF(201, 150);
}

void tst_ScratchPad::repaintsOnlyAroundEachSegment()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    Pad p;
    p.run({press(Qt::LeftButton, from)});
    PaintRecorder recorder(p.pad);
    p.run({move(to)});

    const QLineF segment = segmentsOf({from, to}).first();
    const QRect allowed = QRectF(segment.p1(), segment.p2())
                              .normalized()
                              .adjusted(-HalfPen, -HalfPen, HalfPen, HalfPen)
                              .toAlignedRect();
    QVERIFY(!recorder.painted.isEmpty());
    QCOMPARE(recorder.painted.subtracted(allowed), QRegion());
    p.run({release(Qt::LeftButton, to)});
}

void tst_ScratchPad::nothingDrawn_data()
{
    QTest::addColumn<Steps>("steps");
    const QPointF a(120, 100), b(180, 140), c(260, 90);
    const auto L = Qt::LeftButton, R = Qt::RightButton, M = Qt::MiddleButton;
    QTest::newRow("click without movement") << Steps{press(L, a), release(L, a)};
    QTest::newRow("two clicks in a row")
        << Steps{press(L, a), release(L, a), press(L, a), release(L, a)};
    QTest::newRow("right drag") << Steps{press(R, a), move(b), move(c), release(R, c)};
    QTest::newRow("middle drag") << Steps{press(M, a), move(b), move(c), release(M, c)};
    QTest::newRow("left with right")
        << Steps{press(L, a), press(R, a), move(b), move(c), release(R, c), release(L, c)};
    QTest::newRow("left with middle")
        << Steps{press(L, a), press(M, a), move(b), move(c), release(L, c), release(M, c)};
    QTest::newRow("right, then left too")
        << Steps{press(R, a), move(b), press(L, b), move(c), release(L, c), release(R, c)};
    QTest::newRow("all three") << Steps{press(L, a), press(M, a),   press(R, a),   move(b),
                                        move(c),     release(R, c), release(M, c), release(L, c)};
}

void tst_ScratchPad::nothingDrawn()
{
    QFETCH(Steps, steps);
    Pad p;
    const QImage screenBefore = p.screen();
    p.run(steps);
    QCOMPARE(changesAwayFrom(p.image(), p.blank, {}), 0);
    QCOMPARE(p.screen(), screenBefore);
}

void tst_ScratchPad::modifierKeysChangeNothing_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("shift") << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("alt") << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("all three") << (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

void tst_ScratchPad::modifierKeysChangeNothing()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    const QList<QPointF> path = circle({200, 110}, 50, 40);
    // A right drag and a click, so that keys cannot make those draw either.
    const Steps extras{press(Qt::RightButton, {400, 50}), move({450, 150}),
                       release(Qt::RightButton, {450, 150}), press(Qt::LeftButton, {500, 200}),
                       release(Qt::LeftButton, {500, 200})};

    Pad plain;
    plain.draw(path);
    plain.run(extras);
    Pad keyed;
    keyed.draw(path, modifiers);
    keyed.run(extras, modifiers);
    QCOMPARE(keyed.image(), plain.image());
}

void tst_ScratchPad::releaseOfAnotherButtonRestartsAtTheCorner_data()
{
    QTest::addColumn<Qt::MouseButton>("other");
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void tst_ScratchPad::releaseOfAnotherButtonRestartsAtTheCorner()
{
    QFETCH(Qt::MouseButton, other);
    Pad p;
    const QPointF a(100, 150), b(140, 150), d(200, 180);
    p.run({press(Qt::LeftButton, a), move(b), press(other, b), release(other, b), move(d),
           release(Qt::LeftButton, d)});

    // The pen went back to the pad's top-left corner on that release, so
    // the last move draws from there and not from where the pointer was.
    const QList<QLineF> segments{segmentsOf({a, b}).first(), segmentsOf({{0, 0}, d}).first()};
    const QImage image = p.image();
    VERIFY_CHALK_ALONG(image, segments, p.pad->rect());
    QCOMPARE(changesAwayFrom(image, p.blank, segments), 0);
}

void tst_ScratchPad::coordinatesOutsideThePadAreNotClamped_data()
{
    QTest::addColumn<QList<QPointF>>("path");
    QTest::addColumn<QList<QLineF>>("drawn");
    // Off the left edge: unclamped, the line meets the edge at y = 200, where
    // a clamped one would run down the edge to y = 300.
    QList<QPointF> path{{100, 100}, {-100, 300}};
    QTest::newRow("off the left edge") << path << segmentsOf(path);
    path = {{300, 200}, {350, 600}, {400, 100}};
    QTest::newRow("out of the window and back") << path << segmentsOf(path);
    // Past the 32-bit range of twips: the pen saturates at the largest whole
    // number, and the way back starts from there, 143 million pixels off to
    // the right, so it crosses the pad almost level.
    const qreal far = 2147483647.0 / 15;
    QTest::newRow("past the pen's range")
        << QList<QPointF>{{200, 100}, {2.0e8, 100}, {300, 150}}
        << segmentsOf({{200, 100}, {2.0e8, 100}}) + segmentsOf({{far, 100}, {300, 150}});
}

void tst_ScratchPad::coordinatesOutsideThePadAreNotClamped()
{
    QFETCH(QList<QPointF>, path);
    QFETCH(QList<QLineF>, drawn);
    Pad p;
    const QImage screenBefore = p.screen();
    p.draw(path);

    const QImage image = p.image();
    VERIFY_CHALK_ALONG(image, drawn, p.pad->rect());
    QCOMPARE(changesAwayFrom(image, p.blank, drawn), 0);

    // Nothing outside the pad changed on the window.
    QImage shown = p.screen();
    const qreal ratio = p.d.form.devicePixelRatioF();
    const QRect padArea(p.pad->pos() * ratio, p.pad->size() * ratio);
    int differences = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (!padArea.contains(x, y) && shown.pixel(x, y) != screenBefore.pixel(x, y))
                ++differences;
    QCOMPARE(differences, 0);
}

void tst_ScratchPad::eraserWipesThePad_data()
{
    QTest::addColumn<bool>("drawFirst");
    QTest::newRow("empty pad") << false;
    QTest::newRow("after strokes") << true;
}

void tst_ScratchPad::eraserWipesThePad()
{
    QFETCH(bool, drawFirst);
    Pad p;
    const QImage screenBefore = p.screen();
    if (drawFirst) {
        p.draw(circle({150, 100}, 40, 30));
        p.draw({{580, 10}, {600, 230}});
        QVERIFY(p.image() != p.blank);
    }
    p.d.click("Label2");
    QCOMPARE(p.image(), p.blank);
    QCOMPARE(p.screen(), screenBefore);

    // The pad draws again after a wipe.
    p.draw({{50, 50}, {90, 70}});
    VERIFY_CHALK_ALONG(p.image(), segmentsOf({{50, 50}, {90, 70}}), p.pad->rect());
}

void tst_ScratchPad::strokesSurvive_data()
{
    QTest::addColumn<int>("what");
    QTest::newRow("window hidden and shown") << 0;
    QTest::newRow("window moved") << 1;
    QTest::newRow("window repainted") << 2;
}

void tst_ScratchPad::strokesSurvive()
{
    QFETCH(int, what);
    Pad p;
    p.draw(circle({250, 120}, 70, 60));
    const QImage drawn = p.image();
    const QImage shown = p.screen();

    switch (what) {
    case 0:
        p.d.form.hide();
        QCoreApplication::processEvents();
        p.d.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.d.form));
        break;
    case 1:
        p.d.form.move(p.d.form.pos() + QPoint(120, 45));
        QCoreApplication::processEvents();
        break;
    case 2:
        p.d.form.repaint();
        break;
    }
    QCOMPARE(p.image(), drawn);
    QCOMPARE(p.screen(), shown);
}

void tst_ScratchPad::imageFollowsTheScreenDensity()
{
    Pad p;
    p.draw({{10, 30}, {200, 30}});
    const QImage image = p.image();
    const qreal ratio = p.pad->devicePixelRatioF();
    QCOMPARE(image.devicePixelRatio(), ratio);
    QCOMPARE(image.size(), p.pad->size() * ratio);
    // The chalk's colour first: a stroke of another colour has no width.
    VERIFY_CHALK_ALONG(image, segmentsOf({{10, 30}, {200, 30}}), p.pad->rect());
    // A level stroke is the chalk's designed width in whole chalk pixels,
    // with no half-lit rows beside it.
    int chalkRows = 0;
    int halfLitRows = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb pixel = image.pixel(int(100 * ratio), y);
        if (pixel == Chalk)
            ++chalkRows;
        else if (pixel != p.blank.pixel(int(100 * ratio), y))
            ++halfLitRows;
    }
    QVERIFY2(chalkRows == qRound(DesignGeometry::ChalkWidth * ratio) && halfLitRows == 0,
             qPrintable(QStringLiteral("a level stroke is %1 device pixels of chalk and %2 "
                                       "half-lit at a device pixel ratio of %3; the design's "
                                       "chalk is %4 pixels wide, Form1::PenWidth is %5")
                            .arg(chalkRows)
                            .arg(halfLitRows)
                            .arg(ratio)
                            .arg(DesignGeometry::ChalkWidth)
                            .arg(Form1::PenWidth)));
}

void tst_ScratchPad::quizClearsLocksAndFreesThePad()
{
    Pad p;
    const QList<QPointF> path{{100, 60}, {300, 200}};
    const QList<QLineF> segments = segmentsOf(path);

    // Problem 1: drawing works; the answer wipes the pad and locks it.
    p.draw(path);
    QVERIFY(p.image() != p.blank);
    p.d.showAnswer();
    QCOMPARE(p.image(), p.blank);
    p.draw(path);
    p.run({press(Qt::LeftButton, {50, 200}), move({60, 210}), release(Qt::LeftButton, {60, 210})});
    QCOMPARE(p.image(), p.blank);

    // Nothing can be drawn while the answer shows, so draw through the pad's
    // own operation to see the next problem wipe it.
    p.pad->drawLine(300, 300, 3000, 1500);
    QVERIFY(p.image() != p.blank);
    const QString answer = p.d.text("Label9");
    p.pad->clear();
    QCOMPARE(p.d.text("Label9"), answer);
    QVERIFY(p.d.control("Label9")->isVisible());
    p.pad->drawLine(300, 300, 3000, 1500);
    p.d.next();
    QCOMPARE(p.image(), p.blank);

    // Problem 2 draws again.
    p.draw(path);
    VERIFY_CHALK_ALONG(p.image(), segments, p.pad->rect());

    // At the end the pad draws, but the eraser is gone: its spot is toolbar.
    p.d.answerToTheEnd();
    QCOMPARE(p.d.counter(), ProblemCatalogue::endCounter());
    QCOMPARE(p.image(), p.blank);
    const QList<QPointF> below{{100, 150}, {300, 220}};
    p.draw(below);
    const QImage drawn = p.image();
    VERIFY_CHALK_ALONG(drawn, segmentsOf(below), p.pad->rect());
    QVERIFY(!p.d.control("Label2")->isVisible());
    p.d.click(p.d.centreOf("Label2"));
    QCOMPARE(p.image(), drawn);
}

void tst_ScratchPad::pressesOnCoveringControlsDrawNothing_data()
{
    QTest::addColumn<bool>("atTheEnd");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPointF>("offset"); // from the control's top-left corner
    // In the pad, as the design places the banner and the answer in it.
    using DesignGeometry::inContainer;
    const QRect banner = inContainer("Label12");
    const QRect answer = inContainer("Label9");
    const QPoint belowTheBanner(banner.center().x(), (banner.bottom() + 1 + answer.bottom()) / 2);
    const QPoint besideTheBanner((banner.right() + 1 + answer.right()) / 2, banner.center().y());
    QTest::newRow("end banner") << true << QStringLiteral("Label12")
                                << QPointF(banner.center() - banner.topLeft());
    QTest::newRow("answer text, below the banner")
        << true << QStringLiteral("Label9") << QPointF(belowTheBanner - answer.topLeft());
    QTest::newRow("answer text, beside the banner")
        << true << QStringLiteral("Label9") << QPointF(besideTheBanner - answer.topLeft());
    QTest::newRow("toolbar, between two items")
        << false << QStringLiteral("Picture2")
        << QPointF(DesignSpots::besideInContainer("Label7", "Label11"));
    QTest::newRow("toolbar, bottom row")
        << false << QStringLiteral("Picture2") << QPointF(DesignSpots::belowInContainer("Label7"));
}

void tst_ScratchPad::pressesOnCoveringControlsDrawNothing()
{
    QFETCH(bool, atTheEnd);
    QFETCH(QString, control);
    QFETCH(QPointF, offset);
    Pad p;
    if (atTheEnd) {
        p.d.answerToTheEnd();
        QCOMPARE(p.d.counter(), ProblemCatalogue::endCounter());
    }
    QWidget *widget = p.d.control<QWidget>(qPrintable(control));
    QVERIFY(widget->isVisible());
    const QPoint at = widget->mapTo(&p.d.form, offset.toPoint());
    QVERIFY2(p.d.form.childAt(at) == widget,
             qPrintable(QStringLiteral("the design puts %1 over the pad here, yet the window "
                                       "shows ")
                            .arg(control) +
                        p.d.describeAt(at)));
    const QPointF start = p.pad->mapFrom(&p.d.form, widget->mapTo(&p.d.form, offset));
    p.draw({start, start + QPointF(-40, -30), start + QPointF(-80, 5)});
    QCOMPARE(p.image(), p.blank);

    // Beside the control the pad draws as ever.
    p.draw({{20, 200}, {60, 220}});
    QVERIFY(p.image() != p.blank);
}

void tst_ScratchPad::toolbarHidesStrokesBeneathIt()
{
    Pad p;
    const QImage screenBefore = p.screen();
    QWidget *toolbar = p.d.control<QWidget>("Picture2");
    const QRect covered(p.pad->mapFrom(&p.d.form, toolbar->pos()), toolbar->size());
    // From the open pad into the corner that the toolbar covers.
    const QPointF inside = covered.center();
    p.draw({covered.topLeft() - QPointF(60, 40), inside, inside + QPointF(40, 5)});

    // The stroke is in the pad's image, under the toolbar too...
    const QImage image = p.image();
    const QRgb under = image.pixel(devicePixel(image, inside + QPointF(0.5, 0.5)));
    QVERIFY2(under == Chalk,
             qPrintable(QStringLiteral("the pad under the toolbar is %1, not the chalk colour %2")
                            .arg(PixelColours::name(under), PixelColours::name(Chalk))));
    // ...and the window shows the toolbar there as before.
    const QImage shown = p.screen();
    const qreal ratio = image.devicePixelRatio();
    const QRect toolbarArea(toolbar->pos() * ratio, toolbar->size() * ratio);
    QCOMPARE(shown.copy(toolbarArea), screenBefore.copy(toolbarArea));
}

void tst_ScratchPad::levelStrokesAreCrisp_data()
{
    QTest::addColumn<int>("penWidth");
    for (const int width : {1, 2, 3, 4})
        QTest::addRow("%d px", width) << width;
}

// A level stroke and an upright one cover whole rows and columns, exactly
// the pen's width in device pixels, with none half lit, and run over the
// pixel their position names; at any pen width the program may be given,
// on this screen's density (the suite runs again at twice it).
void tst_ScratchPad::levelStrokesAreCrisp()
{
    QFETCH(int, penWidth);
    PictureBox box(nullptr);
    box.resize(100, 100);
    box.setBackColor(Qt::black);
    box.setForeColor(Qt::white);
    box.setDrawWidth(penWidth);
    constexpr int twips = 15;
    const int named = 40;
    box.drawLine(10 * twips, named * twips, 90 * twips, named * twips);
    box.drawLine(named * twips, 60 * twips, named * twips, 95 * twips);
    const QImage image = box.image();
    const qreal ratio = image.devicePixelRatio();
    const int deviceWidth = qRound(penWidth * ratio);

    // Across the middle of each stroke, away from its round ends.
    const auto litAcross = [&](bool level) {
        QList<int> full;
        int partial = 0;
        const int along = qRound((level ? 60 : 80) * ratio);
        for (int across = 0; across < qRound(100 * ratio); ++across) {
            const QRgb pixel = level ? image.pixel(along, across) : image.pixel(across, along);
            if (pixel == qRgb(255, 255, 255))
                full.append(across);
            else if (pixel != qRgb(0, 0, 0))
                ++partial;
        }
        return std::pair(full, partial);
    };
    for (const bool level : {true, false}) {
        const auto [full, partial] = litAcross(level);
        const char *const which = level ? "level" : "upright";
        QVERIFY2(partial == 0, qPrintable(QStringLiteral("%1: %2 half-lit pixels across")
                                              .arg(QLatin1String(which))
                                              .arg(partial)));
        QCOMPARE(full.size(), deviceWidth);
        QCOMPARE(full.last() - full.first() + 1, deviceWidth);
        // The named pixel, in device pixels, lies within the stroke.
        const int first = qRound(named * ratio);
        const int last = qRound((named + 1) * ratio) - 1;
        QVERIFY2(full.first() <= last && full.last() >= first,
                 qPrintable(QStringLiteral("%1: rows %2 to %3, the named pixel %4 to %5")
                                .arg(QLatin1String(which))
                                .arg(full.first())
                                .arg(full.last())
                                .arg(first)
                                .arg(last)));
    }
}

QTEST_MAIN(tst_ScratchPad)
#include "tst_scratchpad.moc"
