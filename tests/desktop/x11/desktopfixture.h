// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "designcolours.h"
#include "testprocesses.h"

#include <cstdint>
#include <functional>
#include <memory>

struct xcb_connection_t;

// A private desktop for one test: its own Xvfb on a free display, a window
// manager in a D-Bus session, home and XDG directories of its own, a desktop
// window as a desktop shell has, and the real program started on it. Input
// goes in through XTest only, as a user's would; the screen is read back from
// the X server. Everything started here is stopped again, and nothing else is
// touched. Its servers, session and program are in desktopfixture.cpp, the
// window managers in desktopfixturewindowmanager.cpp, its input in
// desktopfixtureinput.cpp, what it reads back in desktopfixturecapture.cpp,
// and its waits for events in desktopfixturecatchup.cpp.
class DesktopFixture
{
public:
    // The window managers of the desktops people use; xfwm4, kwin and mutter
    // composite, as they do on those desktops.
    enum class WindowManager { None, Openbox, Xfwm4, KWin, Mutter };

    struct Options
    {
        int dpi = 96;
        QSize screenSize = QSize(1280, 800);
        // Bits per pixel of the screen, and more of Xvfb's options (such as
        // -cc for the visual class).
        int depth = 24;
        QStringList serverArguments;
        WindowManager windowManager = WindowManager::Openbox;
    };

    static QString name(WindowManager windowManager);
    // The window manager named by CIFRELIA_WINDOW_MANAGER (openbox when unset);
    // false for a name it does not know.
    static bool windowManagerFromEnvironment(WindowManager *windowManager);

    DesktopFixture();
    ~DesktopFixture();
    DesktopFixture(const DesktopFixture &) = delete;
    DesktopFixture &operator=(const DesktopFixture &) = delete;

    // Starts the X server (and the window manager); false with errorString() set on failure.
    bool start(const Options &options);
    bool start() { return start(Options()); }
    void stop();
    QString errorString() const { return m_error; }
    QString display() const { return m_display; }

    // The environment for a Qt program on this desktop.
    QProcessEnvironment environment() const;

    // Starts the program (CIFRELIA_BINARY unless another is given) and waits
    // until its window is mapped and painted.
    bool launch(const QStringList &extraEnvironment = {}, const QString &program = {});
    // The same for a program that shows the board through another, such as
    // Wine's loader given the Windows program: its arguments, and where all
    // its output goes. The window is found by the process's id and its title.
    bool launch(const QStringList &extraEnvironment, const QString &program,
                const QStringList &arguments, const QString &outputLog);
    QProcess *process() const { return m_app.get(); }
    bool waitForExit(int timeoutMs, int *exitCode = nullptr);
    // Waits for the program, asked to end, to end (TestProcesses::waitForProgramEnd).
    bool waitForEnd(int *exitCode = nullptr)
    {
        return TestProcesses::waitForProgramEnd(m_app.get(), exitCode);
    }

    // The program's top-level window and its place on the root window.
    std::uint32_t window() const { return m_window; }
    QRect windowGeometry() const;
    // The window's place once it is where it is expected, or the last one
    // read when the time-out ends: the program moves it in its own time.
    QRect windowGeometryOnceAt(const QRect &expected, int timeoutMs = 5000) const;
    // The window manager's frame around it (the window itself when unframed).
    QRect frameGeometry() const;

    // XTest input, in root-window coordinates. Buttons: 1 left, 2 middle, 3 right.
    void moveTo(const QPoint &root);
    void press(int button);
    void release(int button);
    void click(const QPoint &root, int button = 1);
    // A press and its release that reach the server in one go, before the
    // program has read either.
    void quickClick(const QPoint &root, int button = 1);
    void drag(const QPoint &from, const QPoint &to, int button = 1, int steps = 12);
    // A fast throw: press, four jumps of the pointer by delta in all, the
    // given time apart (a mouse reports every 8 ms; none, all in one go), release.
    void flick(const QPoint &from, const QPoint &delta, int button = 1, int intervalMs = 0);
    // Holds the program still (as a busy one is) or lets it go on.
    void pauseProgram(bool paused);
    // X keycodes of Xvfb's default map: Shift_L 50, Control_L 37, Alt_L 64.
    void pressKey(int keycode);
    void releaseKey(int keycode);
    // A round trip: everything sent so far has reached the server.
    void sync() const;
    // Waits until the program has handled all input sent so far, and the
    // window manager all that the program asked of it meanwhile (a move,
    // say): what a click that must change nothing needs before a look. The
    // program answers a ping from its event loop, in turn with its input;
    // the window manager answers a request in turn with the program's.
    // False if either stays silent until the time-out.
    bool caughtUp(int timeoutMs = 5000);
    // Lets the program handle what was sent and repaint.
    void settle(int ms = 150) const;

    // Pixels of the root window (the whole screen unless a rectangle is given).
    QImage capture(const QRect &root = QRect()) const;
    // Pixels of the program's window area, window coordinates.
    QImage captureWindow() const;
    // The same once two pictures in a row agree (a compositor may draw a
    // change in more than one frame), or the last one at the time-out.
    QImage settledCaptureWindow(int timeoutMs = 5000) const;
    // The window's bounding shape (X Shape extension), in window coordinates.
    QList<QRect> shapeRectangles() const;

    // The design's colours on a picture (designcolours.h), here for the
    // Wayland move tests, which still find them through this fixture.
    static int textPixels(const QImage &image, const QRect &area)
    {
        return DesignColours::textPixels(image, area);
    }
    static int chalkPixels(const QImage &image, const QRect &area)
    {
        return DesignColours::chalkPixels(image, area);
    }
    static QString chalkFound(const QImage &image, const QRect &area, const QString &areaName)
    {
        return DesignColours::chalkFound(image, area, areaName);
    }
    static QString textFound(const QImage &image, const QRect &area, const QString &areaName)
    {
        return DesignColours::textFound(image, area, areaName);
    }

    // The process helpers of every desktop test (testprocesses.h), here too
    // for the X11 tests.
    static void stopProcess(std::unique_ptr<QProcess> &process)
    {
        TestProcesses::stopProcess(process);
    }
    static std::unique_ptr<QProcess> startProgram(const QString &program,
                                                  const QProcessEnvironment &env,
                                                  const QStringList &extraEnvironment,
                                                  QString *error, const QString &errorLog = {})
    {
        return TestProcesses::startProgram(program, env, extraEnvironment, error, errorLog);
    }
    static bool waitForProcessExit(QProcess *process, int timeoutMs, int *exitCode)
    {
        return TestProcesses::waitForProcessExit(process, timeoutMs, exitCode);
    }
    static bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
    {
        return TestProcesses::waitUntil(condition, timeoutMs);
    }

    // A patch of the given colour on the desktop, under the program, for
    // seeing what shows or is clicked through its transparent parts.
    std::uint32_t createBackdrop(const QRect &root, std::uint32_t rgb);
    // Button presses that reached the desktop (or a patch on it) so far.
    int backdropPresses();
    // Whether that many presses have reached the desktop within the time-out:
    // a window manager may hold a press a while before it lets it through.
    bool backdropPressesReach(int count, int timeoutMs = 5000);

    // The desktop's own colour.
    static constexpr std::uint32_t DesktopColour = 0x3a6ea5;

private:
    void prepareHome(WindowManager windowManager);
    bool startWindowManager(WindowManager windowManager);
    bool ownsSelection(const char *selection) const;
    bool createDesktop(const QSize &size);
    std::uint32_t findWindow(qint64 pid) const;
    // Waits for the started program's window to show and be painted.
    bool waitForWindow();
    std::uint32_t atom(const char *name) const;
    QString windowName(std::uint32_t window) const;
    qint64 windowPid(std::uint32_t window) const;
    bool viewable(std::uint32_t window) const;
    void fakeInput(std::uint8_t type, std::uint8_t detail, const QPoint &root = QPoint(),
                   bool wait = true);
    // Reads the events that have come: presses on the backdrops, the
    // program's answers to pings, the window manager's to caughtUp().
    void readEvents();

    QString m_error;
    QString m_display;
    int m_dpi = 96;
    // The X server and, with a window manager, the D-Bus session.
    std::unique_ptr<QProcess> m_session;
    QString m_busAddress;
    std::unique_ptr<QProcess> m_windowManager;
    QString m_currentDesktop;
    bool m_composites = false;
    std::unique_ptr<QProcess> m_app;
    std::unique_ptr<QTemporaryDir> m_runtimeDir;
    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint32_t m_window = 0;
    std::uint32_t m_desktop = 0;
    QList<std::uint32_t> m_backdrops;
    int m_backdropPresses = 0;
    std::uint32_t m_pingsSent = 0;
    std::uint32_t m_lastAnswer = 0;
    QSize m_desktopSize;
    // ConfigureNotify events of the desktop window.
    int m_managerAnswers = 0;
};
