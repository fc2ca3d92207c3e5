// SPDX-License-Identifier: GPL-3.0-or-later
#include "label.h"

#include "accessiblecontrol.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

Label::Label(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    setMargin(0);
    setIndent(0);
    setAutoFillBackground(false);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFocusPolicy(Qt::NoFocus);
}

void Label::setForeColor(const QColor &color)
{
    // The same whether the window is active or the label disabled.
    QPalette palette = this->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, color);
    setPalette(palette);
}

void Label::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_leftDown = true;
    event->accept();
}

void Label::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_leftDown)
        return;
    m_leftDown = false;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void Label::changeEvent(QEvent *event)
{
    // A label hidden or disabled in the middle of a press must not click
    // when it comes back.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        m_leftDown = false;
    QLabel::changeEvent(event);
}

void Label::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    AccessibleControl::notifyVisible(this, true);
}

void Label::hideEvent(QHideEvent *event)
{
    m_leftDown = false;
    QLabel::hideEvent(event);
    AccessibleControl::notifyVisible(this, false);
}

bool Label::pastGlyphCache(const QFont &font, qreal dotsPerInch, qreal ratio)
{
    // As the raster engine asks it of the font engine it draws with: the
    // engine's pixel size (points at the device's resolution, to a
    // hundredth of a pixel), scaled by the painter's transform, against the
    // largest size it caches.
    static const qreal limit = [] {
        const int fromEnvironment = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return fromEnvironment ? fromEnvironment : 64;
    }();
    const qreal pixelSize =
        font.pixelSize() > 0 ? font.pixelSize()
                             : std::floor(font.pointSizeF() * dotsPerInch / 72 * 100 + 0.5) / 100;
    return pixelSize * pixelSize * ratio * ratio > limit * limit;
}

Label::TextImageKey Label::textImageKey(qreal ratio) const
{
    return {text(),      font(),      size(),    ratio, palette().color(foregroundRole()).rgba(),
            isEnabled(), alignment(), wordWrap()};
}

void Label::drawText(QPainter *painter) const
{
    QStyleOption option;
    option.initFrom(this);
    const Qt::LayoutDirection direction =
        text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const Qt::Alignment wrapped =
        alignment() | Qt::Alignment::fromInt(wordWrap() ? int(Qt::TextWordWrap) : 0);
    const int flags =
        QStyle::visualAlignment(direction, wrapped) |
        (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    const int m = margin();
    style()->drawItemText(painter, contentsRect().adjusted(m, m, -m, -m), flags, option.palette,
                          isEnabled(), text(), foregroundRole());
}

void Label::makeTextImage(const TextImageKey &key)
{
    const qreal ratio = key.ratio;
    m_textImageKey = key;
    m_textImage = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_textImage.fill(Qt::transparent);
    m_textImage.setDevicePixelRatio(ratio);
    // Fonts are sized at the label's resolution, as on its screen.
    m_textImage.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    m_textImage.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    {
        QPainter painter(&m_textImage);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.setLayoutDirection(layoutDirection());
        // The raster engine fills a line of large glyphs as one outline, in
        // bands of rows, going over every glyph's outline again for each
        // band: the cost grows with the square of the line's length. Drawn
        // in strips a few glyphs wide, each strip's outline holds only the
        // glyphs that reach into it (the engine leaves out those whose
        // boxes lie wholly outside the clip), and every pixel is still
        // covered by all the glyphs that touch it, exactly as in one fill.
        const QRectF textBox =
            QFontMetricsF(font(), &m_textImage)
                .boundingRect(rect(), int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0),
                              text());
        // Strips about one and a half glyphs wide over the text, the first
        // and the last reaching to the image's edges.
        const qreal em = QFontInfo(font()).pixelSize() * ratio;
        const int step = std::max(16, int(std::ceil(em * 1.5)));
        const int width = m_textImage.width();
        const int from = std::clamp(int(textBox.left() * ratio - em), 0, width);
        const int to = std::clamp(int(std::ceil(textBox.right() * ratio + em)), from, width);
        const QTransform pixels = QTransform::fromScale(1 / ratio, 1 / ratio);
        for (int left = 0, right = from + step;; left = right, right += step) {
            if (right >= to)
                right = width;
            painter.setWorldTransform(pixels);
            painter.setClipRect(QRect(left, 0, right - left, m_textImage.height()));
            painter.resetTransform();
            drawText(&painter);
            if (right == width)
                break;
        }
    }
    m_textImage.setDevicePixelRatio(1.0);
}

void Label::paintEvent(QPaintEvent *event)
{
    const qreal ratio = devicePixelRatioF();
    const bool drawnAsText = textFormat() == Qt::PlainText && frameWidth() == 0 && indent() <= 0 &&
                             !buddy() && !text().isEmpty();
    if (!drawnAsText || !pastGlyphCache(font(), logicalDpiY(), ratio)) {
        m_textImage = QImage();
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The image goes onto whole pixels of the screen, unscaled; where the
    // label does not start on one the text is drawn directly.
    const QTransform device = painter.deviceTransform();
    const QPointF origin = device.map(QPointF(0, 0));
    if (device.type() > QTransform::TxScale || device.m11() != ratio || device.m22() != ratio ||
        origin.x() != std::round(origin.x()) || origin.y() != std::round(origin.y())) {
        m_textImage = QImage();
        drawText(&painter);
        return;
    }
    const TextImageKey key = textImageKey(ratio);
    if (m_textImage.isNull() || !(key == m_textImageKey))
        makeTextImage(key);
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    painter.drawImage(0, 0, m_textImage);
}
