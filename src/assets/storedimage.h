// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// An image as the build stores it in the program: one 32-bit premultiplied
// ARGB value a pixel, row after row, which is what the raster painter
// draws from without any conversion. Showing one costs no decoding and no
// memory of its own: the pixels are read where the program file is mapped.
// An image of one colour is stored as that colour alone.
struct StoredImage
{
    int width;
    int height;
    // Every pixel fully opaque: the image can be drawn as plain RGB.
    bool opaque;
    // Null when every pixel is colour.
    const std::uint32_t *pixels;
    std::uint32_t colour;
};

// Written by the artwork generator at build time (storedimages.cpp).
namespace StoredImages {

extern const StoredImage Board;
extern const StoredImage Toolbar;
extern const StoredImage Pad;
extern const StoredImage Icon;
extern const StoredImage Hand;
extern const StoredImage Chalk;

} // namespace StoredImages
