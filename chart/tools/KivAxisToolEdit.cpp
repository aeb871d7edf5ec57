#include "KivAxisToolEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "KivChart.h"
#include "KivEdiAxis.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivPenDialog.h"
#include "KivToolsUnits.h"

TAxisToolEditor::TAxisToolEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("AxisToolEditor");
  auto* layout = new QVBoxLayout(this);
  PanelTop = KivNamed(new QWidget(this), "PanelTop");
  auto* row = new QHBoxLayout(PanelTop);
  Label1 = KivNamed(new QLabel(QStringLiteral("&Axis:"), PanelTop), "Label1");
  CBAxis = KivNamed(new TComboFlat(PanelTop), "CBAxis");
  CBAxis->setMinimumWidth(140);
  Label1->setBuddy(CBAxis);
  BPen = KivNamed(new TButtonPen(PanelTop), "BPen");
  BPen->setText(QStringLiteral("&Border..."));
  row->addWidget(Label1);
  row->addWidget(CBAxis, 1);
  row->addWidget(BPen);
  layout->addWidget(PanelTop);
  layout->addStretch(1);
  connect(CBAxis, &QComboBox::activated, this, [this] { CBAxisChange(); });
}

void TAxisToolEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TAxisToolEditor::FormShow() {
  FTool = Edited();
  if (FTool == nullptr) {
    BPen->setEnabled(false);
    CBAxis->setEnabled(false);
    return;
  }
  TCustomAxisPanel* chart = FTool->ParentChart();
  CBAxis->clear();
  if (chart) CBAxis->addItems(KivAxesNames(chart, ShowDepthAxis));
  BPen->setEnabled(true);
  BPen->LinkPen(FTool->Pen());
  CBAxis->setEnabled(chart != nullptr);
  // An axis the combo does not list (a depth axis) leaves it without a selection.
  if (chart) CBAxis->setCurrentIndex(ComboItem(KivItemOfAxis(chart, FTool->Axis())));
  BPen->setVisible(GetPropInfo(FTool, "Pen") != nullptr);
}

void TAxisToolEditor::CBAxisChange() {
  if (FTool == nullptr || FTool->ParentChart() == nullptr) return;
  const int item = CBAxis->currentIndex();
  FTool->SetAxis(item < 0 ? nullptr : KivAxisOfItem(FTool->ParentChart(), ListItem(item)));
}

int TAxisToolEditor::ListItem(int comboItem) const {
  return !ShowDepthAxis && comboItem >= 4 ? comboItem + 2 : comboItem;
}

int TAxisToolEditor::ComboItem(int listItem) const {
  if (ShowDepthAxis || listItem < 4) return listItem;
  return listItem >= 6 ? listItem - 2 : -1;
}

void RegisterKivAxisToolEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TAxisToolEditor));
  RegisterEditorPage<TKivCustomToolAxis>(KIV_FORM_CLASS(TAxisToolEditor));
}

void UnRegisterKivAxisToolEditUnit() {
  // The page stays known by name and bound to its tools: shut-down takes nothing out.
}
