// SPDX-License-Identifier: GPL-3.0-or-later
// Cifrelia's own start, one phase at a time: the steps of its main(), with
// the fonts that building the window fetches taken first on their own, so
// that each shows its cost. Each phase's end goes to standard output as
// "phase <name> <CLOCK_MONOTONIC ns>"; the start-up bench adds the moment it
// started the process and the moment the first frame reached the X server.
//
// Once the first frame is out, it times each picture of the resources: a
// load through QPixmap, which is quick when the window had already loaded
// it, and a fresh decode, as "picture <name> <width>x<height> <load ns>
// <decode ns>".
#include "comicfont.h"
#include "form1.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>

namespace {

void mark(const char *phase)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("phase %s %lld\n", phase, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
}

void timePictures()
{
    QDirIterator it(QStringLiteral(":/"), {QStringLiteral("*.png"), QStringLiteral("*.xpm")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(QLatin1String(":/qt-project.org")))
            continue;
        QElapsedTimer timer;
        timer.start();
        const QPixmap loaded(path);
        const qint64 load = timer.nsecsElapsed();
        timer.restart();
        const QImage decoded(path);
        const qint64 decode = timer.nsecsElapsed();
        std::printf("picture %s %dx%d %lld %lld\n", qPrintable(QFileInfo(path).fileName()), decoded.width(),
                    decoded.height(), static_cast<long long>(load), static_cast<long long>(decode));
    }
    std::fflush(stdout);
}

// Marks the first expose of the window: the X server has mapped it and
// asks for its contents. The pictures are timed a little later, well after
// the first frame.
class ExposeWatch : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            mark("exposed");
            watched->removeEventFilter(this);
            QTimer::singleShot(100, &timePictures);
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    mark("main");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("cifrelia"));
    QApplication::setApplicationDisplayName(QStringLiteral("Cifrelia"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.cifrelia.Cifrelia"));
    mark("toolkit");

    // The system's font database, which choosing the typeface reads first.
    QFontDatabase::families();
    mark("fontdatabase");
    ComicFont::family();
    mark("comicfont");

    Form1 form;
    mark("window");

    ExposeWatch watch;
    form.show();
    mark("shown");
    if (QWindow *window = form.windowHandle())
        window->installEventFilter(&watch);
    return QApplication::exec();
}
