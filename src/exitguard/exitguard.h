// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

// Once the program's work is over, nothing in the toolkit's teardown may keep
// it running: Qt 6.4's Wayland plugin can deadlock there, its event thread
// waiting in wl_display_read_events() for a read the main thread will never
// make, the main thread waiting for that thread to end. The window is gone by
// then, and the process would stay for good. The guard ends the process with
// the program's status when the teardown has not ended it within a grace
// time; a teardown that ends in time is left to finish as ever.
class ExitGuard
{
public:
    static void arm(int status, std::chrono::milliseconds grace);
};
