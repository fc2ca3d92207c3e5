// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QRawFont>

// A caption on the window: plain text (never markup) in its fore colour on a
// transparent background, word-wrapped with each line centred, cut off at its
// bottom edge. It takes every press inside its rectangle, with or without text, so that
// no press on it reaches the window behind, and raises clicked() for a
// left-button press and release inside it. A hidden or disabled label gets
// no mouse events at all, so it never raises a click.
//
// It draws its text itself, as QLabel draws it and with the same pixels,
// from its face at its size (FaceSizes), so that labels of one face at
// several sizes share one font engine.
//
// Text whose glyphs are too large for the toolkit's glyph cache (a title on
// a screen of twice the density, any text on a larger one) the raster
// engine draws as filled outlines on every paint. Such a label draws its
// text once into an image at the screen's density, made again when its
// text, font, colour, size or density changes, and paints that image. Where
// the program carries the face's file, FreeType fills the image's glyphs
// (OutlineFill), within a few levels of the toolkit's own fill; otherwise
// the toolkit fills them, and the image holds the same pixels as the text
// drawn directly.
class Label : public QLabel
{
    Q_OBJECT

public:
    explicit Label(QWidget *parent);

    // The text's colour, in every state of the window and the label.
    void setForeColor(const QColor &color);

    // The text as last drawn for the screen, in its pixels; null while the
    // label draws its text directly.
    const QImage &textImage() const { return m_textImage; }
    // Whether FreeType filled the glyphs of the text image (for the tests).
    bool textFilledByFreeType() const { return m_textFilled; }

    // Whether the toolkit's raster engine draws this font's glyphs as
    // outlines rather than from its glyph cache, at this many device pixels
    // to a pixel (the engine's own test, its limit 64 pixels unless the
    // environment's QT_MAX_CACHED_GLYPH_SIZE says otherwise).
    static bool pastGlyphCache(const QFont &font, qreal dotsPerInch, qreal ratio);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // What the text image was drawn from.
    struct TextImageKey
    {
        QString text;
        QFont font;
        QSize size;
        qreal ratio = 0;
        QRgb colour = 0;
        bool enabled = true;
        Qt::Alignment alignment;
        bool wordWrap = false;
        bool operator==(const TextImageKey &) const = default;
    };

    TextImageKey textImageKey(qreal ratio) const;
    void makeTextImage(const TextImageKey &key);
    // The text as QLabel paints it: its rectangle, alignment and wrapping,
    // the style's text in the palette's fore colour.
    void drawText(QPainter *painter) const;
    QBrush textBrush() const;
    // The same pixels, drawn from the label's face at its size (FaceSizes):
    // with an image, the painter's device, into it a group of glyphs at a
    // time; false where the text is not laid out the simple way, with
    // nothing drawn unless into the image. Every pixel drawn lies in *ink,
    // in the painter's coordinates.
    bool drawGlyphs(QPainter *painter, QImage *image, QRectF *ink);
    // The label's face at its size, from FaceSizes.
    QRawFont face();
    // Every pixel drawn lies in the rectangle returned.
    static QRectF drawUnderlines(QPainter *painter, const QPointF &baseline,
                                 const QList<QGlyphRun> &runs);

    bool m_leftDown = false;
    QImage m_textImage;
    // The part of the text image that the text can have drawn on, in its
    // pixels: the rest is transparent, and painting it would change nothing.
    QRect m_textInk;
    bool m_textFilled = false;
    QRawFont m_face;
    QFont m_faceFont;
    int m_faceDotsPerInch = 0;
    TextImageKey m_textImageKey;
};
