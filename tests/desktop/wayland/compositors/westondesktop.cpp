// SPDX-License-Identifier: GPL-3.0-or-later
#include "westondesktop.h"

#include "testprocesses.h"

#include <QDir>
#include <QFile>

// Runs weston as a child process on a generated configuration and takes its pictures through a
// separate client program. Starting writes weston.ini, launches the process and returns success
// only once its socket file exists and the process still runs. Configuration, log, socket and
// pictures all live in the runtime directory, which must exist before the start. A picture is a
// PNG that the client leaves there, read back and cropped. The destructor stops everything itself,
// while virtual calls still reach this class.
WestonDesktop::~WestonDesktop()
{
    stop();
}

bool WestonDesktop::startCompositor(const Options &options, QString *error)
{
    const QDir dir(m_runtimeDir->path());
    QFile config(dir.filePath(QStringLiteral("weston.ini")));
    if (!config.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write weston.ini");
        return false;
    }
    // The colour keeps its alpha byte here, hence eight digits. An idle time of 0 stops weston
    // from blanking the output.
    config.write(QStringLiteral("[core]\nidle-time=0\n\n"
                                "[shell]\nbackground-color=0x%1\npanel-position=none\n"
                                "locking=false\nanimation=none\nstartup-animation=none\n")
                     .arg(DesktopColour, 8, 16, QLatin1Char('0'))
                     .toLatin1());
    config.close();

    m_socket = QStringLiteral("wayland-weston");
    const QString log = dir.filePath(QStringLiteral("weston.log"));
    m_weston = loggedProcess(m_environment, log);
    m_weston->start(QStringLiteral("weston"),
                    {QStringLiteral("--backend=headless-backend.so"),
                     QStringLiteral("--use-pixman"), QStringLiteral("--shell=desktop-shell.so"),
                     QStringLiteral("--socket=") + m_socket,
                     QStringLiteral("--width=%1").arg(options.screenSize.width()),
                     QStringLiteral("--height=%1").arg(options.screenSize.height()),
                     QStringLiteral("--config=") + config.fileName(), QStringLiteral("--debug")});
    if (!m_weston->waitForStarted(5000)) {
        *error = QStringLiteral("did not start: ") + m_weston->errorString();
        return false;
    }
    // Waiting also ends when weston exits, so a failed start is reported without using up the 15
    // seconds. The state is checked again afterwards to tell an exit from an opened socket.
    if (!TestProcesses::waitUntil(
            [&] {
                return QFile::exists(dir.filePath(m_socket)) ||
                       m_weston->state() == QProcess::NotRunning;
            },
            15000) ||
        m_weston->state() == QProcess::NotRunning) {
        *error = QStringLiteral("opened no socket: ") + tail(log);
        return false;
    }
    return true;
}

void WestonDesktop::stopCompositor()
{
    TestProcesses::stopProcess(m_weston);
}

QImage WestonDesktop::grab(const QRect &area, qreal scale) const
{
    if (scale != 1)
        return {};
    // The shooter writes a file named after the time into its working directory.
    QDir dir(m_runtimeDir->filePath(QStringLiteral("shots")));
    dir.mkpath(QStringLiteral("."));
    // With earlier pictures gone, the first PNG listed after the run is the one just taken.
    for (const QString &old : dir.entryList({QStringLiteral("*.png")}))
        dir.remove(old);
    QProcess shooter;
    shooter.setProcessEnvironment(clientEnvironment());
    shooter.setWorkingDirectory(dir.path());
    shooter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0)
        return {};
    const QStringList shots = dir.entryList({QStringLiteral("*.png")});
    if (shots.isEmpty())
        return {};
    // The picture covers the whole output, and at scale 1 the area can be cut from it without
    // conversion. An unreadable file gives a null image, which copy() passes on as null.
    return QImage(dir.filePath(shots.first())).copy(area);
}
