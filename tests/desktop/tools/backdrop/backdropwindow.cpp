// SPDX-License-Identifier: GPL-3.0-or-later
#include "backdropwindow.h"

#include <QMouseEvent>

#include <cstdio>

// Fills a frameless window with one colour through its palette and prints each mouse press.
BackdropWindow::BackdropWindow(QRgb colour)
{
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("backdrop"));
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(colour));
    setPalette(palette);
    setAutoFillBackground(true);
}

void BackdropWindow::mousePressEvent(QMouseEvent *event)
{
    std::printf("press %d\n", int(event->button()));
    // Output to a pipe is buffered, so a reader would otherwise see presses late.
    std::fflush(stdout);
}
