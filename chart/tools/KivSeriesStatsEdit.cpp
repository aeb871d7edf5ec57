#include "KivSeriesStatsEdit.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KiEngineFunction.h"
#include "KiEnginePanel.h"
#include "KivEdiSeri.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivProcs.h"
#include "KivSeriesStats.h"
#include "KivToolsUnits.h"

const char* const TSeriesStatsEditor::RowFunctions[6] = {
    "TAverageKivFunction", "TTrendFunction",     "TLowKivFunction",
    "THighKivFunction",    "TMedianKivFunction", "TCurveFittingFunction",
};

TSeriesStatsEditor::TSeriesStatsEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("SeriesStatsEditor");
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  TabStats = KivAddSheet(PageControl1, "TabStats", "Stats");
  TabInfo = KivAddSheet(PageControl1, "TabInfo", "Info");
  auto* grid = new QGridLayout(TabStats);
  static const char* const kCaptions[6] = {"&Average", "&Trend", "&Low", "&High", "&Median", "&Curve fitting"};
  for (int i = 0; i < 6; ++i) {
    const QByteArray box = "CheckBox" + QByteArray::number(i + 1), button = "Button" + QByteArray::number(i + 1);
    CheckBoxes[size_t(i)] = KivCheckBox(TabStats, box.constData(), kCaptions[i]);
    Buttons[size_t(i)] = KivNamed(new QPushButton(QStringLiteral("Edit..."), TabStats), button.constData());
    Buttons[size_t(i)]->setEnabled(false);
    grid->addWidget(CheckBoxes[size_t(i)], i, 0);
    grid->addWidget(Buttons[size_t(i)], i, 1);
    connect(CheckBoxes[size_t(i)], &QCheckBox::clicked, this, [this, i] { CheckBoxClick(i); });
    connect(Buttons[size_t(i)], &QPushButton::clicked, this, [this, i] { EditClick(i); });
  }
  grid->setRowStretch(6, 1);
  auto* info = new QVBoxLayout(TabInfo);
  Memo1 = KivNamed(new QPlainTextEdit(TabInfo), "Memo1");
  Memo1->setReadOnly(true);
  Memo1->setFont(QFont(QStringLiteral("Courier New")));
  info->addWidget(Memo1);
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, PageControl1, 1);
  PageControl1->setCurrentWidget(TabStats);
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    if (PageControl1->currentWidget() == TabInfo) RefreshInfo();
  });
  // A new series changes every row and the statistics.
  connect(CBSeries, &QComboBox::activated, this, [this] {
    RefreshRows();
    RefreshInfo();
  });
}

void TSeriesStatsEditor::FormShow() {
  TSeriesToolEditor::FormShow();
  FStats = Edited();
  RefreshRows();
}

void TSeriesStatsEditor::RefreshRows() {
  const bool hasSeries = FStats && FStats->Series();
  for (size_t i = 0; i < 6; ++i) {
    CheckBoxes[i]->setEnabled(hasSeries);
    FFunctions[i] = FStats ? FStats->GetStatFunction(KivStatFunctionClass(RowFunctions[i])) : nullptr;
    CheckBoxes[i]->setChecked(FFunctions[i] != nullptr);
    Buttons[i]->setEnabled(CheckBoxes[i]->isChecked());
  }
}

void TSeriesStatsEditor::RefreshInfo() {
  Memo1->clear();
  if (FStats == nullptr || FStats->Series() == nullptr) return;
  QStringList lines;
  FStats->Statistics(lines);
  Memo1->setPlainText(lines.join('\n'));
}

void TSeriesStatsEditor::CheckBoxClick(int row) {
  const size_t i = size_t(row);
  const bool checked = CheckBoxes[i]->isChecked();
  Buttons[i]->setEnabled(checked);
  if (FStats == nullptr || FStats->Series() == nullptr) return;
  if (TKivFunction* f = FFunctions[i]; f && f->ParentSeries()) {
    // An existing companion is shown or hidden, never deleted.
    f->ParentSeries()->SetActive(checked);
    return;
  }
  if (!checked) return;
  TChartSeries* source = FStats->Series();
  TCustomAxisPanel* chart = FStats->ParentChart();
  const TClassInfo* functionClass = KivStatFunctionClass(RowFunctions[row]);
  if (chart == nullptr || functionClass == nullptr || source->ClassType()->NewComponent == nullptr) return;
  TComponent* owner = FStats->Owner();
  auto* series = dynamic_cast<TChartSeries*>(source->ClassType()->NewComponent(owner));
  auto* function = dynamic_cast<TKivFunction*>(functionClass->NewComponent(owner));
  if (series == nullptr || function == nullptr) {
    delete series;
    delete function;
    return;
  }
  function->SetParentSeries(series);
  series->SetShowInEditor(false);
  chart->AddSeries(series);
  series->SetDataSource(source);
  series->SetFunction(function);
  FFunctions[i] = function;
}

void TSeriesStatsEditor::EditClick(int row) {
  TKivFunction* f = FFunctions[size_t(row)];
  if (f && f->ParentSeries()) EditSeriesDialog(this, f->ParentSeries());
}

void RegisterKivSeriesStatsEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TSeriesStatsEditor));
  RegisterEditorPage<TSeriesStatsTool>(KIV_FORM_CLASS(TSeriesStatsEditor));
}

void UnRegisterKivSeriesStatsEditUnit() {
  UnRegisterEditorPage<TSeriesStatsTool>(KIV_FORM_CLASS(TSeriesStatsEditor));
  UnRegisterClass(KIV_FORM_CLASS(TSeriesStatsEditor));
}
