#include "KivDragMarksEdit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "KivConst.h"
#include "KivDragMarksTool.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivToolsUnits.h"

TDragMarksToolEditor::TDragMarksToolEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("DragMarksToolEditor");
  auto* panel = KivNamed(new QWidget(this), "PanelReset");
  auto* row = new QHBoxLayout(panel);
  Button1 = KivNamed(new QPushButton(QStringLiteral("&Reset positions"), panel), "Button1");
  row->addWidget(Button1);
  row->addStretch(1);
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, panel);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TDragMarksToolEditor::FormShow() {
  TSeriesToolEditor::FormShow();
  // No series means every series.
  if (CBSeries->count() > 0) CBSeries->setItemText(0, KivMsg_All);
}

void TDragMarksToolEditor::Button1Click() {
  if (auto* tool = Edited()) tool->ResetPositions();
}

void RegisterKivDragMarksEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TDragMarksToolEditor));
  RegisterEditorPage<TDragMarksTool>(KIV_FORM_CLASS(TDragMarksToolEditor));
}

void UnRegisterKivDragMarksEditUnit() {
  // The page stays known by name and bound to its tools: shut-down takes nothing out.
}
