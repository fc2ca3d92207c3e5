// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wlrootsdesktop.h"

// sway, with swaybg painting every output in the desktop's colour. A second
// output of another scale is one more headless output, placed by the
// configuration.
class SwayDesktop : public WlrootsDesktop
{
public:
    SwayDesktop() = default;
    ~SwayDesktop() override;

    QString name() const override { return QStringLiteral("sway"); }
    bool hasPointer() const override { return true; }
    bool hasProjector() const override { return true; }

protected:
    bool startCompositor(const Options &options, QString *error) override;
    QImage grab(const QRect &area, qreal scale) const override;
};
