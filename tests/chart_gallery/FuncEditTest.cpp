// The function and data-source pages driven through their controls: choosing a function,
// sources and a period, and the series recomputed on Apply; loading a function into the period
// page; functions without sources; removing sources; cycles; closing with changes pending.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QComboBox>
#include <functional>
#include <initializer_list>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

#include "KivAxisIncr.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFuncEdit.h"
#include "KivFunci.h"
#include "KivProcs.h"
#include "KivSeries.h"
#include "KivStringsEditor.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"
#include "SysErrors.h"

namespace {

const QString kMovingText = QStringLiteral("Moving");

struct FuncPage : ::testing::Test {
  TChart chart{nullptr};
  TLineSeries* source1 = nullptr;
  TLineSeries* source2 = nullptr;
  TLineSeries* target = nullptr;

  FuncPage() {
    chart.SetName("Chart1");
    RegisterKivBasicFunction(TAverageKivFunction::StaticClass(), &KivMsg_FunctionAverage);
    RegisterKivBasicFunction(TCustomKivFunction::StaticClass(), &KivMsg_FunctionCustom);
    RegisterKivBasicFunction(TKivMovingFunction::StaticClass(), &kMovingText);
    source1 = Add("Source1", "Давление");
    source2 = Add("Source2", "Ток");
    target = Add("Target", "Среднее");
    for (int i = 0; i < 6; ++i) source1->AddXY(i, i + 1);
    for (int i = 0; i < 6; ++i) source2->AddXY(i, 10 * (i + 1));
  }
  ~FuncPage() override {
    UnRegisterKivFunctions(
        {TAverageKivFunction::StaticClass(), TCustomKivFunction::StaticClass(), TKivMovingFunction::StaticClass()});
  }
  TLineSeries* Add(const char* name, const char* title) {
    auto* s = new TLineSeries(&chart);
    s->SetName(name);
    s->SetTitle(QString::fromUtf8(title));
    chart.AddSeries(s);
    return s;
  }
  // The page as the series tab builds it: created by its class name, the series as its tag.
  std::unique_ptr<TKivFuncEditor> Page(TChartSeries* series) {
    std::unique_ptr<QWidget> made(KivCreateFormByName(QStringLiteral("TKivFuncEditor"), nullptr));
    auto* page = dynamic_cast<TKivFuncEditor*>(made.get());
    if (!page) return nullptr;
    made.release();
    KivSetFormTag(page, series);
    page->FormShow();
    return std::unique_ptr<TKivFuncEditor>(page);
  }
  static void Choose(TKivFuncEditor* page, const TClassInfo* function) {
    const int index = page->CBFunctions->findData(QVariant::fromValue(static_cast<void*>(const_cast<TClassInfo*>(function))));
    ASSERT_GE(index, 0);
    page->CBFunctions->setCurrentIndex(index);
    page->CBFunctionsChange();
  }
  static QStringList Items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  static bool TabShown(const TKivFuncEditor* page, QWidget* tab) {
    return page->PageControl1->isTabVisible(page->PageControl1->indexOf(tab));
  }
};

TEST_F(FuncPage, ListsCandidatesAndEnablesApplyOnlyForAFreshSeries) {
  auto page = Page(target);
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->BApply->isEnabled());
  EXPECT_EQ(page->CBFunctions->currentText(), KivMsg_FunctionNone);
  EXPECT_EQ(page->CBFunctions->itemText(0), KivMsg_FunctionNone);
  // Copy: the two-list selector, without the series itself.
  EXPECT_EQ(Items(page->ISources->FromList), (QStringList{"Давление", "Ток"}));
  EXPECT_TRUE(page->ISources->ToList->count() == 0);
  EXPECT_TRUE(page->PanSingle->isHidden());
  EXPECT_FALSE(TabShown(page.get(), page->TabOptions));

  // A series that already takes its points from somewhere starts with nothing to apply.
  target->SetDataSource(source2);
  target->DataSources().Add(source1);
  auto again = Page(target);
  EXPECT_FALSE(again->BApply->isEnabled());
  // Present sources are in the selected list, in their order.
  EXPECT_EQ(Items(again->ISources->ToList), (QStringList{"Ток", "Давление"}));
  EXPECT_TRUE(again->ISources->FromList->count() == 0);
}

// On the page the selector stops 8 pixels short of its tab's bottom, and its lists stop 5 pixels
// shorter than those of a selector of the same size elsewhere.
TEST_F(FuncPage, TheSelectorIsShorterOnThePage) {
  auto page = Page(target);
  page->resize(460, 480);  // room above the selector's least height
  page->show();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();  // the tab lays out after the page
  TSelectListForm* selector = page->ISources;
  ASSERT_TRUE(selector->isVisible());
  EXPECT_EQ(selector->y(), 0);
  EXPECT_EQ(selector->height(), page->TabSource->height() - 8);

  // Embedded as well: a window's layout keeps other margins.
  QWidget holder;
  auto* plain = new TSelectListForm(&holder);
  holder.resize(selector->size());
  plain->setGeometry(holder.rect());
  holder.show();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  ASSERT_EQ(plain->size(), selector->size());
  for (auto list : {&TSelectListForm::FromList, &TSelectListForm::ToList}) {
    EXPECT_EQ((selector->*list)->y(), (plain->*list)->y());
    EXPECT_EQ((selector->*list)->height(), (plain->*list)->height() - 5);
  }
}

TEST_F(FuncPage, FunctionPeriodAndSourcesRecomputeTheSeries) {
  auto page = Page(target);
  page->BApply->setEnabled(false);
  Choose(page.get(), TAverageKivFunction::StaticClass());
  // A new choice is something to apply, even after the options page was shown.
  EXPECT_TRUE(page->BApply->isEnabled());
  ASSERT_NE(target->FunctionType(), nullptr);
  EXPECT_EQ(target->FunctionType()->ClassType(), TAverageKivFunction::StaticClass());
  auto* options = dynamic_cast<TAverageFuncEditor*>(page->TheFunctionEditor);
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(TabShown(page.get(), page->TabOptions));
  EXPECT_TRUE(TabShown(page.get(), page->TabSource));

  page->ISources->FromList->setCurrentRow(0);
  options->ENum->setText("7");
  page->ISources->MoveOneClick();
  EXPECT_EQ(Items(page->ISources->ToList), QStringList{"Давление"});
  // Moving a source keeps the options page and what was typed there.
  EXPECT_EQ(page->TheFunctionEditor, options);
  EXPECT_EQ(options->ENum->text(), "7");
  options->CBStyle->setCurrentIndex(1);
  options->CBStyleChange();
  options->ENum->setText("2");
  options->CBAlign->setCurrentIndex(0);
  EXPECT_TRUE(page->BApply->isEnabled());
  page->ApplyClick();

  EXPECT_FALSE(page->BApply->isEnabled());
  EXPECT_EQ(target->DataSource(), source1);
  TKivFunction* function = target->FunctionType();
  EXPECT_EQ(function->Period(), 2);
  EXPECT_EQ(function->PeriodStyle(), psNumPoints);
  EXPECT_EQ(function->PeriodAlign(), paFirst);
  // The averages of (1, 2), (3, 4) and (5, 6).
  ASSERT_EQ(target->Count(), 3);
  EXPECT_DOUBLE_EQ(target->YValue(0), 1.5);
  EXPECT_DOUBLE_EQ(target->YValue(1), 3.5);
  EXPECT_DOUBLE_EQ(target->YValue(2), 5.5);

  // Two sources through "Copy" again: the function goes, both sources feed the series.
  page->ISources->FromList->setCurrentRow(0);
  page->ISources->MoveOneClick();
  Choose(page.get(), nullptr);
  page->ApplyClick();
  EXPECT_EQ(target->FunctionType(), nullptr);
  ASSERT_EQ(target->DataSources().Count(), 2);
  EXPECT_EQ(target->DataSources()[0], source1);
  EXPECT_EQ(target->DataSources()[1], source2);
}

TEST_F(FuncPage, PeriodPageLoadsWhatTheFunctionHolds) {
  struct Case {
    const TClassInfo* cls;
    double period;
    TFunctionPeriodStyle style;
    int row;
    QString text;
  };
  const Case cases[] = {
      {TAverageKivFunction::StaticClass(), 2.6, psNumPoints, 1, "3"},
      {TAverageKivFunction::StaticClass(), 0, psNumPoints, 0, ""},
      {TAverageKivFunction::StaticClass(), 0.25, psRange, 2, "0.25"},
      // A moving function is never by range.
      {TKivMovingFunction::StaticClass(), 4, psRange, 1, "4"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TComponent> made(c.cls->NewComponent(nullptr));
    auto* function = static_cast<TKivFunction*>(made.get());
    function->SetPeriod(c.period);
    function->SetPeriodStyle(c.style);
    function->SetPeriodAlign(paLast);
    TKivFunctionEditor page;
    KivSetFormTag(&page, function);
    page.FormShow();
    EXPECT_EQ(page.CBStyle->currentIndex(), c.row) << c.period;
    EXPECT_EQ(page.ENum->text(), c.text) << c.period;
    EXPECT_EQ(page.ENum->isEnabled(), c.row != 0);
    EXPECT_EQ(page.BChange->isEnabled(), c.row == 2);
    EXPECT_EQ(page.CBAlign->currentIndex(), int(paLast));
    // A text that is not a number writes a period of 0.
    page.ENum->setText("abc");
    page.ApplyFormChanges();
    EXPECT_EQ(function->Period(), 0);
  }
}

TEST_F(FuncPage, ChangeAsksForTheRangeAsAnIncrement) {
  source1->XValues()->SetDateTime(true);
  target->SetDataSource(source1);
  auto page = Page(target);
  Choose(page.get(), TAverageKivFunction::StaticClass());
  auto* options = dynamic_cast<TKivFunctionEditor*>(page->TheFunctionEditor);
  ASSERT_NE(options, nullptr);
  options->CBStyle->setCurrentIndex(2);
  options->CBStyleChange();
  EXPECT_TRUE(options->BChange->isEnabled());
  options->ENum->setText("0.5");
  ui::ModalHook = [](QDialog* dialog) {
    auto* increment = dynamic_cast<TAxisIncrement*>(dialog);
    EXPECT_NE(increment, nullptr);
    if (!increment) return int(QDialog::Rejected);
    // A caption, not the error text that shares its message.
    EXPECT_EQ(increment->windowTitle(), QStringLiteral("Period range"));
    EXPECT_NE(increment->windowTitle(), KivMsg_PeriodRange);
    EXPECT_TRUE(increment->IsDateTime);
    EXPECT_EQ(increment->IncrementValue, 0.5);
    increment->IncrementValue = 7;  // one week, as the user would pick it
    return int(QDialog::Accepted);
  };
  sysutils::ScopeGuard unhook([] { ui::ModalHook = nullptr; });
  options->BChangeClick();
  EXPECT_EQ(options->ENum->text(), "7");
  page->ApplyClick();
  EXPECT_EQ(target->FunctionType()->Period(), 7);
  EXPECT_EQ(target->FunctionType()->PeriodStyle(), psRange);
}

TEST_F(FuncPage, FunctionWithoutSourcesShowsOnlyItsOptions) {
  auto page = Page(target);
  Choose(page.get(), TCustomKivFunction::StaticClass());
  EXPECT_FALSE(TabShown(page.get(), page->TabSource));
  EXPECT_TRUE(TabShown(page.get(), page->TabOptions));
  EXPECT_EQ(page->PageControl1->currentWidget(), page->TabOptions);
  auto* options = dynamic_cast<TCustomFunctionEditor*>(page->TheFunctionEditor);
  ASSERT_NE(options, nullptr);
  auto* custom = static_cast<TCustomKivFunction*>(target->FunctionType());
  custom->OnCalculate = [](TKivFunction*, double x, double& y) { y = 2 * x; };
  options->EStart->setText("1");
  options->EStep->setText("0.5");
  options->ENum->setText("4");
  page->ApplyClick();
  ASSERT_EQ(target->Count(), 4);
  EXPECT_DOUBLE_EQ(target->XValue(3), 2.5);
  EXPECT_DOUBLE_EQ(target->YValue(3), 5);
  // The custom page converts strictly.
  options->EStep->setText("x");
  EXPECT_THROW(page->ApplyClick(), EConvertError);
}

TEST_F(FuncPage, EmptySelectedListRemovesAllSources) {
  target->SetDataSource(source1);
  target->DataSources().Add(source2);
  auto page = Page(target);
  page->ISources->BackAllClick();
  EXPECT_TRUE(page->BApply->isEnabled());
  page->ApplyClick();
  EXPECT_EQ(target->DataSources().Count(), 0);
  EXPECT_EQ(target->DataSource(), nullptr);
  EXPECT_TRUE(source1->LinkedSeries().empty());
}

// What the selected list shows after Apply is the series' source list, in its order.
TEST_F(FuncPage, ApplyMakesTheSelectedListTheSourceList) {
  auto* third = Add("Source3", "Напряжение");
  struct Case {
    const char* what;
    std::function<void(TSelectListForm*)> edit;
    std::vector<TChartSeries*> sources;
  };
  auto select = [](QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text() == text) list->setCurrentRow(i);
  };
  const std::vector<Case> cases{
      {"first moved back", [&](TSelectListForm* e) { select(e->ToList, "Давление"); e->BackOneClick(); }, {source2}},
      {"reordered", [&](TSelectListForm* e) { select(e->ToList, "Ток"); e->UpClick(); }, {source2, source1}},
      {"one added", [&](TSelectListForm* e) { select(e->FromList, "Напряжение"); e->MoveOneClick(); },
       {source1, source2, third}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    target->SetDataSource(nullptr);
    target->SetDataSource(source1);
    target->DataSources().Add(source2);
    auto page = Page(target);
    c.edit(page->ISources);
    page->ApplyClick();
    EXPECT_EQ(std::vector<TComponent*>(target->DataSources().begin(), target->DataSources().end()),
              std::vector<TComponent*>(c.sources.begin(), c.sources.end()));
    EXPECT_EQ(source1->LinkedSeries().empty(), std::find(c.sources.begin(), c.sources.end(), source1) == c.sources.end());
  }
}

TEST_F(FuncPage, CircularSourcesRaiseAndKeepApply) {
  source1->SetDataSource(target);
  auto page = Page(target);
  for (int i = 0; i < page->ISources->FromList->count(); ++i)
    if (page->ISources->FromList->item(i)->text() == "Давление") page->ISources->FromList->setCurrentRow(i);
  page->ISources->MoveOneClick();
  EXPECT_THROW(page->ApplyClick(), ChartException);
  EXPECT_TRUE(page->BApply->isEnabled());
  EXPECT_EQ(target->DataSource(), nullptr);
}

TEST_F(FuncPage, OneSourceFunctionsPickTheSourceAndItsValues) {
  auto page = Page(target);
  Choose(page.get(), TKivMovingFunction::StaticClass());
  EXPECT_FALSE(page->PanSingle->isHidden());
  EXPECT_TRUE(page->ISources->isHidden());
  EXPECT_EQ(page->CBSingle->count(), 2);
  page->CBSingle->setCurrentIndex(page->CBSingle->findText("Ток"));
  // The value lists from the second one on.
  ASSERT_EQ(page->CBValues->count(), 1);
  EXPECT_EQ(page->CBValues->currentText(), source2->YValues()->Name());
  page->ApplyClick();
  EXPECT_EQ(target->DataSource(), source2);
  EXPECT_EQ(target->MandatoryValueList()->ValueSource(), source2->YValues()->Name());
  // "&None" clears the source and the value list's name.
  page->BNoneClick();
  page->ApplyClick();
  EXPECT_EQ(target->DataSource(), nullptr);
  EXPECT_TRUE(target->MandatoryValueList()->ValueSource().isEmpty());
}

TEST_F(FuncPage, ClosingWithChangesAsksWhetherToApply) {
  struct Case {
    int answer;
    bool closes, applyEnabled;
    TComponent* source;
  };
  for (const Case c : {Case{QMessageBox::Cancel, false, true, nullptr}, Case{QMessageBox::No, true, false, nullptr},
                       Case{QMessageBox::Yes, true, false, nullptr}}) {
    target->SetDataSource(nullptr);
    auto page = Page(target);
    page->ISources->FromList->setCurrentRow(0);
    page->ISources->MoveOneClick();
    QString asked;
    ui::ModalHook = [&](QDialog* box) {
      if (auto* m = dynamic_cast<QMessageBox*>(box)) asked = m->text();
      return c.answer;
    };
    sysutils::ScopeGuard unhook([] { ui::ModalHook = nullptr; });
    EXPECT_EQ(page->CanClose(), c.closes) << c.answer;
    EXPECT_EQ(asked, KivMsg_SureToApply);
    EXPECT_EQ(page->BApply->isEnabled(), c.applyEnabled) << c.answer;
    EXPECT_EQ(target->DataSource(), c.answer == QMessageBox::Yes ? source1 : nullptr) << c.answer;
  }
  // Nothing pending: no question.
  auto page = Page(target);
  page->BApply->setEnabled(false);
  int asked = 0;
  ui::ModalHook = [&](QDialog*) { return ++asked; };
  sysutils::ScopeGuard unhook([] { ui::ModalHook = nullptr; });
  EXPECT_TRUE(page->CanClose());
  EXPECT_EQ(asked, 0);
}

TEST_F(FuncPage, ChartEventsRefreshTheCandidates) {
  auto page = Page(target);
  TLineSeries* added = Add("Added", "Напряжение");
  EXPECT_EQ(Items(page->ISources->FromList), (QStringList{"Давление", "Ток", "Напряжение"}));
  chart.RemoveSeries(added);
  delete added;
  EXPECT_EQ(Items(page->ISources->FromList), (QStringList{"Давление", "Ток"}));
  // The edited series leaving the chart leaves nothing to apply.
  EXPECT_TRUE(page->BApply->isEnabled());
  chart.RemoveSeries(target);
  EXPECT_FALSE(page->BApply->isEnabled());
  chart.AddSeries(target);
}

TEST(SourcePages, FillSeriesSourcesLeavesOutUsedSourcesUnlessAsked) {
  TChart chart(nullptr);
  TLineSeries* a = new TLineSeries(&chart);
  TLineSeries* b = new TLineSeries(&chart);
  TLineSeries* c = new TLineSeries(&chart);
  a->SetName("A");
  b->SetName("B");
  c->SetName("C");
  for (TLineSeries* s : {a, b, c}) chart.AddSeries(s);
  c->SetDataSource(a);
  QListWidget several;
  QComboBox single;
  FillSeriesSources(&several, &single, c, false);
  ASSERT_EQ(several.count(), 1);
  EXPECT_EQ(several.item(0)->text(), "B");
  EXPECT_EQ(single.count(), 2);
  several.clear();
  FillSeriesSources(&several, nullptr, c, true);
  EXPECT_EQ(several.count(), 2);
}

}  // namespace

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTabBar>
#include <QTest>

#include "KivGallery.h"
#include "Kivrussian.h"
#include "TestPaths.h"

namespace {

// Every label, button, check box and tab text of the widget, without the hot-key marks.
QStringList Texts(QWidget* root) {
  QStringList out;
  for (QLabel* l : root->findChildren<QLabel*>()) out << l->text().remove('&');
  for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) out << b->text().remove('&');
  for (QTabBar* t : root->findChildren<QTabBar*>())
    for (int i = 0; i < t->count(); ++i) out << t->tabText(i).remove('&');
  return out;
}

TEST_F(FuncPage, PagesAndGalleryInRussian) {
  KivSetRussian();
  sysutils::ScopeGuard english([] { KivSetEnglish(); });
  const QString dir = QStringLiteral(OSTRILO_BINARY_DIR "/tests/chart_gallery");
  QDir().mkpath(dir);

  auto page = Page(target);
  KivTranslateControl(page.get());
  Choose(page.get(), TAverageKivFunction::StaticClass());
  page->resize(420, 300);
  page->show();
  QTest::qWait(20);
  EXPECT_TRUE(page->grab().toImage().save(dir + "/funcpage-ru.png"));
  // The page's own one-shot timers have run; now the options.
  page->PageControl1->setCurrentWidget(page->TabOptions);
  QApplication::processEvents();
  EXPECT_TRUE(page->grab().toImage().save(dir + "/funcpage-options-ru.png"));
  const QStringList pageTexts = Texts(page.get());
  for (const char* english : {"Functions:", "Apply", "Source Series", "Options", "Number of points:",
                              "Alignment:", "Available:"})
    EXPECT_FALSE(pageTexts.contains(QString::fromLatin1(english))) << english;
  EXPECT_TRUE(pageTexts.contains(QStringLiteral("Исходные ряды")));

  TKivGallery gallery;
  gallery.resize(480, 400);
  gallery.show();
  QApplication::processEvents();
  EXPECT_TRUE(gallery.grab().toImage().save(dir + "/gallery-ru.png"));
  const QStringList galleryTexts = Texts(&gallery);
  for (const char* english : {"Series", "Functions", "Cancel", "Standard"})
    EXPECT_FALSE(galleryTexts.contains(QString::fromLatin1(english))) << english;
}

}  // namespace

// A data source of the tests: three points when it loads.
class TLoadingTestSource : public TKivSeriesSource {
  KIV_CLASS(TLoadingTestSource, TKivSeriesSource)

 public:
  using TKivSeriesSource::TKivSeriesSource;
  ~TLoadingTestSource() override {
    if (Freed) *Freed = true;
  }
  bool* Freed = nullptr;
  void Load() override {
    if (Series())
      for (int i = 0; i < 3; ++i) Series()->AddXY(i, 10 * i);
  }
};
KIV_IMPLEMENT(TLoadingTestSource)

namespace {

// A source page for the test source.
class TLoadingTestSourcePage : public TBaseSourceEditor {
 public:
  bool IsValid(TComponent* component) override { return dynamic_cast<TLoadingTestSource*>(component) != nullptr; }
};

TEST(SourcePages, ListsFittingComponentsAndReplacesTheSource) {
  TComponent form(nullptr);
  TChart chart(nullptr);
  chart.SetName("Chart1");
  auto* series = new TLineSeries(&chart);
  series->SetName("Series1");
  chart.AddSeries(series);
  auto* other = new TLineSeries(&chart);
  other->SetName("Series2");
  chart.AddSeries(other);
  auto* own = new TLoadingTestSource(&chart);
  own->SetName("Src1");
  form.SetName("Form2");
  auto* foreign = new TLoadingTestSource(&form);
  foreign->SetName("Src2");

  TLoadingTestSourcePage page;
  KivSetFormTag(&page, series);
  page.FormShow();
  EXPECT_FALSE(page.BApply->isEnabled());
  for (TComponent* c : std::initializer_list<TComponent*>{own, own, foreign, other})
    page.AddComponentDataSource(c, page.CBSources, false);
  ASSERT_EQ(page.CBSources->count(), 2);
  EXPECT_EQ(page.CBSources->itemText(0), "Src1");
  EXPECT_EQ(page.CBSources->itemText(1), "Form2.Src2");

  // A source the series owns is freed when another one takes its place.
  bool freed = false;
  auto* owned = new TLoadingTestSource(series);
  owned->SetName("Owned");
  owned->Freed = &freed;
  page.CheckReplaceSource(owned);
  EXPECT_EQ(series->DataSource(), owned);
  EXPECT_EQ(owned->Series(), series);
  page.CheckReplaceSource(own);
  EXPECT_TRUE(freed);
  EXPECT_EQ(series->DataSource(), own);
  EXPECT_EQ(own->Series(), series);
  own->Open();
  EXPECT_EQ(series->Count(), 3);

  // A chart-level page first adds a series of the first registered type.
  TLoadingTestSourcePage chartPage;
  KivSetFormTag(&chartPage, &chart);
  chartPage.FormShow();
  chartPage.CheckReplaceSource(foreign);
  ASSERT_EQ(chart.SeriesCount(), 3);
  EXPECT_EQ(chart.Series(2)->DataSource(), foreign);
  EXPECT_EQ(chart.Series(2)->ClassType(), KivSeriesTypes().Get(0)->SeriesKind);
  // Sources and series let go of each other before either is freed.
  for (TLoadingTestSource* s : {own, foreign}) s->SetSeries(nullptr);
}

}  // namespace
