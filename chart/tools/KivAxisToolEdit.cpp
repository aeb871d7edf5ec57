#include "KivAxisToolEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "KivChart.h"
#include "KivEditorForms.h"
#include "KivPenDialog.h"
#include "KivToolEditForms.h"

void KivAddAxes(TCustomAxisPanel* chart, QComboBox* list, bool withDepthAxes) {
  auto add = [&](TChartAxis* axis) {
    QString name;
    if (auto* c = dynamic_cast<TCustomChart*>(chart)) name = c->AxisTitleOrName(axis);
    list->addItem(name, QVariant::fromValue<void*>(axis));
  };
  add(chart->LeftAxis());
  add(chart->RightAxis());
  add(chart->TopAxis());
  add(chart->BottomAxis());
  if (withDepthAxes) {
    add(chart->DepthAxis());
    add(chart->DepthTopAxis());
  }
  for (int i = 0; i < chart->CustomAxes()->Count(); ++i) add(chart->CustomAxes()->Get(i));
}

TAxisToolEditor::TAxisToolEditor(QWidget* parent) : QWidget(parent) {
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
  QWidget::showEvent(event);
  FormShow();
}

void TAxisToolEditor::FormShow() {
  FTool = dynamic_cast<TKivCustomToolAxis*>(KivFormTag(this));
  if (FTool == nullptr) {
    BPen->setEnabled(false);
    CBAxis->setEnabled(false);
    return;
  }
  TCustomAxisPanel* chart = FTool->ParentChart();
  CBAxis->clear();
  if (chart) KivAddAxes(chart, CBAxis, ShowDepthAxis);
  BPen->setEnabled(true);
  BPen->LinkPen(FTool->Pen());
  CBAxis->setEnabled(chart != nullptr);
  if (chart) {
    TChartAxis* axis = FTool->Axis();
    int index = -1;
    if (axis == chart->LeftAxis())
      index = 0;
    else if (axis == chart->RightAxis())
      index = 1;
    else if (axis == chart->TopAxis())
      index = 2;
    else if (axis == chart->BottomAxis())
      index = 3;
    else if (axis)
      index = chart->Axes()->IndexOf(axis) - 2;
    CBAxis->setCurrentIndex(index);
  }
  BPen->setVisible(GetPropInfo(FTool, "Pen") != nullptr);
}

void TAxisToolEditor::CBAxisChange() {
  if (FTool == nullptr || FTool->ParentChart() == nullptr) return;
  TCustomAxisPanel* chart = FTool->ParentChart();
  const int i = CBAxis->currentIndex();
  TChartAxis* axis = nullptr;
  switch (i) {
    case -1:
      break;
    case 0:
      axis = chart->LeftAxis();
      break;
    case 1:
      axis = chart->RightAxis();
      break;
    case 2:
      axis = chart->TopAxis();
      break;
    case 3:
      axis = chart->BottomAxis();
      break;
    default:
      if (i + 2 < chart->Axes()->Count()) axis = chart->Axes()->Get(i + 2);
      break;
  }
  FTool->SetAxis(axis);
}

namespace {
const bool kRegistered = [] {
  KivRegisterEditorForm("TAxisToolEditor", [](QWidget* p) { return new TAxisToolEditor(p); });
  return true;
}();
}  // namespace
