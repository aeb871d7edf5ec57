#include "KivTransposeTool.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "KivButtons.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivProCo.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

KIV_PROPERTIES(TGridTransposeTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
  };
}

TGridTransposeTool::~TGridTransposeTool() {
  SetSeries(nullptr);
}

QString TGridTransposeTool::Description() const {
  return KivMsg_GridTranspose;
}

QString TGridTransposeTool::LongDescription() const {
  return KivMsg_GridTranspDesc;
}

void TGridTransposeTool::SetSeries(TCustom3DGridSeries* series) {
  if (series == FSeries) return;
  // Told when the series goes, so that a transpose never reaches a freed series.
  if (FSeries != nullptr) FSeries->RemoveFreeNotification(this);
  FSeries = series;
  if (FSeries != nullptr) FSeries->FreeNotification(this);
}

void TGridTransposeTool::Notification(TComponent* component, TOperation operation) {
  TKivCustomTool::Notification(component, operation);
  if (operation == opRemove && component == FSeries) FSeries = nullptr;
}

void TGridTransposeTool::Transpose() {
  if (!Active() || FSeries == nullptr) return;
  auto turned = std::make_unique<TCustom3DGridSeries>(nullptr);
  for (int i = 0; i < FSeries->Count(); ++i)
    turned->AddXYZ(FSeries->ZValue(i), FSeries->YValue(i), FSeries->XValue(i));
  // Taking the values rebuilds the palette: the user's comes back afterwards.
  const TCustom3DPalette palette = FSeries->Palette();
  FSeries->AssignValues(turned.get());
  FSeries->SetPalette(palette);
}

// ---------------------------------------------------------------- page

TGridTransposeToolEdit::TGridTransposeToolEdit(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("GridTransposeToolEdit");
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  Label1 = KivNamed(new QLabel(QStringLiteral("&Grid 3D Series:"), this), "Label1");
  CBSeries = KivNamed(new TComboFlat(this), "CBSeries");
  CBSeries->setMinimumWidth(160);
  Label1->setBuddy(CBSeries);
  row->addWidget(Label1);
  row->addWidget(CBSeries, 1);
  layout->addLayout(row);
  BTranspose = KivNamed(new QPushButton(QStringLiteral("&Transpose now"), this), "BTranspose");
  BTranspose->setEnabled(false);
  layout->addWidget(BTranspose, 0, Qt::AlignLeft);
  layout->addStretch(1);
  connect(CBSeries, &QComboBox::activated, this, [this] { CBSeriesChange(); });
  connect(BTranspose, &QPushButton::clicked, this, [this] { BTransposeClick(); });
}

void TGridTransposeToolEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TGridTransposeToolEdit::FormShow() {
  FTool = Edited();
  if (FTool == nullptr || FTool->ParentChart() == nullptr) return;
  CBSeries->clear();
  TCustomAxisPanel* chart = FTool->ParentChart();
  for (int i = 0; i < chart->SeriesCount(); ++i)
    if (auto* grid = dynamic_cast<TCustom3DGridSeries*>(chart->Series(i)))
      CBSeries->AddObject(SeriesTitleOrName(grid), grid);
  CBSeries->setCurrentIndex(-1);
  for (int i = 0; i < CBSeries->count(); ++i)
    if (CBSeries->itemData(i).value<void*>() == FTool->Series()) CBSeries->setCurrentIndex(i);
  BTranspose->setEnabled(CBSeries->currentIndex() >= 0);
}

void TGridTransposeToolEdit::CBSeriesChange() {
  if (FTool == nullptr) return;
  FTool->SetSeries(static_cast<TCustom3DGridSeries*>(CBSeries->SelectedObject()));
  BTranspose->setEnabled(CBSeries->currentIndex() >= 0);
}

void TGridTransposeToolEdit::BTransposeClick() {
  if (FTool != nullptr) FTool->Transpose();
}

// ---------------------------------------------------------------- registration

void RegisterKivTransposeTool() {
  RegisterKivTools({TGridTransposeTool::StaticClass()});
}

void RegisterKivTransposeToolUnit() {
  RegisterClass(KIV_FORM_CLASS(TGridTransposeToolEdit));
  RegisterEditorPage<TGridTransposeTool>(KIV_FORM_CLASS(TGridTransposeToolEdit));
  RegisterKivTransposeTool();
}

void UnRegisterKivTransposeToolUnit() {
  UnRegisterKivTools({TGridTransposeTool::StaticClass()});
  UnRegisterEditorPage<TGridTransposeTool>(KIV_FORM_CLASS(TGridTransposeToolEdit));
  UnRegisterClass(KIV_FORM_CLASS(TGridTransposeToolEdit));
}
