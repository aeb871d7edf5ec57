#include "KivFuncEdit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "FloatText.h"
#include "FreeLink.h"
#include "KiEnginePanel.h"
#include "KivAxisIncr.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivFunci.h"
#include "KivGallery.h"
#include "KivProcs.h"
#include "KivStringsEditor.h"
#include "Kivtranslate.h"
#include "ModalDialog.h"
#include "Numeric.h"
#include "ScopeGuard.h"
#include "KivEditorUnits.h"

namespace {
// Rows of the period page's "&Calculate using:".
enum TPeriodChoice { pcAllPoints, pcNumPoints, pcRange };

QVariant ClassData(const TClassInfo* cls) {
  return QVariant::fromValue(static_cast<void*>(const_cast<TClassInfo*>(cls)));
}

const TClassInfo* ClassOf(const QVariant& data) {
  return static_cast<const TClassInfo*>(data.value<void*>());
}

QVariant ObjectData(TComponent* component) {
  return QVariant::fromValue(static_cast<void*>(component));
}

// A temporary function of the class: its flags.
std::unique_ptr<TKivFunction> FunctionProbe(const TClassInfo* cls) {
  return std::unique_ptr<TKivFunction>(NewComponentAs<TKivFunction>(cls, nullptr));
}

QString FloatText(double value) {
  return QString::fromStdString(FloatToStr(value));
}

// What the layout fills ends pixels higher.
void GrowBottomMargin(QLayout* layout, int pixels) {
  QMargins margins = layout->contentsMargins();
  margins.setBottom(margins.bottom() + pixels);
  layout->setContentsMargins(margins);
}
}  // namespace

void FillSeriesSources(QListWidget* several, QComboBox* single, TChartSeries* series, bool includeUsed) {
  if (!series || !series->Owner()) return;
  TCustomAxisPanel* chart = series->ParentChart();
  for (TComponent* c : series->Owner()->ComponentList()) {
    auto* candidate = dynamic_cast<TChartSeries*>(c);
    if (!candidate || candidate == series) continue;
    if (chart ? !chart->IsValidDataSource(series, candidate) : !series->IsValidDataSource(candidate)) continue;
    const QString text = SeriesTitleOrName(candidate);
    if (single) single->addItem(text, ObjectData(candidate));
    if (several && (includeUsed || series->DataSources().IndexOf(candidate) < 0))
      KivListAddObject(several, text, candidate);
  }
}

// ---------------------------------------------------------------- base of source pages

TBaseSourceEditor::TBaseSourceEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("BaseSourceEditor");
  Pan = KivNamed(new QWidget(this), "Pan");
  CBSources = KivNamed(new QComboBox(Pan), "CBSources");
  LLabel = KivBuddyLabel(Pan, "LLabel", "&Source:", CBSources);
  BApply = KivNamed(new QPushButton("&Apply", Pan), "BApply");
  auto* top = new QHBoxLayout(Pan);
  top->setContentsMargins(4, 4, 4, 4);
  top->addWidget(LLabel);
  top->addWidget(CBSources, 1);
  top->addWidget(BApply);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Pan);
  FormCreate();
}

void TBaseSourceEditor::FormCreate() {
  connect(BApply, &QPushButton::clicked, this, [this] { ApplyClick(); });
}

bool TBaseSourceEditor::IsValid(TComponent* /*component*/) {
  return false;
}

void TBaseSourceEditor::FormShow() {
  TheSeries = Edited();
  TheChart = TheSeries ? TheSeries->ParentChart() : KivFormTagged<TCustomAxisPanel>(this);
  BApply->setEnabled(false);
}

void TBaseSourceEditor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TBaseSourceEditor::AddComponentDataSource(TComponent* component, QComboBox* items, bool includeUsed) {
  if (!component || !items || items->findData(ObjectData(component)) >= 0) return;
  if (!includeUsed && TheSeries && TheSeries->DataSources().IndexOf(component) >= 0) return;
  if (!IsValid(component)) return;
  if (!SkipValidation && TheSeries && TheChart && !TheChart->IsValidDataSource(TheSeries, component)) return;
  QString text;
  if (auto* s = dynamic_cast<TChartSeries*>(component))
    text = s->Title();
  if (text.isEmpty()) text = QString::fromStdString(component->Name());
  const TComponent* seriesOwner = TheSeries ? TheSeries->Owner() : nullptr;
  if (component->Owner() && component->Owner() != seriesOwner)
    text = QString::fromStdString(component->Owner()->Name()) + "." + text;
  items->addItem(text, ObjectData(component));
}

void TBaseSourceEditor::CheckReplaceSource(TKivSeriesSource* source) {
  if (!source) return;
  if (!TheSeries && TheChart) {
    // A chart-level page works on a series of the first registered type.
    const TClassInfo* cls = nullptr;
    for (int i = 0; i < KivSeriesTypes().Count() && !cls; ++i) cls = KivSeriesTypes().Get(i)->SeriesKind;
    TheSeries = CreateNewSeries(TheChart->Owner(), TheChart, cls);
  }
  if (!TheSeries || TheSeries->DataSource() == source) return;
  TComponent* old = TheSeries->DataSource();
  if (old && old->Owner() == TheSeries && old != source) {
    TheSeries->SetDataSource(nullptr);
    delete old;
  }
  TheSeries->SetDataSource(nullptr);
  if (!source->Series()) source->SetSeries(TheSeries);
  TheSeries->SetDataSource(source);
}

bool TBaseSourceEditor::CanClose() {
  if (!BApply->isEnabled()) return true;
  // Three answers: the message-box layer knows two, so the box runs as a modal dialog.
  QMessageBox box(QMessageBox::Question, KivTranslateText(QStringLiteral("Apply")), KivMsg_SureToApply,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  const int answer = ui::ShowModal(&box);
  if (answer == QMessageBox::No) {
    BApply->setEnabled(false);
    return true;
  }
  if (answer != QMessageBox::Yes) return false;
  ApplyClick();
  return !BApply->isEnabled();
}

void TBaseSourceEditor::closeEvent(QCloseEvent* event) {
  if (CanClose())
    event->accept();
  else
    event->ignore();
}

// ---------------------------------------------------------------- the function page

TKivFuncEditor::TKivFuncEditor(QWidget* owner)
    : TBaseSourceEditor(owner),
      // The chart or the series may go before the page.
      FLink(std::make_unique<TFreeLink>([this](TComponent* gone) {
        if (gone == FListened) FListened = nullptr;
        if (gone == FFollowedSeries) FFollowedSeries = TheSeries = nullptr;
      })) {
  setObjectName("KivFuncEditor");
  // This page chooses a function, not a source component.
  LLabel->hide();
  CBSources->hide();
  CBFunctions = KivNamed(new QComboBox(Pan), "CBFunctions");
  LFunctions = KivBuddyLabel(Pan, "LFunctions", "&Functions:", CBFunctions);
  BFunctions = KivNamed(new QPushButton("...", Pan), "BFunctions");
  BFunctions->setMaximumWidth(30);
  auto* top = static_cast<QHBoxLayout*>(Pan->layout());
  top->insertWidget(0, LFunctions);
  top->insertWidget(1, CBFunctions, 1);
  top->insertWidget(2, BFunctions);

  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  TabSource = KivAddSheet(PageControl1, "TabSource", "Source Series");
  TabOptions = KivAddSheet(PageControl1, "TabOptions", "Options");
  new QVBoxLayout(TabOptions);
  TabOptions->layout()->setContentsMargins(0, 0, 0, 0);

  PanSingle = KivNamed(new QWidget(TabSource), "PanSingle");
  CBSingle = KivNamed(new QComboBox(PanSingle), "CBSingle");
  CBValues = KivNamed(new QComboBox(PanSingle), "CBValues");
  LValues = KivBuddyLabel(PanSingle, "LValues", "&Values:", CBValues);
  BNone = KivNamed(new QPushButton("&None", PanSingle), "BNone");
  auto* single = new QGridLayout(PanSingle);
  KivAddBuddyRow(single, 0, 0, "LSingle", "&Series:", CBSingle);
  single->addWidget(BNone, 0, 2);
  single->addWidget(LValues, 1, 0);
  single->addWidget(CBValues, 1, 1);
  single->setRowStretch(2, 1);
  auto* sourceLayout = new QVBoxLayout(TabSource);
  sourceLayout->setContentsMargins(0, 0, 0, 0);
  sourceLayout->addWidget(PanSingle);
  PanSingle->hide();
  static_cast<QVBoxLayout*>(layout())->addWidget(PageControl1, 1);

  // The list of functions: "Copy", then each registered function once, by its description.
  CBFunctions->addItem(KivMsg_FunctionNone, ClassData(nullptr));
  TKivSeriesTypes& types = KivSeriesTypes();
  QList<std::pair<QString, const TClassInfo*>> functions;
  for (int i = 0; i < types.Count(); ++i) {
    const TKivSeriesType* t = types.Get(i);
    if (!t->FunctionKind || t->SeriesKind) continue;
    if (std::any_of(functions.begin(), functions.end(), [t](const auto& f) { return f.second == t->FunctionKind; }))
      continue;
    functions.append({t->Caption().replace(QChar(KivLineSeparator), QChar(' ')), t->FunctionKind});
  }
  std::sort(functions.begin(), functions.end(),
            [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
  for (const auto& [text, cls] : functions) CBFunctions->addItem(text, ClassData(cls));

  TimerOptions = KivNamed(new QTimer(this), "TimerOptions");
  TimerSource = KivNamed(new QTimer(this), "TimerSource");
  for (QTimer* t : {TimerOptions, TimerSource}) {
    t->setSingleShot(true);
    t->setInterval(1);
  }
  connect(TimerOptions, &QTimer::timeout, this, [this] {
    PageControl1->setCurrentIndex(-1);
    PageControl1->setCurrentWidget(TabOptions);
  });
  connect(TimerSource, &QTimer::timeout, this, [this] {
    PageControl1->setCurrentIndex(-1);
    PageControl1->setCurrentWidget(TabSource);
  });
  connect(CBFunctions, &QComboBox::activated, this, [this] { CBFunctionsChange(); });
  connect(BFunctions, &QPushButton::clicked, this, [this] { BFunctionsClick(); });
  connect(CBSingle, &QComboBox::currentIndexChanged, this, [this] { CBSingleChange(); });
  connect(CBValues, &QComboBox::activated, this, [this] { CBValuesChange(); });
  connect(BNone, &QPushButton::clicked, this, [this] { BNoneClick(); });
}

TKivFuncEditor::~TKivFuncEditor() {
  ListenTo(nullptr);
  FLink->Follow(FFollowedSeries, nullptr);
}

void TKivFuncEditor::ListenTo(TCustomAxisPanel* chart) {
  if (chart == FListened) return;
  if (FListened) FListened->RemoveListener(this);
  FLink->Follow(FListened, chart);
  FListened = chart;
  if (chart) chart->Listeners()->Add(this);
}

const TClassInfo* TKivFuncEditor::SelectedFunctionClass() const {
  return CBFunctions->currentIndex() < 0 ? nullptr : ClassOf(CBFunctions->currentData());
}

void TKivFuncEditor::FormShow() {
  if (FShowing) return;
  const auto showing = sysutils::ScopedAssign(FShowing, true);
  TBaseSourceEditor::FormShow();
  FLink->Follow(FFollowedSeries, TheSeries);
  FFollowedSeries = TheSeries;
  PageControl1->setCurrentWidget(TabSource);
  ListenTo(TheSeries ? TheSeries->ParentChart() : nullptr);
  if (!ISources) {
    ISources = new TSelectListForm(TabSource);
    ISources->setObjectName("ISources");
    ISources->OnChange = [this](TSelectListForm*) { CBFunctionsChange(); };
    TabSource->layout()->addWidget(ISources);
    // On this page the selector ends 8 pixels above the tab's bottom and its lists 5 pixels
    // above its own.
    GrowBottomMargin(TabSource->layout(), 8);
    GrowBottomMargin(ISources->layout(), 5);
    KivSetFormTag(ISources, TheSeries);
    KivTranslateControl(ISources);
  }
  FillSources();
  const TClassInfo* current = TheSeries && TheSeries->FunctionType() ? TheSeries->FunctionType()->ClassType() : nullptr;
  const int index = CBFunctions->findData(ClassData(current));
  CBFunctions->setCurrentIndex(index < 0 ? 0 : index);
  CBFunctionsChange();
  // Only a series that takes its points from nothing yet starts with something to apply.
  BApply->setEnabled(TheSeries && !TheSeries->FunctionType() && !TheSeries->DataSource());
  ISources->EnableButtons();
}

void TKivFuncEditor::SetValueListCombo(TChartSeries* series, QComboBox* combo) {
  if (!series || !combo) return;
  const QString name = series->MandatoryValueList()->ValueSource();
  const int index = name.isEmpty() ? 0 : combo->findText(name);
  combo->setCurrentIndex(combo->count() == 0 ? -1 : std::max(0, index));
}

void TKivFuncEditor::FillSources(const TCustomChartSeries* leaving) {
  const auto filling = sysutils::ScopedAssign(FFilling, true);
  CBSingle->clear();
  if (!ISources) return;
  ISources->FromList->clear();
  ISources->ToList->clear();
  if (!TheSeries) return;
  FillSeriesSources(ISources->FromList, CBSingle, TheSeries, true);
  // A series on its way out of the chart (perhaps being freed) is no candidate.
  if (leaving) {
    for (int i = ISources->FromList->count() - 1; i >= 0; --i)
      if (KivListObject(ISources->FromList, i) == leaving) delete ISources->FromList->takeItem(i);
    if (const int i = CBSingle->findData(ObjectData(const_cast<TCustomChartSeries*>(leaving))); i >= 0)
      CBSingle->removeItem(i);
  }
  for (TComponent* c : TheSeries->DataSources()) {
    auto* source = dynamic_cast<TChartSeries*>(c);
    if (!source) continue;
    for (int i = 0; i < ISources->FromList->count(); ++i)
      if (KivListObject(ISources->FromList, i) == source) {
        QListWidgetItem* item = ISources->FromList->takeItem(i);
        ISources->ToList->addItem(item);
        break;
      }
  }
  auto* source = dynamic_cast<TChartSeries*>(TheSeries->DataSource());
  CBSingle->setCurrentIndex(source ? CBSingle->findData(ObjectData(source)) : -1);
  if (source) SetValueListCombo(TheSeries, CBValues);
  else CBValues->setCurrentIndex(-1);
}

void TKivFuncEditor::TryCreateNewFunction(const TClassInfo* functionClass) {
  if (!TheSeries) return;
  TKivFunction* current = TheSeries->FunctionType();
  if (current && current->ClassType() == functionClass) return;
  if (!current && !functionClass) return;
  // The options page edits the function that goes.
  delete TheFunctionEditor;
  TheFunctionEditor = nullptr;
  FOptionsClass = nullptr;
  if (!functionClass) {
    TheSeries->SetFunction(nullptr);
    return;
  }
  if (TKivFunction* created = CreateNewKivFunction(TheSeries, functionClass)) TheSeries->SetFunction(created);
}

void TKivFuncEditor::ShowOptionsPage(const TKivFormClass* pageClass) {
  TKivFunction* function = TheSeries ? TheSeries->FunctionType() : nullptr;
  // The page already shows this function: keep it, with what the user typed there.
  if (TheFunctionEditor && pageClass && FOptionsClass == pageClass && TheFunctionEditor->IFunction == function)
    return;
  delete TheFunctionEditor;
  TheFunctionEditor = nullptr;
  FOptionsClass = nullptr;
  QWidget* page = pageClass ? pageClass->CreateForm(this) : nullptr;
  TheFunctionEditor = dynamic_cast<TBaseFunctionEditor*>(page);
  if (page && !TheFunctionEditor) delete page;
  if (!TheFunctionEditor) return;
  FOptionsClass = pageClass;
  KivTranslateControl(TheFunctionEditor);
  KivPlaceOnPage(TheFunctionEditor, TabOptions);
  AddFormTo(TheFunctionEditor, TabOptions, function);
  TheFunctionEditor->FormShow();
}

void TKivFuncEditor::SelectLater(QTimer* timer) {
  timer->start();
}

void TKivFuncEditor::CBFunctionsChange() {
  BApply->setEnabled(true);
  const TClassInfo* cls = SelectedFunctionClass();
  bool single = false;
  if (cls) {
    TryCreateNewFunction(cls);
    bool noSource = false, oneSource = false, listHidden = false;
    if (const std::unique_ptr<TKivFunction> probe = FunctionProbe(cls)) {
      noSource = probe->NoSourceNeeded;
      oneSource = probe->OneSourceOnly;
      listHidden = probe->ValueListHidden;
    }
    single = !noSource && oneSource;
    ShowControls(!listHidden, {LValues, CBValues});
    // The options page of the chosen class, found as the class's own or an ancestor's.
    ShowOptionsPage(EditorPageFor(cls));
    PageControl1->setTabVisible(PageControl1->indexOf(TabOptions), TheFunctionEditor != nullptr);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSource), !noSource);
    if (noSource && TheFunctionEditor) PageControl1->setCurrentWidget(TabOptions);
    if (TheFunctionEditor && (noSource || (TheSeries && TheSeries->DataSource()))) SelectLater(TimerOptions);
  } else {
    ShowOptionsPage(nullptr);
    PageControl1->setTabVisible(PageControl1->indexOf(TabOptions), false);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSource), true);
  }
  // Showing the options page disabled it; a new choice is something to apply.
  BApply->setEnabled(true);
  FSingle = single;
  PanSingle->setVisible(single);
  if (ISources) {
    ISources->setVisible(!single);
    if (!single && PageControl1->isTabVisible(PageControl1->indexOf(TabSource))) SelectLater(TimerSource);
  }
}

void TKivFuncEditor::BFunctionsClick() {
  const TClassInfo* cls = GetChartGalleryFunction(this);
  if (!cls) return;
  const int index = CBFunctions->findData(ClassData(cls));
  if (index < 0) return;
  CBFunctions->setCurrentIndex(index);
  CBFunctionsChange();
}

void TKivFuncEditor::CBSingleChange() {
  if (!FFilling) BApply->setEnabled(true);
  CBValues->clear();
  FillValueLists(static_cast<TChartSeries*>(CBSingle->currentData().value<void*>()), CBValues);
  CBValues->setCurrentIndex(CBValues->count() > 0 ? 0 : -1);
}

void TKivFuncEditor::FillValueLists(const TChartSeries* source, QComboBox* combo) {
  if (!source || !combo) return;
  // The first list is the X the points are placed by; a function reads the others.
  for (int i = 1; i < source->ValuesLists().Count(); ++i) combo->addItem(source->ValuesLists()[i]->Name());
}

void TKivFuncEditor::CBValuesChange() {
  BApply->setEnabled(true);
}

void TKivFuncEditor::BNoneClick() {
  CBSingle->setCurrentIndex(-1);
  BApply->setEnabled(true);
}

void TKivFuncEditor::ApplyClick() {
  if (!TheSeries) return;
  if (TheFunctionEditor) TheFunctionEditor->DoClose();
  {
    TChartSeries* series = TheSeries;
    series->BeginUpdate();
    sysutils::ScopeGuard resume([series] { series->EndUpdate(); });
    if (FSingle) {
      auto* source = static_cast<TChartSeries*>(CBSingle->currentData().value<void*>());
      if (!source || CBSingle->currentIndex() < 0) {
        series->SetDataSource(nullptr);
        series->MandatoryValueList()->SetValueSource(QString());
      } else {
        series->SetDataSource(source);
        series->MandatoryValueList()->SetValueSource(CBValues->currentIndex() < 0 ? QString() : CBValues->currentText());
      }
    } else if (ISources) {
      std::vector<TChartSeries*> chosen;
      for (int i = 0; i < ISources->ToList->count(); ++i)
        if (auto* s = static_cast<TChartSeries*>(KivListObject(ISources->ToList, i))) chosen.push_back(s);
      if (chosen.empty()) {
        series->SetDataSource(nullptr);
      } else {
        if (TCustomAxisPanel* chart = series->ParentChart())
          for (TChartSeries* s : chosen) chart->CheckOtherSeries(series, s);
        // The chosen list replaces the old one, in its order: setting a source that is already
        // listed would keep the list as it was.
        series->SetDataSource(nullptr);
        for (TChartSeries* s : chosen) series->DataSources().Add(s);
      }
    }
    TryCreateNewFunction(SelectedFunctionClass());
  }
  TheSeries->CheckDataSource();
  BApply->setEnabled(false);
}

void TKivFuncEditor::KivEvent(TKivEvent* event) {
  auto* e = dynamic_cast<TKivSeriesEvent*>(event);
  if (!e || (e->Event != seAdd && e->Event != seRemove && e->Event != seSwap)) return;
  if (e->Series == TheSeries)
    BApply->setEnabled(false);
  else
    FillSources(e->Event == seRemove ? e->Series : nullptr);
}

// ---------------------------------------------------------------- function option pages

TBaseFunctionEditor::TBaseFunctionEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("BaseFunctionEditor");
}

TKivFuncEditor* TBaseFunctionEditor::OwnerEditor() const {
  for (QObject* o = parent(); o; o = o->parent())
    if (auto* editor = dynamic_cast<TKivFuncEditor*>(o)) return editor;
  return nullptr;
}

void TBaseFunctionEditor::EnableApply() {
  if (FUpdating) return;
  if (TKivFuncEditor* owner = OwnerEditor()) owner->BApply->setEnabled(true);
}

void TBaseFunctionEditor::FillSeries(QComboBox* list) {
  list->clear();
  TChartSeries* series = IFunction ? IFunction->ParentSeries() : nullptr;
  TCustomAxisPanel* chart = series ? series->ParentChart() : nullptr;
  if (!chart) return;
  TStringList items;
  FillSeriesItems(&items, chart->SeriesList().Items());
  for (int i = 0; i < items.Count(); ++i)
    list->addItem(QString::fromStdString(items.Get(i)), QVariant::fromValue(items.GetObject(i)));
}

void TBaseFunctionEditor::FormShow() {
  const auto updating = sysutils::ScopedAssign(FUpdating, true);
  IFunction = Edited();
  SetFunction();
  if (TKivFuncEditor* owner = OwnerEditor()) owner->BApply->setEnabled(false);
}

void TBaseFunctionEditor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!IFunction) FormShow();
}

bool TBaseFunctionEditor::DoClose() {
  TKivFuncEditor* owner = OwnerEditor();
  TChartSeries* series = owner ? owner->TheSeries : (IFunction ? IFunction->ParentSeries() : nullptr);
  if (!IFunction && owner && series) {
    if (const TClassInfo* cls = owner->SelectedFunctionClass()) {
      IFunction = CreateNewKivFunction(series, cls);
      // The page edits the function it made from now on.
      KivSetFormTag(this, IFunction);
    }
  }
  if (!IFunction) return true;
  {
    TKivFunction* function = IFunction;
    function->BeginUpdate();
    sysutils::ScopeGuard resume([function] { function->EndUpdate(); });
    ApplyFormChanges();
  }
  if (series && !series->FunctionType()) series->SetFunction(IFunction);
  return true;
}

void TBaseFunctionEditor::closeEvent(QCloseEvent* event) {
  DoClose();
  event->accept();
}

// ---------------------------------------------------------------- the period page

TKivFunctionEditor::TKivFunctionEditor(QWidget* owner) : TBaseFunctionEditor(owner) {
  setObjectName("KivFunctionEditor");
  CBStyle = KivNamed(new QComboBox(this), "CBStyle");
  CBStyle->addItems({"All points", "Every number of points", "Every range"});
  ENum = KivNamed(new QLineEdit(this), "ENum");
  LPeriod = KivBuddyLabel(this, "LPeriod", "&Number of points:", ENum);
  BChange = KivNamed(new QPushButton("&Change...", this), "BChange");
  CBAlign = KivNamed(new QComboBox(this), "CBAlign");
  CBAlign->addItems({"First", "Center", "Last"});
  auto* grid = new QGridLayout(this);
  grid->addWidget(KivBuddyLabel(this, "LStyle", "&Calculate using:", CBStyle), 0, 0);
  grid->addWidget(CBStyle, 0, 1, 1, 2);
  grid->addWidget(LPeriod, 1, 0);
  grid->addWidget(ENum, 1, 1);
  grid->addWidget(BChange, 1, 2);
  grid->addWidget(KivBuddyLabel(this, "LAlign", "&Alignment:", CBAlign), 2, 0);
  grid->addWidget(CBAlign, 2, 1, 1, 2);
  grid->setRowStretch(3, 1);
  connect(CBStyle, &QComboBox::activated, this, [this] { CBStyleChange(); });
  connect(ENum, &QLineEdit::textEdited, this, [this] { ENumChange(); });
  connect(CBAlign, &QComboBox::activated, this, [this] { CBAlignChange(); });
  connect(BChange, &QPushButton::clicked, this, [this] { BChangeClick(); });
}

void TKivFunctionEditor::EnableControls() {
  ENum->setEnabled(CBStyle->currentIndex() != pcAllPoints);
  BChange->setEnabled(CBStyle->currentIndex() == pcRange);
}

void TKivFunctionEditor::SetFunction() {
  if (!IFunction) return;
  const double period = IFunction->Period();
  const bool moving = IFunction->InheritsFrom(TKivMovingFunction::StaticClass());
  if (IFunction->PeriodStyle() == psRange && !moving) {
    CBStyle->setCurrentIndex(pcRange);
    ENum->setText(FloatText(period));
  } else if (std::nearbyint(period) != 0) {
    CBStyle->setCurrentIndex(pcNumPoints);
    ENum->setText(QString::number(std::llround(std::nearbyint(period))));
  } else {
    CBStyle->setCurrentIndex(pcAllPoints);
    ENum->clear();
  }
  CBAlign->setCurrentIndex(int(IFunction->PeriodAlign()));
  EnableControls();
}

void TKivFunctionEditor::CBStyleChange() {
  const double period = IFunction ? IFunction->Period() : 0;
  switch (CBStyle->currentIndex()) {
    case pcAllPoints:
      ENum->clear();
      break;
    case pcNumPoints:
      ENum->setText(QString::number(std::max<long long>(0, std::llround(std::nearbyint(period)))));
      break;
    default:
      ENum->setText(FloatText(period));
      break;
  }
  EnableControls();
  ENum->setFocus();
  EnableApply();
}

void TKivFunctionEditor::ENumChange() {
  EnableApply();
}

void TKivFunctionEditor::CBAlignChange() {
  EnableApply();
}

void TKivFunctionEditor::BChangeClick() {
  TAxisIncrement dialog(this);
  // The message of that name says a period must not be negative: not a caption.
  dialog.setWindowTitle(QStringLiteral("Period range"));
  double period = 0;
  TryStrToFloat(ENum->text().toStdString(), period);
  dialog.IncrementValue = period;
  dialog.StepIndex = FindDateTimeStep(period);
  TChartSeries* series = IFunction ? IFunction->ParentSeries() : nullptr;
  auto* source = series ? dynamic_cast<TChartSeries*>(series->DataSource()) : nullptr;
  dialog.IsDateTime = source && source->XValues()->DateTime();
  KivSetDialogForm(&dialog);
  KivTranslateControl(&dialog);
  dialog.FormShow();
  if (ui::ShowModal(&dialog) != QDialog::Accepted) return;
  ENum->setText(FloatText(dialog.IncrementValue));
  EnableApply();
}

void TKivFunctionEditor::ApplyFormChanges() {
  if (!IFunction) return;
  IFunction->SetPeriodAlign(TFunctionPeriodAlign(std::max(0, CBAlign->currentIndex())));
  IFunction->SetPeriodStyle(CBStyle->currentIndex() == pcRange ? psRange : psNumPoints);
  IFunction->SetPeriod(StrToFloatDef(ENum->text().toStdString(), 0));
}

// ---------------------------------------------------------------- the average page

TAverageFuncEditor::TAverageFuncEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("AverageFuncEditor");
  CBNulls = KivCheckBox(this, "CBNulls", "&Include Null values");
  static_cast<QGridLayout*>(layout())->addWidget(CBNulls, 3, 0, 1, 3);
  static_cast<QGridLayout*>(layout())->setRowStretch(3, 0);
  static_cast<QGridLayout*>(layout())->setRowStretch(4, 1);
  connect(CBNulls, &QCheckBox::clicked, this, [this] { EnableApply(); });
}

void TAverageFuncEditor::SetFunction() {
  TKivFunctionEditor::SetFunction();
  if (auto* average = dynamic_cast<TAverageKivFunction*>(IFunction)) CBNulls->setChecked(average->IncludeNulls());
}

void TAverageFuncEditor::ApplyFormChanges() {
  TKivFunctionEditor::ApplyFormChanges();
  if (auto* average = dynamic_cast<TAverageKivFunction*>(IFunction)) average->SetIncludeNulls(CBNulls->isChecked());
}

// ---------------------------------------------------------------- the custom-function page

TCustomFunctionEditor::TCustomFunctionEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("CustomFunctionEditor");
  EStart = KivNamed(new QLineEdit(this), "EStart");
  EStep = KivNamed(new QLineEdit(this), "EStep");
  ENum = KivNamed(new QLineEdit(this), "ENum");
  auto* grid = new QGridLayout(this);
  KivAddBuddyRow(grid, 0, 0, "LStart", "&Start X:", EStart);
  KivAddBuddyRow(grid, 1, 0, "LStep", "S&tep:", EStep);
  KivAddBuddyRow(grid, 2, 0, "LNum", "&Num. points:", ENum);
  grid->setRowStretch(3, 1);
  for (QLineEdit* e : {EStart, EStep, ENum}) connect(e, &QLineEdit::textEdited, this, [this] { EnableApply(); });
}

void TCustomFunctionEditor::SetFunction() {
  auto* custom = dynamic_cast<TCustomKivFunction*>(IFunction);
  if (!custom) return;
  EStart->setText(FloatText(custom->StartX()));
  EStep->setText(FloatText(custom->Period()));
  ENum->setText(QString::number(custom->NumPoints()));
}

void TCustomFunctionEditor::ApplyFormChanges() {
  auto* custom = dynamic_cast<TCustomKivFunction*>(IFunction);
  if (!custom) return;
  // Texts that are not numbers raise the conversion error.
  custom->SetStartX(StrToFloat(EStart->text().toStdString()));
  custom->SetPeriod(StrToFloat(EStep->text().toStdString()));
  custom->SetNumPoints(StrToInt(ENum->text().toStdString()));
}

void RegisterKivFuncEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TKivFuncEditor));
  RegisterClass(KIV_FORM_CLASS(TKivFunctionEditor));
  RegisterEditorPage<TKivFunction>(KIV_FORM_CLASS(TKivFunctionEditor));
  RegisterClass(KIV_FORM_CLASS(TAverageFuncEditor));
  RegisterEditorPage<TAverageKivFunction>(KIV_FORM_CLASS(TAverageFuncEditor));
  RegisterClass(KIV_FORM_CLASS(TCustomFunctionEditor));
  RegisterEditorPage<TCustomKivFunction>(KIV_FORM_CLASS(TCustomFunctionEditor));
}

void UnRegisterKivFuncEditUnit() {
  UnRegisterEditorPage<TCustomKivFunction>(KIV_FORM_CLASS(TCustomFunctionEditor));
  UnRegisterClass(KIV_FORM_CLASS(TCustomFunctionEditor));
  UnRegisterEditorPage<TAverageKivFunction>(KIV_FORM_CLASS(TAverageFuncEditor));
  UnRegisterClass(KIV_FORM_CLASS(TAverageFuncEditor));
  UnRegisterEditorPage<TKivFunction>(KIV_FORM_CLASS(TKivFunctionEditor));
  UnRegisterClass(KIV_FORM_CLASS(TKivFunctionEditor));
  UnRegisterClass(KIV_FORM_CLASS(TKivFuncEditor));
}
