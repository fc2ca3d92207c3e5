// SPDX-License-Identifier: GPL-3.0-or-later
#include "processes.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts child processes with posix_spawn, keeps their pids in one list and sends their error
// output to one log in a temporary directory. begin has to come first, as spawn writes to the log
// it makes room for; end kills what the list still holds and removes the directory. Failures in
// between go through fail, which prints the log's tail, calls end and exits. The functions for
// sessions, parents and groups work on what they are given, except startSession, which starts its
// script through spawn.
extern char **environ;

namespace {

std::string name = "bench";
std::string dir;
// Every process started and not yet ended, the X server first.
std::vector<pid_t> running;

std::string logPath()
{
    return dir + "/messages.log";
}

} // namespace

namespace Processes {

std::int64_t now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    // 2 s and 5 ns give 2'000'000'005; the cast comes first so that the product is computed in 64
    // bits.
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void begin(const std::string &prefix)
{
    name = prefix;
    std::string pattern = "/tmp/cifrelia-" + prefix + "-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place. dir is still empty if it fails, so
    // fail neither looks for a log nor removes anything.
    if (!mkdtemp(pattern.data()))
        fail("no temporary directory");
    dir = pattern;
    signal(SIGPIPE, SIG_IGN);
}

const std::string &workDir()
{
    return dir;
}

void end()
{
    // Newest first, so that clients go before the X server they use. Each is waited for, so that
    // none still writes when the directory is removed.
    for (auto pid = running.rbegin(); pid != running.rend(); ++pid) {
        kill(*pid, SIGKILL);
        waitpid(*pid, nullptr, 0);
    }
    running.clear();
    if (!dir.empty())
        std::filesystem::remove_all(dir);
    // With list and path emptied, a second call does nothing.
    dir.clear();
}

void fail(const std::string &message)
{
    std::fprintf(stderr, "%s: %s\n", name.c_str(), message.c_str());
    if (!dir.empty()) {
        std::ifstream log(logPath());
        std::string line;
        std::vector<std::string> lines;
        while (std::getline(log, line))
            lines.push_back(line);
        // The last 20 lines: of 25, printing starts at index 5. The log has to be read before end
        // removes it.
        const size_t first = lines.size() > 20 ? lines.size() - 20 : 0;
        for (size_t i = first; i < lines.size(); ++i)
            std::fprintf(stderr, "  %s\n", lines[i].c_str());
    }
    end();
    std::exit(1);
}

pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &environment,
            int *stdoutPipe)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string variable = entry.substr(0, entry.find('='));
        const bool replaced =
            std::any_of(environment.begin(), environment.end(),
                        [&](const std::string &v) { return v.substr(0, v.find('=')) == variable; });
        // An inherited variable is dropped when the caller sets it, so that no name appears twice.
        // WAYLAND_DISPLAY is dropped in any case, so a child sees one only if the caller passes
        // it.
        if (!replaced && variable != "WAYLAND_DISPLAY")
            env.push_back(entry);
    }
    env.insert(env.end(), environment.begin(), environment.end());

    // These pointers lead into the strings of argv and env, so neither may change before the
    // spawn.
    std::vector<char *> args, envp;
    for (const auto &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    for (const auto &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Appending lets several children share the log without overwriting each other.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath().c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    int out[2] = {-1, -1};
    if (stdoutPipe) {
        if (pipe(out) != 0)
            fail("no pipe");
        // The child keeps the pipe's write end as its standard output alone; both original
        // descriptors are closed.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
    }
    pid_t pid = -1;
    // posix_spawnp returns the error number instead of setting errno.
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        fail("cannot start " + argv[0] + ": " + std::strerror(error));
    running.push_back(pid);
    if (stdoutPipe) {
        // While the parent held a write end too, reading would never reach the end of file. The
        // read end now belongs to the caller, who closes it.
        close(out[1]);
        *stdoutPipe = out[0];
    }
    return pid;
}

const char *sessionScript()
{
    return CIFRELIA_PRIVATE_SESSION;
}

bool sessionReady(const std::string &said)
{
    return said.find("ready\n") != std::string::npos;
}

void readSession(const std::string &said, std::string *display, std::string *busAddress)
{
    size_t start = 0;
    // Only lines ended by a newline are read. The prefixes are 8 and 25 characters long, and
    // cutting by length keeps the equals signs within a bus address.
    for (size_t end; (end = said.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = said.substr(start, end - start);
        if (display && line.rfind("DISPLAY=", 0) == 0)
            *display = line.substr(8);
        if (busAddress && line.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) == 0)
            *busAddress = line.substr(25);
    }
}

pid_t startSession(const std::vector<std::string> &arguments, std::string *display,
                   std::string *busAddress)
{
    std::vector<std::string> argv{sessionScript()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    int out = -1;
    const pid_t pid = spawn(argv, {}, &out);
    std::string said;
    const std::int64_t deadline = now() + 30'000'000'000;
    pollfd p{out, POLLIN, 0};
    while (!sessionReady(said)) {
        // poll returns after 100 ms at the latest, so the deadline is checked even when the script
        // stays silent.
        if (now() > deadline || poll(&p, 1, 100) < 0)
            fail("the private X server and session did not start");
        if (p.revents & (POLLIN | POLLHUP)) {
            char buffer[256];
            // Zero means the script closed its output before saying it was ready.
            const ssize_t n = read(out, buffer, sizeof buffer);
            if (n <= 0)
                fail("the private X server and session did not start");
            said.append(buffer, size_t(n));
        }
    }
    close(out);
    readSession(said, display, busAddress);
    return pid;
}

void endWithParent(pid_t parent, bool ownSession)
{
    // Done before exec, and both settings outlast it: the session and the signal at the parent's
    // death. The parent's pid has to be taken before the fork.
    if (ownSession)
        setsid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have ended before the line above: nobody to end with.
    if (getppid() != parent)
        _exit(127);
}

void endGroup(pid_t leader, const std::function<bool()> &leaderEnded)
{
    // A negative pid addresses the whole group. leaderEnded is asked once, after SIGTERM, and its
    // answer decides whether the leader is killed too.
    kill(-leader, SIGTERM);
    if (!leaderEnded())
        kill(-leader, SIGKILL);
    // What is left in the group, should it outlive its leader.
    kill(-leader, SIGKILL);
}

void forget(pid_t pid)
{
    running.erase(std::remove(running.begin(), running.end(), pid), running.end());
}

void stop(pid_t pid)
{
    // Off the list first: once waited for, the pid may be given to another process, which end must
    // not kill.
    forget(pid);
    kill(pid, SIGTERM);
    int status = 0;
    const std::int64_t deadline = now() + 5'000'000'000;
    // Zero means still running; the pid or an error ends the loop. After five seconds SIGKILL
    // follows, and the wait can then block.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return;
        }
        usleep(1000);
    }
}

// Reads until the end of file or an error, and closes the descriptor it was given.
std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    close(fd);
    return text;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // 1, 2, 3, 4 give (2 + 3) / 2 = 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank: the smallest value with at least that fraction at or below it.
    const auto rank = size_t(std::ceil(fraction * double(values.size())));
    // Of five values, 0.5 gives 2.5, rounded up to rank 3, index 2. The clamp turns the rank 0 of
    // fraction 0 into the smallest value.
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

} // namespace Processes
