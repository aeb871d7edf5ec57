// The series tab: the type page found by class name with the pages it adds, the pages shown
// for a series, the General, Marks and Data Source pages writing into the series, the modal
// one-series dialog, and following the chart when the edited series goes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "KivAreaEdit.h"
#include "KivArrowEdi.h"
#include "KivFormClasses.h"
#include "KivBarEdit.h"
#include "KivChartGrid.h"
#include "KiEngineSource.h"
#include "KivConst.h"
#include "KivCustEdit.h"
#include "KivFuncEdit.h"
#include "KivFunci.h"
#include "KivFLineEdi.h"
#include "KivGanttEdi.h"
#include "KivMarginsEditor.h"
#include "KivPieEdit.h"
#include "KivPoEdi.h"
#include "KivShapeEdi.h"
#include "KivShapeEditor.h"
#include "FormatSettings.h"
#include "ModalDialog.h"
#include "PropTable.h"
#include "ScopeGuard.h"
#include "SeriesEdTestUtil.h"

// A series type whose page no unit registers, shown in the gallery under a name with "&".
class TTestPagelessSeries : public TLineSeries {
  KIV_CLASS(TTestPagelessSeries, TLineSeries)

 public:
  using TLineSeries::TLineSeries;
  QString GetEditorClass() const override { return QStringLiteral("TNoSuchSeriesPage"); }
};
KIV_IMPLEMENT(TTestPagelessSeries)

// A line series type that names whatever page the test gives it, though its class inherits the
// line series' page.
class TTestNamedPageSeries : public TLineSeries {
  KIV_CLASS(TTestNamedPageSeries, TLineSeries)

 public:
  using TLineSeries::TLineSeries;
  QString PageName;
  QString GetEditorClass() const override { return PageName; }
};
KIV_IMPLEMENT(TTestNamedPageSeries)

// A registered data source with a page of its own, which can refuse to close.
class TTestSource : public TKivSeriesSource {
  KIV_CLASS(TTestSource, TKivSeriesSource)

 public:
  using TKivSeriesSource::TKivSeriesSource;
  QString Description() const override { return QStringLiteral("Test file"); }
  QString Editor() const override { return QStringLiteral("TTestSourceEditor"); }
  bool HasNew() const override { return true; }
};
KIV_IMPLEMENT(TTestSource)

class TTestSourceEditor : public QWidget {
 public:
  explicit TTestSourceEditor(QWidget* owner) : QWidget(owner) { setObjectName("TestSourceEditor"); }
  static inline bool KeepOpen = false;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (KeepOpen)
      event->ignore();
    else
      event->accept();
  }
};

namespace {

struct SeriesTab : ::testing::Test, SeriesChart {};

struct TypePageCase {
  const char* series;
  const char* pageClass;
  QStringList tabs;
};

TEST_F(SeriesTab, EmbedsThePageTheSeriesNamesWithThePagesItAdds) {
  const std::vector<TypePageCase> cases = {
      {"Line1", "CustomSeriesEditor", {"Format", "Point", "General", "Marks", "Data Source"}},
      {"Bar1", "BarSeriesEditor", {"Format", "Stack", "General", "Marks", "Data Source"}},
      {"Pie1", "PieSeriesEditor", {"Format", "Circled", "General", "Marks", "Data Source"}},
      {"Fast1", "FastLineSeriesEditor", {"Format", "General", "Marks", "Data Source"}},
      {"Area1", "AreaSeriesEditor", {"Format", "Point", "Gradient", "General", "Marks", "Data Source"}},
      {"Point1", "SeriesPointerEditor", {"Format", "General", "Marks", "Data Source"}},
      {"Gantt1", "GanttSeriesEditor", {"Format", "Gantt", "General", "Marks", "Data Source"}},
      {"Arrow1", "ArrowSeriesEditor", {"Format", "General", "Marks", "Data Source"}},
      {"Shape1", "ChartShapeEditor", {"Format", "General", "Marks", "Data Source"}},
  };
  auto form = OpenTab(line);
  // Going from type to type: every page replaces the previous one and its added tabs.
  for (const TypePageCase& c : cases) {
    SCOPED_TRACE(c.series);
    auto* series = static_cast<TChartSeries*>(chart->FindComponent(c.series));
    ASSERT_NE(series, nullptr);
    Select(form.get(), series);
    EXPECT_EQ(form->CurrentSeries(), series);
    EXPECT_EQ(ShownTabs(form->PageSeries), c.tabs);
    EXPECT_EQ(form->PageSeries->currentWidget(), form->TheTabSheet);
    const auto pages = form->TheTabSheet->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0]->objectName(), c.pageClass);
    EXPECT_EQ(KivFormTag(pages[0]), series);
  }
}

TEST_F(SeriesTab, SeriesWithoutARegisteredPageShowsNoFormatTabUntilOneWithAPage) {
  // Its class says it has no page, though the line series it derives from has one.
  RegisterNoEditorPage<TTestPagelessSeries>();
  const sysutils::ScopeGuard noPage([] { UnRegisterNoEditorPage<TTestPagelessSeries>(); });
  auto* pageless = new TTestPagelessSeries(chart.get());
  pageless->SetName("Pageless1");
  chart->AddSeries(pageless);
  EXPECT_EQ(SeriesEditorForm(pageless), nullptr);
  ASSERT_NE(SeriesEditorForm(bar), nullptr);
  EXPECT_STREQ(SeriesEditorForm(bar)->Name, "TBarSeriesEditor");

  auto form = OpenTab(bar);
  Select(form.get(), pageless);
  EXPECT_EQ(ShownTabs(form->PageSeries), (QStringList{"General", "Marks", "Data Source"}));
  EXPECT_EQ(form->PageSeries->currentWidget(), form->TabGeneral);
  EXPECT_TRUE(form->TheTabSheet->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());

  // General stays open; the bar page is shown as it goes in, and adds its "Stack" tab then.
  Select(form.get(), bar);
  EXPECT_EQ(ShownTabs(form->PageSeries), (QStringList{"Format", "Stack", "General", "Marks", "Data Source"}));
  EXPECT_EQ(form->PageSeries->currentWidget(), form->TabGeneral);
  EXPECT_NE(PageOn<TBarSeriesEditor>(form->TheTabSheet), nullptr);
  form->PageSeries->setCurrentWidget(form->TheTabSheet);
  EXPECT_EQ(ShownTabs(form->PageSeries), (QStringList{"Format", "Stack", "General", "Marks", "Data Source"}));
}

// The type page is the form class registered under the name the series answers, not the page
// its class inherits: none for an empty or an unknown name, the named one for another name.
TEST_F(SeriesTab, TypePageIsTheOneTheSeriesNames) {
  struct NamedCase {
    const char* editorClass;
    const char* page;  // "" for none
    QStringList tabs;
  };
  const std::vector<NamedCase> cases = {
      {"", "", {"General", "Marks", "Data Source"}},
      {"TNoSuchEditorForm", "", {"General", "Marks", "Data Source"}},
      // The bar page on a series that is no bar series: shown, and it adds nothing.
      {"TBarSeriesEditor", "TBarSeriesEditor", {"Format", "General", "Marks", "Data Source"}},
      {"TSeriesPointerEditor", "TSeriesPointerEditor", {"Format", "General", "Marks", "Data Source"}},
  };
  auto* named = new TTestNamedPageSeries(chart.get());
  named->SetName("Named1");
  chart->AddSeries(named);
  auto form = OpenTab(line);
  for (const NamedCase& c : cases) {
    SCOPED_TRACE(c.editorClass);
    named->PageName = c.editorClass;
    const TKivFormClass* found = SeriesEditorForm(named);
    EXPECT_EQ(found ? QString::fromLatin1(found->Name) : QString(), QString::fromLatin1(c.page));
    Select(form.get(), named);
    EXPECT_EQ(ShownTabs(form->PageSeries), c.tabs);
    const auto pages = form->TheTabSheet->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(pages.size(), *c.page ? 1 : 0);
    // Back to a series with a page, so that the next case builds its pages again.
    Select(form.get(), line);
    EXPECT_EQ(ShownTabs(form->PageSeries), (QStringList{"Format", "Point", "General", "Marks", "Data Source"}));
  }
}

TEST_F(SeriesTab, PagesDestroyedByTheWindowAreBuiltAgainForTheSameSeries) {
  auto form = OpenTab(bar);
  form->DestroySeriesForms();
  EXPECT_EQ(PageOn<TBarSeriesEditor>(form->TheTabSheet), nullptr);
  EXPECT_EQ(TabNamed(form->PageSeries, "Stack"), nullptr);
  form->SetCurrentSeries(bar);
  form->SetCBSeries();
  EXPECT_NE(PageOn<TBarSeriesEditor>(form->TheTabSheet), nullptr);
  EXPECT_EQ(ShownTabs(form->PageSeries), (QStringList{"Format", "Stack", "General", "Marks", "Data Source"}));
}

TEST_F(SeriesTab, PersistentBoxOnlyInDataSetModeAndItSetsTheStyle) {
  auto form = OpenTab(line);
  EXPECT_TRUE(form->CBPersistent->isHidden());
  form->DSSMode = true;
  Select(form.get(), bar);
  ASSERT_FALSE(form->CBPersistent->isHidden());
  EXPECT_FALSE(form->CBPersistent->isChecked());
  form->CBPersistent->click();
  EXPECT_TRUE(bar->Style() & (1u << tssIsPersistent));
  form->CBPersistent->click();
  EXPECT_FALSE(bar->Style() & (1u << tssIsPersistent));
}

TEST_F(SeriesTab, ShowInThisEditorOnlyForASeriesBeingDesigned) {
  line->SetDesigning(true);
  line->SetShowInEditor(true);
  auto form = OpenTab(line);
  form->PageSeries->setCurrentWidget(form->TabGeneral);
  ASSERT_FALSE(form->CBShowInEditor->isHidden());
  EXPECT_TRUE(form->CBShowInEditor->isChecked());
  form->CBShowInEditor->click();
  EXPECT_FALSE(line->ShowInEditor());
  Select(form.get(), bar);
  EXPECT_TRUE(form->CBShowInEditor->isHidden());
  Select(form.get(), line);
  EXPECT_FALSE(form->CBShowInEditor->isHidden());
  EXPECT_FALSE(form->CBShowInEditor->isChecked());
}

TEST_F(SeriesTab, LabelDoublesTheAmpersandOfTheGalleryName) {
  static const QString description = QStringLiteral("Dots & Lines");
  RegisterKivSeries(TTestPagelessSeries::StaticClass(), &description);
  const sysutils::ScopeGuard unregister([] { UnRegisterKivSeries({TTestPagelessSeries::StaticClass()}); });
  auto* pageless = new TTestPagelessSeries(chart.get());
  pageless->SetName("Pageless1");
  pageless->SetTitle("Pressure");
  chart->AddSeries(pageless);
  ASSERT_TRUE(GetGallerySeriesName(pageless).contains('&'));
  auto form = OpenTab(pageless);
  QString expected = GetGallerySeriesName(pageless);
  expected.replace("&", "&&");
  EXPECT_EQ(form->LabelSeriesClass->text(), expected + ": Pressure");
}

TEST_F(SeriesTab, DataSourcePageHiddenForSeriesThatHideItAndTheFormatPageReopens) {
  auto form = OpenTab(line);
  form->PageSeries->setCurrentWidget(form->TabDataSource);
  area->SetStyle(area->Style() | (1u << tssHideDataSource));
  Select(form.get(), area);
  EXPECT_FALSE(ShownTabs(form->PageSeries).contains("Data Source"));
  EXPECT_EQ(form->PageSeries->currentWidget(), form->TheTabSheet);

  // A page other than Data Source is kept across series.
  form->PageSeries->setCurrentWidget(form->TabMarks);
  Select(form.get(), bar);
  EXPECT_EQ(form->PageSeries->currentWidget(), form->TabMarks);
}

struct SpinCase {
  const char* name;
  QSpinBox* TFormKivSeries::*spin;
  int typed;
  int shown;
  std::function<int(TChartSeries*)> stored;
};

TEST_F(SeriesTab, GeneralAndMarksSpinsKeepTheirRanges) {
  const std::vector<SpinCase> cases = {
      {"depth", &TFormKivSeries::SEDepth, 1500, 1200, [](TChartSeries* s) { return s->Depth(); }},
      {"depth low", &TFormKivSeries::SEDepth, -3, 0, [](TChartSeries* s) { return s->Depth(); }},
      {"draw every", &TFormKivSeries::SEDrawEvery, 0, 1, [](TChartSeries* s) { return s->Marks()->DrawEvery(); }},
      {"draw every high", &TFormKivSeries::SEDrawEvery, 9000, 5000,
       [](TChartSeries* s) { return s->Marks()->DrawEvery(); }},
      {"angle", &TFormKivSeries::SEMarksAngle, 400, 360, [](TChartSeries* s) { return s->Marks()->Angle(); }},
      {"arrow length", &TFormKivSeries::SEArrowLength, -2000, -1000,
       [](TChartSeries* s) { return s->Marks()->GetCallout()->Length(); }},
      {"arrow distance", &TFormKivSeries::SEArrowDistance, 25, 25,
       [](TChartSeries* s) { return s->Marks()->GetCallout()->Distance(); }},
      {"arrow head size", &TFormKivSeries::SEArrowHeadSize, 12, 12,
       [](TChartSeries* s) { return s->Marks()->GetCallout()->ArrowHeadSize(); }},
  };
  auto form = OpenTab(line);
  for (const SpinCase& c : cases) {
    SCOPED_TRACE(c.name);
    QSpinBox* spin = form.get()->*c.spin;
    form->PageSeries->setCurrentWidget(spin->window() == form.get() && form->TabMarks->isAncestorOf(spin)
                                           ? form->TabMarks
                                           : form->TabGeneral);
    spin->setValue(c.typed);
    EXPECT_EQ(spin->value(), c.shown);
    EXPECT_EQ(c.stored(line), c.shown);
  }
  // Auto stands for -1 and leaves the edit as it was.
  form->PageSeries->setCurrentWidget(form->TabGeneral);
  form->SEDepth->setValue(40);
  EXPECT_FALSE(form->CBDepthAuto->isChecked());
  form->CBDepthAuto->click();
  EXPECT_EQ(line->Depth(), -1);
  EXPECT_EQ(form->SEDepth->value(), 40);
  // Refilled, Auto shows the edit at 0.
  form->PageSeries->setCurrentWidget(form->TabMarks);
  form->PageSeries->setCurrentWidget(form->TabGeneral);
  EXPECT_TRUE(form->CBDepthAuto->isChecked());
  EXPECT_EQ(form->SEDepth->value(), 0);
}

TEST_F(SeriesTab, ControlsDoNotWriteWhileTheFormIsFilling) {
  line->SetDepth(30);
  auto form = std::make_unique<TFormKivSeries>();
  form->CBSeries->addItem("Line1", QVariant::fromValue(static_cast<void*>(line)));
  Choose(form->CBSeries, 0);
  form->PageSeries->setCurrentWidget(form->TabGeneral);
  EXPECT_TRUE(form->Filling());
  form->SEDepth->setValue(99);
  EXPECT_EQ(line->Depth(), 30);
}

TEST_F(SeriesTab, SortAndDepthHiddenForSeriesWithThreeValueLists) {
  auto form = OpenTab(line);
  form->PageSeries->setCurrentWidget(form->TabGeneral);
  EXPECT_FALSE(form->CBSort->isHidden());
  EXPECT_FALSE(form->SEDepth->isHidden());
  ASSERT_GE(gantt->ValuesLists().Count(), 3);
  Select(form.get(), gantt);
  for (QWidget* w : {static_cast<QWidget*>(form->LSort), static_cast<QWidget*>(form->CBSort),
                     static_cast<QWidget*>(form->LDepth), static_cast<QWidget*>(form->SEDepth),
                     static_cast<QWidget*>(form->CBDepthAuto)})
    EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
}

TEST_F(SeriesTab, SortChoiceOrdersTheMandatoryListAndResorts) {
  line->Clear();
  for (double y : {3.0, 1.0, 2.0}) line->Add(y);
  line->XValues()->SetOrder(loNone);
  auto form = OpenTab(line);
  form->PageSeries->setCurrentWidget(form->TabGeneral);
  Choose(form->CBSort, 1);  // Descending
  EXPECT_EQ(line->YValues()->Order(), loDescending);
  EXPECT_EQ(line->XValues()->Order(), loNone);
  EXPECT_EQ(line->YValue(0), 3.0);
  EXPECT_EQ(line->YValue(2), 1.0);
  Choose(form->CBSort, 2);  // None
  EXPECT_EQ(line->YValues()->Order(), loNone);
}

TEST_F(SeriesTab, CustomAxesFollowTheStandardChoicesAndBindTheSeries) {
  auto* custom = static_cast<TChartAxis*>(chart->CustomAxes()->Add());
  custom->SetHorizontal(true);
  auto form = OpenTab(line);
  form->PageSeries->setCurrentWidget(form->TabGeneral);
  ASSERT_EQ(form->CBHorizAxis->count(), 4);
  EXPECT_EQ(form->CBHorizAxis->itemText(2), "Top and Bottom");
  EXPECT_EQ(form->CBHorizAxis->itemText(3), "Custom  0");
  EXPECT_EQ(form->CBVertAxis->count(), 3);
  Choose(form->CBHorizAxis, 3);
  EXPECT_EQ(line->HorizAxis(), aCustomHorizAxis);
  EXPECT_EQ(line->CustomHorizAxis(), custom);
  Choose(form->CBVertAxis, 1);
  EXPECT_EQ(line->VertAxis(), aRightAxis);
  form->CBXDateTime->click();
  EXPECT_TRUE(line->XValues()->DateTime());
  // Reopened, the page shows the custom axis chosen.
  form->PageSeries->setCurrentWidget(form->TabMarks);
  form->PageSeries->setCurrentWidget(form->TabGeneral);
  EXPECT_EQ(form->CBHorizAxis->currentIndex(), 3);
}

TEST_F(SeriesTab, FormatsAreShownInTheLocaleAndStoredFixed) {
  const ScopedFormatSettings german([](TFormatSettings& fs) {
    fs.DecimalSeparator = ",";
    fs.ThousandSeparator = ".";
  });
  line->SetValueFormat("#,##0.00");
  auto form = OpenTab(line);
  form->PageSeries->setCurrentWidget(form->TabGeneral);
  EXPECT_EQ(form->CBFormat->currentText(), "#.##0,00");
  form->CBFormat->setCurrentText("0,0");
  EXPECT_EQ(line->ValueFormat(), "0.0");
  form->EPercentFormat->setText("0,#");
  emit form->EPercentFormat->textEdited("0,#");
  EXPECT_EQ(line->PercentFormat(), "0.#");
}

TEST_F(SeriesTab, MarksStyleEnablesMultiLineOnlyForTwoPartTexts) {
  auto form = OpenTab(line);
  form->PageSeries->setCurrentWidget(form->TabMarks);
  for (int style = 0; style < form->CBMarkStyle->count(); ++style) {
    Choose(form->CBMarkStyle, style);
    EXPECT_EQ(line->Marks()->Style(), style);
    const bool twoParts = style == smsLabelPercent || style == smsLabelValue || style == smsPercentTotal ||
                          style == smsLabelPercentTotal || style == smsXY;
    EXPECT_EQ(form->CBMultiLine->isEnabled(), twoParts) << style;
  }
  Choose(form->CBTextAlign, 1);
  EXPECT_EQ(line->Marks()->TextAlign(), taRightJustify);
  Choose(form->CBArrowHead, 2);
  EXPECT_EQ(line->Marks()->GetCallout()->ArrowHead(), ahSolid);
}

TEST_F(SeriesTab, AllSeriesVisibleSetsEveryMarksAndVisibleRereadsIt) {
  auto form = OpenTab(line);
  form->PageSeries->setCurrentWidget(form->TabMarks);
  EXPECT_FALSE(form->CBAllVisible->isChecked());
  form->CBAllVisible->click();
  for (int i = 0; i < chart->SeriesCount(); ++i) EXPECT_TRUE(chart->Series(i)->Marks()->Visible()) << i;
  EXPECT_TRUE(form->CBMarksVisible->isChecked());
  form->CBMarksVisible->click();
  EXPECT_FALSE(line->Marks()->Visible());
  EXPECT_TRUE(bar->Marks()->Visible());
  EXPECT_FALSE(form->CBAllVisible->isChecked());
}

TEST_F(SeriesTab, MarksPagesAreBuiltOnceAndFollowTheSeries) {
  auto form = OpenTab(line);
  form->PageSeries->setCurrentWidget(form->TabMarks);
  ASSERT_NE(form->MarksFormat, nullptr);
  ASSERT_NE(form->MarksSymbol, nullptr);
  ASSERT_NE(form->MarginsEditor, nullptr);
  TFormKivShape* format = form->MarksFormat;
  EXPECT_EQ(format->Shape(), line->Marks());
  EXPECT_EQ(form->MarksSymbol->Shape(), line->Marks()->GetSymbol());
  EXPECT_TRUE(form->MarksSymbol->BColor->isHidden());
  EXPECT_EQ(form->MarginsEditor->Margins(), line->Marks()->Margins());
  // The symbol's visibility box stands for its colour button.
  const bool visible = line->Marks()->GetSymbol()->Visible();
  form->CBSymbolVisible->click();
  EXPECT_EQ(line->Marks()->GetSymbol()->Visible(), !visible);

  Select(form.get(), bar);
  EXPECT_EQ(form->MarksFormat, format);
  EXPECT_EQ(format->Shape(), bar->Marks());
  EXPECT_EQ(form->MarginsEditor->Margins(), bar->Marks()->Margins());
}

TEST_F(SeriesTab, DataSourceStyleFollowsWhereThePointsComeFrom) {
  struct Case {
    const char* name;
    TChartSeries* series;
    int style;
  };
  line->SetManualData(true);
  area->SetDataSource(bar);
  CreateNewKivFunction(point, TAverageKivFunction::StaticClass());
  ASSERT_NE(point->FunctionType(), nullptr);
  auto form = OpenTab(line);
  form->PageSeries->setCurrentWidget(form->TabDataSource);
  for (const Case& c : {Case{"typed points", line, 0}, Case{"sample points", bar, 1}, Case{"another series", area, 2},
                        Case{"function", point, 3}, Case{"typed points again", line, 0}}) {
    SCOPED_TRACE(c.name);
    Select(form.get(), c.series);
    EXPECT_EQ(form->CBDataSourceStyle->currentIndex(), c.style);
  }
  // Random drops the function and keeps no source.
  Select(form.get(), point);
  Choose(form->CBDataSourceStyle, 1);
  EXPECT_EQ(point->FunctionType(), nullptr);
  EXPECT_FALSE(point->ManualData());
  EXPECT_FALSE(form->PanRandom->isHidden());
}

// "Manual" and "Random" free only a source the series owns: another series feeding it stays its
// source, with its points, and only the function goes.
TEST_F(SeriesTab, ManualOrRandomKeepsAnotherSeriesAsSource) {
  struct Case {
    const char* name;
    TChartSeries* series;
    bool function;
    int style;
  };
  const int barPoints = bar->Count();
  ASSERT_GT(barPoints, 0);
  for (const Case& c : {Case{"copy, Manual", area, false, 0}, Case{"copy, Random", line, false, 1},
                        Case{"function, Manual", point, true, 0}, Case{"function, Random", fast, true, 1}}) {
    SCOPED_TRACE(c.name);
    if (c.function) CreateNewKivFunction(c.series, TAverageKivFunction::StaticClass());
    c.series->SetDataSource(bar);
    ASSERT_EQ(c.series->DataSource(), bar);
    ASSERT_EQ(c.series->FunctionType() != nullptr, c.function);
    auto form = OpenTab(c.series);
    form->PageSeries->setCurrentWidget(form->TabDataSource);
    Choose(form->CBDataSourceStyle, c.style);
    EXPECT_EQ(c.series->DataSource(), bar);
    EXPECT_EQ(c.series->FunctionType(), nullptr);
    EXPECT_EQ(c.series->ManualData(), c.style == 0);
    // Without its function the series shows the source's points as they are.
    EXPECT_EQ(c.series->Count(), barPoints);
    EXPECT_EQ(bar->Count(), barPoints);
    EXPECT_EQ(bar->ParentChart(), chart.get());
  }
}

TEST_F(SeriesTab, FunctionStyleEmbedsTheFunctionPageForTheSeries) {
  auto form = OpenTab(line);
  form->PageSeries->setCurrentWidget(form->TabDataSource);
  Choose(form->CBDataSourceStyle, 3);
  auto* editor = dynamic_cast<TKivFuncEditor*>(form->SourceEditor());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(KivFormTag(editor), line);
  EXPECT_FALSE(form->PanData->isHidden());
  EXPECT_TRUE(form->PanRandom->isHidden());
  EXPECT_EQ(editor->parentWidget(), form->PanData);
  // Leaving the style for another drops the page.
  QPointer<QWidget> page = editor;
  Choose(form->CBDataSourceStyle, 1);
  EXPECT_TRUE(page.isNull());
  EXPECT_EQ(form->SourceEditor(), nullptr);
}

TEST_F(SeriesTab, RandomSourceFillsAndClearsToManual) {
  auto form = OpenTab(line);
  form->PageSeries->setCurrentWidget(form->TabDataSource);
  // Points that the user did not enter: sample values.
  EXPECT_EQ(form->CBDataSourceStyle->currentIndex(), 1);
  EXPECT_FALSE(form->PanRandom->isHidden());
  EXPECT_EQ(form->SENumValues->value(), line->NumSampleValues());
  EXPECT_TRUE(form->CBDefault->isChecked());
  EXPECT_FALSE(form->CBDefault->isEnabled());

  form->SENumValues->setValue(12);
  EXPECT_EQ(line->SampleCount, 12);
  form->BApplyRandom->click();
  EXPECT_EQ(line->Count(), 12);

  form->BClearRandom->click();
  EXPECT_EQ(line->Count(), 0);
  EXPECT_EQ(form->CBDataSourceStyle->currentIndex(), 0);
  EXPECT_TRUE(line->ManualData());
  EXPECT_FALSE(form->PanGrid->isHidden());
  EXPECT_EQ(form->Grid->Series(), line);
}

TEST_F(SeriesTab, SeriesSourceAppliesAndClears) {
  auto form = OpenTab(line);
  form->PageSeries->setCurrentWidget(form->TabDataSource);
  Choose(form->CBDataSourceStyle, 2);
  EXPECT_FALSE(form->PanSeries->isHidden());
  const int barItem = form->CBSources->findText("Bar1");
  ASSERT_GE(barItem, 0);
  EXPECT_EQ(form->CBSources->findText("Line1"), -1);
  EXPECT_FALSE(form->BApplySeries->isEnabled());
  Choose(form->CBSources, barItem);
  EXPECT_TRUE(form->BApplySeries->isEnabled());
  form->BApplySeries->click();
  EXPECT_EQ(line->DataSource(), bar);
  EXPECT_EQ(line->Count(), bar->Count());

  form->BClearSeries->click();
  EXPECT_EQ(line->DataSource(), nullptr);
  EXPECT_EQ(form->CBSources->currentIndex(), -1);
}

TEST_F(SeriesTab, RegisteredSourceShowsItsPageWhichMayKeepTheUserThere) {
  KivSources().push_back(TTestSource::StaticClass());
  const sysutils::ScopeGuard unregister([] { std::erase(KivSources(), TTestSource::StaticClass()); });
  RegisterClass(KIV_FORM_CLASS(TTestSourceEditor));
  RegisterEditorPage(TTestSource::StaticClass(), KIV_FORM_CLASS(TTestSourceEditor));
  const sysutils::ScopeGuard unregisterPage([] {
    UnRegisterEditorPage(TTestSource::StaticClass(), KIV_FORM_CLASS(TTestSourceEditor));
    UnRegisterClass(KIV_FORM_CLASS(TTestSourceEditor));
  });
  auto* source = new TTestSource(line);
  source->SetSeries(line);
  ASSERT_EQ(line->DataSource(), source);

  auto form = OpenTab(line);
  form->PageSeries->setCurrentWidget(form->TabDataSource);
  ASSERT_EQ(form->CBDataSourceStyle->count(), 5);
  EXPECT_EQ(form->CBDataSourceStyle->itemText(4), "Test file");
  EXPECT_EQ(form->CBDataSourceStyle->currentIndex(), 4);
  ASSERT_NE(form->SourceEditor(), nullptr);
  EXPECT_EQ(form->SourceEditor()->objectName(), "TestSourceEditor");
  EXPECT_EQ(KivFormTag(form->SourceEditor()), line);
  EXPECT_FALSE(form->BNew->isHidden());

  // A page that does not agree to close keeps the Data Source page open.
  TTestSourceEditor::KeepOpen = true;
  const sysutils::ScopeGuard agree([] { TTestSourceEditor::KeepOpen = false; });
  form->PageSeries->setCurrentWidget(form->TabGeneral);
  EXPECT_EQ(form->PageSeries->currentWidget(), form->TabDataSource);
  TTestSourceEditor::KeepOpen = false;
  form->PageSeries->setCurrentWidget(form->TabGeneral);
  EXPECT_EQ(form->PageSeries->currentWidget(), form->TabGeneral);

  // Manual data: the series' own source goes and its points with it.
  form->PageSeries->setCurrentWidget(form->TabDataSource);
  QPointer<QWidget> editor = form->SourceEditor();
  const int owned = line->ComponentCount();
  Choose(form->CBDataSourceStyle, 0);
  EXPECT_EQ(line->DataSource(), nullptr);
  EXPECT_EQ(line->ComponentCount(), owned - 1);
  EXPECT_TRUE(line->ManualData());
  EXPECT_EQ(line->Count(), 0);
  EXPECT_TRUE(editor.isNull());
  EXPECT_TRUE(form->BNew->isHidden());
}

TEST_F(SeriesTab, RemovingTheEditedSeriesDropsItsPagesAndItem) {
  auto form = OpenTab(bar);
  QPointer<QWidget> stack = TabNamed(form->PageSeries, "Stack");
  ASSERT_FALSE(stack.isNull());
  const int items = form->CBSeries->count();
  chart->RemoveSeries(bar);
  delete bar;
  EXPECT_EQ(form->CurrentSeries(), nullptr);
  EXPECT_TRUE(stack.isNull());
  EXPECT_EQ(form->CBSeries->count(), items - 1);
  EXPECT_TRUE(form->PageSeries->isHidden());
  // The next series chosen is edited as usual.
  Select(form.get(), line);
  EXPECT_FALSE(form->PageSeries->isHidden());
  EXPECT_NE(PageOn<TCustomSeriesEditor>(form->TheTabSheet), nullptr);
}

TEST_F(SeriesTab, ChartFreedBeforeTheFormLeavesItEmpty) {
  auto form = OpenTab(line);
  chart.reset();
  EXPECT_EQ(form->CurrentSeries(), nullptr);
  EXPECT_EQ(form->ListenedPanel(), nullptr);
  EXPECT_EQ(form->CBSeries->count(), 0);
}

TEST_F(SeriesTab, EditSeriesDialogShowsNeitherTopBarNorDataSource) {
  ui::TModalHook saved = ui::ModalHook;
  const sysutils::ScopeGuard restore([&] { ui::ModalHook = saved; });
  bool ran = false;
  ui::ModalHook = [&](QDialog* dialog) {
    ran = true;
    auto* form = dynamic_cast<TFormKivSeries*>(dialog);
    EXPECT_NE(form, nullptr);
    if (!form) return int(QDialog::Rejected);
    EXPECT_EQ(form->windowTitle(), "Editing Bar1");
    EXPECT_TRUE(form->PanTop->isHidden());
    EXPECT_FALSE(ShownTabs(form->PageSeries).contains("Data Source"));
    EXPECT_EQ(form->CBSeries->count(), 1);
    EXPECT_EQ(form->CurrentSeries(), bar);
    EXPECT_EQ(KivFormTag(form), bar);
    return int(QDialog::Accepted);
  };
  EditSeriesDialog(nullptr, bar);
  EXPECT_TRUE(ran);
}

// The swatch stands for the series colour the user may set: a series colouring each point still
// has one; a series whose colour is not the user's (a pie) has none.
TEST_F(SeriesTab, SwatchShowsWhereTheSeriesColourIsEditable) {
  line->SetColorEachPoint(true);
  auto form = OpenTab(line);
  EXPECT_FALSE(form->PaintBox1->isHidden());
  auto* pie = static_cast<TChartSeries*>(chart->FindComponent("Pie1"));
  ASSERT_NE(pie, nullptr);
  ASSERT_FALSE(pie->ColorEditable);
  Select(form.get(), pie);
  EXPECT_TRUE(form->PaintBox1->isHidden());
  Select(form.get(), line);
  EXPECT_FALSE(form->PaintBox1->isHidden());
}

TEST_F(SeriesTab, SwatchClickRecoloursTheSeries) {
  ui::TModalHook saved = ui::ModalHook;
  const sysutils::ScopeGuard restore([&] { ui::ModalHook = saved; });
  ui::ModalHook = [](QDialog* dialog) {
    static_cast<QColorDialog*>(dialog)->setCurrentColor(QColor(0, 128, 255));
    return int(QDialog::Accepted);
  };
  auto form = OpenTab(line);
  EXPECT_FALSE(form->PaintBox1->isHidden());
  form->PaintBoxClick();
  EXPECT_EQ(line->SeriesColor(), TColor(0xFF8000));
}

}  // namespace
