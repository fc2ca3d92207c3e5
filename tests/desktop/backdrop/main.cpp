// SPDX-License-Identifier: GPL-3.0-or-later
#include "backdropwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("cifrelia-backdrop"));
    // The desktop's colour of WaylandDesktop.
    BackdropWindow window(0xffff00ff);
    window.showMaximized();
    return app.exec();
}
