// SPDX-License-Identifier: GPL-3.0-or-later
#include "xserver.h"

#include "processes.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using Processes::fail;
using Processes::now;

// The order matters: startSession() gets the address of m_display, and the connection is then made
// to that display. Both extensions are checked before a request is made of either.
XServer::XServer()
{
    m_pid = Processes::startSession({"-screen", "0",
                                     std::to_string(Width) + "x" + std::to_string(Height) + "x24",
                                     "-dpi", "96", "-br", "+extension", "XTEST"},
                                    &m_display, nullptr);

    // xcb_connect() never returns null, not even on failure, so the connection itself has to be
    // asked for its error.
    m_connection = xcb_connect(m_display.c_str(), nullptr);
    if (xcb_connection_has_error(m_connection))
        fail("cannot connect to " + m_display);
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;

    const xcb_query_extension_reply_t *damage =
        xcb_get_extension_data(m_connection, &xcb_damage_id);
    if (!damage || !damage->present)
        fail("the X server has no DAMAGE extension");
    const xcb_query_extension_reply_t *test = xcb_get_extension_data(m_connection, &xcb_test_id);
    if (!test || !test->present)
        fail("the X server has no XTEST extension");
    // The server assigns extension event numbers at run time, so the notify code is an offset from
    // the reported base.
    m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    // DAMAGE refuses other requests until the client has announced a version. The reply itself is
    // not needed.
    free(xcb_damage_query_version_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1),
                                        nullptr));
    // Damage on the root window includes what is drawn in its child windows. At the raw level each
    // drawing is reported without earlier damage having to be subtracted first.
    xcb_damage_create(m_connection, xcb_generate_id(m_connection), m_root,
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(m_connection);
}

XServer::~XServer()
{
    xcb_disconnect(m_connection);
    Processes::stop(m_pid);
}

// Reads the area back from the root window and stops at the first lit pixel. An empty area or a
// failed read counts as black.
bool XServer::shows(int x, int y, int width, int height)
{
    // xcb_get_image fails for an area reaching past the screen, so it is cut first: x 2500 with
    // width 100 leaves min(100, 2560 - 2500) = 60 columns.
    x = std::clamp(x, 0, Width);
    y = std::clamp(y, 0, Height);
    width = std::min(width, Width - x);
    height = std::min(height, Height - y);
    if (width <= 0 || height <= 0)
        return false;
    xcb_get_image_reply_t *reply = xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, std::int16_t(x),
                      std::int16_t(y), std::uint16_t(width), std::uint16_t(height), ~0u),
        nullptr);
    if (!reply)
        return false;
    const auto *pixels = reinterpret_cast<const std::uint32_t *>(xcb_get_image_data(reply));
    const int count = xcb_get_image_data_length(reply) / 4;
    bool lit = false;
    // Only the low 24 bits hold colour at this depth; the top byte is masked off.
    for (int i = 0; i < count && !lit; ++i)
        lit = (pixels[i] & 0xFFFFFF) != 0;
    free(reply);
    return lit;
}

// A failed read returns 0, which the caller cannot tell from a black pixel.
std::uint32_t XServer::pixel(int x, int y)
{
    xcb_get_image_reply_t *reply =
        xcb_get_image_reply(m_connection,
                            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root,
                                          std::int16_t(x), std::int16_t(y), 1, 1, ~0u),
                            nullptr);
    if (!reply)
        return 0;
    std::uint32_t value = 0;
    if (xcb_get_image_data_length(reply) >= 4)
        value = *reinterpret_cast<const std::uint32_t *>(xcb_get_image_data(reply)) & 0xFFFFFF;
    free(reply);
    return value;
}

void XServer::drain()
{
    // A round trip: once this reply is in, the events the server sent before it are in xcb's
    // queue, where the loop finds them without blocking.
    free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
        free(event);
}

void XServer::settle()
{
    // 500 tries with pauses of 10 ms give the screen at least 5 seconds to go black.
    for (int tries = 0; tries < 500; ++tries) {
        drain();
        if (!shows(0, 0, Width, Height))
            return;
        usleep(10'000);
    }
    fail("the screen did not go black between runs");
}

// Each damage report restarts the wait, while the 10 second deadline stays fixed. With quietMs 200
// and the last drawing read 300 ms in, it returns at about 500 ms. Keep quietMs well below 10,000.
void XServer::quiet(int quietMs)
{
    std::int64_t last = now();
    const std::int64_t deadline = last + 10'000'000'000;
    pollfd p{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    while (now() < last + std::int64_t(quietMs) * 1'000'000) {
        if (now() > deadline)
            fail("the screen did not come to rest");
        poll(&p, 1, 5);
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // The top bit of response_type marks events sent by another client and is not part of
            // the code.
            if ((event->response_type & 0x7f) == m_damageEvent)
                last = now();
            free(event);
        }
    }
}

std::optional<std::int64_t> XServer::waitForFrame(pid_t pid)
{
    const std::int64_t deadline = now() + 30'000'000'000;
    pollfd p{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    while (now() < deadline) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // Taken before shows() makes its round trip, so the cost of reading the pixels back
            // stays out of the result.
            const std::int64_t at = now();
            bool lit = false;
            if ((event->response_type & 0x7f) == m_damageEvent) {
                const auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                lit =
                    shows(notify->area.x, notify->area.y, notify->area.width, notify->area.height);
            }
            free(event);
            if (lit)
                return at;
        }
        if (xcb_connection_has_error(m_connection))
            fail("lost the X server");
        int status = 0;
        // pid must be a child of the bench. A match means waitpid() has reaped it and the number
        // may be reused, so Processes is told to forget it.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            Processes::forget(pid);
            return std::nullopt;
        }
        poll(&p, 1, 5);
    }
    return std::nullopt;
}

// The pixel should not be white beforehand, since any drawing over it would then count, as would a
// report still queued from before the call.
std::optional<std::int64_t> XServer::waitForWhite(int x, int y, std::int64_t timeoutNs)
{
    const std::int64_t deadline = now() + timeoutNs;
    pollfd p{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    while (now() < deadline) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            const std::int64_t at = now();
            bool over = false;
            if ((event->response_type & 0x7f) == m_damageEvent) {
                const auto &area = reinterpret_cast<xcb_damage_notify_event_t *>(event)->area;
                // The right and bottom edges are exclusive: x 100 with width 50 covers 100 to 149.
                // This is worked out before the event is freed, because area refers into it.
                over = x >= area.x && x < area.x + area.width && y >= area.y &&
                       y < area.y + area.height;
            }
            free(event);
            // The pointer's sprite is drawn over the same pixel; the X server
            // leaves it out of what it reads back, so only the drawing counts.
            if (over && pixel(x, y) == 0xFFFFFF)
                return at;
        }
        if (xcb_connection_has_error(m_connection))
            fail("lost the X server");
        poll(&p, 1, 1);
    }
    return std::nullopt;
}

// Takes the first child of the root, from the bottom of the stack, that is viewable, can show
// output and is larger than 1 by 1. A window that vanishes between the queries yields a null reply
// and is passed over.
std::optional<XServer::Geometry> XServer::topLevel()
{
    xcb_query_tree_reply_t *tree =
        xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
    if (!tree)
        return std::nullopt;
    std::optional<Geometry> found;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                              attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
        free(attributes);
        if (!viewable)
            continue;
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(
            m_connection, xcb_get_geometry(m_connection, children[i]), nullptr);
        if (geometry && geometry->width > 1 && geometry->height > 1)
            found = Geometry{geometry->x, geometry->y, geometry->width, geometry->height};
        free(geometry);
    }
    free(tree);
    return found;
}

void XServer::moveTo(int x, int y)
{
    // Detail 0 makes the coordinates absolute. XTest reads the time as a delay, and
    // XCB_CURRENT_TIME is zero, so the input happens at once.
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                        std::int16_t(x), std::int16_t(y), 0);
    xcb_flush(m_connection);
}

// Acts wherever the pointer is, so moveTo() comes first. The button stays down until release() is
// called with the same number.
void XServer::press(int button)
{
    xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, std::uint8_t(button), XCB_CURRENT_TIME,
                        XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
}

void XServer::release(int button)
{
    xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, std::uint8_t(button), XCB_CURRENT_TIME,
                        XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
}
