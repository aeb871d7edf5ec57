// The tools' editor pages: found by class name, loaded from their tool, writing back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "KivAnnToolEdit.h"
#include "KivAxisToolEdit.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivMarginsEditor.h"
#include "KivShapeEditor.h"
#include "KivPageNumTool.h"
#include "KivPageNumToolEdit.h"
#include "KivRotateToolEditor.h"
#include "KivToolSeriesEdit.h"
#include "QtTestEnv.h"
#include "ToolsChart.h"
#include "EditorPage.h"

namespace {
class TTestSeriesTool : public TKivCustomToolSeries {
 public:
  using TKivCustomToolSeries::TKivCustomToolSeries;
};
class TTestAxisTool : public TKivCustomToolAxis {
 public:
  using TKivCustomToolAxis::TKivCustomToolAxis;
};

}  // namespace

TEST(ToolPages, SeriesChooserShowsNoneForAMissingSeries) {
  TToolsChart c;
  auto* second = new TLineSeries(c.Chart.get());
  second->SetTitle("Second");
  c.Chart->AddSeries(second);
  auto* tool = c.Chart->Tools()->Add<TTestSeriesTool>();
  tool->SetSeries(second);
  auto page = OpenEditorPage<TSeriesToolEditor>(tool);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->CBSeries->count(), 3);
  EXPECT_EQ(page->CBSeries->currentText(), "Second");
  delete second;
  EXPECT_EQ(tool->Series(), nullptr);
  page->FormShow();
  EXPECT_EQ(page->CBSeries->currentIndex(), 0);
  EXPECT_EQ(page->CBSeries->currentText(), "(none)");
  // Choosing a series, then "(none)".
  page->CBSeries->setCurrentIndex(1);
  page->CBSeriesChange();
  EXPECT_EQ(tool->Series(), c.Series);
  page->CBSeries->setCurrentIndex(0);
  page->CBSeriesChange();
  EXPECT_EQ(tool->Series(), nullptr);
}

TEST(ToolPages, AxisChooserIndexesCustomAxesAfterTheFourStandardOnes) {
  TToolsChart c;
  auto* custom = static_cast<TChartAxis*>(c.Chart->CustomAxes()->Add());
  auto* tool = new TTestAxisTool(c.Chart.get());
  tool->SetAxis(custom);
  ASSERT_EQ(tool->ParentChart(), c.Chart.get());
  auto page = OpenEditorPage<TAxisToolEditor>(tool);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->CBAxis->count(), 5);
  EXPECT_EQ(page->CBAxis->currentIndex(), c.Chart->Axes()->IndexOf(custom) - 2);
  EXPECT_EQ(page->CBAxis->currentIndex(), 4);
  page->CBAxis->setCurrentIndex(3);
  page->CBAxisChange();
  EXPECT_EQ(tool->Axis(), c.Chart->BottomAxis());
  page->CBAxis->setCurrentIndex(4);
  page->CBAxisChange();
  EXPECT_EQ(tool->Axis(), custom);
  // The names are the axis tab's.
  EXPECT_EQ(page->CBAxis->itemText(1), "Right Axis");
  EXPECT_EQ(page->CBAxis->itemText(4), "Custom 0");
  // A depth axis is not listed: nothing is selected rather than another axis.
  tool->SetAxis(c.Chart->DepthAxis());
  page->FormShow();
  EXPECT_EQ(page->CBAxis->currentIndex(), -1);
  EXPECT_EQ(tool->Axis(), c.Chart->DepthAxis());
  delete tool;
}

TEST(ToolPages, AnnotationPageEditsItsTool) {
  TToolsChart c;
  auto* tool = c.Chart->Tools()->Add<TAnnotationTool>();
  tool->SetText("One\rTwo");
  tool->Callout()->SetXPosition(33);
  auto page = OpenEditorPage<TAnnotationToolEdit>(tool);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->MemoText->toPlainText(), "One\nTwo");
  // The shape editor's tabs join the page control.
  EXPECT_GT(page->PageControl1->count(), 5);
  page->MemoText->setPlainText("Three\nFour");
  EXPECT_EQ(tool->Shape()->Text(), "Three\rFour");
  // Text that is no integer keeps the old callout position.
  page->EX->setText("abc");
  emit page->EX->editingFinished();
  EXPECT_EQ(tool->Callout()->XPosition(), 33);
  page->EX->setText("120");
  emit page->EX->editingFinished();
  EXPECT_EQ(tool->Callout()->XPosition(), 120);
  // Percent units clamp the position up-downs to 100.
  QTest::mouseClick(page->CBCustPos, Qt::LeftButton);
  ASSERT_TRUE(tool->Shape()->CustomPosition());
  page->UDLeft->setValue(250);
  EXPECT_EQ(tool->Left(), 250);
  page->CBUnits->setCurrentIndex(0);
  emit page->CBUnits->activated(0);
  EXPECT_EQ(page->UDLeft->value(), 100);
  EXPECT_EQ(tool->PositionUnits(), muPercent);
  // Size follows only without AutoSize.
  page->UDWidth->setValue(77);
  EXPECT_TRUE(tool->AutoSize());
  QTest::mouseClick(page->CBAutoSize, Qt::LeftButton);
  EXPECT_FALSE(tool->AutoSize());
  page->UDWidth->setValue(77);
  EXPECT_EQ(tool->Width(), 77);
  // The cursor names are listed alphabetically, the tool's own selected.
  QStringList cursors;
  for (int i = 0; i < page->CBCursor->count(); ++i) cursors << page->CBCursor->itemText(i);
  QStringList sorted = cursors;
  std::sort(sorted.begin(), sorted.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  EXPECT_GT(cursors.size(), 10);
  EXPECT_EQ(cursors, sorted);
  EXPECT_EQ(page->CBCursor->currentText(), "Default");

  // The margins tab edits the tool's margins.
  ASSERT_NE(page->MarginsEditor, nullptr);
  EXPECT_EQ(page->MarginsEditor->Margins(), tool->Shape()->Margins());
  page->PageControl1->setCurrentWidget(page->TabMargins);
  page->MarginsEditor->SELeft->setValue(tool->Shape()->Margins()->Left() + 7);
  EXPECT_EQ(tool->Shape()->Margins()->Left(), page->MarginsEditor->SELeft->value());
  // A change of tab reaches the shape editor, which builds the page opened.
  int gradient = -1;
  for (int i = 0; i < page->PageControl1->count(); ++i)
    if (page->PageControl1->tabText(i).remove('&') == "Gradient") gradient = i;
  ASSERT_GE(gradient, 0);
  EXPECT_EQ(page->ShapeEditor->GradientEditor, nullptr);
  page->PageControl1->setCurrentIndex(gradient);
  EXPECT_NE(page->ShapeEditor->GradientEditor, nullptr);
}

// The up-down edits write into the tool only while the page shows; a hidden page's box that
// steps leaves the tool as it is.
TEST(ToolPages, AnnotationUpDownsWriteOnlyWhileThePageShows) {
  TToolsChart c;
  auto* tool = c.Chart->Tools()->Add<TAnnotationTool>();
  tool->Shape()->SetCustomPosition(true);
  tool->SetPositionUnits(muPixels);
  tool->SetAutoSize(false);
  auto page = OpenEditorPage<TAnnotationToolEdit>(tool);
  ASSERT_NE(page, nullptr);
  struct Case {
    const char* name;
    QSpinBox* TAnnotationToolEdit::*box;
    std::function<int()> value;
    int typed;
  };
  const std::vector<Case> cases = {
      {"left", &TAnnotationToolEdit::UDLeft, [tool] { return tool->Left(); }, 140},
      {"top", &TAnnotationToolEdit::UDTop, [tool] { return tool->Top(); }, 130},
      {"width", &TAnnotationToolEdit::UDWidth, [tool] { return tool->Width(); }, 120},
      {"height", &TAnnotationToolEdit::UDHeight, [tool] { return tool->Height(); }, 110},
      {"arrow distance", &TAnnotationToolEdit::UDArrowDist, [tool] { return tool->Callout()->Distance(); }, 90},
      {"arrow head size", &TAnnotationToolEdit::UDHeadSize, [tool] { return tool->Callout()->ArrowHeadSize(); }, 80},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QSpinBox* box = page.get()->*k.box;
    const int before = k.value();
    ASSERT_NE(before, k.typed);
    page->hide();
    box->setValue(k.typed);
    EXPECT_EQ(k.value(), before);
    page->show();
    ASSERT_TRUE(box->isEnabled());
    box->setValue(before);
    box->setValue(k.typed);
    EXPECT_EQ(k.value(), k.typed);
  }
}

TEST(ToolPages, AnnotationPageHasTheShapeTabsFromItsCreation) {
  TAnnotationToolEdit page;
  ASSERT_NE(page.ShapeEditor, nullptr);
  EXPECT_GT(page.PageControl1->count(), 5);
  EXPECT_EQ(page.PageControl1->currentWidget(), page.TabText);
  EXPECT_EQ(page.MarginsEditor->parentWidget(), page.TabMargins);
}

TEST(ToolPages, PageNumberPageOpensOnPaging) {
  TToolsChart c;
  auto* tool = c.Chart->Tools()->Add<TPageNumTool>();
  auto page = OpenEditorPage<TPageNumToolEdit>(tool);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->UDButtonWidth->value(), 12);
  EXPECT_EQ(page->UDButtonWidth->objectName(), "UDButtonWidth");
  auto* edit = page->findChild<QLineEdit*>("EWidth");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "12");
  EXPECT_TRUE(page->CBButtons->isChecked());
  // The page switches tabs from a 1 ms timer; a loaded machine can take longer to run it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return page->PageControl1->currentWidget() == page->TagPaging; }, 5000));
  page->UDButtonWidth->setValue(20);
  EXPECT_EQ(tool->ButtonWidth(), 20);
  page->CBButtons->click();
  EXPECT_FALSE(tool->ShowButtons());
}

TEST(ToolPages, RotatePageLoadsAndWrites) {
  TToolsChart c;
  auto* tool = c.Chart->Tools()->Add<TRotateTool>();
  tool->SetInertia(30);
  tool->SetButton(mbMiddle);
  auto page = OpenEditorPage<TRotateToolEditor>(tool);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->SBInertia->value(), 30);
  EXPECT_EQ(page->CBButton->currentIndex(), 1);
  EXPECT_EQ(page->CBCursor->currentText(), "KivHand");
  QStringList names;
  for (int i = 0; i < page->CBCursor->count(); ++i) names << page->CBCursor->itemText(i);
  QStringList sorted = names;
  sorted.sort(Qt::CaseInsensitive);  // as a sorted list box orders its names
  EXPECT_GT(names.size(), 1);
  EXPECT_EQ(names, sorted);
  // The preview shows the cursor's picture, and follows a new choice.
  ASSERT_FALSE(page->ImageCursor->pixmap().isNull());
  const QImage hand = page->ImageCursor->pixmap().toImage();
  page->CBCursor->setCurrentIndex(page->CBCursor->findText("Cross"));
  emit page->CBCursor->activated(page->CBCursor->currentIndex());
  EXPECT_EQ(tool->Cursor(), crCross);
  ASSERT_FALSE(page->ImageCursor->pixmap().isNull());
  EXPECT_NE(page->ImageCursor->pixmap().toImage(), hand);
  // The picture stands in the middle of its own "Preview:" group, on the group's background.
  auto* group = qobject_cast<QGroupBox*>(page->ImageCursor->parentWidget());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->title(), "Preview:");
  EXPECT_FALSE(page->ImageCursor->autoFillBackground());
  page->PageControl1->setCurrentIndex(1);
  QApplication::processEvents();
  const QRect inside = group->contentsRect();
  const QRect image = page->ImageCursor->geometry();
  EXPECT_TRUE(inside.contains(image));
  EXPECT_LE(std::abs(image.center().x() - inside.center().x()), 1);
  EXPECT_LE(std::abs(image.center().y() - inside.center().y()), 1);
  page->UDSpeed->setValue(75);
  EXPECT_EQ(tool->Speed(), 75);
  page->SBInertia->setValue(60);
  EXPECT_EQ(tool->Inertia(), 60);
  EXPECT_EQ(page->LabelInertia->text(), "60");
}
