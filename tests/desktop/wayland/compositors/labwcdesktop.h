// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "waylanddesktop.h"
#include "waylandpointer.h"

// labwc, Raspberry Pi OS's desktop, on wlroots' headless backend, run as an
// unprivileged user as on a real desktop, with swaybg painting the output in
// the desktop's colour. The pointer through wlroots' virtual pointer,
// pictures through grim. The headless output draws the pointer into its
// pictures: labwc's own cursors are blank, and the program's own (the
// chalk) is kept off them by moving the pointer to the desktop's far corner
// while a picture is taken.
class LabwcDesktop : public WaylandDesktop
{
public:
    LabwcDesktop() = default;
    ~LabwcDesktop() override;

    QString name() const override { return QStringLiteral("labwc"); }
    bool hasPointer() const override { return true; }

protected:
    bool startCompositor(const Options &options, QString *error) override;
    void stopCompositor() override;
    void pointerMotion(const QPoint &global) override;
    void pointerButton(int button, bool pressed) override;
    QImage grab(const QRect &area, qreal scale) const override;

private:
    bool writeBlankCursors(QString *error) const;

    std::unique_ptr<QProcess> m_labwc;
    // Moved aside while a picture is taken, and back.
    mutable WaylandPointer m_pointer;
    mutable QPoint m_pointerAt;
};
