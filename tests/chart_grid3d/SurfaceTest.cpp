// The surface and water-fall series: drawing modes, the cell walk, cells skipped around
// missing or null points, sides, curtains, hit tests, the gallery, chart files, pictures and
// their pages.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "Graphics.h"
#include "Grid3DTestEnv.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivGriEd.h"
#include "KivPenDialog.h"
#include "KivProCo.h"
#include "KivRecCanvas.h"
#include "KivStore.h"
#include "KivSurfEdit.h"
#include "KivWaterFallEdit.h"
#include "ScopeGuard.h"
#include "Streams.h"
#include "ChartReload.h"

namespace {

// A surface of nx by nz points (Y = x * 10 + z) drawn once for real, then recorded: the log
// holds only what the series draws.
struct TRecordedSurface {
  TChartOnForm Form{420, 320};
  TSurfaceSeries* Series;
  TKivRecordingCanvas* Canvas = nullptr;
  TRecordedSurface(const TClassInfo* cls, int nx, int nz) {
    Form.Chart->SetView3D(true);
    Series = static_cast<TSurfaceSeries*>(cls->NewComponent(Form.Chart));
    Form.Chart->AddSeries(Series);
    FillGrid(Series, nx, nz);
  }
  TKivRecordingCanvas* Record() { return Record(new TKivRecordingCanvas); }
  // Records on canvas, which the chart takes over.
  TKivRecordingCanvas* Record(TKivRecordingCanvas* canvas) {
    Form.Render();
    Canvas = canvas;
    Form.Chart->SetInternalCanvas(Canvas);
    Series->DoBeforeDrawChart();
    Series->DrawAllValues(Series->CurrentContext());
    return Canvas;
  }
};

}  // namespace

TEST(SurfaceSeries, WireFrameAndDotFrameExcludeEachOther) {
  TChartOnForm f;
  auto* s = f.Add<TSurfaceSeries>("Surface");
  s->Pen()->SetVisible(false);
  s->SetWireFrame(true);
  EXPECT_TRUE(s->Pen()->Visible());
  s->Pen()->SetVisible(false);
  s->SetDotFrame(true);
  EXPECT_TRUE(s->DotFrame());
  EXPECT_FALSE(s->WireFrame());
  EXPECT_TRUE(s->Pen()->Visible());
  s->SetWireFrame(true);
  EXPECT_FALSE(s->DotFrame());
  // No device-context brush here: the fast brush stays off.
  s->SetFastBrush(true);
  EXPECT_FALSE(s->FastBrush());
  EXPECT_EQ(s->SideBrush()->Style(), bsClear);
  EXPECT_FALSE(s->SideLines()->Visible());
  EXPECT_FALSE(s->ShouldDrawSides());
  EXPECT_EQ(s->GetEditorClass(), "TSurfaceSeriesEditor");
  auto* w = f.Add<TWaterFallSeries>("WaterFall");
  EXPECT_TRUE(w->WaterFall());
  EXPECT_EQ(w->GetEditorClass(), "TWaterFallEditor");
}

TEST(SurfaceSeries, CellsWalkFromFarToNear) {
  struct Case {
    bool WaterFall;
    double Rotation;
    bool InvertX;
    std::vector<int> Want;  // xStart, xEnd, xStep, zStart, zEnd, zStep, DX, DZ
  };
  const std::vector<Case> cases{
      {false, 0, false, {2, 5, 1, 4, 2, -1, -1, -1}},
      {true, 0, false, {2, 5, 1, 4, 1, -1, -1, -1}},
      {false, 180, false, {2, 5, 1, 1, 3, 1, -1, 1}},
      {true, 180, false, {2, 5, 1, 1, 4, 1, -1, 1}},
  };
  for (const Case& c : cases) {
    TChartOnForm f;
    f.Chart->SetView3D(true);
    f.Chart->View3DOptions()->SetRotation(c.Rotation);
    auto* s = f.Add<TSurfaceSeries>("Surface");
    s->SetWaterFall(c.WaterFall);
    FillGrid(s, 5, 4);
    s->FillGridIndex();
    int xs, xe, xst, zs, ze, zst;
    s->CellsOrientation(xs, xe, xst, zs, ze, zst);
    EXPECT_EQ((std::vector<int>{xs, xe, xst, zs, ze, zst, s->DX, s->DZ}), c.Want)
        << "water-fall " << c.WaterFall << " rotation " << c.Rotation;
  }
}

TEST(SurfaceSeries, CellsAroundMissingAndNullPointsAreNotDrawn) {
  TRecordedSurface full(TSurfaceSeries::StaticClass(), 5, 4);
  EXPECT_EQ(full.Record()->Count("Polygon("), 4 * 3);

  TRecordedSurface holed(TSurfaceSeries::StaticClass(), 5, 4);
  holed.Series->Delete(2 * 5 + 2);  // the point at (3, 3)
  EXPECT_EQ(holed.Record()->Count("Polygon("), 4 * 3 - 4);

  // A null colour empties the cells whose colour corner is that point: one inner point is the
  // colour corner of exactly one cell.
  TRecordedSurface nulled(TSurfaceSeries::StaticClass(), 5, 4);
  nulled.Series->OnGetColor = [](TChartSeries*, int index, TColor& color) {
    if (index == 1 * 5 + 2) color = clNone;
  };
  EXPECT_EQ(nulled.Record()->Count("Polygon("), 4 * 3 - 1);
}

TEST(SurfaceSeries, ModesDrawCellsLinesOrDots) {
  TRecordedSurface wire(TSurfaceSeries::StaticClass(), 3, 3);
  wire.Series->SetWireFrame(true);
  TKivRecordingCanvas* c = wire.Record();
  EXPECT_EQ(c->Count("Polygon("), 4);
  EXPECT_EQ(c->Brush()->Style(), bsClear) << "wire frames are outlines only";

  TRecordedSurface dots(TSurfaceSeries::StaticClass(), 3, 3);
  dots.Series->SetDotFrame(true);
  c = dots.Record();
  EXPECT_EQ(c->Count("Polygon("), 0);
  EXPECT_EQ(c->Count("SetPixel("), 4 * 4);

  TRecordedSurface sides(TSurfaceSeries::StaticClass(), 3, 3);
  sides.Series->SideBrush()->SetStyle(bsSolid);
  // Four cells and, on each of the four sides, two portions.
  EXPECT_EQ(sides.Record()->Count("Polygon("), 4 + 4 * 2);
  TRecordedSurface holedSides(TSurfaceSeries::StaticClass(), 3, 3);
  holedSides.Series->SideBrush()->SetStyle(bsSolid);
  holedSides.Series->Delete(0);  // the corner (1, 1): its cell and two side portions go
  EXPECT_EQ(holedSides.Record()->Count("Polygon("), 3 + 4 * 2 - 2);
}

// A canvas that draws whole surfaces itself, as a full-rotation canvas does: it keeps the
// drawing style each surface hands it.
class TWholeSurfaceCanvas : public TKivRecordingCanvas {
 public:
  bool GetSupportsFullRotation() override { return true; }
  void Surface3D(TKivCanvasSurfaceStyle style, bool, int, int, const TKivCanvasCalcPoints&) override {
    Styles.push_back(style);
  }
  std::vector<TKivCanvasSurfaceStyle> Styles;
};

TEST(SurfaceSeries, ACanvasThatDrawsWholeSurfacesGetsTheDrawingMode) {
  struct Case {
    const char* Name;
    void (*Look)(TSurfaceSeries*);
    TKivCanvasSurfaceStyle Style;
  };
  const Case cases[] = {
      {"solid", [](TSurfaceSeries*) {}, tcsSolid},
      {"wire frame", [](TSurfaceSeries* s) { s->SetWireFrame(true); }, tcsWire},
      {"dot frame", [](TSurfaceSeries* s) { s->SetDotFrame(true); }, tcsDot},
      {"hollow", [](TSurfaceSeries* s) { s->Brush()->SetStyle(bsClear); }, tcsWire},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TRecordedSurface surface(TSurfaceSeries::StaticClass(), 3, 3);
    c.Look(surface.Series);
    auto* canvas = new TWholeSurfaceCanvas;
    surface.Record(canvas);
    EXPECT_EQ(canvas->Styles, std::vector<TKivCanvasSurfaceStyle>{c.Style});
    EXPECT_EQ(canvas->Count("Polygon("), 0) << "the canvas draws the cells itself";
  }
}

// With the fast brush the cells change only the colour of the canvas' own brush, as long as
// they are filled solid.
TEST(SurfaceSeries, FastBrushCellsGoThroughTheCanvasOwnBrush) {
  auto bound = sysutils::ScopedAssign(KivSetDCBrushColor, &RecordDCBrushColor);
  const struct {
    const char* Name;
    bool Fast;
    void (*Look)(TSurfaceSeries*);
    bool Through;
  } cases[] = {
      {"fast brush", true, [](TSurfaceSeries*) {}, true},
      {"fast brush off", false, [](TSurfaceSeries*) {}, false},
      {"wire frame", true, [](TSurfaceSeries* s) { s->SetWireFrame(true); }, false},
      {"hatched cells", true, [](TSurfaceSeries* s) { s->Brush()->SetStyle(bsCross); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TRecordedSurface surface(TSurfaceSeries::StaticClass(), 3, 3);
    surface.Series->SetFastBrush(c.Fast);
    c.Look(surface.Series);
    DCBrushColors.clear();
    TKivRecordingCanvas* r = surface.Record();
    // Record draws once for real and once onto the recorder: four cells each time.
    ASSERT_EQ(r->Count("Polygon("), 4);
    if (!c.Through) {
      EXPECT_TRUE(DCBrushColors.empty());
      continue;
    }
    ASSERT_EQ(DCBrushColors.size(), 8u);
    std::set<TColor> cellColors;
    for (int i = 0; i < surface.Series->Count(); ++i) cellColors.insert(surface.Series->GetValueColor(i));
    for (const TColor color : DCBrushColors) EXPECT_TRUE(cellColors.count(color)) << color;
    EXPECT_GT(std::set<TColor>(DCBrushColors.begin(), DCBrushColors.end()).size(), 1u);
  }
}

// Logs the cells and the side portions in drawing order, and which side walls the chart put
// in front of its series while this one drew.
class TSideOrderSurface : public TSurfaceSeries {
 public:
  using TSurfaceSeries::TSurfaceSeries;
  QStringList Log;
  bool LeftWallInFront = false, RightWallInFront = false;
  void DrawCell(int x, int z) override {
    auto* chart = ParentChart()->AsChart();
    LeftWallInFront = chart->DrawLeftWallFirst();
    RightWallInFront = chart->DrawRightWallAfter();
    Log << "cell";
    TSurfaceSeries::DrawCell(x, z);
  }
  void DrawSidePortion(TFourPoints& points, int z0, int z1) override {
    // A portion along Z keeps one X: it belongs to the left or the right side.
    if (points[0].x == points[3].x) Log << QString("side %1").arg(points[0].x);
    TSurfaceSeries::DrawSidePortion(points, z0, z1);
  }
};

TEST(SurfaceSeries, SideInFrontOfTheCellsWhenTheChartsWallThereIs) {
  std::set<bool> left, right;
  for (double rotation : {20.0, 60.0, 120.0, 160.0, 200.0, 240.0, 300.0, 340.0}) {
    TChartOnForm f(420, 320);
    f.Chart->SetView3D(true);
    f.Chart->View3DOptions()->SetOrthogonal(false);
    f.Chart->View3DOptions()->SetRotation(rotation);
    auto* s = f.Add<TSideOrderSurface>("Surface");
    FillGrid(s, 4, 3);
    s->SideBrush()->SetStyle(bsSolid);
    f.Render();
    ASSERT_TRUE(s->Log.contains("cell")) << rotation;
    const int leftX = s->GetHorizAxis()->CalcPosValue(1), rightX = s->GetHorizAxis()->CalcPosValue(4);
    const qsizetype firstCell = s->Log.indexOf("cell"), lastCell = s->Log.lastIndexOf("cell");
    auto drawnAfter = [&](int x) {
      const qsizetype at = s->Log.indexOf(QString("side %1").arg(x));
      EXPECT_GE(at, 0) << rotation;
      return at > lastCell;
    };
    for (const auto& [x, inFront] : {std::pair{leftX, s->LeftWallInFront}, std::pair{rightX, s->RightWallInFront}}) {
      const bool after = drawnAfter(x);
      EXPECT_EQ(after, inFront) << "rotation " << rotation << " side at " << x;
      // Either wholly before or wholly after the cells.
      const qsizetype first = s->Log.indexOf(QString("side %1").arg(x));
      const qsizetype last = s->Log.lastIndexOf(QString("side %1").arg(x));
      EXPECT_TRUE(last < firstCell || first > lastCell) << rotation;
    }
    left.insert(s->LeftWallInFront);
    right.insert(s->RightWallInFront);
  }
  // The rotations show each side wall both in front of and behind the series.
  EXPECT_EQ(left.size(), 2u);
  EXPECT_EQ(right.size(), 2u);
}

// Logs the X of every cell in drawing order.
class TCellOrderSurface : public TSurfaceSeries {
 public:
  using TSurfaceSeries::TSurfaceSeries;
  std::vector<int> Columns;
  void DrawCell(int x, int z) override {
    if (Columns.empty() || Columns.back() != x) Columns.push_back(x);
    TSurfaceSeries::DrawCell(x, z);
  }
};

// With perspective, only a view exactly along the depth draws the columns from both ends
// towards the middle; any other rotation walks them in order.
TEST(SurfaceSeries, ColumnsFromBothEndsOnlyExactlyFrontOrBack) {
  const std::vector<std::pair<double, bool>> cases{
      {0, true},     {0.4, false}, {359.6, false}, {1, false},  {180, true}, {179.6, false},
      {180.4, false}, {360, true}, {540, true},    {-180, false}, {-360, true},
  };
  for (const auto& [rotation, fromBothEnds] : cases) {
    TChartOnForm f(420, 320);
    f.Chart->SetView3D(true);
    f.Chart->View3DOptions()->SetOrthogonal(false);
    f.Chart->View3DOptions()->SetPerspective(50);
    f.Chart->View3DOptions()->SetRotation(rotation);
    auto* s = f.Add<TCellOrderSurface>("Surface");
    FillGrid(s, 6, 3);
    f.Render();
    ASSERT_EQ(s->Columns.size(), 5u) << rotation;
    const bool walked = std::is_sorted(s->Columns.begin(), s->Columns.end()) ||
                        std::is_sorted(s->Columns.rbegin(), s->Columns.rend());
    EXPECT_EQ(!walked, fromBothEnds) << "rotation " << rotation;
  }
}

TEST(SurfaceSeries, HideCellsSortsOnlyInFrontAndBackViews) {
  auto record = [](double rotation, bool hide) {
    TRecordedSurface r(TSurfaceSeries::StaticClass(), 5, 4);
    r.Form.Chart->View3DOptions()->SetOrthogonal(false);
    r.Form.Chart->View3DOptions()->SetRotation(rotation);
    r.Series->SetHideCells(hide);
    QStringList cells;
    for (const QString& line : r.Record()->Log)
      if (line.startsWith("Polygon(")) cells << line;
    return cells;
  };
  // Side views keep the walking order.
  EXPECT_EQ(record(90, true), record(90, false));
  // Seen from the front the same cells come sorted by depth.
  QStringList sorted = record(0, true), walked = record(0, false);
  EXPECT_NE(sorted, walked);
  sorted.sort();
  walked.sort();
  EXPECT_EQ(sorted, walked);
}

TEST(SurfaceSeries, WaterFallDrawsProfilesCurtainsAndLines) {
  TRecordedSurface plain(TWaterFallSeries::StaticClass(), 4, 3);
  plain.Series->WaterLines()->SetVisible(false);
  TKivRecordingCanvas* c = plain.Record();
  // One curtain per neighbour pair of each row.
  EXPECT_EQ(c->Count("Polygon("), 3 * 3);
  const int profileLines = c->Count("LineTo(");
  EXPECT_GE(profileLines, 3 * 3);

  TRecordedSurface lined(TWaterFallSeries::StaticClass(), 4, 3);
  c = lined.Record();
  EXPECT_EQ(c->Count("Polygon("), 3 * 3);
  EXPECT_EQ(c->Count("LineTo(") - profileLines, 3 * 3 * 2) << "two water lines per cell";
}

TEST(SurfaceSeries, ClickedFindsTheCellUnderThePixel) {
  TChartOnForm f(420, 320);
  auto* s = f.Add<TSurfaceSeries>("Surface");
  EXPECT_EQ(s->Clicked(10, 10), -1);
  FillGrid(s, 3, 3);
  f.Render();
  s->PrepareCalcPos();
  // In a flat chart the cells lie side by side: the centre of each is inside it alone.
  s->DX = 1;
  s->DZ = 1;
  ASSERT_TRUE(s->FourGridIndex(1, 1));
  const TPoint a = s->CalcPointPos(s->ValueIndex0), b = s->CalcPointPos(s->ValueIndex2);
  const int hit = s->Clicked((a.x + b.x) / 2, (a.y + b.y) / 2);
  ASSERT_GE(hit, 0);
  EXPECT_DOUBLE_EQ(s->XValue(hit) + s->ZValue(hit), s->XValue(s->ValueIndex0) + s->ZValue(s->ValueIndex0))
      << "a corner of that cell";
  EXPECT_EQ(s->Clicked(1, 1), -1);
}

TEST(SurfaceSeries, GalleryEntries) {
  TChartOnForm f;
  auto* s = f.Add<TSurfaceSeries>("Surface");
  EXPECT_EQ(s->CreateSubGallery(), (QStringList{KivMsg_Normal, KivMsg_ColorRange, KivMsg_WireFrame,
                                                KivMsg_DotFrame, KivMsg_Sides, KivMsg_NoBorder}));
  s->SetSubGallery(4);
  EXPECT_EQ(s->SideBrush()->Style(), bsSolid);
  s->SetSubGallery(5);
  EXPECT_FALSE(s->Pen()->Visible());
  s->PrepareForGallery(true);
  EXPECT_EQ(s->Count(), 100);
  EXPECT_TRUE(s->UsePalette());

  auto* w = f.Add<TWaterFallSeries>("WaterFall");
  EXPECT_EQ(w->CreateSubGallery().back(), KivMsg_NoLines);
  w->SetSubGallery(6);
  EXPECT_FALSE(w->WaterLines()->Visible());
  w->GalleryChanged3D(false);
  EXPECT_FALSE(f.Chart->View3D());

  for (const TClassInfo* cls : {TSurfaceSeries::StaticClass(), TWaterFallSeries::StaticClass()}) {
    const TKivSeriesType* t = KivSeriesTypes().Find(cls);
    ASSERT_NE(t, nullptr) << cls->Name;
    EXPECT_EQ(t->Tab(), KivMsg_Gallery3D);
    EXPECT_EQ(t->SampleSeriesCount, 1);
  }
  EXPECT_EQ(KivSeriesTypes().Find(TSurfaceSeries::StaticClass())->Caption(), "Surface");
}

TEST(SurfaceSeries, ChartFileAndAssignKeepTheLook) {
  TChartOnForm f;
  f.Chart->SetName("Chart1");
  auto* s = f.Add<TWaterFallSeries>("WaterFall");
  FillGrid(s, 3, 2);
  s->SetSmoothPalette(true);
  s->SetTransparency(30);
  s->SetHideCells(true);
  s->SideBrush()->SetStyle(bsSolid);
  s->WaterLines()->SetColor(clRed);
  s->SetPaletteStyle(psCustom);
  s->SetPalette({{1, clRed}, {50, clBlue}});

  const std::unique_ptr<TCustomAxisPanel> loaded = ReloadedChart(f.Chart, true, false);
  ASSERT_NE(loaded, nullptr);
  auto* back = dynamic_cast<TWaterFallSeries*>(loaded->Series(0));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->WaterFall());
  EXPECT_TRUE(back->SmoothPalette());
  EXPECT_EQ(back->Transparency(), 30);
  EXPECT_TRUE(back->HideCells());
  EXPECT_EQ(back->SideBrush()->Style(), bsSolid);
  EXPECT_EQ(back->WaterLines()->Color(), clRed);
  EXPECT_EQ(back->Palette(), s->Palette());
  EXPECT_EQ(GridPoints(back), GridPoints(s));

  auto* surface = f.Add<TSurfaceSeries>("Surface");
  surface->Assign(s);
  EXPECT_FALSE(surface->WaterFall()) << "a surface stays a surface";
  EXPECT_TRUE(surface->SmoothPalette());
  auto* again = f.Add<TWaterFallSeries>("Again");
  again->Assign(surface);
  EXPECT_TRUE(again->WaterFall());
}

TEST(SurfaceSeries, PicturesOfPaletteColouredSurfaces) {
  struct Case {
    const char* Name;
    const TClassInfo* Class;
    bool Palette, Sides, Wire;
    TKivTransparency Transparency;
  };
  for (const Case& c :
       std::vector<Case>{{"surface_range", TSurfaceSeries::StaticClass(), false, false, false, 0},
                         {"surface_palette_sides", TSurfaceSeries::StaticClass(), true, true, false, 0},
                         {"surface_wire", TSurfaceSeries::StaticClass(), true, false, true, 0},
                         {"surface_transparent", TSurfaceSeries::StaticClass(), true, false, false, 50},
                         {"waterfall", TWaterFallSeries::StaticClass(), true, false, false, 0}}) {
    TChartOnForm f(480, 360);
    f.Chart->SetView3D(true);
    f.Chart->SetChart3DPercent(60);
    f.Chart->View3DOptions()->SetOrthogonal(false);
    f.Chart->View3DOptions()->SetRotation(335);
    f.Chart->View3DOptions()->SetElevation(340);
    f.Chart->View3DOptions()->SetPerspective(30);
    auto* s = static_cast<TSurfaceSeries*>(c.Class->NewComponent(f.Chart));
    s->SetName("Surface");
    f.Chart->AddSeries(s);
    s->OnGetYValue = [](TChartSeries*, int x, int z) { return std::sin(x / 3.0) * std::cos(z / 4.0) * 10; };
    s->CreateValues(20, 16);
    if (c.Palette) {
      s->SetUseColorRange(false);
      s->SetPaletteStyle(psRainbow);
      s->SetUsePalette(true);
      s->SetPaletteSteps(10);
    } else {
      s->SetStartColor(clRed);
      s->SetMidColor(clYellow);
      s->SetEndColor(clBlue);
    }
    if (c.Sides) {
      s->SideBrush()->SetStyle(bsSolid);
      s->SideLines()->SetVisible(true);
    }
    s->SetWireFrame(c.Wire);
    s->SetTransparency(c.Transparency);
    const QImage image = f.Render();
    TChartOnForm::Keep(image, c.Name);
    // The highest and the lowest cells show the two ends of the colours.
    const TColor high = c.Palette ? s->Palette().back().Color : s->StartColor();
    int found = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (QColorToColor(image.pixelColor(x, y)) == high) ++found;
    if (c.Transparency == 0 && !c.Wire) {
      EXPECT_GT(found, 20) << c.Name;
    }
  }
}

TEST(SurfacePage, EmbedsTheGridPageAndEditsTheLook) {
  TChartOnForm f;
  auto* s = f.Add<TWaterFallSeries>("WaterFall");
  FillGrid(s, 3, 3);
  TFormKivSeries form;
  std::unique_ptr<QWidget> w(KivCreateFormByName(s->GetEditorClass(), &form));
  auto* page = dynamic_cast<TWaterFallEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, s);
  page->show();
  ASSERT_NE(page->Grid3DForm(), nullptr);
  EXPECT_EQ(KivFormTag(page->Grid3DForm()), s);
  EXPECT_EQ(page->BLines->GetPen(), s->WaterLines());
  EXPECT_EQ(page->DrawingMode->checkedId(), 0);

  page->DrawingMode->button(1)->click();
  EXPECT_TRUE(s->WireFrame());
  page->DrawingMode->button(2)->click();
  EXPECT_TRUE(s->DotFrame());
  EXPECT_FALSE(s->WireFrame());
  page->DrawingMode->button(0)->click();
  EXPECT_FALSE(s->DotFrame());
  page->Edit1->setValue(25);
  EXPECT_EQ(s->Transparency(), 25);
  // Edit1 and its up-down UDTransp are one spin box named UDTransp.
  EXPECT_EQ(page->findChild<QSpinBox*>("UDTransp"), page->UDTransp);
  EXPECT_EQ(page->UDTransp->value(), 25);
  EXPECT_EQ(page->UDTransp->singleStep(), 5);
  page->CBSmooth->click();
  EXPECT_TRUE(s->SmoothPalette());
  page->CBFastBrush->click();
  EXPECT_FALSE(page->CBFastBrush->isChecked());

  // Shown again: the same grid page, refreshed.
  TGrid3DSeriesEditor* grid = page->Grid3DForm();
  page->hide();
  s->SetTimesZOrder(8);
  page->show();
  EXPECT_EQ(page->Grid3DForm(), grid);
  EXPECT_EQ(grid->EDepth->value(), 8);
  w.reset();
}
