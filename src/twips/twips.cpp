// SPDX-License-Identifier: GPL-3.0-or-later
#include "twips.h"

#include <cmath>
#include <limits>

namespace Twips {

std::int32_t roundToInt32(double value)
{
    // Not-a-number fails both range tests below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(value))
        return 0;
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    if (value <= low)
        return std::numeric_limits<std::int32_t>::min();
    if (value >= high)
        return std::numeric_limits<std::int32_t>::max();
    // nearbyint follows the current rounding mode, which is to-nearest-even
    // unless someone changed it; do not depend on that.
    const double down = std::floor(value);
    const double fraction = value - down;
    double result = down;
    // fmod keeps the sign, so an odd negative gives -1 and the test is against 0: -2.5 has down -3
    // and goes up to -2, while 2.5 has down 2 and stays.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(down, 2.0) != 0.0))
        result = down + 1.0;
    return static_cast<std::int32_t>(result);
}

double usablePerPixel(double twipsPerPixel)
{
    if (!std::isfinite(twipsPerPixel) || twipsPerPixel <= 0.0)
        return DesignPerPixel;
    return twipsPerPixel;
}

double perPixel(double dotsPerInch)
{
    if (!std::isfinite(dotsPerInch) || dotsPerInch <= 0.0)
        return DesignPerPixel;
    // A tiny positive density can overflow the quotient to infinity, so the result is checked too;
    // 96 gives 15.
    return usablePerPixel(1440.0 / dotsPerInch);
}

std::int32_t toPixels(double twips, double twipsPerPixel)
{
    // Expects a divisor that is already usable, such as perPixel returns.
    return roundToInt32(twips / twipsPerPixel);
}

} // namespace Twips
