// SPDX-License-Identifier: GPL-3.0-or-later
#include "exitguard.h"

#include <cstdlib>
#include <thread>

void ExitGuard::arm(int status, std::chrono::milliseconds grace)
{
    // A thread of its own, as the main thread is the one that may hang. It
    // touches no lock another thread may hold (not even stdio's) before it
    // ends the process.
    std::thread([status, grace] {
        std::this_thread::sleep_for(grace);
        std::_Exit(status);
    }).detach();
}
