// The palette series: palettes built in each style, entries kept in value order, the colour
// range, the point colours, the legend listing the palette, chart files and the gallery.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ClassesErrors.h"
#include "Graphics.h"
#include "Grid3DTestEnv.h"
#include "KivProCo.h"
#include "KivRecCanvas.h"
#include "KivStore.h"
#include "Streams.h"

namespace {

std::vector<double> Values(const TCustom3DPaletteSeries* s) {
  std::vector<double> out;
  for (const TGridPalette& e : s->Palette()) out.push_back(e.UpToValue);
  return out;
}

std::vector<TColor> Colors(const TCustom3DPaletteSeries* s) {
  std::vector<TColor> out;
  for (const TGridPalette& e : s->Palette()) out.push_back(e.Color);
  return out;
}

// Y values 0, 10, ..., 100 at X = Z = 0..10.
TCustom3DPaletteSeries* TenSteps(TChartOnForm& f) {
  auto* s = f.Add<TCustom3DPaletteSeries>("Palette");
  for (int i = 0; i <= 10; ++i) s->AddXYZ(i, i * 10, i);
  return s;
}

}  // namespace

TEST(PaletteSeries, StartsWithTheColourRangeAndAnEmptyPalette) {
  TChartOnForm f;
  auto* s = f.Add<TCustom3DPaletteSeries>("Palette");
  EXPECT_TRUE(s->UseColorRange());
  EXPECT_FALSE(s->UsePalette());
  EXPECT_EQ(s->StartColor(), TColor(8388608));
  EXPECT_EQ(s->MidColor(), TColor(536870911));
  EXPECT_EQ(s->EndColor(), TColor(16777215));
  EXPECT_EQ(s->PaletteSteps(), 32);
  EXPECT_EQ(s->PaletteStyle(), psPale);
  EXPECT_EQ(s->LegendEvery(), 1);
  EXPECT_TRUE(s->Palette().empty());
  EXPECT_EQ(s->GetEditorClass(), "TGrid3DSeriesEditor");
  // The palette is built lazily, before a drawing, once there are points.
  s->AddXYZ(0, 1, 0);
  s->AddXYZ(1, 5, 1);
  f.Render();
  EXPECT_EQ(s->Palette().size(), 32u);
}

TEST(PaletteSeries, BuiltStylesColourEachEntry) {
  TChartOnForm f;
  auto* s = TenSteps(f);
  struct Case {
    TKivPaletteStyle Style;
    int Index;
    TColor Want;
  };
  const std::vector<Case> cases{
      {psGrayScale, 0, RGBColor(0, 0, 0)},     {psGrayScale, 31, RGBColor(247, 247, 247)},
      {psInvGray, 0, RGBColor(255, 255, 255)}, {psInvGray, 31, RGBColor(8, 8, 8)},
      {psPale, 0, RGBColor(127, 127, 254)},    {psPale, 16, RGBColor(216, 254, 127)},
      {psStrong, 8, RGBColor(216, 254, 127)},  {psStrong, 16, RGBColor(254, 127, 0)},
      {psRainbow, 3, RainbowPalette[3]},       {psRainbow, 27, RainbowPalette[2]},
  };
  for (const Case& c : cases) {
    s->SetPaletteStyle(c.Style);
    s->CreateDefaultPalette();
    ASSERT_EQ(s->Palette().size(), 32u);
    EXPECT_EQ(s->Palette()[size_t(c.Index)].Color, c.Want) << "style " << c.Style << " entry " << c.Index;
  }
}

TEST(PaletteSeries, EntryValuesFollowStepAndMinimum) {
  TChartOnForm f;
  auto* s = TenSteps(f);
  s->SetPaletteSteps(5);
  EXPECT_EQ(Values(s), (std::vector<double>{0, 25, 50, 75, 100}));
  // One step: the automatic step is the whole Y range.
  s->SetPaletteSteps(1);
  EXPECT_EQ(Values(s), (std::vector<double>{0}));
  s->SetPaletteSteps(3);
  s->SetPaletteStep(7);
  EXPECT_EQ(Values(s), (std::vector<double>{0, 7, 14}));
  s->SetPaletteMin(-4);
  EXPECT_EQ(Values(s), (std::vector<double>{0, 7, 14})) << "the minimum counts only when used";
  s->SetUsePaletteMin(true);
  EXPECT_EQ(Values(s), (std::vector<double>{-4, 3, 10}));
  // A downward step: the entries still stand in value order.
  s->SetPaletteStep(-7);
  EXPECT_EQ(Values(s), (std::vector<double>{-18, -11, -4}));
  // As many entries as asked, far beyond what a screen shows apart.
  s->SetUsePaletteMin(false);
  s->SetPaletteStep(0);
  s->SetPaletteSteps(5000);
  const std::vector<double> many = Values(s);
  ASSERT_EQ(many.size(), 5000u);
  EXPECT_DOUBLE_EQ(many[1], 100.0 / 4999);
  EXPECT_DOUBLE_EQ(many.back(), 100);
}

TEST(PaletteSeries, CustomPaletteKeepsItsColoursWhenResized) {
  TChartOnForm f;
  auto* s = TenSteps(f);
  s->SetPaletteSteps(3);
  s->SetPaletteStyle(psCustom);
  s->SetPalette({{0, clRed}, {1, clGreen}, {2, clBlue}});
  s->SetPaletteSteps(5);
  EXPECT_EQ(Colors(s), (std::vector<TColor>{clRed, clGreen, clBlue, clRed, clGreen}));
  EXPECT_EQ(Values(s), (std::vector<double>{0, 25, 50, 75, 100}));
  s->SetPaletteSteps(2);
  EXPECT_EQ(Colors(s), (std::vector<TColor>{clRed, clGreen}));
  // Neither a new data set nor a style change throws the user's colours away.
  s->SetUsePalette(true);
  s->Clear();
  EXPECT_EQ(Colors(s), (std::vector<TColor>{clRed, clGreen}));
  s->SetPaletteStyle(psGrayScale);
  EXPECT_TRUE(s->Palette().empty());
}

TEST(PaletteSeries, EntriesStayInValueOrderAndLookupTakesTheNextGreater) {
  TChartOnForm f;
  auto* s = f.Add<TCustom3DPaletteSeries>("Palette");
  EXPECT_EQ(s->AddPalette(10, clRed), 0);
  EXPECT_EQ(s->AddPalette(30, clBlue), 1);
  EXPECT_EQ(s->AddPalette(20, clGreen), 1);
  EXPECT_EQ(s->AddPalette(20, clYellow), 2) << "after the entries of equal value";
  EXPECT_EQ(s->AddPalette(-5, clBlack), 0);
  EXPECT_EQ(Colors(s), (std::vector<TColor>{clBlack, clRed, clGreen, clYellow, clBlue}));
  struct Case {
    double Value;
    TColor Want;
  };
  for (const Case& c : std::vector<Case>{{-10, clBlack},
                                         {-5, clRed},
                                         {10, clGreen},
                                         {19.9, clGreen},
                                         {20, clBlue},
                                         {30, clBlue},
                                         {99, clBlue}})
    EXPECT_EQ(s->GetSurfacePaletteColor(c.Value), c.Want) << c.Value;

  // A palette written as it stands, running downward: the first entry above the value counts,
  // from the first entry on; adding to it afterwards is seen too.
  s->SetPalette({{10, clRed}, {8, clGreen}, {6, clBlue}, {4, clYellow}, {2, clBlack}});
  for (const Case& c : std::vector<Case>{{7, clRed}, {9, clRed}, {1, clRed}, {10, clBlack}, {50, clBlack}})
    EXPECT_EQ(s->GetSurfacePaletteColor(c.Value), c.Want) << "downward " << c.Value;
  s->SetPalette({{2, clBlack}, {4, clYellow}, {6, clBlue}});
  EXPECT_EQ(s->GetSurfacePaletteColor(5), clBlue);
  s->AddPalette(5.5, clGreen);
  EXPECT_EQ(s->GetSurfacePaletteColor(5), clGreen);
}

TEST(PaletteSeries, ColourRangeRunsFromEndThroughMiddleToStart) {
  TChartOnForm f;
  auto* s = TenSteps(f);
  s->SetStartColor(RGBColor(200, 0, 100));
  s->SetEndColor(RGBColor(0, 100, 0));
  s->CalcColorRange();
  EXPECT_EQ(s->RangePercent(0), s->EndColor());
  EXPECT_EQ(s->RangePercent(1), s->StartColor());
  EXPECT_EQ(s->RangePercent(0.25), RGBColor(50, 75, 25));
  s->SetMidColor(RGBColor(100, 200, 50));
  EXPECT_EQ(s->RangePercent(0.5), s->MidColor());
  EXPECT_EQ(s->RangePercent(0.25), RGBColor(50, 150, 25));
  EXPECT_EQ(s->RangePercent(0.75), RGBColor(150, 100, 75));
  // Values map through the Y range; outside it the end colours.
  EXPECT_EQ(s->GetValueColorValue(25), RGBColor(50, 150, 25));
  EXPECT_EQ(s->GetValueColorValue(-1), s->EndColor());
  EXPECT_EQ(s->GetValueColorValue(101), s->StartColor());
  EXPECT_EQ(s->GetValueColor(10), s->StartColor());
}

TEST(PaletteSeries, EqualValuesTakeTheEndColour) {
  TChartOnForm f;
  auto* s = f.Add<TCustom3DPaletteSeries>("Palette");
  for (int i = 0; i < 3; ++i) s->AddXYZ(i, 7, i);
  s->SetEndColor(clYellow);
  f.Render();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s->GetValueColor(i), clYellow);
}

TEST(PaletteSeries, PointColourComesFromOwnColourSchemeOrEvent) {
  TChartOnForm f;
  auto* s = TenSteps(f);
  s->SetSeriesColor(clTeal);
  s->SetValueColor(3, clRed);
  s->SetUseColorRange(false);
  s->SetPaletteStyle(psCustom);
  s->SetPalette({{50, clLime}, {200, clFuchsia}});
  s->SetUsePalette(true);
  EXPECT_EQ(s->GetValueColor(3), clRed) << "a point's own colour wins";
  EXPECT_EQ(s->GetValueColor(2), clLime);
  EXPECT_EQ(s->GetValueColor(5), clFuchsia);
  s->SetUsePalette(false);
  EXPECT_EQ(s->GetValueColor(5), clTeal) << "neither scheme: the series colour";
  s->SetUsePalette(true);
  s->OnGetColor = [](TChartSeries*, int index, TColor& color) {
    if (index == 2) color = clNone;
  };
  EXPECT_EQ(s->GetValueColor(2), clNone);
  EXPECT_EQ(s->GetValueColor(5), clFuchsia);
}

TEST(PaletteSeries, LegendListsThePaletteFromTheTop) {
  TChartOnForm f;
  auto* s = f.Add<TCustom3DPaletteSeries>("Palette");
  for (int i = 0; i <= 31; ++i) s->AddXYZ(i, i, 0);
  s->SetValueFormat("0");
  s->SetUseColorRange(false);
  s->SetUsePalette(true);
  ASSERT_EQ(s->Palette().size(), 32u);
  s->SetLegendEvery(4);
  ASSERT_EQ(s->CountLegendItems(), 8);
  std::vector<QString> texts;
  for (int i = 0; i < 9; ++i) texts.push_back(s->LegendString(i, ltsPlain));
  EXPECT_EQ(texts, (std::vector<QString>{"31", "27", "23", "19", "15", "11", "7", "3", ""}));
  EXPECT_EQ(s->LegendItemColor(1), s->Palette()[27].Color);
  // The colour range colours the same entries by their values.
  s->SetUseColorRange(true);
  s->CalcColorRange();
  EXPECT_EQ(s->LegendItemColor(1), s->GetValueColorValue(27));
  s->SetLegendEvery(0);
  EXPECT_EQ(s->LegendEvery(), 1);
  EXPECT_EQ(s->CountLegendItems(), 32);
  s->SetLegendEvery(5);
  EXPECT_EQ(s->CountLegendItems(), 7) << "every listed item names an entry";
  // Neither scheme: one item per point, as any series.
  s->SetUseColorRange(false);
  s->SetUsePalette(false);
  EXPECT_EQ(s->CountLegendItems(), 32);
}

TEST(PaletteSeries, InvertSwapsColoursAndKeepsValues) {
  TChartOnForm f;
  auto* s = f.Add<TCustom3DPaletteSeries>("Palette");
  s->SetPalette({{1, clRed}, {2, clGreen}, {3, clBlue}, {4, clYellow}, {5, clWhite}});
  s->InvertPalette();
  EXPECT_EQ(Colors(s), (std::vector<TColor>{clWhite, clYellow, clBlue, clGreen, clRed}));
  EXPECT_EQ(Values(s), (std::vector<double>{1, 2, 3, 4, 5}));
}

TEST(PaletteSeries, GeneratedAndRangePalettesFollowTheColourRange) {
  TChartOnForm f;
  auto* s = TenSteps(f);
  s->SetPaletteSteps(4);
  s->CalcColorRange();
  s->CreateRangePalette();
  EXPECT_EQ(Values(s), (std::vector<double>{25, 50, 75, 100}));
  EXPECT_EQ(s->Palette()[3].Color, s->StartColor());
  EXPECT_EQ(s->Palette()[1].Color, s->RangePercent(0.5));
  s->SetPalette({{0, clRed}, {50, clRed}});
  s->GeneratePalette();
  EXPECT_EQ(Colors(s), (std::vector<TColor>{s->EndColor(), s->RangePercent(0.5)}));
}

TEST(PaletteSeries, ColourSetsRebuildThePaletteAndCycle) {
  TChartOnForm f;
  auto* s = TenSteps(f);
  s->SetPaletteSteps(5);
  s->SetPaletteStyle(psCustom);
  s->SetPalette({});
  s->CreateDefaultPalette();
  const std::vector<TColor> colors{clRed, clBlue};
  s->AddPalette(colors);
  EXPECT_EQ(Colors(s), (std::vector<TColor>{clRed, clBlue, clRed, clBlue, clRed}));
  s->AddPalette(std::vector<TColor>{});
  EXPECT_EQ(Colors(s).size(), 5u) << "no colours: nothing changes";
}

TEST(PaletteSeries, RainbowLeavesTheChartPaletteAlone) {
  TChartOnForm f;
  TColorPalettes::ApplyPalette(f.Chart, 4);
  const std::vector<TColor> chartPalette = f.Chart->ChartPalette;
  auto* s = TenSteps(f);
  s->SetPaletteStyle(psRainbow);
  s->CreateDefaultPalette();
  EXPECT_EQ(s->Palette()[0].Color, RainbowPalette[0]);
  EXPECT_EQ(f.Chart->ChartPalette, chartPalette);
  // Without a chart the rainbow has no colours to give.
  TCustom3DPaletteSeries alone(nullptr);
  alone.AddXYZ(0, 1, 0);
  alone.SetPaletteStyle(psRainbow);
  alone.CreateDefaultPalette();
  EXPECT_TRUE(alone.Palette().empty());
}

TEST(PaletteSeries, GalleryUsesTheChartPaletteOrTheRainbow) {
  TChartOnForm f;
  auto* s = TenSteps(f);
  EXPECT_EQ(s->CreateSubGallery(), (QStringList{KivMsg_Normal, KivMsg_ColorRange}));
  s->SetUseColorRange(false);
  s->SetUsePalette(true);
  s->SetSubGallery(1);
  EXPECT_TRUE(s->UseColorRange());
  EXPECT_FALSE(s->UsePalette());

  s->SetGalleryPalette();
  EXPECT_EQ(s->PaletteStyle(), psRainbow);
  f.Chart->SetColorPaletteIndex(4);
  s->SetGalleryPalette();
  EXPECT_EQ(s->PaletteStyle(), psCustom);
  const std::span<const TColor> solid = KivPaletteColors(4);
  EXPECT_EQ(s->Palette()[1].Color, solid[1]);

  s->GalleryChanged3D(true);
  EXPECT_TRUE(f.Chart->View3D());
  EXPECT_EQ(f.Chart->View3DOptions()->Rotation(), 335);
  EXPECT_EQ(f.Chart->View3DOptions()->Elevation(), 340);
  EXPECT_EQ(f.Chart->View3DOptions()->Perspective(), 160);
}

TEST(PaletteSeries, AssignCopiesThePaletteSettings) {
  TChartOnForm f;
  auto* a = TenSteps(f);
  a->SetStartColor(clRed);
  a->SetMidColor(clGreen);
  a->SetEndColor(clBlue);
  a->SetLegendEvery(3);
  a->SetPaletteSteps(4);
  a->SetPaletteStyle(psCustom);
  a->SetUsePaletteMin(true);
  a->SetPaletteMin(2);
  a->SetPaletteStep(6);
  a->SetUseColorRange(false);
  a->SetUsePalette(true);
  auto* b = f.Add<TCustom3DPaletteSeries>("Copy");
  b->Assign(a);
  EXPECT_EQ(b->StartColor(), clRed);
  EXPECT_EQ(b->MidColor(), clGreen);
  EXPECT_EQ(b->EndColor(), clBlue);
  EXPECT_EQ(b->LegendEvery(), 3);
  EXPECT_EQ(b->PaletteSteps(), 4);
  EXPECT_EQ(b->PaletteStyle(), psCustom);
  EXPECT_TRUE(b->UsePaletteMin());
  EXPECT_EQ(b->PaletteMin(), 2);
  EXPECT_EQ(b->PaletteStep(), 6);
  EXPECT_FALSE(b->UseColorRange());
  EXPECT_TRUE(b->UsePalette());
  EXPECT_EQ(b->Palette(), a->Palette());
  // The colour-range channels came along.
  EXPECT_EQ(b->RangePercent(0.5), clGreen);
}

TEST(PaletteSeries, ChartFileStoresOnlyACustomPalette) {
  for (const TKivPaletteStyle style : {psCustom, psGrayScale}) {
    TChartOnForm f;
    f.Chart->SetName("Chart1");
    auto* s = f.Add<TTestGridSeries>("Grid");
    s->SetPaletteStyle(style);
    s->SetPalette({{-1.5, clRed}, {2.25, TColor(0x123456)}, {1e300, clBlue}});

    TMemoryStream stream;
    SaveChartToStream(f.Chart, stream, true, false);
    stream.Seek(0, soBeginning);
    TCustomAxisPanel* loaded = nullptr;
    LoadChartFromStream(loaded, stream);
    ASSERT_NE(loaded, nullptr);
    std::unique_ptr<TCustomAxisPanel> owned(loaded);
    auto* back = dynamic_cast<TTestGridSeries*>(loaded->Series(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->PaletteStyle(), style);
    if (style == psCustom) {
      EXPECT_EQ(back->Palette(), s->Palette());
    } else {
      EXPECT_TRUE(back->Palette().empty()) << "a built palette is built again, not stored";
    }
  }
}

TEST(PaletteSeries, CustomPaletteStreamLayout) {
  TChartOnForm f;
  auto* s = f.Add<TCustom3DPaletteSeries>("Palette");
  s->SetPalette({{0.5, TColor(0x00A0B0C0)}});
  TMemoryStream out;
  s->WriteCustomPalette(out);
  const std::vector<uint8_t> want{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F, 0xC0, 0xB0, 0xA0, 0};
  std::vector<uint8_t> got(size_t(out.Size()));
  out.Seek(0, soBeginning);
  out.ReadBuffer(got.data(), int64_t(got.size()));
  EXPECT_EQ(got, want);

  // A count of 0 empties the palette.
  TMemoryStream empty;
  const int32_t zero = 0;
  empty.WriteBuffer(&zero, 4);
  empty.Seek(0, soBeginning);
  s->ReadCustomPalette(empty);
  EXPECT_TRUE(s->Palette().empty());

  // A count the stream cannot hold is refused and the palette kept.
  s->SetPalette({{1, clRed}});
  for (const int32_t count : {-1, 2, 0x7FFFFFFF}) {
    TMemoryStream bad;
    bad.WriteBuffer(&count, 4);
    for (uint8_t b : want) bad.WriteByte(b);
    bad.Seek(0, soBeginning);
    EXPECT_THROW(s->ReadCustomPalette(bad), EReadError) << count;
    EXPECT_EQ(s->Palette(), (TCustom3DPalette{{1, clRed}}));
  }
}

TEST(PaletteSeries, LegendSymbolShowsTheRangeAsAGradient) {
  TChartOnForm f;
  auto* s = TenSteps(f);
  s->SetStartColor(clRed);
  s->SetEndColor(clBlue);
  auto* canvas = new TKivRecordingCanvas;
  f.Chart->SetInternalCanvas(canvas);
  s->DrawLegend(-1, TRect{10, 10, 110, 30});
  ASSERT_EQ(canvas->Count("Rectangle("), 1) << canvas->Log.join("\n").toStdString();
  ASSERT_EQ(canvas->Count("GradientFill("), 1) << canvas->Log.join("\n").toStdString();
  // From the lowest value's colour to the highest's, inside the frame (colours as TColor hex).
  for (const QString& line : canvas->Log) {
    if (line.startsWith("GradientFill(")) {
      EXPECT_EQ(line, "GradientFill(11,11,109,29,ff0000,0000ff,dir=0,bal=50)");
    }
  }
  // A palette series without the colour range draws the common symbol.
  canvas->Log.clear();
  s->SetUseColorRange(false);
  s->DrawLegend(-1, TRect{10, 10, 110, 30});
  EXPECT_EQ(canvas->Count("GradientFill("), 0);
}
