// The polar series page made by the class name the series answer: filled from the series,
// the angle increment only for free angles, numbers typed into the increments, the label
// switches; and a polar and a radar chart drawn to pictures.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "EditorPage.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPolarEditor.h"
#include "PolarChart.h"

namespace {
std::unique_ptr<TPolarSeriesEditor> Open(TChartSeries* series) {
  std::unique_ptr<TPolarSeriesEditor> page = OpenEditorPage<TPolarSeriesEditor>(series);
  if (!page) return nullptr;
  // Let the one-shot timer place the angle controls (a loaded machine may be late).
  for (int i = 0; i < 500 && page->Timer1->isActive(); ++i) QTest::qWait(10);
  return page;
}

void Type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}
}  // namespace

TEST(PolarSeriesPage, AngleIncrementOnlyForFreeAngles) {
  TPolarChart c;
  auto* polar = c.Add<TPolarSeries>("Polar");
  auto* bars = c.Add<TPolarBarSeries>("Bars");
  auto* radar = c.Add<TRadarSeries>("Radar");
  for (auto [series, shown] : {std::pair<TChartSeries*, bool>{polar, true}, {bars, true}, {radar, false}}) {
    SCOPED_TRACE(series->Name());
    auto page = Open(series);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->Timer1->isActive());
    EXPECT_EQ(page->SEAngleInc->isVisible(), shown);
    EXPECT_EQ(page->LAngleInc->isVisible(), shown);
    EXPECT_TRUE(page->SERadiusInc->isVisible());
  }
}

TEST(PolarSeriesPage, FillsFromTheSeriesAndWritesWhatIsTyped) {
  TPolarChart c;
  auto* s = c.Add<TPolarSeries>("Polar");
  s->AddPolar(10, 20);
  s->SetTreatNulls(tnSkip);
  s->SetTransparency(35);
  s->SetLabelsMargin(-15);
  s->SetCloseCircle(false);
  c.Chart->LeftAxis()->SetDesiredIncrement(20);
  c.Chart->BottomAxis()->SetDesiredIncrement(45);
  auto page = Open(s);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->SEAngleInc->text(), "45");
  EXPECT_EQ(page->SERadiusInc->text(), "20");
  EXPECT_EQ(page->CBNulls->currentIndex(), int(tnSkip));
  EXPECT_EQ(page->UDTransp->value(), 35);
  EXPECT_EQ(page->UDMargin->value(), -15);
  // Each edit and its up-down are one spin box, named by the up-down, its edit by the edit.
  EXPECT_TRUE(page->findChildren<QSpinBox*>("UDTransp").contains(page->UDTransp));
  EXPECT_TRUE(page->findChildren<QSpinBox*>("UDMargin").contains(page->UDMargin));
  EXPECT_NE(page->UDTransp->findChild<QLineEdit*>("Edit1"), nullptr);
  EXPECT_NE(page->UDMargin->findChild<QLineEdit*>("EMargin"), nullptr);
  EXPECT_FALSE(page->CBClose->isChecked());
  // Showing wrote nothing back.
  EXPECT_EQ(s->TreatNulls(), tnSkip);
  EXPECT_EQ(s->LabelsMargin(), -15);
  // The round series page and the point page came as further tabs of the series form, or
  // here, unembedded, as pages of their own: either way they are made once.
  page->hide();
  page->show();

  Type(page->SERadiusInc, "abc");
  EXPECT_DOUBLE_EQ(c.Chart->LeftAxis()->Increment(), 20);
  Type(page->SERadiusInc, "12.5");
  EXPECT_DOUBLE_EQ(c.Chart->LeftAxis()->Increment(), 12.5);
  Type(page->SEAngleInc, "30");
  EXPECT_DOUBLE_EQ(s->AngleIncrement(), 30);
  EXPECT_DOUBLE_EQ(c.Chart->BottomAxis()->Increment(), 30);

  page->UDMargin->setValue(40);
  EXPECT_EQ(s->LabelsMargin(), 40);
  page->UDTransp->setValue(50);
  EXPECT_EQ(s->Transparency(), 50);
  page->CBNulls->setCurrentIndex(tnDontPaint);
  page->NullsChange();
  EXPECT_EQ(s->TreatNulls(), tnDontPaint);
  page->CBClose->click();
  EXPECT_TRUE(s->CloseCircle());
  page->CBColorEach->click();
  EXPECT_TRUE(s->ColorEachPoint());
}

// A page that is not showing leaves the series alone when its numbers change.
TEST(PolarSeriesPage, HiddenPageWritesNoNumbers) {
  TPolarChart c;
  auto* s = c.Add<TPolarSeries>("Polar");
  s->AddPolar(10, 20);
  s->SetTransparency(35);
  s->SetLabelsMargin(-15);
  c.Chart->LeftAxis()->SetDesiredIncrement(20);
  c.Chart->BottomAxis()->SetDesiredIncrement(45);
  auto page = Open(s);
  ASSERT_NE(page, nullptr);
  page->hide();
  page->UDTransp->setValue(50);
  page->UDMargin->setValue(40);
  page->SEAngleInc->setText("30");
  page->AngleIncChange();
  page->SERadiusInc->setText("12.5");
  page->RadiusIncChange();
  EXPECT_EQ(s->Transparency(), 35);
  EXPECT_EQ(s->LabelsMargin(), -15);
  EXPECT_DOUBLE_EQ(s->AngleIncrement(), 45);
  EXPECT_DOUBLE_EQ(c.Chart->LeftAxis()->Increment(), 20);

  // Shown again (and filled from the series), the page writes.
  page->show();
  page->UDTransp->setValue(55);
  page->UDMargin->setValue(45);
  page->SEAngleInc->setText("30");
  page->AngleIncChange();
  page->SERadiusInc->setText("12.5");
  page->RadiusIncChange();
  EXPECT_EQ(s->Transparency(), 55);
  EXPECT_EQ(s->LabelsMargin(), 45);
  EXPECT_DOUBLE_EQ(s->AngleIncrement(), 30);
  EXPECT_DOUBLE_EQ(c.Chart->LeftAxis()->Increment(), 12.5);
}

TEST(PolarSeriesPage, VisibleSwitchGreysRotatedAndClockWiseOnly) {
  TPolarChart c;
  auto* s = c.Add<TPolarSeries>("Polar");
  s->SetCircleLabels(true);
  auto page = Open(s);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->CBAngleLabels->isChecked());
  EXPECT_TRUE(page->CBLabelsRot->isEnabled());

  page->CBAngleLabels->click();
  EXPECT_FALSE(s->CircleLabels());
  EXPECT_FALSE(page->CBLabelsRot->isEnabled());
  EXPECT_FALSE(page->CBClockWise->isEnabled());
  EXPECT_TRUE(page->CBInside->isEnabled());

  page->CBInside->click();
  EXPECT_TRUE(s->CircleLabelsInside());
  page->CBAngleLabels->click();
  page->CBLabelsRot->click();
  page->CBClockWise->click();
  EXPECT_TRUE(s->CircleLabels());
  EXPECT_TRUE(s->CircleLabelsRotated());
  EXPECT_TRUE(s->ClockWiseLabels());
}

TEST(PolarPictures, PolarAndRadarChartsDraw) {
  struct Chart {
    std::unique_ptr<TComponent> Form = std::make_unique<TComponent>(nullptr);
    TChart* C = new TChart(Form.get());
    Chart() {
      C->SetBounds(0, 0, 420, 360);
      C->SetColor(clWhite);
      C->SetView3D(false);
    }
  };

  Chart polar;
  auto* p = new TPolarSeries(polar.Form.get());
  polar.C->AddSeries(p);
  p->SetCircled(true);
  p->SetCircleLabels(true);
  p->Brush()->SetStyle(bsSolid);
  p->SetTransparency(60);
  p->SetSeriesColor(clBlue);
  polar.C->BottomAxis()->SetDesiredIncrement(30);
  polar.C->LeftAxis()->SetMinMax(0, 100);
  for (int a = 0; a < 360; a += 30) p->AddPolar(a, 40 + (a * 7) % 55);
  auto* bars = new TPolarBarSeries(polar.Form.get());
  polar.C->AddSeries(bars);
  bars->SetSeriesColor(clRed);
  bars->Pointer()->SetVisible(false);
  for (int a = 15; a < 360; a += 60) bars->AddPolar(a, 80);
  const QImage polarImage = RenderChart(polar.C);
  KeepPicture(polarImage, "polar");

  Chart radar;
  auto* r = new TRadarSeries(radar.Form.get());
  radar.C->AddSeries(r);
  r->SetCircled(true);
  r->SetCircleLabels(true);
  r->Brush()->SetStyle(bsSolid);
  r->SetTransparency(50);
  r->SetSeriesColor(clGreen);
  const double values[] = {80, 45, 95, 60, 30, 70};
  const char* names[] = {"Speed", "Range", "Power", "Comfort", "Price", "Safety"};
  for (int i = 0; i < 6; ++i) r->Add(values[i], names[i]);
  const QImage radarImage = RenderChart(radar.C);
  KeepPicture(radarImage, "radar");

  // The transparent fills show: many pixels take the series' colour mixed with white.
  auto count = [](const QImage& image, auto tinted) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (tinted(image.pixelColor(x, y))) ++n;
    return n;
  };
  EXPECT_GT(count(polarImage, [](QColor c) { return c.blue() > 200 && c.red() < 200 && c.red() > 60; }), 3000);
  EXPECT_GT(count(radarImage, [](QColor c) { return c.green() > 100 && c.red() < 200 && c.red() > 60 && c.blue() < 200; }),
            3000);
  // The radar's first spoke goes straight up from the centre to its corner.
  EXPECT_EQ(r->CalcXPos(0), r->CentreX);
  EXPECT_LT(r->CalcYPos(0), r->CentreY);
}
