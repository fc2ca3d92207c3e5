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

// Reads the wall clock in the log's own unit, so a time taken here can be compared with a logged
// stamp. The cast keeps the low 32 bits of the microseconds: 1234567890 becomes 1234567.890, and
// the result starts again from 0 after 4294967.295.
double WaylandLog::now()
{
    timespec time{};
    clock_gettime(CLOCK_REALTIME, &time);
    const auto us = std::uint32_t(time.tv_sec * 1000000LL + time.tv_nsec / 1000);
    return double(us / 1000) + double(us % 1000) / 1000;
}

double WaylandLog::span(double from, double to)
{
    // A difference beyond half the range means the clock wrapped between the two times: from
    // 4294967.000 to 0.500 gives -4294966.5, corrected to 0.796. Real spans must therefore stay
    // under about 35 minutes.
    double ms = to - from;
    if (ms < -WrapMs / 2)
        ms += WrapMs;
    else if (ms > WrapMs / 2)
        ms -= WrapMs;
    return ms;
}

QList<WaylandLog::Press> WaylandLog::presses(const QString &path)
{
    QList<Press> found;
    QFile file(path);
    // An unreadable log gives the same empty list as one without presses.
    if (!file.open(QIODevice::ReadOnly))
        return found;
    // [1234567.890]  wl_pointer@12.button(345, 678, 272, 1)
    // [1234567.990]  -> xdg_toplevel@20.move(wl_seat@5, 345)
    // and, from libwayland 1.23 on, with '#' before the id and the queue's
    // name (an event dropped for a destroyed object is marked discarded):
    // [1234567.890] {Default Queue} wl_pointer#12.button(345, 678, 272, 1)
    static const QRegularExpression line(QStringLiteral(
        R"(^\[\s*(\d+\.\d+)\]\s+(discarded\s+)?(?:\{[^}]*\}\s*)?(->\s+)?(\w+)[@#]\d+\.(\w+)\((.*)\)$)"));
    bool held = false;
    while (!file.atEnd()) {
        const auto match = line.match(QString::fromLatin1(file.readLine()).trimmed());
        if (!match.hasMatch() || !match.capturedView(2).isEmpty())
            continue;
        const bool request = !match.capturedView(3).isEmpty();
        const QStringView interface = match.capturedView(4), message = match.capturedView(5);
        if (request) {
            // held is set only once a press has been appended, so found.last() exists here and
            // below.
            if (held && interface == u"xdg_toplevel" && message == u"move") {
                found.last().moveAsked = match.captured(1).toDouble();
                held = false;
            }
            continue;
        }
        if (interface != u"wl_pointer")
            continue;
        if (message == u"button") {
            // The last argument is the button's state; a release clears held, so later motions and
            // moves count for no press.
            held = match.capturedView(6).endsWith(u", 1");
            if (held)
                found.append({match.captured(1).toDouble(), -1, 0});
        } else if (message == u"motion" && held) {
            ++found.last().motionsBefore;
        }
    }
    return found;
}
