// SPDX-License-Identifier: GPL-3.0-or-later
#include "exitguard.h"

#include <cstdlib>
#include <thread>
#include <unistd.h>

void ExitGuard::arm(int status, std::chrono::milliseconds grace)
{
    // A thread of its own, as the main thread is the one that may hang. It
    // touches no lock another thread may hold (not even stdio's) before it
    // ends the process.
    std::thread([status, grace] {
        std::this_thread::sleep_for(grace);
        static constexpr char Said[] = "cifrelia: the teardown did not end in time; ending now\n";
        [[maybe_unused]] const auto written = ::write(STDERR_FILENO, Said, sizeof Said - 1);
        std::_Exit(status);
    }).detach();
}
