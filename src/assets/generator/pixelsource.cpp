// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixelsource.h"

#include <QFile>

#include <optional>

namespace {

// The stored value of every pixel, when all are the same.
std::optional<QRgb> oneColour(const QImage &pixels)
{
    // A null image has no first row to read below.
    if (pixels.isNull())
        return std::nullopt;
    const QRgb first = *reinterpret_cast<const QRgb *>(pixels.constScanLine(0));
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            if (row[x] != first)
                return std::nullopt;
    }
    return first;
}

} // namespace

// The name becomes a C++ identifier, alone and with "Pixels" after it, so it must be a valid one
// and differ from those already added.
void PixelSource::add(const char *name, const QImage &image)
{
    // Premultiplying turns every fully transparent pixel into 0, so hidden colours under them
    // cannot keep an image from counting as one colour.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QByteArray size =
        QByteArray::number(pixels.width()) + ", " + QByteArray::number(pixels.height());
    // The pad's (49, 99, 99) is written as "Pad{620, 314, true, nullptr, 0xff316363}": size,
    // opaque flag, no pixels, colour.
    if (const std::optional<QRgb> colour = oneColour(pixels)) {
        m_images += "const StoredImage " + QByteArray(name) + "{" + size + ", " +
                    (qAlpha(*colour) == 255 ? "true" : "false") + ", nullptr, 0x" +
                    QByteArray::number(*colour, 16).rightJustified(8, '0') + "};\n";
        return;
    }
    // Stays true until the first pixel with alpha below 255.
    bool opaque = true;
    m_arrays += "alignas(16) const std::uint32_t " + QByteArray(name) + "Pixels[] = {\n";
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            opaque = opaque && qAlpha(row[x]) == 255;
            // Hexadecimal digits are padded to eight, since number() drops leading zeros. Lines
            // break after eight values and at each row's end: a row of 686 pixels ends with a line
            // of 6.
            m_arrays += "0x" + QByteArray::number(row[x], 16).rightJustified(8, '0') +
                        (x % 8 == 7 || x == pixels.width() - 1 ? ",\n" : ",");
        }
    }
    m_arrays += "};\n\n";
    // The pointer is set and the colour is 0, the reverse of the one-colour form.
    m_images += "const StoredImage " + QByteArray(name) + "{" + size + ", " +
                (opaque ? "true" : "false") + ", " + name + "Pixels, 0};\n";
}

bool PixelSource::write(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The arrays come first because the StoredImage constants below refer to them by name.
    const QByteArray text =
        "// Written by cifrelia_artgen; the artwork's source is in src/assets.\n"
        "#include \"storedimage.h\"\n\n"
        "namespace {\n\n" +
        m_arrays +
        "} // namespace\n\n"
        "namespace StoredImages {\n\n" +
        m_images + "\n} // namespace StoredImages\n";
    // Flushing brings out errors that buffering would hide, such as a full disk, while the caller
    // can still be told.
    return file.write(text) == text.size() && file.flush();
}
