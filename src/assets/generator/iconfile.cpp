// SPDX-License-Identifier: GPL-3.0-or-later
#include "iconfile.h"

#include <QBuffer>
#include <QDataStream>

// Gathers images and packs them into one icon file: a directory with an entry for each image, then
// the PNGs in the order they were added.
void IconFile::add(const QImage &image)
{
    m_images.append(image.convertToFormat(QImage::Format_ARGB32));
}

QByteArray IconFile::bytes() const
{
    // Encoded before the directory is written, because each entry states its PNG's size and
    // offset.
    QList<QByteArray> pngs;
    for (const QImage &image : m_images) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        pngs.append(png);
    }

    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise.
    out.setByteOrder(QDataStream::LittleEndian);
    // The directory: reserved, type 1 (icon), the count.
    out << quint16(0) << quint16(1) << quint16(m_images.size());
    constexpr quint32 headerSize = 6;
    constexpr quint32 entrySize = 16;
    // The first PNG starts right after the directory: with four images, at 6 + 16 * 4 = 70.
    quint32 offset = headerSize + entrySize * quint32(m_images.size());
    for (qsizetype i = 0; i < m_images.size(); ++i) {
        const QImage &image = m_images.at(i);
        // A side of 256 is written as 0; no palette; one plane of 32 bits.
        out << quint8(image.width() % 256) << quint8(image.height() % 256) << quint8(0) << quint8(0)
            << quint16(1) << quint16(32) << quint32(pngs.at(i).size()) << offset;
        offset += quint32(pngs.at(i).size());
    }
    // Raw, since << would put a length before each array and shift the offsets.
    for (const QByteArray &png : pngs)
        out.writeRawData(png.constData(), int(png.size()));
    return file;
}
