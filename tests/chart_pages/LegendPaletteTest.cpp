// The legend palette tool: the scale it builds from each kind of source series, its drawing on
// the host chart, the exchange of width and height, mouse capture, streaming and its page.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTabWidget>

#include "KivContour.h"
#include "KivEdiPane.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivLegendPalette.h"
#include "KivPolarGrid.h"
#include "KivSeries.h"
#include "KivStore.h"
#include "KivSurfa.h"
#include "RecordedChart.h"

namespace {
TLegendPaletteTool* AddTool(TRecordedChart& f) {
  auto* tool = new TLegendPaletteTool(f.Form.get());
  tool->SetParentChart(f.Chart);
  return tool;
}

TSurfaceSeries* PaletteSurface(TRecordedChart& f) {
  auto* s = f.Add<TSurfaceSeries>("Surface");
  for (int x = 1; x <= 3; ++x)
    for (int z = 1; z <= 3; ++z) s->AddXYZ(x, x * z, z);
  s->SetUsePalette(true);
  s->SetUseColorRange(false);
  s->ClearPalette();
  s->AddPalette(2, clRed);
  s->AddPalette(5, clLime);
  s->AddPalette(9, clBlue);
  return s;
}

// The scale of an inactive palette surface, at the chart's top left corner.
TLegendPaletteTool* ScaleAtTheCorner(TRecordedChart& f) {
  TSurfaceSeries* s = PaletteSurface(f);
  s->SetActive(false);
  TLegendPaletteTool* tool = AddTool(f);
  tool->SetSeries(s);
  tool->SetLeft(0);
  tool->SetTop(0);
  return tool;
}

struct Point {
  double X, Y;
  TColor Color;
};

std::vector<Point> ScalePoints(TLegendPaletteTool* tool) {
  auto* s = tool->PaletteSeries();
  std::vector<Point> out;
  for (int i = 0; i < s->Count(); ++i) out.push_back({s->XValue(i), s->YValue(i), s->GetValueColor(i)});
  return out;
}

QRgb Rgb(TColor c) {
  return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
}  // namespace

TEST(LegendPaletteTool, ScaleComesFromEachKindOfSource) {
  // Palette entries by their own colours; with the colour range instead the range colours.
  {
    TRecordedChart f;
    TSurfaceSeries* s = PaletteSurface(f);
    TLegendPaletteTool* tool = AddTool(f);
    tool->SetSeries(s);
    tool->FillScale();
    const std::vector<Point> pts = ScalePoints(tool);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[0].X, 0);
    EXPECT_EQ(pts[0].Y, 2);
    EXPECT_EQ(pts[0].Color, clRed);
    EXPECT_EQ(pts[2].X, 2);
    EXPECT_EQ(pts[2].Y, 9);
    EXPECT_EQ(pts[2].Color, clBlue);
    // Horizontal: the value moves to X.
    tool->SetVertical(false);
    tool->FillScale();
    EXPECT_EQ(tool->PaletteSeries()->XValue(1), 5);
    EXPECT_EQ(tool->PaletteSeries()->YValue(1), 1);
    s->SetUsePalette(false);
    s->SetUseColorRange(true);
    tool->FillScale();
    EXPECT_EQ(tool->PaletteSeries()->GetValueColor(2), s->GetValueColorValue(9));
  }
  // Contour levels, by level.
  {
    TRecordedChart f;
    auto* c = f.Add<TContourSeries>("Contour");
    c->SetAutomaticLevels(false);
    c->Levels()->AddLevel(1.5, clYellow);
    c->Levels()->AddLevel(3.5, clFuchsia);
    TLegendPaletteTool* tool = AddTool(f);
    tool->SetSeries(c);
    tool->FillScale();
    const std::vector<Point> pts = ScalePoints(tool);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[0].Y, 1.5);
    EXPECT_EQ(pts[0].Color, clYellow);
    EXPECT_EQ(pts[1].Y, 3.5);
    EXPECT_EQ(pts[1].Color, clFuchsia);
  }
  // A polar grid: its palette object, coloured as its cells.
  {
    TRecordedChart f;
    auto* g = f.Add<TPolarGridSeries>("Grid");
    g->AddCell(0, 0, 1);
    g->AddCell(1, 1, 8);
    g->Palette()->SetUsePalette(true);
    g->Palette()->SetUseColorRange(false);
    g->Palette()->SetPalette({{3, clRed}, {10, clGreen}});
    TLegendPaletteTool* tool = AddTool(f);
    tool->SetSeries(g);
    tool->FillScale();
    const std::vector<Point> pts = ScalePoints(tool);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[1].Y, 10);
    EXPECT_EQ(pts[1].Color, g->GetCellColor(10));
  }
  // No series, or one without a palette: an empty scale.
  {
    TRecordedChart f;
    TLegendPaletteTool* tool = AddTool(f);
    tool->FillScale();
    EXPECT_EQ(tool->PaletteSeries()->Count(), 0);
    tool->SetSeries(f.Add<TPointSeries>("Points"));
    tool->FillScale();
    EXPECT_EQ(tool->PaletteSeries()->Count(), 0);
  }
}

TEST(LegendPaletteTool, VerticalExchangesSizeAndAxes) {
  TRecordedChart f;
  TLegendPaletteTool* tool = AddTool(f);
  EXPECT_EQ(tool->Width(), 100);
  EXPECT_EQ(tool->Height(), 200);
  TPaletteChart* inner = tool->Chart();
  EXPECT_TRUE(inner->LeftAxis()->Visible());
  EXPECT_FALSE(inner->BottomAxis()->Visible());
  tool->SetVertical(false);
  EXPECT_EQ(tool->Width(), 200);
  EXPECT_EQ(tool->Height(), 100);
  EXPECT_FALSE(inner->LeftAxis()->Visible());
  EXPECT_FALSE(inner->RightAxis()->Visible());
  EXPECT_TRUE(inner->TopAxis()->Visible());
  EXPECT_TRUE(inner->BottomAxis()->Visible());
  // Setting the same value again changes nothing.
  tool->SetVertical(false);
  EXPECT_EQ(tool->Width(), 200);

  struct Case {
    TLegendPaletteAxis Axis;
    TVertAxis Vert;
    THorizAxis Horiz;
  };
  for (const Case& c : {Case{laDefault, aLeftAxis, aBottomAxis}, Case{laOther, aRightAxis, aTopAxis},
                        Case{laBoth, aBothVertAxis, aBothHorizAxis}}) {
    tool->SetAxis(c.Axis);
    EXPECT_EQ(tool->Axis(), c.Axis);
    EXPECT_EQ(tool->PaletteSeries()->VertAxis(), c.Vert);
    EXPECT_EQ(tool->PaletteSeries()->HorizAxis(), c.Horiz);
  }
  tool->SetInverted(true);
  for (TChartAxis* a : {inner->LeftAxis(), inner->RightAxis(), inner->TopAxis(), inner->BottomAxis()})
    EXPECT_TRUE(a->Inverted());
}

TEST(LegendPaletteTool, BoundsInPixelsAndPercent) {
  TRecordedChart f(400, 300);
  TLegendPaletteTool* tool = AddTool(f);
  tool->SetLeft(25);
  tool->SetTop(10);
  EXPECT_EQ(tool->Bounds(), (TRect{25, 10, 125, 210}));
  tool->SetPositionUnits(muPercent);
  EXPECT_EQ(tool->Bounds(), (TRect{100, 30, 200, 230}));
}

TEST(LegendPaletteTool, DrawsBandsOnTheHostChart) {
  TRecordedChart f(400, 300, false);
  f.Chart->SetColor(clSilver);
  f.Chart->SetBevelOuter(bvNone);
  TLegendPaletteTool* tool = ScaleAtTheCorner(f);
  tool->Pen()->SetVisible(false);

  const QImage image = RenderChart(f.Chart, "legend_palette_vertical");
  TPaletteChart* inner = tool->Chart();
  // Bands between the inner chart's axes: the lowest entry at the bottom, the highest on top.
  const TRect plot = inner->ChartRect();
  ASSERT_GT(plot.Width(), 4);
  ASSERT_GT(plot.Height(), 10);
  // Each band reaches from the entry below it to its own value: 2 to 5 lime, 5 to 9 blue.
  const int x = (plot.Left + plot.Right) / 2;
  EXPECT_EQ(image.pixel(x, inner->LeftAxis()->CalcYPosValue(3.5)) & 0xFFFFFF, Rgb(clLime) & 0xFFFFFF);
  EXPECT_EQ(image.pixel(x, inner->LeftAxis()->CalcYPosValue(7)) & 0xFFFFFF, Rgb(clBlue) & 0xFFFFFF);
  // The inner chart's own background is white; transparent, the host shows through.
  EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
  tool->SetTransparent(true);
  EXPECT_EQ(tool->Color(), clNone);
  const QImage clear = RenderChart(f.Chart, "legend_palette_transparent");
  EXPECT_EQ(clear.pixel(2, 2) & 0xFFFFFF, Rgb(clSilver) & 0xFFFFFF);

  // Horizontal: the values run to the right.
  tool->SetTransparent(false);
  tool->SetVertical(false);
  const QImage across = RenderChart(f.Chart, "legend_palette_horizontal");
  const TRect p = inner->ChartRect();
  const int y = (p.Top + p.Bottom) / 2;
  EXPECT_EQ(across.pixel(inner->BottomAxis()->CalcXPosValue(3.5), y) & 0xFFFFFF, Rgb(clLime) & 0xFFFFFF);
  EXPECT_EQ(across.pixel(inner->BottomAxis()->CalcXPosValue(7), y) & 0xFFFFFF, Rgb(clBlue) & 0xFFFFFF);
}

// A value axis set by hand to end inside the last band (the page's Axes tab allows it): that
// band still shows, up to the axis end, across or upright.
TEST(LegendPaletteTool, BandPastTheAxisEndStillShows) {
  TRecordedChart f(400, 300, false);
  f.Chart->SetBevelOuter(bvNone);
  TLegendPaletteTool* tool = ScaleAtTheCorner(f);
  tool->Pen()->SetVisible(false);
  TPaletteChart* inner = tool->Chart();
  for (const bool vertical : {false, true}) {
    SCOPED_TRACE(vertical ? "vertical" : "horizontal");
    tool->SetVertical(vertical);
    TChartAxis* values = vertical ? inner->LeftAxis() : inner->BottomAxis();
    values->SetMinMax(0, 6);
    const QImage image = RenderChart(f.Chart, vertical ? "legend_palette_cut_vertical" : "legend_palette_cut");
    const TRect p = inner->ChartRect();
    auto at = [&](double v) {
      const int pos = values->CalcPosValue(v);
      return image.pixel(vertical ? (p.Left + p.Right) / 2 : pos, vertical ? pos : (p.Top + p.Bottom) / 2) & 0xFFFFFF;
    };
    EXPECT_EQ(at(3.5), Rgb(clLime) & 0xFFFFFF);
    EXPECT_EQ(at(5.5), Rgb(clBlue) & 0xFFFFFF);
    values->SetAutomatic(true);
  }
}

// The outline along a band's long edge stands on the side of the axis the tool names: on the
// left axis (the default) at the band's right edge, on both axes on neither side.
TEST(LegendPaletteTool, BandOutlineFollowsTheAxisSetting) {
  TRecordedChart f(400, 300, false);
  f.Chart->SetBevelOuter(bvNone);
  TLegendPaletteTool* tool = ScaleAtTheCorner(f);
  tool->Pen()->SetVisible(true);
  tool->Pen()->SetColor(clFuchsia);
  TPaletteChart* inner = tool->Chart();
  struct Case {
    TLegendPaletteAxis Axis;
    bool Outline;
  };
  for (const Case c : {Case{laDefault, true}, Case{laBoth, false}}) {
    tool->SetAxis(c.Axis);
    const QImage image = RenderChart(f.Chart, "legend_palette_outline");
    const int x = inner->BottomAxis()->EndPixel();
    const int y = inner->LeftAxis()->CalcYPosValue(7);
    EXPECT_EQ((image.pixel(x, y) & 0xFFFFFF) == (Rgb(clFuchsia) & 0xFFFFFF), c.Outline) << int(c.Axis);
  }
}

TEST(LegendPaletteTool, ClickOnTheScaleStartsNoZoom) {
  TRecordedChart f;
  PaletteSurface(f);
  TLegendPaletteTool* tool = AddTool(f);
  f.Draw();
  f.Chart->MouseDown(mbLeft, 0, 50, 50);
  EXPECT_FALSE(f.Chart->Zoom()->Active);
  f.Chart->MouseUp(mbLeft, 0, 50, 50);
  tool->SetActive(false);
  f.Chart->MouseDown(mbLeft, 0, 50, 50);
  EXPECT_TRUE(f.Chart->Zoom()->Active);
  f.Chart->MouseUp(mbLeft, 0, 50, 50);
}

TEST(LegendPaletteTool, StreamsWithItsChart) {
  for (bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "binary");
    TRecordedChart f;
    TSurfaceSeries* s = PaletteSurface(f);
    TLegendPaletteTool* tool = AddTool(f);
    tool->SetName("LegendPalette1");
    tool->SetSeries(s);
    tool->SetVertical(false);
    tool->SetAxis(laOther);
    tool->SetSmooth(true);
    tool->SetInverted(true);
    tool->SetLeft(33);
    tool->SetPositionUnits(muPercent);
    tool->SetTransparent(true);
    tool->Border()->SetVisible(true);
    tool->Border()->SetColor(clRed);
    TMemoryStream file;
    SaveChartToStream(f.Chart, file, true, text);
    file.SetPosition(0);
    auto loaded = std::make_unique<TChart>(nullptr);
    TCustomAxisPanel* target = loaded.get();
    LoadChartFromStream(target, file);
    ASSERT_EQ(loaded->Tools()->Count(), 1);
    auto* read = dynamic_cast<TLegendPaletteTool*>(loaded->Tools()->Get(0));
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->Series(), nullptr);
    EXPECT_EQ(read->Series()->Name(), "Surface");
    EXPECT_FALSE(read->Vertical());
    EXPECT_EQ(read->Width(), 200);
    EXPECT_EQ(read->Height(), 100);
    EXPECT_EQ(read->Axis(), laOther);
    EXPECT_TRUE(read->Smooth());
    EXPECT_TRUE(read->Inverted());
    EXPECT_EQ(read->Left(), 33);
    EXPECT_EQ(read->PositionUnits(), muPercent);
    EXPECT_TRUE(read->Transparent());
    EXPECT_TRUE(read->Border()->Visible());
    EXPECT_EQ(read->Border()->Color(), clRed);
  }
}

TEST(LegendPaletteTool, ReadingAHorizontalScaleKeepsItsSize) {
  // Width left at its default: the file holds only the height and the direction.
  TRecordedChart f;
  TLegendPaletteTool* tool = AddTool(f);
  tool->SetName("Scale");
  tool->SetVertical(false);
  tool->SetWidth(100);
  tool->SetHeight(50);
  TMemoryStream file;
  SaveChartToStream(f.Chart, file, true, true);
  file.SetPosition(0);
  auto loaded = std::make_unique<TChart>(nullptr);
  TCustomAxisPanel* target = loaded.get();
  LoadChartFromStream(target, file);
  auto* read = dynamic_cast<TLegendPaletteTool*>(loaded->Tools()->Get(0));
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(read->Vertical());
  EXPECT_EQ(read->Width(), 100);
  EXPECT_EQ(read->Height(), 50);
}

TEST(LegendPaletteTool, AssignCopiesPlaceAndLook) {
  TRecordedChart f;
  TLegendPaletteTool* a = AddTool(f);
  a->SetLeft(40);
  a->SetVertical(false);
  a->SetSmooth(true);
  a->SetInverted(true);
  a->SetColor(clYellow);
  TLegendPaletteTool b;
  b.Assign(a);
  EXPECT_EQ(b.Left(), 40);
  EXPECT_FALSE(b.Vertical());
  EXPECT_EQ(b.Width(), 200);
  EXPECT_TRUE(b.Smooth());
  EXPECT_TRUE(b.Inverted());
  EXPECT_EQ(b.Color(), clYellow);
}

TEST(LegendPalettePage, EditsTheTool) {
  TRecordedChart f;
  TSurfaceSeries* s = PaletteSurface(f);
  auto* g = f.Add<TPolarGridSeries>("Grid");
  f.Add<TPointSeries>("Points");
  TLegendPaletteTool* tool = AddTool(f);
  tool->SetSeries(g);
  std::unique_ptr<QWidget> w(KivCreateFormByName(tool->GetEditorClass(), nullptr));
  auto* page = dynamic_cast<TLegendPaletteEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, tool);
  page->show();
  KeepWidgetPicture(page, "legend_palette_page");
  // Palette series first, then the polar grids; the tool's series chosen.
  ASSERT_EQ(page->CBSeries->count(), 2);
  EXPECT_EQ(page->CBSeries->currentText(), QString("Grid"));
  EXPECT_TRUE(page->RGAxis->button(laBoth)->isChecked());
  EXPECT_TRUE(page->CBVertical->isChecked());
  EXPECT_EQ(page->UDWidth->value(), 100);

  page->RGAxis->button(laOther)->click();
  EXPECT_EQ(tool->Axis(), laOther);
  page->CBVertical->setChecked(false);
  EXPECT_FALSE(tool->Vertical());
  EXPECT_EQ(page->UDWidth->value(), 200);
  page->UDLeft->setValue(55);
  EXPECT_EQ(tool->Left(), 55);
  page->CBUnits->setCurrentIndex(0);
  EXPECT_EQ(tool->PositionUnits(), muPercent);
  EXPECT_EQ(page->UDLeft->maximum(), 100);
  page->CBTransp->setChecked(true);
  EXPECT_TRUE(tool->Transparent());
  (void)s;

  // The panel and axis pages come on first visit, for the inner chart.
  EXPECT_EQ(page->PanelPage(), nullptr);
  page->PageControl1->setCurrentWidget(page->TabPanel);
  ASSERT_NE(page->PanelPage(), nullptr);
  EXPECT_EQ(page->PanelPage()->Panel(), tool->Chart());
  page->PageControl1->setCurrentWidget(page->TabAxes);
  EXPECT_NE(page->AxisPage(), nullptr);
  KeepWidgetPicture(page, "legend_palette_page_axes");
}

TEST(LegendPalettePage, PercentLimitsThePositionOnlyWhenChosen) {
  TRecordedChart f;
  TLegendPaletteTool* tool = AddTool(f);
  tool->SetSeries(PaletteSurface(f));
  // Beyond 100 per cent is a position off the chart, yet the tool's own; the page shows it.
  tool->SetPositionUnits(muPercent);
  tool->SetLeft(150);
  tool->SetTop(120);
  std::unique_ptr<QWidget> w(KivCreateFormByName(tool->GetEditorClass(), nullptr));
  auto* page = dynamic_cast<TLegendPaletteEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, tool);
  page->show();
  EXPECT_EQ(page->CBUnits->currentIndex(), 0);
  EXPECT_EQ(page->UDLeft->value(), 150);
  EXPECT_EQ(page->UDTop->value(), 120);
  EXPECT_EQ(page->UDLeft->maximum(), 32000);
  EXPECT_EQ(tool->Left(), 150);
  EXPECT_EQ(tool->Top(), 120);

  page->CBUnits->setCurrentIndex(1);
  EXPECT_EQ(tool->PositionUnits(), muPixels);
  EXPECT_EQ(page->UDLeft->maximum(), 32000);
  page->CBUnits->setCurrentIndex(0);
  EXPECT_EQ(tool->PositionUnits(), muPercent);
  EXPECT_EQ(page->UDLeft->maximum(), 100);
  EXPECT_EQ(page->UDTop->maximum(), 100);
  EXPECT_EQ(tool->Left(), 100);

  // Shown again, the page fills from the tool, not from the limit chosen before.
  page->hide();
  tool->SetLeft(140);
  page->show();
  EXPECT_EQ(page->UDLeft->value(), 140);
  EXPECT_EQ(tool->Left(), 140);
}
