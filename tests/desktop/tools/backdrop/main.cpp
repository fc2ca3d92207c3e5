// SPDX-License-Identifier: GPL-3.0-or-later
#include "backdropwindow.h"

#include <QApplication>

#include <QRegion>
#include <QWindow>

// With --hole, a small window in the probe colour of WaylandDesktop instead,
// whose input region leaves out a square at its centre: a click there shows
// whether the compositor passes it on to the window behind.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool hole = app.arguments().contains(QStringLiteral("--hole"));
    QGuiApplication::setDesktopFileName(hole ? QStringLiteral("cifrelia-hole")
                                             : QStringLiteral("cifrelia-backdrop"));
    // The desktop's colour of WaylandDesktop, or its probe colour.
    BackdropWindow window(hole ? 0xff00ff00 : 0xffff00ff);
    if (!hole) {
        window.showMaximized();
        return app.exec();
    }
    const QSize size(200, 120);
    window.setFixedSize(size);
    window.show();
    // The window's input region only; it paints the whole of itself.
    window.windowHandle()->setMask(QRegion(QRect(QPoint(), size)) -
                                   QRegion(QRect(QPoint(80, 40), QSize(40, 40))));
    return app.exec();
}
