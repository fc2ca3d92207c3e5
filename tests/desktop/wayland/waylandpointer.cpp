// SPDX-License-Identifier: GPL-3.0-or-later
#include "waylandpointer.h"

#include "fake-input-client-protocol.h"
#include "waylanddesktop.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

// wlroots' virtual pointer, which Debian ships no description of: its
// requests in the order that numbers them. It has no events, and only the
// requests used here need exact signatures; the rest keep the numbering.
const wl_message VirtualPointerRequests[] = {
    {"motion", "uff", nullptr},   {"motion_absolute", "uuuuu", nullptr},
    {"button", "uuu", nullptr},   {"axis", "uuf", nullptr},
    {"frame", "", nullptr},       {"axis_source", "u", nullptr},
    {"axis_stop", "uu", nullptr}, {"axis_discrete", "uufi", nullptr},
    {"destroy", "", nullptr},
};
// The request count comes from the table's size, since a request's number is its index there; the
// 0 and null after the table stand for no events.
const wl_interface VirtualPointerInterface = {
    "zwlr_virtual_pointer_v1", 1, int(std::size(VirtualPointerRequests)),
    VirtualPointerRequests,    0, nullptr};
// Indexes into VirtualPointerRequests, which libwayland uses both as the number on the wire and to
// find the signature it reads the arguments by. Adding or moving a row there shifts these: button
// is the third row, so 2.
enum VirtualPointerRequest { PointerMotionAbsolute = 1, PointerButton = 2, Frame = 4, Destroy = 8 };

// One entry for each argument of create_virtual_pointer: null leaves the object argument's type
// unnamed, the second is the interface of the pointer it creates.
const wl_interface *CreatePointerTypes[] = {nullptr, &VirtualPointerInterface};
const wl_message PointerManagerRequests[] = {
    {"create_virtual_pointer", "?on", CreatePointerTypes},
    {"destroy", "", nullptr},
};
const wl_interface PointerManagerInterface = {"zwlr_virtual_pointer_manager_v1",
                                              1,
                                              int(std::size(PointerManagerRequests)),
                                              PointerManagerRequests,
                                              0,
                                              nullptr};
// Indexes into PointerManagerRequests, in the same way.
enum PointerManagerRequest { CreateVirtualPointer = 0, DestroyManager = 1 };

// The stamp for virtual pointer events: 5 s and 250000000 ns give 5250. Cut to 32 bits, it wraps
// after about 49.7 days.
uint32_t milliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

} // namespace

WaylandPointer::~WaylandPointer()
{
    disconnect();
}

// Lets go of objects before what they came from: the pointer, its manager, the registry, then the
// connection. Null members are skipped, so it can run on a fresh or half-connected object, as
// connect() and the destructor need.
void WaylandPointer::disconnect()
{
    if (m_virtualPointer) {
        // Marshalling only queues the request for the compositor; the proxy on this side has to be
        // freed separately.
        wl_proxy_marshal(m_virtualPointer, Destroy);
        wl_proxy_destroy(m_virtualPointer);
    }
    if (m_pointerManager) {
        wl_proxy_marshal(m_pointerManager, DestroyManager);
        wl_proxy_destroy(m_pointerManager);
    }
    if (m_fakeInput) {
        // Told to the compositor where the protocol has the request and the
        // compositor the version that has it; otherwise only let go here.
#ifdef ORG_KDE_KWIN_FAKE_INPUT_DESTROY_SINCE_VERSION
        if (org_kde_kwin_fake_input_get_version(m_fakeInput) >=
            ORG_KDE_KWIN_FAKE_INPUT_DESTROY_SINCE_VERSION)
            org_kde_kwin_fake_input_destroy(m_fakeInput);
        else
#endif
            wl_proxy_destroy(reinterpret_cast<wl_proxy *>(m_fakeInput));
    }
    if (m_registry)
        wl_registry_destroy(m_registry);
    if (m_display) {
        // The destroy requests above may still be in the client's buffer; the round trip sends
        // them and waits until they are handled before the connection closes.
        wl_display_roundtrip(m_display);
        wl_display_disconnect(m_display);
    }
    // Null members make a second disconnect() do nothing and let moveTo() and button() return
    // early.
    m_virtualPointer = m_pointerManager = nullptr;
    m_fakeInput = nullptr;
    m_registry = nullptr;
    m_display = nullptr;
}

// Runs inside connect()'s first round trip, once for each global the compositor announces. Binding
// at the lower version matters because asking for more than was announced is a protocol error:
// announced 5 against a known 4 binds 4. Both protocols may end up bound; connect() then uses fake
// input.
void WaylandPointer::global(void *data, wl_registry *registry, uint32_t name, const char *interface,
                            uint32_t version)
{
    auto *self = static_cast<WaylandPointer *>(data);
    // Absolute motion needs version 3; bound at the highest version both
    // sides know.
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 3)
        self->m_fakeInput = static_cast<org_kde_kwin_fake_input *>(wl_registry_bind(
            registry, name, &org_kde_kwin_fake_input_interface,
            std::min(version, uint32_t(org_kde_kwin_fake_input_interface.version))));
    else if (std::strcmp(interface, PointerManagerInterface.name) == 0)
        self->m_pointerManager =
            static_cast<wl_proxy *>(wl_registry_bind(registry, name, &PointerManagerInterface, 1));
}

// Needed although it does nothing, as libwayland aborts when an event arrives for a null listener
// entry.
void WaylandPointer::globalRemove(void *, wl_registry *, uint32_t) {}

bool WaylandPointer::connect(const QString &socket, const QSize &layout)
{
    disconnect();
    m_layout = layout;
    m_display = wl_display_connect(socket.toLocal8Bit().constData());
    if (!m_display) {
        m_error = QStringLiteral("cannot connect to ") + socket;
        return false;
    }
    // Static because libwayland keeps the address of the listener, not a copy.
    static const wl_registry_listener listener = {global, globalRemove};
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &listener, this);
    // The globals are delivered during this wait; before it, both protocol members are still null.
    wl_display_roundtrip(m_display);
    if (m_fakeInput) {
        org_kde_kwin_fake_input_authenticate(m_fakeInput, "cifrelia tests", "drives the pointer");
    } else if (m_pointerManager) {
        // The first null names no seat; the second holds the place of the new object's id, which
        // libwayland fills in.
        m_virtualPointer = wl_proxy_marshal_constructor(m_pointerManager, CreateVirtualPointer,
                                                        &VirtualPointerInterface, nullptr, nullptr);
    } else {
        m_error = QStringLiteral("the compositor offers no protocol for a test's pointer");
        return false;
    }
    // Neither request above has a reply, so a protocol error raised by one shows only as a failed
    // round trip.
    if (wl_display_roundtrip(m_display) < 0) {
        m_error = QStringLiteral("the compositor refused the test's pointer");
        return false;
    }
    return true;
}

// The virtual pointer takes a position as a fraction of an extent. Doubling both expresses half
// pixels in whole numbers: x 100 on a layout 1280 wide is sent as 201 of 2560, which is 100.5.
// Coordinates must not be negative, or the unsigned conversion makes them huge.
void WaylandPointer::moveTo(const QPoint &global)
{
    if (!m_display)
        return;
    if (m_fakeInput) {
        org_kde_kwin_fake_input_pointer_motion_absolute(m_fakeInput, wl_fixed_from_int(global.x()),
                                                        wl_fixed_from_int(global.y()));
    } else if (m_virtualPointer) {
        // At the pixel's centre, so that no rounding puts it on the one before.
        wl_proxy_marshal(m_virtualPointer, PointerMotionAbsolute, milliseconds(),
                         uint32_t(2 * global.x() + 1), uint32_t(2 * global.y() + 1),
                         uint32_t(2 * m_layout.width()), uint32_t(2 * m_layout.height()));
        // A frame closes the group of events that belong together, here a single motion.
        wl_proxy_marshal(m_virtualPointer, Frame);
    }
    wl_display_roundtrip(m_display);
}

// Both protocols take Linux button codes and a state of 1 for pressed, 0 for released.
void WaylandPointer::button(int button, bool pressed)
{
    if (!m_display)
        return;
    if (m_fakeInput) {
        org_kde_kwin_fake_input_button(m_fakeInput, WaylandDesktop::linuxButton(button),
                                       uint32_t(pressed));
    } else if (m_virtualPointer) {
        wl_proxy_marshal(m_virtualPointer, PointerButton, milliseconds(),
                         WaylandDesktop::linuxButton(button), uint32_t(pressed));
        wl_proxy_marshal(m_virtualPointer, Frame);
    }
    // Sends what is buffered and waits for the compositor, so a press is handled before the
    // caller's next step.
    wl_display_roundtrip(m_display);
}
