// Labels counted in a window's picture.
#pragma once

#include <QImage>
#include <algorithm>

// Columns [x0, x1) of rows [y0, y1) that hold ink (differ from back), grouped into runs that are
// at least gap blank columns apart: one run per label when labels keep apart.
inline int InkRuns(const QImage& image, int x0, int x1, int y0, int y1, QRgb back, int gap) {
  int runs = 0, blank = gap;
  for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x) {
    bool ink = false;
    for (int y = std::max(0, y0); y < std::min(image.height(), y1) && !ink; ++y)
      ink = (image.pixel(x, y) & RGB_MASK) != back;
    if (!ink) {
      ++blank;
      continue;
    }
    if (blank >= gap) ++runs;
    blank = 0;
  }
  return runs;
}
