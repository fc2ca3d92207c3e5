// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "designlook.h"
#include "pixelcolours.h"

#include <QImage>
#include <QRect>
#include <QString>

// The design's colours of the texts and the chalk found on a picture of
// the window, on any desktop: how many pixels of an area are near them,
// and what a failure says of that area.
namespace DesignColours {

inline int textPixels(const QImage &image, const QRect &area)
{
    return PixelColours::count(image, DesignLook::TextColour, area);
}

inline int chalkPixels(const QImage &image, const QRect &area)
{
    return PixelColours::count(image, DesignLook::ChalkColour, area);
}

// "12 pixels of the text colour #ffffff in the play label (commonest
// colours there: ...)": the colour looked for, where, and what was there.
inline QString textFound(const QImage &image, const QRect &area, const QString &areaName)
{
    return PixelColours::found(image, DesignLook::TextColour, QStringLiteral("text"), areaName,
                               area);
}

inline QString chalkFound(const QImage &image, const QRect &area, const QString &areaName)
{
    return PixelColours::found(image, DesignLook::ChalkColour, QStringLiteral("chalk"), areaName,
                               area);
}

} // namespace DesignColours
