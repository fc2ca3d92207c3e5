// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture's servers and session: the X server and the D-Bus session,
// the desktop window, and the program and its window.
#include "desktopfixture.h"

#include "xcbreply.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <xcb/xcb.h>

#include <cstring>
#include <utility>

// Builds a private X11 desktop from the bottom up and runs one program on it. start() makes the
// temporary directory, then the X server, the connection that the later queries go through, the
// window manager and last the desktop window. launch() needs that desktop: it starts the program
// with environment(), finds its window in the window tree, and returns once the window is painted
// and at rest. A step that fails returns false and leaves what already runs to stop(), which the
// destructor calls too.
DesktopFixture::DesktopFixture() = default;

DesktopFixture::~DesktopFixture()
{
    stop();
}

bool DesktopFixture::start(const Options &options)
{
    m_dpi = options.dpi;
    m_runtimeDir = std::make_unique<QTemporaryDir>();
    m_runtimeDir->setAutoRemove(true);
    // The XDG base directory specification wants XDG_RUNTIME_DIR open to its owner alone, mode
    // 0700.
    QFile::setPermissions(m_runtimeDir->path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The X server on a free display, and with a window manager, a session
    // bus that starts no services: whatever the window manager would have
    // it start (key binding and settings daemons) would outlive the bus,
    // and nothing here needs them.
    QStringList session;
    if (options.windowManager != WindowManager::None)
        session << QStringLiteral("--bus");
    // The default options give "-screen 0 1280x800x24" and "-dpi 96"; the caller's own server
    // arguments come last.
    session << QStringLiteral("--dir") << m_runtimeDir->path() << QStringLiteral("-screen")
            << QStringLiteral("0")
            << QStringLiteral("%1x%2x%3")
                   .arg(options.screenSize.width())
                   .arg(options.screenSize.height())
                   .arg(options.depth)
            << QStringLiteral("-dpi") << QString::number(options.dpi)
            << QStringLiteral("+extension") << QStringLiteral("Composite")
            << QStringLiteral("+extension") << QStringLiteral("XTEST")
            << QStringLiteral("+extension") << QStringLiteral("SHAPE") << options.serverArguments;
    m_session = TestProcesses::startSession(session, &m_display, &m_busAddress, &m_error);
    if (!m_session)
        return false;

    int screenNumber = 0;
    m_connection = xcb_connect(m_display.toLatin1().constData(), &screenNumber);
    // xcb_connect() returns an object even when it fails, so only its error state tells. The
    // failed object still needs xcb_disconnect(), which stop() gives it because m_connection is
    // not null.
    if (xcb_connection_has_error(m_connection)) {
        m_error = QStringLiteral("cannot connect to ") + m_display;
        return false;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // The program answers pings to the root window, to those who listen there.
    const std::uint32_t rootEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Without this mask readEvents() would see no ping answers and caughtUp() would time out.
    // Several clients may select it at once, unlike substructure redirection, which is left to the
    // window manager.
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &rootEvents);

    // Done before the window manager and the program start, so that both find the resource in
    // place: 144 dpi merges the line "Xft.dpi: 144".
    if (options.dpi != 96) {
        // Qt takes the logical resolution from the Xft.dpi resource.
        QProcess xrdb;
        xrdb.setProcessEnvironment(environment());
        xrdb.start(QStringLiteral("xrdb"), {QStringLiteral("-merge")});
        xrdb.waitForStarted(5000);
        xrdb.write(QStringLiteral("Xft.dpi: %1\n").arg(options.dpi).toLatin1());
        // xrdb reads its standard input to the end; with the channel left open it would go on
        // waiting until the time-out below.
        xrdb.closeWriteChannel();
        if (!xrdb.waitForFinished(10000) || xrdb.exitCode() != 0) {
            m_error = QStringLiteral("xrdb failed");
            return false;
        }
    }

    if (options.windowManager != WindowManager::None) {
        prepareHome(options.windowManager);
        if (!startWindowManager(options.windowManager))
            return false;
    }
    if (!createDesktop(options.screenSize)) {
        m_error = QStringLiteral("the desktop window did not show under %1")
                      .arg(name(options.windowManager));
        return false;
    }
    return true;
}

// Needs the root window and, for its type to count, a window manager that already runs. The size
// is kept because caughtUp() later asks for this same size again, to get an answer without
// changing anything.
bool DesktopFixture::createDesktop(const QSize &size)
{
    // A desktop window fills the screen, as a desktop shell's does: window
    // managers keep it below everything, and a compositor paints it, where
    // it leaves the root window unpainted.
    m_desktop = xcb_generate_id(m_connection);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_desktopSize = size;
    // The values must stand in the order of their mask bits, back pixel before event mask. Button
    // presses feed the backdrop count, structure events the window manager's answers in
    // readEvents().
    const std::uint32_t values[] = {DesktopColour,
                                    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_desktop, m_root, 0, 0,
                      std::uint16_t(size.width()), std::uint16_t(size.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    // Set before the first map request, as a window manager decides how to treat a window when it
    // is mapped.
    const std::uint32_t type = atom("_NET_WM_WINDOW_TYPE_DESKTOP");
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_desktop, atom("_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &type);
    // readEvents() counts presses only on windows in this list.
    m_backdrops.append(m_desktop);
    // openbox drops a map request that comes while it is starting up: ask
    // again until it shows.
    int attempts = 0;
    bool shown = false;
    while (!shown && attempts < 20) {
        ++attempts;
        // Twenty tries of 150 ms give about 3 seconds. Mapping a window that is already mapped
        // does nothing, so repeats are harmless, and the query in viewable() also sends the
        // buffered request.
        xcb_map_window(m_connection, m_desktop);
        shown = waitUntil([&] { return viewable(m_desktop); }, 150);
    }
    return shown;
}

// Takes things down in the reverse order of their start: the program and the connection go while
// the server still runs, the window manager before its session. The directory goes last, since the
// processes were using it.
void DesktopFixture::stop()
{
    stopProcess(m_app);
    m_window = 0;
    m_desktop = 0;
    m_backdrops.clear();
    if (m_connection) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
    stopProcess(m_windowManager);
    stopProcess(m_session);
    m_busAddress.clear();
    m_runtimeDir.reset();
}

// Starts from the caller's environment and replaces what would tie a program to the caller's
// desktop. The scale variables go because they would change window sizes from one machine to the
// next.
QProcessEnvironment DesktopFixture::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    env.remove(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"));
    env.remove(QStringLiteral("SESSION_MANAGER"));
    if (m_runtimeDir)
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeDir->path());
    // Only with a bus do the home and XDG directories move into the temporary directory; otherwise
    // the caller's stay. This branch uses m_runtimeDir unchecked, so the directory must live as
    // long as the address is set: stop() clears the address first.
    if (!m_busAddress.isEmpty()) {
        const QDir root(m_runtimeDir->path());
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        env.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), root.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), m_currentDesktop);
    }
    return env;
}

// The 0 lets the server create an atom that does not exist yet, so a name gets a number even
// before another client has used it. Each call is a round trip; nothing is cached.
std::uint32_t DesktopFixture::atom(const char *name) const
{
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : std::uint32_t(XCB_ATOM_NONE);
}

// The length counts units of four bytes, so at most 1024 bytes of the title are read. Any property
// type is accepted; a missing title gives an empty string.
QString DesktopFixture::windowName(std::uint32_t window) const
{
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(m_connection,
                               xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                               nullptr));
    if (!reply)
        return {};
    return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply.value)),
                             xcb_get_property_value_length(reply.value));
}

qint64 DesktopFixture::windowPid(std::uint32_t window) const
{
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    // One 32-bit item is 4 bytes; a window without the property gives 0. The -1 matches no real
    // process id, so findWindow() passes over frames that carry none.
    if (!reply || xcb_get_property_value_length(reply.value) != 4)
        return -1;
    return *static_cast<const std::uint32_t *>(xcb_get_property_value(reply.value));
}

// Viewable means that the window and all its ancestors are mapped: a client mapped inside a frame
// that is still hidden does not count. A window that is gone gives no reply and so false.
bool DesktopFixture::viewable(std::uint32_t window) const
{
    XcbReply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::uint32_t DesktopFixture::findWindow(qint64 pid) const
{
    // Window managers put clients into frames, kwin into a frame and a
    // wrapper: search three levels down.
    QList<std::uint32_t> pending{m_root};
    // The first pass tests the root's children, the fourth the windows three levels below those.
    // Going level by level, the outermost match wins.
    for (int depth = 0; depth < 4 && !pending.isEmpty(); ++depth) {
        QList<std::uint32_t> next;
        for (const std::uint32_t parent : pending) {
            XcbReply<xcb_query_tree_reply_t> tree(
                xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, parent), nullptr));
            // A window can vanish between being listed and being queried; only its branch is
            // skipped.
            if (!tree)
                continue;
            const xcb_window_t *children = xcb_query_tree_children(tree.value);
            for (int i = 0; i < xcb_query_tree_children_length(tree.value); ++i) {
                const std::uint32_t child = children[i];
                // The process id alone would also match other windows of the same program, so
                // title and visibility must fit too. The id comes first and spares most windows
                // the other two round trips.
                if (windowPid(child) == pid && windowName(child) == QLatin1String("Cifrelia") &&
                    viewable(child))
                    return child;
                next.append(child);
            }
        }
        pending = next;
    }
    return 0;
}

// A null process ends it here, before waitForWindow() would use m_app. If only the wait fails, the
// program stays in m_app for stop() to end.
bool DesktopFixture::launch(const QStringList &extraEnvironment, const QString &program)
{
    m_app = startProgram(program, environment(), extraEnvironment, &m_error);
    return m_app && waitForWindow();
}

bool DesktopFixture::launch(const QStringList &extraEnvironment, const QString &program,
                            const QStringList &arguments, const QString &outputLog)
{
    m_app = TestProcesses::startProgram(program, arguments, environment(), extraEnvironment,
                                        outputLog, &m_error);
    return m_app && waitForWindow();
}

bool DesktopFixture::waitForWindow()
{
    const qint64 pid = m_app->processId();
    // The wait also ends when the program exits, so as not to sit out the 15 seconds; m_window,
    // set inside the condition, then tells the two cases apart.
    if (!waitUntil(
            [&] {
                return (m_window = findWindow(pid)) != 0 || m_app->state() == QProcess::NotRunning;
            },
            15000) ||
        m_window == 0) {
        m_error = QStringLiteral("the program's window did not show");
        return false;
    }
    // Mapped is not yet painted: wait for something other than black or
    // the desktop showing through.
    const bool painted = waitUntil(
        [&] {
            const QImage image = captureWindow();
            // Every seventh pixel each way is enough: a 70 by 70 window takes 100 samples at most.
            // pixel() returns an opaque alpha byte, which the mask drops so that 0xff3a6ea5 equals
            // DesktopColour.
            for (int y = 0; y < image.height(); y += 7)
                for (int x = 0; x < image.width(); x += 7)
                    if (const QRgb pixel = image.pixel(x, y) & 0xffffff;
                        pixel != 0 && pixel != DesktopColour)
                        return true;
            return false;
        },
        15000);
    if (!painted) {
        m_error = QStringLiteral("the program's window was never painted");
        return false;
    }
    // A compositor may fade or zoom a new window in, mutter's with pauses of
    // up to a fifth of a second between frames: wait until what shows has
    // stayed the same for longer than that.
    QImage shown = captureWindow();
    int unchanged = 0;
    const bool still =
        !m_composites || waitUntil(
                             [&] {
                                 QThread::msleep(200);
                                 QImage now = captureWindow();
                                 // exchange() stores the new picture and returns the previous one
                                 // for the comparison. Two matches in a row mean three equal
                                 // pictures over at least 400 ms; any difference starts the count
                                 // again at 0.
                                 unchanged = std::exchange(shown, now) == now ? unchanged + 1 : 0;
                                 return unchanged >= 2;
                             },
                             15000);
    if (!still) {
        m_error = QStringLiteral("the program's window never stopped changing");
        return false;
    }
    return true;
}

bool DesktopFixture::waitForExit(int timeoutMs, int *exitCode)
{
    return waitForProcessExit(m_app.get(), timeoutMs, exitCode);
}
