// SPDX-License-Identifier: GPL-3.0-or-later
#include "label.h"

#include "accessiblecontrol.h"
#include "facesizes.h"
#include "outlinefill.h"

#include <QGlyphRun>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

// Turns a left press and release into one click. The press sets m_leftDown; the release clears it
// and emits clicked() if the pointer is still inside, while hiding or disabling the label in
// between drops the press. Showing and hiding are also passed on to AccessibleControl, after
// QLabel has handled them.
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
    // A release whose press was dropped, or never came, ends here.
    if (event->button() != Qt::LeftButton || !m_leftDown)
        return;
    m_leftDown = false;
    // The position is rounded first: in a label 100 pixels wide, x = 99.4 becomes 99 and clicks,
    // 99.6 becomes 100 and does not.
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
    // Drawn again should the label show again.
    m_textImage = QImage();
    QLabel::hideEvent(event);
    AccessibleControl::notifyVisible(this, false);
}

bool Label::pastGlyphCache(const QFont &font, qreal dotsPerInch, qreal ratio)
{
    // As the raster engine asks it of the font engine it draws with: the
    // engine's pixel size (points at the device's resolution, in whole
    // pixels), scaled by the painter's transform, against the largest size
    // it caches.
    static const qreal limit = [] {
        const int fromEnvironment = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return fromEnvironment ? fromEnvironment : 64;
    }();
    const qreal pixelSize = FaceSizes::pixelSize(font, dotsPerInch);
    return pixelSize * pixelSize * ratio * ratio > limit * limit;
}

Label::TextImageKey Label::textImageKey(qreal ratio) const
{
    return {text(),      font(),      size(),    ratio, textBrush().color().rgba(),
            isEnabled(), alignment(), wordWrap()};
}

QBrush Label::textBrush() const
{
    // As the style takes it: the palette's, in the label's state.
    QStyleOption option;
    option.initFrom(this);
    return option.palette.brush(foregroundRole());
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

bool Label::drawGlyphs(QPainter *painter, QImage *image, QRectF *ink)
{
    // The lines are laid out as QPainter::drawText lays them out for a
    // label (qpainter.cpp, qt_format_text), in the label's face at its size
    // from FaceSizes, and each glyph is placed where QTextLine::draw would
    // place it; text that takes a way not followed here (overline, strike
    // out, spacing, tabs, right-to-left, right or justified alignment, more
    // than one length variant, disabled text the style etches) is left to
    // QPainter.
    //
    // Into an image, for glyphs past the glyph cache, a group at a time: the
    // raster engine fills each line of such glyphs as one outline, in bands
    // of a few rows, and goes over the whole outline again for each band, so
    // a line costs its height times its length. Filled a group of glyphs at
    // a time, each band holds only that group's outlines. A group is the
    // glyphs whose pixels meet; no two groups share a pixel, so every pixel
    // is covered as in the line's one fill. Where the program carries the
    // face's file, FreeType fills each group instead (OutlineFill), unless
    // the text is cut off at the label's edges.
    const bool grouped = image != nullptr;
    const QString shown = text();
    const QFont font = this->font();
    const Qt::Alignment align = alignment();
    if (font.overline() || font.strikeOut() || !font.kerning() || font.letterSpacing() != 0 ||
        font.wordSpacing() != 0 || font.capitalization() != QFont::MixedCase ||
        (font.styleStrategy() & QFont::PreferNoShaping) || shown.isRightToLeft() ||
        (align & (Qt::AlignRight | Qt::AlignJustify)))
        return false;
    if (!isEnabled() && (style()->styleHint(QStyle::SH_DitherDisabledText) ||
                         style()->styleHint(QStyle::SH_EtchDisabledText)))
        return false;
    for (const QChar c : shown)
        if (c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0x9c))
            return false;
    const QRawFont face = this->face();
    if (!face.isValid())
        return false;

    const int m = margin();
    const QRectF area = contentsRect().adjusted(m, m, -m, -m);
    QTextLayout layout(shown);
    layout.setRawFont(face);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    const qreal lineWidth = wordWrap() ? std::max<qreal>(0, area.width()) : 0x01000000;
    const qreal leading = face.leading();
    qreal height = -leading;
    qreal width = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        if (height >= area.height())
            break;
    }
    layout.endLayout();

    qreal top = area.top();
    if (align & Qt::AlignBottom)
        top += area.height() - height;
    else if (align & Qt::AlignVCenter)
        top += (area.height() - height) / 2;
    const qreal left =
        align & Qt::AlignHCenter ? area.left() + (area.width() - width) / 2 : area.left();
    painter->save();
    const bool clipped = !area.contains(QRectF(left, top, width, height));
    if (clipped)
        painter->setClipRect(area, Qt::IntersectClip);
    QRectF inked;
    const QTransform device = painter->deviceTransform();
    const qreal ratio = device.m11();
    const OutlineFill *fill = grouped && !clipped && device.type() <= QTransform::TxScale &&
                                      device.m22() == ratio &&
                                      painter->pen().brush().style() == Qt::SolidPattern
                                  ? FaceSizes::outlineFill(face)
                                  : nullptr;
    const QRgb colour = qPremultiply(painter->pen().color().rgba());
    struct Group
    {
        QRectF box;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const qreal x = align & Qt::AlignHCenter
                            ? area.left() + (area.width() - line.horizontalAdvance()) / 2
                            : area.left();
        const QPointF origin(x, top);
        const QList<QGlyphRun> runs = line.glyphRuns();
        for (const QGlyphRun &run : runs) {
            if (!grouped) {
                painter->drawGlyphRun(origin, run);
                continue;
            }
            const QRawFont rawFont = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            std::vector<Group> groups;
            for (qsizetype g = 0; g < glyphs.size(); ++g) {
                // A pixel's margin round the glyph's box, at any density.
                const QRectF box = rawFont.boundingRect(glyphs[g])
                                       .translated(origin + positions[g])
                                       .adjusted(-1, -1, 1, 1);
                Group joined{box, {glyphs[g]}, {positions[g]}};
                for (auto it = groups.begin(); it != groups.end();) {
                    if (it->box.intersects(joined.box)) {
                        joined.box |= it->box;
                        joined.glyphs += it->glyphs;
                        joined.positions += it->positions;
                        it = groups.erase(it);
                    } else {
                        ++it;
                    }
                }
                groups.push_back(std::move(joined));
            }
            for (Group &group : groups) {
                inked |= group.box;
                if (fill && rawFont == face) {
                    for (QPointF &position : group.positions)
                        position = (origin + position) * ratio;
                    if (!fill->fill(image, face.pixelSize() * ratio, group.glyphs, group.positions,
                                    colour)) {
                        painter->restore();
                        return false;
                    }
                    m_textFilled = true;
                    continue;
                }
                QGlyphRun part(run);
                part.setGlyphIndexes(group.glyphs);
                part.setPositions(group.positions);
                painter->drawGlyphRun(origin, part);
            }
        }
        if (font.underline())
            inked |= drawUnderlines(painter, origin + QPointF(0, line.y() + line.ascent()), runs);
    }
    painter->restore();
    if (ink)
        *ink = clipped ? inked & area : inked;
    return true;
}

QRawFont Label::face()
{
    // Looked up again only when the font or the resolution changes.
    const int dotsPerInch = logicalDpiY();
    if (!m_face.isValid() || m_faceFont != font() || m_faceDotsPerInch != dotsPerInch) {
        m_faceFont = font();
        m_faceDotsPerInch = dotsPerInch;
        m_face = FaceSizes::rawFont(m_faceFont, FaceSizes::pixelSize(m_faceFont, dotsPerInch));
    }
    return m_face;
}

QRectF Label::drawUnderlines(QPainter *painter, const QPointF &baseline,
                             const QList<QGlyphRun> &runs)
{
    // As QPainter underlines a line of text (qpainter.cpp,
    // drawTextItemDecoration): under each run of glyphs, from its first
    // glyph's position across its advance, in whole pixels, at the face's
    // underline position rounded up to the middle of a pixel and kept
    // within its descent, a solid line of the face's thickness. QGlyphRun's
    // own underline is drawn in the wrong place on a painter that is moved,
    // as a widget's is.
    const QPen pen = painter->pen();
    QRectF drawn;
    for (const QGlyphRun &run : runs) {
        const QRawFont face = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        if (glyphs.isEmpty())
            continue;
        const QList<QPointF> last = face.advancesForGlyphIndexes({glyphs.last()});
        const qreal start = baseline.x() + positions.first().x();
        const qreal end = baseline.x() + positions.last().x() + last.first().x();
        const qreal offset = face.underlinePosition();
        qreal adjusted = std::ceil(offset) + 0.5;
        if (offset <= face.descent())
            adjusted = std::min(adjusted, face.descent() - 0.5);
        QPen line = pen;
        line.setStyle(Qt::SolidLine);
        line.setWidthF(face.lineThickness());
        line.setCapStyle(Qt::FlatCap);
        painter->setPen(line);
        painter->setBrush(Qt::NoBrush);
        const qreal y = baseline.y() + adjusted;
        painter->drawLine(QLineF(std::floor(start), y, std::floor(end), y));
        // A pixel's margin round the line, as round a glyph.
        const qreal half = face.lineThickness() / 2 + 1;
        drawn |= QRectF(QPointF(std::floor(start) - 1, y - half),
                        QPointF(std::floor(end) + 1, y + half));
    }
    painter->setPen(pen);
    return drawn;
}

void Label::makeTextImage(const TextImageKey &key)
{
    const qreal ratio = key.ratio;
    m_textImageKey = key;
    m_textFilled = false;
    m_textImage = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    m_textImage.fill(Qt::transparent);
    m_textImage.setDevicePixelRatio(ratio);
    // Fonts are sized at the label's resolution, as on its screen.
    m_textImage.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    m_textImage.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    {
        QPainter painter(&m_textImage);
        painter.setFont(font());
        painter.setPen(QPen(textBrush(), 0));
        painter.setLayoutDirection(layoutDirection());
        QRectF ink;
        if (drawGlyphs(&painter, &m_textImage, &ink)) {
            // Each glyph's box already has a pixel's margin round it.
            m_textInk = QRectF(ink.topLeft() * ratio, ink.size() * ratio).toAlignedRect() &
                        m_textImage.rect();
        } else {
            // Whatever FreeType filled before a glyph it could not load.
            m_textImage.fill(Qt::transparent);
            m_textFilled = false;
            drawText(&painter);
            m_textInk = m_textImage.rect();
        }
    }
    m_textImage.setDevicePixelRatio(1.0);
}

void Label::paintEvent(QPaintEvent *event)
{
    const qreal ratio = devicePixelRatioF();
    const bool drawnAsText = textFormat() == Qt::PlainText && frameWidth() == 0 && indent() <= 0 &&
                             !buddy() && !text().isEmpty();
    if (!drawnAsText) {
        m_textImage = QImage();
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The image goes onto whole pixels of the screen, unscaled; where the
    // label does not start on one the text is drawn directly.
    const QTransform device = painter.deviceTransform();
    const QPointF origin = device.map(QPointF(0, 0));
    if (!pastGlyphCache(font(), logicalDpiY(), ratio) || device.type() > QTransform::TxScale ||
        device.m11() != ratio || device.m22() != ratio || origin.x() != std::round(origin.x()) ||
        origin.y() != std::round(origin.y())) {
        m_textImage = QImage();
        painter.setFont(font());
        painter.setPen(QPen(textBrush(), painter.pen().widthF()));
        if (!drawGlyphs(&painter, nullptr, nullptr))
            drawText(&painter);
        return;
    }
    const TextImageKey key = textImageKey(ratio);
    if (m_textImage.isNull() || !(key == m_textImageKey))
        makeTextImage(key);
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    painter.drawImage(m_textInk.topLeft(), m_textImage, m_textInk);
}
