// SPDX-License-Identifier: GPL-3.0-or-later
// The guard that ends the program once its work is over: a teardown that
// hangs ends with the program's status, one that ends in time keeps its own.
#include <QProcess>
#include <QTest>

class tst_ExitGuard : public QObject
{
    Q_OBJECT

private slots:
    void endsWithTheProgramsStatus_data();
    void endsWithTheProgramsStatus();
};

void tst_ExitGuard::endsWithTheProgramsStatus_data()
{
    QTest::addColumn<QString>("teardown");
    QTest::addColumn<int>("graceMs");
    QTest::addColumn<int>("status");
    QTest::newRow("a teardown that hangs") << QStringLiteral("hang") << 200 << 7;
    QTest::newRow("a teardown that ends in time") << QStringLiteral("end") << 30000 << 0;
}

void tst_ExitGuard::endsWithTheProgramsStatus()
{
    QFETCH(QString, teardown);
    QFETCH(int, graceMs);
    QFETCH(int, status);

    QStringList command{QStringLiteral(CIFRELIA_EXITGUARD_HELPER), QStringLiteral("7"),
                        QString::number(graceMs), teardown};
    if (const QString emulator = QStringLiteral(CIFRELIA_EXITGUARD_EMULATOR); !emulator.isEmpty())
        command.prepend(emulator);
    QProcess process;
    process.start(command.takeFirst(), command);
    QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
    // A bound for a failure only: the hung helper has 200 ms of grace.
    QVERIFY2(process.waitForFinished(20000), "the process never ended");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), status);
    // And it says so when it has to end the process.
    QCOMPARE(process.readAllStandardError().contains("did not end in time"),
             teardown == QLatin1String("hang"));
}

QTEST_GUILESS_MAIN(tst_ExitGuard)
#include "tst_exitguard.moc"
