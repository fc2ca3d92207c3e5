// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The processes a desktop test starts, on X11 and on Wayland alike: the
// program itself, servers, compositors and their helpers. A process is only
// ever stopped through its own handle, never by its name. Through Qt's
// QProcess, on the same ground as the bench's processes (processes.h).
class TestProcesses
{
public:
    // Asks a process to end, kills it if it will not, and lets it go.
    static void stopProcess(std::unique_ptr<QProcess> &process);
    // The same for a process that leads a group of its own (started with
    // setsid), and whatever the group still holds once it is gone: helpers
    // such as swaybg that would outlive their compositor.
    static void stopProcessGroup(std::unique_ptr<QProcess> &process);
    // Makes a process about to start end with the test: should the test end
    // without stopping it (a crash, Qt Test's watchdog, a kill of the test),
    // the process is sent SIGTERM then, rather than left running with no
    // parent, holding a display or a socket. With ownSession, it also leads a
    // session and a process group of its own. A process that changes its user
    // (setpriv) loses this and must ask for it again after the change.
    static void endWithTest(QProcess &process, bool ownSession = false);

    // Starts the program (CIFRELIA_BINARY when none is given) in the
    // environment, changed by entries of the form NAME=value (set) or NAME
    // (removed), its output forwarded, or its errors written to errorLog
    // when one is given; null, with the error, if it did not.
    static std::unique_ptr<QProcess> startProgram(QString program, QProcessEnvironment env,
                                                  const QStringList &extraEnvironment,
                                                  QString *error, const QString &errorLog = {});
    // The same for a program given with its arguments, all of whose output
    // (and that of whatever it starts and leaves running, such as Wine's
    // services) goes to outputLog rather than the test's own.
    static std::unique_ptr<QProcess>
    startProgram(const QString &program, const QStringList &arguments, QProcessEnvironment env,
                 const QStringList &extraEnvironment, const QString &outputLog, QString *error);
    // Starts a private X server and D-Bus session through private-session
    // (beside this folder; its arguments say which, and how), ending with
    // the test; once both are up, the display and the bus's address, each
    // empty where none was asked for. Null, with the error and what the
    // server said, if they did not come up. stopProcess() stops both.
    static std::unique_ptr<QProcess> startSession(const QStringList &arguments, QString *display,
                                                  QString *busAddress, QString *error);
    // Waits for the process to end; its exit code, or -1 if it crashed.
    static bool waitForProcessExit(QProcess *process, int timeoutMs, int *exitCode);
    // Waits for the program, asked to end, to end. It should within 5 s;
    // where it takes longer (a hang, or a busy machine), that is said with
    // the stacks of its threads at that moment, and it has 30 s more.
    static bool waitForProgramEnd(QProcess *process, int *exitCode);
    // The stacks of a running process's threads, as gdb prints them.
    static QString stacks(qint64 pid);
    // Polls until the condition holds, handling events meanwhile; false on
    // timeout.
    static bool waitUntil(const std::function<bool()> &condition, int timeoutMs);
};
