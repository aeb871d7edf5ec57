// The volume pipe: the outline from the plot rectangle and the cone percent, section
// boundaries by area, null points, marks above the pipe, clicks, 3D cones and the page.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>
#include <cmath>
#include <memory>
#include <vector>

#include "KivButtons.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivVolumePipe.h"
#include "KivVolumePipeEditor.h"
#include "RecordedChart.h"
#include "SysErrors.h"

namespace {
// Logs the cone pieces, which the plain recording canvas leaves out.
class TConeCanvas : public TKivRecordingCanvas {
 public:
  void Cone(bool vertical, int l, int t, int r, int b, int z0, int z1, bool dark, int percent) override {
    Log << QString("Cone(%1,%2,%3,%4,%5,%6,%7,%8,%9)")
               .arg(vertical)
               .arg(l)
               .arg(t)
               .arg(r)
               .arg(b)
               .arg(z0)
               .arg(z1)
               .arg(dark)
               .arg(percent);
  }
};

TVolumePipeSeries* PipeOf(TRecordedChart& f, const std::vector<double>& values) {
  auto* s = f.Add<TVolumePipeSeries>("Pipe");
  for (double v : values) s->Add(v);
  return s;
}

// The area of the outline's trapezoid between its left end and offset x.
double AreaUpTo(const TVolumePipeSeries* s, double x) {
  const auto& o = s->Outline();
  const double h0 = o[3].y - o[0].y, h1 = o[2].y - o[1].y, w = o[1].x - o[0].x;
  return h0 * x - (h0 - h1) * x * x / (2 * w);
}
}  // namespace

TEST(VolumePipeSeries, OutlineFromTheConePercent) {
  TRecordedChart f;
  TVolumePipeSeries* s = PipeOf(f, {1, 1});
  f.Draw();
  const TRect r = f.Chart->ChartRect();
  const auto& o = s->Outline();
  EXPECT_EQ(o[0], (TPoint{r.Left + 2, r.Top + 2}));
  EXPECT_EQ(o[3], (TPoint{r.Left + 2, r.Bottom - 2}));
  // 30 %: 15 % off at the top and at the bottom of the right end.
  const int h = r.Bottom - r.Top;
  EXPECT_EQ(o[1], (TPoint{r.Right - 2, int(Round(h * 0.15 + r.Top))}));
  EXPECT_EQ(o[2], (TPoint{r.Right - 2, int(Round(r.Bottom - h * 0.15))}));
  // The pipe uses no axis: none is drawn, and drawing hides its vertical axis.
  EXPECT_FALSE(f.Chart->IsAxisVisible(f.Chart->LeftAxis()));
  EXPECT_FALSE(f.Chart->LeftAxis()->Visible());
  EXPECT_FALSE(s->UseAxis());
  EXPECT_EQ(s->NumSampleValues(), 5);
}

TEST(VolumePipeSeries, BoundariesSplitTheAreaByValue) {
  struct Case {
    int Cone;
    std::vector<double> Values;
  };
  for (const Case& c : {Case{0, {1, 1}}, Case{30, {1, 2, 3}}, Case{100, {5, 1, 1, 3}}}) {
    TRecordedChart f;
    TVolumePipeSeries* s = PipeOf(f, c.Values);
    s->SetConePercent(c.Cone);
    f.Draw();
    const auto& o = s->Outline();
    const double total = AreaUpTo(s, o[1].x - o[0].x);
    double sum = 0, all = 0;
    for (double v : c.Values) all += v;
    for (size_t i = 0; i < c.Values.size(); ++i) {
      sum += c.Values[i];
      const int e = s->CalcSegment(int(i));
      // Within a pixel of where the area reaches the running share.
      EXPECT_NEAR(AreaUpTo(s, e) / total, sum / all, (o[3].y - o[0].y) / total + 1e-9) << c.Cone << " " << i;
    }
    // The last boundary is the pipe's right end.
    EXPECT_NEAR(s->CalcSegment(int(c.Values.size()) - 1), o[1].x - o[0].x, 1);
  }
  // Two equal values in an (almost) rectangle: the boundary near the middle.
  TRecordedChart f;
  TVolumePipeSeries* s = PipeOf(f, {1, 1});
  s->SetConePercent(0);
  f.Draw();
  const int w = s->Outline()[1].x - s->Outline()[0].x;
  EXPECT_NEAR(s->CalcSegment(0), w / 2.0, 2);
}

TEST(VolumePipeSeries, SectionsNullsAndClicks) {
  TRecordedChart f;
  TVolumePipeSeries* s = PipeOf(f, {2, 1, 3});
  s->SetNull(1);
  f.Draw();
  // Sections 0 and 2 only; each filled (gradient) and outlined, then the pipe's outline.
  EXPECT_TRUE(s->Section(0).has_value());
  EXPECT_FALSE(s->Section(1).has_value());
  ASSERT_TRUE(s->Section(2).has_value());
  // The section after the null point starts at the last drawn boundary and ends where the
  // running sum, the null point's value included, puts it: the pipe's right end.
  EXPECT_EQ((*s->Section(2))[2].x, s->Outline()[0].x + s->CalcSegment(0));
  EXPECT_EQ((*s->Section(2))[0].x, s->Outline()[0].x + s->CalcSegment(2));
  EXPECT_NEAR((*s->Section(2))[0].x, s->Outline()[1].x, 1);
  const auto& q = *s->Section(2);
  const int middleY = (q[0].y + q[1].y) / 2;
  EXPECT_EQ(s->Clicked((q[0].x + q[2].x) / 2, middleY), 2);
  const auto& first = *s->Section(0);
  EXPECT_EQ(s->Clicked((first[0].x + first[2].x) / 2, middleY), 0);
  // Outside the pipe: nothing.
  EXPECT_EQ(s->Clicked(q[0].x, s->Outline()[0].y - 5), -1);
}

TEST(VolumePipeSeries, MarksSitAboveThePipe) {
  TRecordedChart f;
  TVolumePipeSeries* s = PipeOf(f, {2, 1});
  f.Draw();
  const int topWithout = s->Outline()[0].y;
  s->Marks()->SetVisible(true);
  f.Draw();
  EXPECT_GT(s->Outline()[0].y, topWithout);
  EXPECT_EQ(s->Outline()[0].y - topWithout, s->GetMaxMarkHeight());
  EXPECT_TRUE(f.Texts().contains("2"));
}

TEST(VolumePipeSeries, ConesIn3DAndOverlargePercent) {
  TRecordedChart f(400, 300, TRecordedChartLook{.View3D = true});
  f.UseCanvas(new TConeCanvas);
  TVolumePipeSeries* s = PipeOf(f, {1, 1});
  s->SetConePercent(150);
  f.Draw();
  EXPECT_EQ(s->ConePercent(), 100);
  const QStringList cones = f.Lines("Cone(");
  ASSERT_EQ(cones.size(), 2);
  // Horizontal pieces with dark sides; the second starts deeper in and ends in a point.
  const QStringList a = cones[0].section('(', 1).section(')', 0, 0).split(',');
  const QStringList b = cones[1].section('(', 1).section(')', 0, 0).split(',');
  EXPECT_EQ(a[0], "0");
  EXPECT_EQ(a[7], "1");
  EXPECT_GT(b[5].toInt(), a[5].toInt());
  EXPECT_LT(b[6].toInt(), a[6].toInt());
  EXPECT_EQ(b[8].toInt(), 0);
}

TEST(VolumePipeSeries, Picture) {
  TRecordedChart f(420, 260, false);
  auto* s = f.Add<TVolumePipeSeries>("Pipe");
  s->FillSampleValues(5);
  s->Marks()->SetVisible(true);
  const QImage image = RenderChart(f.Chart, "volumepipe");
  ASSERT_FALSE(image.isNull());
  const auto& q = *s->Section(0);
  // Inside the first section: its colour in the gradient, not the background.
  EXPECT_NE(image.pixel((q[0].x + q[2].x) / 2, q[1].y + 3) & 0xFFFFFF, 0xFFFFFFu);
}

namespace {
// The series' page, shown with the series as its tag, and its cone-percent edit.
struct TPipePage {
  std::unique_ptr<QWidget> Form;
  TVolumePipeSeriesEditor* Page = nullptr;
  QLineEdit* Edit = nullptr;
  explicit TPipePage(TVolumePipeSeries* s) : Form(KivCreateFormByName(s->GetEditorClass(), nullptr)) {
    Page = dynamic_cast<TVolumePipeSeriesEditor*>(Form.get());
    if (Page == nullptr) return;
    KivSetFormTag(Page, s);
    Page->show();
    Edit = Page->findChild<QLineEdit*>("Edit2");
  }
};
}  // namespace

TEST(VolumePipeSeriesPage, EditsTheSeries) {
  TRecordedChart f;
  TVolumePipeSeries* s = PipeOf(f, {1, 2});
  const TPipePage open(s);
  TVolumePipeSeriesEditor* page = open.Page;
  QLineEdit* edit = open.Edit;
  ASSERT_NE(page, nullptr);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "30");
  EXPECT_TRUE(page->CheckGradient->isChecked());
  EXPECT_EQ(page->CBDirection->currentIndex(), s->Gradient()->Direction() == gdTopBottom ? 0 : 1);
  page->UpDown1->stepBy(3);
  EXPECT_EQ(edit->text(), "45");
  EXPECT_EQ(s->ConePercent(), 45);
  page->CheckGradient->click();
  EXPECT_FALSE(s->Gradient()->Visible());
  page->CBDirection->setCurrentIndex(1);
  page->DirectionChange();
  EXPECT_EQ(s->Gradient()->Direction(), gdRightLeft);
  page->CheckBox1->click();
  EXPECT_EQ(s->Brush()->Color(), clNone);
}

// The cone percent is typed: every change of the text converts it, and a text that is no
// integer raises the conversion error while the series keeps its value. The up-down steps
// the number in the text by 5 within 0..100.
TEST(VolumePipeSeriesPage, ConePercentIsTheTypedInteger) {
  TRecordedChart f;
  TVolumePipeSeries* s = PipeOf(f, {1, 2});
  const TPipePage open(s);
  TVolumePipeSeriesEditor* page = open.Page;
  QLineEdit* edit = open.Edit;
  ASSERT_NE(page, nullptr);
  ASSERT_NE(edit, nullptr);

  const struct {
    const char* Text;
    int Cone;
    const char* Error;
  } typed[] = {
      {"150", 150, nullptr},
      {"-5", -5, nullptr},
      {"45", 45, nullptr},
      {"abc", 45, "'abc' is not a valid integer value"},
      {"12.5", 45, "'12.5' is not a valid integer value"},
      {"", 45, "'' is not a valid integer value"},
  };
  for (const auto& c : typed) {
    SCOPED_TRACE(c.Text);
    {
      QSignalBlocker quiet(edit);
      edit->setText(c.Text);
    }
    try {
      emit edit->textChanged(edit->text());
      EXPECT_EQ(c.Error, nullptr) << "no error raised";
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.Error ? c.Error : "(none)");
    }
    EXPECT_EQ(s->ConePercent(), c.Cone);
  }

  // Typed key by key into the edit, and kept when the edit loses the focus.
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, "150");
  EXPECT_EQ(s->ConePercent(), 150);
  edit->clearFocus();
  EXPECT_EQ(edit->text(), "150");
  EXPECT_EQ(s->ConePercent(), 150);

  const struct {
    const char* From;
    int Steps;
    const char* To;
  } stepped[] = {{"30", 1, "35"}, {"98", 1, "100"}, {"3", -1, "0"}, {"50", -2, "40"}, {"150", -1, "95"}};
  for (const auto& c : stepped) {
    SCOPED_TRACE(c.From);
    edit->setText(c.From);
    page->UpDown1->stepBy(c.Steps);
    EXPECT_EQ(edit->text(), c.To);
    EXPECT_EQ(s->ConePercent(), QString(c.To).toInt());
  }
}
