// SPDX-License-Identifier: GPL-3.0-or-later
// The window managers the fixture starts, each as its desktop runs it but
// with a home and a configuration of the test's own.
#include "desktopfixture.h"

#include "xcbreply.h"

#include <QDir>
#include <QFile>

#include <xcb/xcb.h>

QString DesktopFixture::name(WindowManager windowManager)
{
    switch (windowManager) {
    case WindowManager::None:
        return QStringLiteral("no window manager");
    case WindowManager::Openbox:
        return QStringLiteral("openbox");
    case WindowManager::Xfwm4:
        return QStringLiteral("xfwm4");
    case WindowManager::KWin:
        return QStringLiteral("kwin");
    case WindowManager::Mutter:
        return QStringLiteral("mutter");
    }
    return {};
}

bool DesktopFixture::windowManagerFromEnvironment(WindowManager *windowManager)
{
    const QString wanted =
        qEnvironmentVariable("CIFRELIA_WINDOW_MANAGER", QStringLiteral("openbox"));
    for (const WindowManager candidate : {WindowManager::Openbox, WindowManager::Xfwm4,
                                          WindowManager::KWin, WindowManager::Mutter}) {
        if (name(candidate) == wanted) {
            *windowManager = candidate;
            return true;
        }
    }
    return false;
}

void DesktopFixture::prepareHome(WindowManager windowManager)
{
    // A home and XDG directories of its own, so that nothing the window
    // manager keeps or reads is the machine's; and its desktop's name.
    const QString root = m_runtimeDir->path();
    for (const char *folder : {"home", "config", "data", "cache", "state"})
        QDir(root).mkdir(QString::fromLatin1(folder));
    switch (windowManager) {
    case WindowManager::Xfwm4:
        m_currentDesktop = QStringLiteral("XFCE");
        break;
    case WindowManager::KWin:
        m_currentDesktop = QStringLiteral("KDE");
        break;
    case WindowManager::Mutter:
        m_currentDesktop = QStringLiteral("GNOME");
        break;
    default:
        m_currentDesktop = QStringLiteral("openbox");
        break;
    }
}

bool DesktopFixture::ownsSelection(const char *selection) const
{
    XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, atom(selection)), nullptr));
    return owner && owner->owner != XCB_NONE;
}

bool DesktopFixture::startWindowManager(WindowManager windowManager)
{
    m_windowManager = std::make_unique<QProcess>();
    TestProcesses::endWithTest(*m_windowManager);
    m_windowManager->setProcessEnvironment(environment());
    // Their chatter about the parts of a desktop that are missing here
    // (panels, settings daemons) would bury a test's own output.
    m_windowManager->setStandardOutputFile(QProcess::nullDevice());
    m_windowManager->setStandardErrorFile(m_runtimeDir->filePath(QStringLiteral("wm.log")));
    m_composites = true;
    switch (windowManager) {
    case WindowManager::Openbox: {
        m_composites = false;
        // No mouse or key bindings: a stray click on the desktop opens no
        // menu, and no modifier turns a press into the window manager's own.
        const QString config = m_runtimeDir->filePath(QStringLiteral("openbox-rc.xml"));
        QFile rc(config);
        if (!rc.open(QIODevice::WriteOnly)) {
            m_error = QStringLiteral("cannot write the window manager's configuration");
            return false;
        }
        rc.write("<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                 "  <mouse/>\n  <keyboard/>\n</openbox_config>\n");
        rc.close();
        m_windowManager->start(
            QStringLiteral("openbox"),
            {QStringLiteral("--sm-disable"), QStringLiteral("--config-file"), config});
        break;
    }
    case WindowManager::Xfwm4:
        m_windowManager->start(QStringLiteral("xfwm4"), {QStringLiteral("--compositor=on"),
                                                         QStringLiteral("--sm-client-disable")});
        break;
    case WindowManager::KWin: {
        // Its Overview opens from the top-left corner, on an input-only
        // window of its own there that takes clicks meant for the desktop.
        QFile rc(m_runtimeDir->filePath(QStringLiteral("config/kwinrc")));
        if (!rc.open(QIODevice::WriteOnly)) {
            m_error = QStringLiteral("cannot write the window manager's configuration");
            return false;
        }
        rc.write("[Effect-overview]\nBorderActivate=9\n");
        rc.close();
        m_windowManager->start(QStringLiteral("kwin_x11"), {});
        break;
    }
    case WindowManager::Mutter:
        m_windowManager->start(QStringLiteral("mutter"),
                               {QStringLiteral("--x11"), QStringLiteral("--sm-disable")});
        break;
    case WindowManager::None:
        m_composites = false;
        return true;
    }
    // Managing the screen, and compositing it where the window manager does.
    const bool ready = waitUntil(
        [&] {
            return (ownsSelection("WM_S0") && (!m_composites || ownsSelection("_NET_WM_CM_S0"))) ||
                   m_windowManager->state() == QProcess::NotRunning;
        },
        20000);
    if (!ready || m_windowManager->state() == QProcess::NotRunning) {
        QFile log(m_runtimeDir->filePath(QStringLiteral("wm.log")));
        log.open(QIODevice::ReadOnly);
        m_error = QStringLiteral("%1 did not take over the screen: ").arg(name(windowManager)) +
                  QString::fromLocal8Bit(log.readAll().right(2000));
        return false;
    }
    return true;
}
