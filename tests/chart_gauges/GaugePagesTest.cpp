// The gauge pages: made from the gauges' editor class names, filled from the gauge, writing
// what the user changes, the markers list with its add, clone and delete commands, and the
// circular page hiding the linear-only buttons.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "GaugeTestEnv.h"
#include "KiEngineAxis.h"
#include "KivBrushDialog.h"
#include "KivEdiAxis.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivGradientEditor.h"
#include "KivNumericGaugeEditor.h"
#include "KivPenDialog.h"
#include "MessageDialog.h"
#include "EditorPage.h"

TEST(GaugePages, NumericPageDrivesValuePaletteFontAndFrame) {
  TGaugeChart g;
  auto* s = g.Add<TNumericGauge>("Numeric");
  s->SetValue(7);
  s->Frame()->SetWidth(12);
  auto page = OpenEditorPage<TNumericGaugeEditor>(s);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->EValue->text(), "7");
  EXPECT_EQ(page->UDWidth->value(), 12);
  EXPECT_TRUE(page->FontButtons->button(dfBar)->isChecked());
  EXPECT_EQ(page->BGradient->GetGradient(), s->Frame()->Brush()->Gradient());
  EXPECT_GT(page->CBPalette->count(), 3);
  EXPECT_EQ(s->Frame()->Width(), 12);  // showing wrote nothing back

  page->EValue->setText("");
  QTest::keyClicks(page->EValue, "12.5");
  EXPECT_EQ(s->GetValue(), 12.5);
  QTest::keyClicks(page->EValue, "x");  // not a number: the value stays
  EXPECT_EQ(s->GetValue(), 12.5);
  page->SpeedButton1->click();
  EXPECT_EQ(s->GetValue(), 13.5);
  EXPECT_EQ(page->EValue->text(), "13.5");
  page->SpeedButton2->click();
  EXPECT_EQ(s->GetValue(), 12.5);

  page->CBPalette->setCurrentIndex(2);
  emit page->CBPalette->activated(2);
  EXPECT_EQ(s->Frame()->OuterBrush()->BackColor(), TColor(0x7D3705));
  page->CBPalette->setCurrentIndex(0);
  emit page->CBPalette->activated(0);
  EXPECT_TRUE(s->GaugePalette().empty());

  page->FontButtons->button(dfDot)->click();
  EXPECT_EQ(s->DigitalFont(), dfDot);
  page->CBFrameVisible->click();
  EXPECT_FALSE(s->Frame()->Visible());
  page->UDWidth->setValue(20);
  EXPECT_EQ(s->Frame()->Width(), 20);

  // Each ring page embeds the brush dialog without its OK panel, with a gradient button on the
  // dialog's panel for extra controls.
  const std::pair<QWidget*, TFrameBrush*> rings[] = {{page->TabSheet4, s->Frame()->OuterBrush()},
                                                     {page->TabSheet5, s->Frame()->MiddleBrush()},
                                                     {page->TabSheet6, s->Frame()->InnerBrush()}};
  for (const auto& [sheet, brush] : rings) {
    auto* dialog = sheet->findChild<TBrushDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->TheBrush, brush);
    EXPECT_TRUE(dialog->PanelOK->isHidden());
    EXPECT_FALSE(dialog->PanelExtra->isHidden());
    auto* gradient = dialog->PanelExtra->findChild<TButtonGradient*>("BGradient");
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->GetGradient(), brush->Gradient());
  }

  // Hidden, the page still sets the frame's visibility, but not its width.
  page->hide();
  page->CBFrameVisible->click();
  EXPECT_TRUE(s->Frame()->Visible());
  page->UDWidth->setValue(9);
  EXPECT_EQ(s->Frame()->Width(), 20);
}

TEST(GaugePages, MarkersPageAddsClonesMovesAndDeletesMarkers) {
  TGaugeChart g;
  auto* s = g.Add<TNumericGauge>("Numeric");
  auto page = OpenEditorPage<TNumericGaugeEditor>(s);
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->MarkersEditor, nullptr);
  TMarkersEditor* markers = page->MarkersEditor;
  EXPECT_EQ(markers->LBTools->count(), 3);
  markers->BAddClick();
  ASSERT_EQ(s->Markers()->Count(), 4);
  EXPECT_EQ(s->Markers()->Get(3)->Text(), "Marker");
  EXPECT_EQ(markers->LBTools->count(), 4);

  markers->LBTools->setCurrentRow(0);
  markers->SBCloneClick();
  ASSERT_EQ(s->Markers()->Count(), 5);
  EXPECT_EQ(s->Markers()->Get(4)->Text(), s->Markers()->Get(0)->Text());
  EXPECT_EQ(s->Markers()->Get(4)->Gauge(), s);
  EXPECT_EQ(g.Chart->Tools()->Count(), 0);

  const ui::TMessageBoxProc saved =
      ui::SetMessageBoxProc([](const ui::TMessageBox&) { return int(ui::mrYes); });
  markers->LBTools->setCurrentRow(4);
  markers->BDeleteClick();
  ui::SetMessageBoxProc(saved);
  EXPECT_EQ(s->Markers()->Count(), 4);
  // The markers move in their list, as tools do in the chart's.
  EXPECT_TRUE(markers->BMoveUp->isVisibleTo(markers));
  EXPECT_TRUE(markers->BMoveDown->isVisibleTo(markers));
  TNumericMarker* second = s->Markers()->Get(1);
  TNumericMarker* third = s->Markers()->Get(2);
  markers->LBTools->setCurrentRow(2);
  markers->BMoveUp->click();
  EXPECT_EQ(s->Markers()->Get(1), third);
  EXPECT_EQ(s->Markers()->Get(2), second);
  EXPECT_EQ(markers->LBTools->currentRow(), 1);
  markers->BMoveDown->click();
  EXPECT_EQ(s->Markers()->Get(1), second);
  EXPECT_EQ(s->Markers()->Get(2), third);
  EXPECT_EQ(g.Chart->Tools()->Count(), 0);
  page->PageControl1->setCurrentWidget(page->TabSheet2);
  TGaugeChart::Keep(page->grab().toImage(), "numeric-page-markers");
  page->PageControl1->setCurrentWidget(page->TabSheet3);
  page->PageControl2->setCurrentWidget(page->TabSheet4);
  TGaugeChart::Keep(page->grab().toImage(), "numeric-page-outer");
}

TEST(GaugePages, LinearPageDrivesScaleAndRanges) {
  TGaugeChart g;
  auto* s = g.Add<TLinearGauge>("Linear");
  auto page = OpenEditorPage<TLinearGaugeEditor>(s);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->PageControl1->isTabVisible(page->PageControl1->indexOf(page->TabSheet2)));
  EXPECT_FALSE(page->RGFont->isVisibleTo(page.get()));
  EXPECT_EQ(page->EMax->text(), "100");
  EXPECT_EQ(page->UDEndGreen->value(), 40);
  EXPECT_EQ(page->UDStartRed->value(), 80);
  EXPECT_EQ(page->UDTicks->value(), 10);
  EXPECT_EQ(page->BAxis->GetPen(), s->Axis()->Axis());
  ASSERT_NE(page->AxisEditor, nullptr);
  EXPECT_EQ(page->AxisEditor->ETitle->text(), "Axis Title %");
  EXPECT_TRUE(page->BLinearHand->isVisibleTo(page.get()));

  page->EMax->setText("");
  QTest::keyClicks(page->EMax, "250");
  EXPECT_EQ(s->Maximum(), 250);
  page->UDEndGreen->setValue(55);
  EXPECT_EQ(s->GreenLine()->EndValue(), 55);
  page->CBRedVisible->click();
  EXPECT_FALSE(s->RedLine()->Visible());
  page->UDTicks->setValue(14);
  EXPECT_EQ(s->Ticks()->VertSize(), 14);
  // The box and the ticks agree: no 0 in the box while the ticks keep 1.
  page->UDTicks->setValue(1);
  page->UDTicks->setValue(0);
  EXPECT_EQ(page->UDTicks->value(), s->Ticks()->VertSize());
  EXPECT_EQ(s->Ticks()->VertSize(), 1);
  page->UDMinorCount->setValue(4);
  EXPECT_EQ(s->Axis()->MinorTickCount(), 4);
  page->CBLabels->click();
  EXPECT_FALSE(s->Axis()->Labels());
  page->PageControl1->setCurrentWidget(page->TabAxis);
  page->PageControl3->setCurrentWidget(page->TabTitle);
  TGaugeChart::Keep(page->grab().toImage(), "linear-page-title");
  QTest::keyClicks(page->EFormat, "0");
  EXPECT_EQ(s->ValueFormat(), page->EFormat->text());
}

// The scale's "Ticks" tab: the tick distance and the minor tick size are boxes without a caption;
// only the maximum and minimum are labelled. Both boxes still write into the gauge.
TEST(GaugePages, LinearTicksTabLabelsOnlyMaximumAndMinimum) {
  TGaugeChart g;
  auto* s = g.Add<TLinearGauge>("Linear");
  auto page = OpenEditorPage<TLinearGaugeEditor>(s);
  ASSERT_NE(page, nullptr);
  page->PageControl1->setCurrentWidget(page->TabAxis);
  page->PageControl3->setCurrentWidget(page->TabSheet7);
  QStringList captions;
  for (const QLabel* label : page->TabSheet7->findChildren<QLabel*>())
    if (!label->isHidden()) captions << label->text();
  captions.sort();
  EXPECT_EQ(captions, (QStringList{"M&aximum:", "M&inimum:"}));
  for (QWidget* box : {static_cast<QWidget*>(page->UDTicksDist), static_cast<QWidget*>(page->UDMinorSize)})
    EXPECT_TRUE(box->isVisibleTo(page.get())) << box->objectName().toStdString();
  page->UDTicksDist->setValue(7);
  EXPECT_EQ(s->MinorTickDistance(), 7);
  page->UDMinorSize->setValue(3);
  EXPECT_EQ(s->MinorTicks()->VertSize(), 3);
  EXPECT_EQ(s->MinorTicks()->HorizSize(), 3);
  TGaugeChart::Keep(page->grab().toImage(), "linear-page-ticks");
}

TEST(GaugePages, CircularPageAddsDialControlsAndHidesLinearButtons) {
  TGaugeChart g;
  auto* s = g.Add<TCircularGauge>("Dial");
  s->SetRotAngle(44.6);
  auto page = OpenEditorPage<TCircularGaugeEditor>(s);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->UDTotalAngle->value(), 300);
  EXPECT_EQ(page->UDRotAngle->value(), 45);
  EXPECT_EQ(page->UDHandDist->value(), 30);
  EXPECT_EQ(page->UDHandOff->value(), 80);
  EXPECT_TRUE(page->CBLabelsInside->isChecked());
  // The one-shot timer hides the linear gauge's buttons; a loaded machine may be late.
  for (int i = 0; i < 500 && page->Timer1->isActive(); ++i) QTest::qWait(10);
  EXPECT_FALSE(page->BLinearHand->isVisibleTo(page.get()));
  EXPECT_FALSE(page->BValueArea->isVisibleTo(page.get()));
  EXPECT_FALSE(page->BMaxIndicator->isVisibleTo(page.get()));

  page->UDTotalAngle->setValue(240);
  EXPECT_EQ(s->TotalAngle(), 240);
  page->UDHandDist->setValue(5);
  EXPECT_EQ(s->Hand()->Distance(), 5);
  page->CBRotateLabels->click();
  EXPECT_FALSE(s->RotateLabels());
  page->CBCircled->click();
  EXPECT_FALSE(s->Circled());
  TGaugeChart::Keep(page->grab().toImage(), "circular-page");
  // A hidden page writes nothing to the gauge.
  page->hide();
  page->UDTotalAngle->setValue(200);
  EXPECT_EQ(s->TotalAngle(), 240);
}
