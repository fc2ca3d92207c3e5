// SPDX-License-Identifier: GPL-3.0-or-later
// A process whose end the guard is armed for: exitguardhelper STATUS GRACE-MS
// hang|end. "hang" then waits for good, as a deadlocked teardown does; "end"
// ends at once with status 0.
#include "exitguard.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc != 4)
        return 2;
    ExitGuard::arm(std::atoi(argv[1]), std::chrono::milliseconds(std::atoi(argv[2])));
    if (std::strcmp(argv[3], "hang") == 0)
        for (;;)
            ::pause();
    return 0;
}
