// The legend-symbol and margins pages, and the gradient editor's direction charts.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "KivButtons.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivGalleryPanel.h"
#include "KivGradientEditor.h"
#include "KivLegendSymbolEditor.h"
#include "KivMarginsEditor.h"
#include "KivPenDialog.h"
#include "KivShadowEditor.h"
#include "TabFixture.h"

namespace {

// ---------------------------------------------------------------- legend symbol

TEST(SymbolEditor, ControlsWriteTheSymbolOfTheTag) {
  ChartFixture f;
  TLegendSymbol* symbol = f.Chart->Legend()->Symbol();
  std::unique_ptr<QWidget> form(KivCreateFormByName("TSymbolEditor", nullptr));
  auto* page = dynamic_cast<TSymbolEditor*>(form.get());
  ASSERT_NE(page, nullptr) << "found by its class name";
  KivSetFormTag(page, symbol);
  ShowPage(page);
  ASSERT_EQ(page->Symbol(), symbol);

  page->SEWidth->setValue(35);
  EXPECT_EQ(symbol->Width(), 35);
  Choose(page->CBWidthUnits, 1);
  EXPECT_EQ(symbol->WidthUnits(), lcsPixels);
  Choose(page->CBPosition, 1);
  EXPECT_EQ(symbol->Position(), spRight);
  page->CBContinuous->click();
  EXPECT_TRUE(symbol->Continuous());
  page->CBVisible->click();
  EXPECT_FALSE(symbol->Visible());
  EXPECT_EQ(page->BBorder->GetPen(), symbol->Pen());
  EXPECT_EQ(page->BGradient->GetGradient(), symbol->Gradient());
  EXPECT_TRUE(page->BGradient->HideEnd);
}

TEST(SymbolEditor, SquaredAndDefaultBorderDisableTheirControls) {
  ChartFixture f;
  TLegendSymbol* symbol = f.Chart->Legend()->Symbol();
  TSymbolEditor page;
  page.RefreshSymbol(symbol);
  ShowPage(&page);
  EXPECT_TRUE(page.SEWidth->isEnabled());
  page.CBSquared->click();
  EXPECT_TRUE(symbol->Squared());
  EXPECT_FALSE(page.SEWidth->isEnabled());
  ASSERT_TRUE(symbol->DefaultPen());
  EXPECT_FALSE(page.BBorder->isEnabled());
  page.CBDefaultPen->click();
  EXPECT_FALSE(symbol->DefaultPen());
  EXPECT_TRUE(page.BBorder->isEnabled());

  // Loading another symbol sets the same states.
  TLegendSymbol other;
  page.RefreshSymbol(&other);
  EXPECT_TRUE(page.SEWidth->isEnabled());
  EXPECT_FALSE(page.BBorder->isEnabled());
}

TEST(SymbolEditor, ShadowOpensTheShadowEditorOnTheSymbolsShadow) {
  TLegendSymbol symbol;
  TSymbolEditor page;
  page.RefreshSymbol(&symbol);
  ModalAnswer answer([&](QDialog* d) {
    auto* editor = dynamic_cast<TKivShadowEditor*>(d);
    EXPECT_NE(editor, nullptr);
    if (editor) { EXPECT_EQ(editor->Shadow(), symbol.Shadow()); }
    return int(QDialog::Accepted);
  });
  page.BShadow->click();
  EXPECT_EQ(answer.Calls, 1);
}

// ---------------------------------------------------------------- margins

TEST(MarginsEditor, UnitsAndSidesWhileShowing) {
  TMargins margins;
  std::unique_ptr<QWidget> form(KivCreateFormByName("TMarginsEditor", nullptr));
  auto* page = dynamic_cast<TMarginsEditor*>(form.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, &margins);
  // Not shown yet: the edits write nothing.
  page->RefreshControls(&margins);
  page->SELeft->setValue(77);
  EXPECT_EQ(margins.Left(), 10);

  ShowPage(page);
  EXPECT_EQ(page->SELeft->value(), 10) << "showing loads the margins";
  EXPECT_TRUE(page->RBPercentFont->isChecked());
  page->SELeft->setValue(-32000);
  page->SETop->setValue(32000);
  page->SERight->setValue(0);
  page->SEBottom->setValue(12);
  EXPECT_EQ(margins.Left(), -32000);
  EXPECT_EQ(margins.Top(), 32000);
  EXPECT_EQ(margins.Right(), 0);
  EXPECT_EQ(margins.Bottom(), 12);
  page->RBPixels->click();
  EXPECT_EQ(margins.Units(), maPixels);
  page->RBPercentSize->click();
  EXPECT_EQ(margins.Units(), maPercentSize);
}

// ---------------------------------------------------------------- gradient directions

struct Directions : ::testing::Test {
  TKivGradient gradient;
  std::unique_ptr<TKivGradientEditor> editor;
  Directions() {
    gradient.SetVisible(true);
    gradient.SetStartColor(clRed);
    gradient.SetEndColor(clBlue);
    gradient.SetDirection(gdRadial);
    editor = std::make_unique<TKivGradientEditor>(nullptr, &gradient);
    ShowPage(editor.get());
  }
  TChartGalleryPanel* Gallery() const { return editor->DirectionGallery; }
};

TEST_F(Directions, OneChartPerDirectionShowingTheGradient) {
  QStringList tabs;
  for (int i = 0; i < editor->PageControl1->count(); ++i) tabs << editor->PageControl1->tabText(i);
  EXPECT_EQ(tabs, QStringList({"Default", "Colors", "Options", "Directions", "SubGradient"}));
  ASSERT_EQ(Gallery()->Charts.Count(), 10);
  EXPECT_EQ(Gallery()->NumRows(), 2);
  EXPECT_EQ(Gallery()->NumCols(), 5);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    TGalleryChart* chart = Gallery()->Charts[i];
    const TKivGradient* g = chart->BackWall()->GetGradient();
    EXPECT_EQ(int(g->Direction()), i);
    EXPECT_TRUE(g->Visible());
    EXPECT_EQ(g->StartColor(), clRed) << "the charts show the edited colours";
    EXPECT_EQ(g->EndColor(), clBlue);
    EXPECT_FALSE(chart->View3D());
    EXPECT_FALSE(chart->AxisVisible());
    EXPECT_EQ(chart->Title()->Caption(), "");
    ASSERT_NE(chart->Host(), nullptr);
    EXPECT_EQ(chart->Host()->toolTip(), editor->CBDirection->itemText(i));
  }
  EXPECT_EQ(Gallery()->SelectedChart, Gallery()->Charts[int(gdRadial)])
      << "the direction's chart is selected";
  EXPECT_FALSE(editor->Modified());
}

TEST_F(Directions, ClickingAChartSetsTheDirectionAndBack) {
  editor->PageControl1->setCurrentWidget(editor->TabDirections);
  TGalleryChart* diagonal = Gallery()->Charts[int(gdDiagonalUp)];
  diagonal->Click();
  EXPECT_EQ(gradient.Direction(), gdDiagonalUp);
  EXPECT_EQ(editor->CBDirection->currentIndex(), int(gdDiagonalUp));
  EXPECT_TRUE(editor->Modified());
  EXPECT_TRUE(editor->BMid->isEnabled()) << "a diagonal uses the middle colour";

  Choose(editor->CBDirection, int(gdLeftRight));
  EXPECT_EQ(Gallery()->SelectedChart, Gallery()->Charts[int(gdLeftRight)]);

  editor->BStart->LinkProperty(&gradient, "StartColor");
  gradient.SetStartColor(clLime);
  editor->ColorClick(editor->BStart);
  EXPECT_EQ(Gallery()->Charts[0]->BackWall()->GetGradient()->StartColor(), clLime);
}

}  // namespace
