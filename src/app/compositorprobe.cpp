// SPDX-License-Identifier: GPL-3.0-or-later
#include "compositorprobe.h"

#include <QSocketNotifier>

#include <wayland-client.h>

#include <cstring>

CompositorProbe &CompositorProbe::instance()
{
    static CompositorProbe probe;
    return probe;
}

void CompositorProbe::ask()
{
    if (m_asked)
        return;
    m_asked = true;
    m_display = wl_display_connect(nullptr);
    if (!m_display)
        return;
    static const wl_registry_listener registryListener = {noteGlobal, ignoreGlobalRemoval};
    static const wl_callback_listener answeredListener = {noteAnswered};
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &registryListener, this);
    // The compositor answers the sync after it has listed every global.
    m_sync = wl_display_sync(m_display);
    wl_callback_add_listener(m_sync, &answeredListener, this);
    wl_display_flush(m_display);
    m_notifier = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read);
    QObject::connect(m_notifier, &QSocketNotifier::activated, [this] { read(false); });
}

bool CompositorProbe::isGnome()
{
    ask();
    read(true);
    return m_gnome;
}

void CompositorProbe::read(bool wait)
{
    if (!m_display)
        return;
    do {
        // A connection that fails leaves the answer at "not GNOME".
        if (wl_display_dispatch(m_display) == -1)
            m_answered = true;
    } while (wait && !m_answered);
    if (!m_answered)
        return;
    // Asked and answered: the connection is not needed any more.
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
    wl_callback_destroy(m_sync);
    wl_registry_destroy(m_registry);
    wl_display_disconnect(m_display);
    m_display = nullptr;
}

void CompositorProbe::noteGlobal(void *data, wl_registry *, std::uint32_t, const char *interface,
                                 std::uint32_t)
{
    // GNOME's own protocol, offered by mutter and by no other compositor.
    if (std::strcmp(interface, "gtk_shell1") == 0)
        static_cast<CompositorProbe *>(data)->m_gnome = true;
}

void CompositorProbe::noteAnswered(void *data, wl_callback *, std::uint32_t)
{
    static_cast<CompositorProbe *>(data)->m_answered = true;
}
