// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRgb>

#include <memory>

class QImage;
class QRawFont;

// Glyphs past the toolkit's glyph cache filled by FreeType's own rasteriser,
// from a face whose file the program carries. The toolkit fills such glyphs
// as painter paths: it flattens every curve into lines and fills the outline
// in bands of a few rows, walking the whole outline again for each band.
// FreeType fills the same unhinted outline, curves and all, in one pass: the
// same shapes, within a few levels of coverage along the curved edges, for
// about a third of the instructions.
class OutlineFill
{
public:
    // The face in a font file's bytes, which must outlive the fill.
    explicit OutlineFill(const QByteArray &fontFile);
    ~OutlineFill();
    OutlineFill(const OutlineFill &) = delete;
    OutlineFill &operator=(const OutlineFill &) = delete;

    // Whether the raw font draws this very face: from this very file, its
    // family, weight and slant, with nothing synthesised.
    bool draws(const QRawFont &font) const;

    // Fills the glyphs as one outline (non-zero winding, as the toolkit
    // fills a run of glyphs) at this many of the image's pixels to the em,
    // each glyph's origin at its position in the image's pixels, in the
    // colour (premultiplied) over what the image holds: the toolkit's
    // source-over blend of a solid colour. False, with nothing drawn, where
    // a glyph cannot be loaded.
    bool fill(QImage *image, qreal pixelSize, const QList<quint32> &glyphs,
              const QList<QPointF> &positions, QRgb colour) const;

private:
    struct Face;
    std::unique_ptr<Face> m_face;
};
