// The vector series: extents over starts and ends, the segment and its arrow heads, samples,
// copies and the page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSpinBox>
#include <cmath>

#include "Graphics.h"
#include "Grid3D2TestEnv.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "KivVector3D.h"
#include "KivVectorEdit.h"

namespace {
struct TSegment {
  TPoint A, B;
};
// The MoveTo/LineTo pairs of a log as segments (a polyline's corners pair up in turn).
std::vector<TSegment> Segments(const QStringList& log) {
  std::vector<TSegment> out;
  TPoint at{};
  auto point = [](const QString& line) {
    const QStringList v = line.mid(line.indexOf('(') + 1).chopped(1).split(',');
    return TPoint{v[0].toInt(), v[1].toInt()};
  };
  for (const QString& line : log) {
    if (line.startsWith("MoveTo(")) at = point(line);
    if (line.startsWith("LineTo(")) {
      const TPoint to = point(line);
      out.push_back({at, to});
      at = to;
    }
  }
  return out;
}
}  // namespace

TEST(Vector3DSeries, AxesTakeTheEndsIn) {
  TChartOnForm f;
  auto* s = f.Add<TVector3DSeries>("Vectors");
  EXPECT_EQ(s->AddVector(0, 0, 0, 10, 5, 2), 0);
  EXPECT_EQ((std::vector<double>{s->MinXValue(), s->MaxXValue(), s->MinYValue(), s->MaxYValue(),
                                 s->MinZValue(), s->MaxZValue()}),
            (std::vector<double>{0, 10, 0, 5, 0, 2}));
  // An end below its start widens the lower side.
  s->AddVector(3, 4, 1, -2, -1, -3);
  EXPECT_EQ((std::vector<double>{s->MinXValue(), s->MinYValue(), s->MinZValue()}),
            (std::vector<double>{-2, -1, -3}));
  EXPECT_EQ(s->EndXValues()->GetValue(1), -2);
  EXPECT_EQ(s->EndZValues()->GetValue(1), -3);
  EXPECT_EQ(s->EndXValues()->Name(), "EndX");
  EXPECT_EQ(s->EndZValues()->Name(), "EndZ");
}

TEST(Vector3DSeries, SegmentAndArrowHeads) {
  TChartOnForm f(420, 320);
  f.Chart->SetView3D(false);
  auto* s = f.Add<TVector3DSeries>("Vectors");
  s->AddVector(0, 0, 0, 10, 0, 0);
  s->AddVector(0, 10, 0, 0, 10, 0);  // zero length
  FixAxes(f.Chart, -1, 11, -1, 11);
  s->SetArrowWidth(6);
  s->SetArrowHeight(3);
  struct Case {
    bool Pen, Start, End;
    int Segments;
  } cases[] = {
      {true, false, true, 2 + 2 * 2},
      {true, true, true, 2 + 2 * 4},
      {true, false, false, 2},
  };
  for (const Case& c : cases) {
    s->Pen()->SetVisible(c.Pen);
    s->StartArrow()->SetVisible(c.Start);
    s->EndArrow()->SetVisible(c.End);
    TKivRecordingCanvas* canvas = RecordSeries(f, s);
    EXPECT_EQ(int(Segments(canvas->Log).size()), c.Segments) << c.Pen << c.Start << c.End;
  }
  // The end head of the horizontal vector points right: both strokes come from 6 pixels back
  // and 3 to either side.
  s->Pen()->SetVisible(true);
  s->StartArrow()->SetVisible(false);
  s->EndArrow()->SetVisible(true);
  const std::vector<TSegment> seg = Segments(RecordSeries(f, s)->Log);
  ASSERT_GE(seg.size(), 3u);
  const TPoint tip = seg[0].B;
  EXPECT_EQ(seg[1].B.x, tip.x);
  EXPECT_EQ(seg[1].B.y, tip.y);
  EXPECT_EQ(seg[1].A.x, tip.x - 6);
  EXPECT_EQ(std::abs(seg[1].A.y - tip.y), 3);
  EXPECT_EQ(seg[2].B.x, tip.x - 6);
  EXPECT_EQ(seg[2].B.y - tip.y, -(seg[1].A.y - tip.y));
}

// The heads are measured on the screen along the drawn vector, whatever the zoom or the turn
// of the view: 6 pixels back and 3 across, the tip on the vector's end.
TEST(Vector3DSeries, ArrowHeadsKeepTheirPixelSizeInA3DView) {
  const struct {
    int Zoom;
    bool Orthogonal;
    int Rotation, Elevation;
  } views[] = {{100, true, 0, 0}, {200, true, 0, 0}, {50, true, 0, 0}, {100, false, 330, 340}, {150, false, 20, 300}};
  for (const auto& v : views) {
    SCOPED_TRACE(testing::Message() << "zoom " << v.Zoom << " orthogonal " << v.Orthogonal << " rotation " << v.Rotation
                                    << " elevation " << v.Elevation);
    TChartOnForm f(420, 320);
    f.Chart->SetView3D(true);
    f.Chart->View3DOptions()->SetZoom(v.Zoom);
    f.Chart->View3DOptions()->SetOrthogonal(v.Orthogonal);
    if (!v.Orthogonal) {
      f.Chart->View3DOptions()->SetRotation(v.Rotation);
      f.Chart->View3DOptions()->SetElevation(v.Elevation);
    }
    auto* s = f.Add<TVector3DSeries>("Vectors");
    s->AddVector(0, 0, 0, 10, 3, 0);
    FixAxes(f.Chart, -1, 11, -1, 11);
    s->SetArrowWidth(6);
    s->SetArrowHeight(3);
    // A whole drawing on the recording canvas sets its projection up; then the series alone.
    f.UseCanvas(new TKivRecordingCanvas);
    f.Draw();
    f.Canvas->Log.clear();
    s->DoBeforeDrawChart();
    s->DrawAllValues(s->CurrentContext());
    const std::vector<TSegment> seg = Segments(f.Canvas->Log);
    ASSERT_EQ(seg.size(), 3u);
    const TPoint a = seg[0].A, tip = seg[0].B;
    ASSERT_EQ(seg[1].B, tip);
    ASSERT_EQ(seg[2].A, tip);
    const double dx = tip.x - a.x, dy = tip.y - a.y, length = std::hypot(dx, dy);
    ASSERT_GT(length, 20);
    // Each wing's offset from the tip, along the vector and across it.
    auto along = [&](const TPoint& w) { return ((w.x - tip.x) * dx + (w.y - tip.y) * dy) / length; };
    auto across = [&](const TPoint& w) { return ((w.y - tip.y) * dx - (w.x - tip.x) * dy) / length; };
    for (const TPoint& wing : {seg[1].A, seg[2].B}) {
      EXPECT_NEAR(along(wing), -6, 1);
      EXPECT_NEAR(std::abs(across(wing)), 3, 1);
    }
    EXPECT_LT(across(seg[1].A) * across(seg[2].B), 0) << "the wings stand on either side";
  }
}

TEST(Vector3DSeries, AutomaticArrowColourIsTheVectorsColour) {
  TChartOnForm f(300, 300);
  f.Chart->SetView3D(false);
  f.Chart->Legend()->SetVisible(false);
  auto* s = f.Add<TVector3DSeries>("Vectors");
  s->SetUseColorRange(false);
  s->SetColorEachPoint(false);
  s->AddVector(0, 0, 0, 10, 10, 0, QString(), clRed);
  FixAxes(f.Chart, -1, 11, -1, 11);
  // A hidden pen still shows the heads.
  s->Pen()->SetVisible(false);
  s->EndArrow()->SetWidth(3);
  s->SetArrowWidth(12);
  s->SetArrowHeight(6);
  auto count = [&](TColor color) {
    const QImage image = f.Render();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        n += image.pixel(x, y) == qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
    return n;
  };
  EXPECT_GT(count(clRed), 10);
  s->EndArrow()->SetColor(clBlue);
  EXPECT_EQ(count(clRed), 0);
  EXPECT_GT(count(clBlue), 10);
}

TEST(Vector3DSeries, SamplesSourcesCopiesAndPage) {
  TChartOnForm f(420, 320);
  f.Chart->SetView3D(true);
  auto* s = f.Add<TVector3DSeries>("Vectors");
  EXPECT_EQ(s->NumSampleValues(), 250);
  s->AddSampleValues(20);
  ASSERT_EQ(s->Count(), 20);
  // i = 5: t = pi
  const double t = 5 * 8 * std::acos(-1.0) / 20;
  EXPECT_NEAR(s->XValue(5), 5 + std::sin(t), 1e-9);
  EXPECT_NEAR(s->ZValue(5), std::cos(t), 1e-9);
  EXPECT_NEAR(s->EndYValues()->GetValue(5), 5 + 0.6 * 20 * std::sin(t) * std::cos(t), 1e-9);
  EXPECT_NEAR(s->EndZValues()->GetValue(5), 6 * std::cos(t), 1e-9);
  TChartOnForm::Keep(f.Render(), "vector3d-samples");
  // Asked for no samples, or fewer, the series adds none; filled without a count it takes
  // its own sample count.
  for (const int none : {0, -3}) {
    s->Clear();
    s->AddSampleValues(none);
    EXPECT_EQ(s->Count(), 0) << none;
  }
  s->FillSampleValues();
  EXPECT_EQ(s->Count(), 250);
  s->FillSampleValues(20);
  EXPECT_EQ(s->Count(), 20);

  auto* other = f.Add<TVector3DSeries>("Other");
  EXPECT_TRUE(other->IsValidSourceOf(s));
  EXPECT_FALSE(other->IsValidSourceOf(other));
  EXPECT_FALSE(other->IsValidSourceOf(f.Add<TTestCube3DSeries>("Cubes")));
  s->SetArrowWidth(9);
  s->StartArrow()->SetVisible(true);
  other->Assign(s);
  EXPECT_EQ(other->ArrowWidth(), 9);
  EXPECT_TRUE(other->StartArrow()->Visible());

  TFormKivSeries form;
  std::unique_ptr<QWidget> w(KivCreateFormByName(s->GetEditorClass(), &form));
  auto* page = dynamic_cast<TVectorSeriesEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, s);
  page->show();
  ASSERT_NE(page->Grid3DForm(), nullptr);
  EXPECT_EQ(page->BEnd->GetPen(), s->EndArrow());
  EXPECT_TRUE(page->CBEnd->isChecked());
  EXPECT_EQ(page->Edit1->value(), 9);
  page->CBEnd->click();
  EXPECT_EQ(s->EndArrow()->Color(), clBlack);
  page->CBEnd->click();
  EXPECT_EQ(s->EndArrow()->Color(), clDefault);
  page->Edit2->setValue(7);
  EXPECT_EQ(s->ArrowHeight(), 7);
  w.reset();
}
