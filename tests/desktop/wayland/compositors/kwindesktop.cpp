// SPDX-License-Identifier: GPL-3.0-or-later
#include "kwindesktop.h"

#include "testprocesses.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QVariantMap>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <optional>

namespace {

// Whether this machine's kwin takes screenshots, learnt from the first one
// started; it needs a render node for them since Plasma 6.
std::optional<bool> s_screenshots;

} // namespace

// Calling stop() here matters: once a base class destructor runs, this class's stopCompositor() is
// no longer reached by a virtual call and its process, X server and pointer are already destroyed.
KWinDesktop::~KWinDesktop()
{
    stop();
}

// May start kwin twice in one call: on the virtual backend, then again in a window if the first
// reports no screenshots. The answer stays in s_screenshots for the life of the test program, so a
// later desktop goes straight to the right backend.
bool KWinDesktop::startCompositor(const Options &options, QString *error)
{
    const QDir dir(m_runtimeDir->path());
    // The installed binary asks for a file capability that a container
    // cannot grant; a plain copy of it runs without.
    const QString kwin = dir.filePath(QStringLiteral("kwin_wayland"));
    // QFile::copy does not overwrite, so the runtime directory must not hold a kwin_wayland yet.
    if (!QFile::copy(QStringLiteral("/usr/bin/kwin_wayland"), kwin)) {
        *error = QStringLiteral("cannot copy /usr/bin/kwin_wayland");
        return false;
    }

    if (!startSessionBus(error))
        return false;

    // Its own configuration: no animations, no effects to wait for.
    QProcessEnvironment env = privateHomeEnvironment();
    // Opening for writing creates the files but not their directory, so config has to exist by
    // now.
    QFile globals(dir.filePath(QStringLiteral("config/kdeglobals")));
    QFile kwinrc(dir.filePath(QStringLiteral("config/kwinrc")));
    if (!globals.open(QIODevice::WriteOnly) || !kwinrc.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write the configuration");
        return false;
    }
    globals.write("[KDE]\nAnimationDurationFactor=0\n");
    kwinrc.write("[Compositing]\nAnimationSpeed=0\n\n[Plugins]\nblurEnabled=false\n"
                 "contrastEnabled=false\nslidingpopupsEnabled=false\nfadeEnabled=false\n"
                 "scaleEnabled=false\nglideEnabled=false\nkwin4_effect_scaleEnabled=false\n");
    // Closing flushes the text before kwin starts and reads it; the destructors would do so only
    // when this method returns.
    globals.close();
    kwinrc.close();

    env.insert(QStringLiteral("KWIN_WAYLAND_NO_PERMISSION_CHECKS"), QStringLiteral("1"));
    env.insert(QStringLiteral("KWIN_SCREENSHOT_NO_PERMISSION_CHECKS"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland-org.kde.kwin.qpa"));
    // Has to be set before startKWin(), which passes it on; the readiness checks and
    // connectPointer() then look for that name in the runtime directory.
    m_socket = QStringLiteral("wayland-kwin");
    const QString log = dir.filePath(QStringLiteral("kwin.log"));
    const QStringList size{QStringLiteral("--width"), QString::number(options.screenSize.width()),
                           QStringLiteral("--height"),
                           QString::number(options.screenSize.height())};

    // On its virtual backend while it takes screenshots there.
    if (s_screenshots.value_or(true)) {
        if (!startKWin(env, log, QStringList{QStringLiteral("--virtual")} + size, error))
            return false;
        // Asked only while the answer is unknown. An unknown answer counted as yes above, so the
        // first start is always the virtual one.
        if (!s_screenshots)
            s_screenshots = screenshotsSupported();
        if (*s_screenshots) {
            // Ready once its screenshot service answers.
            const bool ready = TestProcesses::waitUntil(
                [&] {
                    // A kwin that has exited ends the wait too, instead of using up the 30
                    // seconds, so the state is checked again afterwards.
                    return m_kwin->state() == QProcess::NotRunning ||
                           (QFile::exists(dir.filePath(m_socket)) &&
                            !grab(QRect(0, 0, 8, 8), 1).isNull());
                },
                30000);
            if (!ready || m_kwin->state() == QProcess::NotRunning) {
                *error = QStringLiteral("never became ready: ") + tail(log);
                return false;
            }
            return connectPointer(options, error);
        }
        TestProcesses::stopProcess(m_kwin);
        // A socket file left by the first kwin would make the second one look ready too early, as
        // the wait below tests for the same name.
        QFile::remove(dir.filePath(m_socket));
    }

    // Otherwise windowed on an X server of the output's size, which has
    // nothing on it but kwin's window and gives the pictures.
    DesktopFixture::Options screen;
    screen.screenSize = options.screenSize;
    screen.windowManager = DesktopFixture::WindowManager::None;
    if (!m_x11.start(screen)) {
        *error = QStringLiteral("no X server for its output: ") + m_x11.errorString();
        return false;
    }
    // From here on grab() takes its pictures from the X server; stopCompositor() sets this back.
    m_windowed = true;
    env.insert(QStringLiteral("DISPLAY"), m_x11.display());
    if (!startKWin(env, log, QStringList{QStringLiteral("--x11-display"), m_x11.display()} + size,
                   error))
        return false;
    // Ready once its socket is there and its window covers the X server's
    // own desktop, corner to corner.
    const QRgb xDesktop = 0xff000000u | DesktopFixture::DesktopColour;
    const bool ready = TestProcesses::waitUntil(
        [&] {
            if (m_kwin->state() == QProcess::NotRunning)
                return true;
            if (!QFile::exists(dir.filePath(m_socket)))
                return false;
            // Two opposite corners are enough: on a 1280x800 screen, (0, 0) and (1279, 799) both
            // lose the X desktop's colour only when the window reaches across all of it.
            const QImage shown = m_x11.capture();
            return !shown.isNull() && shown.pixel(0, 0) != xDesktop &&
                   shown.pixel(shown.width() - 1, shown.height() - 1) != xDesktop;
        },
        30000);
    if (!ready || m_kwin->state() == QProcess::NotRunning) {
        *error = QStringLiteral("never became ready in its window: ") + tail(log);
        return false;
    }
    return connectPointer(options, error);
}

// Returns once the process runs, which is before it accepts clients: waiting for readiness is left
// to the caller. Replaces m_kwin, so an earlier process has to be stopped first.
bool KWinDesktop::startKWin(const QProcessEnvironment &env, const QString &log,
                            const QStringList &backend, QString *error)
{
    m_kwin = loggedProcess(env, log);
    m_kwin->setWorkingDirectory(m_runtimeDir->path());
    m_kwin->start(m_runtimeDir->filePath(QStringLiteral("kwin_wayland")),
                  QStringList{QStringLiteral("--socket"), m_socket} + backend +
                      QStringList{QStringLiteral("--no-lockscreen"),
                                  QStringLiteral("--no-global-shortcuts"),
                                  QStringLiteral("--no-kactivities")});
    if (!m_kwin->waitForStarted(5000)) {
        *error = QStringLiteral("did not start: ") + m_kwin->errorString();
        return false;
    }
    return true;
}

bool KWinDesktop::screenshotsSupported() const
{
    // kwin's own answer, once its effects are up.
    std::optional<bool> supported;
    TestProcesses::waitUntil(
        [&] {
            if (m_kwin->state() == QProcess::NotRunning)
                return true;
            // Until the effects object is on the bus this returns an error, which leaves the
            // answer open and leads to another try.
            const QDBusMessage reply = QDBusConnection(busName()).call(
                QDBusMessage::createMethodCall(
                    QStringLiteral("org.kde.KWin"), QStringLiteral("/Effects"),
                    QStringLiteral("org.kde.kwin.Effects"), QStringLiteral("isEffectSupported"))
                    << QStringLiteral("screenshot"),
                QDBus::Block, 2000);
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                supported = reply.arguments().constFirst().toBool();
            return supported.has_value();
        },
        30000);
    // With no answer, as when kwin exited, yes is assumed: startCompositor() then goes on to its
    // own readiness wait, which reports the failure with the log.
    return supported.value_or(true);
}

bool KWinDesktop::connectPointer(const Options &options, QString *error)
{
    if (!m_pointer.connect(m_runtimeDir->filePath(m_socket), options.screenSize)) {
        *error = m_pointer.errorString();
        return false;
    }
    return true;
}

// The pointer is a client of kwin, and a windowed kwin is a client of the X server, so each goes
// before what it depends on.
void KWinDesktop::stopCompositor()
{
    m_pointer.disconnect();
    TestProcesses::stopProcess(m_kwin);
    m_x11.stop();
    m_windowed = false;
}

void KWinDesktop::pointerMotion(const QPoint &global)
{
    m_pointer.moveTo(global);
}

void KWinDesktop::pointerButton(int button, bool pressed)
{
    m_pointer.button(button, pressed);
}

// Hands kwin the writing end of a pipe and collects the pixels from the other end, while the D-Bus
// reply brings their size, stride and format. Every failure gives a null image, which
// startCompositor() relies on when it polls for readiness.
QImage KWinDesktop::grab(const QRect &area, qreal scale) const
{
    if (scale != 1)
        return {};
    if (m_windowed)
        return m_x11.capture(area);
    if (busName().isEmpty())
        return {};
    int fds[2];
    // Close-on-exec keeps the ends out of programs started meanwhile; an inherited writing end
    // would hold back the end of file.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {};
    QDBusPendingReply<QVariantMap> reply;
    {
        // The message holds a copy of the pipe's end until it is gone.
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
            QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureArea"));
        // Qt builds the D-Bus signature from the argument types, so the casts to uint are part of
        // the call.
        call << area.x() << area.y() << uint(area.width()) << uint(area.height())
             << QVariantMap{{QStringLiteral("native-resolution"), false}}
             << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
        // Asynchronous, so that the loop below can empty the pipe while the reply is still on its
        // way.
        reply = QDBusConnection(busName()).asyncCall(call, 10000);
    }
    // With this end still open here, read() would never report the end of file after kwin closes
    // its own.
    close(fds[1]);
    // kwin writes the pixels after it replies, as many as the reply says.
    QByteArray pixels;
    char buffer[65536];
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (reply.isFinished()) {
            if (reply.isError())
                break;
            const QVariantMap result = reply.value();
            // A reply with stride 400 and height 50 means 20000 bytes; reading stops as soon as
            // they are there.
            if (pixels.size() >= result.value(QStringLiteral("stride")).toLongLong() *
                                     result.value(QStringLiteral("height")).toLongLong())
                break;
        }
        // The short timeout brings the loop back to check the reply and the deadline even when no
        // data comes.
        pollfd readable{fds[0], POLLIN, 0};
        if (poll(&readable, 1, 20) > 0) {
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            // An end of file or error counts only after the reply; until then the loop keeps
            // waiting for it.
            if (n <= 0 && reply.isFinished())
                break;
            if (n > 0)
                pixels.append(buffer, n);
        }
        QCoreApplication::processEvents();
    }
    close(fds[0]);
    // The loop can end at its deadline with the reply still open. The call's own timeout bounds
    // this wait.
    reply.waitForFinished();
    if (reply.isError())
        return {};
    const QVariantMap result = reply.value();
    const int width = result.value(QStringLiteral("width")).toInt();
    const int height = result.value(QStringLiteral("height")).toInt();
    const int stride = result.value(QStringLiteral("stride")).toInt();
    const auto format = QImage::Format(result.value(QStringLiteral("format")).toInt());
    // Too few bytes would let QImage read past the buffer. The product is taken as qsizetype so
    // that it does not overflow an int.
    if (width <= 0 || height <= 0 || pixels.size() < qsizetype(stride) * height)
        return {};
    // This QImage only borrows the bytes of pixels, which go away on return; copy() gives the
    // result its own.
    return QImage(reinterpret_cast<const uchar *>(pixels.constData()), width, height, stride,
                  format)
        .copy();
}
