// The contour series page: options, the level list one level at a time, the labels and the
// plane's height, with the pointer and grid pages embedded.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <memory>

#include "Grid3DTestEnv.h"
#include "KivContour.h"
#include "KivContourEdit.h"
#include "KivEdiSeri.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivGriEd.h"
#include "KivPenDialog.h"
#include "KivPoEdi.h"

namespace {
struct TContourPage {
  TChartOnForm Form{400, 300};
  TContourSeries* Series = Form.Add<TContourSeries>("Contour");
  TFormKivSeries Owner;
  std::unique_ptr<QWidget> Widget;
  TContourSeriesEditor* Page = nullptr;
  TContourPage() {
    for (int z = 1; z <= 4; ++z)
      for (int x = 1; x <= 4; ++x) Series->AddXYZ(x, x * z, z);
    Series->SetNumLevels(5);
    Series->CreateAutoLevels();
    Widget.reset(KivCreateFormByName(Series->GetEditorClass(), &Owner));
    Page = dynamic_cast<TContourSeriesEditor*>(Widget.get());
    if (Page == nullptr) return;
    KivSetFormTag(Page, Series);
    Page->show();
  }
};
}  // namespace

TEST(ContourPage, LoadsTheSeriesAndEmbedsThePointerAndGridPages) {
  TContourPage p;
  ASSERT_NE(p.Page, nullptr);
  ASSERT_NE(p.Page->PointerPage(), nullptr);
  ASSERT_NE(p.Page->Grid3DForm(), nullptr);
  EXPECT_EQ(KivFormTag(p.Page->Grid3DForm()), p.Series);
  EXPECT_TRUE(p.Page->CBAutoLevels->isChecked());
  EXPECT_EQ(p.Page->SENum->value(), 5);
  EXPECT_EQ(p.Page->ELevel->maximum(), 4);
  EXPECT_EQ(p.Page->SBLevel->maximum(), 4);
  EXPECT_FALSE(p.Page->CBInterpolate->isEnabled());
  // Level 0 of automatic levels lies at the minimum Y.
  EXPECT_EQ(p.Page->EValue->text(), "1");
  // The level's index, its up-down and scroll bar sit in the "Level:" group.
  auto* group = p.Page->findChild<QGroupBox*>("GroupBox1");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->title(), "Level:");
  auto* label = p.Page->findChild<QLabel*>("Label1");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "&Index:");
  for (QWidget* w : std::initializer_list<QWidget*>{label, p.Page->ELevel, p.Page->SBLevel})
    EXPECT_TRUE(group->isAncestorOf(w)) << w->objectName().toStdString();
  EXPECT_FALSE(group->isAncestorOf(p.Page->EValue));
  p.Page->PageControl1->setCurrentIndex(1);
  TChartOnForm::Keep(p.Page->grab().toImage(), "contour-page-levels");

  // Shown again: the same embedded pages.
  TSeriesPointerEditor* pointer = p.Page->PointerPage();
  TGrid3DSeriesEditor* grid = p.Page->Grid3DForm();
  p.Page->hide();
  p.Page->show();
  EXPECT_EQ(p.Page->PointerPage(), pointer);
  EXPECT_EQ(p.Page->Grid3DForm(), grid);
}

TEST(ContourPage, OptionsAndMarksEditTheSeries) {
  TContourPage p;
  ASSERT_NE(p.Page, nullptr);
  p.Page->CBSmooth->click();
  EXPECT_TRUE(p.Series->Smoothing()->Active());
  EXPECT_TRUE(p.Page->CBInterpolate->isEnabled());
  p.Page->CBInterpolate->click();
  EXPECT_TRUE(p.Series->Smoothing()->Interpolate());
  p.Page->CBFill->click();
  EXPECT_EQ(p.Series->Brush()->Style(), bsSolid);
  p.Page->CBFill->click();
  EXPECT_EQ(p.Series->Brush()->Style(), bsClear);
  p.Page->Edit3->setValue(40);
  EXPECT_EQ(p.Series->Transparency(), 40);

  p.Page->CBMarks->click();
  EXPECT_TRUE(p.Series->Marks()->Visible());
  p.Page->CBMarksSegments->click();
  EXPECT_FALSE(p.Series->ContourMarks()->AtSegments());
  p.Page->CBMarksColor->click();
  EXPECT_TRUE(p.Series->ContourMarks()->ColorLevel());
  EXPECT_FALSE(p.Page->BMarksColor->isEnabled());
  p.Page->Edit1->setValue(7);
  EXPECT_EQ(p.Series->ContourMarks()->Density(), 7);
  p.Page->Edit2->setValue(-20);
  EXPECT_EQ(p.Series->ContourMarks()->Margin(), -20);
  p.Page->CBOverlap->click();
  EXPECT_TRUE(p.Series->ContourMarks()->AntiOverlap());
}

TEST(ContourPage, LevelControlsEditTheShownLevel) {
  TContourPage p;
  ASSERT_NE(p.Page, nullptr);
  p.Page->SENum->setValue(8);
  EXPECT_EQ(p.Series->Levels()->Count(), 8);
  EXPECT_EQ(p.Page->ELevel->maximum(), 7);

  // Scroll bar and up-down move together.
  p.Page->SBLevel->setValue(3);
  EXPECT_EQ(p.Page->ELevel->value(), 3);
  TContourLevel* level = p.Series->Levels()->Items(3);
  EXPECT_EQ(p.Page->CurrentLevel(), level);

  // Editing a level by hand ends automatic levels.
  p.Page->EValue->setText("9.5");
  emit p.Page->EValue->textEdited("9.5");
  EXPECT_DOUBLE_EQ(level->UpToValue(), 9.5);
  EXPECT_FALSE(p.Series->AutomaticLevels());
  // A half-typed number changes nothing.
  emit p.Page->EValue->textEdited("-");
  emit p.Page->EValue->textEdited("x1");
  EXPECT_DOUBLE_EQ(level->UpToValue(), 9.5);

  EXPECT_TRUE(level->DefaultPen());
  p.Page->cbDefaultPen->click();
  EXPECT_FALSE(level->DefaultPen());
  p.Page->cbDefaultPen->click();
  EXPECT_TRUE(level->DefaultPen());
  // Pressing the pen button gives the level its own pen to edit.
  emit p.Page->BLevelPen->pressed();
  EXPECT_FALSE(level->DefaultPen());
  p.Page->CBEmpty->click();
  EXPECT_EQ(level->Color(), clNone);
  p.Page->CBEmpty->click();
  EXPECT_EQ(level->Color(), clDefault);

  // Back to automatic: levels rebuilt and the count editable again.
  p.Page->hide();
  p.Page->show();
  EXPECT_FALSE(p.Page->SENum->isEnabled());
  p.Page->CBAutoLevels->click();
  EXPECT_TRUE(p.Series->AutomaticLevels());
  EXPECT_TRUE(p.Page->SENum->isEnabled());
  EXPECT_EQ(p.Series->Levels()->Count(), 8);
  EXPECT_DOUBLE_EQ(p.Series->Levels()->Items(0)->UpToValue(), 1);
}

TEST(ContourPage, PositionTabMovesTheContourPlane) {
  TContourPage p;
  ASSERT_NE(p.Page, nullptr);
  p.Form.Chart->SetView3D(true);
  emit p.Page->SEYPos->textEdited("7.25");
  EXPECT_DOUBLE_EQ(p.Series->YPosition(), 7.25);
  emit p.Page->SEYPos->textEdited("abc");
  EXPECT_DOUBLE_EQ(p.Series->YPosition(), 7.25);
  EXPECT_TRUE(p.Page->CBBottom->isEnabled());
  p.Page->CBBottom->click();
  EXPECT_DOUBLE_EQ(p.Series->YPosition(), p.Series->MinYValue());
  EXPECT_TRUE(p.Page->CBBottom->isChecked());
  EXPECT_FALSE(p.Page->CBBottom->isEnabled());
  p.Page->CBYPosLevel->click();
  EXPECT_TRUE(p.Series->YPositionLevel());
  EXPECT_FALSE(p.Page->SEYPos->isEnabled());
}
