// SPDX-License-Identifier: GPL-3.0-or-later
// A child let loose on the mouse: a long, seeded, reproducible storm of
// presses, moves, releases and double clicks, with any buttons and keys,
// anywhere in and around the window, hotspots included. After every event
// the quiz must still be in a state its handlers can reach, and the program
// may only have ended through an exit hotspot. Each storm must also get where
// it is meant to: the storms that click the exits end the program through
// them, the storms that leave them alone play on to the end banner.
//
// CIFRELIA_STORM_SEED and CIFRELIA_STORM_EVENTS replay or lengthen a storm.
#include "designgeometry.h"
#include "designoutline.h"
#include "designspots.h"
#include "formdriver.h"
#include "problemcatalogue.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

namespace {

struct StormEvent
{
    enum Kind { Move, Press, Release, DoubleClick };
    Kind kind = Move;
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers modifiers;
    QPoint pos;

    QString toString() const
    {
        static const char *const kinds[] = {"move", "press", "release", "double-click"};
        const char *name = button == Qt::LeftButton    ? "left"
                           : button == Qt::RightButton ? "right"
                                                       : "middle";
        return QStringLiteral("%1 %2 at (%3, %4) modifiers 0x%5")
            .arg(QString::fromLatin1(kinds[kind]), QString::fromLatin1(name))
            .arg(pos.x())
            .arg(pos.y())
            .arg(uint(modifiers), 0, 16);
    }
};

QList<StormEvent> generate(quint32 seed, int count, bool leaveExitsAlone)
{
    using DesignGeometry::centre;
    const QRegion exits =
        QRegion(DesignGeometry::inWindow("Label5")) + QRegion(DesignGeometry::inWindow("Label11"));
    // Hotspots and labels, and some bare places; next and answer come up
    // more often, so that the quiz moves on.
    QList<QPoint> targets = {
        centre("Label4"),  centre("Label5"), centre("Label7"),  centre("Label11"),
        centre("Label10"), centre("Label2"), centre("Label1"),  centre("Label3"),
        centre("Label6"),  centre("Label9"), centre("Label12"), centre("Picture1"),
    };
    targets << DesignSpots::boardLeftOf("Picture1") << DesignOutline::ledge().center();
    for (int i = 0; i < 4; ++i)
        targets << centre("Label7") << centre("Label10");
    const QSize size = DesignGeometry::window().size();
    QRandomGenerator random(seed);
    QList<StormEvent> events;
    events.reserve(count);
    while (events.size() < count) {
        StormEvent event;
        const int kind = random.bounded(100);
        event.kind = kind < 50   ? StormEvent::Move
                     : kind < 72 ? StormEvent::Press
                     : kind < 94 ? StormEvent::Release
                                 : StormEvent::DoubleClick;
        const int button = random.bounded(10);
        event.button = button < 6   ? Qt::LeftButton
                       : button < 8 ? Qt::RightButton
                                    : Qt::MiddleButton;
        if (random.bounded(4) == 0) {
            const quint32 bits = random.bounded(8u);
            if (bits & 1)
                event.modifiers |= Qt::ShiftModifier;
            if (bits & 2)
                event.modifiers |= Qt::ControlModifier;
            if (bits & 4)
                event.modifiers |= Qt::AltModifier;
        }
        const int where = random.bounded(100);
        if (where < 40) {
            event.pos = targets.at(random.bounded(int(targets.size()))) +
                        QPoint(random.bounded(-12, 13), random.bounded(-8, 9));
        } else if (where < 88) {
            event.pos = QPoint(random.bounded(size.width()), random.bounded(size.height()));
        } else {
            // Outside: beyond the edges, where a real pointer goes while held.
            event.pos = QPoint(random.bounded(-200, 900), random.bounded(-200, 650));
        }
        if (leaveExitsAlone && exits.contains(event.pos))
            continue;
        events.append(event);
    }
    return events;
}

struct Outcome
{
    bool failed = false;
    qsizetype failedAt = -1;          // index of the event after which the check failed
    qsizetype failedSessionStart = 0; // first event of the window that failed
    QString message;
    qint64 checks = 0;
    int exits = 0;
    int highestCounter = 1;
    qsizetype endReachedAt = -1; // the first event after which the end banner showed
    bool timedOut = false;       // stopped at the deadline, neither passed nor failed
};

// Plays events on fresh windows, one per event-loop pass, so that an exit is
// seen right after the event that caused it.
class StormRunner
{
public:
    // With changes, marks the events that changed what the quiz shows, and
    // for a click the press on the same control that it completes.
    explicit StormRunner(const QList<StormEvent> &events,
                         QDeadlineTimer deadline = QDeadlineTimer::Forever,
                         QList<bool> *changes = nullptr)
        : m_events(events), m_deadline(deadline), m_changes(changes)
    {
        if (m_changes)
            m_changes->fill(false, events.size());
    }

    Outcome run()
    {
        while (!m_outcome.failed && !m_outcome.timedOut && m_next < m_events.size()) {
            m_driver = std::make_unique<FormDriver>();
            m_sessionStart = m_next;
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, [this] { step(); });
            tick.start(0);
            const int code = QCoreApplication::exec();
            tick.stop();
            if (code == 3) {
                m_outcome.timedOut = true;
            } else if (code == 0) {
                // The program ended: only an exit hotspot may have done that.
                ++m_outcome.exits;
                if (!m_lastOnExit)
                    fail(m_next - 1,
                         QStringLiteral("the program ended without a click on an exit"));
            }
            releaseHeldButtons();
            m_driver.reset();
        }
        return m_outcome;
    }

private:
    void step()
    {
        if (m_next >= m_events.size()) {
            QCoreApplication::exit(1);
            return;
        }
        if (m_deadline.hasExpired()) {
            QCoreApplication::exit(3);
            return;
        }
        const StormEvent &event = m_events.at(m_next);
        m_lastOnExit = event.kind != StormEvent::Move && event.button == Qt::LeftButton &&
                       overVisibleExit(event.pos);
        const QString before = m_changes ? shownState() : QString();
        const QWidget *under = m_changes ? m_driver->form.childAt(event.pos) : nullptr;
        send(event);
        if (m_changes)
            recordChange(event, before, under ? under->objectName() : QString());
        ++m_next;
        const QString broken = brokenInvariant();
        ++m_outcome.checks;
        m_outcome.highestCounter = std::max(m_outcome.highestCounter, m_driver->counter().toInt());
        if (m_outcome.endReachedAt < 0 && m_driver->counter() == ProblemCatalogue::endCounter())
            m_outcome.endReachedAt = m_next - 1;
        if (!broken.isEmpty()) {
            fail(m_next - 1, broken);
            QCoreApplication::exit(2);
        }
    }

    // What the quiz shows: counter, texts, and each control's flags.
    QString shownState() const
    {
        const FormDriver &d = *m_driver;
        QString state = d.counter() + u'|' + d.text("Label6") + u'|' + d.text("Label9") + u'|';
        for (const char *name :
             {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label9",
              "Label10", "Label11", "Label12", "Picture1", "Picture2"}) {
            const QWidget *control = d.control<QWidget>(name);
            state += QChar(u'0' + 2 * control->isVisible() + control->isEnabled());
        }
        return state;
    }

    void recordChange(const StormEvent &event, const QString &before, const QString &under)
    {
        const bool press = event.kind == StormEvent::Press || event.kind == StormEvent::DoubleClick;
        if (press && event.button == Qt::LeftButton)
            m_lastPressOn[under] = m_next;
        if (shownState() == before)
            return;
        (*m_changes)[m_next] = true;
        if (const auto on = m_lastPressOn.constFind(under);
            event.kind == StormEvent::Release && on != m_lastPressOn.cend())
            (*m_changes)[*on] = true;
    }

    bool overVisibleExit(const QPoint &pos) const
    {
        const QWidget *hit = m_driver->form.childAt(pos);
        return hit &&
               (hit->objectName() == QLatin1String("Label5") ||
                hit->objectName() == QLatin1String("Label11")) &&
               hit->isEnabled();
    }

    void send(const StormEvent &event)
    {
        QWindow *window = m_driver->form.windowHandle();
        switch (event.kind) {
        case StormEvent::Move:
            QTest::mouseMove(window, event.pos);
            break;
        case StormEvent::Press:
            QTest::mousePress(window, event.button, event.modifiers, event.pos);
            break;
        case StormEvent::Release:
            QTest::mouseRelease(window, event.button, event.modifiers, event.pos);
            break;
        case StormEvent::DoubleClick:
            QTest::mouseDClick(window, event.button, event.modifiers, event.pos);
            break;
        }
    }

    // A window that goes away with buttons held must not leave them held for the next.
    void releaseHeldButtons()
    {
        if (!m_driver)
            return;
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (QGuiApplication::mouseButtons() & button)
                QTest::mouseRelease(m_driver->form.windowHandle(), button, {}, QPoint(1, 1));
    }

    QString brokenInvariant() const
    {
        const FormDriver &d = *m_driver;
        const QString counter = d.counter();
        static const QRegularExpression plainNumber(QStringLiteral("^[1-9][0-9]*$"));
        const QString endCounter = ProblemCatalogue::endCounter();
        if (!plainNumber.match(counter).hasMatch() ||
            counter.toInt() > ProblemCatalogue::PROBLEM_COUNT + 1)
            return QStringLiteral("the counter reads '%1'").arg(counter);
        const bool end = counter == endCounter;
        const QString problem = d.text("Label6");
        if (end ? !problem.isEmpty() : problem != ProblemCatalogue::ProblemText(counter).value())
            return QStringLiteral("problem text '%1' for counter %2").arg(problem, counter);

        auto *answerLabel = d.control("Label9");
        const bool answerShown = answerLabel->isVisible() && !answerLabel->text().isEmpty();
        if (answerShown && answerLabel->text() != ProblemCatalogue::AnswerText(counter).value())
            return QStringLiteral("answer '%1' for counter %2").arg(answerLabel->text(), counter);
        if (!answerLabel->isVisible() && !answerLabel->text().isEmpty())
            return QStringLiteral("a hidden answer keeps its text");
        auto enabled = [&](const char *name) { return d.control<QWidget>(name)->isEnabled(); };
        auto shown = [&](const char *name) { return d.control<QWidget>(name)->isVisible(); };
        if (enabled("Label7") != answerShown)
            return QStringLiteral("next is %1 while an answer %2")
                .arg(QLatin1String(enabled("Label7") ? "enabled" : "disabled"),
                     QLatin1String(answerShown ? "shows" : "does not show"));
        for (const char *name : {"Label10", "Label2", "Picture1"})
            if (enabled(name) == answerShown)
                return QStringLiteral("%1 is %2 while an answer %3")
                    .arg(QLatin1String(name), QLatin1String(enabled(name) ? "enabled" : "disabled"),
                         QLatin1String(answerShown ? "shows" : "does not show"));
        const bool start = shown("Label4");
        if (start && (counter != QLatin1String("1") || shown("Picture1") || shown("Label6")))
            return QStringLiteral("the start screen shows quiz controls");
        if (!start && (shown("Label1") || shown("Label3") || shown("Label5")))
            return QStringLiteral("the quiz screen shows start controls");
        if (shown("Label12") != end || (end && (shown("Label10") || shown("Label2"))))
            return QStringLiteral("the end banner and hotspots disagree with counter %1")
                .arg(counter);
        if (shown("Label8"))
            return QStringLiteral("the counter shows");
        return {};
    }

    void fail(qsizetype at, const QString &message)
    {
        if (m_outcome.failed)
            return;
        m_outcome.failed = true;
        m_outcome.failedAt = at;
        m_outcome.message = message;
        m_outcome.failedSessionStart = m_sessionStart;
    }

    Outcome m_outcome;
    const QList<StormEvent> m_events;
    const QDeadlineTimer m_deadline;
    QList<bool> *const m_changes;
    QHash<QString, qsizetype> m_lastPressOn; // the last left press on each control
    std::unique_ptr<FormDriver> m_driver;
    qsizetype m_next = 0;
    qsizetype m_sessionStart = 0;
    bool m_lastOnExit = false;
};

// How long a failure may be shrunk before the shortest sequence found so far
// is reported: a long storm's failure could otherwise take minutes to report.
constexpr std::chrono::seconds ShrinkTime(20);

struct Shrunk
{
    QList<StormEvent> events;
    bool complete = true; // false: stopped at the time limit
};

// Drops whatever events the failure does not need, until nothing more can go
// or the time is up. Most of a long storm changes nothing the quiz shows, so
// those events are first tried away all at once; then delta debugging.
Shrunk shortestFailing(QList<StormEvent> events)
{
    const QDeadlineTimer deadline(ShrinkTime);
    QList<bool> changes;
    StormRunner(events, deadline, &changes).run();
    QList<StormEvent> changing;
    for (qsizetype i = 0; i < events.size(); ++i)
        if (changes.at(i) || i == events.size() - 1)
            changing.append(events.at(i));
    if (changing.size() < events.size() && StormRunner(changing, deadline).run().failed)
        events = changing;

    qsizetype chunk = events.size() / 2;
    while (chunk >= 1) {
        bool removed = false;
        for (qsizetype start = 0; start < events.size();) {
            if (deadline.hasExpired())
                return {events, false};
            QList<StormEvent> candidate = events;
            candidate.remove(start, std::min(chunk, events.size() - start));
            if (!candidate.isEmpty() && StormRunner(candidate, deadline).run().failed) {
                events = candidate;
                removed = true;
            } else {
                start += chunk;
            }
        }
        if (!removed)
            chunk /= 2;
    }
    return {events, true};
}

QtMessageHandler previousHandler = nullptr;

// Presses outside the window are the point of the storm; QTest's warning about them is not.
void quietOutside(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("occurs outside target window")))
        return;
    previousHandler(type, context, message);
}

} // namespace

class tst_EventStorm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void storm_data();
    void storm();
};

void tst_EventStorm::initTestCase()
{
    previousHandler = qInstallMessageHandler(quietOutside);
}

void tst_EventStorm::storm_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("leaveExitsAlone");
    QTest::addColumn<bool>("mustArrive"); // at the exits, or at the end banner
    const int total = qEnvironmentVariableIsSet("CIFRELIA_STORM_EVENTS")
                          ? qEnvironmentVariableIntValue("CIFRELIA_STORM_EVENTS")
                          : 100000;
    if (qEnvironmentVariableIsSet("CIFRELIA_STORM_SEED")) {
        const auto seed = quint32(qEnvironmentVariable("CIFRELIA_STORM_SEED").toUInt());
        QTest::newRow("given seed") << seed << total << false << false;
        QTest::newRow("given seed, exits left alone") << seed << total << true << false;
        return;
    }
    // Storms that click the exits now and then, and storms that leave them
    // alone and so play through the whole quiz to the end. Those take some
    // 1300 events a problem; they are given 2000 a problem (at the default
    // total), so that a longer quiz gets a longer storm.
    for (quint32 seed : {20261222u, 7u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed)))
            << seed << total * 3 / 20 << false << true;
    const int throughTheQuiz = total / 50 * (ProblemCatalogue::PROBLEM_COUNT + 1);
    for (quint32 seed : {1234567u, 99u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1, exits left alone").arg(seed)))
            << seed << throughTheQuiz << true << true;
}

void tst_EventStorm::storm()
{
    QFETCH(quint32, seed);
    QFETCH(int, count);
    QFETCH(bool, leaveExitsAlone);
    QFETCH(bool, mustArrive);
    const QList<StormEvent> events = generate(seed, count, leaveExitsAlone);
    StormRunner runner(events);
    const auto outcome = runner.run();
    qInfo("seed %u: %d events, %lld invariant checks, %d exits, counter up to %d, end at %lld",
          seed, count, static_cast<long long>(outcome.checks), outcome.exits,
          outcome.highestCounter, static_cast<long long>(outcome.endReachedAt));
    if (outcome.failed) {
        // The failure needs at most the events of its own session.
        const QList<StormEvent> session = events.mid(
            outcome.failedSessionStart, outcome.failedAt - outcome.failedSessionStart + 1);
        const Shrunk shortest = shortestFailing(session);
        QString report =
            QStringLiteral(
                "seed %1, event %2: %3\n(CIFRELIA_STORM_SEED=%1 CIFRELIA_STORM_EVENTS=%4 "
                "replays it)\nshortest sequence (%5 events%6):")
                .arg(seed)
                .arg(outcome.failedAt)
                .arg(outcome.message)
                .arg(outcome.failedAt + 1)
                .arg(shortest.events.size())
                .arg(shortest.complete ? QString()
                                       : QStringLiteral(", found in %1 s; not the shortest")
                                             .arg(std::chrono::seconds(ShrinkTime).count()));
        // Past a screenful a sequence is better replayed than read.
        constexpr qsizetype Shown = 200;
        for (const StormEvent &event :
             shortest.events.first(std::min(Shown, shortest.events.size())))
            report += QStringLiteral("\n  ") + event.toString();
        if (shortest.events.size() > Shown)
            report += QStringLiteral("\n  and %1 more").arg(shortest.events.size() - Shown);
        QFAIL(qPrintable(report));
    }
    if (!mustArrive)
        return;
    if (leaveExitsAlone)
        QVERIFY2(outcome.endReachedAt >= 0,
                 qPrintable(QStringLiteral("seed %1: %2 events never reached the end banner, "
                                           "counter up to %3 of %4: the storm is too short")
                                .arg(seed)
                                .arg(count)
                                .arg(outcome.highestCounter)
                                .arg(ProblemCatalogue::endCounter())));
    else
        QVERIFY2(outcome.exits > 0,
                 qPrintable(QStringLiteral("seed %1: %2 events never ended the program through "
                                           "an exit")
                                .arg(seed)
                                .arg(count)));
}

QTEST_MAIN(tst_EventStorm)
#include "tst_eventstorm.moc"
