// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for chalk latency: the least a Qt Widgets program does to draw
// a stroke as the pointer moves, after Qt's own Scribble example. A frameless
// window the size of Cifrelia's pad, where its pad lies on the screen, in
// the board's colour; each move with the left button held draws a segment
// with the same pen into an image, and repaints only the area it touched.
#include "colours.h"
#include "programplaces.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int PenWidth = Form1::PenWidth;

class ScribblePad : public QWidget
{
public:
    ScribblePad() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setWindowTitle(QStringLiteral("Scribble"));
        setAttribute(Qt::WA_StaticContents);
        setAttribute(Qt::WA_OpaquePaintEvent);
        const QRect pad = ProgramPlaces::pad();
        setFixedSize(pad.size());
        move(ProgramPlaces::window().topLeft() + pad.topLeft());
        m_image = QImage(size(), QImage::Format_RGB32);
        m_image.fill(QColor(Colours::Board));
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { m_last = event->position().toPoint(); }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        const QPoint to = event->position().toPoint();
        // Through the pixels' centres, as the pad draws.
        const QPointF centre(0.5, 0.5);
        {
            QPainter painter(&m_image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Qt::white, PenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawLine(QPointF(m_last) + centre, QPointF(to) + centre);
        }
        // Half the pen either side, and as far past the ends.
        const qreal reach = PenWidth / 2.0;
        update(QRectF(QPointF(m_last) + centre, QPointF(to) + centre)
                   .normalized()
                   .adjusted(-reach, -reach, reach, reach)
                   .toAlignedRect());
        m_last = to;
    }

    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.drawImage(event->rect(), m_image, event->rect());
    }

private:
    QImage m_image;
    QPoint m_last;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ScribblePad pad;
    pad.show();
    return QApplication::exec();
}
