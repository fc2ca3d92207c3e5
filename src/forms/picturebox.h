// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mouseargs.h"

#include <QColor>
#include <QImage>
#include <QPen>
#include <QPixmap>
#include <QWidget>

// A picture box: a background picture drawn at its top-left corner over a
// back colour, and a persistent image of what has been drawn on it, from
// which it repaints, so drawings survive being covered and uncovered. Only
// the area a segment touched is repainted. Lines and mouse positions are in
// twips. It takes every press inside it, so none falls through to the window.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent);

    void setPicture(const QPixmap &picture);
    void setBackColor(const QColor &color);
    void setForeColor(const QColor &color);
    QColor foreColor() const { return m_foreColor; }
    // The pen's width in pixels, whatever unit the coordinates use.
    void setDrawWidth(int pixels);
    void setTwipsPerPixel(double x, double y);

    // A straight segment in the fore colour, coordinates in twips.
    void drawLine(float x1, float y1, float x2, float y2);
    // Forgets every drawing: the picture shows again.
    void clear();

    // What the box shows beneath its child controls, at its device pixel ratio.
    QImage image() const;

    // Where a pen of this width, in pixels, runs for a whole-pixel position,
    // on a screen of this many device pixels to a pixel: the offset from the
    // position, in pixels, to the pen's centre line. A stroke's edges then
    // lie on device pixels' edges wherever that can be (the pen an odd
    // number of device pixels wide runs through their centres, an even one
    // between them), as near the named pixel's centre as that allows, so
    // that a level stroke covers whole rows exactly the pen's width.
    static qreal penCentreOffset(int penWidth, qreal ratio);

signals:
    void mouseDown(const MouseArgs &args);
    void mouseMove(const MouseArgs &args);
    void mouseUp(const MouseArgs &args);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QImage renderBackground() const;
    // Makes the image match the box's size and device pixel ratio.
    void prepareImage();
    void updatePen();
    void paintBackground(QPainter &painter, const QRect &area) const;

    QPixmap m_picture;
    QColor m_backColor = Qt::black;
    QColor m_foreColor = Qt::black;
    int m_drawWidth = 1;
    QPen m_pen;
    double m_twipsPerPixelX = 15.0;
    double m_twipsPerPixelY = 15.0;
    // Null until the first segment: a box with no drawing costs no image.
    QImage m_image;
    QSize m_imageSize;
};
