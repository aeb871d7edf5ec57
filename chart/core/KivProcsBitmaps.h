#pragma once
// The library's bitmaps drawn transparent.
#include <QImage>

// The image with every pixel of its bottom-left pixel's colour made transparent: the convention
// of the library's bitmaps (gallery icons, toolbar glyphs, pictures drawn transparent).
QImage KivTransparentCorner(const QImage& image);
