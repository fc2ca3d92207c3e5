// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "waylanddesktop.h"
#include "waylandpointer.h"

// KDE's kwin_wayland on its virtual backend, in a D-Bus session of its own.
// The pointer through KDE's fake input, pictures through its screenshot
// service; both are open to any client only when the environment says so.
// kwin paints no desktop of its own (Plasma's shell would): the backdrop
// window is the desktop here.
class KWinDesktop : public WaylandDesktop
{
public:
    KWinDesktop() = default;
    ~KWinDesktop() override;

    QString name() const override { return QStringLiteral("kwin_wayland"); }
    bool hasPointer() const override { return true; }

protected:
    bool startCompositor(const Options &options, QString *error) override;
    void stopCompositor() override;
    void pointerMotion(const QPoint &global) override;
    void pointerButton(int button, bool pressed) override;
    QImage grab(const QRect &area, qreal scale) const override;

private:
    std::unique_ptr<QProcess> m_kwin;
    WaylandPointer m_pointer;
};
