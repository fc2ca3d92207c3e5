// SPDX-License-Identifier: GPL-3.0-or-later
#include "waylandlog.h"

#include <QFile>
#include <QRegularExpression>

#include <cstdint>
#include <ctime>

namespace {

// The library stamps 32 bits of the clock's microseconds.
constexpr double WrapMs = 4294967.296;

} // namespace

double WaylandLog::now()
{
    timespec time{};
    clock_gettime(CLOCK_REALTIME, &time);
    const auto us = std::uint32_t(time.tv_sec * 1000000LL + time.tv_nsec / 1000);
    return double(us / 1000) + double(us % 1000) / 1000;
}

double WaylandLog::span(double from, double to)
{
    double ms = to - from;
    if (ms < -WrapMs / 2)
        ms += WrapMs;
    else if (ms > WrapMs / 2)
        ms -= WrapMs;
    return ms;
}

namespace {

struct Traffic
{
    QList<WaylandLog::Press> presses;
    QList<WaylandLog::Motion> motions;
};

Traffic read(const QString &path)
{
    Traffic traffic;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return traffic;
    // [1234567.890]  wl_pointer@12.button(345, 678, 272, 1)
    // [1234567.990]  -> xdg_toplevel@20.move(wl_seat@5, 345)
    // and, from libwayland 1.23 on, with '#' before the id and the queue's
    // name (an event dropped for a destroyed object is marked discarded):
    // [1234567.890] {Default Queue} wl_pointer#12.button(345, 678, 272, 1)
    static const QRegularExpression line(QStringLiteral(
        R"(^\[\s*(\d+\.\d+)\]\s+(discarded\s+)?(?:\{[^}]*\}\s*)?(->\s+)?(\w+)[@#]\d+\.(\w+)\((.*)\)$)"));
    // A press is held until its move is asked for or it is released.
    bool held = false;
    int down = 0;
    while (!file.atEnd()) {
        const auto match = line.match(QString::fromLatin1(file.readLine()).trimmed());
        if (!match.hasMatch() || !match.capturedView(2).isEmpty())
            continue;
        const double stamp = match.captured(1).toDouble();
        const bool request = !match.capturedView(3).isEmpty();
        const QStringView interface = match.capturedView(4), message = match.capturedView(5);
        if (request) {
            if (held && interface == u"xdg_toplevel" && message == u"move") {
                traffic.presses.last().moveAsked = stamp;
                held = false;
            }
            continue;
        }
        if (interface != u"wl_pointer")
            continue;
        const QList<QStringView> arguments = match.capturedView(6).split(u", ");
        if (message == u"button") {
            held = arguments.size() == 4 && arguments.at(3) == u"1";
            if (held) {
                ++down;
                traffic.presses.append({stamp, -1, 0, -1});
            } else if (down > 0) {
                --down;
                if (!traffic.presses.isEmpty() && traffic.presses.last().released < 0)
                    traffic.presses.last().released = stamp;
            }
        } else if (message == u"motion" && arguments.size() == 3) {
            if (held)
                ++traffic.presses.last().motionsBefore;
            traffic.motions.append(
                {stamp, QPointF(arguments.at(1).toDouble(), arguments.at(2).toDouble()), down > 0});
        } else if (message == u"enter" && arguments.size() == 4) {
            // The pointer comes back (after a compositor's move, say) with
            // no button down, at the place enter gives.
            down = 0;
            traffic.motions.append(
                {stamp, QPointF(arguments.at(2).toDouble(), arguments.at(3).toDouble()), false});
        } else if (message == u"leave") {
            // The surface is told of no release it no longer has the pointer for.
            down = 0;
        }
    }
    return traffic;
}

} // namespace

QList<WaylandLog::Press> WaylandLog::presses(const QString &path)
{
    return read(path).presses;
}

QList<WaylandLog::Motion> WaylandLog::motions(const QString &path)
{
    return read(path).motions;
}
