// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFont>
#include <QRawFont>

class OutlineFill;

// One font engine per face, shared by every size of it that is drawn. The
// toolkit makes an engine for each size of a QFont, and on a fontconfig
// system each one has fontconfig substitute and match the face again for
// its rendering settings (about 1.9 million instructions): the same
// settings for every size of the face. Here a face's first size is the
// engine the toolkit makes for its QFont, and every other size is that
// engine cloned at another pixel size, which reads no configuration. The
// faces go when the application does.
class FaceSizes
{
public:
    // The font's face at this many pixels (the font's own size ignored, and
    // its underline, overline and strike-out, which a face does not have).
    static QRawFont rawFont(const QFont &font, qreal pixelSize);

    // A face whose file the program carries (its bytes kept as long as the
    // application runs), whose large glyphs OutlineFill can then fill.
    static void addFaceFile(const QByteArray &fontFile);

    // The fill for the raw font's face; null where its file is not known.
    static const OutlineFill *outlineFill(const QRawFont &font);

    // A font's size in pixels on a device of this resolution, as the
    // toolkit works it out for the engine it draws with: a whole number.
    static qreal pixelSize(const QFont &font, qreal dotsPerInch);
};
