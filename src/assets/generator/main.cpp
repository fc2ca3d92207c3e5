// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's pictures, pointers and icon into the folder given on
// the command line. Runs at build time, on the build machine.
#include "boardpicture.h"
#include "colours.h"
#include "pixelmap.h"
#include "toolbarstrip.h"

#include "chalk.xpm"
#include "hand.xpm"
#include "icon.xpm"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

QString outputDir;

void save(const QImage &image, const QString &name)
{
    const QString path = outputDir + QLatin1Char('/') + name;
    // Palette PNGs: a fraction of the size, and quick to decode at start.
    if (!PixelMap::indexed(image).save(path, "PNG")) {
        std::fprintf(stderr, "cifrelia_artgen: cannot write %s\n", qPrintable(path));
        std::exit(EXIT_FAILURE);
    }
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

    save(BoardPicture::draw(), QStringLiteral("board.png"));
    save(ToolbarStrip::draw(), QStringLiteral("toolbar.png"));

    // The pad is a piece of the board, a little larger than the pad itself.
    QImage pad(620, 314, QImage::Format_ARGB32);
    pad.fill(Colours::Board);
    save(pad, QStringLiteral("pad.png"));

    const QImage icon = PixelMap::fromXpm(icon_xpm);
    save(icon, QStringLiteral("icon.png"));
    for (const int size : {64, 128, 256})
        save(PixelMap::enlarged(icon, size / icon.width()), QStringLiteral("icon-%1.png").arg(size));

    save(PixelMap::fromXpm(hand_xpm), QStringLiteral("hand.png"));
    save(PixelMap::fromXpm(chalk_xpm), QStringLiteral("chalk.png"));
    return EXIT_SUCCESS;
}
