// Small bitmaps built from pixel lists, and their pixels read back.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "KivFilters.h"

struct Px {
  int r = 0, g = 0, b = 0;
  bool operator==(const Px&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Px& p) {
  return os << "(" << p.r << "," << p.g << "," << p.b << ")";
}

// A w x h bitmap whose pixel (x, y) is f(x, y).
inline TBitmap MakeBitmap(int w, int h, const std::function<Px(int, int)>& f) {
  TBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Px p = f(x, y);
      b.Image().setPixelColor(x, y, QColor(p.r, p.g, p.b));
    }
  return b;
}

// One row of the given pixels.
inline TBitmap RowBitmap(const std::vector<Px>& pixels) {
  return MakeBitmap(int(pixels.size()), 1, [&](int x, int) { return pixels[x]; });
}

inline Px PixelAt(const TBitmap& b, int x, int y) {
  const QColor c = b.Image().pixelColor(x, y);
  return Px{c.red(), c.green(), c.blue()};
}

inline std::vector<Px> Row(const TBitmap& b, int y = 0) {
  std::vector<Px> out;
  for (int x = 0; x < b.Width(); ++x) out.push_back(PixelAt(b, x, y));
  return out;
}

inline std::vector<Px> Column(const TBitmap& b, int x = 0) {
  std::vector<Px> out;
  for (int y = 0; y < b.Height(); ++y) out.push_back(PixelAt(b, x, y));
  return out;
}
