// Hit tests and the segment intersection.
#include <gtest/gtest.h>

#include "KivProcs.h"

namespace {

TEST(PointInLine, DistanceToSegment) {
  const struct {
    TPoint p;
    TPoint a, b;
    int tolerance;
    bool expected;
  } cases[] = {
      {{0, 0}, {0, 0}, {10, 0}, 0, true},   // end point
      {{10, 0}, {0, 0}, {10, 0}, 0, true},  // other end point
      {{5, 1}, {0, 0}, {10, 0}, 0, true},   // one pixel away is accepted with tolerance 0
      {{5, 2}, {0, 0}, {10, 0}, 0, false},
      {{5, 2}, {0, 0}, {10, 0}, 1, true},
      {{5, -3}, {0, 0}, {10, 0}, 1, false},
      {{11, 0}, {0, 0}, {10, 0}, 0, true},  // beyond the end: measured to the end point
      {{12, 0}, {0, 0}, {10, 0}, 0, false},
      {{-2, 0}, {0, 0}, {10, 0}, 1, true},
      {{5, 6}, {0, 0}, {10, 10}, 0, true},     // 0.7 px off the diagonal
      {{3, 7}, {0, 0}, {10, 10}, 0, false},    // 2.8 px off
      {{-1, -1}, {0, 0}, {10, 10}, 0, false},  // 1.4 px before the start
      {{4, 4}, {3, 3}, {3, 3}, 0, false},      // degenerate segment: distance to its point
      {{4, 4}, {3, 3}, {3, 3}, 1, true},
      {{3, 4}, {3, 3}, {3, 3}, 0, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PointInLine(c.p, c.a, c.b, c.tolerance), c.expected)
        << c.p.x << "," << c.p.y << " tolerance " << c.tolerance;
    EXPECT_EQ(PointInLineTolerance(c.p, c.a.x, c.a.y, c.b.x, c.b.y, c.tolerance), c.expected);
    EXPECT_EQ(PointInLine(c.p, c.a.x, c.a.y, c.b.x, c.b.y, c.tolerance), c.expected);
    if (c.tolerance == 0) {
      EXPECT_EQ(PointInLine(c.p, c.a, c.b), c.expected);
      EXPECT_EQ(PointInLine(c.p, c.a.x, c.a.y, c.b.x, c.b.y), c.expected);
    }
  }
}

TEST(PointInPolygon, EvenOddRule) {
  const TPointArray square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // A U: the notch between x 4 and 6 above y 3 is outside.
  const TPointArray u = {{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 3}, {4, 3}, {4, 10}, {0, 10}};
  // Two overlapping squares drawn as one outline: the overlap counts twice, so it is outside.
  const TPointArray twice = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0},
                             {5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}};
  const struct {
    const TPointArray* polygon;
    TPoint p;
    bool expected;
  } cases[] = {
      {&square, {5, 5}, true},   {&square, {15, 5}, false}, {&square, {-1, 5}, false},
      {&square, {0, 5}, true},  // left edge belongs to the polygon
      {&square, {10, 5}, false}, {&square, {5, 0}, true},   {&square, {5, 10}, false},
      {&u, {2, 8}, true},        {&u, {8, 8}, true},        {&u, {5, 8}, false},
      {&u, {5, 2}, true},        {&twice, {1, 2}, true},    {&twice, {7, 7}, false},
      {&twice, {12, 12}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PointInPolygon(c.p, *c.polygon), c.expected) << c.p.x << "," << c.p.y;
    EXPECT_EQ(PointInPolygon(c.p, c.polygon->data(), static_cast<int>(c.polygon->size()) - 1), c.expected);
  }
  EXPECT_FALSE(PointInPolygon({0, 0}, square.data(), -1));
  EXPECT_FALSE(PointInPolygon({0, 0}, std::span<const TPoint>()));
  // Only points[0..high] count: the first three corners of the square make a triangle.
  EXPECT_TRUE(PointInPolygon({8, 2}, square.data(), 2));
  EXPECT_FALSE(PointInPolygon({2, 8}, square.data(), 2));
}

TEST(PointInTriangle, Variants) {
  EXPECT_TRUE(PointInTriangle({5, 5}, TPoint{0, 10}, TPoint{5, 0}, TPoint{10, 10}));
  EXPECT_FALSE(PointInTriangle({1, 1}, TPoint{0, 10}, TPoint{5, 0}, TPoint{10, 10}));
  // (x0, y0), ((x0 + x1) div 2, y1), (x1, y0): an upward triangle with its apex at x 5.
  EXPECT_TRUE(PointInTriangle({5, 2}, 0, 10, 10, 0));
  EXPECT_FALSE(PointInTriangle({1, 2}, 0, 10, 10, 0));
  EXPECT_TRUE(PointInTriangle({1, 9}, 0, 10, 10, 0));
  // (x0, y0), (x1, (y0 + y1) div 2), (x0, y1): pointing right with its tip at y 5.
  EXPECT_TRUE(PointInHorizTriangle({3, 5}, 0, 10, 0, 10));
  EXPECT_TRUE(PointInHorizTriangle({8, 5}, 0, 10, 0, 10));
  EXPECT_FALSE(PointInHorizTriangle({9, 1}, 0, 10, 0, 10));
  EXPECT_FALSE(PointInHorizTriangle({8, 9}, 0, 10, 0, 10));
}

TEST(PointInEllipse, InsideTheInscribedEllipse) {
  const TRect r{0, 0, 20, 10};  // centre (10, 5), half axes 10 and 5
  const struct {
    TPoint p;
    bool expected;
  } cases[] = {
      {{10, 5}, true},  {{20, 5}, true}, {{0, 5}, true},  {{10, 0}, true},  {{10, 10}, true},
      {{19, 9}, false}, {{0, 0}, false}, {{17, 8}, true}, {{21, 5}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PointInEllipse(c.p, r), c.expected) << c.p.x << "," << c.p.y;
    EXPECT_EQ(PointInEllipse(c.p, r.Left, r.Top, r.Right, r.Bottom), c.expected);
  }
  // A rectangle one pixel wide has a zero half axis: nothing is inside.
  EXPECT_FALSE(PointInEllipse({5, 10}, 5, 5, 6, 20));
  EXPECT_FALSE(PointInEllipse({5, 5}, TRect{5, 5, 5, 5}));
}

TEST(CrossingLines, SegmentsAndIntersection) {
  const struct {
    double x1, y1, x2, y2, x3, y3, x4, y4;
    bool crossing;
    double x, y;
  } cases[] = {
      {0, 0, 10, 10, 0, 10, 10, 0, true, 5, 5},
      {0, 0, 1, 1, 0, 10, 10, 0, false, 5, 5},   // the lines cross, the segments do not
      {0, 0, 10, 0, 0, 5, 10, 5, false, 10, 0},  // parallel: the second end point
      {5, 0, 5, 10, 0, 0, 10, 10, true, 5, 5},   // first segment vertical
      {0, 0, 10, 10, 5, 0, 5, 10, true, 5, 5},   // second segment vertical
      {0, 4, 10, 4, 3, -2, 3, 8, true, 3, 4},    // horizontal and vertical
      {5, 0, 5, 10, 7, 0, 7, 10, false, 5, 10},  // both vertical: parallel
      {0, 0, 10, 0, 5, 0, 5, 10, false, 5, 0},   // touching at an end point is no crossing
      {0, 0, 4, 2, 0, 3, 4, -1, true, 2, 1},
  };
  for (const auto& c : cases) {
    double x = -1, y = -1;
    EXPECT_EQ(CrossingLines(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, x, y), c.crossing)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " / " << c.x3 << "," << c.y3;
    EXPECT_NEAR(x, c.x, 1e-9);
    EXPECT_NEAR(y, c.y, 1e-9);
  }
}

}  // namespace
