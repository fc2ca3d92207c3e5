// SPDX-License-Identifier: GPL-3.0-or-later
#include "wlrootsdesktop.h"

#include "testprocesses.h"

#include <QDir>
#include <QFile>

#include <sys/types.h>
#include <unistd.h>

namespace {

// The user the compositor runs as: nobody.
constexpr uid_t CompositorUser = 65534;

} // namespace

// Makes CompositorUser owner and group of the directory itself, not of files in it, so that the
// compositor can create its socket there. Changing the owner takes privileges: without them this
// fails and sets the error.
bool WlrootsDesktop::handRuntimeDirectoryToUser(QString *error)
{
    if (chown(QFile::encodeName(m_runtimeDir->path()).constData(), CompositorUser,
              CompositorUser) != 0) {
        *error = QStringLiteral("cannot hand the runtime directory to %1's user").arg(name());
        return false;
    }
    return true;
}

QProcessEnvironment WlrootsDesktop::compositorEnvironment(int outputCount) const
{
    // Changes a copy, so m_environment stays as it was. WLR_LIBINPUT_NO_DEVICES lets wlroots start
    // with no input device present.
    QProcessEnvironment env = m_environment;
    env.insert(QStringLiteral("HOME"), m_runtimeDir->path());
    env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    env.insert(QStringLiteral("WLR_HEADLESS_OUTPUTS"), QString::number(outputCount));
    return env;
}

bool WlrootsDesktop::startAsUser(const QStringList &command, const QProcessEnvironment &env,
                                 QString *error)
{
    const QDir dir(m_runtimeDir->path());
    const QString log = dir.filePath(name() + QStringLiteral(".log"));
    m_compositor = loggedProcess(env, log);
    m_compositor->setWorkingDirectory(dir.path());
    // A process group of its own, so that stopping it stops swaybg too;
    // setpriv asks again to end with the test, as its change of user undoes it.
    TestProcesses::endWithTest(*m_compositor, true);
    // setpriv replaces itself with the command, so m_compositor then watches the compositor
    // itself. Clearing the groups matters because the supplementary groups of the test's user
    // would otherwise be kept.
    m_compositor->start(QStringLiteral("setpriv"),
                        QStringList{QStringLiteral("--reuid=%1").arg(CompositorUser),
                                    QStringLiteral("--regid=%1").arg(CompositorUser),
                                    QStringLiteral("--clear-groups"),
                                    QStringLiteral("--pdeathsig=TERM")} +
                            command);
    // This confirms only that setpriv started. A compositor that is missing or refuses to run
    // shows up as an exit in the wait below.
    if (!m_compositor->waitForStarted(5000)) {
        *error = QStringLiteral("did not start: ") + m_compositor->errorString();
        return false;
    }
    // Its socket in a runtime directory of its own.
    const bool opened = TestProcesses::waitUntil(
        [&] {
            // QDir::System is needed because a socket is not a regular file and would not be
            // listed otherwise. m_socket has to be empty when the wait begins, as any name in it
            // ends the wait at once.
            const QStringList sockets = dir.entryList({QStringLiteral("wayland-*")}, QDir::System);
            for (const QString &socket : sockets)
                if (!socket.endsWith(QLatin1String(".lock")))
                    m_socket = dir.filePath(socket);
            return !m_socket.isEmpty() || m_compositor->state() == QProcess::NotRunning;
        },
        15000);
    if (!opened || m_compositor->state() == QProcess::NotRunning) {
        *error = QStringLiteral("opened no socket: ") + tail(log);
        return false;
    }
    // The union of all outputs: 1280x720 at 0,0 and 800x600 at 1280,0 give 2080x720. The pointer
    // gets the size of the whole layout, not of one output.
    QRect layout;
    for (const QRect &output : outputs())
        layout |= output;
    if (!m_pointer.connect(m_socket, layout.size())) {
        *error = m_pointer.errorString();
        return false;
    }
    return true;
}

void WlrootsDesktop::stopCompositor()
{
    // The pointer is a client of the compositor, so it lets go before the process group is
    // stopped.
    m_pointer.disconnect();
    TestProcesses::stopProcessGroup(m_compositor);
}

void WlrootsDesktop::pointerMotion(const QPoint &global)
{
    m_pointer.moveTo(global);
    m_pointerAt = global;
    // Restarted on every motion and button event, so that a grab can tell how long the pointer has
    // rested.
    m_lastInput.start();
}

void WlrootsDesktop::pointerButton(int button, bool pressed)
{
    m_pointer.button(button, pressed);
    m_lastInput.start();
}

// The area becomes a geometry such as "10,20 300x200", and the final "-" sends the picture to
// standard output, where it is collected in memory. A run that succeeds but prints nothing also
// counts as a failure.
QImage WlrootsDesktop::grim(const QRect &area, qreal scale) const
{
    QByteArray ppm;
    const QString geometry = QStringLiteral("%1,%2 %3x%4")
                                 .arg(area.x())
                                 .arg(area.y())
                                 .arg(area.width())
                                 .arg(area.height());
    if (!runClient(QStringLiteral("grim"),
                   {QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-s"),
                    QString::number(scale), QStringLiteral("-g"), geometry, QStringLiteral("-")},
                   10000, &ppm) ||
        ppm.isEmpty())
        return {};
    return QImage::fromData(ppm, "PPM");
}
