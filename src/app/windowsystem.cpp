// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowsystem.h"

#include <QGuiApplication>
#include <QRegion>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <wayland-client.h>

#include <cstring>

namespace WindowSystem {

namespace {

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void noteGlobal(void *data, wl_registry *, uint32_t, const char *interface, uint32_t);
void ignoreGlobalRemoval(void *, wl_registry *, uint32_t) {}
void noteAnswered(void *data, wl_callback *, uint32_t);

const wl_registry_listener registryListener = {noteGlobal, ignoreGlobalRemoval};
const wl_callback_listener answeredListener = {noteAnswered};

// Whether the compositor is GNOME's, asked of the compositor itself over a
// connection of our own to the display the toolkit uses, so that nothing of
// the toolkit's connection is touched. A compositor may take a tenth of a
// second to take in a new client (kwin does), which would delay the first
// frame if asked at start-up and lose the start of the first drag if asked
// at the first press; so the question goes out once the board shows and
// its answer is read when it comes.
class CompositorProbe
{
public:
    static CompositorProbe &instance()
    {
        static CompositorProbe probe;
        return probe;
    }

    // Sends the question; does nothing once it has gone out.
    void ask()
    {
        if (m_asked)
            return;
        m_asked = true;
        m_display = wl_display_connect(nullptr);
        if (!m_display)
            return;
        m_registry = wl_display_get_registry(m_display);
        wl_registry_add_listener(m_registry, &registryListener, this);
        // The compositor answers the sync after it has listed every global.
        m_sync = wl_display_sync(m_display);
        wl_callback_add_listener(m_sync, &answeredListener, this);
        wl_display_flush(m_display);
        m_notifier = new QSocketNotifier(wl_display_get_fd(m_display), QSocketNotifier::Read);
        QObject::connect(m_notifier, &QSocketNotifier::activated, [this] { read(false); });
    }

    // The answer, waiting for it if it has not come yet. False when the
    // compositor cannot be reached.
    bool isGnome()
    {
        ask();
        read(true);
        return m_gnome;
    }

    void noteGnome() { m_gnome = true; }
    void noteAnswered() { m_answered = true; }

private:
    void read(bool wait)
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
        wl_callback_destroy(m_sync);
        wl_registry_destroy(m_registry);
        wl_display_disconnect(m_display);
        m_display = nullptr;
    }

    bool m_asked = false;
    bool m_answered = false;
    bool m_gnome = false;
    wl_display *m_display = nullptr;
    wl_registry *m_registry = nullptr;
    wl_callback *m_sync = nullptr;
    QSocketNotifier *m_notifier = nullptr;
};

void noteGlobal(void *data, wl_registry *, uint32_t, const char *interface, uint32_t)
{
    // GNOME's own protocol, offered by mutter and by no other compositor.
    if (std::strcmp(interface, "gtk_shell1") == 0)
        static_cast<CompositorProbe *>(data)->noteGnome();
}

void noteAnswered(void *data, wl_callback *, uint32_t)
{
    static_cast<CompositorProbe *>(data)->noteAnswered();
}

bool waylandMoveEndsOnRelease(Qt::MouseButton button)
{
    const bool gnome = CompositorProbe::instance().isGnome();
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

void prepareMoves(QObject *context)
{
    // Long enough after start-up for the first frame to be on the screen,
    // well before a child's first press.
    constexpr int askAfterMs = 300;
    if (onWayland())
        QTimer::singleShot(askAfterMs, context, [] { CompositorProbe::instance().ask(); });
}

bool clientPlacesWindows()
{
    // A Wayland client never learns nor sets where its window is.
    return !onWayland();
}

} // namespace WindowSystem
