// SPDX-License-Identifier: GPL-3.0-or-later
#include "swaydesktop.h"

#include "testprocesses.h"

#include <QDir>
#include <QFile>

#include <sys/types.h>

namespace {

// The user sway runs as: nobody.
constexpr uid_t SwayUser = 65534;
// How long the pointer rests before sway hides it.
constexpr int CursorHideMs = 100;

} // namespace

SwayDesktop::~SwayDesktop()
{
    stop();
}

bool SwayDesktop::startCompositor(const Options &options, QString *error)
{
    const QDir dir(m_runtimeDir->path());
    // sway's own user needs the runtime directory; the test's clients, as
    // root, reach its socket by its full path.
    if (chown(QFile::encodeName(dir.path()).constData(), SwayUser, SwayUser) != 0) {
        *error = QStringLiteral("cannot hand the runtime directory to sway's user");
        return false;
    }
    const QString configPath = dir.filePath(QStringLiteral("sway.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write sway.conf");
        return false;
    }
    QString text = QStringLiteral("xwayland disable\n"
                                  "output * bg #%1 solid_color\n"
                                  "output HEADLESS-1 resolution %2x%3 position 0 0 scale 1\n"
                                  // The headless outputs draw the pointer into
                                  // their pictures: hidden when it rests.
                                  "seat * hide_cursor %4\n"
                                  "for_window [app_id=\"cifrelia-backdrop\"] border none\n"
                                  // Every window opens on the first output,
                                  // whichever output has the focus.
                                  "workspace 1 output HEADLESS-1\n"
                                  "assign [app_id=\".*\"] workspace 1\n")
                       .arg(DesktopColour & 0xffffff, 6, 16, QLatin1Char('0'))
                       .arg(options.screenSize.width())
                       .arg(options.screenSize.height())
                       .arg(CursorHideMs);
    if (options.projectorScale > 0)
        text += QStringLiteral("output HEADLESS-2 resolution %1x%2 position %3 0 scale %4\n")
                    .arg(options.projectorSize.width())
                    .arg(options.projectorSize.height())
                    .arg(options.screenSize.width())
                    .arg(options.projectorScale);
    config.write(text.toUtf8());
    config.close();
    QFile::setPermissions(configPath, QFile::ReadOwner | QFile::ReadOther | QFile::ReadGroup);

    QProcessEnvironment env = m_environment;
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    env.insert(QStringLiteral("WLR_HEADLESS_OUTPUTS"),
               QString::number(options.projectorScale > 0 ? 2 : 1));
    const QString log = dir.filePath(QStringLiteral("sway.log"));
    m_sway = loggedProcess(env, log);
    m_sway->setWorkingDirectory(dir.path());
    // A process group of its own, so that stopping it stops swaybg too;
    // setpriv asks again to end with the test, as its change of user undoes it.
    TestProcesses::endWithTest(*m_sway, true);
    m_sway->start(QStringLiteral("setpriv"),
                  {QStringLiteral("--reuid=%1").arg(SwayUser),
                   QStringLiteral("--regid=%1").arg(SwayUser), QStringLiteral("--clear-groups"),
                   QStringLiteral("--pdeathsig=TERM"), QStringLiteral("sway"),
                   QStringLiteral("--config"), configPath});
    if (!m_sway->waitForStarted(5000)) {
        *error = QStringLiteral("did not start: ") + m_sway->errorString();
        return false;
    }
    // Its first socket in a runtime directory of its own.
    m_socket = dir.filePath(QStringLiteral("wayland-1"));
    if (!TestProcesses::waitUntil(
            [&] { return QFile::exists(m_socket) || m_sway->state() == QProcess::NotRunning; },
            15000) ||
        m_sway->state() == QProcess::NotRunning) {
        *error = QStringLiteral("opened no socket: ") + tail(log);
        return false;
    }
    QRect layout;
    for (const QRect &output : outputs())
        layout |= output;
    if (!m_pointer.connect(m_socket, layout.size())) {
        *error = m_pointer.errorString();
        return false;
    }
    return true;
}

void SwayDesktop::stopCompositor()
{
    m_pointer.disconnect();
    TestProcesses::stopProcessGroup(m_sway);
}

void SwayDesktop::pointerMotion(const QPoint &global)
{
    m_pointer.moveTo(global);
    m_lastInput.start();
}

void SwayDesktop::pointerButton(int button, bool pressed)
{
    m_pointer.button(button, pressed);
    m_lastInput.start();
}

QImage SwayDesktop::grab(const QRect &area, qreal scale) const
{
    // Once the pointer is hidden.
    if (m_lastInput.isValid() && m_lastInput.elapsed() < CursorHideMs + 50)
        settle(int(CursorHideMs + 50 - m_lastInput.elapsed()));
    QByteArray ppm;
    const QString geometry = QStringLiteral("%1,%2 %3x%4")
                                 .arg(area.x())
                                 .arg(area.y())
                                 .arg(area.width())
                                 .arg(area.height());
    if (!runClient(QStringLiteral("grim"),
                   {QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-s"),
                    QString::number(scale), QStringLiteral("-g"), geometry, QStringLiteral("-")},
                   10000, &ppm))
        return {};
    return QImage::fromData(ppm, "PPM");
}
