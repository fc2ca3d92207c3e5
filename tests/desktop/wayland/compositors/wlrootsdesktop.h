// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "waylanddesktop.h"
#include "waylandpointer.h"

#include <QElapsedTimer>
#include <QPoint>

// What the compositors built on wlroots (sway, labwc) share here: wlroots'
// headless backend, drawn by its software renderer; an unprivileged user to
// run as, as on a real desktop (sway refuses to run as root), in a process
// group of its own with swaybg, which paints the outputs; the pointer
// through wlroots' virtual pointer, and pictures through grim.
class WlrootsDesktop : public WaylandDesktop
{
protected:
    WlrootsDesktop() = default;

    // Hands the runtime directory to the compositor's user; the test's
    // clients, as root, reach its socket by its full path. First of all.
    bool handRuntimeDirectoryToUser(QString *error);
    // The compositor's environment: a home in the runtime directory, and
    // that many headless outputs.
    QProcessEnvironment compositorEnvironment(int outputCount) const;
    // Starts the compositor (its program and arguments) as its user in that
    // environment, waits for its socket in the runtime directory and
    // connects the pointer to it.
    bool startAsUser(const QStringList &command, const QProcessEnvironment &env, QString *error);
    void stopCompositor() override;

    void pointerMotion(const QPoint &global) override;
    void pointerButton(int button, bool pressed) override;
    // grim's picture of an area (global logical coordinates) at a scale;
    // null on failure.
    QImage grim(const QRect &area, qreal scale) const;

    // Where the pointer was last sent, and how long ago.
    QPoint m_pointerAt;
    QElapsedTimer m_lastInput;
    // Moved aside while a picture is taken, where a compositor needs it.
    mutable WaylandPointer m_pointer;

private:
    std::unique_ptr<QProcess> m_compositor;
};
