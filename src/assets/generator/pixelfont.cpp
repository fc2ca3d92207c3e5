// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixelfont.h"

#include "lettering.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Blank columns after each character. width() takes the last one off again.
constexpr int Spacing = 1;
// With the gap after the letter and the gap after the space itself, two words stand 4 blank
// columns apart.
constexpr int SpaceWidth = 2;

} // namespace

PixelFont::PixelFont()
{
    for (const LetteringGlyph &entry : LetteringGlyphs) {
        Glyph glyph;
        // The map starts on the line after the opening quote.
        const QList<QByteArray> lines = QByteArray(entry.rows).split('\n');
        for (const QByteArray &line : lines) {
            // Skips the empty piece before the first line break. A blank row inside a map must
            // therefore hold some character other than '#', or the rows below it would move up.
            if (line.isEmpty())
                continue;
            // Rows may differ in length; the longest one sets the width.
            glyph.width = std::max(glyph.width, int(line.size()));
            glyph.rows.append(line);
        }
        m_glyphs.insert(entry.character, glyph);
    }
    Glyph space;
    space.width = SpaceWidth;
    m_glyphs.insert(U' ', space);
}

const PixelFont::Glyph &PixelFont::glyph(char32_t character) const
{
    // The map is filled only in the constructor, so the returned reference stays valid as long as
    // the font.
    const auto found = m_glyphs.constFind(character);
    if (found == m_glyphs.constEnd()) {
        std::fprintf(stderr, "cifrelia_artgen: the lettering has no character U+%04X\n",
                     unsigned(character));
        std::exit(EXIT_FAILURE);
    }
    return found.value();
}

// Characters 3 and 5 columns wide give 3 + 1 + 5 + 1 - 1 = 9.
int PixelFont::width(const QString &text) const
{
    int total = 0;
    for (const char32_t character : text.toUcs4())
        total += glyph(character).width + Spacing;
    return text.isEmpty() ? 0 : total - Spacing;
}

// Only '#' cells are painted, so the background shows through the rest.
void PixelFont::draw(QImage &image, int left, int top, const QString &text, QRgb colour) const
{
    int x = left;
    for (const char32_t character : text.toUcs4()) {
        const Glyph &g = glyph(character);
        for (int row = 0; row < g.rows.size(); ++row)
            for (int column = 0; column < g.rows.at(row).size(); ++column)
                if (g.rows.at(row).at(column) == '#')
                    image.setPixel(x + column, top + row, colour);
        x += g.width + Spacing;
    }
}
