#include "KivToolSeriesEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KiEnginePanel.h"
#include "KivFormTagged.h"
#include "KivToolsUnits.h"

TSeriesToolEditor::TSeriesToolEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("SeriesToolEditor");
  auto* layout = new QVBoxLayout(this);
  Panel1 = KivNamed(new QWidget(this), "Panel1");
  auto* row = new QHBoxLayout(Panel1);
  Label1 = KivNamed(new QLabel(QStringLiteral("&Series:"), Panel1), "Label1");
  CBSeries = KivNamed(new TComboFlat(Panel1), "CBSeries");
  CBSeries->setMinimumWidth(160);
  Label1->setBuddy(CBSeries);
  row->addWidget(Label1);
  row->addWidget(CBSeries, 1);
  layout->addWidget(Panel1);
  layout->addStretch(1);
  connect(CBSeries, &QComboBox::activated, this, [this] { CBSeriesChange(); });
}

void TSeriesToolEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TSeriesToolEditor::FormShow() {
  FTool = Edited();
  if (FTool) FillSeriesCombo(CBSeries, FTool->Series(), FTool->ParentChart());
}

void TSeriesToolEditor::FillSeriesCombo(TComboFlat* combo, TChartSeries* series, TCustomAxisPanel* chart) {
  combo->clear();
  if (chart) {
    for (int i = 0; i < chart->SeriesCount(); ++i) {
      TChartSeries* s = chart->Series(i);
      if (s->ShowInEditor()) combo->AddObject(SeriesTitleOrName(s), s);
    }
    combo->setEnabled(chart->SeriesCount() > 0);
  }
  combo->insertItem(0, KivMsg_None, QVariant::fromValue<void*>(nullptr));
  int selected = 0;
  for (int i = 1; i < combo->count(); ++i)
    if (combo->itemData(i).value<void*>() == series) selected = i;
  combo->setCurrentIndex(selected);
}

void TSeriesToolEditor::FillSeries(TComboFlat* combo, const TClassInfo* seriesClass, TChartSeries* series,
                                   bool clearFirst) {
  if (clearFirst) combo->clear();
  TCustomAxisPanel* chart = FTool ? FTool->ParentChart() : nullptr;
  if (chart)
    for (int i = 0; i < chart->SeriesCount(); ++i) {
      TChartSeries* s = chart->Series(i);
      if (s->InheritsFrom(seriesClass)) combo->AddObject(SeriesTitleOrName(s), s);
    }
  combo->setEnabled(combo->count() > 0);
  combo->setCurrentIndex(-1);
  for (int i = 0; i < combo->count(); ++i)
    if (combo->itemData(i).value<void*>() == series) combo->setCurrentIndex(i);
}

void TSeriesToolEditor::CBSeriesChange() {
  if (FTool) FTool->SetSeries(static_cast<TChartSeries*>(CBSeries->SelectedObject()));
}

void RegisterKivToolSeriesEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TSeriesToolEditor));
  RegisterEditorPage<TKivCustomToolSeries>(KIV_FORM_CLASS(TSeriesToolEditor));
}

void UnRegisterKivToolSeriesEditUnit() {
  // The page stays known by name and bound to its tools: shut-down takes nothing out.
}
