// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

struct org_kde_kwin_fake_input;
struct wl_display;
struct wl_proxy;
struct wl_registry;

// A test's pointer on a Wayland compositor, through whichever of two
// protocols for made-up input it offers: KDE's fake input (kwin) or
// wlroots' virtual pointer (sway). Positions are global logical
// coordinates; every call returns once the compositor has handled it.
class WaylandPointer
{
public:
    WaylandPointer() = default;
    ~WaylandPointer();
    WaylandPointer(const WaylandPointer &) = delete;
    WaylandPointer &operator=(const WaylandPointer &) = delete;

    // Connects to the socket (an absolute path). The layout is the bounding
    // box of every output, which the virtual pointer's absolute positions
    // are relative to. False with errorString() set when neither protocol is there.
    bool connect(const QString &socket, const QSize &layout);
    QString errorString() const { return m_error; }

    void disconnect();

    void moveTo(const QPoint &global);
    // Buttons: 1 left, 2 middle, 3 right.
    void button(int button, bool pressed);

private:
    static void global(void *data, wl_registry *registry, uint32_t name, const char *interface,
                       uint32_t version);
    static void globalRemove(void *data, wl_registry *registry, uint32_t name);

    QString m_error;
    QSize m_layout;
    wl_display *m_display = nullptr;
    wl_registry *m_registry = nullptr;
    org_kde_kwin_fake_input *m_fakeInput = nullptr;
    wl_proxy *m_pointerManager = nullptr;
    wl_proxy *m_virtualPointer = nullptr;
};
