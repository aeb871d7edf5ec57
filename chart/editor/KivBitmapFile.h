// BMP files at every depth a bitmap can have: 1, 4 and 8 bits through a fixed palette,
// 15 bits (5-5-5) and 16 bits (5-6-5, with bit-field masks) packed, 24 and 32 bits direct.
// Qt's own writer knows only some of these depths, so the file is laid out here.
#pragma once

#include <QByteArray>
#include <QImage>

#include "Graphics.h"

// Bits per pixel written for a format; the device and custom formats are 24-bit, as our
// bitmaps are.
int KivBitsPerPixel(TPixelFormat format);

// The image as a bitmap of that format shows it: palette formats map each pixel to the
// nearest palette colour (black and white, the 16 standard colours, or 256 colours).
QImage KivImageAtPixelFormat(const QImage& image, TPixelFormat format);

// A whole BMP file (file header, 40-byte info header, palette or masks, bottom-up rows).
QByteArray KivBitmapFileData(const QImage& image, TPixelFormat format);
