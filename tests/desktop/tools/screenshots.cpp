// SPDX-License-Identifier: GPL-3.0-or-later
// The README's picture, taken from the real program on a real X server: the
// start screen and the first problem with its working in chalk on the pad,
// side by side, each cut to the board's silhouette on a transparent ground.
// Usage: cifrelia-screenshots <file.png>, with CIFRELIA_BINARY set.
#include "designgeometry.h"
#include "desktopfixture.h"
#include "outline.h"

#include <QGuiApplication>
#include <QList>
#include <QPainter>

#include <cstdio>

namespace {

using Stroke = QList<QPoint>;

// Digits and signs as a hand writes them in chalk, on a grid 4 wide and 6 high.
QList<Stroke> glyph(char c)
{
    switch (c) {
    case '1':
        return {{{1, 1}, {2, 0}, {2, 6}}};
    case '2':
        return {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {0, 6}, {4, 6}}};
    case '4':
        return {{{3, 6}, {3, 0}, {0, 4}, {4, 4}}};
    case '5':
        return {{{4, 0}, {0, 0}, {0, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {0, 6}}};
    case '7':
        return {{{0, 0}, {4, 0}, {1, 6}}};
    case '9':
        return {{{4, 2}, {3, 3}, {1, 3}, {0, 2}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 6}}};
    case ',':
        return {{{0, 5}, {0, 7}}};
    case 'x':
        return {{{0, 2}, {3, 6}}, {{3, 2}, {0, 6}}};
    case '-':
        return {{{0, 3}, {3, 3}}};
    case '=':
        return {{{0, 2}, {3, 2}}, {{0, 4}, {3, 4}}};
    default:
        return {};
    }
}

// Writes a line of text in chalk, from a point in root coordinates.
void write(DesktopFixture &desktop, const QPoint &origin, const char *text, int unit)
{
    int x = 0;
    for (const char *c = text; *c; ++c) {
        for (const Stroke &stroke : glyph(*c)) {
            const auto at = [&](const QPoint &p) { return origin + QPoint(x, 0) + p * unit; };
            desktop.moveTo(at(stroke.first()));
            // Each event handled before the next, as a hand's are.
            desktop.settle(30);
            desktop.press(1);
            desktop.settle(30);
            for (qsizetype i = 1; i < stroke.size(); ++i)
                for (int step = 1; step <= 4; ++step) {
                    desktop.moveTo(at(stroke[i - 1]) +
                                   (at(stroke[i]) - at(stroke[i - 1])) * step / 4);
                    desktop.settle(10);
                }
            desktop.release(1);
        }
        x += (*c == ',' ? 2 : 6) * unit;
    }
}

// The window's pixels inside the silhouette, transparent outside it.
QImage cutOut(const QImage &window)
{
    QImage cut(window.size(), QImage::Format_ARGB32);
    cut.fill(Qt::transparent);
    QPainter painter(&cut);
    painter.setClipRegion(Outline::BuildOutlineRegion(1.0f, 1.0f, 0, 0, 15.0, 15.0));
    painter.drawImage(0, 0, window);
    return cut;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: cifrelia-screenshots <file.png>\n");
        return 2;
    }
    DesktopFixture desktop;
    if (!desktop.start() || !desktop.launch()) {
        std::fprintf(stderr, "cifrelia-screenshots: %s\n", qPrintable(desktop.errorString()));
        return 1;
    }
    const QPoint window = desktop.windowGeometry().topLeft();
    const QImage start = cutOut(desktop.captureWindow());

    desktop.click(window + DesignGeometry::centre("Label4"));
    desktop.settle(300);
    // Problem 1's working: four times 1,75 Euros is 7, and 9 less 7 leaves 2.
    const QPoint pad = window + DesignGeometry::inWindow("Picture1").topLeft();
    write(desktop, pad + QPoint(60, 40), "4 x 1,75 = 7", 5);
    write(desktop, pad + QPoint(60, 110), "9 - 7 = 2", 5);
    desktop.settle(300);
    const QImage problem = cutOut(desktop.captureWindow());

    const int gap = 16;
    QImage picture(start.width() + gap + problem.width(), start.height(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.drawImage(0, 0, start);
        painter.drawImage(start.width() + gap, 0, problem);
    }
    if (!picture.save(QString::fromLocal8Bit(argv[1]), "PNG", 0)) {
        std::fprintf(stderr, "cifrelia-screenshots: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
