// SPDX-License-Identifier: GPL-3.0-or-later
#include "woodgrain.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int ShadeCount = 60;

std::uint64_t splitMix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

double smooth(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

// Close to t to the power 1.35, without the maths library.
double greenCurve(double t)
{
    return 0.68 * t + 0.32 * t * t * t;
}

} // namespace

WoodGrain::WoodGrain(std::uint64_t seed) : m_seed(seed) {}

QList<QRgb> WoodGrain::shades()
{
    // From (41, 16, 0) to (140, 82, 24). Green lags behind red and blue
    // shows only in the lightest shades, which keeps the wood a warm dark
    // brown rather than a grey one.
    QList<QRgb> list;
    for (int i = 0; i < ShadeCount; ++i) {
        const double t = double(i) / (ShadeCount - 1);
        const double b = std::clamp((t - 0.7) / 0.3, 0.0, 1.0);
        list.append(qRgb(int(std::lround(41.0 + 99.0 * t)),
                         int(std::lround(16.0 + 66.0 * greenCurve(t))),
                         int(std::lround(24.0 * b * b))));
    }
    return list;
}

double WoodGrain::hash(std::int64_t x, std::int64_t y, std::uint64_t layer) const
{
    std::uint64_t h = splitMix(m_seed ^ (layer * 0xD1B54A32D192ED03ull));
    h = splitMix(h ^ std::uint64_t(x));
    h = splitMix(h ^ std::uint64_t(y));
    return double(h >> 11) / double(1ull << 53);
}

double WoodGrain::noise(double u, double v, std::uint64_t layer) const
{
    const double fu = std::floor(u);
    const double fv = std::floor(v);
    const auto iu = std::int64_t(fu);
    const auto iv = std::int64_t(fv);
    const double su = smooth(u - fu);
    const double sv = smooth(v - fv);
    const double top = hash(iu, iv, layer) + (hash(iu + 1, iv, layer) - hash(iu, iv, layer)) * su;
    const double bottom =
        hash(iu, iv + 1, layer) + (hash(iu + 1, iv + 1, layer) - hash(iu, iv + 1, layer)) * su;
    return top + (bottom - top) * sv;
}

void WoodGrain::fill(QImage &image, const QRect &area, Grain grain, int shadowRows) const
{
    const QList<QRgb> palette = shades();
    const bool across = grain == Grain::Across;
    const int span = across ? area.height() : area.width();

    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // u runs along the grain, v across it; both in the picture's
            // own coordinates, so that no two pieces share a pattern.
            const double u = across ? x : y;
            const double v = across ? y : x;
            const int edge = across ? y - area.top() : x - area.left();

            // Growth rings: lines across the piece that wander slowly.
            const double ring = v + 2.4 * noise(u / 47.0, 0.5, 1) + 1.1 * noise(u / 13.0, 3.5, 2) +
                                0.35 * noise(u / 4.0, v / 3.0, 3);
            const double phase = ring / 4.7 - std::floor(ring / 4.7);
            const double line = phase < 0.28 ? 1.0 - phase / 0.28 : 0.0;

            // Mottling: soft patches stretched along the grain.
            const double mottle =
                0.6 * noise(u / 17.0, v / 3.0, 4) + 0.4 * noise(u / 6.0, v / 1.6, 5);
            const double speck = hash(x, y, 6);

            double t = 0.6 + 0.46 * (mottle - 0.5) - 0.3 * line * line + 0.16 * (speck - 0.5);

            // Light from above and from the left: a bevel on the lit edge,
            // shadow on the far one.
            if (edge == 0)
                t += 0.26;
            else if (edge == 1)
                t += 0.1;
            else if (edge == span - 1)
                t -= 0.16;
            else if (edge == span - 2)
                t -= 0.06;

            const int below = y - area.top();
            if (below < shadowRows)
                t -= 0.18 * double(shadowRows - below) / shadowRows;

            const int shade = int(std::lround(std::clamp(t, 0.0, 1.0) * (ShadeCount - 1)));
            image.setPixel(x, y, palette.at(shade));
        }
    }
}
