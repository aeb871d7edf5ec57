// The editor pages of the grid band, nearest point, marks tip and drag marks tools: made from
// the tools' class names, filled from the tool, and writing back what the user changes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <memory>

#include "Controls.h"
#include "KiEngineMarks.h"
#include "KivButtons.h"
#include "KivDragMarksEdit.h"
#include "KivDragMarksTool.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivGradientEditor.h"
#include "KivGridBandTool.h"
#include "KivGridBandToolEdit.h"
#include "KivMarksTipTool.h"
#include "KivMarksTipToolEdit.h"
#include "KivNearestTool.h"
#include "KivNearestToolEditor.h"
#include "KivPenDialog.h"
#include "QtTestEnv.h"
#include "ScopeGuard.h"
#include "ToolsChart.h"
#include "EditorPage.h"

namespace {

QColor PreviewCentre(TDraw3D* preview) {
  std::unique_ptr<TBitmap> bitmap(preview->KivCreateBitmap());
  const QImage image = bitmap->Image();
  return image.pixelColor(image.width() / 2, image.height() / 2);
}
}  // namespace

TEST(GridBandPage, TabsChooseTheBandThatTheControlsEdit) {
  TToolsChart c;
  auto* tool = c.Chart->Tools()->Add<TGridBandTool>();
  tool->SetAxis(c.Chart->BottomAxis());
  tool->Band1()->SetColor(clRed);
  tool->Band1()->SetTransparency(15);
  tool->Band2()->SetColor(clBlue);
  auto page = OpenEditorPage<TGridBandToolEdit>(tool);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->CBAxis->currentIndex(), 3);
  EXPECT_TRUE(page->BPen->isHidden());
  ASSERT_EQ(page->TabControl1->count(), 2);
  EXPECT_EQ(page->TabControl1->tabText(1), "Band 2");
  EXPECT_EQ(page->TabControl1->currentIndex(), 0);
  EXPECT_EQ(page->UpDown1->value(), 15);
  EXPECT_EQ(page->ButtonColor1->LinkedObject(), tool->Band1());
  EXPECT_EQ(PreviewCentre(page->Draw3D1()), QColor(Qt::red));

  page->TabControl1->setCurrentIndex(1);
  EXPECT_EQ(page->Band(), tool->Band2());
  EXPECT_EQ(page->UpDown1->value(), 0);
  EXPECT_EQ(page->ButtonColor1->LinkedObject(), tool->Band2());
  EXPECT_EQ(page->ButtonGradient1->GetGradient(), tool->Band2()->Gradient());
  EXPECT_EQ(PreviewCentre(page->Draw3D1()), QColor(Qt::blue));
  page->UpDown1->setValue(40);
  EXPECT_EQ(tool->Band2()->Transparency(), 40);
  EXPECT_EQ(tool->Band1()->Transparency(), 15);
  // A hidden page's box that steps leaves the band alone.
  page->hide();
  page->UpDown1->setValue(70);
  EXPECT_EQ(tool->Band2()->Transparency(), 40);
  // Shown again, the page opens on the first band.
  page->show();
  EXPECT_EQ(page->UpDown1->value(), 15);
  page->TabControl1->setCurrentIndex(1);
  EXPECT_EQ(page->UpDown1->value(), 40);
  page->UpDown1->setValue(60);
  EXPECT_EQ(tool->Band2()->Transparency(), 60);
  // A visible gradient is what the preview shows instead of the colour.
  tool->Band2()->Gradient()->SetVisible(true);
  page->RepaintPreview();
  ASSERT_NE(page->Draw3D1()->GradientIfAny(), nullptr);
  EXPECT_TRUE(page->Draw3D1()->GradientIfAny()->Visible());
  EXPECT_NE(PreviewCentre(page->Draw3D1()), QColor(Qt::blue));
}

TEST(NearestPage, FillsFromTheToolAndWritesBack) {
  TToolsChart c;
  auto* tool = c.Chart->Tools()->Add<TNearestTool>();
  tool->SetSeries(c.Series);
  auto page = OpenEditorPage<TNearestToolEdit>(tool);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->CBSeries->currentIndex(), 1);
  EXPECT_EQ(page->UDSize->value(), 20);
  EXPECT_EQ(page->CBStyle->currentText(), "Circle");
  EXPECT_TRUE(page->CBFull->isChecked());
  EXPECT_EQ(page->BPen->GetPen(), tool->Pen());
  EXPECT_EQ(page->BLine->GetPen(), tool->LinePen());
  EXPECT_EQ(tool->Size(), 20);  // showing wrote nothing back

  page->UDSize->setValue(35);
  EXPECT_EQ(tool->Size(), 35);
  page->CBStyle->setCurrentIndex(3);
  emit page->CBStyle->activated(3);
  EXPECT_EQ(tool->Style(), hsDiamond);
  page->CBFull->click();
  EXPECT_FALSE(tool->FullRepaint());
}

TEST(MarksTipPage, AllSeriesFirstStyleNamesAndMouseSettings) {
  auto restore = sysutils::ScopeGuard([] {
    SetHintPause(500);
    SetHintHidePause(2500);
  });
  TToolsChart c;
  auto* tool = c.Chart->Tools()->Add<TMarksTipTool>();
  auto page = OpenEditorPage<TMarksTipToolEdit>(tool);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->CBSeries->itemText(0), "(all)");
  EXPECT_EQ(page->CBSeries->currentIndex(), 0);
  ASSERT_EQ(page->CBMarkStyle->count(), 13);
  EXPECT_EQ(page->CBMarkStyle->itemText(0), "Value");
  EXPECT_EQ(page->CBMarkStyle->itemText(12), "Percent Relative");
  EXPECT_EQ(page->CBMarkStyle->currentIndex(), int(smsLabel));
  EXPECT_TRUE(page->MouseActions->button(0)->isChecked());
  EXPECT_EQ(page->UDDelay->value(), 500);
  EXPECT_EQ(page->UDHideDelay->value(), 2500);
  EXPECT_EQ(page->UDDelay->singleStep(), 50);

  page->MouseActions->button(1)->click();
  EXPECT_EQ(tool->MouseAction(), mtmClick);
  page->CBMarkStyle->setCurrentIndex(0);
  emit page->CBMarkStyle->activated(0);
  EXPECT_EQ(tool->Style(), smsValue);
  page->UDDelay->setValue(1000);
  EXPECT_EQ(HintPause(), 1000);
  page->UDHideDelay->setValue(3000);
  EXPECT_EQ(HintHidePause(), 3000);
  // Choosing a series, then "(all)" again.
  page->CBSeries->setCurrentIndex(1);
  page->CBSeriesChange();
  EXPECT_EQ(tool->Series(), c.Series);
  page->CBSeries->setCurrentIndex(0);
  page->CBSeriesChange();
  EXPECT_EQ(tool->Series(), nullptr);
}

TEST(DragMarksPage, ResetWithAllSelectedRestoresEverySeries) {
  TToolsChart c;
  auto* other = new TPointSeries(c.Chart.get());
  c.Chart->AddSeries(other);
  other->AddXY(1, 1);
  for (TChartSeries* s : {static_cast<TChartSeries*>(c.Series), static_cast<TChartSeries*>(other)}) {
    TSeriesMarkPosition p;
    p.BoxWidth = 10;
    p.BoxHeight = 10;
    s->Marks()->Positions().Put(0, p);
    ASSERT_TRUE(s->Marks()->Positions().ExistCustom());
  }
  auto* tool = c.Chart->Tools()->Add<TDragMarksTool>();
  auto page = OpenEditorPage<TDragMarksToolEditor>(tool);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->CBSeries->itemText(0), "(all)");
  EXPECT_EQ(page->CBSeries->currentIndex(), 0);
  EXPECT_EQ(page->Button1->text(), "&Reset positions");
  page->Button1->click();
  EXPECT_FALSE(c.Series->Marks()->Positions().ExistCustom());
  EXPECT_FALSE(other->Marks()->Positions().ExistCustom());
}
