// What a gallery cell does to its series (called through the series base, as the gallery
// does): sample values and each type's own look; a function cell prepares every series; and
// pies draw their slices through a real chart's pipeline, in a plain chart and in a cell.
#include <gtest/gtest.h>

#include <QImage>

#include "ChartTexts.h"
#include "KivArrow.h"
#include "KivBar.h"
#include "KivGanttBubble.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivFunci.h"
#include "KivPie.h"
#include "KivRecCanvas.h"
#include "KivSeries.h"
#include "KivShapeSeries.h"
#include "QtTestEnv.h"

namespace {
struct Cell {
  std::unique_ptr<TComponent> Form = std::make_unique<TComponent>(nullptr);
  TChart* Chart = new TChart(Form.get());
  explicit Cell(int width = 150, int height = 120) { Chart->SetBounds(0, 0, width, height); }
  template <class T>
  T* Add() {
    auto* s = new T(Form.get());
    Chart->AddSeries(s);
    return s;
  }
  // What the gallery does with each series of a cell.
  void Prepare(bool enabled = true) {
    for (TChartSeries* s : Chart->SeriesList()) s->PrepareForGallery(enabled);
  }
};

// Pixels of colour inside rect.
int PixelsOf(const QImage& image, const TRect& rect, TColor color) {
  const QRgb want = qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
  int n = 0;
  for (int y = std::max(0, rect.Top); y < std::min(image.height(), rect.Bottom); ++y)
    for (int x = std::max(0, rect.Left); x < std::min(image.width(), rect.Right); ++x) n += image.pixel(x, y) == want;
  return n;
}
}  // namespace

TEST(GalleryLook, BarsGetSamplesAndTheirOwnLook) {
  for (const bool enabled : {true, false}) {
    Cell cell;
    auto* bar = cell.Add<TBarSeries>();
    cell.Prepare(enabled);
    EXPECT_EQ(bar->Count(), 4);
    EXPECT_FALSE(bar->Marks()->Visible());
    EXPECT_EQ(bar->BarWidthPercent(), 85);
    EXPECT_EQ(bar->BarStyle(), bsRectGradient);
    EXPECT_TRUE(bar->Gradient()->Visible());
    EXPECT_EQ(bar->MultiBar(), mbNone);
    EXPECT_EQ(bar->DarkPen(), 130);
    if (!enabled) { EXPECT_EQ(bar->SeriesColor(), TColor(0xC0C0C0)); }
  }
}

TEST(GalleryLook, PointSymbolsFitTheCellAndTheSecondIsATriangle) {
  Cell cell;
  auto* first = cell.Add<TPointSeries>();
  auto* second = cell.Add<TPointSeries>();
  cell.Prepare();
  EXPECT_EQ(first->Count(), 4);
  EXPECT_EQ(first->Pointer()->HorizSize(), 6);
  EXPECT_EQ(first->Pointer()->Style(), psRectangle);
  EXPECT_EQ(second->Pointer()->Style(), psTriangle);
  Cell narrow(40, 30);
  auto* small = narrow.Add<TPointSeries>();
  narrow.Prepare();
  EXPECT_EQ(small->Pointer()->VertSize(), 4);
}

// The point family's own looks come on top of the point series' one.
TEST(GalleryLook, ArrowsGanttAndBubbles) {
  for (const bool enabled : {true, false}) {
    Cell cell;
    auto* arrows = cell.Add<TArrowSeries>();
    cell.Prepare(enabled);
    EXPECT_EQ(arrows->Count(), 3);
    EXPECT_EQ(arrows->EndXValues()->Count(), 3);
    EXPECT_EQ(arrows->ArrowWidth(), 12);
    EXPECT_EQ(arrows->ArrowHeight(), 12);
    if (!enabled) { EXPECT_EQ(arrows->SeriesColor(), TColor(0xC0C0C0)); }
  }
  Cell cell;
  auto* gantt = cell.Add<TGanttSeries>();
  auto* bubbles = cell.Add<TBubbleSeries>();
  cell.Prepare();
  EXPECT_GT(gantt->Count(), 0);
  EXPECT_EQ(gantt->Pointer()->VertSize(), 3);
  EXPECT_TRUE(gantt->Pointer()->Gradient()->Visible());
  EXPECT_GT(bubbles->Count(), 0);
  EXPECT_TRUE(bubbles->Pointer()->Gradient()->Visible());
  // A Gantt's look is the series base's, not the point series' symbol: as the second series of a
  // cell it keeps its bars (no triangles) and their width.
  Cell second;
  second.Add<TLineSeries>();
  auto* tasks = second.Add<TGanttSeries>();
  const int width = tasks->Pointer()->HorizSize();
  second.Prepare();
  EXPECT_EQ(tasks->Pointer()->Style(), psRectangle);
  EXPECT_EQ(tasks->Pointer()->HorizSize(), width);
  EXPECT_EQ(tasks->Pointer()->VertSize(), 3);
}

// An area thumbnail is a gradient between two fixed palette entries, also after the cell
// switches between 2D and 3D.
TEST(GalleryLook, AreasFadeBetweenTwoPaletteColours) {
  for (const bool enabled : {true, false}) {
    Cell cell;
    auto* area = cell.Add<TAreaSeries>();
    cell.Prepare(enabled);
    EXPECT_TRUE(area->Gradient()->Visible());
    EXPECT_EQ(area->GetSeriesColor(), cell.Chart->GetDefaultColor(0));
    EXPECT_EQ(area->Gradient()->StartColor(), cell.Chart->GetDefaultColor(0));
    EXPECT_EQ(area->Gradient()->EndColor(), cell.Chart->GetDefaultColor(3));
    area->Gradient()->SetVisible(false);
    area->SetSeriesColor(clRed);
    area->GalleryChanged3D(false);
    EXPECT_FALSE(cell.Chart->View3D());
    EXPECT_TRUE(area->Gradient()->Visible());
    EXPECT_EQ(area->GetSeriesColor(), cell.Chart->GetDefaultColor(0));
  }
}

TEST(GalleryLook, PieGetsEightSamplesSeenFromAbove) {
  Cell cell;
  auto* pie = cell.Add<TPieSeries>();
  cell.Prepare();
  EXPECT_EQ(pie->Count(), 8);
  EXPECT_EQ(cell.Chart->Chart3DPercent(), 75);
  // The base hides the marks; a thumbnail's few pixels are the pie's.
  EXPECT_FALSE(pie->Marks()->Visible());
  EXPECT_EQ(pie->Marks()->ArrowLength(), 0);
  EXPECT_EQ(pie->Marks()->DrawEvery(), 1);
  EXPECT_TRUE(pie->Gradient()->Visible());
  const TView3DOptions* view = cell.Chart->View3DOptions();
  EXPECT_FALSE(view->Orthogonal());
  EXPECT_EQ(view->Rotation(), 0);
  EXPECT_EQ(view->Elevation(), 305);
  for (const bool is3D : {false, true}) {
    pie->GalleryChanged3D(is3D);
    EXPECT_EQ(cell.Chart->View3D(), is3D);
    EXPECT_EQ(pie->Circled(), !is3D);
    EXPECT_EQ(view->Elevation(), 305);
  }
}

TEST(GalleryLook, ShapesTakeTheirTextAndStyleByPosition) {
  Cell cell;
  auto* first = cell.Add<TChartShape>();
  auto* second = cell.Add<TChartShape>();
  cell.Prepare();
  EXPECT_EQ(first->Style(), chasTriangle);
  EXPECT_EQ(QString::fromStdString(first->Text()->Text()).trimmed(), "123");
  EXPECT_EQ(second->Style(), chasCircle);
  EXPECT_EQ(QString::fromStdString(second->Text()->Text()).trimmed(), "abc");
  EXPECT_EQ(first->Font()->Size(), 12);
  EXPECT_EQ(first->Font()->Color(), TColor(0x00FFFF));
  EXPECT_EQ(first->Count(), 2);
  // The base's gallery colours: one for the first series, another for the rest.
  EXPECT_EQ(first->SeriesColor(), cell.Chart->GetDefaultColor(0));
  EXPECT_EQ(second->SeriesColor(), cell.Chart->GetDefaultColor(3));
}

TEST(GalleryLook, AFunctionCellPreparesEverySeries) {
  Cell cell;
  auto* a = cell.Add<TBarSeries>();
  auto* b = cell.Add<TBarSeries>();
  TAverageKivFunction function(nullptr);
  function.PrepareForGallery(cell.Chart);
  for (TBarSeries* s : {a, b}) {
    EXPECT_EQ(s->Count(), 4);
    EXPECT_EQ(s->BarStyle(), bsRectGradient);
  }
  function.PrepareForGallery(nullptr);
}

// Every slice reaches the picture through the chart's own pipeline: alone or beside bars, in
// 2D and in 3D, with marks and legend; and in a gallery cell.
TEST(GalleryLook, PieSlicesAreDrawnByTheChart) {
  const TColor colors[] = {clRed, clLime, clBlue, clYellow};
  struct Case {
    const char* Name;
    int Width, Height;
    bool View3D, WithBars, Gallery;
  } cases[] = {
      {"plain 2D", 400, 300, false, false, false}, {"plain 3D", 400, 300, true, false, false},
      {"beside bars 3D", 400, 300, true, true, false}, {"gallery cell 2D", 150, 120, false, false, true},
      {"gallery cell 3D", 150, 120, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Cell cell(c.Width, c.Height);
    cell.Chart->SetColor(clWhite);
    cell.Chart->SetView3D(c.View3D);
    if (c.WithBars) cell.Add<TBarSeries>()->FillSampleValues(3);
    auto* pie = cell.Add<TPieSeries>();
    if (c.Gallery) {
      pie->GalleryChanged3D(c.View3D);
      cell.Prepare();
      pie->Gradient()->SetVisible(false);
    }
    pie->Clear();
    for (int i = 0; i < 4; ++i) pie->Add(10 + i, QString("Slice %1").arg(i), colors[i]);
    std::unique_ptr<TBitmap> bmp(cell.Chart->KivCreateBitmap(clWhite, cell.Chart->GetRectangle(), pfDevice));
    for (int i = 0; i < 4; ++i) EXPECT_GT(PixelsOf(bmp->Image(), pie->CircleBox, colors[i]), 20) << "slice " << i;
  }
}
