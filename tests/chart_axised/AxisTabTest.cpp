// The "Axis" page driven through its controls: the axis list with custom axes, loading
// without writing, one control writing one property, the scale switches, the log base,
// the label formats of date-time spans, start and end limits, and its Russian texts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <numbers>

#include "AxisEdChart.h"
#include "KivAxisIncr.h"
#include "KivConst.h"
#include "KivEdiAxis.h"
#include "KivFontEditor.h"
#include "KivShapeEditor.h"
#include "Kivrussian.h"
#include "Kivtranslate.h"

namespace {

struct AxisPage {
  explicit AxisPage(TAxisEdChart& c, TChartAxis* axis = nullptr)
      : Page(std::make_unique<TFormKivAxis>(nullptr, axis ? axis : c.Chart->LeftAxis())) {
    Page->resize(560, 330);
    Page->show();
  }
  TFormKivAxis* operator->() const { return Page.get(); }
  // Chooses list item row as a click would.
  void Choose(int row) const { Page->LBAxes->setCurrentRow(row); }
  void ShowTab(QWidget* tab) const { Page->PageAxis->setCurrentWidget(tab); }
  std::unique_ptr<TFormKivAxis> Page;
};

TEST(AxisTab, ListsTheAxesAndAddsAndDeletesCustomOnes) {
  TAxisEdChart c;
  AxisPage page(c);
  QStringList items;
  for (int i = 0; i < page->LBAxes->count(); ++i) items << page->LBAxes->item(i)->text();
  EXPECT_EQ(items, QStringList({"Left Axis", "Right Axis", "Top Axis", "Bottom Axis", "Depth Right", "Depth Top"}));
  EXPECT_EQ(page->LBAxes->currentRow(), 0);
  int notified = 0;
  page->OnCustomAxisChanged = [&notified] { ++notified; };
  for (int row = 0; row < 6; ++row) {
    page.Choose(row);
    EXPECT_FALSE(page->BDelete->isEnabled()) << row;
  }
  page->BAdd->click();
  page->BAdd->click();
  ASSERT_EQ(c.Chart->CustomAxes()->Count(), 2);
  EXPECT_EQ(page->LBAxes->count(), 8);
  EXPECT_EQ(page->LBAxes->item(7)->text(), "Custom 1");
  EXPECT_EQ(page->LBAxes->currentRow(), 7);
  EXPECT_EQ(page->EditedAxis, c.Chart->CustomAxes()->Get(1));
  EXPECT_TRUE(page->BDelete->isEnabled());
  // Adding tells no one; deleting does, so that the series page lets go of the freed axis.
  EXPECT_EQ(notified, 0);
  // Deleting the last custom axis shows the one before it.
  TChartAxis* first = c.Chart->CustomAxes()->Get(0);
  page->BDelete->click();
  EXPECT_EQ(c.Chart->CustomAxes()->Count(), 1);
  EXPECT_EQ(page->LBAxes->count(), 7);
  EXPECT_EQ(page->LBAxes->currentRow(), 6);
  EXPECT_EQ(page->EditedAxis, first);
  EXPECT_EQ(notified, 1);
}

TEST(AxisTab, ShowingAnAxisWritesNothing) {
  TAxisEdChart c;
  TChartAxis* axis = c.Chart->BottomAxis();
  axis->SetTickLength(7);
  axis->SetMinorTickCount(5);
  axis->SetLabelsSize(33);
  axis->SetStartPosition(20);
  axis->SetEndPosition(70);
  axis->Title()->SetAngle(270);
  int changes = 0;
  c.Chart->OnAfterDraw = [&changes](TComponent*) { ++changes; };
  AxisPage page(c, axis);
  for (QWidget* tab : {page->TabScales, page->TabTitle, page->TabLabels, page->TabTicks, page->TabGrid,
                       page->TabPosition})
    page.ShowTab(tab);
  page.Choose(0);
  page.Choose(3);
  EXPECT_EQ(axis->TickLength(), 7);
  EXPECT_EQ(axis->MinorTickCount(), 5);
  EXPECT_EQ(axis->LabelsSize(), 33);
  EXPECT_EQ(axis->StartPosition(), 20);
  EXPECT_EQ(axis->EndPosition(), 70);
  EXPECT_EQ(axis->Title()->Angle(), 270);
  EXPECT_EQ(page->SETickLen->value(), 7);
  EXPECT_EQ(page->SEStart->value(), 20);
  EXPECT_EQ(page->SETitleAngle->value(), 270);
  EXPECT_EQ(page->SELabelsSize->value(), 33);
}

// One control, one property, on the axis chosen in the list.
TEST(AxisTab, EachEditWritesItsProperty) {
  TAxisEdChart c;
  AxisPage page(c);
  page.Choose(2);  // the top axis
  TChartAxis* axis = c.Chart->TopAxis();
  struct Case {
    QWidget* Tab;
    QSpinBox* Spin;
    int Value;
    std::function<double()> Read;
  };
  const Case cases[] = {
      {page->TabScales, page->SEMinOffset, -25, [&] { return axis->MinimumOffset(); }},
      {page->TabScales, page->SEMaxOffset, 40, [&] { return axis->MaximumOffset(); }},
      {page->TabTitle, page->SETitleAngle, 90, [&] { return axis->Title()->Angle(); }},
      {page->TabTitle, page->SETitleSize, 12, [&] { return axis->TitleSize(); }},
      {page->TabLabels, page->SELabelsSize, 44, [&] { return axis->LabelsSize(); }},
      {page->TabLabels, page->SELabelsAngle, 180, [&] { return axis->LabelsAngle(); }},
      {page->TabLabels, page->SESeparation, 30, [&] { return axis->LabelsSeparation(); }},
      {page->TabTicks, page->SETickLen, -8, [&] { return axis->TickLength(); }},
      {page->TabTicks, page->SEInnerLen, 6, [&] { return axis->TickInnerLength(); }},
      {page->TabTicks, page->SEMinorLen, 3, [&] { return axis->MinorTickLength(); }},
      {page->TabTicks, page->SEMinorCount, 9, [&] { return axis->MinorTickCount(); }},
      {page->TabGrid, page->SEGridCount, 2, [&] { return axis->MinorTickCount(); }},
      {page->TabGrid, page->SEGridZ, 55, [&] { return axis->Grid()->ZPosition(); }},
      {page->TabGrid, page->SEDrawEvery, 4, [&] { return axis->Grid()->DrawEvery(); }},
      {page->TabPosition, page->SEPosition, -30, [&] { return axis->PositionPercent(); }},
      {page->TabPosition, page->SEZPosition, 60, [&] { return axis->ZPosition(); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Spin->objectName().toStdString());
    page.ShowTab(k.Tab);
    k.Spin->setValue(k.Value);
    EXPECT_EQ(k.Read(), k.Value);
  }
  EXPECT_EQ(c.Chart->LeftAxis()->TickLength(), 4);  // the other axes untouched

  struct CheckCase {
    QWidget* Tab;
    QCheckBox* Box;
    std::function<bool()> Read;
  };
  const CheckCase checks[] = {
      {page->TabScales, page->CBInverted, [&] { return axis->Inverted(); }},
      {page->TabScales, page->CBVisible, [&] { return axis->Visible(); }},
      {page->TabTitle, page->CBTitleVisible, [&] { return axis->Title()->Visible(); }},
      {page->TabLabels, page->CBLabels, [&] { return axis->Labels(); }},
      {page->TabLabels, page->CBMultiLine, [&] { return axis->LabelsMultiLine(); }},
      {page->TabLabels, page->CBOnAxis, [&] { return axis->LabelsOnAxis(); }},
      {page->TabLabels, page->CBRoundFirst, [&] { return axis->RoundFirstLabel(); }},
      {page->TabLabels, page->CBAlternate, [&] { return axis->LabelsAlternate(); }},
      {page->TabTicks, page->CBTickOnLabels, [&] { return axis->TickOnLabelsOnly(); }},
      {page->TabGrid, page->CBGridCentered, [&] { return axis->GridCentered(); }},
  };
  for (const CheckCase& k : checks) {
    SCOPED_TRACE(k.Box->objectName().toStdString());
    page.ShowTab(k.Tab);
    const bool before = k.Read();
    EXPECT_EQ(k.Box->isChecked(), before);
    k.Box->click();
    EXPECT_EQ(k.Read(), !before);
  }

  page.ShowTab(page->TabLabels);
  page->CBLabelStyle->setCurrentIndex(talMark);
  EXPECT_EQ(axis->LabelStyle(), talMark);
  page.ShowTab(page->TabPosition);
  page->CBUnits->setCurrentIndex(1);
  EXPECT_EQ(axis->PositionUnits(), muPixels);
  page.ShowTab(page->TabTitle);
  QTest::keyClicks(page->ETitle, "Time");
  EXPECT_EQ(axis->Title()->Caption(), "Time");
}

TEST(AxisTab, ShowAllLabelsSetsSeparationZeroOrTen) {
  TAxisEdChart c;
  AxisPage page(c);
  TChartAxis* axis = c.Chart->LeftAxis();
  axis->SetLabelsSeparation(30);
  page->PageAxisChange();
  EXPECT_FALSE(page->CBShowAll->isChecked());
  page->CBShowAll->click();
  EXPECT_EQ(axis->LabelsSeparation(), 0);
  page->CBShowAll->click();
  EXPECT_EQ(axis->LabelsSeparation(), 10);
  page.ShowTab(page->TabLabels);
  EXPECT_EQ(page->SESeparation->value(), 10);
}

TEST(AxisTab, AutomaticSwitchesBothEnds) {
  TAxisEdChart c;
  AxisPage page(c);
  TChartAxis* axis = c.Chart->LeftAxis();
  ASSERT_TRUE(page->CBAutomatic->isChecked());
  page->CBAutomatic->click();
  EXPECT_FALSE(axis->Automatic());
  EXPECT_FALSE(axis->AutomaticMinimum());
  EXPECT_FALSE(axis->AutomaticMaximum());
  EXPECT_FALSE(page->CBAutoMin->isChecked());
  EXPECT_FALSE(page->CBRoundMin->isEnabled());
  page->CBAutoMax->click();
  EXPECT_TRUE(axis->AutomaticMaximum());
  EXPECT_TRUE(page->CBRoundMax->isEnabled());
  EXPECT_FALSE(page->CBAutomatic->isChecked());
  page->CBAutoMin->click();
  EXPECT_TRUE(axis->Automatic());
  EXPECT_TRUE(page->CBAutomatic->isChecked());
}

TEST(AxisTab, ChangeButtonsSetTheRangeAndIncrement) {
  TAxisEdChart c;
  AxisPage page(c);
  TChartAxis* axis = c.Chart->LeftAxis();
  TModalAnswer answer([](QDialog* d) {
    auto* edit = d->findChild<QLineEdit*>(d->objectName() == "AxisIncrement" ? "ECustom" : "EMaximum");
    edit->setText(d->objectName() == "AxisIncrement" ? QStringLiteral("25") : QStringLiteral("-50"));
    d->findChild<QPushButton*>("BOK")->click();
    return d->result();
  });
  page->BAxisMin->click();
  EXPECT_EQ(axis->Minimum(), -50);
  EXPECT_FALSE(axis->AutomaticMinimum());
  EXPECT_FALSE(page->CBAutoMin->isChecked());
  EXPECT_EQ(page->LAxisMin->text(), "-50");
  page->BAxisIncre->click();
  EXPECT_EQ(axis->Increment(), 25);
  EXPECT_EQ(page->LAxisIncre->text(), "25");
  EXPECT_EQ(answer.Count, 2);
}

TEST(AxisTab, LogBaseTakesAnyNumberButOneAndZero) {
  TAxisEdChart c;
  AxisPage page(c);
  TChartAxis* axis = c.Chart->LeftAxis();
  page->CBLogarithmic->click();
  ASSERT_TRUE(axis->Logarithmic());
  EXPECT_TRUE(page->ELogBase->isEnabled());
  struct Case {
    const char* Text;
    double Base;
  };
  // 1 and 0 change nothing, nor does text that is no number; a base below 1 is a base.
  const Case cases[] = {{"1", 10}, {"0", 10}, {"abc", 10}, {"0.5", 0.5}, {"2", 2}, {"", 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Text);
    page->ELogBase->clear();
    QTest::keyClicks(page->ELogBase, k.Text);
    EXPECT_EQ(axis->LogarithmicBase(), k.Base);
  }
  // A negative base is the axis' to refuse: its error goes on to the user, the base stays.
  page->ELogBase->setText("-2");
  EXPECT_THROW(page->ELogBaseChange(), AxisException);
  EXPECT_EQ(axis->LogarithmicBase(), 2);
  page->CBLogE->click();
  EXPECT_EQ(axis->LogarithmicBase(), std::numbers::e);
  EXPECT_FALSE(page->CBLogE->isEnabled());
  page->ELogBase->clear();
  QTest::keyClicks(page->ELogBase, "3");
  EXPECT_FALSE(page->CBLogE->isChecked());
  EXPECT_TRUE(page->CBLogE->isEnabled());
  page->CBLogarithmic->click();
  EXPECT_FALSE(page->ELogBase->isEnabled());
  EXPECT_FALSE(page->CBLogE->isEnabled());
}

TEST(AxisTab, LoadEnablesTheBaseControlsWithTheLogarithmicBox) {
  TAxisEdChart c;
  TChartAxis* axis = c.Chart->LeftAxis();
  axis->SetLogarithmic(true);
  axis->SetLogarithmicBase(std::numbers::e);
  {
    AxisPage page(c);
    EXPECT_TRUE(page->CBLogE->isChecked());
    EXPECT_TRUE(page->CBLogE->isEnabled());
    EXPECT_TRUE(page->ELogBase->isEnabled());
    // Clicking the checked box writes e all the same and puts the box out of reach.
    const QString eText = page->ELogBase->text();
    page->ELogBase->setText("junk");
    page->CBLogE->click();
    EXPECT_EQ(page->ELogBase->text(), eText);
    EXPECT_EQ(axis->LogarithmicBase(), std::numbers::e);
    EXPECT_TRUE(page->CBLogE->isChecked());
    EXPECT_FALSE(page->CBLogE->isEnabled());
  }
  axis->SetLogarithmic(false);
  AxisPage page(c);
  EXPECT_TRUE(page->CBLogE->isChecked());
  EXPECT_FALSE(page->CBLogE->isEnabled());
  EXPECT_FALSE(page->ELogBase->isEnabled());
  // The caption is not one of the base controls.
  EXPECT_TRUE(page->LLogBase->isEnabled());
}

TEST(AxisTab, RefusedLogarithmicSwitchesBack) {
  TAxisEdChart c(20, 3);
  AxisPage page(c, c.Chart->BottomAxis());
  page->CBLogarithmic->setChecked(true);
  EXPECT_THROW(page->CBLogarithmicClick(), AxisException);
  EXPECT_FALSE(c.Chart->BottomAxis()->Logarithmic());
  EXPECT_FALSE(page->CBLogarithmic->isChecked());
  EXPECT_FALSE(page->ELogBase->isEnabled());
}

TEST(AxisTab, DepthAxesHaveNoLogarithmNorZPosition) {
  TAxisEdChart c;
  AxisPage page(c);
  page.ShowTab(page->TabPosition);
  for (int row : {4, 5}) {
    page.Choose(row);
    EXPECT_FALSE(page->SEZPosition->isEnabled()) << row;
    page.ShowTab(page->TabScales);
    EXPECT_FALSE(page->CBLogarithmic->isEnabled()) << row;
    EXPECT_FALSE(page->CBLabelAlign->isEnabled()) << row;
    page.ShowTab(page->TabPosition);
  }
  page.Choose(0);
  EXPECT_TRUE(page->SEZPosition->isEnabled());
  EXPECT_FALSE(page->CBOtherSide->isEnabled());
  EXPECT_FALSE(page->CBHorizontal->isEnabled());
  page.ShowTab(page->TabScales);
  EXPECT_TRUE(page->CBLogarithmic->isEnabled());
  EXPECT_TRUE(page->CBLabelAlign->isEnabled());
  page.Choose(3);
  EXPECT_FALSE(page->CBLabelAlign->isEnabled());  // horizontal
}

TEST(AxisTab, CustomAxisTurnsHorizontal) {
  TAxisEdChart c;
  AxisPage page(c);
  int notified = 0;
  page->OnCustomAxisChanged = [&notified] { ++notified; };
  page->BAdd->click();
  page.ShowTab(page->TabPosition);
  EXPECT_TRUE(page->CBHorizontal->isEnabled());
  EXPECT_TRUE(page->CBOtherSide->isEnabled());
  page->CBHorizontal->click();
  EXPECT_TRUE(page->EditedAxis->Horizontal());
  page->CBOtherSide->click();
  EXPECT_TRUE(page->EditedAxis->OtherSide());
  EXPECT_EQ(notified, 1);
}

TEST(AxisTab, StartAndEndStayApart) {
  TAxisEdChart c;
  AxisPage page(c);
  TChartAxis* axis = c.Chart->LeftAxis();
  page.ShowTab(page->TabPosition);
  page->SEStart->setValue(40);
  page->SEEnd->setValue(60);
  struct Case {
    QSpinBox* Spin;
    int Value;
    double Start, End;
  };
  const Case cases[] = {{page->SEStart, 60, 40, 60}, {page->SEStart, 75, 40, 60}, {page->SEEnd, 40, 40, 60},
                        {page->SEEnd, 10, 40, 60},   {page->SEStart, 59, 59, 60}, {page->SEEnd, 100, 59, 100}};
  for (const Case& k : cases) {
    k.Spin->setValue(k.Value);
    EXPECT_EQ(axis->StartPosition(), k.Start);
    EXPECT_EQ(axis->EndPosition(), k.End);
    EXPECT_EQ(page->SEStart->value(), k.Start);
    EXPECT_EQ(page->SEEnd->value(), k.End);
  }
}

TEST(AxisTab, DateTimeSpanChoosesTheFormats) {
  struct Case {
    double Span;
    const char* Offered;
    const char* NotOffered;
  };
  const Case cases[] = {{0.5, "hh:nn:ss.zzz", "yyyy-mm-dd"}, {3, "yyyy-mm-dd", "hh:nn:ss.zzz"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Span);
    TAxisEdChart c(20, k.Span);
    c.Chart->BottomAxis()->AdjustMaxMin();
    AxisPage page(c, c.Chart->BottomAxis());
    page.ShowTab(page->TabLabels);
    page->PageLabels->setCurrentWidget(page->TabLabelsFormat);
    EXPECT_EQ(page->LFormat->text(), KivMsg_DateTimeFormat);
    EXPECT_GE(page->CBFormat->findText(k.Offered), 0);
    EXPECT_LT(page->CBFormat->findText(k.NotOffered), 0);
    EXPECT_EQ(page->CBFormat->currentText(), DateTimeDefaultFormat(k.Span));
    page->CBFormat->setCurrentText(QStringLiteral("dd hh"));
    EXPECT_EQ(c.Chart->BottomAxis()->DateTimeFormat(), "dd hh");
  }
}

TEST(AxisTab, ValueFormatIsStoredWithFixedSeparators) {
  ScopedFormatSettings pin([](TFormatSettings& fs) {
    fs.DecimalSeparator = ",";
    fs.ThousandSeparator = ".";
  });
  TAxisEdChart c;
  AxisPage page(c);
  page.ShowTab(page->TabLabels);
  page->PageLabels->setCurrentWidget(page->TabLabelsFormat);
  EXPECT_EQ(page->LFormat->text(), KivMsg_ValuesFormat);
  EXPECT_EQ(page->CBFormat->currentText(), "#.##0,###");
  page->CBFormat->setCurrentText(QStringLiteral("0,00"));
  EXPECT_EQ(c.Chart->LeftAxis()->AxisValuesFormat(), "0.00");
}

TEST(AxisTab, EmbeddedEditorsFollowTheChosenAxis) {
  TAxisEdChart c;
  AxisPage page(c);
  page.ShowTab(page->TabTitle);
  ASSERT_NE(page->TitleEditor, nullptr);
  // The shape editor's tabs are moved in after "Style", the first of them becoming active.
  EXPECT_EQ(page->PageTitle->indexOf(page->TabTitleStyle), 0);
  EXPECT_EQ(page->PageTitle->currentIndex(), 1);
  EXPECT_EQ(page->PageTitle->tabText(1), "Format");
  EXPECT_EQ(page->TitleEditor->Shape(), c.Chart->LeftAxis()->Title());
  page.ShowTab(page->TabLabels);
  page->PageLabels->setCurrentWidget(page->TabLabelsText);
  ASSERT_NE(page->LabelsFontEditor, nullptr);
  EXPECT_EQ(page->LabelsFontEditor->Font(), c.Chart->LeftAxis()->LabelsFont());
  page.Choose(3);
  EXPECT_EQ(page->TitleEditor->Shape(), c.Chart->BottomAxis()->Title());
  EXPECT_EQ(page->LabelsFontEditor->Font(), c.Chart->BottomAxis()->LabelsFont());
}

TEST(AxisTab, PageControlComesBackFromTheTree) {
  TAxisEdChart c;
  AxisPage page(c);
  QWidget elsewhere;
  QTabWidget* pages = page->PageAxis;
  QWidget* home = pages->parentWidget();
  pages->setParent(&elsewhere);
  page->ReparentPageAxis();
  EXPECT_EQ(pages->parentWidget(), home);
  pages->setParent(&elsewhere);
  page.Page.reset();  // takes it back: it goes with the page, not with the tree
  EXPECT_TRUE(elsewhere.findChildren<QTabWidget*>().isEmpty());
}

// ---------------------------------------------------------------- Russian

TEST(AxisTab, RussianTexts) {
  const auto english = sysutils::ScopeGuard([] { KivSetEnglish(); });
  KivSetRussian();
  TAxisEdChart c(20, 3);
  AxisPage page(c, c.Chart->BottomAxis());
  for (QWidget* tab : {page->TabTitle, page->TabLabels}) page.ShowTab(tab);
  page->PageLabels->setCurrentWidget(page->TabLabelsText);
  page->PageLabels->setCurrentWidget(page->TabLabelsFormat);
  KivTranslateControl(page.Page.get());
  EXPECT_EQ(page->PageAxis->tabText(0), "Шкалы");
  EXPECT_EQ(page->CBShowAll->text(), "Show &all labels");  // not in the Russian list
  EXPECT_EQ(page->LFormat->text(), "&Формат даты-времени:");
  ExpectNoEnglishLeft(page.Page.get(), 60);
  // The dialogs of the page.
  TModalAnswer answer([](QDialog* d) {
    ExpectNoEnglishLeft(d, 4);
    return int(QDialog::Rejected);
  });
  page->BAxisIncre->click();
  page->BAxisMax->click();
  EXPECT_EQ(answer.Count, 2);
}

}  // namespace
