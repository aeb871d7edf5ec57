// The chart editor in Russian wherever a user can reach it: every tab of the editor window,
// the page of every registered series type, function and tool, every registered editor form,
// and the names the galleries show. A text a user reads that is still English fails.
#include <gtest/gtest.h>

#include "QStringPrint.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <map>
#include <memory>
#include <set>

#include "EnglishText.h"
#include "KivChart.h"
#include "KivEdiSeri.h"
#include "KivEditChar.h"
#include "KivEditTools.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivGallery.h"
#include "KivProcs.h"
#include "KivSeries.h"
#include "KivToolsGallery.h"
#include "Kivrussian.h"
#include "Kivtranslate.h"
#include "ShownTexts.h"

namespace {

// A message text the Russian texts leave English (its variable is not among those they set).
bool UnlistedMessage(const QString& text) {
  const TKivTextTable& english = KivEnglishTexts();
  const TKivTextTable& russian = KivRussianTexts();
  for (std::size_t i = 0; i < english.size(); ++i)
    if (english[i] == text && russian[i] == text) return true;
  return false;
}

// A name that comes from a message text: English only where the Russian texts keep it so.
bool MessageLeftEnglish(const QString& text) {
  return English(text) && !UnlistedMessage(text);
}

// Widgets that show the chart's data or the machine's fonts rather than the page's words:
// series and tool lists of the edited chart, font names, number and date pictures, cursor
// names (the platform's own), gradient presets, the sources a function may take, the shapes
// of a map and the people of an organisation chart. The fonts list of the General tab keeps its
// fixed English entries ("Legend", "Title", ...), as designed. The save dialogs a page holds are
// the toolkit's, with the toolkit's words: not the library's to translate.
bool ShowsData(const QWidget* w) {
  for (const QWidget* p = w; p; p = p->parentWidget())
    if (qobject_cast<const QFileDialog*>(p)) return true;
  static const QStringList names = {
      "CBSeries", "CBSeries2", "CBSources", "CBName",      "CBDate",         "CBGeo",        "CBCustom",
      "LSize",    "LExt",      "Memo1",     "CBCursor",    "CBCursorDrag",   "CBCursorResize", "CBFormat",
      "CBValues", "CBLabels",  "EFile",     "CBFont",      "CBFonts",        "LBSeries",     "CBValueFormat",
      "LBGallery", "CBSingle",  "ToList",      "CBVolume",       "ChartListBox1", "LBNodes",
      "LBFonts",  "ImageCursor"};  // the cursor preview's tip names the cursor as its combo does
  return names.contains(w->objectName());
}

// Pictures of the pages for a look by eye, when $CHART_LANG_SHOTS names a folder.
void Shoot(QWidget* page, const QString& name) {
  const QString folder = qEnvironmentVariable("CHART_LANG_SHOTS");
  if (!folder.isEmpty()) page->grab().save(QDir(folder).filePath(name + ".png"));
}

// "page: widget: text" for each English text shown in root. The series tab's heading reads
// "<type>: <series name>": only the type is the page's word.
QStringList EnglishShown(QWidget* root, const QString& where) {
  QStringList found;
  for (auto [widget, text] : ShownTexts(root, ShowsData)) {
    if (widget->objectName() == "LabelSeriesClass") text = text.section(QStringLiteral(": "), 0, 0);
    if (ListedButEnglish(text)) found << QStringLiteral("%1: %2: %3").arg(where, widget->objectName(), text);
  }
  return found;
}

// A chart as the viewer names it, with series whose titles are Russian (titles are data).
std::unique_ptr<TChart> NewChart() {
  auto chart = std::make_unique<TChart>(nullptr);
  chart->SetName("Chart");
  chart->SetBounds(0, 0, 400, 300);
  return chart;
}

struct EveryPage : ::testing::Test {
  void SetUp() override {
    KivSaveBoolOption("TreeMode", false);
    KivSetRussian();
  }
  void TearDown() override { KivSetEnglish(); }

  static void Report(QStringList english) {
    english.removeDuplicates();
    EXPECT_EQ(english.join("\n"), "");
  }
};

TEST(EnglishTextTest, TellsEnglishFromRussianAndFromNamesThatReadTheSame) {
  const std::pair<const char*, bool> cases[] = {
      {"Отмена", false},       {"&Ok", false},           {"3D", false},
      {"Ось X", false},        {"MACD", false},          {"Файлы PDF (*.pdf)", false},
      {"#,##0.###", false},    {"", false},              {"None", true},
      {"Depth Top", true},     {"Редактирование Chart", true}, {"Point Colors", true},
      {"&Auto Hide", true},    {"Горизонт.\rArea", true},
  };
  for (const auto& [text, english] : cases) EXPECT_EQ(English(QString::fromUtf8(text)), english) << text;
}

TEST_F(EveryPage, EditorWindowTabsAndTree) {
  auto chart = NewChart();
  for (int s = 0; s < 2; ++s) {
    auto* series = new TLineSeries(chart.get());
    series->SetName("Series" + std::to_string(s + 1));
    series->SetTitle(QStringLiteral("Ряд %1").arg(s + 1));
    chart->AddSeries(series);
    series->FillSampleValues(8);
  }
  QStringList english;
  for (bool tree : {false, true}) {
    TChartEditForm f;
    f.RememberPosition = f.RememberSize = false;
    f.SetTreeMode(tree);
    f.SetChart(chart.get());
    KivTranslateControl(&f);
    f.FormShow();
    f.show();
    VisitTabs(&f);
    QApplication::processEvents();
    // The caption names the chart by its component name, which is not a word of the window:
    // only the message around it is checked for English.
    const QString caption = KivFormatMessage(KivMsg_Editing, {"Chart"});
    EXPECT_EQ(f.windowTitle(), caption);
    for (const QString& text : EnglishShown(&f, tree ? "tree" : "window"))
      if (!text.endsWith(": " + caption)) english << text;
    if (English(KivFormatMessage(KivMsg_Editing, {QString()}))) english << "caption: " + caption;
    Shoot(&f, tree ? "editor-tree" : "editor-window");
    // The walls' nodes keep their fixed English names, as designed.
    static const QStringList walls = {"Left", "Right", "Bottom", "Back"};
    for (QTreeWidgetItemIterator it(f.Tree); *it; ++it)
      if (MessageLeftEnglish((*it)->text(0)) && !walls.contains((*it)->text(0))) english << "tree node: " + (*it)->text(0);
  }
  Report(english);
}

// The series tab on one series of every registered type, and of every function with the
// function's page on the data source tab.
TEST_F(EveryPage, PageOfEverySeriesTypeAndFunction) {
  QStringList english;
  std::set<std::pair<const TClassInfo*, const TClassInfo*>> done;
  int opened = 0;
  for (int i = 0; i < KivSeriesTypes().Count(); ++i) {
    const TKivSeriesType* type = KivSeriesTypes().Get(i);
    const TClassInfo* seriesClass = type->SeriesKind ? type->SeriesKind : TLineSeries::StaticClass();
    if (!done.insert({seriesClass, type->FunctionKind}).second) continue;
    const QString where = QString::fromLatin1(seriesClass->Name) +
                          (type->FunctionKind ? "/" + QString::fromLatin1(type->FunctionKind->Name) : QString());
    auto chart = NewChart();
    TChartSeries* source = nullptr;
    if (type->FunctionKind) {
      source = CreateNewSeries(chart.get(), chart.get(), TLineSeries::StaticClass());
      source->FillSampleValues(20);
    }
    TChartSeries* series = CreateNewSeries(chart.get(), chart.get(), seriesClass, type->FunctionKind);
    ASSERT_NE(series, nullptr) << where.toStdString();
    try {
      series->SetDataSource(source);  // refused by functions that need another kind of source
    } catch (const std::exception&) {
      source = nullptr;
    }
    if (!source) series->FillSampleValues(8);

    TFormKivSeries form;
    KivTranslateControl(&form);
    form.CBSeries->addItem(QStringLiteral("Ряд"), QVariant::fromValue(static_cast<void*>(series)));
    form.resize(560, 420);
    form.show();
    form.CBSeries->setCurrentIndex(0);
    emit form.CBSeries->activated(0);
    VisitTabs(&form);
    QApplication::processEvents();
    english << EnglishShown(&form, where);
    Shoot(&form, "series-" + QString(where).replace('/', '-'));
    ++opened;
  }
  EXPECT_GT(opened, 100);
  Report(english);
}

TEST_F(EveryPage, PageOfEveryTool) {
  auto chart = NewChart();
  auto* series = new TLineSeries(chart.get());
  series->SetName("Series1");
  series->SetTitle(QStringLiteral("Ряд"));
  chart->AddSeries(series);
  series->FillSampleValues(8);
  for (int i = 0; i < KivToolTypes().Count(); ++i) {
    const TClassInfo* cls = KivToolTypes().Get(i);
    auto* tool = dynamic_cast<TKivCustomTool*>(cls->NewComponent(chart.get()));
    ASSERT_NE(tool, nullptr) << cls->Name;
    tool->SetName(std::string("Tool") + std::to_string(i + 1));
    tool->SetActive(false);  // a tool's page, not what the tool does to the chart
    chart->Tools()->Add(tool);
  }
  TFormKivTools page;
  page.SetTools(chart->Tools());
  page.resize(600, 420);
  page.show();  // fills and translates the page
  QStringList english;
  ASSERT_EQ(page.LBTools->count(), KivToolTypes().Count());
  for (int i = 0; i < page.LBTools->count(); ++i) {
    page.LBTools->setCurrentRow(i);
    QApplication::processEvents();
    QWidget* editor = page.ToolEditor();
    const QString where = QString::fromLatin1(KivToolTypes().Get(i)->Name);
    if (editor) VisitTabs(editor);
    english << EnglishShown(&page, where);
    Shoot(&page, "tool-" + where);
  }
  Report(english);
}

// Every editor form the class registry can make, as created and translated: pages reached
// in no other way (and new ones) are checked too.
TEST_F(EveryPage, EveryRegisteredEditorForm) {
  QStringList english;
  int forms = 0;
  for (const TClassInfo* cls : RegisteredClasses()) {
    const TKivFormClass* formClass = KivGetFormClass(QString::fromLatin1(cls->Name));
    if (formClass != cls) continue;  // not a form class
    std::unique_ptr<QWidget> form(formClass->CreateForm(nullptr));
    ASSERT_NE(form, nullptr) << cls->Name;
    KivTranslateControl(form.get());
    english << EnglishShown(form.get(), QString::fromLatin1(cls->Name));
    ++forms;
  }
  EXPECT_GT(forms, 100);
  Report(english);
}

// The names the galleries show: series types and their variants, functions, gallery pages,
// tools with their descriptions.
// A tool's name stands on one line in the tools gallery and the tools tab: no Russian name
// breaks into lines, or its words run together there ("Транспонирование3D").
TEST_F(EveryPage, ToolNamesAreOneLine) {
  int names = 0;
  for (int i = 0; i < KivToolTypes().Count(); ++i, ++names) {
    const TClassInfo* cls = KivToolTypes().Get(i);
    std::unique_ptr<TComponent> made(cls->NewComponent(nullptr));
    auto* tool = dynamic_cast<TKivCustomTool*>(made.get());
    ASSERT_NE(tool, nullptr) << cls->Name;
    const QString name = tool->Description();
    EXPECT_FALSE(name.contains(QChar(13)) || name.contains(QChar(10))) << cls->Name << ": " << name.toStdString();
  }
  EXPECT_GT(names, 30);
}

TEST_F(EveryPage, GalleryNamesAndToolDescriptions) {
  QStringList english;
  std::set<const TClassInfo*> variantsDone;
  for (int i = 0; i < KivSeriesTypes().Count(); ++i) {
    const TKivSeriesType* type = KivSeriesTypes().Get(i);
    const QString where = QString::fromLatin1(type->SeriesKind ? type->SeriesKind->Name : type->FunctionKind->Name);
    if (MessageLeftEnglish(type->Caption())) english << where + ": " + type->Caption();
    if (MessageLeftEnglish(type->Tab())) english << where + " page: " + type->Tab();
    if (!type->SeriesKind || !variantsDone.insert(type->SeriesKind).second) continue;
    std::unique_ptr<TComponent> made(type->SeriesKind->NewComponent(nullptr));
    auto* series = dynamic_cast<TChartSeries*>(made.get());
    ASSERT_NE(series, nullptr) << where.toStdString();
    for (const QString& variant : series->CreateSubGallery())
      if (MessageLeftEnglish(variant)) english << where + " variant: " + variant;
  }
  for (int i = 0; i < KivToolTypes().Count(); ++i) {
    const TClassInfo* cls = KivToolTypes().Get(i);
    std::unique_ptr<TComponent> made(cls->NewComponent(nullptr));
    auto* tool = dynamic_cast<TKivCustomTool*>(made.get());
    ASSERT_NE(tool, nullptr) << cls->Name;
    for (const QString& text : {tool->Description(), tool->LongDescription()})
      if (MessageLeftEnglish(text)) english << QString::fromLatin1(cls->Name) + ": " + text;
  }

  TKivGallery gallery;
  gallery.FormShow();
  gallery.show();
  QApplication::processEvents();
  english << EnglishShown(&gallery, "series gallery");
  for (int t = 0; t < gallery.TabTypes->count(); ++t) {
    gallery.TabTypes->setCurrentIndex(t);
    for (int p = 0; p < gallery.TabPages->count(); ++p)
      if (ListedButEnglish(gallery.TabPages->tabText(p))) english << "gallery page: " + gallery.TabPages->tabText(p);
  }
  TKivToolsGallery tools;
  tools.FormShow();
  tools.show();
  QApplication::processEvents();
  english << EnglishShown(&tools, "tools gallery");
  for (int t = 0; t < tools.TabControl1->count(); ++t)
    if (ListedButEnglish(tools.TabControl1->tabText(t))) english << "tools gallery tab: " + tools.TabControl1->tabText(t);
  Report(english);
}

}  // namespace
