// The editor pages of the colour line and band: made from the tools' class names, filled from
// the tool, and writing back what the user types or ticks.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "ToolsChart.h"
#include "KivColorTools.h"
#include "KivColorToolsEdit.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivStore.h"
#include "QtTestEnv.h"
#include "EditorPage.h"

namespace {

void Type(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}
}  // namespace

TEST(ColorLinePage, FillsFromTheToolAndTypingSwitchesToCustom) {
  TToolsChart c;
  auto* line = c.Chart->Tools()->Add<TColorLineTool>();
  line->SetAxis(c.Chart->LeftAxis());
  line->SetValue(25);
  line->SetStyle(clMaximum);
  line->SetDraw3D(false);
  auto page = OpenEditorPage<TColorLineToolEditor>(line);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->CBAxis->currentIndex(), 0);
  EXPECT_EQ(page->CBStyle->currentText(), "Axis Maximum");
  EXPECT_FALSE(page->EValue->isEnabled());
  EXPECT_EQ(page->EValue->text(), "25");
  EXPECT_FALSE(page->CBDraw3D->isChecked());
  // Showing the page wrote nothing back.
  EXPECT_EQ(line->Style(), clMaximum);

  page->CBStyle->setCurrentIndex(0);
  page->CBStyleChange();
  EXPECT_EQ(line->Style(), clCustom);
  EXPECT_TRUE(page->EValue->isEnabled());
  Type(page->EValue, "abc");
  EXPECT_DOUBLE_EQ(line->Value(), 25);
  // Text that is no number neither moves the line nor takes it off the axis' centre.
  line->SetStyle(clCenter);
  page->EValue->setText("12x");
  page->EValueChange();
  EXPECT_EQ(line->Style(), clCenter);
  line->SetStyle(clMinimum);
  Type(page->EValue, "17");
  EXPECT_DOUBLE_EQ(line->Value(), 17);
  EXPECT_EQ(line->Style(), clCustom);
  EXPECT_EQ(page->CBStyle->currentIndex(), 0);

  page->CBDrawBehind->click();
  EXPECT_TRUE(line->DrawBehind());
  page->CBAllowDrag->click();
  EXPECT_FALSE(line->AllowDrag());
}

TEST(ColorBandPage, EdgeBoxesShareOneFlagAndValuesKeepOnBadText) {
  TToolsChart c;
  auto* band = c.Chart->Tools()->Add<TColorBandTool>();
  band->SetAxis(c.Chart->BottomAxis());
  band->SetStartValue(10);
  band->SetEndValue(30);
  band->SetTransparency(20);
  auto page = OpenEditorPage<TColorBandToolEditor>(band);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->EStart->text(), "10");
  EXPECT_EQ(page->EEnd->text(), "30");
  EXPECT_EQ(page->ETrans->value(), 20);
  EXPECT_TRUE(page->CBDrawBehind->isChecked());
  EXPECT_FALSE(page->CBStart->isChecked());

  page->CBStartActive->click();
  EXPECT_TRUE(band->ResizeStart());
  EXPECT_TRUE(page->CBStart->isChecked());
  page->CBStart->click();
  EXPECT_FALSE(band->ResizeStart());
  EXPECT_FALSE(page->CBStartActive->isChecked());
  page->CBEnd->click();
  EXPECT_TRUE(band->ResizeEnd());
  EXPECT_TRUE(page->CBEndActive->isChecked());

  Type(page->EStart, "x1");
  EXPECT_DOUBLE_EQ(band->StartValue(), 10);
  Type(page->EEnd, "55");
  EXPECT_DOUBLE_EQ(band->EndValue(), 55);
  page->ETrans->setValue(60);
  EXPECT_EQ(band->Transparency(), 60);
  page->CBBeforeAxes->click();
  EXPECT_TRUE(band->DrawBehindAxes());
  // Opening the page does not make the band store an empty picture.
  TStringStream stream;
  SaveChartToStream(c.Chart.get(), stream, false, true);
  EXPECT_NE(stream.DataString().find("TColorBandTool"), std::string::npos);
  EXPECT_EQ(stream.DataString().find("Picture"), std::string::npos);
}
