#include "KivSpline.h"

#include <algorithm>
#include <cmath>

#include "KivChart.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"

namespace {

constexpr int kMaxFragments = 600;

bool SamePlace(const TBSplinePoint& a, const TBSplinePoint& b) {
  return std::fabs(a.X - b.X) < 0.00001 && std::fabs(a.Y - b.Y) < 0.00001;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TBSpline

void TBSpline::Clear() {
  ClearVertexList();
  FNumberOfPoints = 0;
  FNumberOfVertices = 0;
  FBuild = false;
  SetCapacity(0);
  FInterpolated = false;
  FFragments = 100;
}

void TBSpline::SetCapacity(int capacity) {
  FCapacity = capacity;
  FPoints.resize(size_t(capacity) + 1);
  // A new list: every knuckle is cleared, those set before it grew too.
  FKnuckles.assign(size_t(capacity) + 1, false);
}

void TBSpline::AddPoint(double x, double y) {
  if (FNumberOfPoints == FCapacity) SetCapacity(FCapacity + 5);
  ++FNumberOfPoints;
  FPoints[size_t(FNumberOfPoints)] = {x, y};
  FSetBuild(false);
}

void TBSpline::FSetPoint(int index, const TBSplinePoint& vertex) {
  FPoints[size_t(index)] = vertex;
  FSetBuild(false);
}

bool TBSpline::FGetKnuckle(int index) const {
  if (index <= 1 || index >= FNumberOfPoints) return false;
  return FKnuckles[size_t(index)];
}

void TBSpline::FSetKnuckle(int index, bool flag) {
  FKnuckles[size_t(index)] = flag;
  FSetBuild(false);
}

void TBSpline::FSetInterpolated(bool flag) {
  if (flag == FInterpolated) return;
  FInterpolated = flag;
  FSetBuild(false);
}

void TBSpline::FSetFragments(int n) {
  FFragments = std::min(n, kMaxFragments);
}

void TBSpline::FSetBuild(bool flag) {
  if (!flag) {
    if (FBuild) ClearVertexList();
    FNumberOfVertices = 0;
  }
  FBuild = flag;
}

int TBSpline::FGetNumberOfVertices() {
  if (!FBuild) Rebuild();
  return FNumberOfVertices;
}

void TBSpline::ClearVertexList() {
  FVertices.clear();
}

void TBSpline::Rebuild() {
  if (FNumberOfPoints >= 2) {
    ClearVertexList();
    FNumberOfVertices = 0;
    for (int i = 1; i <= FNumberOfPoints; ++i) FNumberOfVertices += FGetKnuckle(i) ? 3 : 1;
    FVertices.assign(size_t(FNumberOfVertices) + 2, TBSplinePoint{});
    // A knuckle stands three times in a row, which pulls the curve into a corner.
    int j = 0;
    for (int i = 1; i <= FNumberOfPoints; ++i) {
      const TBSplinePoint p = FPoints[size_t(i)];
      if (FGetKnuckle(i)) {
        FVertices[size_t(j + 1)] = p;
        FVertices[size_t(j + 2)] = p;
        j += 2;
      }
      FVertices[size_t(j + 1)] = p;
      ++j;
    }
    if (FInterpolated) {
      FillMatrix();
      FInterpolate();
      FSub.clear();
      FDiag.clear();
      FSup.clear();
    }
  }
  FBuild = true;
  FPhantomPoints();
}

void TBSpline::FillMatrix() {
  const int n = FNumberOfVertices;
  FSub.assign(size_t(n) + 2, 0);
  FDiag.assign(size_t(n) + 2, 0);
  FSup.assign(size_t(n) + 2, 0);
  if (n <= 2) return;
  for (int i = 2; i <= n - 1; ++i) {
    FSub[size_t(i)] = 1.0 / 6;
    FDiag[size_t(i)] = 2.0 / 3;
    FSup[size_t(i)] = 1.0 / 6;
  }
  FDiag[1] = 1;
  FDiag[size_t(n)] = 1;
  const auto identity = [this](int row) {
    FSub[size_t(row)] = 0;
    FDiag[size_t(row)] = 1;
    FSup[size_t(row)] = 0;
  };
  // A tripled knuckle stays where it is.
  int i = 3;
  while (i < n - 1) {
    const TBSplinePoint& a = FVertices[size_t(i - 1)];
    const TBSplinePoint& b = FVertices[size_t(i)];
    const TBSplinePoint& c = FVertices[size_t(i + 1)];
    if (SamePlace(a, b) && SamePlace(b, c)) {
      identity(i - 1);
      identity(i);
      identity(i + 1);
      i += 2;
    } else {
      ++i;
    }
  }
}

void TBSpline::FInterpolate() {
  const int n = FNumberOfVertices;
  if (n <= 2) return;
  // Elimination without pivoting; in a tridiagonal system only the next row has an entry below
  // the diagonal.
  for (int i = 1; i < n; ++i) {
    const double factor = FSub[size_t(i + 1)] / FDiag[size_t(i)];
    FDiag[size_t(i + 1)] -= factor * FSup[size_t(i)];
    FSub[size_t(i + 1)] = 0;
    FVertices[size_t(i + 1)].X -= factor * FVertices[size_t(i)].X;
    FVertices[size_t(i + 1)].Y -= factor * FVertices[size_t(i)].Y;
  }
  TBSplinePoint& last = FVertices[size_t(n)];
  last.X /= FDiag[size_t(n)];
  last.Y /= FDiag[size_t(n)];
  for (int i = n - 1; i >= 1; --i) {
    TBSplinePoint& v = FVertices[size_t(i)];
    const TBSplinePoint& next = FVertices[size_t(i + 1)];
    v.X = (v.X - FSup[size_t(i)] * next.X) / FDiag[size_t(i)];
    v.Y = (v.Y - FSup[size_t(i)] * next.Y) / FDiag[size_t(i)];
  }
}

void TBSpline::FPhantomPoints() {
  const int n = FNumberOfVertices;
  if (n < 2) return;
  const TBSplinePoint v1 = FVertices[1], v2 = FVertices[2];
  const TBSplinePoint vn = FVertices[size_t(n)], vn1 = FVertices[size_t(n - 1)];
  FVertices[0] = {2 * v1.X - v2.X, 2 * v1.Y - v2.Y};
  FVertices[size_t(n + 1)] = {2 * vn.X - vn1.X, 2 * vn.Y - vn1.Y};
}

TBSplinePoint TBSpline::Value(double t) {
  TBSplinePoint result;
  if (FNumberOfPoints < 2) return result;
  if (!FBuild) Rebuild();
  const int n = FNumberOfVertices;
  const double a = (n - 1) * t + 1;
  const int c = std::max(0, int(std::trunc(a - 1)));
  for (int k = std::min(c, n + 1); k <= std::min(c + 3, n + 1); ++k) {
    const double d = std::fabs(k - a);
    double w;
    if (d < 1)
      w = 2.0 / 3 - d * d + d * d * d / 2;
    else if (d < 2)
      w = (2 - d) * (2 - d) * (2 - d) / 6;
    else
      continue;
    result.X += w * FVertices[size_t(k)].X;
    result.Y += w * FVertices[size_t(k)].Y;
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// The output of a curve

void KivPrepareCurveOutput(TChartSeries* output, const TChartSeries* source) {
  if (output->YMandatory() == source->YMandatory()) {
    output->XValues()->SetOrder(loAscending);
    output->YValues()->SetOrder(loNone);
    output->ComputesShownRange = true;
  } else {
    output->XValues()->SetOrder(loNone);
    output->YValues()->SetOrder(loAscending);
    output->ComputesShownRange = false;
  }
}

// ---------------------------------------------------------------------------------------------
// TSmoothingFunction

KIV_PROPERTIES(TSmoothingFunction) {
  return {
      PropBool("Interpolate", &Self::Interpolate, &Self::SetInterpolate, true),
      PropInt("Factor", &Self::Factor, &Self::SetFactor, 4),
  };
}

TSmoothingFunction::TSmoothingFunction(TComponent* owner) : TKivFunction(owner) {
  InternalSetPeriod(1);
  OneSourceOnly = true;
}

void TSmoothingFunction::SetInterpolate(bool value) {
  if (value == FInterpolate) return;
  FInterpolate = value;
  ReCalculate();
}

void TSmoothingFunction::SetFactor(int value) {
  value = std::max(1, value);
  if (value == FFactor) return;
  FFactor = value;
  ReCalculate();
}

void TSmoothingFunction::AddPoints(TChartSeries* source) {
  if (source == nullptr || FParent == nullptr) return;
  TChartSeries* output = FParent;
  output->Clear();
  // An output with Z values keeps the orders its points are laid out by.
  if (!output->HasZValues) KivPrepareCurveOutput(output, source);
  const int count = source->Count();
  if (count == 0) return;
  const TChartValueList* x = source->NotMandatoryValueList();
  const TChartValueList* v = ValueList(source);
  const bool yMandatory = output->YMandatory();
  const auto add = [&](double sx, double sv) {
    if (yMandatory)
      output->AddXY(sx, sv);
    else
      output->AddXY(sv, sx);
  };
  // One point makes no curve: the point itself stands for it.
  if (count == 1) {
    add(x->GetValue(0), v->GetValue(0));
    return;
  }
  TBSpline spline;
  for (int i = 0; i < count; ++i) {
    spline.AddPoint(x->GetValue(i), v->GetValue(i));
    spline.FSetKnuckle(i + 1, false);
  }
  spline.FSetInterpolated(FInterpolate);
  spline.FSetFragments(count * FFactor);
  const int fragments = spline.Fragments();
  for (int a = 0; a <= fragments; ++a) {
    const TBSplinePoint p = spline.Value(double(a) / fragments);
    add(p.X, p.Y);
  }
}

void RegisterKivSplineUnit() {
  RegisterKivFunction(TSmoothingFunction::StaticClass(), &KivMsg_FunctionSmooth, &KivMsg_GalleryExtended, 1);
}

void UnRegisterKivSplineUnit() {
  UnRegisterKivFunctions({TSmoothingFunction::StaticClass()});
}
