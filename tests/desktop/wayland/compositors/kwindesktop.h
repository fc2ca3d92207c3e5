// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktopfixture.h"
#include "waylanddesktop.h"
#include "waylandpointer.h"

// KDE's kwin_wayland in a D-Bus session of its own, on its virtual backend
// with pictures through its screenshot service where it has one; where it
// has none (Plasma 6 without a render node), drawing its output into a
// window on a private X server whose screen gives the pictures. The pointer
// through KDE's fake input. Both services are open to any client only when
// the environment says so. kwin paints no desktop of its own (Plasma's
// shell would): the backdrop window is the desktop here.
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
    bool startKWin(const QProcessEnvironment &env, const QString &log, const QStringList &backend,
                   QString *error);
    // Whether the running kwin has its screenshot effect.
    bool screenshotsSupported() const;
    bool connectPointer(const Options &options, QString *error);

    DesktopFixture m_x11;
    bool m_windowed = false;
    std::unique_ptr<QProcess> m_kwin;
    WaylandPointer m_pointer;
};
