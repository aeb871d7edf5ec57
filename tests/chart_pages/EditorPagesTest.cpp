// Every registered series, function and tool class names an editor page that exists and opens
// on an object of that class; and the tag cloud's page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFunci.h"
#include "KivGradientEditor.h"
#include "KivGriEd.h"
#include "KivSeries.h"
#include "KivTagCloud.h"
#include "KivTagCloudEditor.h"
#include "RecordedChart.h"

namespace {
// Opens the page named for object; empty when it opened, else what went wrong.
std::string OpenPage(const QString& pageClass, TPersistent* object) {
  if (pageClass.isEmpty()) return {};
  if (!KivGetFormClass(pageClass)) return "no page " + pageClass.toStdString();
  std::unique_ptr<QWidget> page(KivCreateFormByName(pageClass, nullptr));
  if (!page) return "page " + pageClass.toStdString() + " not made";
  KivSetFormTag(page.get(), object);
  page->show();
  QApplication::processEvents();
  page->hide();
  return {};
}
}  // namespace

TEST(EditorPages, EveryRegisteredClassOpensItsPage) {
  std::vector<std::string> faults;
  int opened = 0;
  const TKivSeriesTypes& types = KivSeriesTypes();
  for (int i = 0; i < types.Count(); ++i) {
    const TKivSeriesType* type = types.Get(i);
    if (!type->SeriesKind) continue;
    TRecordedChart f;
    TChartSeries* s = CreateNewSeries(f.Form.get(), f.Chart, type->SeriesKind, type->FunctionKind);
    if (!s) {
      faults.push_back(std::string(type->SeriesKind->Name) + ": not created");
      continue;
    }
    s->FillSampleValues(5);
    TKivFunction* function = s->FunctionType();
    const std::string what = type->FunctionKind ? type->FunctionKind->Name : type->SeriesKind->Name;
    const std::string fault =
        function ? OpenPage(function->GetEditorClass(), function) : OpenPage(s->GetEditorClass(), s);
    if (!fault.empty())
      faults.push_back(what + ": " + fault);
    else
      ++opened;
  }
  const TKivToolTypes& tools = KivToolTypes();
  for (int i = 0; i < tools.Count(); ++i) {
    const TClassInfo* cls = tools.Get(i);
    TRecordedChart f;
    f.Add<TPointSeries>("Series1")->FillSampleValues(5);
    auto* tool = dynamic_cast<TKivCustomTool*>(cls->NewComponent ? cls->NewComponent(f.Form.get()) : nullptr);
    if (!tool) {
      faults.push_back(std::string(cls->Name) + ": not created");
      continue;
    }
    tool->SetParentChart(f.Chart);
    const std::string fault = OpenPage(tool->GetEditorClass(), tool);
    if (!fault.empty())
      faults.push_back(std::string(cls->Name) + ": " + fault);
    else
      ++opened;
  }
  EXPECT_GT(opened, 100);
  EXPECT_TRUE(faults.empty()) << [&] {
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    return all;
  }();
}

TEST(TagCloudPage, EditsTheCloud) {
  TRecordedChart f;
  auto* s = f.Add<TTagCloudSeries>("Cloud");
  s->AddTag("alpha", 10);
  s->AddTag("beta", 20);
  std::unique_ptr<QWidget> w(KivCreateFormByName(s->GetEditorClass(), nullptr));
  auto* page = dynamic_cast<TTagCloudEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, s);
  page->show();
  KeepWidgetPicture(page, "tag_cloud_page");
  EXPECT_EQ(page->PageControl1->currentWidget(), page->TabOptions);
  EXPECT_EQ(page->UDSep->value(), s->TagSeparation());
  EXPECT_EQ(page->CBClip->isChecked(), f.Chart->ClipPoints());
  ASSERT_NE(page->FontEditor, nullptr);
  ASSERT_NE(page->GradientEditor, nullptr);
  EXPECT_EQ(page->GradientEditor->Gradient(), s->Gradient());
  // The palette page joins, without its grid size.
  ASSERT_NE(page->Grid3DForm, nullptr);
  EXPECT_FALSE(page->Grid3DForm->GroupBox1->isVisibleTo(page->Grid3DForm));

  page->EFilter->setText("al");
  EXPECT_EQ(s->Filter(), QString("al"));
  page->UDSep->setValue(40);
  EXPECT_EQ(s->TagSeparation(), 40);
  page->CBClip->setChecked(!f.Chart->ClipPoints());
  EXPECT_EQ(f.Chart->ClipPoints(), page->CBClip->isChecked());
  page->PageControl1->setCurrentWidget(page->TabFont);
  KeepWidgetPicture(page, "tag_cloud_page_font");
}
