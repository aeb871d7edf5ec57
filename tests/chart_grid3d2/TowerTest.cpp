// The tower series: cell geometry, origin, hidden points, hit tests, the shapes, the gallery
// and the page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "Graphics.h"
#include "Grid3D2TestEnv.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivTower.h"
#include "KivTowerEdit.h"

TEST(TowerSeries, WidthPercentSpacesTheTowers) {
  TChartOnForm f(420, 320);
  f.Chart->SetView3D(false);
  auto* s = f.Add<TTowerSeries>("Towers");
  FillGrid(s, 4, 1);
  FixAxes(f.Chart, 0, 8, 0, 50);
  f.Render();
  const int unit = f.Chart->BottomAxis()->CalcPosValue(2) - f.Chart->BottomAxis()->CalcPosValue(1);
  EXPECT_EQ(s->CalcCell(0).Rect.Right, s->CalcCell(1).Rect.Left);
  s->SetPercentWidth(50);
  const TTowerSeries::TTowerCell a = s->CalcCell(0), b = s->CalcCell(1);
  EXPECT_NEAR(b.Rect.Left - a.Rect.Right, unit / 2, 1);
  EXPECT_NEAR(a.Rect.Right - a.Rect.Left, unit / 2, 1);
  // The extents leave half a unit round the outer towers.
  EXPECT_EQ(s->MinXValue(), 0.5);
  EXPECT_EQ(s->MaxXValue(), 4.5);
  EXPECT_EQ(s->MinZValue(), 0.5);
  EXPECT_EQ(s->MaxZValue(), 1.5);
}

TEST(TowerSeries, OriginAboveAPointHangsTheTowerDown) {
  TChartOnForm f(420, 320);
  f.Chart->SetView3D(false);
  auto* s = f.Add<TTowerSeries>("Towers");
  s->AddXYZ(1, 10, 1);
  s->AddXYZ(2, 30, 1);
  FixAxes(f.Chart, 0, 3, 0, 40);
  f.Render();
  const int y10 = f.Chart->LeftAxis()->CalcPosValue(10), y20 = f.Chart->LeftAxis()->CalcPosValue(20),
            y30 = f.Chart->LeftAxis()->CalcPosValue(30);
  // Without an origin towers stand on the lowest value.
  TTowerSeries::TTowerCell c = s->CalcCell(1);
  EXPECT_EQ(c.BaseY, y10);
  EXPECT_EQ(c.TopY, y30);
  s->SetUseOrigin(true);
  s->SetOrigin(20);
  c = s->CalcCell(0);
  EXPECT_EQ(c.TopY, y10);
  EXPECT_EQ(c.BaseY, y20);
  EXPECT_EQ(c.Rect.Top, y20);  // hanging: the origin is the upper edge
  EXPECT_EQ(c.Rect.Bottom, y10);
  c = s->CalcCell(1);
  EXPECT_EQ(c.Rect.Top, y30);
  EXPECT_EQ(c.Rect.Bottom, y20);
}

TEST(TowerSeries, HiddenPointsAreNeitherDrawnNorClicked) {
  TChartOnForm f(420, 320);
  f.Chart->SetView3D(true);
  f.Chart->View3DOptions()->SetOrthogonal(true);
  auto* s = f.Add<TTowerSeries>("Towers");
  FillGrid(s, 3, 2);
  TKivRecordingCanvas* all = RecordSeries(f, s);
  const int perTower = all->Count("Polygon(") / 6;
  ASSERT_GT(perTower, 0);
  // A tower that hides nothing else: the front row, right end.
  const int hidden = 2;
  auto centre = [&](int index) {
    const TTowerSeries::TTowerCell c = s->CalcCell(index);
    return f.Chart->Canvas()->Calculate3DPosition((c.Rect.Left + c.Rect.Right) / 2,
                                                  (c.Rect.Top + c.Rect.Bottom) / 2, c.Z0);
  };
  TPoint p = centre(hidden);
  EXPECT_EQ(s->Clicked(p.x, p.y), hidden);
  s->OnGetColor = [](TChartSeries*, int index, TColor& color) {
    if (index == hidden) color = clNone;
  };
  TKivRecordingCanvas* holed = RecordSeries(f, s);
  EXPECT_EQ(holed->Count("Polygon("), 5 * perTower);
  p = centre(hidden);
  EXPECT_NE(s->Clicked(p.x, p.y), hidden);
  EXPECT_EQ(s->Clicked(-100, -100), -1);
}

TEST(TowerSeries, EveryStyleDraws) {
  TChartOnForm f(420, 320);
  f.Chart->SetView3D(true);
  f.Chart->View3DOptions()->SetOrthogonal(false);
  f.Chart->View3DOptions()->SetRotation(335);
  f.Chart->View3DOptions()->SetElevation(340);
  f.Chart->View3DOptions()->SetPerspective(30);
  f.Chart->SetChart3DPercent(100);
  f.Chart->View3DOptions()->SetZoom(65);
  f.Chart->Legend()->SetVisible(false);
  auto* s = f.Add<TTowerSeries>("Towers");
  FillGrid(s, 4, 3);
  std::vector<QImage> images;
  for (int style = tsCube; style <= tsSlantCube; ++style) {
    s->SetTowerStyle(TTowerStyle(style));
    images.push_back(f.Render());
    TChartOnForm::Keep(images.back(), ("tower-" + std::to_string(style)).c_str());
  }
  // Each shape looks different from every other.
  for (size_t a = 0; a < images.size(); ++a)
    for (size_t b = a + 1; b < images.size(); ++b) EXPECT_NE(images[a], images[b]) << a << " " << b;
  // A slanted cube is a four-sided cylinder; the canvas' side count is restored.
  EXPECT_EQ(KivNumCylinderSides, 16);
  // Every tower is drawn, the flat one at the lowest value too (an arrow of no length aside).
  s->SetTowerStyle(tsCube);
  EXPECT_GE(RecordSeries(f, s)->Log.size(), 12);
}

TEST(TowerSeries, GalleryCopiesAndPage) {
  TChartOnForm f;
  auto* s = f.Add<TTowerSeries>("Towers");
  EXPECT_EQ(s->CreateSubGallery().mid(2),
            (QStringList{"No Border", "Single Color", "Marks", "Hollow", "Rectangle", "Cover", "Circle",
                         "Arrow", "Cone", "Pyramid"}));
  struct Case {
    int Index;
    TTowerStyle Style;
  } styles[] = {{6, tsRectangle}, {7, tsCover}, {8, tsCylinder}, {9, tsArrow}, {10, tsCone}, {11, tsPyramid}};
  for (const Case& c : styles) {
    s->SetSubGallery(c.Index);
    EXPECT_EQ(s->TowerStyle(), c.Style) << c.Index;
  }
  s->SetSubGallery(5);
  EXPECT_EQ(s->Brush()->Style(), bsClear);
  s->SetUsePalette(true);
  s->SetSubGallery(3);
  EXPECT_FALSE(s->UsePalette());
  s->PrepareForGallery(true);
  EXPECT_EQ(s->Count(), 25);

  s->SetOrigin(2.5);
  s->SetUseOrigin(true);
  s->SetPercentDepth(60);
  s->SetDark3D(false);
  auto* copy = f.Add<TTowerSeries>("Copy");
  copy->Assign(s);
  EXPECT_EQ(copy->Origin(), 2.5);
  EXPECT_TRUE(copy->UseOrigin());
  EXPECT_EQ(copy->PercentDepth(), 60);
  EXPECT_FALSE(copy->Dark3D());
  EXPECT_EQ(copy->TowerStyle(), tsPyramid);

  TFormKivSeries form;
  std::unique_ptr<QWidget> w(KivCreateFormByName(s->GetEditorClass(), &form));
  auto* page = dynamic_cast<TTowerSeriesEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, s);
  page->show();
  ASSERT_NE(page->Grid3DForm(), nullptr);
  EXPECT_EQ(page->CBStyle->currentIndex(), int(tsPyramid));
  EXPECT_EQ(page->Edit1->value(), 60);
  page->CBStyle->setCurrentIndex(int(tsSlantCube));
  EXPECT_EQ(s->TowerStyle(), tsSlantCube);
  page->EOrigin->setText("7.5");
  EXPECT_EQ(s->Origin(), 7.5);
  page->EOrigin->setText("7.5x");  // not a number: the origin stays
  EXPECT_EQ(s->Origin(), 7.5);
  page->Edit2->setValue(40);
  EXPECT_EQ(s->PercentWidth(), 40);
  page->CBDark3D->click();
  EXPECT_TRUE(s->Dark3D());
  w.reset();
}
