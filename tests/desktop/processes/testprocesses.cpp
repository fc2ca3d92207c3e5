// SPDX-License-Identifier: GPL-3.0-or-later
#include "testprocesses.h"

#include "processes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

#include <sys/types.h>
#include <unistd.h>

// Starts child processes for a test, waits on them and ends them, keeping no state between calls:
// all of it lives in the QProcess. Each start function sets the environment or channels, ties the
// child to the test through endWithTest() before start(), and hands the caller a running process
// or null with the error filled in. The caller then polls with waitUntil() or the exit waits, and
// finishes with stopProcess(), which sends SIGTERM, waits 3 s, and only then sends SIGKILL. Both
// stop functions accept null and leave the handle null.
void TestProcesses::stopProcess(std::unique_ptr<QProcess> &process)
{
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
    process.reset();
}

void TestProcesses::stopProcessGroup(std::unique_ptr<QProcess> &process)
{
    // The pid has to be read while the leader still runs, as QProcess gives 0 for one that has
    // ended. The callback lets endGroup() wait through QProcess, which does the reaping itself.
    if (process && process->state() != QProcess::NotRunning)
        Processes::endGroup(pid_t(process->processId()),
                            [&] { return process->waitForFinished(3000); });
    stopProcess(process);
}

void TestProcesses::endWithTest(QProcess &process, bool ownSession)
{
    // Taken here, in the test: inside the modifier getpid() would give the child's own pid. The
    // modifier runs only at start(), after this function has returned, hence the captures by value
    // and the need to call this before start().
    const pid_t test = getpid();
    // Runs in the child, between fork and exec.
    process.setChildProcessModifier(
        [test, ownSession] { Processes::endWithParent(test, ownSession); });
}

bool TestProcesses::waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        // Tested before the deadline, so a timeout of 0 still tries once, and a condition that
        // comes true during the last sleep still counts.
        if (condition())
            return true;
        if (deadline.hasExpired())
            return false;
        // QProcess takes in output and notices an exit through events, so startSession()'s
        // condition would never change without this.
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

namespace {

void changeEnvironment(QProcessEnvironment &env, const QStringList &extraEnvironment)
{
    for (const QString &entry : extraEnvironment) {
        // Split at the first equals sign: A=b=c sets A to b=c, A= sets it to an empty value, and a
        // bare A removes it.
        const auto equals = entry.indexOf(QLatin1Char('='));
        if (equals < 0)
            env.remove(entry);
        else
            env.insert(entry.left(equals), entry.mid(equals + 1));
    }
}

bool started(QProcess &process, const QString &program, QString *error)
{
    if (process.waitForStarted(5000))
        return true;
    *error =
        QStringLiteral("cannot start ") + program + QStringLiteral(": ") + process.errorString();
    return false;
}

} // namespace

std::unique_ptr<QProcess> TestProcesses::startProgram(QString program, QProcessEnvironment env,
                                                      const QStringList &extraEnvironment,
                                                      QString *error, const QString &errorLog)
{
    if (program.isEmpty())
        program = qEnvironmentVariable("CIFRELIA_BINARY");
    if (program.isEmpty()) {
        *error = QStringLiteral("CIFRELIA_BINARY is not set");
        return nullptr;
    }
    changeEnvironment(env, extraEnvironment);
    auto process = std::make_unique<QProcess>();
    endWithTest(*process);
    process->setProcessEnvironment(env);
    if (errorLog.isEmpty()) {
        process->setProcessChannelMode(QProcess::ForwardedChannels);
    } else {
        // Only standard output is forwarded, which leaves the errors free to go to the file. Each
        // start empties that file, unlike the log opened with Append in the other overload.
        process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
        process->setStandardErrorFile(errorLog);
    }
    process->start(program, {});
    if (!started(*process, program, error))
        return nullptr;
    return process;
}

std::unique_ptr<QProcess> TestProcesses::startProgram(const QString &program,
                                                      const QStringList &arguments,
                                                      QProcessEnvironment env,
                                                      const QStringList &extraEnvironment,
                                                      const QString &outputLog, QString *error)
{
    changeEnvironment(env, extraEnvironment);
    auto process = std::make_unique<QProcess>();
    endWithTest(*process);
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::MergedChannels);
    // The child writes to the file itself, so nobody has to read a pipe, and Append keeps what
    // earlier starts left there.
    process->setStandardOutputFile(outputLog, QIODevice::Append);
    process->start(program, arguments);
    if (!started(*process, program, error))
        return nullptr;
    return process;
}

std::unique_ptr<QProcess> TestProcesses::startSession(const QStringList &arguments,
                                                      QString *display, QString *busAddress,
                                                      QString *error)
{
    const QString script = QString::fromLocal8Bit(Processes::sessionScript());
    auto session = std::make_unique<QProcess>();
    endWithTest(*session);
    session->setProcessChannelMode(QProcess::SeparateChannels);
    session->start(script, arguments);
    if (!started(*session, script, error))
        return nullptr;
    // Each read returns only what is new, and the announcement may arrive in pieces, so the text
    // is gathered across polls.
    std::string said;
    const bool ready = waitUntil(
        [&] {
            said += session->readAllStandardOutput().toStdString();
            return Processes::sessionReady(said) || session->state() == QProcess::NotRunning;
        },
        30000);
    // The wait also ends when the script exits, so that a failed start does not take the full 30
    // s; ready alone therefore does not mean that the session is up. The error is read before
    // stopProcess() destroys the process that holds it.
    if (!ready || !Processes::sessionReady(said)) {
        *error = QStringLiteral("the private X server and session did not start: ") +
                 QString::fromLocal8Bit(session->readAllStandardError().right(2000));
        stopProcess(session);
        return nullptr;
    }
    std::string shown, bus;
    Processes::readSession(said, &shown, &bus);
    if (display)
        *display = QString::fromStdString(shown);
    if (busAddress)
        *busAddress = QString::fromStdString(bus);
    return session;
}

bool TestProcesses::waitForProgramEnd(QProcess *process, int *exitCode)
{
    if (waitForProcessExit(process, 5000, exitCode))
        return true;
    if (!process)
        return false;
    // Started before gdb runs, so the time reported includes gdb's: 3 s of gdb and 2 s more until
    // the end give about 5000 ms.
    QElapsedTimer late;
    late.start();
    qWarning("the program has not ended 5 s after it was asked to; its threads:\n%s",
             qPrintable(stacks(process->processId())));
    const bool ended = waitForProcessExit(process, 30000, exitCode);
    if (ended)
        qWarning("it ended %lld ms after that", static_cast<long long>(late.elapsed()));
    return ended;
}

QString TestProcesses::stacks(qint64 pid)
{
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty())
        return QStringLiteral("(no gdb to show them)");
    QProcess debugger;
    debugger.setProcessChannelMode(QProcess::MergedChannels);
    // With -batch gdb quits after the command and detaches, letting the program go on to its end.
    // If gdb takes over 60 s it is killed, and what it had printed by then is returned.
    debugger.start(gdb, {QStringLiteral("-p"), QString::number(pid), QStringLiteral("-batch"),
                         QStringLiteral("-ex"), QStringLiteral("thread apply all bt")});
    if (!debugger.waitForFinished(60000)) {
        debugger.kill();
        debugger.waitForFinished(3000);
    }
    return QString::fromLocal8Bit(debugger.readAll());
}

bool TestProcesses::waitForProcessExit(QProcess *process, int timeoutMs, int *exitCode)
{
    if (!process)
        return false;
    if (process->state() != QProcess::NotRunning && !process->waitForFinished(timeoutMs))
        return false;
    // Written only when the process has ended; on false the caller's value stays as it was. After
    // a crash exitCode() is not valid, hence the -1.
    if (exitCode)
        *exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    return true;
}
