// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "waylanddesktop.h"

// weston on its headless backend with the desktop shell and no panel.
// Pictures through weston-screenshooter, which it allows in debug mode.
// Its headless backend has no seat a client could drive, so it serves the
// look only, at scale 1.
class WestonDesktop : public WaylandDesktop
{
public:
    WestonDesktop() = default;
    ~WestonDesktop() override;

    QString name() const override { return QStringLiteral("weston"); }
    bool hasPointer() const override { return false; }

protected:
    bool startCompositor(const Options &options, QString *error) override;
    void stopCompositor() override;
    QImage grab(const QRect &area, qreal scale) const override;

private:
    std::unique_ptr<QProcess> m_weston;
};
