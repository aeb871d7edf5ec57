// The surface nearest-cell tool (only surfaces, the cell with its row and column recoloured as
// the mouse moves, restored when it leaves, its page) and the grid transpose tool (X and Z
// exchanged and back, palette kept, inactive or without series, a freed series, its page).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "Grid3DTestEnv.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivProCo.h"
#include "KivSurfa.h"
#include "KivSurfaceTool.h"
#include "KivTransposeTool.h"

namespace {

// A 4 x 3 surface drawn once, and the tool on it.
struct TSurfaceWithTool {
  TChartOnForm Form{420, 320};
  TSurfaceSeries* Surface = Form.Add<TSurfaceSeries>("Surface");
  TSurfaceNearestTool* Tool = Form.Chart->Tools()->Add<TSurfaceNearestTool>();
  int Selected = 0;
  TSurfaceWithTool() {
    Form.Chart->SetView3D(true);
    FillGrid(Surface, 4, 3);
    Tool->SetSeries(Surface);
    Tool->OnSelectCell = [this](TComponent*) { ++Selected; };
    Form.Render();
  }
  // A pixel inside the cell whose first corner is the point at (x, z).
  TPoint Inside(int x, int z) {
    int xs, xe, xstep, zs, ze, zstep;
    Surface->CellsOrientation(xs, xe, xstep, zs, ze, zstep);
    const int corners[4] = {Surface->GridIndex(x, z), Surface->GridIndex(x + Surface->DX, z),
                            Surface->GridIndex(x + Surface->DX, z + Surface->DZ),
                            Surface->GridIndex(x, z + Surface->DZ)};
    TCanvas3D* canvas = Form.Chart->Canvas();
    int sx = 0, sy = 0;
    for (int i : corners) {
      const TPoint p =
          canvas->Calculate3DPosition(Surface->CalcXPos(i), Surface->CalcYPos(i), Surface->CalcZPos(i));
      sx += p.x;
      sy += p.y;
    }
    return TPoint{sx / 4, sy / 4};
  }
  void Move(const TPoint& p) { Tool->ChartMouseEvent(cmeMove, mbLeft, 0, p.x, p.y); }
};

}  // namespace

TEST(SurfaceNearestTool, TakesOnlySurfaces) {
  TChartOnForm f;
  auto* tool = f.Chart->Tools()->Add<TSurfaceNearestTool>();
  auto* grid = f.Add<TTestGridSeries>("Grid");
  tool->SetSeries(grid);
  EXPECT_EQ(tool->Series(), nullptr);
  auto* surface = f.Add<TWaterFallSeries>("WaterFall");
  tool->SetSeries(surface);
  EXPECT_EQ(tool->Series(), surface);
  delete surface;
  EXPECT_EQ(tool->Series(), nullptr);
  EXPECT_EQ(tool->CellColor(), clRed);
  EXPECT_EQ(tool->RowColor(), clBlue);
  EXPECT_EQ(tool->ColumnColor(), clGreen);
  EXPECT_EQ(tool->Description(), "Surface Nearest");
  EXPECT_EQ(tool->GetEditorClass(), "TSurfaceNearest");
  double column = 0, row = 0;
  tool->GetRowCol(column, row);
  EXPECT_EQ(column, -1);
  EXPECT_EQ(row, -1);
}

TEST(SurfaceNearestTool, PaintsTheCellItsRowAndItsColumn) {
  TSurfaceWithTool t;
  TSurfaceSeries* s = t.Surface;
  const TPoint p = t.Inside(3, 2);
  const int cell = s->Clicked(p.x, p.y);
  ASSERT_GE(cell, 0);
  t.Move(p);
  EXPECT_EQ(t.Tool->Cell(), cell);
  EXPECT_EQ(t.Selected, 1);
  double column = 0, row = 0;
  t.Tool->GetRowCol(column, row);
  int xs, xe, xstep, zs, ze, zstep;
  s->CellsOrientation(xs, xe, xstep, zs, ze, zstep);
  EXPECT_EQ(column, s->XValue(cell) - (xstep == 1 ? 1 : 0));
  EXPECT_EQ(row, s->ZValue(cell) + (zstep == -1 ? 1 : 0));
  int cells = 0, rows = 0, columns = 0;
  for (int i = 0; i < s->Count(); ++i) {
    const bool x = s->XValue(i) == column, z = s->ZValue(i) == row;
    const TColor expected = x && z ? clRed : x ? clBlue : z ? clGreen : clDefault;
    EXPECT_EQ(s->InternalColor(i), expected) << "point " << i;
    cells += x && z;
    rows += x && !z;
    columns += z && !x;
  }
  EXPECT_EQ(cells, 1);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 3);

  // Within the same cell nothing is recoloured again.
  s->SetValueColor(0, clYellow);
  t.Move(TPoint{p.x + 1, p.y});
  EXPECT_EQ(s->InternalColor(0), clYellow);
  EXPECT_EQ(t.Selected, 1);

  // Leaving the surface gives every point its palette colour back.
  t.Move(TPoint{2, 2});
  EXPECT_EQ(t.Tool->Cell(), -1);
  EXPECT_EQ(t.Selected, 2);
  for (int i = 0; i < s->Count(); ++i) EXPECT_EQ(s->InternalColor(i), clDefault) << i;

  // Only moves count, and only with a series.
  t.Tool->ChartMouseEvent(cmeDown, mbLeft, 0, p.x, p.y);
  EXPECT_EQ(t.Tool->Cell(), -1);
  t.Tool->SetSeries(nullptr);
  t.Move(p);
  EXPECT_EQ(t.Selected, 2);
}

// The row and column are the current point's own X and Z, stepped, not rounded to a grid
// position: on a surface whose X values are not whole, only the points at exactly those values
// are painted.
TEST(SurfaceNearestTool, ComparesTheCellsValuesExactly) {
  TChartOnForm form{420, 320};
  auto* s = form.Add<TSurfaceSeries>("Surface");
  auto* tool = form.Chart->Tools()->Add<TSurfaceNearestTool>();
  form.Chart->SetView3D(true);
  const double xs[4] = {1, 2, 2.5, 4};
  for (int z = 1; z <= 3; ++z)
    for (double x : xs) s->AddXYZ(x, x * 10 + z, z);
  tool->SetSeries(s);
  form.Render();
  int xStart, xEnd, xStep, zStart, zEnd, zStep;
  s->CellsOrientation(xStart, xEnd, xStep, zStart, zEnd, zStep);
  // Look for a pixel over a cell whose point has X 2.5 and whose column, stepped, is 1.5.
  int cell = -1;
  for (int y = 0; y < 320 && cell < 0; y += 2)
    for (int x = 0; x < 420 && cell < 0; x += 2) {
      const int c = s->Clicked(x, y);
      if (c >= 0 && s->XValue(c) == 2.5) {
        tool->ChartMouseEvent(cmeMove, mbLeft, 0, x, y);
        cell = c;
      }
    }
  ASSERT_GE(cell, 0);
  ASSERT_EQ(tool->Cell(), cell);
  double column = 0, row = 0;
  tool->GetRowCol(column, row);
  const double expectedColumn = 2.5 - (xStep == 1 ? 1 : 0), expectedRow = s->ZValue(cell) + (zStep == -1 ? 1 : 0);
  EXPECT_EQ(column, expectedColumn);
  EXPECT_EQ(row, expectedRow);
  int painted = 0;
  for (int i = 0; i < s->Count(); ++i) {
    const bool x = s->XValue(i) == expectedColumn, z = s->ZValue(i) == expectedRow;
    const TColor expected = x && z ? clRed : x ? clBlue : z ? clGreen : clDefault;
    EXPECT_EQ(s->InternalColor(i), expected) << "point " << i << " at X " << s->XValue(i) << " Z " << s->ZValue(i);
    painted += expected != clDefault;
  }
  EXPECT_GT(painted, 0);
}

TEST(SurfaceNearestPage, ListsSurfacesAndSetsDefaultOrNoColours) {
  TSurfaceWithTool t;
  t.Form.Add<TTestGridSeries>("Grid");
  t.Tool->SetRowColor(clDefault);
  t.Tool->SetColumnColor(clNone);
  std::unique_ptr<QWidget> w(KivCreateFormByName(t.Tool->GetEditorClass(), nullptr));
  auto* page = dynamic_cast<TSurfaceNearest*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, t.Tool);
  page->show();
  ASSERT_EQ(page->CBSeries->count(), 1) << "surfaces only";
  EXPECT_EQ(page->CBSeries->currentIndex(), 0);
  EXPECT_EQ(page->Label1->text(), "Surface");
  EXPECT_FALSE(page->CheckBox1->isChecked());
  EXPECT_TRUE(page->CheckBox2->isChecked());
  EXPECT_FALSE(page->CheckBox3->isChecked());
  EXPECT_TRUE(page->CheckBox6->isChecked());
  // Showing wrote nothing back.
  EXPECT_EQ(t.Tool->CellColor(), clRed);

  TChartOnForm::Keep(page->grab().toImage(), "surfacenearest_page");
  page->CheckBox1->click();
  EXPECT_EQ(t.Tool->CellColor(), clDefault);
  page->CheckBox5->click();
  EXPECT_EQ(t.Tool->RowColor(), clNone);
  page->CheckBox3->click();
  EXPECT_EQ(t.Tool->ColumnColor(), clDefault);
  // Choosing "(none)"... there is no such item: the surface list is all there is.
  page->CBSeries->setCurrentIndex(-1);
  page->CBSeriesChange();
  EXPECT_EQ(t.Tool->Series(), nullptr);
}

// ---------------------------------------------------------------- grid transpose

TEST(GridTransposeTool, TurnsTheGridAndBackKeepingThePalette) {
  TChartOnForm f;
  auto* s = f.Add<TTestGridSeries>("Grid");
  FillGrid(s, 4, 2);
  s->SetPaletteStyle(psCustom);
  s->SetPalette({{10, clRed}, {30, clBlue}});
  auto* tool = f.Chart->Tools()->Add<TGridTransposeTool>();
  EXPECT_EQ(tool->Description(), "3D Grid Transpose");
  EXPECT_EQ(tool->GetEditorClass(), "TGridTransposeToolEdit");
  const std::vector<TGridPoint> before = GridPoints(s);

  tool->Transpose();
  EXPECT_EQ(GridPoints(s), before) << "no series";
  tool->SetSeries(s);
  tool->SetActive(false);
  tool->Transpose();
  EXPECT_EQ(GridPoints(s), before) << "inactive";

  tool->SetActive(true);
  tool->Transpose();
  const std::vector<TGridPoint> turned = GridPoints(s);
  ASSERT_EQ(turned.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(turned[i], (TGridPoint{before[i].Z, before[i].Y, before[i].X})) << i;
  EXPECT_EQ(s->Palette(), (TCustom3DPalette{{10, clRed}, {30, clBlue}}));
  f.Render();
  EXPECT_EQ(s->NumXValues(), 2);
  EXPECT_EQ(s->NumZValues(), 4);

  tool->Transpose();
  EXPECT_EQ(GridPoints(s), before);
  EXPECT_EQ(s->Palette(), (TCustom3DPalette{{10, clRed}, {30, clBlue}}));

  // A freed series leaves the tool without one.
  delete s;
  EXPECT_EQ(tool->Series(), nullptr);
  tool->Transpose();
}

TEST(GridTransposePage, ListsGridSeriesAndTransposesNow) {
  TChartOnForm f;
  f.Add<TTestCube3DSeries>("Cubes");
  auto* a = f.Add<TTestGridSeries>("GridA");
  auto* b = f.Add<TSurfaceSeries>("Surface");
  FillGrid(b, 3, 2);
  auto* tool = f.Chart->Tools()->Add<TGridTransposeTool>();
  std::unique_ptr<QWidget> w(KivCreateFormByName(tool->GetEditorClass(), nullptr));
  auto* page = dynamic_cast<TGridTransposeToolEdit*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, tool);
  page->show();
  ASSERT_EQ(page->CBSeries->count(), 2);
  EXPECT_EQ(page->CBSeries->itemText(0), SeriesTitleOrName(a));
  EXPECT_EQ(page->CBSeries->currentIndex(), -1);
  EXPECT_FALSE(page->BTranspose->isEnabled());

  page->CBSeries->setCurrentIndex(1);
  page->CBSeriesChange();
  EXPECT_EQ(tool->Series(), b);
  EXPECT_TRUE(page->BTranspose->isEnabled());
  const std::vector<TGridPoint> before = GridPoints(b);
  page->BTranspose->click();
  EXPECT_EQ(GridPoints(b)[1], (TGridPoint{before[1].Z, before[1].Y, before[1].X}));

  TChartOnForm::Keep(page->grab().toImage(), "gridtranspose_page");
  // Shown again for a tool with its series: selected, the button ready.
  page->hide();
  page->show();
  EXPECT_EQ(page->CBSeries->currentIndex(), 1);
  EXPECT_TRUE(page->BTranspose->isEnabled());
}
