#include "KivGanttToolEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivGanttBubble.h"
#include "KivGanttTool.h"
#include "KivToolsUnits.h"

TGanttToolEditor::TGanttToolEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("GanttToolEditor");
  auto* page = KivNamed(new QWidget(this), "PanelOptions");
  auto* grid = new QGridLayout(page);
  UpDown1 = KivSpinEdit(page, "Edit1", "UpDown1", 0, 1000);
  UpDown1->setValue(5);
  CBAllowDrag = KivCheckBox(page, "CBAllowDrag", "Allow &Drag");
  CBAllowResize = KivCheckBox(page, "CBAllowResize", "Allow &Resize");
  CBCursorDrag = KivComboFlat(page, "CBCursorDrag", {});
  CBCursorResize = KivComboFlat(page, "CBCursorResize", {});
  KivAddBuddyRow(grid, 0, 0, "Label1", "&Resize pixels tolerance:", UpDown1);
  grid->addWidget(CBAllowDrag, 1, 0, 1, 2);
  KivAddBuddyRow(grid, 2, 0, "Label2", "&Cursor:", CBCursorDrag);
  grid->addWidget(CBAllowResize, 3, 0, 1, 2);
  KivAddBuddyRow(grid, 4, 0, "Label3", "C&ursor:", CBCursorResize);
  grid->setRowStretch(5, 1);
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, page, 1);

  connect(UpDown1, &QSpinBox::valueChanged, this, [this](int v) {
    if (FGantt && !FFilling) FGantt->SetMinPixels(v);
  });
  connect(CBAllowDrag, &QCheckBox::clicked, this, [this](bool v) {
    if (FGantt) FGantt->SetAllowDrag(v);
  });
  connect(CBAllowResize, &QCheckBox::clicked, this, [this](bool v) {
    if (FGantt) FGantt->SetAllowResize(v);
  });
  connect(CBCursorDrag, &QComboBox::activated, this, [this] {
    if (FGantt) FGantt->SetCursorDrag(KivSetCursor(FGantt->CursorDrag(), CBCursorDrag->currentText()));
  });
  connect(CBCursorResize, &QComboBox::activated, this, [this] {
    if (FGantt) FGantt->SetCursorResize(KivSetCursor(FGantt->CursorResize(), CBCursorResize->currentText()));
  });
}

void TGanttToolEditor::FormShow() {
  FFilling = true;
  TSeriesToolEditor::FormShow();
  FGantt = Edited();
  if (FGantt != nullptr) {
    // Only Gantt series can be dragged.
    FillSeries(CBSeries, TGanttSeries::StaticClass(), FGantt->Series(), true);
    UpDown1->setValue(FGantt->MinPixels());
    CBAllowDrag->setChecked(FGantt->AllowDrag());
    CBAllowResize->setChecked(FGantt->AllowResize());
    KivFillCursors(CBCursorDrag, FGantt->CursorDrag());
    KivFillCursors(CBCursorResize, FGantt->CursorResize());
    KivSortComboItems(CBCursorDrag);
    KivSortComboItems(CBCursorResize);
  }
  FFilling = false;
}

void RegisterKivGanttToolEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TGanttToolEditor));
  RegisterEditorPage<TGanttTool>(KIV_FORM_CLASS(TGanttToolEditor));
}

void UnRegisterKivGanttToolEditUnit() {
  UnRegisterEditorPage<TGanttTool>(KIV_FORM_CLASS(TGanttToolEditor));
  UnRegisterClass(KIV_FORM_CLASS(TGanttToolEditor));
}
