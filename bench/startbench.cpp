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
// Then Cifrelia and the window with text again at scales 2 and 3 (the
// toolkit's QT_SCALE_FACTOR, as on a 4K screen or a projector at 200 % or
// 300 %): peak memory, threads at the first frame, and, at every scale,
// the instructions to the first frame under callgrind, against the window
// with text in the default font and against the same window's line at 20
// points (TEXT_WINDOW_20), which is drawn as outlines from scale 3 up.
//
// Usage: cifrelia-startbench [--rounds N] CIFRELIA BARE_WINDOW TEXT_WINDOW TEXT_WINDOW_20
//        START_PHASES
#include "processes.h"
#include "xserver.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using Processes::fail;
using Processes::median;
using Processes::now;

namespace {

constexpr std::int64_t SettleNs = 300'000'000;

long highWaterKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// A Qt program's environment on the bench's X server. The session bus, when
// the bench was given one, comes with the bench's own environment.
std::vector<std::string> environment(const XServer &server, int scale)
{
    std::vector<std::string> env{"DISPLAY=" + server.display(), "QT_QPA_PLATFORM=xcb",
                                 "XDG_RUNTIME_DIR=" + Processes::workDir()};
    if (scale != 1)
        env.push_back("QT_SCALE_FACTOR=" + std::to_string(scale));
    return env;
}

int threadCount(pid_t pid)
{
    int count = 0;
    if (DIR *tasks = opendir(("/proc/" + std::to_string(pid) + "/task").c_str())) {
        while (const dirent *entry = readdir(tasks))
            count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

struct Run
{
    double firstFrameMs = 0;
    double peakMiB = 0;
    int threads = 0;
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

Run runOnce(XServer &server, const std::string &program, int scale = 1)
{
    server.settle();
    int out = -1;
    Run run;
    run.started = now();
    const pid_t pid = Processes::spawn({program}, environment(server, scale), &out);
    const std::optional<std::int64_t> frame = server.waitForFrame(pid);
    if (!frame)
        fail(program + " showed no frame");
    run.threads = threadCount(pid);
    run.frame = *frame;
    run.firstFrameMs = double(*frame - run.started) / 1e6;
    while (now() < *frame + SettleNs)
        usleep(5'000);
    run.peakMiB = double(highWaterKiB(pid)) / 1024.0;
    Processes::stop(pid);
    const std::string text = Processes::readAll(out);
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

// Instructions executed from the process's start until its first frame
// has gone to the X server: the program runs under callgrind, which writes
// its counts as the toolkit's backing store returns from its first flush
// to the window. Every Qt Widgets program shows its frames through it, so
// the moment is the same for each, and nothing in the programs changes.
double instructionsToFirstFrame(XServer &server, const std::string &program, int scale = 1)
{
    server.settle();
    const std::string out = Processes::workDir() + "/callgrind.out";
    const pid_t pid =
        Processes::spawn({"valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                          "--dump-after=QBackingStore::flush*", program},
                         environment(server, scale));
    const std::int64_t deadline = now() + 120'000'000'000;
    std::optional<double> total;
    while (!total && now() < deadline) {
        usleep(20'000);
        std::ifstream dump(out + ".1");
        std::string line;
        while (std::getline(dump, line))
            if (line.rfind("totals:", 0) == 0)
                total = std::stod(line.substr(7));
    }
    Processes::stop(pid);
    for (const char *suffix : {"", ".1", ".2", ".3"})
        std::remove((out + suffix).c_str());
    if (!total)
        fail(program + " reached no first frame under callgrind");
    return *total;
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
    Processes::begin("startbench");
    if (programs.size() != 5)
        fail("usage: cifrelia-startbench [--rounds N] CIFRELIA BARE_WINDOW TEXT_WINDOW "
             "TEXT_WINDOW_20 START_PHASES");
    // The 20-point window is counted under callgrind only.
    const std::string textWindow20 = programs[3];
    programs.erase(programs.begin() + 3);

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

    const bool bus = std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr;
    std::printf("Start-up (Xvfb %dx%dx24 at 96 dpi, no window manager, %s; %ld cores, %s;\n"
                "medians of %d interleaved runs of each program)\n",
                XServer::Width, XServer::Height,
                bus ? "the bench's own session bus" : "NO session bus",
                sysconf(_SC_NPROCESSORS_ONLN), cpuModel().c_str(), rounds);
    std::printf("                           cifrelia   window with text   ratio   goal     bare "
                "window   ratio\n");
    std::printf("  time to first frame    %8.1f ms   %8.1f ms        %5.2f   <= 1.1   %8.1f ms   "
                "%5.2f\n",
                frameApp, frameText, frameApp / frameText, frameBare, frameApp / frameBare);
    std::printf("  peak resident memory   %7.1f MiB  %7.1f MiB        %5.2f            %7.1f MiB  "
                "%5.2f   goal <= 1.3\n",
                memApp, memText, memApp / memText, memBare, memApp / memBare);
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

    // At scales 2 and 3: Cifrelia and the window with text, interleaved.
    constexpr int Scales[] = {1, 2, 3};
    const int scaledRounds = std::max(3, rounds / 3);
    struct AtScale
    {
        double frameApp = 0, frameText = 0, memApp = 0, memText = 0;
        int threadsApp = 0, threadsText = 0;
        double instructionsApp = 0, instructionsText = 0, instructionsText20 = 0;
    };
    AtScale at[3];
    auto maxThreads = [](const std::vector<Run> &runs) {
        int most = 0;
        for (const Run &run : runs)
            most = std::max(most, run.threads);
        return most;
    };
    at[0].frameApp = frameApp;
    at[0].frameText = frameText;
    at[0].memApp = memApp;
    at[0].memText = memText;
    at[0].threadsApp = maxThreads(results[0]);
    at[0].threadsText = maxThreads(results[2]);
    for (int s = 1; s < 3; ++s) {
        std::vector<Run> app, text;
        for (int round = 0; round < scaledRounds; ++round) {
            if (round % 2) {
                text.push_back(runOnce(*server, programs[2], Scales[s]));
                app.push_back(runOnce(*server, programs[0], Scales[s]));
            } else {
                app.push_back(runOnce(*server, programs[0], Scales[s]));
                text.push_back(runOnce(*server, programs[2], Scales[s]));
            }
        }
        auto med = [](const std::vector<Run> &runs, auto field) {
            std::vector<double> values;
            for (const Run &run : runs)
                values.push_back(field(run));
            return median(values);
        };
        at[s].frameApp = med(app, [](const Run &r) { return r.firstFrameMs; });
        at[s].frameText = med(text, [](const Run &r) { return r.firstFrameMs; });
        at[s].memApp = med(app, [](const Run &r) { return r.peakMiB; });
        at[s].memText = med(text, [](const Run &r) { return r.peakMiB; });
        at[s].threadsApp = maxThreads(app);
        at[s].threadsText = maxThreads(text);
    }

    // Machine-independent: the same counts on a slow school machine.
    for (int s = 0; s < 3; ++s) {
        at[s].instructionsApp = instructionsToFirstFrame(*server, programs[0], Scales[s]);
        at[s].instructionsText = instructionsToFirstFrame(*server, programs[2], Scales[s]);
        at[s].instructionsText20 = instructionsToFirstFrame(*server, textWindow20, Scales[s]);
    }
    const double instructionsApp = at[0].instructionsApp;
    const double instructionsText = at[0].instructionsText;
    const double instructionsBare = instructionsToFirstFrame(*server, programs[1]);
    std::printf("\nInstructions from process start to the first frame (callgrind, all threads)\n");
    std::printf("                           cifrelia   window with text   ratio   goal     bare "
                "window   ratio\n");
    std::printf("  instructions           %7.1f M    %7.1f M         %5.2f   <= 1.08  %7.1f M    "
                "%5.2f\n",
                instructionsApp / 1e6, instructionsText / 1e6, instructionsApp / instructionsText,
                instructionsBare / 1e6, instructionsApp / instructionsBare);

    std::printf("\nAt each scale (QT_SCALE_FACTOR; times and memory medians of %d interleaved "
                "runs at scales 2 and 3)\n",
                scaledRounds);
    constexpr double Goals[] = {1.08, 1.12, 1.15};
    std::printf("  scale  instructions: cifrelia  text window  ratio  goal     text window 20 pt  "
                "ratio   "
                "peak memory: cifrelia  text window  ratio   threads: cifrelia  text window   "
                "first frame: cifrelia  text window  ratio\n");
    for (int s = 0; s < 3; ++s)
        std::printf("  %5d  %20.1f M %10.1f M %6.2f  <= %.2f %16.1f M %7.2f %19.1f MiB %8.1f MiB "
                    "%6.2f %18d %12d %21.1f ms %8.1f ms %6.2f\n",
                    Scales[s], at[s].instructionsApp / 1e6, at[s].instructionsText / 1e6,
                    at[s].instructionsApp / at[s].instructionsText, Goals[s],
                    at[s].instructionsText20 / 1e6,
                    at[s].instructionsApp / at[s].instructionsText20, at[s].memApp, at[s].memText,
                    at[s].memApp / at[s].memText, at[s].threadsApp, at[s].threadsText,
                    at[s].frameApp, at[s].frameText, at[s].frameApp / at[s].frameText);
    std::fflush(stdout);
    server.reset();
    Processes::end();
    return 0;
}
