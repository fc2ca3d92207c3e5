// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's pictures, pointers and icon into the folder given on
// the command line: as the pixels the program carries (storedimages.cpp),
// and as PNGs to look at and for the icon theme. Runs at build time, on the
// build machine.
#include "boardpicture.h"
#include "colours.h"
#include "iconfile.h"
#include "pixelmap.h"
#include "pixelsource.h"
#include "toolbarstrip.h"

#include "chalk.xpm"
#include "hand.xpm"
#include "icon.xpm"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

QString outputDir;
PixelSource program;

[[noreturn]] void cannotWrite(const QString &path)
{
    std::fprintf(stderr, "cifrelia_artgen: cannot write %s\n", qPrintable(path));
    std::exit(EXIT_FAILURE);
}

void save(const QImage &image, const QString &name)
{
    const QString path = outputDir + QLatin1Char('/') + name;
    // Palette PNGs: a fraction of the size.
    if (!PixelMap::indexed(image).save(path, "PNG"))
        cannotWrite(path);
}

// Into the program, and beside it as a PNG.
void store(const QImage &image, const char *name, const QString &fileName)
{
    program.add(name, image);
    save(image, fileName);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: cifrelia_artgen OUTPUT-DIRECTORY\n");
        return EXIT_FAILURE;
    }
    outputDir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(outputDir)) {
        std::fprintf(stderr, "cifrelia_artgen: cannot create %s\n", argv[1]);
        return EXIT_FAILURE;
    }

    store(BoardPicture::draw(), "Board", QStringLiteral("board.png"));
    store(ToolbarStrip::draw(), "Toolbar", QStringLiteral("toolbar.png"));

    // The pad is a piece of the board, a little larger than the pad itself.
    QImage pad(620, 314, QImage::Format_ARGB32);
    pad.fill(Colours::Board);
    store(pad, "Pad", QStringLiteral("pad.png"));

    const QImage icon = PixelMap::fromXpm(icon_xpm);
    store(icon, "Icon", QStringLiteral("icon.png"));
    // Windows' icon holds every size itself, the pixels kept whole.
    IconFile windowsIcon;
    windowsIcon.add(icon);
    for (const int size : {64, 128, 256}) {
        const QImage enlarged = PixelMap::enlarged(icon, size / icon.width());
        save(enlarged, QStringLiteral("icon-%1.png").arg(size));
        windowsIcon.add(enlarged);
    }
    const QString iconPath = outputDir + QStringLiteral("/icon.ico");
    QFile iconFile(iconPath);
    if (!iconFile.open(QIODevice::WriteOnly) || iconFile.write(windowsIcon.bytes()) < 0)
        cannotWrite(iconPath);

    store(PixelMap::fromXpm(hand_xpm), "Hand", QStringLiteral("hand.png"));
    store(PixelMap::fromXpm(chalk_xpm), "Chalk", QStringLiteral("chalk.png"));

    const QString source = outputDir + QStringLiteral("/storedimages.cpp");
    if (!program.write(source))
        cannotWrite(source);
    return EXIT_SUCCESS;
}
