// SPDX-License-Identifier: GPL-3.0-or-later
// What repainting the window costs, under callgrind, at the scale the
// toolkit is given (QT_SCALE_FACTOR): a full repaint of the start screen
// (the board and its four texts), the repaint that follows a click on the
// play label (the quiz screen's first, which makes the pad's and the
// toolbar's pictures), then a full repaint of the quiz screen (the board,
// the pad, the toolbar and the texts), each dumped by itself. The full
// repaints are the second of two, so that every picture and every text's
// image is already made. The offscreen platform keeps a display server's noise
// out of the count.
#include "form1.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <valgrind/callgrind.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!RUNNING_ON_VALGRIND)
        qFatal("cifrelia-repaintbench counts instructions under valgrind --tool=callgrind");

    Form1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        qFatal("the window was not exposed");
    QCoreApplication::processEvents();
    QWidget *play = form.findChild<QWidget *>(QStringLiteral("Label4"));
    QWidget *pad = form.findChild<QWidget *>(QStringLiteral("Picture1"));
    if (!play || !pad)
        qFatal("no play label or pad");

    form.repaint();
    CALLGRIND_ZERO_STATS;
    form.repaint();
    CALLGRIND_DUMP_STATS_AT("start screen");

    CALLGRIND_ZERO_STATS;
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                      play->mapTo(&form, play->rect().center()));
    QCoreApplication::processEvents();
    CALLGRIND_DUMP_STATS_AT("after play");
    if (!pad->isVisible())
        qFatal("the pad did not show");

    // Once unmeasured, so that the count is that of every later repaint.
    form.repaint();
    CALLGRIND_ZERO_STATS;
    form.repaint();
    CALLGRIND_DUMP_STATS_AT("full repaint");
    std::printf("device pixel ratio %.2f\n", form.devicePixelRatioF());
    return 0;
}
