// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

struct wl_callback;
struct wl_display;
struct wl_registry;
class QSocketNotifier;

// Whether the Wayland compositor is GNOME's, asked of the compositor itself
// over a connection of our own to the display the toolkit uses, so that
// nothing of the toolkit's connection is touched. A compositor may take a
// tenth of a second to take in a new client (kwin does), which would delay
// the first frame if asked at start-up and lose the start of the first drag
// if asked at the first press; so the question goes out once the window
// shows, and its answer is read when it comes.
class CompositorProbe
{
public:
    static CompositorProbe &instance();

    // Sends the question; does nothing once it has gone out.
    void ask();
    // The answer, waiting for it if it has not come yet. False when the
    // compositor cannot be reached.
    bool isGnome();

private:
    CompositorProbe() = default;
    void read(bool wait);

    static void noteGlobal(void *data, wl_registry *, std::uint32_t, const char *interface,
                           std::uint32_t);
    static void ignoreGlobalRemoval(void *, wl_registry *, std::uint32_t) {}
    static void noteAnswered(void *data, wl_callback *, std::uint32_t);

    bool m_asked = false;
    bool m_answered = false;
    bool m_gnome = false;
    wl_display *m_display = nullptr;
    wl_registry *m_registry = nullptr;
    wl_callback *m_sync = nullptr;
    QSocketNotifier *m_notifier = nullptr;
};
