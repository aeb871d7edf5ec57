// The pyramid: the sections' spans, widths and depths, where a pyramid stands, null points,
// marks, clicks and the page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSpinBox>
#include <memory>
#include <vector>

#include "KivButtons.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPyramid.h"
#include "KivPyramidEdit.h"
#include "RecordedChart.h"

namespace {
// Logs the truncated pyramids, which the plain recording canvas leaves out.
class TPyramidCanvas : public TKivRecordingCanvas {
 public:
  void PyramidTrunc(const TRect& r, int startZ, int endZ, int truncX, int truncZ) override {
    Log << QString("PyramidTrunc(%1,%2,%3,%4,%5,%6,%7,%8)")
               .arg(r.Left)
               .arg(r.Top)
               .arg(r.Right)
               .arg(r.Bottom)
               .arg(startZ)
               .arg(endZ)
               .arg(truncX)
               .arg(truncZ);
  }
};

struct TPyramidChart : TRecordedChart {
  TPyramidChart() {
    UseCanvas(new TPyramidCanvas);
  }
};

TPyramidSeries* PyramidOf(TRecordedChart& f, const std::vector<double>& values, const char* name = "Pyramid") {
  auto* s = f.Add<TPyramidSeries>(name);
  for (double v : values) s->Add(v);
  return s;
}
}  // namespace

TEST(PyramidSeries, SectionsStackAndNarrow) {
  TPyramidChart f;
  f.Chart->SetView3D(true);
  TPyramidSeries* s = PyramidOf(f, {50, 30, 20});
  f.Draw();
  EXPECT_EQ(s->AcumUpTo(-1), 0);
  EXPECT_EQ(s->AcumUpTo(1), 80);
  const int w = int(Round(f.Chart->BottomAxis()->Map().LengthPixels * 50 * 0.005));
  const int depth = s->EndZ - s->StartZ;
  ASSERT_GT(depth, 0);
  struct Case {
    int Index;
    double Bottom, Top, Pb, Pt;
  };
  for (const Case& c : {Case{0, 0, 50, 100, 50}, Case{1, 50, 80, 50, 20}, Case{2, 80, 100, 20, 0}}) {
    const TPyramidSeries::TSector sector = s->CalcSector(c.Index);
    EXPECT_EQ(sector.Rect.Bottom, f.Chart->LeftAxis()->CalcPosValue(c.Bottom)) << c.Index;
    EXPECT_EQ(sector.Rect.Top, f.Chart->LeftAxis()->CalcPosValue(c.Top)) << c.Index;
    const int hb = int(Round(w * c.Pb * 0.01));
    EXPECT_EQ(sector.Rect.Right - sector.Rect.Left, 2 * hb) << c.Index;
    EXPECT_EQ(sector.TopHalfWidth, int(Round(w * c.Pt * 0.01))) << c.Index;
    EXPECT_EQ(sector.BottomInset, c.Pb < 100 ? int(Round(depth * (100 - c.Pb) * 0.005)) : 0) << c.Index;
    EXPECT_EQ(sector.TopHalfDepth, int(Round(depth * c.Pt * 0.005))) << c.Index;
  }
  // The top section ends in a point.
  EXPECT_EQ(s->CalcSector(2).TopHalfWidth, 0);
  EXPECT_EQ(s->CalcSector(2).TopHalfDepth, 0);
  // One solid per section, in the point colours.
  EXPECT_EQ(f.Lines("PyramidTrunc(").size(), 3);
  EXPECT_EQ(s->MaxYValue(), 100);
}

TEST(PyramidSeries, BaseWidthFromSizePercent) {
  TPyramidChart f;
  TPyramidSeries* s = PyramidOf(f, {10});
  f.Draw();
  const int axis = f.Chart->BottomAxis()->Map().LengthPixels;
  EXPECT_EQ(s->CalcSector(0).Rect.Right - s->CalcSector(0).Rect.Left, 2 * int(Round(axis * 0.25)));
  s->SetSizePercent(100);
  EXPECT_EQ(s->CalcSector(0).Rect.Right - s->CalcSector(0).Rect.Left, 2 * int(Round(axis * 0.5)));
  int left = 0, right = 0;
  s->CalcHorizMargins(left, right);
  EXPECT_EQ(left, 20);
  EXPECT_EQ(right, 20);
}

TEST(PyramidSeries, TwoPyramidsAndNullSections) {
  TPyramidChart f;
  TPyramidSeries* a = PyramidOf(f, {10, 20, 30}, "A");
  TPyramidSeries* b = PyramidOf(f, {5, 5}, "B");
  EXPECT_EQ(a->MinXValue(), 0);
  EXPECT_EQ(b->MaxXValue(), 1);
  a->SetNull(1);
  f.Draw();
  EXPECT_EQ(f.Lines("PyramidTrunc(").size(), 2 + 2);
  // The section above the null one still starts at the sum of all values before it.
  EXPECT_EQ(a->CalcSector(2).Rect.Bottom, f.Chart->LeftAxis()->CalcPosValue(30));
  const TRect r = a->CalcSector(0).Rect;
  EXPECT_EQ(a->Clicked((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), 0);
  const TRect n = a->CalcSector(1).Rect;
  EXPECT_EQ(a->Clicked((n.Left + n.Right) / 2, (n.Top + n.Bottom) / 2), -1);
  EXPECT_TRUE(a->ColorEachPoint());
  EXPECT_EQ(a->GetEditorClass(), "TPyramidSeriesEditor");
}

TEST(PyramidSeries, Picture) {
  TRecordedChart f(300, 300, false);
  f.Chart->SetView3D(true);
  TPyramidSeries* s = PyramidOf(f, {50, 30, 20});
  const QImage image = RenderChart(f.Chart, "pyramid");
  ASSERT_FALSE(image.isNull());
  // The middle of the bottom section is painted (not the white background).
  const TRect r = s->CalcSector(0).Rect;
  EXPECT_NE(image.pixel((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(PyramidSeriesPage, EditsTheSeries) {
  TRecordedChart f;
  TPyramidSeries* s = PyramidOf(f, {1, 2});
  std::unique_ptr<QWidget> w(KivCreateFormByName(s->GetEditorClass(), nullptr));
  auto* page = dynamic_cast<TPyramidSeriesEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, s);
  page->show();
  EXPECT_EQ(page->UDSize->value(), 50);
  EXPECT_EQ(page->UDSize->singleStep(), 5);
  EXPECT_TRUE(page->CBColorEach->isChecked());
  EXPECT_FALSE(page->BColor->isEnabled());
  page->CBColorEach->click();
  EXPECT_FALSE(s->ColorEachPoint());
  EXPECT_TRUE(page->BColor->isEnabled());
  page->UDSize->setValue(70);
  EXPECT_EQ(s->SizePercent(), 70);
}
