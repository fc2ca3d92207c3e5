// SPDX-License-Identifier: GPL-3.0-or-later
// Where a flick's time goes on a Wayland compositor: the program runs with
// the Wayland library's own log (WAYLAND_DEBUG=client), which stamps every
// event it hands on and every request it sends. For each flick (press, four
// jumps of 20 x 10 every 8 ms, release) this prints how long the press took
// to reach the program, how long the program took from the press to its
// move request, how many motions it was handed in between, and how far the
// board went.
//
//   cifrelia-movelatency <compositor> [flicks]
//
// With CIFRELIA_BINARY and CIFRELIA_BACKDROP set, as for the desktop tests.
#include "waylanddesktop.h"
#include "waylandlog.h"

#include <QCoreApplication>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const QPoint BareBoard(300, 60);

struct Flick
{
    double pressSent = 0;
    QPoint moved;
};

double percentile(QList<double> values, double p)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(std::min<qsizetype>(values.size() - 1, qsizetype(p * values.size())));
}

void summary(const char *what, const QList<double> &values)
{
    std::printf("%-28s n %3lld  median %8.3f  p99 %8.3f  max %8.3f ms\n", what,
                static_cast<long long>(values.size()), percentile(values, 0.5),
                percentile(values, 0.99), percentile(values, 1.0));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: cifrelia-movelatency <compositor> [flicks]\n");
        return 2;
    }
    const int flicks = args.size() > 2 ? args.at(2).toInt() : 40;
    auto desktop = WaylandDesktop::create(args.at(1));
    if (!desktop || !desktop->hasPointer()) {
        std::fprintf(stderr, "no test pointer for %s\n", qPrintable(args.at(1)));
        return 2;
    }
    if (!desktop->start()) {
        std::fprintf(stderr, "%s\n", qPrintable(desktop->errorString()));
        return 1;
    }

    // The program's errors, and with them the library's log, go to a file
    // of their own.
    QTemporaryFile log;
    if (!log.open())
        return 1;
    if (!desktop->launch({QStringLiteral("WAYLAND_DEBUG=client")}, log.fileName())) {
        std::fprintf(stderr, "%s\n", qPrintable(desktop->errorString()));
        return 1;
    }

    QList<Flick> done;
    for (int i = 0; i < flicks; ++i) {
        const QRect before = WaylandDesktop::windowOf(desktop->boardGeometry());
        if (before.isNull())
            break;
        // Back and forth, so that the board stays on the screen.
        const QPoint step = i % 2 ? QPoint(-20, -10) : QPoint(20, 10);
        const QPoint from = before.topLeft() + BareBoard;
        desktop->moveTo(from);
        desktop->settle(50);
        Flick flick;
        flick.pressSent = WaylandLog::now();
        desktop->press(1);
        for (int j = 1; j <= 4; ++j) {
            desktop->settle(8);
            desktop->moveTo(from + step * j);
        }
        desktop->settle(8);
        desktop->release(1);
        desktop->settle(300);
        flick.moved =
            WaylandDesktop::windowOf(desktop->boardGeometry()).topLeft() - before.topLeft();
        done.append(flick);
    }
    desktop->stop();

    const QList<WaylandLog::Press> presses = WaylandLog::presses(log.fileName());
    if (presses.size() != done.size()) {
        std::fprintf(stderr, "%lld presses in the log for %lld flicks\n",
                     static_cast<long long>(presses.size()), static_cast<long long>(done.size()));
        return 1;
    }
    QList<double> delivery, reaction;
    int noMove = 0, whole = 0, motionsSeen = 0;
    for (qsizetype i = 0; i < done.size(); ++i) {
        const Flick &flick = done.at(i);
        const WaylandLog::Press &press = presses.at(i);
        delivery.append(WaylandLog::span(flick.pressSent, press.seen));
        if (press.moveAsked < 0)
            ++noMove;
        else
            reaction.append(press.moveDelay());
        motionsSeen += press.motionsBefore > 0;
        const bool full = std::abs(flick.moved.x()) == 80 && std::abs(flick.moved.y()) == 40;
        whole += full;
        std::printf("flick %2lld: press seen %+8.3f ms, move asked %+8.3f ms after it, "
                    "%d motion(s) before, moved (%d, %d)\n",
                    static_cast<long long>(i), WaylandLog::span(flick.pressSent, press.seen),
                    press.moveDelay(), press.motionsBefore, flick.moved.x(), flick.moved.y());
    }
    double load[3] = {};
    getloadavg(load, 3);
    std::printf("%s, %lld flicks, load average %.2f %.2f %.2f\n", qPrintable(args.at(1)),
                static_cast<long long>(done.size()), load[0], load[1], load[2]);
    summary("press sent to press seen", delivery);
    summary("press seen to move asked", reaction);
    std::printf("no move asked %d, motions before the move %d, moved the whole way %d of %lld\n",
                noMove, motionsSeen, whole, static_cast<long long>(done.size()));
    return 0;
}
