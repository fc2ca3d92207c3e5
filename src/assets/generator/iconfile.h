// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// A Windows icon file (.ico) holding the icon at several sizes, each as a
// PNG, as Windows reads them since Vista: what Explorer, the taskbar and the
// Start menu show of the program.
class IconFile
{
public:
    // Each image square, 256 pixels at most.
    void add(const QImage &image);
    QByteArray bytes() const;

private:
    QList<QImage> m_images;
};
