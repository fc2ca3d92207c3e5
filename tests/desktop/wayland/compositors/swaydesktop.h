// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "waylanddesktop.h"
#include "waylandpointer.h"

#include <QElapsedTimer>

// sway on wlroots' headless backend, run as an unprivileged user since it
// refuses to run as root, with swaybg painting every output in the
// desktop's colour. The pointer through wlroots' virtual pointer, pictures
// through grim. A second output of another scale is one more headless
// output, placed by the configuration.
class SwayDesktop : public WaylandDesktop
{
public:
    SwayDesktop() = default;
    ~SwayDesktop() override;

    QString name() const override { return QStringLiteral("sway"); }
    bool hasPointer() const override { return true; }
    bool hasProjector() const override { return true; }

protected:
    bool startCompositor(const Options &options, QString *error) override;
    void stopCompositor() override;
    void pointerMotion(const QPoint &global) override;
    void pointerButton(int button, bool pressed) override;
    QImage grab(const QRect &area, qreal scale) const override;

private:
    std::unique_ptr<QProcess> m_sway;
    QElapsedTimer m_lastInput;
    WaylandPointer m_pointer;
};
