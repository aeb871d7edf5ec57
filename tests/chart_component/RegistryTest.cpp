// The class registries, and creating, cloning and retyping series; the palettes.
#include <gtest/gtest.h>

#include <vector>

#include "ChartFixture.h"
#include "ChartTexts.h"
#include "KivBar.h"
#include "KivConst.h"
#include "KivFunci.h"
#include "KivPie.h"
#include "KivRecCanvas.h"
#include "QtTestEnv.h"
#include "ScopeGuard.h"

namespace {
int EntriesOf(const TClassInfo* series, const TClassInfo* function) {
  int n = 0;
  for (int i = 0; i < KivSeriesTypes().Count(); ++i) {
    const TKivSeriesType* e = KivSeriesTypes().Get(i);
    n += e->SeriesKind == series && e->FunctionKind == function;
  }
  return n;
}

class TTestTool : public TKivCustomToolSeries {
  KIV_CLASS(TTestTool, TKivCustomToolSeries)

 public:
  using TKivCustomToolSeries::TKivCustomToolSeries;
};

// Registered and unregistered here without touching the standard functions' entries.
class TTestFunction : public TKivFunction {
  KIV_CLASS(TTestFunction, TKivFunction)

 public:
  using TKivFunction::TKivFunction;
};
}  // namespace

KIV_PROPERTIES(TTestTool) {
  return {};
}
KIV_PROPERTIES(TTestFunction) {
  return {};
}

TEST(ChartRegistry, StandardFunctionsAreOfferedInOrderUnderTheirTexts) {
  const TClassInfo* const standard[] = {
      TAddKivFunction::StaticClass(),     TSubtractKivFunction::StaticClass(), TMultiplyKivFunction::StaticClass(),
      TDivideKivFunction::StaticClass(),  THighKivFunction::StaticClass(),     TLowKivFunction::StaticClass(),
      TAverageKivFunction::StaticClass(), TCustomKivFunction::StaticClass(),   TMedianKivFunction::StaticClass(),
      TModeKivFunction::StaticClass()};
  std::vector<const TKivSeriesType*> entries;
  for (int i = 0; i < KivSeriesTypes().Count(); ++i) {
    const TKivSeriesType* e = KivSeriesTypes().Get(i);
    if (e->SeriesKind == nullptr && std::find(std::begin(standard), std::end(standard), e->FunctionKind) !=
                                        std::end(standard))
      entries.push_back(e);
  }
  ASSERT_EQ(entries.size(), std::size(standard));
  const char* texts[] = {"Add", "Subtract", "Multiply", "Divide", "High", "Low", "Average", "y = f(x)", "Median", "Mode"};
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i]->FunctionKind, standard[i]) << i;
    EXPECT_EQ(entries[i]->Caption(), texts[i]);
    EXPECT_EQ(entries[i]->Tab(), "Standard");
    EXPECT_EQ(entries[i]->SampleSeriesCount, 2);
    EXPECT_EQ(FindClass(entries[i]->FunctionKind->Name), standard[i]);
  }
  TKivTextTable german = KivCurrentTexts();
  german[KivMsg_FunctionHigh.Index()] = QStringLiteral("Hoch");
  sysutils::ScopeGuard languageBack([was = KivSetTextTable(&german)] { KivSetTextTable(was); });
  EXPECT_EQ(entries[4]->Caption(), "Hoch");
}

TEST(ChartRegistry, RegisteringTwiceKeepsOneEntryUnlessAVariant) {
  const TClassInfo* line = TLineSeries::StaticClass();
  const TClassInfo* add = TTestFunction::StaticClass();
  sysutils::ScopeGuard cleanup([&] { UnRegisterKivSeries({line}); });
  RegisterKivSeries(line, &KivMsg_GalleryLine);
  QString other = "Other";
  RegisterKivSeries(line, &other, &KivMsg_GalleryStandard, 1);
  EXPECT_EQ(EntriesOf(line, nullptr), 1);
  // The second registration did not change the texts; the registry follows a language switch.
  TKivTextTable german = KivCurrentTexts();
  german[KivMsg_GalleryLine.Index()] = QStringLiteral("Linie");
  sysutils::ScopeGuard languageBack([was = KivSetTextTable(&german)] { KivSetTextTable(was); });
  EXPECT_EQ(KivSeriesTypes().Find(line)->Caption(), "Linie");
  EXPECT_EQ(KivSeriesTypes().Find(line)->Tab(), "Standard");
  EXPECT_EQ(KivSeriesTypes().Find(line)->SampleSeriesCount, 2);
  RegisterKivSeriesFunction(line, nullptr, &KivMsg_GalleryLine, &KivMsg_GalleryStandard, 2, 1);
  EXPECT_EQ(EntriesOf(line, nullptr), 2);
  RegisterKivSeriesFunction(line, add, &KivMsg_GalleryLine, &KivMsg_GalleryFunctions, 2, 0);
  EXPECT_EQ(EntriesOf(line, add), 1);
  // Classes registered for streaming can be created by name.
  EXPECT_EQ(FindClass("tlineseries"), line);
  EXPECT_EQ(FindClass("TTestFunction"), add);

  UnRegisterKivFunctions({add});
  EXPECT_EQ(EntriesOf(line, add), 0);
  EXPECT_EQ(EntriesOf(line, nullptr), 2);
  UnRegisterKivSeries({line});
  EXPECT_EQ(EntriesOf(line, nullptr), 0);
}

TEST(ChartRegistry, GalleryNameAndToolTypes) {
  const TClassInfo* area = TAreaSeries::StaticClass();
  sysutils::ScopeGuard cleanup([&] {
    UnRegisterKivSeries({area});
    UnRegisterKivTools({TTestTool::StaticClass()});
  });
  ChartFixture f;
  auto* s = new TAreaSeries(f.Form.get());
  // Only with a function: the class name.
  RegisterKivSeriesFunction(area, TAddKivFunction::StaticClass(), &KivMsg_GalleryArea,
                            &KivMsg_GalleryStandard, 2, 0);
  EXPECT_EQ(GetGallerySeriesName(s), "TAreaSeries");
  RegisterKivSeries(area, &KivMsg_GalleryArea);
  EXPECT_EQ(GetGallerySeriesName(s), "Area");
  delete s;

  const int before = KivToolTypes().Count();
  RegisterKivTools({TTestTool::StaticClass()});
  RegisterKivTools({TTestTool::StaticClass()});
  EXPECT_EQ(KivToolTypes().Count(), before + 1);
  EXPECT_EQ(KivToolTypes().Get(before), TTestTool::StaticClass());
}

// The standard series' own registrations: a pie, a horizontal line and a horizontal area show
// one sample series in their gallery cell, the others two.
TEST(ChartRegistry, StandardSeriesRegisterWithTheirSampleCounts) {
  struct Case {
    const TClassInfo* Class;
    const char* Caption;
    int Samples;
  } cases[] = {
      {TLineSeries::StaticClass(), "Line", 2},           {TBarSeries::StaticClass(), "Bar", 2},
      {THorizBarSeries::StaticClass(), "Horizontal\rBar", 2}, {TAreaSeries::StaticClass(), "Area", 2},
      {TPointSeries::StaticClass(), "Point", 2},         {TPieSeries::StaticClass(), "Pie", 1},
      {TFastLineSeries::StaticClass(), "Fast Line", 2},  {THorizLineSeries::StaticClass(), "Horizontal\rLine", 1},
      {THorizAreaSeries::StaticClass(), "Horizontal\rArea", 1},
  };
  // Registered afresh: a second registration would change nothing.
  for (const Case& c : cases) UnRegisterKivSeries({c.Class});
  RegisterKivStandardSeries();
  int last = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Class->Name);
    const TKivSeriesType* e = KivSeriesTypes().Find(c.Class);
    ASSERT_NE(e, nullptr);
    int at = -1;
    for (int i = 0; i < KivSeriesTypes().Count() && at < 0; ++i)
      if (KivSeriesTypes().Get(i) == e) at = i;
    EXPECT_GT(at, last);
    last = at;
    EXPECT_EQ(e->Caption(), c.Caption);
    EXPECT_EQ(e->Tab(), "Standard");
    EXPECT_EQ(e->SampleSeriesCount, c.Samples);
    EXPECT_EQ(e->VariantIndex, 0);
  }
}

TEST(ChartRegistry, CreateByNameNamesTheGaps) {
  // The gallery's start-up registers the standard types, which makes them known by name.
  RegisterKivStandardSeries();
  sysutils::ScopeGuard cleanup([] {
    UnRegisterKivSeries({TLineSeries::StaticClass(), TBarSeries::StaticClass(),
                         THorizBarSeries::StaticClass(), TAreaSeries::StaticClass(),
                         TPointSeries::StaticClass(), TPieSeries::StaticClass(),
                         TFastLineSeries::StaticClass()});
  });
  // In gallery order.
  int last = -1;
  for (const TClassInfo* cls :
       {TLineSeries::StaticClass(), TBarSeries::StaticClass(), THorizBarSeries::StaticClass(),
        TAreaSeries::StaticClass(), TPointSeries::StaticClass(), TPieSeries::StaticClass(),
        TFastLineSeries::StaticClass()}) {
    int at = -1;
    for (int i = 0; i < KivSeriesTypes().Count() && at < 0; ++i)
      if (KivSeriesTypes().Get(i) == KivSeriesTypes().Find(cls)) at = i;
    EXPECT_GT(at, last) << cls->Name;
    last = at;
  }
  ChartFixture f;
  f.Series[1]->SetName("Other");  // the form holds Series1 and Series3
  const TClassInfo* cls = FindClass("TLineSeries");
  QStringList names;
  for (int i = 0; i < 3; ++i) {
    TChartSeries* s = CreateNewSeries(f.Form.get(), f.Chart, cls);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ParentChart(), f.Chart);
    EXPECT_EQ(s->Owner(), f.Form.get());
    names << QString::fromStdString(s->Name());
  }
  EXPECT_EQ(names, QStringList({"Series2", "Series4", "Series5"}));
  EXPECT_EQ(f.Chart->SeriesCount(), 6);

  TChartSeries* withFunction = CreateNewSeries(nullptr, f.Chart, cls, TAddKivFunction::StaticClass());
  ASSERT_NE(withFunction->FunctionType(), nullptr);
  EXPECT_EQ(withFunction->FunctionType()->ParentSeries(), withFunction);
  EXPECT_EQ(withFunction->FunctionType()->Name(), "KivFunction1");
}

TEST(ChartRegistry, CloneKeepsPropertiesAndPoints) {
  ChartFixture f;
  TLineSeries* source = f.Series[2];
  source->SetXLabel(4, "four");
  source->Pointer()->SetVisible(true);
  TChartSeries* clone = CloneChartSeries(source);
  ASSERT_NE(clone, nullptr);
  ASSERT_NE(clone, source);
  EXPECT_EQ(clone->ClassType(), source->ClassType());
  EXPECT_EQ(clone->ParentChart(), f.Chart);
  EXPECT_EQ(clone->Title(), source->Title());
  EXPECT_EQ(clone->SeriesColor(), source->SeriesColor());
  EXPECT_TRUE(static_cast<TLineSeries*>(clone)->Pointer()->Visible());
  ASSERT_EQ(clone->Count(), source->Count());
  for (int i = 0; i < source->Count(); ++i) {
    EXPECT_EQ(clone->XValue(i), source->XValue(i));
    EXPECT_EQ(clone->YValue(i), source->YValue(i));
  }
  EXPECT_EQ(clone->GetXLabel(4), "four");
  EXPECT_NE(clone->Name(), source->Name());
}

TEST(ChartRegistry, RetypeKeepsPointsNameHandlersToolsAndFeeding) {
  ChartFixture f;
  TChartSeries* s = f.Series[1];
  int clicks = 0;
  s->OnClick = [&](TChartSeries*, int, TMouseButton, TShiftState, int, int) { ++clicks; };
  auto* tool = new TTestTool(f.Form.get());
  tool->SetSeries(s);
  f.Chart->Tools()->Add(tool);
  auto* fed = new TLineSeries(f.Form.get());
  f.Chart->AddSeries(fed);
  fed->SetDataSource(s);
  const int points = s->Count();
  const double y5 = s->YValue(5);

  TChartSeries* same = s;
  ChangeSeriesType(same, TLineSeries::StaticClass());
  EXPECT_EQ(same, s);

  ChangeSeriesType(s, TAreaSeries::StaticClass());
  ASSERT_NE(s, f.Series[1]);
  EXPECT_TRUE(s->Is<TAreaSeries>());
  EXPECT_EQ(s->Name(), "Series2");
  EXPECT_EQ(f.Chart->SeriesIndexOf(s), 1);
  EXPECT_EQ(s->Count(), points);
  EXPECT_EQ(s->YValue(5), y5);
  EXPECT_EQ(tool->Series(), s);
  EXPECT_EQ(fed->DataSource(), s);
  ASSERT_TRUE(s->OnClick);
  s->OnClick(s, 0, mbLeft, 0, 0, 0);
  EXPECT_EQ(clicks, 1);
}

// A chart whose canvas turns all the way round draws its own way: a legend symbol is not drawn
// through it onto another canvas. Whether the target canvas could turn does not matter.
TEST(ChartRegistry, PaintSeriesLegendLeavesAFullRotationChartCanvasAlone) {
  class TTurningCanvas : public TKivRecordingCanvas {
   public:
    explicit TTurningCanvas(bool full) : Full(full) {}
    bool GetSupportsFullRotation() override { return Full; }
    bool Full;
  };
  for (const bool chartTurns : {false, true}) {
    for (const bool targetTurns : {false, true}) {
      SCOPED_TRACE(testing::Message() << "chart canvas turns: " << chartTurns << ", target turns: " << targetTurns);
      ChartFixture f;
      auto* chartCanvas = new TTurningCanvas(chartTurns);
      f.Chart->SetInternalCanvas(chartCanvas);
      TCanvas* before = chartCanvas->ReferenceCanvas();
      QImage image(40, 20, QImage::Format_ARGB32);
      TCanvas device(&image);
      TTurningCanvas target(targetTurns);
      target.SetCanvas(&device);
      chartCanvas->Log.clear();
      PaintSeriesLegend(f.Series[0], &target, TRect{0, 0, 40, 20}, nullptr);
      EXPECT_EQ(chartCanvas->Log.isEmpty(), chartTurns) << chartCanvas->Log.join(" | ").toStdString();
      EXPECT_EQ(chartCanvas->ReferenceCanvas(), before);
      // Even when nothing is drawn the target is prepared: a solid brush in the legend's colour.
      if (chartTurns) {
        EXPECT_EQ(target.Brush()->Style(), bsSolid);
        EXPECT_EQ(target.Brush()->Color(), f.Chart->Legend()->Color());
      }
      target.SetCanvas(nullptr);
    }
  }
}

TEST(ChartPalette, IndexSelectsTheTableAndRecoloursAutomaticSeries) {
  ChartFixture f;
  f.Series[0]->SetSeriesColor(clDefault);
  f.Series[1]->SetSeriesColor(clDefault);
  f.Chart->SetColorPaletteIndex(8);
  ASSERT_EQ(f.Chart->ChartPalette.size(), 25u);
  EXPECT_EQ(f.Chart->ChartPalette[0], TColor(0x000099));
  EXPECT_EQ(f.Chart->ColorPaletteIndex(), 8);
  // Automatic colours come from the new palette, each a different one; explicit ones stay.
  EXPECT_EQ(f.Series[0]->GetSeriesColor(), TColor(0x000099));
  EXPECT_EQ(f.Series[1]->GetSeriesColor(), TColor(0x0000C3));
  EXPECT_EQ(f.Series[2]->GetSeriesColor(), clBlue);

  TChart other(nullptr);
  other.Assign(f.Chart);
  EXPECT_EQ(other.ColorPaletteIndex(), 8);
  EXPECT_EQ(other.ChartPalette.size(), 25u);

  for (int index : {0, 16}) {
    f.Chart->SetColorPaletteIndex(index);
    EXPECT_TRUE(f.Chart->ChartPalette.empty());
  }
  EXPECT_EQ(KivPaletteColors(12).back(), TColor(0x101010));
  EXPECT_EQ(KivPaletteColors(1).size(), 22u);
}

// A new palette gives each automatic series a colour no other series shows: colours set by hand
// count wherever their series stands in the list, and so do the chart's and the back wall's.
TEST(ChartPalette, AutomaticColoursAvoidEveryOtherSeriesColour) {
  constexpr TColor kAuto = clDefault;
  struct Case {
    const char* name;
    std::vector<TColor> set, expected;
    TColor backWall = clWhite;
  } cases[] = {
      {"by hand after", {kAuto, 0x000099}, {0x0000C3, 0x000099}},
      {"by hand before", {0x0000C3, kAuto, kAuto}, {0x0000C3, 0x000099, 0x0000EE}},
      {"all automatic", {kAuto, kAuto, kAuto}, {0x000099, 0x0000C3, 0x0000EE}},
      {"back wall", {kAuto, kAuto}, {0x0000C3, 0x0000EE}, 0x000099},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TComponent form(nullptr);
    auto* chart = new TChart(&form);
    chart->SetColor(clWhite);
    chart->BackWall()->SetColor(c.backWall);
    for (TColor colour : c.set) {
      auto* s = new TLineSeries(&form);
      chart->AddSeries(s);
      s->SetSeriesColor(colour);
    }
    chart->SetColorPaletteIndex(8);
    std::vector<TColor> shown;
    for (TChartSeries* s : chart->SeriesList()) shown.push_back(s->GetSeriesColor());
    EXPECT_EQ(shown, c.expected);
  }
}

TEST(ChartPalette, NamesForTheEditor) {
  TStringList items;
  TColorPalettes::AddTo(&items, true);
  ASSERT_EQ(items.Count(), 17);
  EXPECT_EQ(items.Get(0), "Default");
  EXPECT_EQ(items.Get(1), "Kivgraf");
  EXPECT_EQ(items.Get(2), "Excel");
  EXPECT_EQ(items.Get(16), "Cool");
  for (int i = 1; i < 17; ++i) EXPECT_EQ(reinterpret_cast<intptr_t>(items.GetObject(i)), i - 1);
}

// A theme visits every axis of the axis list, then the custom axes once more on their own.
TEST(ChartTheme, ApplyVisitsTheAxisListThenTheCustomAxes) {
  struct TRecordingTheme : TChartTheme {
    using TChartTheme::TChartTheme;
    void ChangeAxis(TChartAxis* axis) override { Seen.push_back(axis); }
    std::vector<TChartAxis*> Seen;
  };
  ChartFixture f;
  f.Chart->CustomAxes()->Add();
  f.Chart->CustomAxes()->Add();
  TChartAxis* first = f.Chart->CustomAxes()->Get(0);
  TChartAxis* second = f.Chart->CustomAxes()->Get(1);
  const std::vector<TChartAxis*> list = f.Chart->AxisList()->Items();
  ASSERT_EQ(list.size(), 8u);

  TRecordingTheme theme(f.Chart);
  theme.Apply();
  std::vector<TChartAxis*> expected = list;
  expected.push_back(first);
  expected.push_back(second);
  EXPECT_EQ(theme.Seen, expected);

  TRecordingTheme none(nullptr);
  none.Apply();
  EXPECT_TRUE(none.Seen.empty());
  EXPECT_EQ(theme.Description(), "Default");
}
