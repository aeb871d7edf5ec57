// The 3D series base: points added by X, Y and Z, the Z list bound to the depth axis, the depth
// slots it claims, its facing, the sources it accepts, copies and chart files.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "KiEngineAxis.h"
#include "KivSeries.h"
#include "KivStore.h"
#include "OhlcTestEnv.h"
#include "Streams.h"

namespace {

struct Point3D {
  double X, Y, Z;
  bool operator==(const Point3D&) const = default;
};

void PrintTo(const Point3D& p, std::ostream* os) {
  *os << '(' << p.X << ", " << p.Y << ", " << p.Z << ')';
}

std::vector<Point3D> Points(const TCustom3DSeries* s) {
  std::vector<Point3D> out;
  for (int i = 0; i < s->Count(); ++i) out.push_back({s->XValue(i), s->YValue(i), s->ZValue(i)});
  return out;
}

}  // namespace

TEST(Series3D, ZListIsTheThirdListAndPointsKeepTheirOrder) {
  TChartOnForm f;
  auto* s = f.Add<TTestCube3DSeries>("Cubes");
  ASSERT_EQ(s->ValuesLists().Count(), 3);
  EXPECT_EQ(s->ValuesLists()[2], s->ZValues());
  EXPECT_EQ(s->ZValues()->Name(), "Z");
  EXPECT_TRUE(s->HasZValues);
  EXPECT_EQ(s->TimesZOrder(), 3);

  EXPECT_EQ(s->AddXYZ(5, 1, 7), 0);
  EXPECT_EQ(s->AddXYZ(1, 2, 3, "second", clRed), 1);
  EXPECT_EQ(Points(s), (std::vector<Point3D>{{5, 1, 7}, {1, 2, 3}}));
  EXPECT_EQ(s->GetXLabel(1), "second");
  EXPECT_EQ(s->GetValueColor(1), clRed);
  // An automatic colour stays automatic for the descendants to choose.
  EXPECT_EQ(s->InternalColor(0), clDefault);

  s->SetZValue(0, 9);
  EXPECT_EQ(s->ZValue(0), 9);
  EXPECT_EQ(s->MinZValue(), 3);
  EXPECT_EQ(s->MaxZValue(), 9);
}

TEST(Series3D, AddArrayWalksRowsThenEntries) {
  struct Case {
    std::vector<std::vector<double>> Values;
    std::vector<Point3D> Want;
  };
  const std::vector<Case> cases{
      {{{1, 2}, {3}}, {{0, 1, 0}, {0, 2, 1}, {1, 3, 0}}},
      {{{}, {4, 5}, {}}, {{1, 4, 0}, {1, 5, 1}}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    TChartOnForm f;
    auto* s = f.Add<TTestCube3DSeries>("Cubes");
    s->AddArray(c.Values);
    EXPECT_EQ(Points(s), c.Want);
    EXPECT_FALSE(s->Updating());
  }
}

TEST(Series3D, AddArrayReleasesTheUpdateWhenAnAddFails) {
  TChartOnForm f;
  auto* s = f.Add<TTestCube3DSeries>("Cubes");
  s->OnBeforeAdd = [](TChartSeries* sender) {
    if (sender->Count() == 2) throw std::runtime_error("full");
    return true;
  };
  const std::vector<std::vector<double>> row{{1, 2, 3}};
  EXPECT_THROW(s->AddArray(row), std::runtime_error);
  EXPECT_FALSE(s->Updating());
  EXPECT_EQ(s->Count(), 2);
}

TEST(Series3D, DepthAxisScalesToTheZValues) {
  TChartOnForm f;
  f.Chart->SetView3D(true);
  auto* s = f.Add<TTestCube3DSeries>("Cubes");
  s->AddXYZ(0, 1, -4);
  s->AddXYZ(1, 2, 12);
  TChartAxis* depth = f.Chart->DepthAxis();
  EXPECT_TRUE(s->AssociatedToAxis(depth));
  EXPECT_TRUE(s->AssociatedToAxis(f.Chart->DepthTopAxis()));
  EXPECT_TRUE(s->AssociatedToAxis(f.Chart->LeftAxis()));
  EXPECT_FALSE(s->AssociatedToAxis(f.Chart->RightAxis()));
  // Through the base class, as the editor and the axes ask: Z for depth, Y upright, none elsewhere.
  const TChartSeries* base = s;
  EXPECT_EQ(base->ValueListOfAxis(depth), s->ZValues());
  EXPECT_EQ(base->ValueListOfAxis(f.Chart->DepthTopAxis()), s->ZValues());
  EXPECT_EQ(base->ValueListOfAxis(f.Chart->LeftAxis()), s->YValues());
  EXPECT_EQ(base->ValueListOfAxis(f.Chart->RightAxis()), nullptr);
  EXPECT_EQ(f.Chart->MinYValue(depth), -4);
  EXPECT_EQ(f.Chart->MaxYValue(depth), 12);

  f.Render();
  EXPECT_EQ(depth->Minimum(), -4);
  EXPECT_EQ(depth->Maximum(), 12);
  // The back of the depth axis is further than its front.
  EXPECT_LT(s->CalcZPos(0), s->CalcZPos(1));
  EXPECT_EQ(s->CalcZPos(1), depth->CalcPosValue(12));
}

TEST(Series3D, ClaimsTimesZOrderDepthSlots) {
  for (const int times : {3, 1, 7}) {
    TChartOnForm f;
    f.Chart->SetView3D(true);
    auto* line = f.Add<TLineSeries>("Line");
    auto* s = f.Add<TTestCube3DSeries>("Cubes");
    s->SetTimesZOrder(times);
    f.Chart->MaxZOrder = 0;
    line->CalcZOrder();
    s->CalcZOrder();
    EXPECT_EQ(s->ZOrderPosition, 2) << "the next slot, as any series";
    EXPECT_EQ(f.Chart->MaxZOrder, times);
  }
}

TEST(Series3D, BackFacedByRotationAndInversion) {
  struct Case {
    double Rotation;
    bool Inverted, Want;
  };
  const std::vector<Case> cases{
      {0, false, false},    {90, false, false},  {90.5, false, true}, {180, false, true},
      {269.9, false, true}, {270, false, false}, {345, false, false}, {0, true, true},
      {90, true, true},     {180, true, false},  {270, true, true},
  };
  TChartOnForm f;
  auto* s = f.Add<TTestCube3DSeries>("Cubes");
  for (const Case& c : cases) {
    f.Chart->View3DOptions()->SetRotation(c.Rotation);
    f.Chart->DepthAxis()->SetInverted(c.Inverted);
    EXPECT_EQ(s->BackFaced(), c.Want) << "rotation " << c.Rotation << " inverted " << c.Inverted;
  }
}

TEST(Series3D, TakesItsPointsOnlyFromSeriesWithZValues) {
  TChartOnForm f;
  auto* source = f.Add<TTestCube3DSeries>("Source");
  auto* copy = f.Add<TTestCube3DSeries>("Copy");
  auto* line = f.Add<TLineSeries>("Line");
  EXPECT_FALSE(copy->IsValidSourceOf(line));
  EXPECT_THROW(copy->SetDataSource(line), ChartException);

  source->AddXYZ(3, 1, 5);
  source->AddXYZ(1, 2, 6);
  copy->SetDataSource(source);
  copy->CheckDataSource();
  EXPECT_EQ(Points(copy), Points(source));
}

TEST(Series3D, AssignCopiesZValuesAndSlots) {
  TChartOnForm f;
  auto* a = f.Add<TTestCube3DSeries>("A");
  a->SetTimesZOrder(6);
  a->AddXYZ(2, 1, 8);
  a->AddXYZ(0, 4, 9);
  auto* b = f.Add<TTestCube3DSeries>("B");
  b->Assign(a);
  EXPECT_EQ(b->TimesZOrder(), 6);
  EXPECT_EQ(Points(b), Points(a));
  EXPECT_EQ(b->ZValues()->Order(), loNone);
}

TEST(Series3D, ContinuousLegendSymbolsDrawWithoutOutline) {
  for (const bool continuous : {false, true}) {
    TChartOnForm f;
    auto* s = f.Add<TTestCube3DSeries>("Cubes");
    s->AddXYZ(0, 1, 2);
    f.Chart->Legend()->Symbol()->SetContinuous(continuous);
    f.Render();
    s->DrawLegend(-1, TRect{0, 0, 20, 10});
    EXPECT_EQ(f.Chart->Canvas()->Pen()->Style() == psClear, continuous);
  }
}

TEST(Series3D, ChartFileKeepsZValuesAndSlots) {
  TChartOnForm f;
  f.Chart->SetName("Chart1");
  auto* s = f.Add<TTestCube3DSeries>("Cubes");
  s->SetTimesZOrder(5);
  s->AddArray(std::vector<std::vector<double>>{{1, 2}, {3}});
  s->AddXYZ(-1, 7, 4);

  TMemoryStream stream;
  SaveChartToStream(f.Chart, stream, true, false);
  stream.Seek(0, soBeginning);
  TCustomAxisPanel* loaded = nullptr;
  LoadChartFromStream(loaded, stream);
  ASSERT_NE(loaded, nullptr);
  std::unique_ptr<TCustomAxisPanel> owned(loaded);
  auto* back = dynamic_cast<TTestCube3DSeries*>(loaded->Series(0));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->TimesZOrder(), 5);
  EXPECT_EQ(Points(back), Points(s));
}

TEST(Series3D, DrawnCubesStandAtTheirDepth) {
  TChartOnForm f(420, 320);
  f.Chart->SetView3D(true);
  f.Chart->SetChart3DPercent(60);
  f.Chart->DepthAxis()->SetVisible(true);
  auto* s = f.Add<TTestCube3DSeries>("Cubes");
  s->SetColorEachPoint(true);
  s->Marks()->SetVisible(true);
  s->AddArray(std::vector<std::vector<double>>{{1, 2, 3}, {2, 4, 6}, {3, 6, 9}});
  const QImage image = f.Render();
  TChartOnForm::Keep(image, "cubes3d");
  // The same X and Y at the front and at the back of the depth land on different pixels.
  EXPECT_NE(s->CalcZPos(0), s->CalcZPos(2));
  const TPoint front = f.Chart->Canvas()->Calculate3DPosition(s->CalcXPos(0), s->CalcYPos(0), s->CalcZPos(0));
  const TPoint back = f.Chart->Canvas()->Calculate3DPosition(s->CalcXPos(0), s->CalcYPos(0), s->CalcZPos(2));
  EXPECT_NE(front.x, back.x);
}
