// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlinefill.h"

#include <QFont>
#include <QImage>
#include <QRawFont>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

struct OutlineFill::Face
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    QString family;
    int weight = 0;
    bool italic = false;
    // The file's header table, which names its revision and dates: the same
    // family and style installed from another release of the file may
    // number its glyphs otherwise.
    QByteArray header;
};

namespace {

// The toolkit's BYTE_MUL: each channel times a / 255, rounded as it rounds.
inline QRgb byteMul(QRgb x, uint a)
{
    uint t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
}

struct Target
{
    QImage *image;
    QRgb colour;
};

// FreeType's rows count upwards from the image's top edge, which is its 0.
void blendSpans(int y, int count, const FT_Span *spans, void *user)
{
    const auto *target = static_cast<const Target *>(user);
    const int row = -y - 1;
    auto *line = reinterpret_cast<QRgb *>(target->image->scanLine(row));
    const bool opaque = qAlpha(target->colour) == 255;
    for (const FT_Span *span = spans; span != spans + count; ++span) {
        QRgb *pixel = line + span->x;
        QRgb *const end = pixel + span->len;
        if (span->coverage == 255 && opaque) {
            std::fill(pixel, end, target->colour);
            continue;
        }
        const QRgb colour = byteMul(target->colour, span->coverage);
        const uint rest = 255 - qAlpha(colour);
        for (; pixel != end; ++pixel)
            *pixel = colour + byteMul(*pixel, rest);
    }
}

FT_Pos toFixed(qreal value)
{
    return FT_Pos(std::lround(value * 64));
}

} // namespace

OutlineFill::OutlineFill(const QByteArray &fontFile) : m_face(std::make_unique<Face>())
{
    Face &f = *m_face;
    if (FT_Init_FreeType(&f.library) != 0) {
        f.library = nullptr;
        return;
    }
    if (FT_New_Memory_Face(f.library, reinterpret_cast<const FT_Byte *>(fontFile.constData()),
                           FT_Long(fontFile.size()), 0, &f.face) != 0) {
        f.face = nullptr;
        return;
    }
    if (!FT_IS_SCALABLE(f.face)) {
        FT_Done_Face(f.face);
        f.face = nullptr;
        return;
    }
    f.family = QString::fromUtf8(f.face->family_name);
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(f.face, FT_SFNT_OS2));
    f.weight = os2 ? os2->usWeightClass : (f.face->style_flags & FT_STYLE_FLAG_BOLD ? 700 : 400);
    f.italic = f.face->style_flags & FT_STYLE_FLAG_ITALIC;
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(f.face, TTAG_head, 0, nullptr, &length) == 0 && length > 0) {
        f.header.resize(qsizetype(length));
        if (FT_Load_Sfnt_Table(f.face, TTAG_head, 0, reinterpret_cast<FT_Byte *>(f.header.data()),
                               &length) != 0)
            f.header.clear();
    }
}

OutlineFill::~OutlineFill()
{
    if (m_face->face)
        FT_Done_Face(m_face->face);
    if (m_face->library)
        FT_Done_FreeType(m_face->library);
}

bool OutlineFill::draws(const QRawFont &font) const
{
    const Face &f = *m_face;
    // The toolkit may have taken an installed file of the same name, whose
    // header differs; a weight or slant the file does not have it would
    // synthesise, which the file's own outlines do not show. (Not every font
    // database names the style.)
    return f.face && !f.header.isEmpty() && font.fontTable("head") == f.header &&
           font.familyName() == f.family && font.weight() == f.weight &&
           (font.style() != QFont::StyleNormal) == f.italic;
}

bool OutlineFill::fill(QImage *image, qreal pixelSize, const QList<quint32> &glyphs,
                       const QList<QPointF> &positions, QRgb colour) const
{
    FT_Face face = m_face->face;
    if (!face || image->format() != QImage::Format_ARGB32_Premultiplied || image->isNull())
        return false;
    FT_Size_RequestRec size{FT_SIZE_REQUEST_TYPE_NOMINAL, 0, toFixed(pixelSize), 0, 0};
    if (FT_Request_Size(face, &size) != 0)
        return false;

    // The glyphs' outlines, each moved to its place, as one outline (whose
    // counts and tags are of other types in other releases of FreeType).
    using Count = decltype(FT_Outline::n_points);
    std::vector<FT_Vector> points;
    std::vector<std::remove_pointer_t<decltype(FT_Outline::tags)>> tags;
    std::vector<std::remove_pointer_t<decltype(FT_Outline::contours)>> contours;
    for (qsizetype g = 0; g < glyphs.size(); ++g) {
        if (FT_Load_Glyph(face, glyphs[g], FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            return false;
        const FT_Outline &outline = face->glyph->outline;
        const FT_Pos dx = toFixed(positions[g].x());
        const FT_Pos dy = -toFixed(positions[g].y());
        const size_t first = points.size();
        if (first + size_t(outline.n_points) > size_t(std::numeric_limits<Count>::max()))
            return false;
        for (int p = 0; p < int(outline.n_points); ++p) {
            points.push_back({outline.points[p].x + dx, outline.points[p].y + dy});
            tags.push_back(outline.tags[p]);
        }
        for (int c = 0; c < int(outline.n_contours); ++c)
            contours.push_back(decltype(contours)::value_type(first + size_t(outline.contours[c])));
    }
    if (points.empty())
        return true;

    FT_Outline all{};
    all.n_points = Count(points.size());
    all.n_contours = decltype(FT_Outline::n_contours)(contours.size());
    all.points = points.data();
    all.tags = tags.data();
    all.contours = contours.data();
    all.flags = FT_OUTLINE_NONE;
    Target target{image, colour};
    FT_Raster_Params params{};
    params.source = &all;
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    params.gray_spans = blendSpans;
    params.user = &target;
    params.clip_box = {0, -image->height(), image->width(), 0};
    return FT_Outline_Render(m_face->library, &all, &params) == 0;
}
