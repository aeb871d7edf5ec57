// The grid series: the index from grid positions to points (regular and irregular), the cells
// the drawing walks, values read and written by position, generated values and copies.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Grid3DTestEnv.h"
#include "KivFunci.h"
#include "KivSeries.h"
#include "KivStore.h"
#include "Streams.h"
#include "ChartReload.h"

namespace {

// The point index at every position 1..NumXValues by 1..NumZValues, row by row of X.
std::vector<std::vector<int>> IndexTable(const TCustom3DGridSeries* s) {
  std::vector<std::vector<int>> out;
  for (int x = 1; x <= s->NumXValues(); ++x) {
    out.emplace_back();
    for (int z = 1; z <= s->NumZValues(); ++z) out.back().push_back(s->GridIndex(x, z));
  }
  return out;
}

}  // namespace

TEST(GridSeries, RegularGridNumbersPositionsFromOne) {
  TChartOnForm f;
  auto* s = f.Add<TTestGridSeries>("Grid");
  EXPECT_EQ(s->NumXValues(), 10);
  EXPECT_EQ(s->NumZValues(), 10);
  FillGrid(s, 10, 10);
  s->FillGridIndex();
  EXPECT_EQ(s->NumXValues(), 10);
  EXPECT_EQ(s->NumZValues(), 10);
  EXPECT_EQ(s->GridIndex(1, 1), 0);
  EXPECT_EQ(s->GridIndex(10, 1), 9);
  EXPECT_EQ(s->GridIndex(3, 7), 6 * 10 + 2);
  // Row 0 and column 0 are never filled; beyond the grid there is nothing.
  EXPECT_EQ(s->GridIndex(0, 4), -1);
  EXPECT_EQ(s->GridIndex(4, 0), -1);
  EXPECT_EQ(s->GridIndex(11, 4), -1);
  EXPECT_DOUBLE_EQ(s->GetValue(3, 7), 37);
}

TEST(GridSeries, IndexLaysPointsOnPositions) {
  const double nan = std::nan("");
  struct Case {
    bool Irregular;
    std::vector<TGridPoint> Points;
    std::vector<std::vector<int>> Want;
  };
  const std::vector<Case> cases{
      // X from 5 to 7: three positions; Z 0 and 1.
      {false, {{5, 1, 0}, {7, 2, 0}, {6, 3, 1}}, {{0, -1}, {-1, 2}, {1, -1}}},
      // Rounding halves to even: 1.5 and 2.5 both land on 2.
      {false, {{1, 1, 0}, {2.5, 2, 0}, {1.5, 3, 0}}, {{0}, {2}}},
      // A later point at the same position replaces the earlier one.
      {false, {{0, 1, 0}, {1, 2, 0}, {0, 3, 0}}, {{2}, {1}}},
      // Irregular: the distinct values, sorted, are the positions (0.5, 2, 7).
      {true, {{0.5, 1, 10}, {2, 2, 10}, {0.5, 3, 20}, {7, 4, 20}}, {{0, 2}, {1, -1}, {-1, 3}}},
      // A point whose X or Z is no number has no position: a Z rounded to the first Z would
      // hide point 1, an X would land in row 0.
      {false, {{0, 1, 0}, {1, 2, 0}, {1, 3, nan}}, {{0}, {1}}},
      {false, {{1, 1, 1}, {2, 2, 1}, {nan, 3, 1}}, {{0}, {1}}},
      {true, {{1, 1, 1}, {2, 2, 1}, {nan, 3, 1}, {1, 4, nan}}, {{0}, {1}}},
  };
  for (const Case& c : cases) {
    TChartOnForm f;
    auto* s = f.Add<TTestGridSeries>("Grid");
    s->SetIrregularGrid(c.Irregular);
    for (const TGridPoint& p : c.Points) s->AddXYZ(p.X, p.Y, p.Z);
    s->FillGridIndex();
    EXPECT_EQ(IndexTable(s), c.Want) << "irregular " << c.Irregular;
    // Row 0 and column 0 stay empty.
    for (int x = 0; x <= s->NumXValues() + 1; ++x) {
      for (int z = 0; z <= s->NumZValues() + 1; ++z) {
        if (x == 0 || z == 0) {
          EXPECT_EQ(s->GridIndex(x, z), -1) << x << "," << z;
        }
      }
    }
  }
}

TEST(GridSeries, CellsNextToAMissingPointDoNotExist) {
  TChartOnForm f;
  auto* s = f.Add<TTestGridSeries>("Grid");
  for (int z = 1; z <= 4; ++z)
    for (int x = 1; x <= 4; ++x)
      if (x != 2 || z != 3) s->AddXYZ(x, x + z, z);
  s->FillGridIndex();
  EXPECT_EQ(s->GridIndex(2, 3), -1);
  s->DX = 1;
  s->DZ = 1;
  std::vector<std::pair<int, int>> missing;
  for (int x = 1; x <= 3; ++x)
    for (int z = 1; z <= 3; ++z)
      if (!s->ExistFourGridIndex(x, z)) missing.emplace_back(x, z);
  EXPECT_EQ(missing, (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {2, 2}, {2, 3}}));
  // The corners of an existing cell, in corner order, walking the other way.
  s->DX = -1;
  s->DZ = -1;
  ASSERT_TRUE(s->ExistFourGridIndex(4, 2));
  EXPECT_EQ(
      std::vector<int>({s->ValueIndex0, s->ValueIndex1, s->ValueIndex2, s->ValueIndex3}),
      std::vector<int>({s->GridIndex(4, 2), s->GridIndex(3, 2), s->GridIndex(3, 1), s->GridIndex(4, 1)}));
}

TEST(GridSeries, ValuesByPosition) {
  TChartOnForm f;
  auto* s = f.Add<TTestGridSeries>("Grid");
  FillGrid(s, 3, 3);
  s->AddXYZ(4, 99, 1);
  s->FillGridIndex();
  try {
    s->GetValue(4, 2);
    FAIL() << "no point at (4, 2)";
  } catch (const ChartException& e) {
    EXPECT_EQ(e.Message(), "No value found at XZ: 4 2");
  }
  // An occupied position changes only its Y; an empty one gets a new point.
  s->SetValue(2, 2, -5);
  EXPECT_EQ(s->Count(), 10);
  EXPECT_DOUBLE_EQ(s->GetValue(2, 2), -5);
  s->SetValue(4, 2, 7);
  EXPECT_EQ(s->Count(), 11);
  EXPECT_EQ(GridPoints(s).back(), (TGridPoint{4, 7, 2}));
  EXPECT_DOUBLE_EQ(s->GetValue(4, 2), 7);
}

TEST(GridSeries, GeneratedValuesComeFromTheEventOrTheSampleFunction) {
  TChartOnForm f;
  auto* s = f.Add<TTestGridSeries>("Grid");
  // Filled by code: no values to make.
  EXPECT_FALSE(s->CanCreateValues());
  s->CreateValues(3, 3);
  EXPECT_EQ(s->Count(), 0);

  s->OnGetYValue = [](TChartSeries*, int x, int z) { return x * 100.0 + z; };
  const int capacity = KivDefaultCapacity;
  s->CreateValues(3, 2);
  EXPECT_EQ(KivDefaultCapacity, capacity);
  EXPECT_EQ(GridPoints(s),
            (std::vector<TGridPoint>{
                {1, 101, 1}, {2, 201, 1}, {3, 301, 1}, {1, 102, 2}, {2, 202, 2}, {3, 302, 2}}));
  EXPECT_EQ(s->Palette().size(), 32u) << "the palette is built for the new values";

  s->OnGetYValue = nullptr;
  s->FillSampleValues(10);
  ASSERT_EQ(s->Count(), 100);
  EXPECT_FALSE(s->SampleData);
  const double c = std::cos(0.5);
  // Compilers round the sample function's terms differently in the last bits.
  EXPECT_NEAR(s->YValue(0), 0.5 * c * c + c * c - std::cos(0.2), 1e-12);
  EXPECT_EQ(s->NumXValues(), 10);
  EXPECT_EQ(s->NumSampleValues(), 10);
  // Outside sample making and design time a plain grid has no function.
  EXPECT_EQ(s->GetXZValue(1, 1), 0);
}

TEST(GridSeries, GridSizeRemakesOnlyGeneratedValues) {
  TChartOnForm f;
  auto* s = f.Add<TTestGridSeries>("Grid");
  FillGrid(s, 4, 3);
  s->SetNumXValues(6);
  // Data entered by code is kept; drawing gives the grid its real size back.
  EXPECT_EQ(s->Count(), 12);
  f.Render();
  EXPECT_EQ(s->NumXValues(), 4);
  EXPECT_EQ(s->NumZValues(), 3);

  s->OnGetYValue = [](TChartSeries*, int x, int z) { return double(x * z); };
  s->SetNumXValues(5);
  EXPECT_EQ(s->Count(), 15);
  s->SetNumZValues(2);
  EXPECT_EQ(s->Count(), 10);
  EXPECT_EQ(GridPoints(s).back(), (TGridPoint{5, 10, 2}));
}

TEST(GridSeries, FarApartValuesAreIndexedByTheirDistinctValues) {
  TChartOnForm f;
  auto* s = f.Add<TTestGridSeries>("Grid");
  s->AddXYZ(0, 1, 0);
  s->AddXYZ(1e9, 2, 0);
  s->AddXYZ(0, 3, 1e9);
  s->AddXYZ(1e9, 4, 1e9);
  s->FillGridIndex();
  EXPECT_EQ(s->NumXValues(), 2);
  EXPECT_EQ(s->NumZValues(), 2);
  EXPECT_EQ(IndexTable(s), (std::vector<std::vector<int>>{{0, 2}, {1, 3}}));
}

TEST(GridSeries, GridSizesBeyondMemoryKeepNoRoomForPositions) {
  // Sizes such as a chart file may carry: an index of that many cells cannot be made.
  for (const bool irregular : {false, true}) {
    TChartOnForm f;
    auto* s = f.Add<TTestGridSeries>("Grid");
    s->SetIrregularGrid(irregular);
    s->SetNumXValues(1000000);
    s->SetNumZValues(1000000);
    ASSERT_NO_THROW(s->Clear()) << "irregular " << irregular;
    s->SetValue(2, 2, 7);
    s->SetValue(1, 1, 5);
    ASSERT_NO_THROW(s->FillGridIndex());
    EXPECT_EQ(s->NumXValues(), 2);
    EXPECT_EQ(s->NumZValues(), 2);
    EXPECT_DOUBLE_EQ(s->GetValue(2, 2), 7);
    EXPECT_DOUBLE_EQ(s->GetValue(1, 1), 5);
  }
}

// Without points the minimum of X and of Z (0) still makes one position each way, in both
// kinds of grid, whether the index is rebuilt directly or after copying an empty series.
TEST(GridSeries, EmptySeriesHasOnePositionEachWay) {
  for (const bool irregular : {false, true}) {
    for (const bool copied : {false, true}) {
      SCOPED_TRACE(testing::Message() << "irregular " << irregular << ", copied " << copied);
      TChartOnForm f;
      auto* s = f.Add<TTestGridSeries>("Grid");
      s->SetIrregularGrid(irregular);
      if (copied)
        s->AddValues(f.Add<TTestGridSeries>("Empty"));
      else
        s->FillGridIndex();
      EXPECT_EQ(s->NumXValues(), 1);
      EXPECT_EQ(s->NumZValues(), 1);
      EXPECT_EQ(s->GridIndex(1, 1), -1);
      EXPECT_FALSE(s->ExistFourGridIndex(1, 1));
      s->SetValue(1, 1, 5);
      EXPECT_EQ(s->Count(), 1);
      EXPECT_DOUBLE_EQ(s->GetValue(1, 1), 5);
    }
  }
}

TEST(GridSeries, IrregularGridHoldsAtMostItsLimitOfValues) {
  TChartOnForm f;
  auto* s = f.Add<TTestGridSeries>("Grid");
  s->SetIrregularGrid(true);
  const int n = TCustom3DGridSeries::MaxIrregularValues + 5;
  s->BeginUpdate();
  for (int i = 0; i < n; ++i) s->AddXYZ(i * 0.5, i, 0);
  s->EndUpdate();
  s->FillGridIndex();
  EXPECT_EQ(s->NumXValues(), TCustom3DGridSeries::MaxIrregularValues);
  EXPECT_EQ(s->GridIndex(1, 1), 0);
  EXPECT_EQ(s->GridIndex(TCustom3DGridSeries::MaxIrregularValues, 1),
            TCustom3DGridSeries::MaxIrregularValues - 1);
}

// Points come from any 3D series, the grid size from grid series only; a data source must be
// a grid series, with or without a function.
TEST(GridSeries, CopiesTakeTheGridFromGridSeriesAndPointsFromAny3DSeries) {
  TChartOnForm f;
  auto* source = f.Add<TTestGridSeries>("Source");
  FillGrid(source, 3, 2);
  source->SetIrregularGrid(true);
  source->FillGridIndex();
  auto* copy = f.Add<TTestGridSeries>("Copy");
  auto* cubes = f.Add<TTestCube3DSeries>("Cubes");
  FillGrid(cubes, 2, 2);
  auto* line = f.Add<TLineSeries>("Line");
  line->AddXY(1, 1);
  EXPECT_TRUE(copy->IsValidSourceOf(cubes));
  EXPECT_TRUE(copy->IsValidSourceOf(source));
  EXPECT_FALSE(copy->IsValidSourceOf(line));
  EXPECT_FALSE(copy->IsValidSeriesSource(cubes));
  EXPECT_TRUE(copy->IsValidSeriesSource(source));
  {
    auto* withFunction = f.Add<TTestGridSeries>("WithFunction");
    withFunction->SetFunction(new TAddKivFunction(f.Chart));
    EXPECT_FALSE(withFunction->IsValidSeriesSource(cubes));
    EXPECT_FALSE(withFunction->IsValidSeriesSource(line));
    EXPECT_TRUE(withFunction->IsValidSeriesSource(source));
  }

  copy->AddValues(cubes);
  EXPECT_EQ(GridPoints(copy), GridPoints(cubes));
  EXPECT_EQ(copy->NumXValues(), 2);
  EXPECT_EQ(copy->GridIndex(2, 2), 3);

  copy->AddValues(source);
  EXPECT_EQ(GridPoints(copy), GridPoints(source));
  EXPECT_EQ(copy->NumXValues(), 3);
  EXPECT_EQ(copy->NumZValues(), 2);
  EXPECT_EQ(copy->GridIndex(3, 2), 5);

  auto* assigned = f.Add<TTestGridSeries>("Assigned");
  assigned->Assign(source);
  EXPECT_TRUE(assigned->IrregularGrid());
  EXPECT_EQ(assigned->NumXValues(), 3);
  EXPECT_EQ(GridPoints(assigned), GridPoints(source));
}

TEST(GridSeries, ClearEmptiesTheIndexAndKeepsXUnsorted) {
  TChartOnForm f;
  auto* s = f.Add<TTestGridSeries>("Grid");
  FillGrid(s, 2, 2);
  s->FillGridIndex();
  s->XValues()->SetOrder(loAscending);
  s->Clear();
  EXPECT_EQ(s->XValues()->Order(), loNone);
  EXPECT_EQ(s->GridIndex(1, 1), -1);
  s->AddXYZ(3, 1, 1);
  s->AddXYZ(1, 2, 1);
  EXPECT_EQ(s->XValue(0), 3) << "points keep the order they were added in";
}

TEST(GridSeries, ChartFileKeepsGridSettingsAndPoints) {
  TChartOnForm f;
  f.Chart->SetName("Chart1");
  auto* s = f.Add<TTestGridSeries>("Grid");
  FillGrid(s, 3, 2);
  s->SetIrregularGrid(true);
  s->SetUseColorRange(false);
  s->SetUsePalette(true);
  s->SetPaletteSteps(7);
  s->SetStartColor(clRed);

  const std::unique_ptr<TCustomAxisPanel> loaded = ReloadedChart(f.Chart, true, false);
  ASSERT_NE(loaded, nullptr);
  auto* back = dynamic_cast<TTestGridSeries*>(loaded->Series(0));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->IrregularGrid());
  EXPECT_FALSE(back->UseColorRange());
  EXPECT_TRUE(back->UsePalette());
  EXPECT_EQ(back->PaletteSteps(), 7);
  EXPECT_EQ(back->StartColor(), clRed);
  EXPECT_EQ(GridPoints(back), GridPoints(s));
}
