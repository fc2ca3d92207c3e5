// SPDX-License-Identifier: GPL-3.0-or-later
#include "facesizes.h"

#include "outlinefill.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Two lists live as long as the application: faces with the sizes made so far, and added font
// files. rawFont looks in the first, outlineFill in the second, and both grow on demand. Whichever
// gets an entry first registers the routine that empties both.
struct Face
{
    QString key;
    std::vector<QRawFont> sizes;
};

struct FaceFile
{
    // FreeType reads these in place, so they are declared before the fill and destroyed after it.
    QByteArray bytes;
    // Opened when a large glyph is first to be filled.
    std::unique_ptr<OutlineFill> fill;
};

std::vector<Face> faces;
std::vector<FaceFile> faceFiles;

void forgetFaces()
{
    // Before the toolkit closes its font library, which the engines use.
    faces.clear();
    faceFiles.clear();
}

void forgetAtExit()
{
    static bool added = false;
    if (!added)
        qAddPostRoutine(forgetFaces);
    added = true;
}

QString faceKey(QFont font)
{
    // One fixed size gives every size of a face the same key.
    font.setPointSize(12);
    font.setUnderline(false);
    font.setOverline(false);
    font.setStrikeOut(false);
    return font.key();
}

} // namespace

QRawFont FaceSizes::rawFont(const QFont &font, qreal pixelSize)
{
    const QString key = faceKey(font);
    auto face = std::find_if(faces.begin(), faces.end(),
                             [&key](const Face &each) { return each.key == key; });
    if (face == faces.end()) {
        forgetAtExit();
        QRawFont first = QRawFont::fromFont(font);
        // Not stored, so a later call tries again.
        if (!first.isValid())
            return first;
        faces.push_back({key, {first}});
        face = faces.end() - 1;
    }
    for (const QRawFont &size : face->sizes)
        if (size.pixelSize() == pixelSize)
            return size;
    // The copy detaches when resized, so the front entry keeps its own size.
    QRawFont sized = face->sizes.front();
    sized.setPixelSize(pixelSize);
    face->sizes.push_back(sized);
    return sized;
}

void FaceSizes::addFaceFile(const QByteArray &fontFile)
{
    forgetAtExit();
    faceFiles.push_back({fontFile, nullptr});
}

const OutlineFill *FaceSizes::outlineFill(const QRawFont &font)
{
    for (FaceFile &file : faceFiles) {
        // Files tried before the match are opened too, and stay open.
        if (!file.fill)
            file.fill = std::make_unique<OutlineFill>(file.bytes);
        if (file.fill->draws(font))
            return file.fill.get();
    }
    return nullptr;
}

// Rounding twice can matter: 10.122 points at 96 dpi is 13.496, then 13.5, then 14.
qreal FaceSizes::pixelSize(const QFont &font, qreal dotsPerInch)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    // To a hundredth of a pixel, then to a whole one (QFontDatabasePrivate::load).
    return std::round(std::floor(font.pointSizeF() * dotsPerInch / 72 * 100 + 0.5) / 100);
}
