// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Processes without the toolkit, started with posix_spawn so that a start
// costs what a shell's would: those a bench starts on its X server, and
// what they share, a work directory that is their runtime directory and
// holds their messages (a failure ends every process still running and the
// bench with it). Below them, what the desktop tests' TestProcesses
// (testprocesses.h) is built on too: the private session's script and what
// it says, a child's end with its parent, and the end of a process group.
namespace Processes {

std::int64_t now(); // CLOCK_MONOTONIC, ns

// Makes the work directory; prefix names the bench in messages.
void begin(const std::string &prefix);
const std::string &workDir();
// Ends what is still running and removes the work directory.
void end();

[[noreturn]] void fail(const std::string &message);

// A child with the given environment additions, its messages into the
// log; its standard output optionally into a pipe.
pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &environment,
            int *stdoutPipe = nullptr);
// A private X server and D-Bus session through private-session (beside
// this folder; its arguments say which, and how), stopped like any other
// process; once both are up, the display and the bus's address, each empty
// where none was asked for.
pid_t startSession(const std::vector<std::string> &arguments, std::string *display,
                   std::string *busAddress);
// The script, and what it says: a line NAME=value for each of DISPLAY and
// DBUS_SESSION_BUS_ADDRESS that it started, then "ready".
const char *sessionScript();
bool sessionReady(const std::string &said);
void readSession(const std::string &said, std::string *display, std::string *busAddress);

// In a child between fork and exec: makes it end (SIGTERM) with the
// process that started it, the given one, and lead a session of its own
// if asked; it ends at once if that process has ended already.
void endWithParent(pid_t parent, bool ownSession);
// Ends a process group, its leader given, and whatever the group still
// holds once the leader has ended.
void endGroup(pid_t leader, const std::function<bool()> &leaderEnded);
// Asks the process to end, then ends it.
void stop(pid_t pid);
// The process has ended by itself: no longer to be stopped.
void forget(pid_t pid);
std::string readAll(int fd);

double median(std::vector<double> values);
// The value below which the given fraction of the values lie.
double percentile(std::vector<double> values, double fraction);

} // namespace Processes
