// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wlrootsdesktop.h"

// labwc, Raspberry Pi OS's desktop, with swaybg painting the output in the
// desktop's colour. The headless output draws the pointer into its
// pictures: labwc's own cursors are blank, and the program's own (the
// chalk) is kept off them by moving the pointer to the desktop's far corner
// while a picture is taken.
class LabwcDesktop : public WlrootsDesktop
{
public:
    LabwcDesktop() = default;
    ~LabwcDesktop() override;

    QString name() const override { return QStringLiteral("labwc"); }
    bool hasPointer() const override { return true; }

protected:
    bool startCompositor(const Options &options, QString *error) override;
    QImage grab(const QRect &area, qreal scale) const override;

private:
    bool writeBlankCursors(QString *error) const;
};
