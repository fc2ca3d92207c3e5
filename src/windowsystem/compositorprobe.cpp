// SPDX-License-Identifier: GPL-3.0-or-later
#include "compositorprobe.h"

#include <QSocketNotifier>

#include <wayland-client.h>

#include <dlfcn.h>

#include <cstring>

namespace {

// The Wayland client library's functions, found in the copy the toolkit's
// Wayland platform has loaded. The program does not link the library: on
// X11 it would be loaded for nothing at every start, about a million
// instructions before the first frame.
struct WaylandClient
{
    decltype(&wl_display_connect) displayConnect = nullptr;
    decltype(&wl_display_disconnect) displayDisconnect = nullptr;
    decltype(&wl_display_get_fd) displayGetFd = nullptr;
    decltype(&wl_display_flush) displayFlush = nullptr;
    decltype(&wl_display_dispatch) displayDispatch = nullptr;
    decltype(&wl_proxy_marshal_flags) proxyMarshalFlags = nullptr;
    decltype(&wl_proxy_add_listener) proxyAddListener = nullptr;
    decltype(&wl_proxy_destroy) proxyDestroy = nullptr;
    decltype(&wl_proxy_get_version) proxyGetVersion = nullptr;
    const wl_interface *registryInterface = nullptr;
    const wl_interface *callbackInterface = nullptr;

    // Null where no Wayland client library is loaded, or it lacks a function.
    static const WaylandClient *loaded()
    {
        static const WaylandClient client;
        return client.m_complete ? &client : nullptr;
    }

private:
    WaylandClient()
    {
        // RTLD_NOLOAD: only the library that is already there.
        void *library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
        if (!library)
            return;
        m_complete = find(library, "wl_display_connect", displayConnect) &&
                     find(library, "wl_display_disconnect", displayDisconnect) &&
                     find(library, "wl_display_get_fd", displayGetFd) &&
                     find(library, "wl_display_flush", displayFlush) &&
                     find(library, "wl_display_dispatch", displayDispatch) &&
                     find(library, "wl_proxy_marshal_flags", proxyMarshalFlags) &&
                     find(library, "wl_proxy_add_listener", proxyAddListener) &&
                     find(library, "wl_proxy_destroy", proxyDestroy) &&
                     find(library, "wl_proxy_get_version", proxyGetVersion) &&
                     find(library, "wl_registry_interface", registryInterface) &&
                     find(library, "wl_callback_interface", callbackInterface);
        // The handle stays open: the toolkit keeps the library loaded anyway.
    }

    template <typename T> static bool find(void *library, const char *name, T &to)
    {
        to = reinterpret_cast<T>(dlsym(library, name));
        return to != nullptr;
    }

    bool m_complete = false;
};

// A request on the display that makes a new object of the given interface,
// as the protocol's own wl_display_get_registry and wl_display_sync do.
wl_proxy *newObject(const WaylandClient &wl, wl_display *display, std::uint32_t opcode,
                    const wl_interface *interface)
{
    auto *proxy = reinterpret_cast<wl_proxy *>(display);
    return wl.proxyMarshalFlags(proxy, opcode, interface, wl.proxyGetVersion(proxy), 0, nullptr);
}

} // namespace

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
    const WaylandClient *wl = WaylandClient::loaded();
    if (!wl)
        return;
    m_display = wl->displayConnect(nullptr);
    if (!m_display)
        return;
    static const wl_registry_listener registryListener = {noteGlobal, ignoreGlobalRemoval};
    static const wl_callback_listener answeredListener = {noteAnswered};
    wl_proxy *registry = newObject(*wl, m_display, WL_DISPLAY_GET_REGISTRY, wl->registryInterface);
    wl->proxyAddListener(
        registry,
        reinterpret_cast<void (**)()>(const_cast<wl_registry_listener *>(&registryListener)), this);
    // The compositor answers the sync after it has listed every global.
    wl_proxy *sync = newObject(*wl, m_display, WL_DISPLAY_SYNC, wl->callbackInterface);
    wl->proxyAddListener(
        sync, reinterpret_cast<void (**)()>(const_cast<wl_callback_listener *>(&answeredListener)),
        this);
    m_registry = reinterpret_cast<wl_registry *>(registry);
    m_sync = reinterpret_cast<wl_callback *>(sync);
    wl->displayFlush(m_display);
    m_notifier = new QSocketNotifier(wl->displayGetFd(m_display), QSocketNotifier::Read);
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
    const WaylandClient &wl = *WaylandClient::loaded();
    do {
        // A connection that fails leaves the answer at "not GNOME".
        if (wl.displayDispatch(m_display) == -1)
            m_answered = true;
    } while (wait && !m_answered);
    if (!m_answered)
        return;
    // Asked and answered: the connection is not needed any more.
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
    wl.proxyDestroy(reinterpret_cast<wl_proxy *>(m_sync));
    wl.proxyDestroy(reinterpret_cast<wl_proxy *>(m_registry));
    wl.displayDisconnect(m_display);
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
