// Every registered series, function, tool and data-source class finds its editor page by its
// class: the page is the one its GetEditorClass names, exactly, and it opens holding the object
// as the class it edits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "KiEngineFunction.h"
#include "KiEngineSource.h"
#include "KivChart.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivSeries.h"
#include "KivSeriesUnits.h"

namespace {

enum class TKind { Series, Function, Tool, Source };

struct TCase {
  const TClassInfo* Cls;
  TKind Kind;
};

// The concrete registered classes of every kind that has editor pages, in registration order.
std::vector<TCase> RegisteredElements() {
  std::vector<TCase> cases;
  for (const TClassInfo* cls : RegisteredClasses()) {
    if (!cls->NewComponent) continue;
    if (cls->InheritsFrom(TChartSeries::StaticClass())) cases.push_back({cls, TKind::Series});
    else if (cls->InheritsFrom(TKivFunction::StaticClass())) cases.push_back({cls, TKind::Function});
    else if (cls->InheritsFrom(TKivCustomTool::StaticClass())) cases.push_back({cls, TKind::Tool});
    else if (cls->InheritsFrom(TKivSeriesSource::StaticClass())) cases.push_back({cls, TKind::Source});
  }
  return cases;
}

// The series class the gallery offers a function on (a line series when it offers none).
const TClassInfo* SeriesForFunction(const TClassInfo* function) {
  for (int i = 0; i < KivSeriesTypes().Count(); ++i) {
    const TKivSeriesType* type = KivSeriesTypes().Get(i);
    if (type->FunctionKind == function && type->SeriesKind) return type->SeriesKind;
  }
  return TLineSeries::StaticClass();
}

// "" when the page opens with object typed; else what went wrong.
QString OpenPage(const TKivFormClass* pageClass, TPersistent* object) {
  QWidget holder;
  std::unique_ptr<QWidget> page(pageClass->CreateForm(nullptr));
  if (!page) return "made no page";
  AddFormTo(page.get(), &holder, object);
  holder.resize(500, 400);
  holder.show();
  QApplication::processEvents();
  if (KivFormTag(page.get()) != object) return "the page lost its object";
  const auto* edited = dynamic_cast<const IKivEditorPage*>(page.get());
  if (!edited) return "the page does not say what it edits";
  if (edited->EditedObject() != object) return "the page does not hold the object as the class it edits";
  return {};
}

}  // namespace

TEST(EditorPageLookup, EveryRegisteredClassFindsItsPageByClass) {
  TChart chart(nullptr);
  chart.SetBounds(0, 0, 400, 300);
  QStringList failures;
  std::map<TKind, int> opened;
  int noPage = 0;
  for (const TCase& c : RegisteredElements()) {
    const QString name = QString::fromLatin1(c.Cls->Name);
    // The object the page edits, and the name of its page as the class answers it.
    TPersistent* object = nullptr;
    QString editorClass;
    std::unique_ptr<TComponent> loose;
    switch (c.Kind) {
      case TKind::Series: {
        TChartSeries* series = CreateNewSeries(&chart, &chart, c.Cls, nullptr);
        ASSERT_NE(series, nullptr) << c.Cls->Name;
        series->FillSampleValues(8);
        object = series;
        editorClass = series->GetEditorClass();
        break;
      }
      case TKind::Function: {
        TChartSeries* series = CreateNewSeries(&chart, &chart, SeriesForFunction(c.Cls), c.Cls);
        ASSERT_NE(series, nullptr) << c.Cls->Name;
        ASSERT_NE(series->FunctionType(), nullptr) << c.Cls->Name;
        object = series->FunctionType();
        editorClass = series->FunctionType()->GetEditorClass();
        break;
      }
      case TKind::Tool: {
        auto* tool = dynamic_cast<TKivCustomTool*>(c.Cls->NewComponent(&chart));
        ASSERT_NE(tool, nullptr) << c.Cls->Name;
        tool->SetActive(false);
        chart.Tools()->Add(tool);
        object = tool;
        editorClass = tool->GetEditorClass();
        break;
      }
      case TKind::Source: {
        // A source page edits the series that takes its points from the source.
        loose.reset(c.Cls->NewComponent(nullptr));
        auto* source = dynamic_cast<TKivSeriesSource*>(loose.get());
        ASSERT_NE(source, nullptr) << c.Cls->Name;
        editorClass = source->Editor();
        object = CreateNewSeries(&chart, &chart, TLineSeries::StaticClass(), nullptr);
        break;
      }
    }
    const TKivFormClass* page = EditorPageFor(c.Cls);
    const QString where = name + " -> \"" + editorClass + "\": ";
    if (editorClass.isEmpty()) {
      if (page) failures << where + "names no page, yet finds " + page->Name;
      ++noPage;
      continue;
    }
    if (!page) {
      failures << where + "no page bound to the class";
      continue;
    }
    // The name the class answers finds that very page by name (class names are looked up
    // without regard to case).
    if (KivGetFormClass(editorClass) != page) {
      failures << where + "the page found is " + page->Name;
      continue;
    }
    if (QString f = OpenPage(page, object); !f.isEmpty()) failures << where + f;
    ++opened[c.Kind];
  }
  // Series and tools of every library, the functions of the core and the analysis ones.
  EXPECT_GT(opened[TKind::Series], 60);
  EXPECT_GT(opened[TKind::Function], 35);
  EXPECT_GT(opened[TKind::Tool], 40);
  EXPECT_GE(opened[TKind::Source], 1);
  EXPECT_GT(noPage, 0);
  EXPECT_EQ(failures.join("\n").toStdString(), "");
}

// The nearest binding up the class chain wins, a "no page" binding included, and taking a
// binding out leaves the ancestor's in force.
TEST(EditorPageLookup, LookupWalksTheClassChain) {
  const TClassInfo* line = TLineSeries::StaticClass();
  const TClassInfo* custom = line->Parent;  // TCustomSeries
  ASSERT_NE(custom, nullptr);
  const TKivFormClass* linePage = EditorPageFor(line);
  ASSERT_NE(linePage, nullptr);
  const TKivFormClass* pointPage = EditorPageFor(TPointSeries::StaticClass());
  ASSERT_NE(pointPage, nullptr);
  ASSERT_NE(pointPage, linePage);

  RegisterEditorPage(custom, pointPage);
  EXPECT_EQ(EditorPageFor(line), linePage) << "a class's own binding wins over its ancestor's";
  UnRegisterEditorPage(line, linePage);
  EXPECT_EQ(EditorPageFor(line), pointPage) << "without its own it takes the ancestor's";
  RegisterEditorPage(line, nullptr);
  EXPECT_EQ(EditorPageFor(line), nullptr) << "\"no page\" hides the ancestor's";
  UnRegisterEditorPage(line, pointPage);
  EXPECT_EQ(EditorPageFor(line), nullptr) << "taking out another page's binding changes nothing";

  UnRegisterEditorPage(line, nullptr);
  UnRegisterEditorPage(custom, pointPage);
  RegisterEditorPage(line, linePage);
  EXPECT_EQ(EditorPageFor(line), linePage);
  EXPECT_EQ(EditorPageFor(custom), nullptr);
  EXPECT_EQ(EditorPageFor(nullptr), nullptr);
}

// Each unit's shut-down takes out the bindings its start-up made, except the pages of the basic
// tools, which stay bound; starting again restores them.
TEST(EditorPageLookup, ShutDownTakesOutTheBindings) {
  std::vector<std::pair<const TClassInfo*, const TKivFormClass*>> bound;
  for (const TCase& c : RegisteredElements())
    if (const TKivFormClass* page = EditorPageFor(c.Cls)) bound.emplace_back(c.Cls, page);
  ASSERT_GT(bound.size(), 140u);

  const std::set<std::string> kept = {
      "TSeriesToolEditor",    "TAxisToolEditor",      "TAnnotationToolEdit",   "TCursorToolEditor",
      "TDragMarksToolEditor", "TDrawLineEdit",        "TChartImageToolEditor", "TMarksTipToolEdit",
      "TNearestToolEdit",     "TAxisArrowToolEditor", "TAxisScrollEditor",     "TColorBandToolEditor",
      "TColorLineToolEditor", "TGridBandToolEdit",    "TRotateToolEditor",     "TSeriesAnimToolEditor",
      "TPageNumToolEdit"};
  UnRegisterKivgrafSeries();
  std::vector<std::string> left, keptLeft;
  for (const auto& [cls, page] : bound)
    if (const TKivFormClass* now = EditorPageFor(cls)) (kept.count(now->Name) ? keptLeft : left).push_back(cls->Name);
  RegisterKivgrafSeries();
  EXPECT_EQ(left, std::vector<std::string>{});
  EXPECT_FALSE(keptLeft.empty());
  for (const auto& [cls, page] : bound) EXPECT_EQ(EditorPageFor(cls), page) << cls->Name;
}
