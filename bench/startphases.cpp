// SPDX-License-Identifier: GPL-3.0-or-later
// Cifrelia's own start, one phase at a time: the steps of its main(), with
// the fonts that building the window fetches taken first on their own, so
// that each shows its cost. Each phase's end goes to standard output as
// "phase <name> <CLOCK_MONOTONIC ns>"; the start-up bench adds the moment it
// started the process and the moment the first frame reached the X server.
//
// Once the first frame is out, it times how long each picture, pointer and
// the icon take to be made ready from the pixels stored in the program, as
// the window makes them: "picture <name> <width>x<height> <ns>".
#include "artwork.h"
#include "comicfont.h"
#include "form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <ctime>

namespace {

void mark(const char *phase)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("phase %s %lld\n", phase,
                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
}

// Times make(), which returns the size of what it made ready.
template <typename Make> void timePicture(const char *name, Make make)
{
    QElapsedTimer timer;
    timer.start();
    const QSize size = make();
    const qint64 elapsed = timer.nsecsElapsed();
    std::printf("picture %s %dx%d %lld\n", name, size.width(), size.height(),
                static_cast<long long>(elapsed));
}

void timePictures()
{
    // At 96 dpi, as the bench's X server has it: 15 twips per pixel.
    const auto picture = [](Artwork::Picture which) {
        return [which] { return Artwork::picture(which, 15.0, 15.0, 1.0).size(); };
    };
    timePicture("board", picture(Artwork::Picture::Board));
    timePicture("toolbar", picture(Artwork::Picture::Toolbar));
    timePicture("pad", picture(Artwork::Picture::Pad));
    timePicture("hand", [] { return Artwork::handCursor().pixmap().size(); });
    timePicture("chalk", [] { return Artwork::chalkCursor().pixmap().size(); });
    timePicture("icon", [] { return Artwork::windowIcon().pixmap(QSize(32, 32)).size(); });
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
