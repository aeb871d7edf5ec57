// The "Panel", "Paging" and "3D" tabs, driven through their controls.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include "KivBackImageEditor.h"
#include "KivButtons.h"
#include "KivEdi3D.h"
#include "KivEdiGene.h"
#include "KivEdiPage.h"
#include "KivEdiPane.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivGalleryPanel.h"
#include "KivGradientEditor.h"
#include "KivPie.h"
#include "KivShadowEditor.h"
#include "PropTable.h"
#include "ScopeGuard.h"
#include "TabFixture.h"

// A page-number tool and its editor page, known by name as the real ones are.
class TTestPageNumTool : public TKivCustomTool {
  KIV_CLASS(TTestPageNumTool, TKivCustomTool)

 public:
  using TKivCustomTool::TKivCustomTool;
  QString GetEditorClass() const override { return QStringLiteral("TTestPageNumToolEdit"); }
};
KIV_IMPLEMENT(TTestPageNumTool)

class TTestPageNumToolEdit : public QDialog {
 public:
  explicit TTestPageNumToolEdit(QWidget* owner) : QDialog(owner) { setObjectName("TestPageNumToolEdit"); }
};

namespace {

// ---------------------------------------------------------------- panel

struct PanelTab : ::testing::Test {
  ChartFixture F;
  std::unique_ptr<TFormKivPanel> Page;
  void Open() {
    Page = std::make_unique<TFormKivPanel>(nullptr, F.Chart);
    ShowPage(Page.get());
  }
};

TEST_F(PanelTab, MarginsStayInsideThePanelInPercentOnly) {
  struct Case {
    TKivUnits units;
    QSpinBox* TFormKivPanel::*edit;
    int opposite;  // the margin across, set first
    int typed;
    bool taken;
  };
  const Case cases[] = {
      {muPercent, &TFormKivPanel::SERightMa, 60, 45, false},
      {muPercent, &TFormKivPanel::SERightMa, 60, 35, true},
      {muPercent, &TFormKivPanel::SELeftMa, 60, 40, false},
      {muPercent, &TFormKivPanel::SEBotMa, 50, 49, true},
      {muPercent, &TFormKivPanel::SETopMa, 50, 50, false},
      {muPixels, &TFormKivPanel::SERightMa, 60, 45, true},
      {muPixels, &TFormKivPanel::SETopMa, 500, 700, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.units) << " typed " << c.typed);
    F.Chart->SetMarginUnits(c.units);
    F.Chart->SetMarginLeft(3);
    F.Chart->SetMarginRight(3);
    F.Chart->SetMarginTop(4);
    F.Chart->SetMarginBottom(4);
    // The margin across from the edit.
    if (c.edit == &TFormKivPanel::SERightMa) F.Chart->SetMarginLeft(c.opposite);
    if (c.edit == &TFormKivPanel::SELeftMa) F.Chart->SetMarginRight(c.opposite);
    if (c.edit == &TFormKivPanel::SEBotMa) F.Chart->SetMarginTop(c.opposite);
    if (c.edit == &TFormKivPanel::SETopMa) F.Chart->SetMarginBottom(c.opposite);
    Open();
    QSpinBox* edit = Page.get()->*c.edit;
    const int before = edit->value();
    edit->setValue(c.typed);
    const int now = c.edit == &TFormKivPanel::SERightMa  ? F.Chart->MarginRight()
                    : c.edit == &TFormKivPanel::SELeftMa ? F.Chart->MarginLeft()
                    : c.edit == &TFormKivPanel::SEBotMa  ? F.Chart->MarginBottom()
                                                         : F.Chart->MarginTop();
    EXPECT_EQ(now, c.taken ? c.typed : before);
    EXPECT_EQ(edit->value(), c.taken ? c.typed : before) << "a refused value puts the edit back";
  }
}

TEST_F(PanelTab, UnitsResetTheMarginRanges) {
  Open();
  Choose(Page->CBUnits, 1);
  EXPECT_EQ(F.Chart->MarginUnits(), muPixels);
  EXPECT_EQ(Page->SELeftMa->minimum(), -2000);
  EXPECT_EQ(Page->SELeftMa->maximum(), 2000);
  Page->SELeftMa->setValue(-150);
  EXPECT_EQ(F.Chart->MarginLeft(), -150);
  F.Chart->SetMarginLeft(10);
  Choose(Page->CBUnits, 0);
  EXPECT_EQ(F.Chart->MarginUnits(), muPercent);
  EXPECT_EQ(Page->SETopMa->minimum(), 0);
  EXPECT_EQ(Page->SETopMa->maximum(), 100);
  EXPECT_EQ(Page->SELeftMa->value(), 10);
  EXPECT_EQ(F.Chart->MarginLeft(), 10) << "reloading the edits writes nothing";
}

TEST_F(PanelTab, DefaultColourBox) {
  F.Chart->SetColor(clBtnFace);
  Open();
  EXPECT_TRUE(Page->CBDefault->isChecked());
  EXPECT_FALSE(Page->CBDefault->isEnabled()) << "it cannot be unchecked; another colour does that";
  F.Chart->SetColor(clWhite);
  Page->hide();
  ShowPage(Page.get());
  EXPECT_FALSE(Page->CBDefault->isChecked());
  ASSERT_TRUE(Page->CBDefault->isEnabled());
  Page->CBDefault->click();
  EXPECT_EQ(F.Chart->Color(), clBtnFace);
  EXPECT_FALSE(Page->CBDefault->isEnabled());
}

TEST_F(PanelTab, BordersAndBevels) {
  Open();
  Page->SEPanelBor->setValue(7);
  Page->SEPanelWi->setValue(3);
  Page->SERound->setValue(20);
  Choose(Page->CBBevelIn, 1);
  Choose(Page->CBBevelOut, 0);
  EXPECT_EQ(F.Chart->BorderWidth(), 7);
  EXPECT_EQ(F.Chart->BevelWidth(), 3);
  EXPECT_EQ(F.Chart->BorderRound(), 20);
  EXPECT_EQ(F.Chart->BevelInner(), bvLowered);
  EXPECT_EQ(F.Chart->BevelOuter(), bvNone);
  Page->CBImageInside->click();
  EXPECT_TRUE(F.Chart->BackImageInside());
}

TEST_F(PanelTab, SubPagesAreMadeOnTheirFirstShow) {
  Open();
  EXPECT_EQ(Page->PageControl1->currentWidget(), Page->TabColor);
  EXPECT_EQ(Page->GradientEditor, nullptr);
  Page->PageControl1->setCurrentWidget(Page->TabGradient);
  ASSERT_NE(Page->GradientEditor, nullptr);
  EXPECT_EQ(Page->GradientEditor->Gradient(), F.Chart->GetGradient());
  Page->PageControl1->setCurrentWidget(Page->TabShadow);
  ASSERT_NE(Page->ShadowEditor, nullptr);
  EXPECT_EQ(Page->ShadowEditor->Shadow(), F.Chart->Shadow());
  Page->PageControl1->setCurrentWidget(Page->TabImage);
  ASSERT_NE(Page->ImageEditor, nullptr);
  EXPECT_EQ(Page->ImageEditor->Picture(), F.Chart->GetBackImage());
  TKivGradientEditor* gradient = Page->GradientEditor;
  Page->PageControl1->setCurrentWidget(Page->TabGradient);
  EXPECT_EQ(Page->GradientEditor, gradient);
}

TEST_F(PanelTab, EditBoxesWriteOnlyWhileShowing) {
  Page = std::make_unique<TFormKivPanel>(nullptr, F.Chart);
  Page->FormShow();
  Page->SEPanelBor->setValue(9);
  Page->SERightMa->setValue(20);
  EXPECT_EQ(F.Chart->BorderWidth(), 0);
  EXPECT_EQ(F.Chart->MarginRight(), 3);
}

TEST_F(PanelTab, InsertAtEmbedsThePageInASheet) {
  QWidget sheet;
  sheet.resize(500, 300);
  TFormKivPanel* page = TFormKivPanel::InsertAt(nullptr, &sheet, F.Chart);
  EXPECT_EQ(page->parentWidget(), &sheet);
  EXPECT_FALSE(page->isWindow());
  EXPECT_EQ(KivFormTag(page), F.Chart);
  EXPECT_EQ(page->Panel(), F.Chart);
}

// ---------------------------------------------------------------- paging

struct PagingTab : ::testing::Test {
  ChartFixture F;  // 21 points per series
  std::unique_ptr<TFormKivPage> Page;
  // The tool's editor is found by the name the tool answers: registered by name, bound to no
  // class.
  void SetUp() override { RegisterClass(KIV_FORM_CLASS(TTestPageNumToolEdit)); }
  void TearDown() override {
    Page.reset();
    UnRegisterClass(KIV_FORM_CLASS(TTestPageNumToolEdit));
  }
  void Open() {
    Page = std::make_unique<TFormKivPage>(nullptr, F.Chart);
    ShowPage(Page.get());
  }
};

TEST_F(PagingTab, PointsPerPageAndNoPages) {
  Open();
  EXPECT_TRUE(Page->CBNoPages->isChecked());
  EXPECT_FALSE(Page->CBNoPages->isEnabled());
  Page->SEPointsPerPage->setValue(10);
  EXPECT_EQ(F.Chart->MaxPointsPerPage(), 10);
  EXPECT_FALSE(Page->CBNoPages->isChecked());
  EXPECT_TRUE(Page->CBNoPages->isEnabled());
  EXPECT_EQ(Page->LPageOf->text(), "Page 1 of 3");

  Page->PageNavigator->BtnClick(nbNext);
  EXPECT_EQ(F.Chart->Page(), 2);
  EXPECT_EQ(Page->LPageOf->text(), "Page 2 of 3");
  Page->PageNavigator->BtnClick(nbLast);
  EXPECT_EQ(Page->LPageOf->text(), "Page 3 of 3");

  // An emptied edit counts as no paging.
  Page->SEPointsPerPage->findChild<QLineEdit*>()->clear();
  EXPECT_EQ(F.Chart->MaxPointsPerPage(), 0);
  EXPECT_TRUE(Page->CBNoPages->isChecked());

  Page->SEPointsPerPage->setValue(5);
  Page->CBNoPages->click();
  EXPECT_EQ(F.Chart->MaxPointsPerPage(), 0);
  EXPECT_EQ(Page->SEPointsPerPage->value(), 0);
  EXPECT_FALSE(Page->CBNoPages->isEnabled());
}

TEST_F(PagingTab, SwitchesWriteThePages) {
  Open();
  const bool last = F.Chart->ScaleLastPage();
  Page->CBScaleLast->click();
  EXPECT_NE(F.Chart->ScaleLastPage(), last);
  const bool legend = F.Chart->Legend()->CurrentPage();
  Page->CBPageLegend->click();
  EXPECT_NE(F.Chart->Legend()->CurrentPage(), legend);
  Page->CBPageAutoScale->click();
  EXPECT_TRUE(F.Chart->Pages()->AutoScale());
}

TEST_F(PagingTab, WithoutAPageNumberToolClassItsControlsHide) {
  const auto none = sysutils::ScopedAssign(KivPageNumToolClass, nullptr);
  Open();
  EXPECT_TRUE(Page->CBPageNum->isHidden());
  EXPECT_TRUE(Page->BEditPageNum->isHidden());
}

TEST_F(PagingTab, ShowPageNumberMakesTheToolOnceAndEditsIt) {
  const auto test = sysutils::ScopedAssign(KivPageNumToolClass, TTestPageNumTool::StaticClass());
  Open();
  EXPECT_FALSE(Page->CBPageNum->isHidden());
  EXPECT_FALSE(Page->BEditPageNum->isEnabled()) << "no tool yet";

  Page->CBPageNum->click();
  ASSERT_EQ(F.Chart->Tools()->Count(), 1);
  TKivCustomTool* tool = F.Chart->Tools()->Get(0);
  EXPECT_EQ(tool->ClassType(), TTestPageNumTool::StaticClass());
  EXPECT_EQ(tool->Owner(), F.Form.get()) << "owned by the chart's owner";
  EXPECT_EQ(tool->Name(), "ChartTool1");
  EXPECT_TRUE(tool->Active());
  EXPECT_TRUE(Page->BEditPageNum->isEnabled());

  Page->CBPageNum->click();
  EXPECT_EQ(F.Chart->Tools()->Count(), 1) << "the tool is found again, not made anew";
  EXPECT_FALSE(tool->Active());

  ModalAnswer answer([&](QDialog* d) {
    EXPECT_EQ(d->objectName(), "TestPageNumToolEdit");
    EXPECT_EQ(KivFormTag(d), tool);
    return int(QDialog::Accepted);
  });
  Page->BEditPageNum->click();
  EXPECT_EQ(answer.Calls, 1);
}

// ---------------------------------------------------------------- 3D

struct View3DTab : ::testing::Test {
  ChartFixture F{600, 400, true};
  TView3DOptions* View = F.Chart->View3DOptions();
  std::unique_ptr<TFormKiv3D> Page;
  void Open() {
    Page = std::make_unique<TFormKiv3D>(nullptr, F.Chart);
    ShowPage(Page.get());
  }
};

TEST_F(View3DTab, APieOnThePlainCanvasCannotTurnOrthogonal) {
  ASSERT_FALSE(F.Chart->Canvas()->GetSupportsFullRotation());
  Open();
  EXPECT_TRUE(Page->CBOrthogonal->isEnabled()) << "line series";
  auto* pie = new TPieSeries(F.Form.get());
  F.Chart->AddSeries(pie);
  F.Chart->SeriesUp(pie);
  F.Chart->SeriesUp(pie);
  F.Chart->SeriesUp(pie);
  ASSERT_EQ(F.Chart->Series(0), pie);
  Page->CheckControls();
  EXPECT_FALSE(Page->CBOrthogonal->isEnabled());
  EXPECT_FALSE(Page->SEOrthoAngle->isEnabled());
  pie->SetActive(false);
  Page->CheckControls();
  EXPECT_TRUE(Page->CBOrthogonal->isEnabled()) << "only the first active series counts";
}

TEST_F(View3DTab, OffsetBarsGrowToHoldTheOffset) {
  View->SetHorizOffset(2000);
  View->SetVertOffset(-100);
  Open();
  EXPECT_EQ(Page->TBHorizOffset->minimum(), -3000);
  EXPECT_EQ(Page->TBHorizOffset->maximum(), 3000);
  EXPECT_EQ(Page->TBHorizOffset->value(), 2000);
  EXPECT_EQ(Page->TBVertOffset->maximum(), 1500);
  EXPECT_EQ(View->HorizOffset(), 2000);
  EXPECT_EQ(Page->LHorizOffset->text(), "2000");
}

TEST_F(View3DTab, WhatIsEnabledFollowsTheView) {
  struct Case {
    bool view3D, orthogonal;
    bool orthoBox, elevation, rotation;
  };
  const Case cases[] = {
      {true, true, true, false, false},
      {true, false, true, true, true},
      {false, false, false, false, false},
  };
  Open();
  EXPECT_EQ(Page->TBElevation->minimum(), 270) << "the plain canvas turns only so far";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.view3D << c.orthogonal);
    if (Page->CBView3D->isChecked() != c.view3D) Page->CBView3D->click();
    if (Page->CBOrthogonal->isChecked() != c.orthogonal) {
      View->SetOrthogonal(c.orthogonal);
      Page->RefreshOptions();
    }
    EXPECT_EQ(F.Chart->View3D(), c.view3D);
    EXPECT_EQ(Page->CBOrthogonal->isEnabled(), c.orthoBox);
    EXPECT_EQ(Page->TBElevation->isEnabled(), c.elevation);
    EXPECT_EQ(Page->TBRotation->isEnabled(), c.rotation);
  }
}

TEST_F(View3DTab, ControlsWriteTheView) {
  View->SetOrthogonal(false);
  Open();
  Page->TBZoom->setValue(150);
  EXPECT_EQ(View->Zoom(), 150);
  EXPECT_EQ(Page->LZoom->text(), "150%");
  Page->TBRotation->setValue(300);
  Page->TBElevation->setValue(290);
  Page->TBPerspective->setValue(30);
  Page->TBVertOffset->setValue(-40);
  Page->SE3D->setValue(45);
  Page->SEFontZoom->setValue(120);
  Page->CBZoomText->click();
  Page->CBClipPoints->click();
  EXPECT_EQ(View->Rotation(), 300);
  EXPECT_EQ(View->Elevation(), 290);
  EXPECT_EQ(View->Perspective(), 30);
  EXPECT_EQ(View->VertOffset(), -40);
  EXPECT_EQ(F.Chart->Chart3DPercent(), 45);
  EXPECT_EQ(View->FontZoom(), 120);
  EXPECT_FALSE(View->ZoomText());
  EXPECT_NE(F.Chart->ClipPoints(), Page->CBClipPoints->isChecked() ? false : true);
  Page->CBOrthogonal->click();
  EXPECT_TRUE(View->Orthogonal());
  Page->SEOrthoAngle->setValue(60);
  EXPECT_EQ(View->OrthoAngle(), 60);
}

TEST_F(View3DTab, ViewsGallerySelectsAndAppliesPresets) {
  if (KivSeriesTypes().Count() == 0) RegisterKivStandardSeries();
  Open();
  Page->PageControl1->setCurrentWidget(Page->TabViews);
  TChartGalleryPanel* gallery = Page->Gallery();
  ASSERT_NE(gallery, nullptr);
  ASSERT_EQ(gallery->Charts.Count(), 6);
  QStringList titles;
  for (TGalleryChart* c : gallery->Charts) titles << c->Title()->Caption();
  EXPECT_EQ(titles, QStringList({"2D", "Ortho Right", "Ortho Left", "3D Front", "3D Right", "3D Left"}));
  EXPECT_EQ(gallery->SelectedChart, gallery->Charts[1]) << "the chart's orthogonal view is \"Ortho Right\"";

  Page->PageControl1->setCurrentWidget(Page->TabOptions);
  View->SetOrthogonal(false);
  View->SetRotation(10);
  Page->PageControl1->setCurrentWidget(Page->TabViews);
  EXPECT_EQ(gallery->SelectedChart, nullptr) << "a free view matches no preset";
  EXPECT_EQ(View->Rotation(), 10) << "showing the presets changes nothing";

  // Choosing "3D Left" gives the chart its five values.
  gallery->SelectChart(gallery->Charts[5]);
  EXPECT_TRUE(F.Chart->View3D());
  EXPECT_FALSE(View->Orthogonal());
  EXPECT_EQ(View->Rotation(), 45);
  EXPECT_EQ(View->Elevation(), 360);

  // Shown again, the matching preset is selected; leaving reloads the options.
  Page->PageControl1->setCurrentWidget(Page->TabOptions);
  EXPECT_EQ(Page->TBRotation->value(), 45);
  View->SetRotation(360);
  Page->PageControl1->setCurrentWidget(Page->TabViews);
  EXPECT_EQ(gallery->SelectedChart, gallery->Charts[3]) << "3D Front";
}

}  // namespace
