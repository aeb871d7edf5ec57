// The iso-surface series: band outlines of plain and saddle cells, what a cell draws for its
// palette, own colours, flat and banded sides, copies and the page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <algorithm>

#include "Graphics.h"
#include "Grid3D2TestEnv.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivIsoSurfa.h"
#include "KivIsoSurface.h"
#include "KivPenDialog.h"
#include "ScopeGuard.h"

namespace {
using TOutlines = TIsoSurfaceSeries::TBandOutlines;

// The corners (by number) an outline passes through.
std::vector<int> Corners(const TIsoSurfaceSeries::TBandOutline& outline) {
  std::vector<int> out;
  for (const auto& p : outline)
    if (p.Level < 0) out.push_back(p.Edge);
  std::sort(out.begin(), out.end());
  return out;
}

// A single cell with corner heights y (in corner order of a 2 by 2 grid) and a custom
// palette, recorded as drawn.
// Corner order of the cell walked from (2, 2) towards (1, 1): (2,2) (1,2) (1,1) (2,1).
void FillCell(TIsoSurfaceSeries* series, std::initializer_list<double> y,
              std::initializer_list<TGridPalette> palette) {
  const double* v = y.begin();
  series->AddXYZ(2, v[0], 2);
  series->AddXYZ(1, v[1], 2);
  series->AddXYZ(1, v[2], 1);
  series->AddXYZ(2, v[3], 1);
  series->SetPaletteStyle(psCustom);
  series->SetPalette(TCustom3DPalette(palette));
}

struct TIsoCell {
  TChartOnForm Form{420, 320};
  TIsoSurfaceSeries* Series;
  TIsoCell(std::initializer_list<double> y, std::initializer_list<TGridPalette> palette) {
    Form.Chart->SetView3D(true);
    Series = Form.Add<TIsoSurfaceSeries>("Iso");
    FillCell(Series, y, palette);
  }
  TKivRecordingCanvas* Record() { return RecordSeries(Form, Series); }
};
}  // namespace

TEST(IsoSurfaceSeries, SaddleCellBandsFollowTheLowDiagonal) {
  const double y[4] = {0, 10, 1, 10};
  const double levels[4] = {0.5, 2, 4, 12};
  // The triangle at corner 0.
  TOutlines band = TIsoSurfaceSeries::BandOutlines(y, nullptr, levels[0]);
  ASSERT_EQ(band.size(), 1u);
  EXPECT_EQ(band[0].size(), 3u);
  EXPECT_EQ(Corners(band[0]), std::vector<int>{0});
  // One strip across the diagonal through corner 2, corners 1 and 3 cut off.
  band = TIsoSurfaceSeries::BandOutlines(y, &levels[0], levels[1]);
  ASSERT_EQ(band.size(), 1u);
  EXPECT_EQ(Corners(band[0]), std::vector<int>{2});
  EXPECT_EQ(band[0].size(), 7u);
  // Past corner 2: a strip at each high corner.
  band = TIsoSurfaceSeries::BandOutlines(y, &levels[1], levels[2]);
  ASSERT_EQ(band.size(), 2u);
  for (const auto& piece : band) {
    EXPECT_EQ(piece.size(), 4u);
    EXPECT_TRUE(Corners(piece).empty());
    // Each strip stays beside one high corner: its points lie on the two edges round it.
    const int edgeA = piece[0].Edge;
    for (const auto& p : piece)
      EXPECT_TRUE(p.Edge == edgeA || p.Edge == (edgeA + 1) % 4 || p.Edge == (edgeA + 3) % 4);
  }
  // The two corner triangles that remain.
  band = TIsoSurfaceSeries::BandOutlines(y, &levels[2], levels[3]);
  ASSERT_EQ(band.size(), 2u);
  std::vector<std::vector<int>> corners{Corners(band[0]), Corners(band[1])};
  std::sort(corners.begin(), corners.end());
  EXPECT_EQ(corners, (std::vector<std::vector<int>>{{1}, {3}}));
  // The level lines of a saddle cut the high corners off.
  EXPECT_EQ(TIsoSurfaceSeries::LevelLines(y, 2).size(), 2u);
  EXPECT_EQ(TIsoSurfaceSeries::LevelLines(y, 0.5).size(), 1u);
  EXPECT_TRUE(TIsoSurfaceSeries::LevelLines(y, 20).empty());
}

TEST(IsoSurfaceSeries, PlainCellBandsShareTheirEdges) {
  // A slope from 0 to 9: every band between two levels is one quadrilateral-ish strip, and
  // the part at or below a level grows with the level.
  const double y[4] = {0, 3, 9, 6};
  size_t previous = 0;
  for (double level : {1.0, 4.0, 7.0}) {
    const TOutlines below = TIsoSurfaceSeries::BandOutlines(y, nullptr, level);
    ASSERT_EQ(below.size(), 1u) << level;
    EXPECT_GE(Corners(below[0]).size(), previous);
    previous = Corners(below[0]).size();
  }
  const double low = 2, high = 5;
  const TOutlines band = TIsoSurfaceSeries::BandOutlines(y, &low, high);
  ASSERT_EQ(band.size(), 1u);
  EXPECT_EQ(Corners(band[0]), std::vector<int>{1});
  // Empty bands: below the lowest corner, above the highest.
  const double under = -5, over = 20;
  EXPECT_TRUE(TIsoSurfaceSeries::BandOutlines(y, nullptr, -1).empty());
  EXPECT_TRUE(TIsoSurfaceSeries::BandOutlines(y, &over, 30).empty());
  EXPECT_EQ(TIsoSurfaceSeries::BandOutlines(y, &under, over).size(), 1u);
}

TEST(IsoSurfaceSeries, CellsDrawTheirBands) {
  const TGridPalette saddlePalette[] = {{0.5, clRed}, {2, clLime}, {4, clBlue}, {12, clYellow}};
  struct Case {
    const char* Name;
    std::vector<double> Y;
    std::vector<TGridPalette> Palette;
    int Polygons, Lines;
  } cases[] = {
      {"below the first entry", {1, 2, 3, 2}, {{5, clRed}, {10, clBlue}}, 1, 0},
      {"above the last entry", {6, 7, 8, 7}, {{1, clRed}, {5, clBlue}}, 0, 0},
      {"saddle", {0, 10, 1, 10}, {std::begin(saddlePalette), std::end(saddlePalette)}, 6, 5},
      {"saddle, one empty band",
       {0, 10, 1, 10},
       {{0.5, clRed}, {2, clNone}, {4, clBlue}, {12, clYellow}},
       5,
       5},
      {"part above the palette", {0, 10, 1, 10}, {{0.5, clRed}, {2, clLime}}, 2, 1},
  };
  for (const Case& c : cases) {
    TIsoCell cell({c.Y[0], c.Y[1], c.Y[2], c.Y[3]}, {});
    cell.Series->SetPalette(c.Palette);
    TKivRecordingCanvas* r = cell.Record();
    EXPECT_EQ(r->Count("Polygon("), c.Polygons) << c.Name;
    EXPECT_EQ(r->Count("LineTo("), c.Lines) << c.Name;
    cell.Series->BandPen()->SetVisible(false);
    EXPECT_EQ(cell.Record()->Count("LineTo("), 0) << c.Name;
  }
}

TEST(IsoSurfaceSeries, OwnColourAtCornerZeroPaintsTheWholeCell) {
  TIsoCell cell({0, 10, 1, 10}, {{0.5, clRed}, {2, clLime}, {4, clBlue}, {12, clYellow}});
  cell.Series->SetValueColor(0, clFuchsia);
  cell.Form.Chart->Legend()->SetVisible(false);
  // The pixels show it (drawn for real before the canvas is swapped for the recorder).
  const QImage image = cell.Form.Render();
  TChartOnForm::Keep(image, "iso-own-colour");
  auto count = [&](TColor c) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        n += image.pixel(x, y) == qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    return n;
  };
  EXPECT_GT(count(clFuchsia), 100);
  EXPECT_EQ(count(clLime), 0);
  TKivRecordingCanvas* r = cell.Record();
  EXPECT_EQ(r->Count("Polygon("), 1);
  EXPECT_EQ(r->Count("LineTo("), 0);
}

namespace {
// Records every polygon with whether it is outlined and whether it is filled.
struct TOutlineCanvas : TKivRecordingCanvas {
  void Polygon(const TPoint* p, int high) override {
    Log << QString("Poly(pen=%1,fill=%2)%3")
               .arg(Pen()->Style() != psClear)
               .arg(Brush()->Style() != bsClear)
               .arg(Points(p, high));
  }
};

QStringList Polygons(TIsoCell& cell) {
  cell.Form.Render();
  auto* canvas = new TOutlineCanvas;
  cell.Form.Chart->SetInternalCanvas(canvas);
  cell.Series->DoBeforeDrawChart();
  cell.Series->DrawAllValues(cell.Series->CurrentContext());
  return canvas->Log;
}

QStringList Starting(const QStringList& log, const QString& prefix) {
  QStringList out;
  for (const QString& l : log)
    if (l.startsWith(prefix)) out << l;
  return out;
}
}  // namespace

// The cell outline is the surface's own: in 3D it stays at the points' heights when the bands
// lie flat at YPosition; the flat 2D map outlines the cell where its bands are.
TEST(IsoSurfaceSeries, CellOutlineIsTheSurfacesCell) {
  auto outlines = [](bool view3D, bool flat) {
    TIsoCell cell({0, 10, 1, 10}, {{20, clRed}});
    cell.Form.Chart->SetView3D(view3D);
    cell.Series->Pen()->SetVisible(true);
    cell.Series->BandPen()->SetVisible(false);
    cell.Series->SetUseYPosition(flat);
    cell.Series->SetYPosition(0);
    cell.Form.Chart->LeftAxis()->SetMinMax(0, 10);
    const QStringList log = Polygons(cell);
    return std::make_pair(Starting(log, "Poly(pen=1,fill=0)"), Starting(log, "Poly(pen=0,fill=1)"));
  };
  const auto [raised, raisedFill] = outlines(true, false);
  const auto [flat, flatFill] = outlines(true, true);
  ASSERT_EQ(raised.size(), 1) << raised.join('\n').toStdString();
  ASSERT_EQ(flatFill.size(), 1);
  EXPECT_NE(flatFill, raisedFill) << "the flat band lies elsewhere";
  EXPECT_EQ(flat, raised) << "the outline does not move with YPosition";

  const auto [outline2D, fill2D] = outlines(false, false);
  ASSERT_EQ(outline2D.size(), 1);
  ASSERT_EQ(fill2D.size(), 1);
  EXPECT_EQ(outline2D[0].section(')', 1), fill2D[0].section(')', 1));
}

namespace {
// A canvas that may turn whole scenes itself; it notes at every polygon whether the series
// filling it has its fast brush on.
struct TFastBrushCanvas : TKivRecordingCanvas {
  bool FullRotation = false;
  const TSurfaceSeries* Series = nullptr;
  std::vector<bool> FastAtPolygon;
  bool GetSupportsFullRotation() override { return FullRotation; }
  void Polygon(const TPoint* p, int high) override {
    FastAtPolygon.push_back(Series->FastBrush());
    TKivRecordingCanvas::Polygon(p, high);
  }
};
}  // namespace

// With the fast brush the bands change only the colour of the canvas' own brush, while the
// cells are filled solid; a canvas that turns whole scenes gets the bands without it, and the
// series keeps its setting afterwards.
TEST(IsoSurfaceSeries, FastBrushBandsGoThroughTheCanvasOwnBrush) {
  auto bound = sysutils::ScopedAssign(KivSetDCBrushColor, &RecordDCBrushColor);
  const std::vector<TColor> bands = {clRed, clLime, clBlue, clYellow};
  const struct {
    const char* Name;
    bool FullRotation, Fast;
    TBrushStyle Style;
    bool FastWhileDrawing;
    std::vector<TColor> Through;
  } cases[] = {
      {"fast brush", false, true, bsSolid, true, bands},
      {"canvas that turns whole scenes", true, true, bsSolid, false, {}},
      {"hatched cells", false, true, bsCross, true, {}},
      {"fast brush off", false, false, bsSolid, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TIsoCell cell({0, 10, 1, 10}, {{0.5, clRed}, {2, clLime}, {4, clBlue}, {12, clYellow}});
    cell.Series->SetFastBrush(c.Fast);
    ASSERT_EQ(cell.Series->FastBrush(), c.Fast);
    cell.Series->Brush()->SetStyle(c.Style);
    cell.Form.Render();
    auto* canvas = new TFastBrushCanvas;
    canvas->FullRotation = c.FullRotation;
    canvas->Series = cell.Series;
    cell.Form.Chart->SetInternalCanvas(canvas);
    DCBrushColors.clear();
    cell.Series->DoBeforeDrawChart();
    cell.Series->DrawAllValues(cell.Series->CurrentContext());
    ASSERT_EQ(canvas->FastAtPolygon.size(), 6u);
    for (const bool fast : canvas->FastAtPolygon) EXPECT_EQ(fast, c.FastWhileDrawing);
    EXPECT_EQ(DCBrushColors, c.Through);
    EXPECT_EQ(cell.Series->FastBrush(), c.Fast) << "after the drawing";
  }
}

// A cell in a point's own colour is as see-through as a banded cell of that colour.
TEST(IsoSurfaceSeries, OwnColourCellsBlendLikeOthers) {
  auto centre = [](bool own) {
    TIsoCell cell({0, 10, 1, 10}, {{20, clFuchsia}});
    cell.Form.Chart->SetView3D(false);
    cell.Form.Chart->Legend()->SetVisible(false);
    if (own) {
      cell.Series->SetPalette(TCustom3DPalette({{20, clLime}}));
      cell.Series->SetValueColor(0, clFuchsia);
    }
    cell.Series->SetTransparency(50);
    FixAxes(cell.Form.Chart, 1, 2, 1, 2);
    const QImage image = cell.Form.Render();
    return PixelAt(cell.Form, image, 1.5, 1.5);
  };
  const TColor banded = centre(false);
  EXPECT_NE(banded, clFuchsia);
  EXPECT_EQ(centre(true), banded);
}

// The side strips keep the side lines up to a level top edge; where the top edge slants,
// the strip that meets it is drawn without them.
TEST(IsoSurfaceSeries, SideStripsUnderALevelTopKeepTheirLines) {
  // Records the pen and the brush colour of every polygon.
  struct TPenCanvas : TKivRecordingCanvas {
    void Polygon(const TPoint* p, int high) override {
      Log << QString("Fill(%1,pen=%2)").arg(uint32_t(Brush()->Color()), 6, 16, QChar('0')).arg(Pen()->Style() != psClear);
      TKivRecordingCanvas::Polygon(p, high);
    }
  };
  // Corners 1 and 2 (X = 1) at 6, the others at 2: the side at X = 1 has a level top at 6,
  // the two sides across Z slant from 2 to 6.
  TIsoCell cell({2, 6, 6, 2}, {{4, clRed}, {8, clBlue}});
  cell.Series->SideBrush()->SetStyle(bsSolid);
  cell.Series->SideLines()->SetVisible(true);
  cell.Form.Render();
  auto* canvas = new TPenCanvas;
  cell.Form.Chart->SetInternalCanvas(canvas);
  cell.Series->DoBeforeDrawChart();
  cell.Series->DrawAllValues(cell.Series->CurrentContext());
  // The blue strips run from 4 to the top: one under the level top with its lines, two meeting
  // the slants without.
  EXPECT_EQ(canvas->Count("Fill(ff0000,pen=1)"), 1) << canvas->Log.join('\n').toStdString();
  EXPECT_EQ(canvas->Count("Fill(ff0000,pen=0)"), 3) << canvas->Log.join('\n').toStdString();
}

namespace {
// The polygons drawn for the sides, with their brush and pen and their points.
struct TSideCanvas : TKivRecordingCanvas {
  struct TStrip {
    TColor Color;
    bool Filled, Lined;
    std::vector<TPoint3D> Points;
  };
  bool InSide = false;
  std::vector<TStrip> Strips;
  void Polygon3D(const std::vector<TPoint3D>& points) override {
    if (InSide) Strips.push_back({Brush()->Color(), Brush()->Style() != bsClear, Pen()->Style() != psClear, points});
    TKivRecordingCanvas::Polygon3D(points);
  }
};

// An iso-surface that tells the canvas when it draws a side portion.
class TSideMarkingIso : public TIsoSurfaceSeries {
 public:
  using TIsoSurfaceSeries::TIsoSurfaceSeries;
  TSideCanvas* Canvas = nullptr;
  void DrawSidePortion(TFourPoints& points, int z0, int z1) override {
    if (Canvas == nullptr) return TIsoSurfaceSeries::DrawSidePortion(points, z0, z1);
    auto inSide = sysutils::ScopedAssign(Canvas->InSide, true);
    TIsoSurfaceSeries::DrawSidePortion(points, z0, z1);
  }
};

// The sides of one 3D cell with corner heights y (as TIsoCell) and a custom palette, with a
// solid side brush and visible side lines; and the pixel height of value v.
struct TIsoSides {
  TChartOnForm Form{420, 320};
  TSideMarkingIso* Series;
  TIsoSides(std::initializer_list<double> y, std::initializer_list<TGridPalette> palette) {
    Form.Chart->SetView3D(true);
    Series = Form.Add<TSideMarkingIso>("Iso");
    FillCell(Series, y, palette);
    Series->SideBrush()->SetStyle(bsSolid);
    Series->SideLines()->SetVisible(true);
    Form.Chart->LeftAxis()->SetMinMax(0, 10);
  }
  std::vector<TSideCanvas::TStrip> Strips() {
    Form.Render();
    auto* canvas = new TSideCanvas;
    Form.Chart->SetInternalCanvas(canvas);
    Series->Canvas = canvas;
    Series->DoBeforeDrawChart();
    Series->DrawAllValues(Series->CurrentContext());
    return canvas->Strips;
  }
  int Height(double v) const { return Form.Chart->LeftAxis()->CalcPosValue(v); }
};
}  // namespace

// The sides are cut at the palette values and filled up to the last one, as the cells are:
// above it they stay unfilled, whether banded by the palette or in the side brush.
TEST(IsoSurfaceSeries, SidesStopAtTheLastPaletteValue) {
  for (const bool levels : {true, false}) {
    SCOPED_TRACE(levels);
    TIsoSides sides({2, 6, 6, 2}, {{3, clLime}, {4, clRed}});
    sides.Series->Sides()->SetLevels(levels);
    sides.Series->SideBrush()->SetColor(clYellow);
    const auto strips = sides.Strips();
    ASSERT_FALSE(strips.empty());
    const int top = sides.Height(4);
    int red = 0;
    for (const auto& strip : strips) {
      if (levels)
        EXPECT_TRUE(strip.Color == clLime || strip.Color == clRed) << std::hex << strip.Color;
      else
        EXPECT_EQ(strip.Color, clYellow);
      red += strip.Color == clRed;
      for (const TPoint3D& p : strip.Points) EXPECT_GE(p.y, top) << "above the last palette value";
    }
    // Three sides (the level one at X = 1 and the two slants) each cross 3 and 4.
    EXPECT_EQ(red, levels ? 3 : 0);
  }
}

// With the bands flat at YPosition the sides lie flat there too, in the colour of the band
// that holds that height; above the last palette value they stay unfilled.
TEST(IsoSurfaceSeries, FlatSurfaceHasFlatSides) {
  struct Case {
    double YPosition;
    TColor Color;  // clNone: no side drawn
  } cases[] = {{3, clRed}, {4, clRed}, {5, clBlue}, {9, clNone}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.YPosition);
    TIsoSides sides({2, 6, 6, 2}, {{4, clRed}, {8, clBlue}});
    sides.Series->SetUseYPosition(true);
    sides.Series->SetYPosition(c.YPosition);
    const auto strips = sides.Strips();
    if (c.Color == clNone) {
      EXPECT_TRUE(strips.empty());
      continue;
    }
    // Each of the four sides is one flat strip, outlined with the side lines.
    ASSERT_EQ(strips.size(), 4u);
    const int height = sides.Height(c.YPosition);
    for (const auto& strip : strips) {
      EXPECT_EQ(strip.Color, c.Color);
      EXPECT_TRUE(strip.Filled && strip.Lined);
      ASSERT_GE(strip.Points.size(), 2u);
      for (const TPoint3D& p : strip.Points) EXPECT_EQ(p.y, height);
    }
  }
}

TEST(IsoSurfaceSeries, PicturesOfSurfacesAndSides) {
  TChartOnForm f(520, 400);
  f.Chart->SetView3D(true);
  f.Chart->View3DOptions()->SetOrthogonal(false);
  f.Chart->View3DOptions()->SetRotation(335);
  f.Chart->View3DOptions()->SetElevation(340);
  f.Chart->View3DOptions()->SetPerspective(30);
  f.Chart->View3DOptions()->SetZoom(80);
  f.Chart->SetChart3DPercent(100);
  auto* s = f.Add<TIsoSurfaceSeries>("Iso");
  s->SampleData = true;
  s->CreateValues(12, 12);
  s->SetPaletteStyle(psStrong);
  s->SetPaletteSteps(8);
  s->CreateDefaultPalette();
  s->SideBrush()->SetStyle(bsSolid);
  const QImage banded = f.Render();
  TChartOnForm::Keep(banded, "iso-3d-sides");
  // Each palette colour shows somewhere.
  int shown = 0;
  for (const TGridPalette& e : s->Palette()) {
    bool found = false;
    for (int y = 0; y < banded.height() && !found; ++y)
      for (int x = 0; x < banded.width() && !found; ++x)
        found = banded.pixel(x, y) == qRgb(GetRValue(e.Color), GetGValue(e.Color), GetBValue(e.Color));
    shown += found;
  }
  EXPECT_GE(shown, int(s->Palette().size()) - 2);
  // A palette that stops below the highest values leaves the tops of cells and sides open.
  const TCustom3DPalette full = s->Palette();
  s->SetPalette(TCustom3DPalette(full.begin(), full.end() - 3));
  TChartOnForm::Keep(f.Render(), "iso-3d-sides-short");
  s->SetPalette(full);
  s->SideLines()->SetVisible(true);
  s->SetUseYPosition(true);
  s->SetYPosition(s->YValues()->GetMinValue());
  TChartOnForm::Keep(f.Render(), "iso-3d-flat");
  s->SideLines()->SetVisible(false);
  // In 2D the map lies in the X-Z plane, Z up the vertical axis.
  s->SetUseYPosition(false);
  s->SideBrush()->SetStyle(bsClear);
  f.Chart->SetView3D(false);
  FixAxes(f.Chart, 1, 12, 1, 12);
  TChartOnForm::Keep(f.Render(), "iso-2d");
}

TEST(IsoSurfaceSeries, DefaultsCopiesAndPage) {
  TChartOnForm f;
  auto* s = f.Add<TIsoSurfaceSeries>("Iso");
  EXPECT_FALSE(s->UseColorRange());
  EXPECT_TRUE(s->UsePalette());
  EXPECT_FALSE(s->Pen()->Visible());
  EXPECT_TRUE(s->BandPen()->Visible());
  EXPECT_FALSE(s->ShouldDrawFast());
  EXPECT_FALSE(s->ShouldDrawSides());
  s->Sides()->Pen()->SetVisible(true);
  EXPECT_TRUE(s->ShouldDrawSides());
  EXPECT_EQ(s->Sides()->Brush(), s->SideBrush());
  s->Sides()->SetLevels(false);
  s->SetUseYPosition(true);
  s->SetYPosition(3.5);
  auto* copy = f.Add<TIsoSurfaceSeries>("Copy");
  copy->Assign(s);
  EXPECT_TRUE(copy->UseYPosition());
  EXPECT_EQ(copy->YPosition(), 3.5);
  EXPECT_FALSE(copy->Sides()->Levels());
  EXPECT_TRUE(copy->Sides()->Pen()->Visible());
  s->PrepareForGallery(true);
  EXPECT_FALSE(s->BandPen()->Visible());

  TFormKivSeries form;
  std::unique_ptr<QWidget> w(KivCreateFormByName(s->GetEditorClass(), &form));
  auto* page = dynamic_cast<TIsoSurfaceEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, s);
  page->show();
  EXPECT_FALSE(page->CBSmooth->isVisible());
  EXPECT_EQ(page->BBandsPen->GetPen(), s->BandPen());
  ASSERT_NE(page->Grid3DForm(), nullptr);
  w.reset();
}
