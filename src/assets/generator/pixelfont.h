// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

// The toolbar's pixel font, read from its character maps.
class PixelFont
{
public:
    // Rows of a character box: accent row, seven rows of capitals, two of
    // descenders.
    static constexpr int BaselineRow = 7;

    PixelFont();

    int width(const QString &text) const;
    // Draws text with the top of its character boxes at row top. Fails
    // loudly on a character the font lacks rather than leave a gap.
    void draw(QImage &image, int left, int top, const QString &text, QRgb colour) const;

private:
    struct Glyph
    {
        int width = 0;
        QList<QByteArray> rows;
    };
    const Glyph &glyph(char32_t character) const;

    QHash<char32_t, Glyph> m_glyphs;
};
