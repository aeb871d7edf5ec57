// The solids of the canvas: built from flat faces through the projection,
// each face drawn only when it looks at the viewer (all of them outlined
// when the brush is clear).
#include <cmath>

#include "KivFormat.h"

namespace {
// Positive when the face P0..P3 looks at the viewer.
double FaceCross(const TPoint& p1, const TPoint& p2, const TPoint& p3) {
  return double(p3.x - p2.x) * (p1.y - p2.y) - double(p1.x - p2.x) * (p3.y - p2.y);
}
}  // namespace

void TKivCanvas3D::Cube(int Left, int Right, int Top, int Bottom, int Z0, int Z1, bool DarkSides) {
  const bool clear = Brush()->Style() == bsClear;
  const TColor base = Brush()->Style() != bsSolid ? GetBackColor() : Brush()->Color();
  auto P = [&](int x, int y, int z) { return Calculate3DPosition(x, y, z); };

  // Front face, or the back one in its place.
  QuadPoints = {P(Left, Top, Z0), P(Right, Top, Z0), P(Right, Bottom, Z0), P(Left, Bottom, Z0)};
  if (clear || FaceCross(QuadPoints[1], QuadPoints[2], QuadPoints[3]) > 0) {
    PolygonFour();
  } else {
    QuadPoints = {P(Left, Top, Z1), P(Right, Top, Z1), P(Right, Bottom, Z1), P(Left, Bottom, Z1)};
    PolygonFour();
  }
  // Right side.
  QuadPoints = {P(Right, Top, Z0), P(Right, Top, Z1), P(Right, Bottom, Z1), P(Right, Bottom, Z0)};
  const double right = FaceCross(QuadPoints[1], QuadPoints[2], QuadPoints[3]);
  if (clear || right > 0) {
    if (DarkSides) InternalDark(base, DarkerColorQuantity);
    PolygonFour();
  }
  // Left side: looks left when the right side's test is reversed.
  QuadPoints = {P(Left, Top, Z0), P(Left, Top, Z1), P(Left, Bottom, Z1), P(Left, Bottom, Z0)};
  if (clear || -FaceCross(QuadPoints[1], QuadPoints[2], QuadPoints[3]) > 0) {
    if (DarkSides) InternalDark(base, DarkerColorQuantity);
    PolygonFour();
  }
  // Top, tested on its first three corners with the first as pivot.
  QuadPoints = {P(Left, Top, Z0), P(Right, Top, Z0), P(Right, Top, Z1), P(Left, Top, Z1)};
  if (clear || FaceCross(QuadPoints[1], QuadPoints[0], QuadPoints[2]) > 0) {
    if (DarkSides) InternalDark(base, DarkColorQuantity);
    PolygonFour();
  }
  // Bottom: seen when the top's test, made on the bottom corners, fails.
  QuadPoints = {P(Left, Bottom, Z0), P(Left, Bottom, Z1), P(Right, Bottom, Z1), P(Right, Bottom, Z0)};
  if (clear || FaceCross(QuadPoints[3], QuadPoints[0], QuadPoints[2]) < 0) {
    if (DarkSides) InternalDark(base, DarkColorQuantity);
    PolygonFour();
  }
}

void TKivCanvas3D::Cone(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
                        bool DarkCover, int ConePercent) {
  const int N = std::max(3, KivNumCylinderSides);
  const TColor base = Brush()->Style() != bsSolid ? GetBackColor() : Brush()->Color();
  std::vector<TPoint3D> full(N + 1), narrow(N + 1);
  const int midZ = (Z0 + Z1) / 2;
  const int rz = (Z1 - Z0) / 2;
  const int nrz = int(Round(rz * ConePercent / 100.0));
  if (Vertical) {
    const int midX = (Left + Right) / 2, rx = (Right - Left) / 2;
    const int nrx = int(Round(rx * ConePercent / 100.0));
    for (int k = 1; k <= N; ++k) {
      const double a = (k - 4) * 2 * M_PI / N;
      full[k] = {int(Round(std::sin(a) * rx)) + midX, Bottom, midZ - int(Round(std::cos(a) * rz))};
      narrow[k] = {int(Round(std::sin(a) * nrx)) + midX, Top, midZ - int(Round(std::cos(a) * nrz))};
    }
  } else {
    const int midY = (Top + Bottom) / 2, ry = (Bottom - Top) / 2;
    const int nry = int(Round(ry * ConePercent / 100.0));
    for (int k = 1; k <= N; ++k) {
      const double a = (k - 5) * 2 * M_PI / N;
      full[k] = {Left, int(Round(std::sin(a) * ry)) + midY, midZ - int(Round(std::cos(a) * rz))};
      narrow[k] = {Right, int(Round(std::sin(a) * nry)) + midY, midZ - int(Round(std::cos(a) * nrz))};
    }
  }
  const bool clear = Brush()->Style() == bsClear;
  auto side = [&](int a, int b, int j) {
    const TPoint p0 = Calculate3DPosition(narrow[a]), p1 = Calculate3DPosition(full[a]);
    const TPoint p2 = Calculate3DPosition(full[b]), p3 = Calculate3DPosition(narrow[b]);
    if (DarkCover && j >= 0) InternalDark(base, uint8_t(std::min(255, (256 / (2 * N)) * j)));
    if (clear || !KivCull(p0, p1, p2)) {
      QuadPoints = {p0, p1, p2, p3};
      PolygonFour();
    }
  };
  int j = 0;
  for (int k = 2; k <= N; ++k) side(k - 1, k, j++);
  side(N, 1, -1);  // the closing side keeps the last darkening
  // Cap.
  TPointArray cap(N);
  if (Vertical) {
    for (int k = 1; k <= N; ++k) cap[k - 1] = Calculate3DPosition(narrow[k]);
  } else {
    const TPoint t0 = Calculate3DPosition(0, 0, 0), t1 = Calculate3DPosition(0, 10, 0),
                 t2 = Calculate3DPosition(0, 10, 10);
    if (KivCull(t0, t1, t2)) {
      const double f = ConePercent == 0 ? 1.0 : 100.0 / ConePercent;
      for (int k = 1; k <= N; ++k)
        cap[k - 1] = Calculate3DPosition(Left, int(Round(narrow[k].y * f)), int(Round(narrow[k].z * f)));
    } else {
      for (int k = 1; k <= N; ++k) cap[k - 1] = Calculate3DPosition(narrow[k]);
    }
  }
  if (DarkCover) InternalDark(base, DarkColorQuantity);
  Polygon(cap.data(), N - 1);
}

void TKivCanvas3D::Cylinder(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
                            bool DarkCover) {
  Cone(Vertical, Left, Top, Right, Bottom, Z0, Z1, DarkCover, 100);
}

// Every face of a pyramid is listed with its corners in one turning sense
// (that of the front triangle seen from the front), so one test tells for
// all of them whether they look at the viewer; an upside-down pyramid turns
// them all the other way.
void TKivCanvas3D::Pyramid(bool Vertical, int Left, int Top, int Right, int Bottom, int Z0, int Z1,
                           bool DarkSides) {
  const TColor base = Brush()->Style() != bsSolid ? GetBackColor() : Brush()->Color();
  const uint8_t triDark = Vertical ? DarkerColorQuantity : DarkColorQuantity;
  const uint8_t baseDark = Vertical ? DarkColorQuantity : DarkerColorQuantity;
  const int midZ = (Z0 + Z1) / 2;
  const bool inverted = Vertical ? Top >= Bottom : Left >= Right;
  // With a clear brush every face is outlined, seen or not.
  const bool clear = Brush()->Style() == bsClear;
  auto facing = [&](const TPoint& p0, const TPoint& p1, const TPoint& p2) {
    return clear || KivCull(p0, p1, p2) != inverted;
  };
  auto tri = [&](const TPoint3D& a, const TPoint3D& b, const TPoint3D& c, bool test) {
    TPoint p[3] = {Calculate3DPosition(a), Calculate3DPosition(b), Calculate3DPosition(c)};
    if (test && !facing(p[0], p[1], p[2])) return;
    if (test && DarkSides) InternalDark(base, triDark);
    Polygon(p, 2);
  };
  if (Vertical) {
    const TPoint3D apex{(Left + Right) / 2, Top, midZ};
    if (Top != Bottom) {
      tri({Left, Bottom, Z0}, apex, {Right, Bottom, Z0}, false);  // front
      tri({Left, Bottom, Z1}, apex, {Left, Bottom, Z0}, true);    // left
      tri({Right, Bottom, Z0}, apex, {Right, Bottom, Z1}, true);  // right
      if (Top < Bottom) tri({Right, Bottom, Z1}, apex, {Left, Bottom, Z1}, true);  // back
    }
    const TPoint b0 = Calculate3DPosition(Left, Bottom, Z0), b1 = Calculate3DPosition(Right, Bottom, Z0),
                 b2 = Calculate3DPosition(Right, Bottom, Z1);
    if (Top == Bottom || facing(b0, b1, b2)) {
      if (DarkSides) InternalDark(base, baseDark);
      RectangleY(Left, Bottom, Right, Z0, Z1);
    }
  } else {
    const TPoint3D apex{Right, (Top + Bottom) / 2, midZ};
    if (Left != Right) {
      tri({Left, Top, Z0}, apex, {Left, Bottom, Z0}, false);     // front
      tri({Left, Top, Z1}, apex, {Left, Top, Z0}, true);         // top
      tri({Left, Bottom, Z0}, apex, {Left, Bottom, Z1}, true);   // bottom
    }
    // The base at x = Left, its corners taken in the same sense as the faces.
    const TPoint b0 = Calculate3DPosition(Left, Top, Z0), b1 = Calculate3DPosition(Left, Bottom, Z0),
                 b2 = Calculate3DPosition(Left, Bottom, Z1);
    if (Left == Right || facing(b0, b1, b2)) {
      if (DarkSides) InternalDark(base, baseDark);
      RectangleZ(Left, Top, Bottom, Z0, Z1);
    }
  }
}

void TKivCanvas3D::PyramidTrunc(const TRect& r, int StartZ, int EndZ, int TruncX, int TruncZ) {
  const int mx = (r.Left + r.Right) / 2, mz = (StartZ + EndZ) / 2;
  auto bottomFace = [&] { RectangleY(r.Left, r.Bottom, r.Right, StartZ, EndZ); };
  auto topFace = [&] {
    if (TruncX != 0) RectangleY(mx - TruncX, r.Top, mx + TruncX, mz - TruncZ, mz + TruncZ);
  };
  auto plane = [&](const TPoint3D& a, const TPoint3D& b, const TPoint3D& c, const TPoint3D& d) {
    QuadPoints = {Calculate3DPosition(a), Calculate3DPosition(b), Calculate3DPosition(c),
                  Calculate3DPosition(d)};
    if (Brush()->Style() == bsClear || !KivCull(QuadPoints[0], QuadPoints[1], QuadPoints[2])) PolygonFour();
  };
  const bool bottomFirst = r.Bottom > r.Top;
  if (bottomFirst)
    bottomFace();
  else
    topFace();
  const int tl = mx - TruncX, tr = mx + TruncX, tz0 = mz - TruncZ, tz1 = mz + TruncZ;
  // back, left, front, right
  plane({r.Left, r.Bottom, EndZ}, {tl, r.Top, tz1}, {tr, r.Top, tz1}, {r.Right, r.Bottom, EndZ});
  if (!(TruncX == 0 && StartZ == EndZ)) {
    plane({r.Left, r.Bottom, StartZ}, {tl, r.Top, tz0}, {tl, r.Top, tz1}, {r.Left, r.Bottom, EndZ});
    plane({r.Right, r.Bottom, StartZ}, {tr, r.Top, tz0}, {tl, r.Top, tz0}, {r.Left, r.Bottom, StartZ});
    plane({r.Right, r.Bottom, EndZ}, {tr, r.Top, tz1}, {tr, r.Top, tz0}, {r.Right, r.Bottom, StartZ});
  }
  if (bottomFirst)
    topFace();
  else
    bottomFace();
}

void TKivCanvas3D::EllipseWithZ(int X1, int Y1, int X2, int Y2, int Z) {
  if (!ProjectionOn) {
    Ellipse(X1, Y1, X2 + 1, Y2 + 1);
    return;
  }
  if (OrthogonalView) {
    const TPoint a = Calculate3DPosition(X1, Y1, Z), b = Calculate3DPosition(X2, Y2, Z);
    Ellipse(a.x, a.y, b.x, b.y);
    return;
  }
  const double cx = (X1 + X2) / 2.0, cy = (Y1 + Y2) / 2.0;
  const int rx = (X2 - X1) / 2, ry = (Y2 - Y1) / 2;
  TPoint pts[64];
  pts[0] = Calculate3DPosition((X1 + X2) / 2, Y2, Z);
  for (int i = 1; i < 64; ++i) {
    const double t = i * 2 * M_PI / 63;
    pts[i] = Calculate3DPosition(cx + std::sin(t) * rx, cy + std::cos(t) * ry, Z);
  }
  if (Brush()->Style() != bsClear) {
    const TPoint c = Calculate3DPosition(cx, cy, Z);
    const TPenStyle old = Pen()->Style();
    Pen()->SetStyle(psClear);
    for (int i = 0; i < 63; ++i) {
      TPoint t[3] = {c, pts[i], pts[i + 1]};
      Polygon(t, 2);
    }
    Pen()->SetStyle(old);
  }
  if (Pen()->Style() != psClear) Polyline(pts, 63);
}

void TKivCanvas3D::Pie3D(int XC, int YC, int XR, int YR, int Z0, int Z1, double StartAngle, double EndAngle,
                         bool DarkSides, bool DrawSides, int DonutPercent, TCustomKivGradient* gradient) {
  const int n = std::min(int(Round(std::fabs(EndAngle - StartAngle) * 180 / M_PI / 2)), 94) + 2;
  const double step = (EndAngle - StartAngle) / (n - 1);
  std::vector<TPoint> top(n + 1), bottom(n + 1);
  std::vector<double> ang(n + 1);
  for (int i = 1; i <= n; ++i) {
    const double a = StartAngle + (i - 1) * step;
    ang[i] = a;
    const double x = XR * std::cos(a) + XC, y = YC - YR * std::sin(a);
    top[i] = Calculate3DPosition(x, y, Z1);
    bottom[i] = Calculate3DPosition(x, y, Z0);
  }
  const bool donut = DonutPercent > 0;
  const double ixr = double(DonutPercent) * XR * 0.01, iyr = double(DonutPercent) * YR * 0.01;
  auto inner = [&](double a, int z) {
    return Calculate3DPosition(XC + std::cos(a) * ixr, double(YC - int(Round(std::sin(a) * iyr))), z);
  };
  const TPoint center = Calculate3DPosition(double(XC), double(YC), Z1);
  const TPoint center0 = Calculate3DPosition(double(XC), double(YC), Z0);
  const TColor base = Brush()->Style() != bsSolid ? GetBackColor() : Brush()->Color();
  auto setColor = [&](TColor c) {
    if (Brush()->Style() != bsSolid)
      SetBackColor(c);
    else
      Brush()->SetColor(c);
  };
  if (donut) {
    TPointArray wall;
    for (int i = n; i >= 1; --i) wall.push_back(inner(ang[i], Z1));
    for (int i = 1; i <= n; ++i) wall.push_back(inner(ang[i], Z0));
    if (DarkSides) InternalDark(base, 32);
    Polygon(wall);
  }
  if (DrawSides) {
    auto sideAt = [&](int i) {
      TPoint c1 = donut ? inner(ang[i], Z1) : center, c0 = donut ? inner(ang[i], Z0) : center0;
      TPoint q[4] = {c1, top[i], bottom[i], c0};
      if (DarkSides) InternalDark(base, 32);
      Polygon(q, 3);
    };
    if (top[n].x < ScreenCenterX) sideAt(n);
    if (top[1].x > ScreenCenterX) sideAt(1);
  }
  setColor(base);
  TPointArray face;
  if (donut) {
    face.push_back(inner(ang[1], Z1));
    for (int i = 1; i <= n; ++i) face.push_back(top[i]);
    for (int i = n; i >= 1; --i) face.push_back(inner(ang[i], Z1));
  } else {
    face.push_back(center);
    for (int i = 1; i <= n; ++i) face.push_back(top[i]);
  }
  auto fill = [&](TPointArray& pts) {
    if (gradient)
      PolygonGradient(pts.data(), int(pts.size()) - 1, gradient);
    else
      Polygon(pts);
  };
  fill(face);
  // Outer wall where the projected x grows along the arc.
  auto wallFrom = [&](int S, int E) {
    TPointArray w;
    for (int i = S; i <= E; ++i) w.push_back(top[i]);
    for (int i = E; i >= S; --i) w.push_back(bottom[i]);
    if (DarkSides) InternalDark(base, 32);
    fill(w);
  };
  int i = 2;
  while (i <= n && !(top[i].x > top[i - 1].x)) ++i;
  if (i > n) return;
  const int S = i - 1;
  int E = -1;
  for (int o = i + 1; o <= n - 1; ++o)
    if (top[o + 1].x < top[o].x) {
      E = o;
      break;
    }
  if (E < 0) {
    if (top[n].x >= top[n - 1].x)
      E = n;
    else
      return;
  }
  wallFrom(S, E);
  if (E != n && top[n].x > top[n - 1].x) {
    int k = n - 1;
    while (k > 1 && top[k].x > top[k - 1].x) --k;
    if (k > 1) wallFrom(k, n);
  }
}

void TKivCanvas3D::Arrow(bool Filled, const TPoint& From, const TPoint& To, int ArrowWidth, int ArrowHeight,
                         int Z, double ArrowPercent) {
  const double dx = To.x - From.x, dy = From.y - To.y;
  const double d = std::sqrt(dx * dx + dy * dy);
  if (d == 0) return;
  const int L = std::min(ArrowHeight, int(Round(d)));
  const double s = dy / d, c = dx / d;
  auto back = [&](double p, double q) {
    return Calculate3DPosition(int(Round(p * c + q * s)), int(Round(-p * s + q * c)), Z);
  };
  const double pT = To.x * c - To.y * s, qT = To.x * s + To.y * c;
  const TPoint h1 = back(pT - L, qT - ArrowWidth / 2.0), h2 = back(pT - L, qT + ArrowWidth / 2.0);
  const TPoint tip = Calculate3DPosition(To, Z);
  if (!Filled) {
    MoveTo(Calculate3DPosition(From, Z));
    LineTo(tip);
    LineTo(h2);
    MoveTo(tip);
    LineTo(h1);
    return;
  }
  const double w = ArrowWidth * ArrowPercent * 0.005;
  const double pF = From.x * c - From.y * s, qF = From.x * s + From.y * c;
  TPoint poly[7] = {back(pF, qF + w),    back(pF, qF - w), back(pT - L, qT - w), h1, tip, h2,
                    back(pT - L, qT + w)};
  Polygon(poly, 6);
}
