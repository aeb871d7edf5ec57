// Failure messages show a rectangle as its four edges.
#pragma once

#include <ostream>

#include "Graphics.h"

inline void PrintTo(const TRect& r, std::ostream* os) {
  *os << '(' << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << ')';
}
