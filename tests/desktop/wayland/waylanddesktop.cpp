// SPDX-License-Identifier: GPL-3.0-or-later
#include "waylanddesktop.h"

#include "kwindesktop.h"
#include "labwcdesktop.h"
#include "mutterdesktop.h"
#include "swaydesktop.h"
#include "testprocesses.h"
#include "westondesktop.h"

#include "designgeometry.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <cstdlib>

namespace {

// The compositors' pictures may round a colour by a step or two.
bool nearColour(QRgb pixel, QRgb colour)
{
    // Each channel may be off by up to 6 either way, so a wanted value of 100 accepts 94 to 106.
    // Alpha is not compared.
    return std::abs(qRed(pixel) - qRed(colour)) <= 6 &&
           std::abs(qGreen(pixel) - qGreen(colour)) <= 6 &&
           std::abs(qBlue(pixel) - qBlue(colour)) <= 6;
}

} // namespace

bool WaylandDesktop::isDesktopPixel(QRgb pixel)
{
    return nearColour(pixel, DesktopColour);
}

WaylandDesktop::WaylandDesktop() = default;

WaylandDesktop::~WaylandDesktop() = default;

QStringList WaylandDesktop::names()
{
    const QStringList all{QStringLiteral("weston"), QStringLiteral("kwin_wayland"),
                          QStringLiteral("mutter"), QStringLiteral("sway"),
                          QStringLiteral("labwc")};
    const QString only = qEnvironmentVariable("CIFRELIA_WAYLAND_DESKTOP");
    if (only.isEmpty())
        return all;
    // A name not in the list gives no desktops at all rather than falling back to every one, so a
    // test that makes its rows from names() then has none.
    return all.contains(only) ? QStringList{only} : QStringList{};
}

bool WaylandDesktop::installed(const QString &name)
{
    // Each compositor's program is named as its row.
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// The strings here must stay in step with names(). Any other name gives null, and tests use the
// result without a check, so a compositor added to names() needs its branch here too.
std::unique_ptr<WaylandDesktop> WaylandDesktop::create(const QString &name)
{
    if (name == QLatin1String("weston"))
        return std::make_unique<WestonDesktop>();
    if (name == QLatin1String("kwin_wayland"))
        return std::make_unique<KWinDesktop>();
    if (name == QLatin1String("mutter"))
        return std::make_unique<MutterDesktop>();
    if (name == QLatin1String("sway"))
        return std::make_unique<SwayDesktop>();
    if (name == QLatin1String("labwc"))
        return std::make_unique<LabwcDesktop>();
    return nullptr;
}

bool WaylandDesktop::start(const Options &options)
{
    // Kept first because outputs() reads it, and through that every capture(), including those
    // startBackdrop() makes before this method returns.
    m_options = options;
    m_runtimeDir = std::make_unique<QTemporaryDir>();
    if (!m_runtimeDir->isValid()) {
        m_error = QStringLiteral("no temporary directory");
        return false;
    }
    // The XDG base directory rules want the runtime directory open to its owner alone, mode 0700.
    QFile::setPermissions(m_runtimeDir->path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeDir->path());
    // The session running the tests must not leak in: its displays, its bus and its Qt scaling
    // would change where clients connect or how large they draw. A test that wants scaling hands
    // it to launch() instead.
    for (const char *name :
         {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_SCALE_FACTOR",
          "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI",
          "QT_WAYLAND_DISABLE_WINDOWDECORATION", "DBUS_SESSION_BUS_ADDRESS", "SWAYSOCK",
          "SESSION_MANAGER", "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE"})
        m_environment.remove(QString::fromLatin1(name));

    QString error;
    if (!startCompositor(options, &error)) {
        m_error = name() + QStringLiteral(": ") + error;
        return false;
    }
    // m_socket is read only now, so startCompositor() must have set it by the time it returns.
    // Clients started from here on find the compositor through this variable.
    m_environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
    if (!startBackdrop())
        return false;
    return true;
}

// Takes things down in the reverse order of their need: clients before the compositor they are
// connected to, this process's bus connection before the bus itself, and the runtime directory
// last, since it is deleted with its contents.
void WaylandDesktop::stop()
{
    TestProcesses::stopProcess(m_app);
    TestProcesses::stopProcess(m_backdrop);
    stopCompositor();
    if (!m_busName.isEmpty()) {
        QDBusConnection::disconnectFromBus(m_busName);
        m_busName.clear();
    }
    TestProcesses::stopProcess(m_bus);
    m_runtimeDir.reset();
}

// Rectangles in the desktop's logical coordinates: the screen at the origin, then the projector,
// if its scale is above 0, against the screen's right edge with the tops level. The projector's
// size is given in its own pixels, so 1600x1200 at scale 2 takes up 800x600 here.
QList<QRect> WaylandDesktop::outputs() const
{
    QList<QRect> list{QRect(QPoint(0, 0), m_options.screenSize)};
    if (m_options.projectorScale > 0)
        list.append(QRect(QPoint(m_options.screenSize.width(), 0),
                          m_options.projectorSize / m_options.projectorScale));
    return list;
}

QProcessEnvironment WaylandDesktop::clientEnvironment() const
{
    // Changed on a copy, so m_environment, and what privateHomeEnvironment() builds from it, does
    // not get the client's platform setting.
    QProcessEnvironment env = m_environment;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    return env;
}

// Runs a helper to its end and blocks meanwhile. False means it did not start, ran out of time,
// crashed or returned a code other than 0. The output is filled in once the program has ended,
// even if it then counts as failed, and left untouched if it never started or was killed here.
bool WaylandDesktop::runClient(const QString &program, const QStringList &arguments, int timeoutMs,
                               QByteArray *output) const
{
    QProcess client;
    client.setProcessEnvironment(clientEnvironment());
    client.setProcessChannelMode(QProcess::SeparateChannels);
    client.start(program, arguments);
    if (!client.waitForStarted(5000))
        return false;
    if (!client.waitForFinished(timeoutMs)) {
        client.kill();
        client.waitForFinished(3000);
        return false;
    }
    if (output)
        *output = client.readAllStandardOutput();
    return client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
}

// Buttons come in X11's order, 2 for the middle and 3 for the right, while Linux input codes put
// the right button before the middle one. So 2 becomes 0x112 and 3 becomes 0x111; any other number
// counts as the left button.
std::uint32_t WaylandDesktop::linuxButton(int button)
{
    switch (button) {
    case 2:
        return 0x112;
    case 3:
        return 0x111;
    default:
        return 0x110;
    }
}

// Needs the runtime directory that start() makes, and the folders vanish with it in stop().
// Calling it again is harmless, as mkpath() accepts folders that exist.
QProcessEnvironment WaylandDesktop::privateHomeEnvironment() const
{
    const QDir dir(m_runtimeDir->path());
    for (const char *sub : {"config", "data", "cache", "home"})
        dir.mkpath(QString::fromLatin1(sub));
    QProcessEnvironment env = m_environment;
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    return env;
}

// Only prepares the process; the caller starts it. Both streams share one log, and the second is
// opened for appending because the default mode would truncate the file.
std::unique_ptr<QProcess> WaylandDesktop::loggedProcess(const QProcessEnvironment &env,
                                                        const QString &log)
{
    auto process = std::make_unique<QProcess>();
    TestProcesses::endWithTest(*process);
    process->setProcessEnvironment(env);
    process->setStandardOutputFile(log);
    process->setStandardErrorFile(log, QIODevice::Append);
    return process;
}

QString WaylandDesktop::tail(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no log)");
    // The last 1500 bytes, enough of a log's end to go into an error message.
    return QString::fromLocal8Bit(file.readAll().right(1500));
}

bool WaylandDesktop::startSessionBus(QString *error)
{
    // The usual session bus, which starts the services it knows of.
    QString address;
    m_bus = TestProcesses::startSession({QStringLiteral("--no-x"),
                                         QStringLiteral("--bus-with-services"),
                                         QStringLiteral("--dir"), m_runtimeDir->path()},
                                        nullptr, &address, error);
    if (!m_bus)
        return false;
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    // The address doubles as the connection's name. It is set before connecting, so stop() drops
    // the connection even when the attempt below fails.
    m_busName = address;
    if (!QDBusConnection::connectToBus(address, m_busName).isConnected()) {
        *error = QStringLiteral("cannot connect to its D-Bus session");
        return false;
    }
    return true;
}

bool WaylandDesktop::startBackdrop()
{
    const QString binary = qEnvironmentVariable("CIFRELIA_BACKDROP");
    if (binary.isEmpty()) {
        m_error = QStringLiteral("CIFRELIA_BACKDROP is not set");
        return false;
    }
    m_backdrop = std::make_unique<QProcess>();
    TestProcesses::endWithTest(*m_backdrop);
    m_backdrop->setProcessEnvironment(clientEnvironment());
    m_backdrop->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_backdrop->start(binary, {});
    if (!m_backdrop->waitForStarted(5000)) {
        m_error = QStringLiteral("cannot start the backdrop");
        return false;
    }
    // Ready once the first output shows nothing but the desktop's colour.
    const QRect first = outputs().constFirst();
    const bool shown = TestProcesses::waitUntil(
        [&] {
            // A backdrop that has ended can't count as shown, whatever the picture looks like.
            if (m_backdrop->state() == QProcess::NotRunning)
                return false;
            const QImage shot = capture(first);
            // A null picture has null bounds as well, so it must be ruled out first or a failed
            // capture would pass for a bare desktop.
            return !shot.isNull() && silhouetteBounds(shot).isNull();
        },
        20000);
    if (!shown) {
        m_error = name() + QStringLiteral(": the desktop never showed in its colour");
        return false;
    }
    return true;
}

// Returns the total since the backdrop started, so callers compare a count from before a click
// with one from after. Output arrives in arbitrary pieces: after "press\npre" one press is counted
// and "pre" waits in the buffer for the rest of its line.
int WaylandDesktop::backdropPresses()
{
    if (!m_backdrop)
        return 0;
    m_backdropOutput += m_backdrop->readAllStandardOutput();
    while (true) {
        const qsizetype end = m_backdropOutput.indexOf('\n');
        if (end < 0)
            break;
        if (m_backdropOutput.startsWith("press"))
            ++m_backdropPresses;
        m_backdropOutput.remove(0, end + 1);
    }
    return m_backdropPresses;
}

// Finds out by trying: a probe window is put over the backdrop and clicked in its centre, and the
// answer is yes if the backdrop reports the press. The backdrop must therefore be running. A probe
// that never shows properly gives false as well.
bool WaylandDesktop::honoursInputRegions()
{
    QProcess probe;
    probe.setProcessEnvironment(clientEnvironment());
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(qEnvironmentVariable("CIFRELIA_BACKDROP"), {QStringLiteral("--hole")});
    const auto probeBounds = [&] {
        const QImage shot = capture();
        if (shot.isNull())
            return QRect();
        int left = shot.width(), right = -1, top = shot.height(), bottom = -1;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (nearColour(shot.pixel(x, y), ProbeColour)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        // The corners are inclusive: left 10 and right 209 make a width of 200. A right still at
        // -1 means no pixel matched.
        return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    };
    // Shown whole, at its size, and still.
    QRect shown;
    const bool placed = probe.waitForStarted(5000) &&
                        TestProcesses::waitUntil(
                            [&] {
                                const QRect now = probeBounds();
                                // The bounds must match those of the previous look, so a probe
                                // still being moved or resized is not clicked too early.
                                const bool still = now.size() == QSize(200, 120) && now == shown;
                                shown = now;
                                return still;
                            },
                            10000);
    bool honoured = false;
    if (placed) {
        // Counted just before the click, so that earlier presses don't pass for this one.
        const int presses = backdropPresses();
        click(shown.center());
        honoured = TestProcesses::waitUntil([&] { return backdropPresses() > presses; }, 5000);
    }
    probe.terminate();
    if (!probe.waitForFinished(3000)) {
        probe.kill();
        probe.waitForFinished(3000);
    }
    // Waits for the probe to leave the picture, so that it doesn't turn up in the next capture.
    // The answer is already settled and does not depend on this wait.
    TestProcesses::waitUntil([&] { return probeBounds().isNull(); }, 5000);
    return honoured;
}

bool WaylandDesktop::launch(const QStringList &extraEnvironment, const QString &errorLog)
{
    m_app =
        TestProcesses::startProgram({}, clientEnvironment(), extraEnvironment, &m_error, errorLog);
    if (!m_app)
        return false;
    // Shown and fully painted once two pictures in a row agree.
    QImage previous;
    const bool shown = TestProcesses::waitUntil(
        [&] {
            // Ends the wait at once if the program has exited; the check after the wait turns that
            // into a failure.
            if (m_app->state() == QProcess::NotRunning)
                return true;
            const QImage shot = capture();
            // The first picture can never settle, as the previous one is still null. A bare
            // desktop doesn't count either, however still it is.
            const bool settled =
                !shot.isNull() && !silhouetteBounds(shot).isNull() && shot == previous;
            previous = shot;
            return settled;
        },
        20000);
    if (!shown || m_app->state() == QProcess::NotRunning) {
        m_error = name() + QStringLiteral(": the board never showed");
        return false;
    }
    return true;
}

bool WaylandDesktop::waitForExit(int timeoutMs, int *exitCode)
{
    return TestProcesses::waitForProcessExit(m_app.get(), timeoutMs, exitCode);
}

// With these two empty bodies no input is sent, though moveTo(), press(), release(), click() and
// drag() all go through them.
void WaylandDesktop::pointerMotion(const QPoint &) {}

void WaylandDesktop::pointerButton(int, bool) {}

void WaylandDesktop::moveTo(const QPoint &global)
{
    pointerMotion(global);
}

void WaylandDesktop::press(int button)
{
    pointerButton(button, true);
}

void WaylandDesktop::release(int button)
{
    pointerButton(button, false);
}

void WaylandDesktop::click(const QPoint &global, int button)
{
    moveTo(global);
    settle(50);
    press(button);
    settle(50);
    release(button);
    settle();
}

void WaylandDesktop::drag(const QPoint &from, const QPoint &to, int button, int steps)
{
    moveTo(from);
    settle(50);
    press(button);
    settle(80);
    for (int i = 1; i <= steps; ++i) {
        // Each place is worked out from the start, so rounding doesn't add up and the last step
        // lands exactly on the target. A distance of 10 in 4 steps gives offsets of 3, 5, 8 and
        // 10.
        moveTo(from + (to - from) * i / steps);
        settle(20);
    }
    settle(80);
    release(button);
    settle();
}

void WaylandDesktop::settle(int ms) const
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        // Events keep being handled during the pause, so it does not hold up this process's own Qt
        // work as one long sleep would.
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

QImage WaylandDesktop::capture(const QRect &area, qreal scale) const
{
    QRect whole;
    for (const QRect &output : outputs())
        whole |= output;
    // A null area means all outputs together; any other is clipped to them. The picture starts at
    // the clipped corner, so an area reaching off the left or top does not keep its own origin.
    // One wholly outside gives a null image.
    const QRect rect = area.isNull() ? whole : (area & whole);
    if (rect.isEmpty())
        return {};
    const QImage image = grab(rect, scale);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}

QRect WaylandDesktop::silhouetteBounds(const QImage &capture)
{
    // The scan lines are read as QRgb below, which holds only for a 32-bit format.
    const QImage image = capture.convertToFormat(QImage::Format_ARGB32);
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (isDesktopPixel(line[x]))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Finds the whole window from the part that shows, anchored at the bottom right, where the
// silhouette reaches the window's edges. QRect's bottom right is the last pixel inside, hence the
// added 1: covered pixels ending at (499, 399) and a 400x300 window give a top left of (100, 100).
// The scale is for a toolkit that enlarges the window itself.
QRect WaylandDesktop::windowOf(const QRect &covered, qreal scale)
{
    if (covered.isNull())
        return {};
    const QSize size = DesignGeometry::windowSize() * scale;
    return QRect(covered.bottomRight() + QPoint(1, 1) - QPoint(size.width(), size.height()), size);
}

QRect WaylandDesktop::boardGeometry() const
{
    // Output by output, each in its own pixels, which a compositor copies
    // without filtering: what lies between outputs is no part of the desktop.
    QRect bounds;
    const QList<QRect> all = outputs();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const qreal scale = i == 0 ? 1 : m_options.projectorScale;
        const QImage shot = capture(all[i], scale);
        // One failed picture voids the whole result, since bounds from the other output alone
        // could pass for the full answer.
        if (shot.isNull())
            return {};
        const QRect covered = silhouetteBounds(shot);
        if (covered.isNull())
            continue;
        // From the output's pixels back to desktop coordinates: on a projector at scale 2, a find
        // at (280, 180) of 800x600 becomes (140, 90) of 400x300, then moves by the projector's own
        // corner. A board across both outputs gets the union of its parts.
        const QRectF logical(covered.topLeft() / scale, covered.size() / scale);
        bounds |= logical.toAlignedRect().translated(all[i].topLeft());
    }
    return bounds;
}

QRect WaylandDesktop::settledBoardGeometry(int timeoutMs) const
{
    QRect last = boardGeometry();
    TestProcesses::waitUntil(
        [&] {
            // A picture that shows no board (a screen cast's frame that came
            // back empty, on a busy machine) settles nothing.
            const QRect now = boardGeometry();
            const bool settled = !now.isNull() && now == last;
            last = now;
            return settled;
        },
        timeoutMs);
    // When time runs out this is simply the latest reading, which may be null or still changing,
    // so callers have to check it against the place they expect.
    return last;
}
