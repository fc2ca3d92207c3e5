// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for start-up: the least a Qt Widgets program does to put a
// window on the screen. A frameless top-level window of Cifrelia's size and
// place that paints one flat colour, and nothing else: no fonts, no
// pictures, no child widgets.
#include "colours.h"
#include "programplaces.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class BareWindow : public QWidget
{
public:
    BareWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setWindowTitle(QStringLiteral("Bare"));
        setFixedSize(ProgramPlaces::window().size());
        move(ProgramPlaces::window().topLeft());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(Colours::Board));
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BareWindow window;
    window.show();
    return QApplication::exec();
}
