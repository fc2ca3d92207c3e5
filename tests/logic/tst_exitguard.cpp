// SPDX-License-Identifier: GPL-3.0-or-later
// The guard that ends the program once its work is over: a teardown that
// hangs ends with the program's status, one that ends in time keeps its own.
#include <QTest>

#include <cstdio>
#include <sys/wait.h>

class tst_ExitGuard : public QObject
{
    Q_OBJECT

private slots:
    void endsWithTheProgramsStatus_data();
    void endsWithTheProgramsStatus();
};

void tst_ExitGuard::endsWithTheProgramsStatus_data()
{
    QTest::addColumn<QByteArray>("teardown");
    QTest::addColumn<int>("graceMs");
    QTest::addColumn<int>("status");
    QTest::newRow("a teardown that hangs") << QByteArray("hang") << 200 << 7;
    QTest::newRow("a teardown that ends in time") << QByteArray("end") << 30000 << 0;
}

void tst_ExitGuard::endsWithTheProgramsStatus()
{
    QFETCH(QByteArray, teardown);
    QFETCH(int, graceMs);
    QFETCH(int, status);

    // Through the shell, not QProcess, which cannot start a process under
    // qemu-user (the arm64 build's tests). timeout bounds a failure only:
    // the hung helper has 200 ms of grace.
    // The paths quoted, for a build tree whose path has a space in it.
    const auto quoted = [](const QByteArray &path) { return '\'' + path + "' "; };
    const QByteArray emulator = CIFRELIA_EXITGUARD_EMULATOR;
    const QByteArray command = "timeout 20 " + (emulator.isEmpty() ? "" : quoted(emulator)) +
                               quoted(CIFRELIA_EXITGUARD_HELPER) + "7 " +
                               QByteArray::number(graceMs) + ' ' + teardown + " 2>&1";
    FILE *helper = popen(command.constData(), "r");
    QVERIFY(helper);
    QByteArray said;
    char buffer[256];
    while (const size_t read = std::fread(buffer, 1, sizeof buffer, helper))
        said.append(buffer, qsizetype(read));
    const int ended = pclose(helper);
    QVERIFY2(WIFEXITED(ended), "the helper did not exit");
    QVERIFY2(WEXITSTATUS(ended) != 124, "the helper never ended");
    QCOMPARE(WEXITSTATUS(ended), status);
    // And it says so when it has to end the process.
    QCOMPARE(said.contains("did not end in time"), teardown == "hang");
}

QTEST_GUILESS_MAIN(tst_ExitGuard)
#include "tst_exitguard.moc"
