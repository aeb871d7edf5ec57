// The candle and volume pages: made from the series' editor class names, filled from the
// series, enabling what the style uses, and writing what the user clicks or types.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "EditorPage.h"
#include "OhlcTestEnv.h"
#include "CandleCh.h"
#include "KivCandlEdi.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "KivVolEd.h"

namespace {
template <class Page>
std::unique_ptr<Page> Open(TChartSeries* series) {
  return OpenEditorPage<Page>(series);
}
}  // namespace

TEST(CandlePage, FillsFromTheSeriesAndEnablesByStyle) {
  TChartOnForm f;
  auto* s = f.Add<TDarvasSeries>("Darvas");  // the Darvas series uses the candle page
  s->SetCandleStyle(csCandleBar);
  s->SetCandleWidth(9);
  s->SetColorStyle(cssRelativeToClose);
  auto page = Open<TCandleEditor>(s);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->StyleButtons->button(csCandleBar)->isChecked());
  EXPECT_EQ(page->UDWidth->value(), 9);
  EXPECT_EQ(page->UDWidth->objectName(), "UDWidth");
  auto* edit = page->findChild<QLineEdit*>("SEWidth");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "9");
  EXPECT_EQ(page->CBColorStyle->currentIndex(), 1);
  EXPECT_EQ(page->Button1->GetPen(), s->CandlePen());
  EXPECT_EQ(page->BHighLow->GetPen(), s->HighLowPen());
  EXPECT_EQ(page->BUpGradient->GetGradient(), s->UpCloseGradient());
  EXPECT_EQ(page->BDownGradient->GetGradient(), s->DownCloseGradient());
  // Bars: ticks on, no solid bodies, the border pen's colour is the candle's.
  EXPECT_TRUE(page->CBShowOpen->isEnabled());
  EXPECT_FALSE(page->CBDraw3D->isEnabled());
  EXPECT_TRUE(page->Button1->HideColor);
  // Showing the page wrote nothing back.
  EXPECT_EQ(s->CandleWidth(), 9);
  TChartOnForm::Keep(page->grab().toImage(), "candle-page-options");
  page->PageControl1->setCurrentWidget(page->TabColors);
  TChartOnForm::Keep(page->grab().toImage(), "candle-page-colors");

  struct Case {
    TCandleStyle Style;
    bool Ticks, Solid, Width, HideColor;
  };
  const Case cases[] = {
      {csCandleStick, false, true, true, false},
      {csOpenClose, false, true, true, false},
      {csLine, false, false, false, true},
      {csCandleBar, true, false, true, true},
  };
  for (const Case& c : cases) {
    page->StyleButtons->button(c.Style)->click();
    EXPECT_EQ(s->CandleStyle(), c.Style);
    EXPECT_EQ(page->CBShowClose->isEnabled(), c.Ticks) << int(c.Style);
    EXPECT_EQ(page->CBDark3D->isEnabled(), c.Solid) << int(c.Style);
    EXPECT_EQ(page->UDWidth->isEnabled(), c.Width) << int(c.Style);
    EXPECT_EQ(page->Button1->HideColor, c.HideColor) << int(c.Style);
  }

  page->CBShowOpen->click();
  EXPECT_FALSE(s->ShowOpenTick());
  page->StyleButtons->button(csCandleStick)->click();
  page->CBDraw3D->click();
  EXPECT_TRUE(s->Draw3D());
  page->CBDark3D->click();
  EXPECT_FALSE(s->Dark3D());
  page->UDWidth->setValue(14);
  EXPECT_EQ(s->CandleWidth(), 14);
  page->CBColorStyle->setCurrentIndex(0);
  emit page->CBColorStyle->activated(0);
  EXPECT_EQ(s->ColorStyle(), cssRelativeToOpen);
}

TEST(VolumePage, OriginAndColourEach) {
  TChartOnForm f;
  auto* v = f.Add<TVolumeSeries>("Volume");
  v->SetYOrigin(2.5);
  auto page = Open<TVolumeSeriesEditor>(v);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ThePen, v->LinePen());
  EXPECT_FALSE(page->CBUseOrigin->isChecked());
  EXPECT_FALSE(page->EOrigin->isEnabled());
  EXPECT_EQ(page->EOrigin->text(), "2.5");
  EXPECT_TRUE(page->BColor->isEnabled());
  TChartOnForm::Keep(page->grab().toImage(), "volume-page");
  // The colour-each box stands at top 102 beside the style list, on no other control, at the
  // page's own size and when a host makes it larger.
  for (const QSize size : {page->size(), QSize(420, 360)}) {
    page->resize(size);
    QApplication::processEvents();
    const QRect box = page->CBColorEach->geometry();
    EXPECT_EQ(box.top(), 102);
    EXPECT_LE(box.right(), page->width());
    for (QWidget* other : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (other != page->CBColorEach && other->isVisible()) {
        EXPECT_FALSE(other->geometry().intersects(box)) << other->objectName().toStdString();
      }
  }

  page->CBColorEach->click();
  EXPECT_TRUE(v->ColorEachPoint());
  EXPECT_FALSE(page->BColor->isEnabled());

  page->CBUseOrigin->click();
  EXPECT_TRUE(v->UseYOrigin());
  ASSERT_TRUE(page->EOrigin->isEnabled());
  page->EOrigin->selectAll();
  QTest::keyClicks(page->EOrigin, "x7");
  EXPECT_EQ(v->YOrigin(), 2.5);  // not a number: the origin stays
  page->EOrigin->selectAll();
  QTest::keyClicks(page->EOrigin, "-4");
  EXPECT_EQ(v->YOrigin(), -4);
}
