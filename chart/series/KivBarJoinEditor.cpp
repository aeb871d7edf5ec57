#include "KivBarJoinEditor.h"

#include <QGridLayout>
#include <QLayout>

#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "KivSeriesUnits.h"

TBarJoinEditor::TBarJoinEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("BarJoinEditor");
  BJoin = KivNamed(new TButtonPen(TabFormat), "BJoin");
  BJoin->setText("&Join...");
  KivRoomForSample(BJoin);
  if (auto* grid = dynamic_cast<QGridLayout*>(TabFormat->layout()))
    grid->addWidget(BJoin, grid->rowCount(), 0);
  else if (TabFormat->layout() != nullptr)
    TabFormat->layout()->addWidget(BJoin);
}

void TBarJoinEditor::Load() {
  TBarSeriesEditor::Load();
  if (auto* series = Edited()) BJoin->LinkPen(series->JoinPen());
}

void RegisterKivBarJoinEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TBarJoinEditor));
  RegisterEditorPage<TBarJoinSeries>(KIV_FORM_CLASS(TBarJoinEditor));
}

void UnRegisterKivBarJoinEditorUnit() {
  UnRegisterEditorPage<TBarJoinSeries>(KIV_FORM_CLASS(TBarJoinEditor));
  UnRegisterClass(KIV_FORM_CLASS(TBarJoinEditor));
}
