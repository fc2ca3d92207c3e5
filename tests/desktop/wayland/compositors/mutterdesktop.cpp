// SPDX-License-Identifier: GPL-3.0-or-later
#include "mutterdesktop.h"

#include "testprocesses.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDir>
#include <QFile>

namespace {

// Runs mutter headless with a private session bus and PipeWire, and drives it over D-Bus. A remote
// desktop session injects the pointer, and a screen cast tied to it supplies both the stream that
// pointer positions refer to and the node that pictures are read from. Startup goes from the bus
// to PipeWire, its session manager, mutter and the sessions, each needing those before it. The
// session path, stream path and node number are the shared state: input goes through the first
// two, pictures through the third.
const QString RemoteDesktopService = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString ScreenCastService = QStringLiteral("org.gnome.Mutter.ScreenCast");

} // namespace

// Has to happen in this destructor, while stopCompositor() can still be reached by a virtual call
// and the three processes still exist as members.
MutterDesktop::~MutterDesktop()
{
    stop();
}

bool MutterDesktop::startCompositor(const Options &options, QString *error)
{
    const QDir dir(m_runtimeDir->path());
    if (!startSessionBus(error))
        return false;
    QProcessEnvironment env = privateHomeEnvironment();
    // Settings stay in memory, not in the user's dconf database.
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));

    // The screen cast needs PipeWire and a session manager for it.
    m_pipewire = loggedProcess(env, dir.filePath(QStringLiteral("pipewire.log")));
    m_pipewire->start(QStringLiteral("pipewire"), {});
    // A started process is not enough: clients connect through the pipewire-0 socket, so
    // WirePlumber and mutter have to wait until it is there.
    if (!m_pipewire->waitForStarted(5000) ||
        !TestProcesses::waitUntil(
            [&] { return QFile::exists(dir.filePath(QStringLiteral("pipewire-0"))); }, 10000)) {
        *error = QStringLiteral("PipeWire did not start: ") +
                 tail(dir.filePath(QStringLiteral("pipewire.log")));
        return false;
    }
    m_wireplumber = loggedProcess(env, dir.filePath(QStringLiteral("wireplumber.log")));
    m_wireplumber->start(QStringLiteral("wireplumber"), {});
    if (!m_wireplumber->waitForStarted(5000)) {
        *error = QStringLiteral("WirePlumber did not start");
        return false;
    }

    m_socket = QStringLiteral("wayland-mutter");
    const QString log = dir.filePath(QStringLiteral("mutter.log"));
    m_mutter = loggedProcess(env, log);
    m_mutter->start(
        QStringLiteral("mutter"),
        {QStringLiteral("--headless"), QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
         QStringLiteral("--wayland-display=") + m_socket, QStringLiteral("--virtual-monitor"),
         QStringLiteral("%1x%2").arg(options.screenSize.width()).arg(options.screenSize.height())});
    if (!m_mutter->waitForStarted(5000)) {
        *error = QStringLiteral("did not start: ") + m_mutter->errorString();
        return false;
    }
    const QDBusConnection bus(busName());
    // The socket shows that Wayland clients can connect, the two bus names that
    // startRemoteDesktop() can make its calls. An exit of mutter ends the wait early and is told
    // apart below.
    const bool ready = TestProcesses::waitUntil(
        [&] {
            return m_mutter->state() == QProcess::NotRunning ||
                   (QFile::exists(dir.filePath(m_socket)) &&
                    bus.interface()->isServiceRegistered(RemoteDesktopService).value() &&
                    bus.interface()->isServiceRegistered(ScreenCastService).value());
        },
        30000);
    if (!ready || m_mutter->state() == QProcess::NotRunning) {
        *error = QStringLiteral("never became ready: ") + tail(log);
        return false;
    }
    // startRemoteDesktop() has already written its reason, so the log's end is added to it rather
    // than replacing it.
    if (!startRemoteDesktop(error)) {
        *error += QStringLiteral(": ") + tail(log);
        return false;
    }
    return true;
}

// Order matters throughout: the cast needs the remote desktop session's id, the stream needs the
// cast, and the signal has to be connected before Start. Starting the remote desktop session
// starts the cast tied to it as well, so the cast gets no Start of its own.
bool MutterDesktop::startRemoteDesktop(QString *error)
{
    QDBusConnection bus(busName());
    QDBusInterface remoteDesktop(RemoteDesktopService,
                                 QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                                 QStringLiteral("org.gnome.Mutter.RemoteDesktop"), bus);
    const QDBusReply<QDBusObjectPath> session = remoteDesktop.call(QStringLiteral("CreateSession"));
    if (!session.isValid()) {
        *error = QStringLiteral("no remote desktop session: ") + session.error().message();
        return false;
    }
    // Kept because callSession() addresses this object, and an empty path there means that no
    // session exists.
    m_session = session.value().path();
    QDBusInterface sessionObject(RemoteDesktopService, m_session,
                                 QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"), bus);
    const QString sessionId = sessionObject.property("SessionId").toString();

    // Absolute pointer positions are given on a screen cast's stream.
    QDBusInterface screenCast(ScreenCastService, QStringLiteral("/org/gnome/Mutter/ScreenCast"),
                              QStringLiteral("org.gnome.Mutter.ScreenCast"), bus);
    const QDBusReply<QDBusObjectPath> cast =
        screenCast.call(QStringLiteral("CreateSession"),
                        QVariantMap{{QStringLiteral("remote-desktop-session-id"), sessionId}});
    if (!cast.isValid()) {
        *error = QStringLiteral("no screen cast session: ") + cast.error().message();
        return false;
    }
    QDBusInterface castSession(ScreenCastService, cast.value().path(),
                               QStringLiteral("org.gnome.Mutter.ScreenCast.Session"), bus);
    // The pictures without the pointer on them.
    const QDBusReply<QDBusObjectPath> stream =
        castSession.call(QStringLiteral("RecordMonitor"), QStringLiteral("Meta-0"),
                         QVariantMap{{QStringLiteral("cursor-mode"), 0u}});
    if (!stream.isValid()) {
        *error = QStringLiteral("cannot record the monitor: ") + stream.error().message();
        return false;
    }
    m_stream = stream.value().path();
    // Connected before Start, since the signal comes once the stream runs and a later connection
    // could miss it.
    bus.connect(ScreenCastService, m_stream, QStringLiteral("org.gnome.Mutter.ScreenCast.Stream"),
                QStringLiteral("PipeWireStreamAdded"), this, SLOT(streamAdded(uint)));
    if (!callSession(QStringLiteral("Start"), {})) {
        *error = QStringLiteral("the remote desktop session did not start");
        return false;
    }
    // Zero stands for no stream yet; streamAdded() replaces it when the signal is delivered during
    // this wait.
    if (!TestProcesses::waitUntil([&] { return m_node != 0; }, 10000)) {
        *error = QStringLiteral("the screen cast gave no PipeWire stream");
        return false;
    }
    // The injected pointer appears with its first motion, and mutter 48
    // drops the first click after that until the pointer has moved once
    // more: both before any test's input.
    for (const QPoint &at : {QPoint(1, 1), QPoint(0, 0)})
        if (!callSession(QStringLiteral("NotifyPointerMotionAbsolute"),
                         {m_stream, double(at.x()), double(at.y())})) {
            *error = QStringLiteral("the remote desktop session took no pointer motion");
            return false;
        }
    return true;
}

// Connected by its name and signature as text, so a change to either has to be made in the SLOT()
// above too; the compiler does not notice a mismatch.
void MutterDesktop::streamAdded(uint node)
{
    m_node = node;
}

// Blocks for up to five seconds. False covers a missing session, an error reply and a timeout
// alike, without saying which.
bool MutterDesktop::callSession(const QString &method, const QVariantList &arguments) const
{
    if (m_session.isEmpty())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        RemoteDesktopService, m_session, QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"),
        method);
    call.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection(busName()).call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void MutterDesktop::stopCompositor()
{
    // Stop is sent only to a running mutter, as a call to one that hangs or has gone could only
    // cost time or fail.
    if (!m_session.isEmpty() && m_mutter && m_mutter->state() == QProcess::Running)
        callSession(QStringLiteral("Stop"), {});
    m_session.clear();
    // Back to zero, so that grab() gives nothing from now on and a new start waits for its own
    // stream.
    m_node = 0;
    // The reverse of the starting order: mutter and WirePlumber are clients of PipeWire, which
    // therefore goes last.
    TestProcesses::stopProcess(m_mutter);
    TestProcesses::stopProcess(m_wireplumber);
    TestProcesses::stopProcess(m_pipewire);
}

// Positions are sent as doubles because the D-Bus method takes that type, and they are relative to
// the recorded stream. A failed call is not reported.
void MutterDesktop::pointerMotion(const QPoint &global)
{
    callSession(QStringLiteral("NotifyPointerMotionAbsolute"),
                {m_stream, double(global.x()), double(global.y())});
}

void MutterDesktop::pointerButton(int button, bool pressed)
{
    callSession(QStringLiteral("NotifyPointerButton"), {int(linuxButton(button)), pressed});
}

// Starts a GStreamer pipeline for each picture, reads one whole frame from its standard output and
// cuts the area out of it. Gives a null image at other scales, before the stream exists, or after
// three tries without a full frame.
QImage MutterDesktop::grab(const QRect &area, qreal scale) const
{
    if (scale != 1 || m_node == 0)
        return {};
    // One frame of the monitor, as raw pixels of its size. On a busy
    // machine the cast now and then gives no frame in time; the next try
    // has one.
    const QSize size = m_options.screenSize;
    // Four bytes a pixel and no padding between rows: 1280x800 makes 4096000 bytes. Any other
    // count is taken as a failed try.
    const qsizetype frameBytes = qsizetype(size.width()) * size.height() * 4;
    QByteArray pixels;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // Bytes of a cut-off frame must not count towards the next try.
        pixels.clear();
        if (runClient(QStringLiteral("gst-launch-1.0"),
                      {QStringLiteral("-q"), QStringLiteral("pipewiresrc"),
                       QStringLiteral("path=%1").arg(m_node), QStringLiteral("num-buffers=1"),
                       QStringLiteral("!"), QStringLiteral("videoconvert"), QStringLiteral("!"),
                       QStringLiteral("video/x-raw,format=BGRx,width=%1,height=%2")
                           .arg(size.width())
                           .arg(size.height()),
                       QStringLiteral("!"), QStringLiteral("fdsink"), QStringLiteral("fd=1")},
                      10000, &pixels) &&
            pixels.size() == frameBytes)
            break;
        qWarning("mutter's screen cast gave no frame (%lld bytes) at try %d of 3",
                 static_cast<long long>(pixels.size()), attempt);
    }
    if (pixels.size() != frameBytes)
        return {};
    // BGRx in memory is what Format_RGB32 holds on a little-endian machine. The frame only borrows
    // the bytes of pixels; copy() returns an image with its own.
    const QImage frame(reinterpret_cast<const uchar *>(pixels.constData()), size.width(),
                       size.height(), size.width() * 4, QImage::Format_RGB32);
    return frame.copy(area);
}
