// Cross points of two polylines, the perimeter (convex hull) of a series' points and the
// subset of points within an X range, with the subset's page.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "ChartReload.h"
#include "FormatSettings.h"
#include "FunctionTestEnv.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFuncEdit.h"
#include "KivStore.h"
#include "KivSubsetEditor.h"
#include "StatCharGeometry.h"
#include "Streams.h"
#include "SysErrors.h"

namespace {

TLineSeries* AddLine(TFunctionChart& c, const char* name, const std::vector<double>& xs, const std::vector<double>& ys) {
  auto* s = new TLineSeries(c.Chart);
  s->SetName(name);
  c.Chart->AddSeries(s);
  for (size_t i = 0; i < xs.size(); ++i) s->AddXY(xs[i], ys[i]);
  return s;
}

void UseTwoSources(TFunctionChart& c, TChartSeries* a, TChartSeries* b) {
  c.Output->SetFunction(new TCrossPointsFunction(c.Chart));
  c.Output->SetDataSource(a);
  c.Output->InternalAddDataSource(b);
  c.Output->CheckDataSource();
}

TEST(CrossPoints, HandWorkedCrossings) {
  struct Case {
    const char* Name;
    std::vector<double> AX, AY, BX, BY, WantX, WantY;
  };
  const std::vector<Case> cases = {
      // y = x against a line falling from 2.5 to 1 between X 1 and 2: x = 1.6.
      {"once between the second and third points", {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {3, 2.5, 1, 0.5},
       {1.6}, {1.6}},
      {"a zigzag over a level", {0, 1, 2, 3, 4}, {0, 2, 0, 2, 0}, {0, 4}, {1, 1}, {0.5, 1.5, 2.5, 3.5}, {1, 1, 1, 1}},
      // Different X steps: B's segments are walked as A's pass them.
      {"uneven steps", {0, 4}, {0, 4}, {0, 1, 3, 4}, {3, 3, 1, 1}, {2}, {2}},
      {"parallel", {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {1, 2, 3}, {}, {}},
      // Touching at an end point is no crossing.
      {"touching", {0, 1, 2}, {0, 1, 0}, {0, 2}, {1, 1}, {}, {}},
  };
  for (const Case& k : cases) {
    TFunctionChart c;
    UseTwoSources(c, AddLine(c, "A", k.AX, k.AY), AddLine(c, "B", k.BX, k.BY));
    ExpectValues(c.Xs(), k.WantX, k.Name);
    ExpectValues(c.Ys(), k.WantY, k.Name);
  }
}

TEST(CrossPoints, NeedsTwoSourcesOfTwoPoints) {
  TFunctionChart c;
  c.SetValues({0, 1, 2});
  auto* f = c.Use<TCrossPointsFunction>();
  EXPECT_TRUE(f->GetEditorClass().isEmpty());
  EXPECT_EQ(c.Output->Count(), 0);
  TFunctionChart d;
  UseTwoSources(d, AddLine(d, "A", {0, 1}, {0, 1}), AddLine(d, "B", {0}, {1}));
  EXPECT_EQ(d.Output->Count(), 0);
}

TEST(Perimeter, HullOfCornersAndAnInnerPoint) {
  TFunctionChart c;
  c.Chart->SetView3D(false);
  c.Source->SetDrawLine(false);
  c.Source->Pointer()->SetVisible(true);
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}})
    c.Source->AddXY(x, y);
  // Fixed scales, so the screen round trip lands on whole values.
  c.Chart->BottomAxis()->SetMinMax(-2, 12);
  c.Chart->LeftAxis()->SetMinMax(-2, 12);
  c.Render();
  auto* f = c.Use<TPerimeterFunction>();
  EXPECT_TRUE(f->OneSourceOnly);
  ASSERT_EQ(c.Output->Count(), 5) << "four corners and the first again";
  EXPECT_EQ(c.Output->XValues()->Order(), loNone);
  const std::vector<double> xs = c.Xs(), ys = c.Ys();
  EXPECT_EQ(xs.front(), xs.back());
  EXPECT_EQ(ys.front(), ys.back());
  std::vector<std::pair<double, double>> corners;
  for (int i = 0; i < 4; ++i) corners.push_back({std::round(xs[size_t(i)]), std::round(ys[size_t(i)])});
  std::sort(corners.begin(), corners.end());
  EXPECT_EQ(corners, (std::vector<std::pair<double, double>>{{0, 0}, {0, 10}, {10, 0}, {10, 10}}));
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(xs[size_t(i)], std::round(xs[size_t(i)]), 0.1);
    EXPECT_NEAR(ys[size_t(i)], std::round(ys[size_t(i)]), 0.1);
  }
  TFunctionChart::Keep(c.Render(), "perimeter");
  c.Source->Clear();
  c.Output->CheckDataSource();
  EXPECT_EQ(c.Output->Count(), 0);
}

// Four corners and an inner point; the perimeter runs around the corners and back to the first.
void AddSquareWithInnerPoint(TChartSeries* s) {
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}})
    s->AddXY(x, y);
}

// The closed square that the points of a perimeter output should form, within a pixel's worth.
void ExpectClosedSquare(TChartSeries* out, const std::string& what) {
  ASSERT_EQ(out->Count(), 5) << what;
  EXPECT_EQ(out->XValue(0), out->XValue(4)) << what;
  EXPECT_EQ(out->YValue(0), out->YValue(4)) << what;
  std::vector<std::pair<double, double>> corners;
  for (int i = 0; i < 4; ++i) {
    corners.push_back({std::round(out->XValue(i)), std::round(out->YValue(i))});
    EXPECT_NEAR(out->XValue(i), corners.back().first, 0.1) << what << " at " << i;
    EXPECT_NEAR(out->YValue(i), corners.back().second, 0.1) << what << " at " << i;
  }
  std::sort(corners.begin(), corners.end());
  EXPECT_EQ(corners, (std::vector<std::pair<double, double>>{{0, 0}, {0, 10}, {10, 0}, {10, 10}})) << what;
}

// Values convert to pixels before any paint: the axes take their span from the chart's size.
// A chart without a size yet computes again once it has one and paints.
TEST(Perimeter, BeforeTheFirstPaint) {
  for (const bool view3D : {false, true}) {
    const std::string what = view3D ? "3D" : "2D";
    TFunctionChart c;
    c.Chart->SetView3D(view3D);
    AddSquareWithInnerPoint(c.Source);
    c.Use<TPerimeterFunction>();
    ExpectClosedSquare(c.Output, what + ", never painted");
    c.Render();
    ExpectClosedSquare(c.Output, what + ", painted after");

    TFunctionChart unsized;
    unsized.Chart->SetView3D(view3D);
    unsized.Chart->SetBounds(0, 0, 0, 0);
    AddSquareWithInnerPoint(unsized.Source);
    unsized.Use<TPerimeterFunction>();
    unsized.Render();
    ExpectClosedSquare(unsized.Output, what + ", sized and painted after");
  }
}

// A reopened chart file shows its perimeter before and after it paints.
TEST(Perimeter, ReopenedChartFile) {
  ScopedFormatSettings pin{TFormatSettings::Invariant()};
  for (const bool view3D : {false, true}) {
    const std::string what = view3D ? "3D" : "2D";
    TFunctionChart c;
    c.Chart->SetView3D(view3D);
    c.Source->SetDrawLine(false);
    c.Source->Pointer()->SetVisible(true);
    AddSquareWithInnerPoint(c.Source);
    c.Use<TPerimeterFunction>();
    c.Render();
    auto loaded = std::make_unique<TChart>(nullptr);
    ReloadChartInto(c.Chart, loaded.get(), true, true);
    ASSERT_NE(dynamic_cast<TPerimeterFunction*>(loaded->Series(1)->FunctionType()), nullptr) << what;
    ExpectClosedSquare(loaded->Series(1), what + ", reopened");
    const QImage picture = RenderChart(loaded.get());
    ExpectClosedSquare(loaded->Series(1), what + ", reopened and painted");
    TFunctionChart::Keep(picture, view3D ? "perimeter-reopened-3d" : "perimeter-reopened");
  }
}

TEST(Subset, KeepsThePointsWithinTheRange) {
  TFunctionChart c;
  c.SetValues({10, 11, 12, 13, 14}, -2);
  auto* f = c.Use<TSubsetKivFunction>();
  ExpectValues(c.Xs(), {0}, "0 .. 0 keeps X exactly 0");
  ExpectValues(c.Ys(), {12}, "its value");
  f->SetStartValue(-1.5);
  f->SetEndValue(1);
  ExpectValues(c.Xs(), {-1, 0, 1}, "range, ends included");
  ExpectValues(c.Ys(), {11, 12, 13}, "values");
  f->SetStartValue(5);
  EXPECT_EQ(c.Output->Count(), 0) << "a start past the end";
}

TEST(Subset, ValuesFromTheNamedList) {
  TFunctionChart c;
  std::vector<TCandleRow> rows = {{1, 5, 0, 2}, {2, 6, 1, 3}, {3, 7, 2, 4}};
  TOHLCSeries* candles = AddCandles(c, rows);
  auto* f = c.Use<TSubsetKivFunction>(candles);
  f->SetEndValue(1);
  ExpectValues(c.Ys(), {2, 3}, "closes by default");
  c.Output->MandatoryValueList()->SetValueSource("High");
  c.Output->CheckDataSource();
  ExpectValues(c.Ys(), {5, 6}, "the named list");
  // Only an exact name counts; else the mandatory list.
  c.Output->MandatoryValueList()->SetValueSource("high");
  c.Output->CheckDataSource();
  ExpectValues(c.Ys(), {2, 3}, "no list of that exact name");
  c.Output->MandatoryValueList()->SetValueSource("Volume");
  c.Output->CheckDataSource();
  ExpectValues(c.Ys(), {2, 3}, "no such list");
}

TEST(GeometryFunctions, GalleryAndFiles) {
  ScopedFormatSettings pin{TFormatSettings::Invariant()};
  struct Entry {
    const TClassInfo* Class;
    QString Caption, Page;
  };
  for (const Entry& e : {Entry{TCrossPointsFunction::StaticClass(), "Cross Points", "Extended"},
                         Entry{TPerimeterFunction::StaticClass(), "Perimeter", "Extended"},
                         Entry{TSubsetKivFunction::StaticClass(), "Subset", KivMsg_GalleryStandard}}) {
    int found = -1;
    for (int i = 0; i < KivSeriesTypes().Count(); ++i)
      if (KivSeriesTypes().Get(i)->FunctionKind == e.Class) found = i;
    ASSERT_GE(found, 0) << e.Class->Name;
    EXPECT_EQ(KivSeriesTypes().Get(found)->Caption(), e.Caption);
    EXPECT_EQ(KivSeriesTypes().Get(found)->Tab(), e.Page);
  }
  TFunctionChart c;
  c.SetValues({1, 2, 3, 4});
  auto* f = c.Use<TSubsetKivFunction>();
  f->SetStartValue(1);
  f->SetEndValue(2.5);
  TStringStream text;
  SaveChartToStream(c.Chart, text, true, true);
  text.Seek(0, soBeginning);
  auto loaded = std::make_unique<TChart>(nullptr);
  TCustomAxisPanel* target = loaded.get();
  LoadChartFromStream(target, text);
  auto* f2 = dynamic_cast<TSubsetKivFunction*>(loaded->Series(1)->FunctionType());
  ASSERT_NE(f2, nullptr);
  EXPECT_EQ(f2->StartValue(), 1);
  EXPECT_EQ(f2->EndValue(), 2.5);
  EXPECT_EQ(loaded->Series(1)->Count(), 2);
}

TEST(SubsetPage, StandsAloneAndRefusesANonNumber) {
  ScopedFormatSettings pin{TFormatSettings::Invariant()};
  TFunctionChart c;
  c.SetValues({1, 2, 3, 4});
  auto* f = c.Use<TSubsetKivFunction>();
  f->SetEndValue(2);
  EXPECT_EQ(KivGetFormClass(f->GetEditorClass())->Name, std::string("TSubsetFuncEditor"));
  // Not inside a function editor: no series, so no lists to offer.
  auto page = std::make_unique<TSubsetFuncEditor>();
  KivSetFormTag(page.get(), f);
  page->FormShow();
  EXPECT_EQ(page->EStart->text(), "0");
  EXPECT_EQ(page->EEnd->text(), "2");
  EXPECT_EQ(page->CBValues->count(), 0);
  page->EStart->setText("1");
  page->EEnd->setText("far");
  EXPECT_THROW(page->ApplyFormChanges(), EConvertError);
  EXPECT_EQ(f->StartValue(), 0);
  page->EEnd->setText("3");
  page->ApplyFormChanges();
  EXPECT_EQ(f->StartValue(), 1);
  EXPECT_EQ(f->EndValue(), 3);
  ExpectValues(c.Xs(), {1, 2, 3}, "after apply");
}

// The function editor opened on output, with its subset page (null when it shows another) shown.
struct TSubsetPageOn {
  TKivFuncEditor Editor;
  TSubsetFuncEditor* Page = nullptr;
  explicit TSubsetPageOn(TChartSeries* output) {
    KivSetFormTag(&Editor, output);
    Editor.FormShow();
    Page = dynamic_cast<TSubsetFuncEditor*>(Editor.TheFunctionEditor);
    if (Page) Page->FormShow();
  }
};

TEST(SubsetPage, InsideTheFunctionEditor) {
  ScopedFormatSettings pin{TFormatSettings::Invariant()};
  TFunctionChart c;
  c.SetValues({5, 6, 7, 8}, 10);
  auto* f = c.Use<TSubsetKivFunction>();
  f->SetEndValue(20);
  TSubsetPageOn on(c.Output);
  TSubsetFuncEditor* page = on.Page;
  ASSERT_NE(page, nullptr);
  // The source's Y, then the output's own X and Y.
  ASSERT_EQ(page->CBValues->count(), 3);
  EXPECT_EQ(page->CBValues->itemText(0), "Y");
  EXPECT_EQ(page->CBValues->currentIndex(), 0);
  // No value source yet: the boxes show the chosen list's range.
  page->CBValues->setCurrentIndex(2);
  page->CBValuesChange();
  EXPECT_EQ(page->EStart->text(), "5");
  EXPECT_EQ(page->EEnd->text(), "8");
  page->EStart->setText("11");
  page->EEnd->setText("12");
  page->ApplyFormChanges();
  EXPECT_EQ(c.Output->MandatoryValueList()->ValueSource(), "Y");
  ExpectValues(c.Xs(), {11, 12}, "applied");
  ExpectValues(c.Ys(), {6, 7}, "values of the Y list");
  // Shown again the page selects the first list; with a value source in force the boxes stay.
  page->FormShow();
  EXPECT_EQ(page->CBValues->currentIndex(), 0);
  EXPECT_EQ(page->CBValues->currentText(), "Y");
  EXPECT_EQ(page->EStart->text(), "11");
  EXPECT_EQ(f->EndValue(), 12);
}

// The values choice offers what the function editor offers for the source, then the output's
// own lists; the first of the source's is chosen, and applying reads the points from it.
TEST(SubsetPage, OffersTheSourcesListsFirst) {
  ScopedFormatSettings pin{TFormatSettings::Invariant()};
  TFunctionChart c;
  TOHLCSeries* candles = AddCandles(c, {{1, 5, 0, 2}, {2, 6, 1, 3}, {3, 7, 2, 4}});
  c.Use<TSubsetKivFunction>(candles);
  c.Output->MandatoryValueList()->SetValueSource("High");
  c.Output->CheckDataSource();
  TSubsetPageOn on(c.Output);
  TSubsetFuncEditor* page = on.Page;
  ASSERT_NE(page, nullptr);
  QStringList items;
  for (int i = 0; i < page->CBValues->count(); ++i) items << page->CBValues->itemText(i);
  QStringList offered;
  for (int i = 0; i < on.Editor.CBValues->count(); ++i) offered << on.Editor.CBValues->itemText(i);
  EXPECT_EQ(offered, QStringList({"Close", "High", "Low", "Open"}));
  EXPECT_EQ(items, offered + QStringList({"X", "Y"}));
  EXPECT_EQ(page->CBValues->currentText(), "Close");
  page->EStart->setText("0");
  page->EEnd->setText("1");
  page->ApplyFormChanges();
  EXPECT_EQ(c.Output->MandatoryValueList()->ValueSource(), "Close");
  ExpectValues(c.Ys(), {2, 3}, "the closes");
}

}  // namespace
