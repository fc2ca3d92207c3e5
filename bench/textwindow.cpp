// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for start-up of a program that shows text: the bare window
// again, with one line of text in the toolkit's default font drawn over its
// flat colour. Over the bare window it pays what any Qt program pays to
// show a word: the system's font database read through fontconfig, one
// font opened at one size, and its glyphs drawn.
//
// Built a second time with TEXT_POINT_SIZE=20 (cifrelia-textwindow20): the
// same line at 20 points, the size of the window's buttons. From a scale of
// 3 up its glyphs are past the toolkit's glyph cache (64 pixels) and drawn
// as outlines, which the default font's are not.

#include "colours.h"
#include "programplaces.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class TextWindow : public QWidget
{
public:
    TextWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setWindowTitle(QStringLiteral("Text"));
        setFixedSize(ProgramPlaces::window().size());
        move(ProgramPlaces::window().topLeft());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(Colours::Board));
#ifdef TEXT_POINT_SIZE
        QFont font = painter.font();
        font.setPointSize(TEXT_POINT_SIZE);
        painter.setFont(font);
#endif
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("¡Piensa y calcula!"));
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TextWindow window;
    window.show();
    return QApplication::exec();
}
