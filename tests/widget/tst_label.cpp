// SPDX-License-Identifier: GPL-3.0-or-later
// The forms layer's label: when it raises a click, and which presses it keeps
// from the window behind it.
#include "label.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {

// Stands in for the window behind the label. Qt offers a press to the widget under the pointer
// first and passes it to the parent if that widget ignores it or is disabled, so the count here is
// the number of presses the label did not keep.
class Container : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        event->accept();
    }
};

} // namespace

class tst_Label : public QObject
{
    Q_OBJECT

private slots:
    void click_data();
    void click();
};

void tst_Label::click_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("text");
    // Qt::MouseButton travels as an int in the table; click() casts it back.
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("containerPresses");

    const QPoint inside(30, 15);
    const QPoint corner(1, 1);
    // Right of the label, which is 100 pixels wide, but still within the 200-pixel container.
    const QPoint outside(150, 15);
    QTest::newRow("left click") << "shown"
                                << "Jugar" << int(Qt::LeftButton) << inside << inside << 1 << 0;
    QTest::newRow("left click on the corner of a text-less label")
        << "shown"
        << "" << int(Qt::LeftButton) << corner << corner << 1 << 0;
    QTest::newRow("released outside")
        << "shown"
        << "Jugar" << int(Qt::LeftButton) << inside << outside << 0 << 0;
    QTest::newRow("right button") << "shown"
                                  << "Jugar" << int(Qt::RightButton) << inside << inside << 0 << 0;
    QTest::newRow("middle button") << "shown"
                                   << "" << int(Qt::MiddleButton) << inside << inside << 0 << 0;
    QTest::newRow("hidden") << "hidden"
                            << "" << int(Qt::LeftButton) << inside << inside << 0 << 1;
    QTest::newRow("disabled") << "disabled"
                              << "" << int(Qt::LeftButton) << inside << inside << 0 << 1;
    // The label has already taken the press, so the container gets none, yet losing its enabled
    // state must also cancel the click.
    QTest::newRow("disabled while pressed")
        << "disabled between"
        << "" << int(Qt::LeftButton) << inside << inside << 0 << 0;
}

void tst_Label::click()
{
    QFETCH(QString, state);
    QFETCH(QString, text);
    QFETCH(int, button);
    QFETCH(QPoint, pressAt);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, clicks);
    QFETCH(int, containerPresses);

    Container container;
    container.resize(200, 60);
    auto *label = new Label(&container);
    label->setGeometry(0, 0, 100, 40);
    label->setText(text);
    if (state == QLatin1String("hidden"))
        label->hide();
    if (state == QLatin1String("disabled"))
        label->setEnabled(false);
    container.show();
    QVERIFY(QTest::qWaitForWindowExposed(&container));

    QSignalSpy clicked(label, &Label::clicked);
    // Events go to the native window, not to the label, so that Qt itself chooses the receiver;
    // sent straight to the label, the hidden and disabled rows would prove nothing. The label sits
    // at 0,0, so window and label coordinates agree.
    QWindow *window = container.windowHandle();
    const auto mouseButton = Qt::MouseButton(button);
    QTest::mousePress(window, mouseButton, {}, pressAt);
    // Enabled again before the release, the label looks ready for a click; a press remembered
    // across the change would wrongly raise one.
    if (state == QLatin1String("disabled between")) {
        label->setEnabled(false);
        label->setEnabled(true);
    }
    QTest::mouseMove(window, releaseAt);
    QTest::mouseRelease(window, mouseButton, {}, releaseAt);

    QCOMPARE(clicked.count(), clicks);
    QCOMPARE(container.presses, containerPresses);
}

QTEST_MAIN(tst_Label)
#include "tst_label.moc"
