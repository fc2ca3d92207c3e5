// SPDX-License-Identifier: GPL-3.0-or-later
// Chalk latency as a child feels it: how long after the pointer moves the
// new piece of the stroke is on the screen. On the bench's own X server a
// stroke is drawn through XTest, one move every 8 ms (a mouse reporting at
// 125 Hz); for each move, the time from sending it to the X server's
// report, through DAMAGE, of a drawing that turns the pixel under the
// pointer white. Cifrelia's pad (reached by a click on its play label)
// against the floor, a bare scribble pad of the same size and pen, in
// interleaved rounds; then again with every core kept busy by loops of
// the bench's own, which it stops afterwards.
//
// Usage: cifrelia-chalkbench [--moves N] [--rounds R] CIFRELIA SCRIBBLE_PAD
#include "processes.h"
#include "programplaces.h"
#include "xserver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using Processes::fail;
using Processes::now;

namespace {

constexpr std::int64_t MoveIntervalNs = 8'000'000;
constexpr std::int64_t MoveTimeoutNs = 1'000'000'000;

// Where the pad lies in Cifrelia's window at 96 dpi, and its play label's
// centre; the scribble pad's window is the pad alone.
const QPoint Pad = ProgramPlaces::pad().topLeft();
const QPoint Play = ProgramPlaces::playLabel().center();

struct Stroke
{
    std::vector<double> latenciesMs;
    int missed = 0;
};

std::vector<std::string> environment(const XServer &server)
{
    return {"DISPLAY=" + server.display(), "QT_QPA_PLATFORM=xcb",
            "XDG_RUNTIME_DIR=" + Processes::workDir()};
}

void sleepUntil(std::int64_t at)
{
    const std::int64_t left = at - now();
    if (left > 0)
        usleep(useconds_t(left / 1000));
}

// Rows of gentle waves across the pad, 4 px a move, each row a stroke of
// its own: no move lands where chalk already is.
std::vector<std::vector<std::pair<int, int>>> rows()
{
    std::vector<std::vector<std::pair<int, int>>> all;
    for (int y = 16; y <= 192; y += 22) {
        std::vector<std::pair<int, int>> row;
        for (int x = 12; x <= 600; x += 4)
            row.emplace_back(x, y + int(std::lround(3 * std::sin(x / 20.0))));
        all.push_back(row);
    }
    return all;
}

Stroke draw(XServer &server, const std::string &program, bool cifrelia, int moves)
{
    server.settle();
    const pid_t pid = Processes::spawn({program}, environment(server));
    if (!server.waitForFrame(pid))
        fail(program + " showed no frame");
    std::optional<XServer::Geometry> window;
    for (int tries = 0; tries < 100 && !window; ++tries) {
        window = server.topLevel();
        if (!window)
            usleep(10'000);
    }
    if (!window)
        fail(program + " has no window");
    int left = window->x, top = window->y;
    if (cifrelia) {
        server.moveTo(left + Play.x(), top + Play.y());
        server.press(1);
        server.release(1);
        left += Pad.x();
        top += Pad.y();
    }
    server.quiet(300);

    Stroke stroke;
    int sent = 0;
    for (const auto &row : rows()) {
        if (sent >= moves)
            break;
        server.moveTo(left + row.front().first, top + row.front().second);
        server.press(1);
        server.quiet(50);
        std::int64_t next = now();
        for (size_t i = 1; i < row.size() && sent < moves; ++i, ++sent) {
            sleepUntil(next);
            const int x = left + row[i].first, y = top + row[i].second;
            const std::int64_t sentAt = now();
            server.moveTo(x, y);
            if (const auto shown = server.waitForWhite(x, y, MoveTimeoutNs))
                stroke.latenciesMs.push_back(double(*shown - sentAt) / 1e6);
            else
                ++stroke.missed;
            // A pad that never showed would cost a second a move.
            if (stroke.latenciesMs.empty() && stroke.missed >= 10)
                fail(program + " draws no chalk where the pointer moves");
            next = sentAt + MoveIntervalNs;
        }
        server.release(1);
    }
    Processes::stop(pid);
    return stroke;
}

struct Condition
{
    Stroke programs[2];
};

Condition measure(XServer &server, const std::string (&programs)[2], int rounds, int moves)
{
    Condition condition;
    for (int round = 0; round < rounds; ++round)
        for (int k = 0; k < 2; ++k) {
            const int which = round % 2 ? 1 - k : k;
            const Stroke stroke = draw(server, programs[which], which == 0, moves);
            Stroke &all = condition.programs[which];
            all.latenciesMs.insert(all.latenciesMs.end(), stroke.latenciesMs.begin(),
                                   stroke.latenciesMs.end());
            all.missed += stroke.missed;
        }
    return condition;
}

void report(const char *label, const Condition &condition, bool busy)
{
    const Stroke &app = condition.programs[0];
    const Stroke &pad = condition.programs[1];
    const double appMedian = Processes::median(app.latenciesMs);
    const double appP99 = Processes::percentile(app.latenciesMs, 0.99);
    const double padMedian = Processes::median(pad.latenciesMs);
    const double padP99 = Processes::percentile(pad.latenciesMs, 0.99);
    std::printf("  %-22s %6.2f / %6.2f ms   %6.2f / %6.2f ms   %5.2f   <= 1.1%s\n", label,
                appMedian, appP99, padMedian, padP99, appP99 / padP99,
                busy ? ", p99 < 16.7 ms" : "");
    if (app.missed || pad.missed)
        std::printf("  %-22s moves never shown within 1 s: cifrelia %d, scribble pad %d\n", "",
                    app.missed, pad.missed);
}

} // namespace

int main(int argc, char *argv[])
{
    int moves = 500;
    int rounds = 4;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--moves" && i + 1 < argc)
            moves = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--rounds" && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            args.push_back(arg);
    }
    Processes::begin("chalkbench");
    if (args.size() != 2)
        fail("usage: cifrelia-chalkbench [--moves N] [--rounds R] CIFRELIA SCRIBBLE_PAD");
    const std::string programs[2] = {args[0], args[1]};

    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    Condition idle, busy;
    {
        // The server stops at the end of this block, before the bench ends
        // what is left.
        XServer server;
        // One stroke each unmeasured, to bring the programs into memory.
        measure(server, programs, 1, 20);
        idle = measure(server, programs, rounds, moves);

        // Every core busy with other work: one loop a core, at the
        // programs' own priority.
        std::vector<pid_t> loops;
        for (long i = 0; i < cores; ++i)
            loops.push_back(Processes::spawn({"sh", "-c", "while :; do :; done"}, {}));
        busy = measure(server, programs, rounds, moves);
        for (const pid_t loop : loops)
            Processes::stop(loop);
    }

    std::printf(
        "Chalk latency (XTest move to the X server's DAMAGE report of the segment's pixels;\n"
        "a move every 8 ms, %d moves of each program in %d interleaved rounds)\n",
        moves * rounds, rounds);
    std::printf("  median / 99th percentile      cifrelia        scribble pad   p99 ratio  goal\n");
    report("idle machine", idle, false);
    char label[64];
    std::snprintf(label, sizeof label, "%ld cores kept busy", cores);
    report(label, busy, true);
    std::fflush(stdout);
    Processes::end();
    return 0;
}
