// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

struct xcb_connection_t;

// The bench's own Xvfb (black root window, 96 dpi, no window manager),
// started as the tests start theirs (tests/desktop/session/private-session),
// which reports through its DAMAGE extension every drawing on the screen
// and takes pointer input through XTest. Times are the bench's
// CLOCK_MONOTONIC at the moment a report is read.
class XServer
{
public:
    // Large enough for the window at scale 3 (2028 x 1260 at its place).
    static constexpr int Width = 2560;
    static constexpr int Height = 1600;

    XServer();
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    const std::string &display() const { return m_display; }

    // True when some pixel of the area is not black.
    bool shows(int x, int y, int width, int height);
    // The pixel's colour, 0xRRGGBB.
    std::uint32_t pixel(int x, int y);

    // Waits until the screen is black again and every report is read.
    void settle();
    // Waits until nothing has been drawn for quietMs.
    void quiet(int quietMs);

    // Waits for the first drawing that leaves a lit pixel; its time, or
    // nothing when the process ended first or the wait timed out.
    std::optional<std::int64_t> waitForFrame(pid_t pid);
    // Waits for a drawing over the pixel that leaves it white; its time, or
    // nothing after timeoutNs.
    std::optional<std::int64_t> waitForWhite(int x, int y, std::int64_t timeoutNs);

    // Where the one mapped top-level window lies, or nothing.
    struct Geometry
    {
        int x, y, width, height;
    };
    std::optional<Geometry> topLevel();

    // XTest input in root coordinates; sent at once.
    void moveTo(int x, int y);
    void press(int button);
    void release(int button);

private:
    void drain();

    pid_t m_pid = -1;
    std::string m_display;
    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_root = 0;
    std::uint8_t m_damageEvent = 0;
};
