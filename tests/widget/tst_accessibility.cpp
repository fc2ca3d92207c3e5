// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology learns about the window through Qt's
// accessibility interfaces: names and roles, hidden and disabled states and
// the texts as the quiz moves on, and the press action with which a
// screen-reader user clicks the buttons, and what the screen reader is
// asked to speak as the quiz moves on.
#include "designlook.h"
#include "formdriver.h"
#include "problemcatalogue.h"

#include <QAccessible>
#include <QApplication>
#include <QStringList>

#include <utility>

namespace {

// What the program asks a screen reader to speak: an announcement where Qt
// has them, and otherwise the name of whatever takes the focus (Qt tells
// the bridge of each focus change; offscreen there is no bridge to ask).
QStringList spoken;

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
void recordSpeech(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::Announcement)
        spoken << static_cast<QAccessibleAnnouncementEvent *>(event)->message();
}
#endif

QStringList takeSpoken()
{
    QApplication::processEvents();
    return std::exchange(spoken, {});
}

QAccessibleInterface *accessible(const FormDriver &d, const char *name)
{
    return QAccessible::queryAccessibleInterface(
        d.form.findChild<QWidget *>(QString::fromLatin1(name)));
}

} // namespace

class tst_Accessibility : public QObject
{
    Q_OBJECT

private slots:
    void namesAndRoles_data();
    void namesAndRoles();
    void statesFollowTheQuiz();
    void pressActionClicksOnlyWhatAMouseCould();
    void speaksEachNewTextOnce();
};

void tst_Accessibility::namesAndRoles_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    const struct
    {
        const char *tag;
        const char *control;
        QAccessible::Role role;
    } controls[] = {
        {"window", "Form1", QAccessible::Window},
        {"play", "Label4", QAccessible::Button},
        {"start screen exit", "Label5", QAccessible::Button},
        {"next", "Label7", QAccessible::Button},
        {"toolbar exit", "Label11", QAccessible::Button},
        {"answer", "Label10", QAccessible::Button},
        {"clear", "Label2", QAccessible::Button},
        {"pad", "Picture1", QAccessible::Canvas},
        {"toolbar", "Picture2", QAccessible::ToolBar},
        {"title", "Label1", QAccessible::StaticText},
        {"problem text", "Label6", QAccessible::StaticText},
        {"answer text", "Label9", QAccessible::StaticText},
        {"end banner", "Label12", QAccessible::StaticText},
    };
    for (const auto &c : controls) {
        // The texts the quiz puts in are their labels' names: problem 1,
        // and no answer yet.
        QString name = DesignLook::accessibleName(c.control);
        if (qstrcmp(c.control, "Label6") == 0)
            name = ProblemCatalogue::ProblemText(QStringLiteral("1")).value();
        QTest::newRow(c.tag) << QString::fromLatin1(c.control) << c.role << name
                             << DesignLook::description(c.control);
    }
}

void tst_Accessibility::namesAndRoles()
{
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    FormDriver d;
    QObject *object =
        control == d.form.objectName() ? &d.form : d.form.findChild<QWidget *>(control);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    QVERIFY(iface);
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    // Part of the window's tree, which a screen reader walks from the window down.
    QAccessibleInterface *ancestor = iface;
    while (ancestor && ancestor->object() != &d.form)
        ancestor = ancestor->parent();
    QVERIFY(ancestor);
}

void tst_Accessibility::statesFollowTheQuiz()
{
    FormDriver d;
    auto invisible = [&](const char *name) { return bool(accessible(d, name)->state().invisible); };
    auto disabled = [&](const char *name) { return bool(accessible(d, name)->state().disabled); };

    // Start screen: the quiz controls are hidden, the next hotspot also disabled.
    QVERIFY(!invisible("Label4"));
    QVERIFY(!invisible("Label5"));
    for (const char *name :
         {"Label6", "Picture1", "Picture2", "Label7", "Label10", "Label11", "Label2", "Label9"})
        QVERIFY2(invisible(name), name);
    QVERIFY(disabled("Label7"));
    QVERIFY(!disabled("Label10"));

    d.play();
    for (const char *name : {"Label4", "Label5", "Label1", "Label9", "Label12"})
        QVERIFY2(invisible(name), name);
    for (const char *name : {"Label6", "Picture1", "Label7", "Label10", "Label11", "Label2"})
        QVERIFY2(!invisible(name), name);
    QVERIFY(disabled("Label7"));
    QVERIFY(!disabled("Picture1"));

    d.showAnswer();
    QVERIFY(!invisible("Label9"));
    QCOMPARE(accessible(d, "Label9")->text(QAccessible::Name),
             ProblemCatalogue::AnswerText(QStringLiteral("1")).value());
    for (const char *name : {"Label10", "Picture1", "Label2"})
        QVERIFY2(disabled(name), name);
    QVERIFY(!disabled("Label7"));

    d.next();
    QVERIFY(invisible("Label9"));
    QCOMPARE(accessible(d, "Label6")->text(QAccessible::Name),
             ProblemCatalogue::ProblemText(QStringLiteral("2")).value());
    QVERIFY(disabled("Label7"));
}

void tst_Accessibility::pressActionClicksOnlyWhatAMouseCould()
{
    FormDriver d;
    auto press = [&](const char *name) {
        QAccessibleActionInterface *action = accessible(d, name)->actionInterface();
        if (!action) {
            QTest::qFail("no action interface", __FILE__, __LINE__);
            return false;
        }
        const bool offered =
            action->actionNames().contains(QAccessibleActionInterface::pressAction());
        action->doAction(QAccessibleActionInterface::pressAction());
        return offered;
    };

    // Hidden: not offered, and pressing anyway does nothing.
    QVERIFY(!press("Label10"));
    QVERIFY(!d.control("Label9")->isVisible());

    QVERIFY(press("Label4"));
    QVERIFY(d.control("Label6")->isVisible());

    // Visible but disabled: the next hotspot cannot skip the answer.
    QVERIFY(!press("Label7"));
    QCOMPARE(d.counter(), QStringLiteral("1"));

    QVERIFY(press("Label10"));
    QVERIFY(d.control("Label9")->isVisible());
    QVERIFY(press("Label7"));
    QCOMPARE(d.counter(), QStringLiteral("2"));

    // The pad and the texts are no buttons.
    for (const char *name : {"Picture1", "Label6"}) {
        QAccessibleActionInterface *action = accessible(d, name)->actionInterface();
        QVERIFY2(!action ||
                     !action->actionNames().contains(QAccessibleActionInterface::pressAction()),
                 name);
    }
}

void tst_Accessibility::speaksEachNewTextOnce()
{
    FormDriver d;
    d.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d.form));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessible::installUpdateHandler(&recordSpeech);
#else
    QObject::connect(qApp, &QApplication::focusChanged, &d.form, [](QWidget *, QWidget *now) {
        if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(now))
            spoken << iface->text(QAccessible::Name);
    });
#endif
    takeSpoken();
    auto problem = [](int n) { return ProblemCatalogue::ProblemText(QString::number(n)).value(); };
    auto answer = [](int n) { return ProblemCatalogue::AnswerText(QString::number(n)).value(); };

    QCOMPARE(takeSpoken(), QStringList());
    d.play();
    QCOMPARE(takeSpoken(), QStringList{problem(1)});
    // Clicks that change nothing say nothing: the next hotspot before the
    // answer, the eraser, the pad.
    d.next();
    d.click("Label2");
    d.click("Picture1");
    QCOMPARE(takeSpoken(), QStringList());

    for (int n = 1; n <= ProblemCatalogue::PROBLEM_COUNT; ++n) {
        d.showAnswer();
        QCOMPARE(takeSpoken(), QStringList{answer(n)});
        d.showAnswer();
        QCOMPARE(takeSpoken(), QStringList());
        d.next();
        QCOMPARE(takeSpoken(), QStringList{n < ProblemCatalogue::PROBLEM_COUNT
                                               ? problem(n + 1)
                                               : DesignLook::accessibleName("Label12")});
    }
    d.next();
    d.click("Picture1");
    QCOMPARE(takeSpoken(), QStringList());

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessible::installUpdateHandler(nullptr);
#endif
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
