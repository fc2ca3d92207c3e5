// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "testprocesses.h"

#include <cstdint>
#include <memory>

// A private Wayland desktop for one test: a compositor of its own on a free
// socket, a desktop of one known colour, and the real program started on it
// natively. Pointer input goes in through whatever the compositor offers a
// test client, in global logical coordinates; pictures of the screen come
// back from the compositor, and the board is found on them by its silhouette
// against the desktop's colour. Everything started here is stopped again,
// and nothing else is touched.
//
// One subclass per compositor starts it and knows how to drive it; its
// destructor calls stop(), while its compositor is still its own to stop.
class WaylandDesktop
{
public:
    // The desktop's colour, which the board never paints.
    static constexpr QRgb DesktopColour = 0xffff00ff;

    struct Options
    {
        // The first output, at scale 1, at the origin.
        QSize screenSize = QSize(1280, 800);
        // A second output of this scale to the right of the first (a classroom
        // projector), or none when 0; its size is in its own device pixels.
        qreal projectorScale = 0;
        QSize projectorSize = QSize(1920, 1200);
    };

    // The compositors there are backends for (weston, kwin_wayland, mutter,
    // sway, labwc), or only the one that CIFRELIA_WAYLAND_DESKTOP names.
    static QStringList names();
    // Whether this machine has that compositor (not every release has each).
    static bool installed(const QString &name);
    // A desktop of that compositor, not yet started; null for an unknown name.
    static std::unique_ptr<WaylandDesktop> create(const QString &name);

    virtual ~WaylandDesktop();
    WaylandDesktop(const WaylandDesktop &) = delete;
    WaylandDesktop &operator=(const WaylandDesktop &) = delete;

    // The compositor's name, as the tests' rows name it.
    virtual QString name() const = 0;
    // Whether a test can send pointer input through this compositor.
    virtual bool hasPointer() const = 0;
    // Whether it can give a second output of another scale.
    virtual bool hasProjector() const { return false; }

    // Starts the compositor and the desktop; false with errorString() set on failure.
    bool start(const Options &options);
    bool start() { return start(Options()); }
    // Stops the program, the desktop's own clients and the compositor.
    void stop();
    QString errorString() const { return m_error; }

    // The outputs' places in global logical coordinates, the first at the origin.
    QList<QRect> outputs() const;

    // Starts the program (CIFRELIA_BINARY) natively on this compositor and
    // waits until its board shows, fully painted. Entries are NAME=VALUE, or
    // NAME alone to unset it. Its errors go to errorLog when one is given.
    bool launch(const QStringList &extraEnvironment = {}, const QString &errorLog = {});
    QProcess *process() const { return m_app.get(); }
    bool waitForExit(int timeoutMs, int *exitCode = nullptr);
    // Waits for the program, asked to end, to end (TestProcesses::waitForProgramEnd).
    bool waitForEnd(int *exitCode = nullptr)
    {
        return TestProcesses::waitForProgramEnd(m_app.get(), exitCode);
    }

    // Pointer input in global logical coordinates. Buttons: 1 left, 2 middle, 3 right.
    void moveTo(const QPoint &global);
    void press(int button);
    void release(int button);
    void click(const QPoint &global, int button = 1);
    void drag(const QPoint &from, const QPoint &to, int button = 1, int steps = 12);
    // Waits while the compositor and the program handle what was sent.
    void settle(int ms = 150) const;

    // The whole desktop in logical pixels, or an area of it at the given
    // scale (device pixels per logical pixel).
    QImage capture(const QRect &area = QRect(), qreal scale = 1) const;
    // Where the board is: the bounds of what covers the desktop's colour on a
    // capture, null when nothing does.
    QRect boardGeometry() const;
    // Where the board has come to rest: its place once two pictures in a row
    // agree, or the last one read when the time-out ends.
    QRect settledBoardGeometry(int timeoutMs = 5000) const;
    // The board's window from what of it covers the desktop (the ledge's
    // right end and the feet's bottom stand on its edges), at a scale;
    // null for null.
    static QRect windowOf(const QRect &covered, qreal scale = 1);
    static QRect silhouetteBounds(const QImage &capture);
    // Whether a pixel of a capture is the desktop's colour.
    static bool isDesktopPixel(QRgb pixel);
    // Linux's code (BTN_LEFT, BTN_MIDDLE, BTN_RIGHT) for an X button number:
    // 1 left, 2 middle, 3 right.
    static std::uint32_t linuxButton(int button);

    // A window behind the board, filling the first output in the desktop's
    // colour, that counts the presses reaching it.
    int backdropPresses();
    // Whether a click outside a window's input region (but inside its box)
    // reaches the window behind, tried on a plain window of a known input
    // region over the backdrop; before the program is launched.
    bool honoursInputRegions();
    // The colour of that plain window.
    static constexpr QRgb ProbeColour = 0xff00ff00;

protected:
    WaylandDesktop();

    // Starts the compositor with its desktop painted in DesktopColour and
    // the outputs the options ask for; sets m_socket (a name in m_runtimeDir,
    // or an absolute path) and may add to m_environment what its clients need.
    virtual bool startCompositor(const Options &options, QString *error) = 0;
    // Stops what startCompositor started.
    virtual void stopCompositor() = 0;
    // Pointer input in global logical coordinates, sent before it returns;
    // the default sends nothing.
    virtual void pointerMotion(const QPoint &global);
    virtual void pointerButton(int button, bool pressed);
    // The compositor's picture of an area (global logical coordinates) at a
    // scale; null on failure.
    virtual QImage grab(const QRect &area, qreal scale) const = 0;

    // The environment for a client of this compositor.
    QProcessEnvironment clientEnvironment() const;
    // Runs a client to its end; false unless it exits with status 0.
    bool runClient(const QString &program, const QStringList &arguments, int timeoutMs = 10000,
                   QByteArray *output = nullptr) const;
    // The last lines of a log file, for an error message.
    static QString tail(const QString &path);
    // m_environment with a home and XDG directories of this desktop's own,
    // which it makes in m_runtimeDir.
    QProcessEnvironment privateHomeEnvironment() const;
    // A process in the environment, not yet started, writing its output and
    // errors into the log.
    static std::unique_ptr<QProcess> loggedProcess(const QProcessEnvironment &env,
                                                   const QString &log);
    // Starts a D-Bus session of this desktop's own for the compositor and
    // its clients, and connects to it under busName(); stop() ends it.
    bool startSessionBus(QString *error);
    QString busName() const { return m_busName; }

    QString m_error;
    Options m_options;
    // Private to this desktop: its sockets, logs and the compositor's configuration.
    std::unique_ptr<QTemporaryDir> m_runtimeDir;
    // WAYLAND_DISPLAY for its clients.
    QString m_socket;
    // The base of every client's environment.
    QProcessEnvironment m_environment;

private:
    bool startBackdrop();

    std::unique_ptr<QProcess> m_bus;
    QString m_busName;
    std::unique_ptr<QProcess> m_backdrop;
    QByteArray m_backdropOutput;
    int m_backdropPresses = 0;
    std::unique_ptr<QProcess> m_app;
};
