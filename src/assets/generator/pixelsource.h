// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The C++ source that carries images into the program: each image's pixels
// as an array of premultiplied ARGB values, the layout of
// QImage::Format_ARGB32_Premultiplied, and a StoredImage named after it
// (see storedimage.h). The program then shows them without decoding. An
// image of one colour is written as that colour, without its pixels.
class PixelSource
{
public:
    void add(const char *name, const QImage &image);
    bool write(const QString &path) const;

private:
    QByteArray m_arrays;
    QByteArray m_images;
};
