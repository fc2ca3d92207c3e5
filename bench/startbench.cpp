// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up on a real X server: time to the first frame and peak resident
// memory of Cifrelia against two floors, a bare Qt Widgets window and the
// same window showing one line of text, and Cifrelia's start phase by phase.
//
// The bench starts its own Xvfb with a black root window and asks the
// server, through the DAMAGE extension, to report every drawing on the
// screen. It then starts each program and takes the first frame to be the
// first reported drawing that leaves a pixel that is not black: the
// programs' windows have no background of their own, so nothing shows until
// a program's first paint reaches the server. Nothing in the programs is
// changed or told that they are watched; the moment is the server's own.
// Peak memory is the kernel's high-water mark of the process's resident set
// (VmHWM, what /usr/bin/time reports as maximum resident set size), read
// once the window has settled after its first frame.
//
// Usage: cifrelia-startbench [--rounds N] CIFRELIA BARE_WINDOW TEXT_WINDOW START_PHASES
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 800;
constexpr std::int64_t SettleNs = 300'000'000;
constexpr std::int64_t FrameTimeoutNs = 30'000'000'000;

std::int64_t now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Where the children's messages go, and their runtime directory, as a
// desktop session would give them one.
std::string workDir;
// Every process started and not yet ended, Xvfb first: a failure ends them.
std::vector<pid_t> running;

std::string logPath()
{
    return workDir + "/messages.log";
}

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "startbench: %s\n", message.c_str());
    if (!workDir.empty()) {
        std::ifstream log(logPath());
        std::string line;
        std::vector<std::string> lines;
        while (std::getline(log, line))
            lines.push_back(line);
        const size_t first = lines.size() > 20 ? lines.size() - 20 : 0;
        for (size_t i = first; i < lines.size(); ++i)
            std::fprintf(stderr, "  %s\n", lines[i].c_str());
    }
    for (auto pid = running.rbegin(); pid != running.rend(); ++pid) {
        kill(*pid, SIGKILL);
        waitpid(*pid, nullptr, 0);
    }
    if (!workDir.empty())
        std::filesystem::remove_all(workDir);
    std::exit(1);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long highWaterKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// A child process with the given environment additions, its messages into
// the log; its standard output optionally into a pipe.
pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &environment,
            int *stdoutPipe)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced =
            std::any_of(environment.begin(), environment.end(),
                        [&](const std::string &v) { return v.substr(0, v.find('=')) == name; });
        if (!replaced && name != "WAYLAND_DISPLAY")
            env.push_back(entry);
    }
    env.insert(env.end(), environment.begin(), environment.end());

    std::vector<char *> args, envp;
    for (const auto &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    for (const auto &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath().c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    int out[2] = {-1, -1};
    if (stdoutPipe) {
        if (pipe(out) != 0)
            fail("no pipe");
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
    }
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        fail("cannot start " + argv[0] + ": " + std::strerror(error));
    running.push_back(pid);
    if (stdoutPipe) {
        close(out[1]);
        *stdoutPipe = out[0];
    }
    return pid;
}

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

void stop(pid_t pid)
{
    running.erase(std::remove(running.begin(), running.end(), pid), running.end());
    kill(pid, SIGTERM);
    int status = 0;
    const std::int64_t deadline = now() + 5'000'000'000;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return;
        }
        usleep(1000);
    }
}

class XServer
{
public:
    XServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            fail("no pipe");
        // Only the write end goes to Xvfb: -displayfd names it.
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        m_pid = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                       std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "x24",
                       "-dpi", "96", "-br", "-nolisten", "tcp", "-noreset"},
                      {}, nullptr);
        close(fds[1]);
        std::string number;
        const std::int64_t deadline = now() + 20'000'000'000;
        pollfd p{fds[0], POLLIN, 0};
        while (number.find('\n') == std::string::npos) {
            if (now() > deadline || poll(&p, 1, 100) < 0)
                fail("Xvfb gave no display number");
            if (p.revents & POLLIN) {
                char c;
                if (read(fds[0], &c, 1) != 1)
                    fail("Xvfb ended at start");
                number += c;
            }
        }
        close(fds[0]);
        m_display = ":" + number.substr(0, number.find('\n'));

        m_connection = xcb_connect(m_display.c_str(), nullptr);
        if (xcb_connection_has_error(m_connection))
            fail("cannot connect to " + m_display);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;

        const xcb_query_extension_reply_t *damage =
            xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("the X server has no DAMAGE extension");
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(m_connection,
                                            xcb_damage_query_version(m_connection, 1, 1), nullptr));
        xcb_damage_create(m_connection, xcb_generate_id(m_connection), m_root,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(m_connection);
    }

    ~XServer()
    {
        xcb_disconnect(m_connection);
        stop(m_pid);
    }

    const std::string &display() const { return m_display; }

    // True when some pixel of the area is not black.
    bool shows(int x, int y, int width, int height)
    {
        x = std::clamp(x, 0, ScreenWidth);
        y = std::clamp(y, 0, ScreenHeight);
        width = std::min(width, ScreenWidth - x);
        height = std::min(height, ScreenHeight - y);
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
        for (int i = 0; i < count && !lit; ++i)
            lit = (pixels[i] & 0xFFFFFF) != 0;
        free(reply);
        return lit;
    }

    // Waits until the screen is black again and every report is read.
    void settle()
    {
        for (int tries = 0; tries < 500; ++tries) {
            drain();
            if (!shows(0, 0, ScreenWidth, ScreenHeight))
                return;
            usleep(10'000);
        }
        fail("the screen did not go black between runs");
    }

    // Waits for the first drawing that leaves a lit pixel; its time, or
    // nothing when the process ended first or the wait timed out.
    std::optional<std::int64_t> waitForFrame(pid_t pid)
    {
        const std::int64_t deadline = now() + FrameTimeoutNs;
        pollfd p{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (now() < deadline) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const std::int64_t at = now();
                bool lit = false;
                if ((event->response_type & 0x7f) == m_damageEvent) {
                    const auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                    lit = shows(notify->area.x, notify->area.y, notify->area.width,
                                notify->area.height);
                }
                free(event);
                if (lit)
                    return at;
            }
            if (xcb_connection_has_error(m_connection))
                fail("lost the X server");
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                running.erase(std::remove(running.begin(), running.end(), pid), running.end());
                return std::nullopt;
            }
            poll(&p, 1, 5);
        }
        return std::nullopt;
    }

private:
    void drain()
    {
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            free(event);
    }

    pid_t m_pid = -1;
    std::string m_display;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    std::uint8_t m_damageEvent = 0;
};

struct Run
{
    double firstFrameMs = 0;
    double peakMiB = 0;
    std::map<std::string, std::int64_t> phases; // absolute times
    struct Picture
    {
        std::string size;
        double readyMs = 0;
    };
    std::map<std::string, Picture> pictures;
    std::int64_t started = 0;
    std::int64_t frame = 0;
};

Run runOnce(XServer &server, const std::string &program)
{
    server.settle();
    int out = -1;
    Run run;
    run.started = now();
    const pid_t pid = spawn(
        {program},
        {"DISPLAY=" + server.display(), "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + workDir}, &out);
    const std::optional<std::int64_t> frame = server.waitForFrame(pid);
    if (!frame)
        fail(program + " showed no frame");
    run.frame = *frame;
    run.firstFrameMs = double(*frame - run.started) / 1e6;
    while (now() < *frame + SettleNs)
        usleep(5'000);
    run.peakMiB = double(highWaterKiB(pid)) / 1024.0;
    stop(pid);
    const std::string text = readAll(out);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        char name[64];
        long long at = 0;
        char size[32];
        long long ready = 0;
        if (std::sscanf(line.c_str(), "phase %63s %lld", name, &at) == 2)
            run.phases[name] = at;
        else if (std::sscanf(line.c_str(), "picture %63s %31s %lld", name, size, &ready) == 3)
            run.pictures[name] = {size, double(ready) / 1e6};
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return run;
}

std::string cpuModel()
{
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line))
        if (line.rfind("model name", 0) == 0)
            return line.substr(line.find(':') + 2);
    return "unknown processor";
}

} // namespace

int main(int argc, char *argv[])
{
    int rounds = 15;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            programs.push_back(arg);
    }
    if (programs.size() != 4)
        fail("usage: cifrelia-startbench [--rounds N] CIFRELIA BARE_WINDOW TEXT_WINDOW "
             "START_PHASES");
    signal(SIGPIPE, SIG_IGN);
    char dir[] = "/tmp/cifrelia-startbench-XXXXXX";
    if (!mkdtemp(dir))
        fail("no temporary directory");
    workDir = dir;

    auto server = std::make_unique<XServer>();
    // One round unmeasured, to bring the programs and their libraries into
    // memory; then the rounds, each in the other order than the one before.
    for (const auto &program : programs)
        runOnce(*server, program);
    constexpr int Programs = 4;
    constexpr int Phases = 3;
    std::vector<Run> results[Programs];
    for (int round = 0; round < rounds; ++round)
        for (int k = 0; k < Programs; ++k) {
            const int which = round % 2 ? Programs - 1 - k : k;
            results[which].push_back(runOnce(*server, programs[which]));
        }

    auto medianOf = [&](int which, auto field) {
        std::vector<double> values;
        for (const Run &run : results[which])
            values.push_back(field(run));
        return median(values);
    };
    const double frameApp = medianOf(0, [](const Run &r) { return r.firstFrameMs; });
    const double frameBare = medianOf(1, [](const Run &r) { return r.firstFrameMs; });
    const double frameText = medianOf(2, [](const Run &r) { return r.firstFrameMs; });
    const double memApp = medianOf(0, [](const Run &r) { return r.peakMiB; });
    const double memBare = medianOf(1, [](const Run &r) { return r.peakMiB; });
    const double memText = medianOf(2, [](const Run &r) { return r.peakMiB; });

    std::printf("Start-up (Xvfb %dx%dx24 at 96 dpi, no window manager; %ld cores, %s;\n"
                "medians of %d interleaved runs of each program)\n",
                ScreenWidth, ScreenHeight, sysconf(_SC_NPROCESSORS_ONLN), cpuModel().c_str(),
                rounds);
    std::printf("                           cifrelia   bare window   ratio   goal     window with "
                "text   ratio\n");
    std::printf(
        "  time to first frame    %8.1f ms   %8.1f ms   %5.2f   <= 1.2   %8.1f ms        %5.2f\n",
        frameApp, frameBare, frameApp / frameBare, frameText, frameApp / frameText);
    std::printf(
        "  peak resident memory   %7.1f MiB  %7.1f MiB   %5.2f   <= 1.3   %7.1f MiB        %5.2f\n",
        memApp, memBare, memApp / memBare, memText, memApp / memText);
    std::printf(
        "  one line of text costs the bare window %.1f ms and %.1f MiB more: the system's font\n"
        "  database, one font at one size, its glyphs\n",
        frameText - frameBare, memText - memBare);

    // The phases: each the median of its own duration over the runs.
    struct Phase
    {
        const char *from;
        const char *to;
        const char *label;
    };
    const Phase phases[] = {
        {"start", "main", "process start to main (loading libraries)"},
        {"main", "toolkit", "toolkit start (QApplication, X connection)"},
        {"toolkit", "fontdatabase", "fonts: the system's font database"},
        {"fontdatabase", "comicfont", "fonts: the embedded Comic Neue"},
        {"comicfont", "window", "building the window (Form1, its pictures)"},
        {"window", "shown", "show(): native window, first layout"},
        {"shown", "exposed", "until the X server exposes the window"},
        {"exposed", "frame", "first paint, until it reaches the server"},
        {"start", "frame", "total"},
    };
    std::printf(
        "\nWhere start-up time goes (Cifrelia's start sequence with each phase taken alone)\n");
    for (const Phase &phase : phases) {
        std::vector<double> values;
        for (const Run &run : results[Phases]) {
            auto at = [&](const std::string &name) -> std::optional<std::int64_t> {
                if (name == "start")
                    return run.started;
                if (name == "frame")
                    return run.frame;
                const auto found = run.phases.find(name);
                if (found == run.phases.end())
                    return std::nullopt;
                return found->second;
            };
            const auto from = at(phase.from), to = at(phase.to);
            if (from && to)
                values.push_back(double(*to - *from) / 1e6);
        }
        if (values.empty())
            std::printf("  %-46s       n/a\n", phase.label);
        else
            std::printf("  %-46s %8.1f ms\n", phase.label, median(values));
    }
    std::printf("  (cifrelia itself, as above: %.1f ms)\n", frameApp);

    // Pictures: what making each ready to paint from its stored pixels
    // costs, as the window does.
    std::map<std::string, std::vector<double>> readies;
    std::map<std::string, std::string> sizes;
    for (const Run &run : results[Phases])
        for (const auto &[name, picture] : run.pictures) {
            readies[name].push_back(picture.readyMs);
            sizes[name] = picture.size;
        }
    if (!readies.empty()) {
        std::printf("\nPictures, pointers and icon made ready from the stored pixels, after the "
                    "first frame\n");
        std::printf("  %-16s %-9s %9s\n", "", "pixels", "ready in");
        for (const auto &[name, values] : readies)
            std::printf("  %-16s %-9s %6.3f ms\n", name.c_str(), sizes[name].c_str(),
                        median(values));
    }
    std::fflush(stdout);
    server.reset();
    std::filesystem::remove_all(workDir);
    return 0;
}
