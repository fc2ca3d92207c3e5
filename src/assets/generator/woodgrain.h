// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QRgb>

#include <cstdint>

// Dark-brown wood with a mottled grain, from a fixed seed: every build
// draws the same pixels. Only arithmetic on doubles and integers is used
// (no library functions such as sin or pow), so the pixels do not depend on
// the maths library either.
class WoodGrain
{
public:
    // Which way the grain runs: along the board for the ledge and the feet,
    // downwards for the legs.
    enum class Grain { Across, Down };

    explicit WoodGrain(std::uint64_t seed);

    // The wood's shades, darkest first.
    static QList<QRgb> shades();

    // Fills area with wood. The lit edge is the top (Across) or the left
    // (Down); the opposite edge lies in shadow. shadowRows darken the first
    // rows under something that overhangs the piece, as the ledge does over
    // the legs.
    void fill(QImage &image, const QRect &area, Grain grain, int shadowRows = 0) const;

private:
    double hash(std::int64_t x, std::int64_t y, std::uint64_t layer) const;
    double noise(double u, double v, std::uint64_t layer) const;

    std::uint64_t m_seed;
};
