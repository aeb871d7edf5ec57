// The "Legend" tab, driven through its controls: each control writes its legend property,
// the check-box combo sets two flags, the margin follows the orientation, the custom
// position switches its controls, the title text, and the symbol page made on each show.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>

#include "ChildOfType.h"
#include "KivButtons.h"
#include "KivEdiLege.h"
#include "KivLegendSymbolEditor.h"
#include "StringList.h"
#include "TabFixture.h"

namespace {

struct LegendTab : ::testing::Test {
  ChartFixture F;
  TChartLegend* Legend = F.Chart->Legend();
  std::unique_ptr<TFormKivLegend> Page;
  void Open() {
    Page = std::make_unique<TFormKivLegend>(nullptr, Legend);
    ShowPage(Page.get());
  }
};

TEST_F(LegendTab, ShowingThePageWritesNothing) {
  Legend->SetAlignment(laTop);
  Legend->SetVertMargin(13);
  Legend->SetHorizMargin(9);
  Legend->SetTopPos(-7);
  Legend->SetVertSpacing(-3);
  Legend->SetCheckBoxes(true);
  Legend->SetCheckBoxesStyle(cbsRadio);
  Open();
  EXPECT_EQ(Legend->VertMargin(), 13);
  EXPECT_EQ(Legend->HorizMargin(), 9);
  EXPECT_EQ(Legend->TopPos(), -7);
  EXPECT_EQ(Legend->VertSpacing(), -3);
  EXPECT_EQ(Page->SEMargin->value(), 13) << "a top legend shows its vertical margin";
  EXPECT_EQ(Page->CBBoxes->currentIndex(), 2);
  EXPECT_TRUE(Page->RBTop->isChecked());
  EXPECT_FALSE(Page->Loading);
}

TEST_F(LegendTab, EachStyleControlWritesItsProperty) {
  Open();
  struct Case {
    const char* name;
    std::function<void(TFormKivLegend&)> act;
    std::function<bool(const TChartLegend&)> done;
  };
  const Case cases[] = {
      {"visible", [](TFormKivLegend& p) { p.CBShow->click(); },
       [](const TChartLegend& l) { return !l.Visible(); }},
      {"inverted", [](TFormKivLegend& p) { p.CBInverted->click(); },
       [](const TChartLegend& l) { return l.Inverted(); }},
      {"legend style", [](TFormKivLegend& p) { Choose(p.CBLegStyle, 3); },
       [](const TChartLegend& l) { return l.LegendStyle() == lsLastValues; }},
      {"text style", [](TFormKivLegend& p) { Choose(p.CBLegendStyle, 9); },
       [](const TChartLegend& l) { return l.TextStyle() == ltsXAndPercent; }},
      {"vertical spacing", [](TFormKivLegend& p) { p.SEVertSpacing->setValue(-10); },
       [](const TChartLegend& l) { return l.VertSpacing() == -10; }},
      {"font series colour", [](TFormKivLegend& p) { p.CBFontColor->click(); },
       [](const TChartLegend& l) { return l.FontSeriesColor(); }},
      {"position offset", [](TFormKivLegend& p) { p.SETopPos->setValue(-100); },
       [](const TChartLegend& l) { return l.TopPos() == -100; }},
      {"resize chart", [](TFormKivLegend& p) { p.CBResize->click(); },
       [](const TChartLegend& l) { return !l.ResizeChart(); }},
      {"bottom", [](TFormKivLegend& p) { p.RBBottom->click(); },
       [](const TChartLegend& l) { return l.Alignment() == laBottom; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.done(*Legend));
    c.act(*Page);
    EXPECT_TRUE(c.done(*Legend));
  }
}

TEST_F(LegendTab, CheckBoxComboSetsBothFlags) {
  struct Case {
    bool boxes;
    TCheckBoxesStyle style;
    int choice;
    bool expectBoxes;
    TCheckBoxesStyle expectStyle;
  };
  const Case cases[] = {
      {false, cbsCheck, 2, true, cbsRadio},  // "Radio buttons"
      {false, cbsRadio, 1, true, cbsCheck},  // "Check boxes"
      {true, cbsRadio, 0, false, cbsRadio},  // "No check boxes" leaves the style
      {true, cbsCheck, 0, false, cbsCheck},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    Legend->SetCheckBoxesStyle(c.style);
    Legend->SetCheckBoxes(c.boxes);
    Open();
    Choose(Page->CBBoxes, c.choice);
    EXPECT_EQ(Legend->CheckBoxes(), c.expectBoxes);
    EXPECT_EQ(Legend->CheckBoxesStyle(), c.expectStyle);
  }
}

TEST_F(LegendTab, MarginEditsTheMarginAcrossTheLegend) {
  struct Case {
    QRadioButton* TFormKivLegend::*side;
    bool horizontal;  // HorizMargin, else VertMargin
  };
  const Case cases[] = {{&TFormKivLegend::RBLeft, true},
                        {&TFormKivLegend::RBRight, true},
                        {&TFormKivLegend::RBTop, false},
                        {&TFormKivLegend::RBBottom, false}};
  for (const Case& c : cases) {
    Legend->SetAlignment(c.horizontal ? laBottom : laLeft);  // start on the other orientation
    Legend->SetHorizMargin(3);
    Legend->SetVertMargin(4);
    Open();
    (Page.get()->*c.side)->click();
    SCOPED_TRACE(int(Legend->Alignment()));
    EXPECT_EQ(Page->SEMargin->value(), c.horizontal ? 3 : 4) << "the edit shows the margin it edits";
    Page->SEMargin->setValue(25);
    EXPECT_EQ(Legend->HorizMargin(), c.horizontal ? 25 : 3);
    EXPECT_EQ(Legend->VertMargin(), c.horizontal ? 4 : 25);
  }
}

TEST_F(LegendTab, CustomPositionSwitchesItsControlsAndUnits) {
  Open();
  // Off: left and top belong to the automatic layout and write nothing.
  EXPECT_FALSE(Page->SELeft->isEnabled());
  const int left = Legend->Left();
  Page->SELeft->setValue(left + 50);
  EXPECT_EQ(Legend->Left(), left);

  Page->CBCustPos->click();
  EXPECT_TRUE(Legend->CustomPosition());
  EXPECT_FALSE(Legend->ResizeChart()) << "a placed legend no longer takes room from the chart";
  EXPECT_FALSE(Page->CBResize->isChecked());
  for (QWidget* w : {(QWidget*)Page->SELeft, (QWidget*)Page->SETop, (QWidget*)Page->CBPercent})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  for (QWidget* w : {(QWidget*)Page->CBResize, (QWidget*)Page->SEMargin, (QWidget*)Page->SETopPos})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

  Page->SELeft->setValue(40);
  Page->SETop->setValue(35);
  EXPECT_EQ(Legend->Left(), 40);
  EXPECT_EQ(Legend->Top(), 35);

  Legend->SetLeftPercent(12);
  Page->CBPercent->click();
  EXPECT_EQ(Legend->PositionUnits(), muPercent);
  EXPECT_EQ(Page->SELeft->value(), 12) << "percent units show the percent position";
  EXPECT_EQ(Legend->Left(), 40) << "reloading the edits writes nothing";
  Page->SELeft->setValue(30);
  EXPECT_EQ(Legend->LeftPercent(), 30);
  EXPECT_EQ(Legend->Left(), 40);
}

TEST_F(LegendTab, TitleTextAlignmentAndVisibility) {
  Open();
  Page->MemoTitle->setPlainText("Channels\nof the archive");
  const TStringList* lines = Legend->Title()->Text();
  ASSERT_EQ(lines->Count(), 2);
  EXPECT_EQ(lines->Get(1), "of the archive");
  Choose(Page->CBTitleAlign, 2);
  EXPECT_EQ(Legend->Title()->TextAlignment(), taRightJustify);
  Choose(Page->CBTitleAlign, 1);
  EXPECT_EQ(Legend->Title()->TextAlignment(), taCenter);
  const bool visible = Legend->Title()->Visible();
  Page->CBTitleVisible->click();
  EXPECT_NE(Legend->Title()->Visible(), visible);

  // Shown again, the memo holds the lines, not a trailing empty one.
  Page->hide();
  ShowPage(Page.get());
  EXPECT_EQ(Page->MemoTitle->toPlainText(), "Channels\nof the archive");
  EXPECT_EQ(Legend->Title()->Text()->Count(), 2);
}

TEST_F(LegendTab, SymbolPageIsMadeAnewOnEachShow) {
  Open();
  QPointer<TSymbolEditor> previous = Page->SymbolEditor;
  ASSERT_FALSE(previous.isNull());
  for (int i = 0; i < 3; ++i) {
    Legend->Symbol()->SetWidth(30 + 5 * i);
    Page->hide();
    ShowPage(Page.get());
    SCOPED_TRACE(i);
    EXPECT_TRUE(previous.isNull()) << "the page of the previous show is freed";
    ASSERT_NE(Page->SymbolEditor, nullptr);
    EXPECT_EQ(ChildrenOfType<TSymbolEditor>(Page->TabSymbol).size(), 1u) << "no page piles up";
    EXPECT_EQ(Page->SymbolEditor->Symbol(), Legend->Symbol());
    EXPECT_EQ(Page->SymbolEditor->SEWidth->value(), 30 + 5 * i) << "the page shows the symbol as it is now";
    EXPECT_TRUE(Page->SymbolEditor->isVisibleTo(Page->TabSymbol));
    previous = Page->SymbolEditor;
  }
  // The page on show writes the symbol.
  Page->SymbolEditor->SEWidth->setValue(41);
  EXPECT_EQ(Legend->Symbol()->Width(), 41);
}

TEST_F(LegendTab, AnotherLegendTakesOverThePage) {
  Open();
  TChartLegend other(F.Chart);
  other.SetInverted(true);
  other.SetVertSpacing(17);
  Page->SetLegend(&other);
  EXPECT_TRUE(Page->CBInverted->isChecked());
  EXPECT_EQ(Page->SEVertSpacing->value(), 17);
  Page->SEVertSpacing->setValue(20);
  EXPECT_EQ(other.VertSpacing(), 20);
  EXPECT_EQ(Legend->VertSpacing(), 0) << "the chart's legend is left alone";
  EXPECT_EQ(Page->SymbolEditor->Symbol(), other.Symbol());
}

TEST_F(LegendTab, FramesOfLegendAndTitleAreTabsOfThePage) {
  Open();
  QStringList tabs;
  for (int i = 0; i < Page->PageControl1->count(); ++i) tabs << Page->PageControl1->tabText(i);
  EXPECT_EQ(tabs.mid(0, 5), QStringList({"Style", "Position", "Symbols", "Title", "Format"}));
  EXPECT_EQ(Page->PageControl1->currentWidget(), Page->TabStyle);
  EXPECT_EQ(Page->PageControlTitle->tabText(0), "Options");
  EXPECT_EQ(Page->PageControlTitle->tabText(1), "Format");
}

}  // namespace
