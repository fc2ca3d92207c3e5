// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowsystem.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWidget>

#include <wayland-client.h>

#include <cstring>

namespace WindowSystem {

namespace {

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void noteGlobal(void *data, wl_registry *, uint32_t, const char *interface, uint32_t)
{
    // GNOME's own protocol, offered by mutter and by no other compositor.
    if (std::strcmp(interface, "gtk_shell1") == 0)
        *static_cast<bool *>(data) = true;
}

void ignoreGlobalRemoval(void *, wl_registry *, uint32_t) {}

const wl_registry_listener registryListener = {noteGlobal, ignoreGlobalRemoval};

// Whether the compositor is GNOME's, asked of the compositor itself over a
// short connection of our own to the display the toolkit uses, so that
// nothing of the toolkit's connection is touched. False when it cannot be
// reached.
bool compositorIsGnome()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return false;
    bool gnome = false;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &gnome);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return gnome;
}

bool waylandMoveEndsOnRelease(Qt::MouseButton button)
{
    // Asked at the first press rather than at start-up, which it would slow
    // by a round trip to the compositor.
    static const bool gnome = compositorIsGnome();
    // mutter moves a window as if button 1 were held and ends the move only
    // on a release of button 1 or of its resize button, which is a user's
    // setting (middle or right) that a client cannot see: started with any
    // other button, the window would follow the pointer after the release.
    // The other compositors end a move on the release of any button.
    return button == Qt::LeftButton || !gnome;
}

} // namespace

void setWindowRegion(QWidget *window, const QRegion &region)
{
    // The surface's format is fixed when the native window is made, so the
    // translucency has to be asked for before that.
    if (onWayland())
        window->setAttribute(Qt::WA_TranslucentBackground);
    window->setMask(region);
}

bool useSystemMove(Qt::MouseButton button)
{
    // On X11 the program moves its window itself, whatever the button: the
    // window managers start a move asked for a button that is already up and
    // then carry the window with a free pointer, and they lose the start of a
    // quick flick. Following the pointer by hand ends exactly on the release
    // the program reads, and loses nothing but the window manager's snapping.
    if (!onWayland())
        return false;
    return waylandMoveEndsOnRelease(button);
}

bool clientPlacesWindows()
{
    // A Wayland client never learns nor sets where its window is.
    return !onWayland();
}

} // namespace WindowSystem
