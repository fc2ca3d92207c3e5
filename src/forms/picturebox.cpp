// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturebox.h"

#include "accessiblecontrol.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

// Cuts a segment to a rectangle (Liang-Barsky). Painting a segment whose ends
// lie millions of pixels away is both slow and at the edge of what the
// rasteriser handles; the part inside is all that can show anyway.
bool clipLine(QLineF &line, const QRectF &box)
{
    const double dx = line.dx();
    const double dy = line.dy();
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {line.x1() - box.left(), box.right() - line.x1(), line.y1() - box.top(),
                         box.bottom() - line.y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start = line.p1();
    line = QLineF(start + QPointF(dx, dy) * t0, start + QPointF(dx, dy) * t1);
    return true;
}

} // namespace

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    updatePen();
}

void PictureBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void PictureBox::setBackColor(const QColor &color)
{
    m_backColor = color;
    update();
}

void PictureBox::setForeColor(const QColor &color)
{
    m_foreColor = color;
    updatePen();
}

void PictureBox::setDrawWidth(int pixels)
{
    m_drawWidth = std::max(1, pixels);
    updatePen();
}

void PictureBox::updatePen()
{
    // Round ends and joins: a chain of short segments then reads as one
    // smooth chalk stroke.
    m_pen = QPen(m_foreColor, m_drawWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void PictureBox::setTwipsPerPixel(double x, double y)
{
    m_twipsPerPixelX = x;
    m_twipsPerPixelY = y;
}

void PictureBox::paintBackground(QPainter &painter, const QRect &area) const
{
    // An opaque picture that covers the area hides the back colour: no fill.
    const bool covered =
        !m_picture.isNull() && !m_picture.hasAlphaChannel() &&
        QRectF(QPointF(0, 0), m_picture.deviceIndependentSize()).contains(QRectF(area));
    if (!covered)
        painter.fillRect(area, m_backColor);
    if (m_picture.isNull())
        return;
    // The picture is made at the screen's resolution, and drawn at the box's
    // corner it is a copy of its pixels.
    painter.drawPixmap(QPointF(0, 0), m_picture);
}

QImage PictureBox::renderBackground() const
{
    const qreal ratio = devicePixelRatioF();
    QImage image(size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    paintBackground(painter, rect());
    return image;
}

void PictureBox::prepareImage()
{
    const qreal ratio = devicePixelRatioF();
    if (!m_image.isNull() && m_image.devicePixelRatio() == ratio && m_imageSize == size())
        return;
    // Made on the first stroke, and again when the window has gone to a
    // screen of another density: strokes from then on are as sharp as that
    // screen allows, and the earlier ones are kept.
    QImage fresh = renderBackground();
    if (!m_image.isNull()) {
        QPainter painter(&fresh);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), m_image.deviceIndependentSize()), m_image);
    }
    m_image = fresh;
    m_imageSize = size();
}

qreal PictureBox::penCentreOffset(int penWidth, qreal ratio)
{
    const qreal pixelCentre = ratio / 2;
    const qreal deviceWidth = penWidth * ratio;
    // A pen of a fractional number of device pixels has no crisp place.
    if (deviceWidth != std::round(deviceWidth))
        return 0.5;
    // The offsets, in device pixels, whose fractional part puts the edges on
    // whole pixels; of those the nearest to the named pixel's centre, the
    // smaller of two as near.
    const qreal fraction = std::lround(deviceWidth) % 2 ? 0.5 : 0.0;
    const qreal device = fraction + std::ceil(pixelCentre - fraction - 0.5);
    return device / ratio;
}

void PictureBox::drawLine(float x1, float y1, float x2, float y2)
{
    // A whole-pixel position names a pixel, and the pen runs as near its
    // centre as keeps level strokes crisp: whole rows exactly the pen's
    // width, instead of two rows and two half-lit ones.
    // The image is made at the box's ratio (prepareImage).
    const qreal offset = penCentreOffset(m_drawWidth, devicePixelRatioF());
    const QPointF centre(offset, offset);
    const QPointF from = QPointF(x1 / m_twipsPerPixelX, y1 / m_twipsPerPixelY) + centre;
    const QPointF to = QPointF(x2 / m_twipsPerPixelX, y2 / m_twipsPerPixelY) + centre;
    if (!std::isfinite(from.x()) || !std::isfinite(from.y()) || !std::isfinite(to.x()) ||
        !std::isfinite(to.y()))
        return;

    // Half the pen lies either side of the line and round caps reach as far
    // past its ends; the antialiased edge stays inside that band.
    const qreal reach = m_drawWidth / 2.0;
    QLineF line(from, to);
    const qreal margin = m_drawWidth;
    if (!clipLine(line, QRectF(rect()).adjusted(-margin, -margin, margin, margin)))
        return;

    prepareImage();
    {
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(m_pen);
        painter.drawLine(line);
    }

    const QRect dirty = QRectF(line.p1(), line.p2())
                            .normalized()
                            .adjusted(-reach, -reach, reach, reach)
                            .toAlignedRect() &
                        rect();
    if (!dirty.isEmpty())
        update(dirty);
}

void PictureBox::clear()
{
    if (m_image.isNull())
        return;
    m_image = QImage();
    update();
}

QImage PictureBox::image() const
{
    return m_image.isNull() ? renderBackground() : m_image;
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    if (m_image.isNull()) {
        paintBackground(painter, area);
        return;
    }
    const qreal ratio = m_image.devicePixelRatio();
    const QRectF source(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio);
    painter.drawImage(QRectF(area), m_image, source);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit mouseDown(MouseArgs::fromEvent(*event, m_twipsPerPixelX, m_twipsPerPixelY));
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit mouseMove(MouseArgs::fromEvent(*event, m_twipsPerPixelX, m_twipsPerPixelY));
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit mouseUp(MouseArgs::fromEvent(*event, m_twipsPerPixelX, m_twipsPerPixelY));
}

void PictureBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AccessibleControl::notifyVisible(this, true);
}

void PictureBox::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    AccessibleControl::notifyVisible(this, false);
}
