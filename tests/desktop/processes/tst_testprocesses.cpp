// SPDX-License-Identifier: GPL-3.0-or-later
// What a desktop test starts ends with it, even when the test itself ends
// before it can stop its processes (Qt Test's watchdog aborts it, it
// crashes, it alone is killed): a server left behind holds a display, and
// its load skews the tests that come after.
#include "testprocesses.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr char HelperArgument[] = "--start-sleep-and-die";

// The helper: starts a long sleep the way the fixtures start their
// processes, says its pid, and is killed at once, with nothing stopped.
int startSleepAndDie(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QProcess sleeper;
    TestProcesses::endWithTest(sleeper, argc > 2 && std::strcmp(argv[2], "session") == 0);
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    if (!sleeper.waitForStarted(5000))
        return 2;
    std::printf("%lld\n", static_cast<long long>(sleeper.processId()));
    std::fflush(stdout);
    ::kill(getpid(), SIGKILL);
    return 3;
}

// Running, as opposed to gone or a zombie nobody has reaped yet.
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype afterName = line.lastIndexOf(')');
    return afterName >= 0 && line.mid(afterName + 2, 1) != "Z";
}

} // namespace

class tst_TestProcesses : public QObject
{
    Q_OBJECT

private slots:
    void aProcessEndsWithAKilledTest_data();
    void aProcessEndsWithAKilledTest();
};

void tst_TestProcesses::aProcessEndsWithAKilledTest_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("in the test's group") << QStringLiteral("group");
    // As the compositors are started, so that their helpers stop with them.
    QTest::newRow("leading a session of its own") << QStringLiteral("session");
}

void tst_TestProcesses::aProcessEndsWithAKilledTest()
{
    QFETCH(QString, kind);

    QProcess helper;
    helper.start(QCoreApplication::applicationFilePath(),
                 {QString::fromLatin1(HelperArgument), kind});
    QVERIFY(helper.waitForFinished(20000));
    QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
    bool read = false;
    const qint64 sleeper = helper.readAllStandardOutput().trimmed().toLongLong(&read);
    QVERIFY2(read && sleeper > 0, "the helper did not start its process");

    const bool ended = TestProcesses::waitUntil([&] { return !running(sleeper); }, 5000);
    if (!ended)
        ::kill(pid_t(sleeper), SIGKILL);
    QVERIFY2(ended, "the process outlived the test that started it");
}

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], HelperArgument) == 0)
        return startSleepAndDie(argc, argv);
    QCoreApplication app(argc, argv);
    tst_TestProcesses test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_testprocesses.moc"
