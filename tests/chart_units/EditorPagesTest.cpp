// Every series, function and tool class the galleries offer opens its editor page: the page its
// GetEditorClass names is registered under exactly that name and is made with the object.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <memory>

#include "KiEngineFunction.h"
#include "KivChart.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivSeries.h"

namespace {

// "" when the page opens; else what went wrong, for the report.
QString OpenPage(const TClassInfo* cls, TPersistent* object, const QString& editorClass) {
  const QString where = QString::fromLatin1(cls->Name) + " -> \"" + editorClass + "\"";
  const TKivFormClass* formClass = KivGetFormClass(editorClass);
  if (formClass == nullptr) return where + ": no such page";
  // The name a chart element answers is the page's own, not one that only matches ignoring case.
  if (QString::fromLatin1(formClass->Name) != editorClass) return where + ": the page is " + formClass->Name;
  QWidget holder;
  std::unique_ptr<QWidget> page(formClass->CreateForm(nullptr));
  if (!page) return where + ": made no page";
  AddFormTo(page.get(), &holder, object);
  holder.resize(500, 400);
  holder.show();
  QApplication::processEvents();
  if (KivFormTag(page.get()) != object) return where + ": the page lost its object";
  return {};
}

}  // namespace

TEST(EditorPages, EverySeriesFunctionAndToolOpensItsPage) {
  TChart chart(nullptr);
  chart.SetBounds(0, 0, 400, 300);
  QStringList failures;
  int opened = 0;
  for (int i = 0; i < KivSeriesTypes().Count(); ++i) {
    const TKivSeriesType* type = KivSeriesTypes().Get(i);
    if (type->VariantIndex != 0) continue;
    const TClassInfo* seriesClass = type->SeriesKind ? type->SeriesKind : TLineSeries::StaticClass();
    TChartSeries* series = CreateNewSeries(&chart, &chart, seriesClass, type->FunctionKind);
    ASSERT_NE(series, nullptr) << seriesClass->Name;
    series->FillSampleValues(8);
    if (type->FunctionKind) {
      TKivFunction* function = series->FunctionType();
      ASSERT_NE(function, nullptr) << type->FunctionKind->Name;
      // A function without settings of its own names no page.
      if (const QString editorClass = function->GetEditorClass(); !editorClass.isEmpty())
        if (QString f = OpenPage(type->FunctionKind, function, editorClass); !f.isEmpty()) failures << f;
      ++opened;
    } else {
      const QString editorClass = series->GetEditorClass();
      if (editorClass.isEmpty())
        failures << QString::fromLatin1(seriesClass->Name) + ": names no page";
      else if (QString f = OpenPage(seriesClass, series, editorClass); !f.isEmpty())
        failures << f;
      ++opened;
    }
  }
  for (int i = 0; i < KivToolTypes().Count(); ++i) {
    const TClassInfo* cls = KivToolTypes().Get(i);
    auto* tool = dynamic_cast<TKivCustomTool*>(cls->NewComponent(&chart));
    ASSERT_NE(tool, nullptr) << cls->Name;
    tool->SetActive(false);
    chart.Tools()->Add(tool);
    // A few tools have nothing to edit beyond what every tool has.
    if (const QString editorClass = tool->GetEditorClass(); !editorClass.isEmpty()) {
      if (QString f = OpenPage(cls, tool, editorClass); !f.isEmpty()) failures << f;
      ++opened;
    }
  }
  EXPECT_GT(opened, 140);
  EXPECT_EQ(failures.join("\n").toStdString(), "");
}
