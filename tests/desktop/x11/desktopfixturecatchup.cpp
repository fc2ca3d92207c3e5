// SPDX-License-Identifier: GPL-3.0-or-later
// Catching up: the events the fixture reads back (presses on the desktop,
// the program's answers to pings, the window manager's to a configure
// request), and the waits built on them.
#include "desktopfixture.h"

#include <QDeadlineTimer>

#include <xcb/xcb.h>

#include <cstdlib>

std::uint32_t DesktopFixture::createBackdrop(const QRect &root, std::uint32_t rgb)
{
    const std::uint32_t window = xcb_generate_id(m_connection);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    // A child of the desktop window, and so below every other window; the
    // desktop window fills the screen from its top-left corner.
    const std::uint32_t values[] = {rgb, XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_desktop, std::int16_t(root.x()),
                      std::int16_t(root.y()), std::uint16_t(root.width()),
                      std::uint16_t(root.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_map_window(m_connection, window);
    xcb_flush(m_connection);
    sync();
    m_backdrops.append(window);
    return window;
}

void DesktopFixture::readEvents()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        switch (event->response_type & 0x7f) {
        case XCB_BUTTON_PRESS: {
            const auto *press = reinterpret_cast<xcb_button_press_event_t *>(event);
            if (m_backdrops.contains(press->event))
                ++m_backdropPresses;
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
            if (message->window == m_root && message->format == 32 &&
                message->data.data32[0] == atom("_NET_WM_PING") &&
                message->data.data32[2] == m_window)
                m_lastAnswer = message->data.data32[1];
            break;
        }
        case XCB_CONFIGURE_NOTIFY:
            if (reinterpret_cast<xcb_configure_notify_event_t *>(event)->window == m_desktop)
                ++m_managerAnswers;
            break;
        default:
            break;
        }
        std::free(event);
    }
}

bool DesktopFixture::caughtUp(int timeoutMs)
{
    if (!m_connection || !m_window)
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    // Qt answers a ping as it reads it, and hands the input read with it on
    // just after; the second ping is read after that input is handled.
    for (int ping = 0; ping < 2; ++ping) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = m_window;
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("_NET_WM_PING");
        // The time field, which the answer carries back.
        message.data.data32[1] = ++m_pingsSent;
        message.data.data32[2] = m_window;
        xcb_send_event(m_connection, 0, m_window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&message));
        xcb_flush(m_connection);
        if (!waitUntil(
                [&] {
                    readEvents();
                    return m_lastAnswer == m_pingsSent;
                },
                int(deadline.remainingTime()))) {
            qWarning("the program answered no ping");
            return false;
        }
    }
    if (!m_windowManager)
        return true;
    // A window manager answers a request to configure a window it manages,
    // the desktop window here, with its ConfigureNotify, in turn with what
    // the program asked of it before; even where it grants nothing, as the
    // ICCCM has it. What came before (a restack, say) is counted first.
    sync();
    readEvents();
    const int answers = m_managerAnswers;
    const std::uint32_t place[] = {0, 0, std::uint32_t(m_desktopSize.width()),
                                   std::uint32_t(m_desktopSize.height())};
    xcb_configure_window(m_connection, m_desktop,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         place);
    xcb_flush(m_connection);
    if (waitUntil(
            [&] {
                readEvents();
                return m_managerAnswers > answers;
            },
            int(deadline.remainingTime())))
        return true;
    qWarning("the window manager answered no configure request");
    return false;
}

int DesktopFixture::backdropPresses()
{
    sync();
    readEvents();
    return m_backdropPresses;
}

bool DesktopFixture::backdropPressesReach(int count, int timeoutMs)
{
    return waitUntil([&] { return backdropPresses() >= count; }, timeoutMs) &&
           backdropPresses() == count;
}
