#include "KivWindRoseEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include "KivFormClasses.h"
#include "KivSeriesUnits.h"

TWindRoseEditor::TWindRoseEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("WindRoseEditor");
  CBClockWise->hide();
  CBMirrorAngles = KivCheckBox(TabOptions, "CBMirrorAngles", "&Mirror Angles");
  static_cast<QGridLayout*>(TabOptions->layout())->addWidget(CBMirrorAngles, 5, 0, 1, 2);
  CBMirror = KivCheckBox(TabLabels, "CBMirror", "Mirr&ored");
  static_cast<QGridLayout*>(TabLabels->layout())->addWidget(CBMirror, 6, 0);
  connect(CBMirrorAngles, &QCheckBox::clicked, this, [this] { MirrorAnglesClick(); });
  connect(CBMirror, &QCheckBox::clicked, this, [this] { MirrorClick(); });
}

void TWindRoseEditor::Load() {
  TPolarSeriesEditor::Load();
  FRose = Edited();
  if (!FRose) return;
  CBMirrorAngles->setChecked(FRose->MirrorAngles());
  CBMirror->setChecked(FRose->MirrorLabels());
}

void TWindRoseEditor::MirrorAnglesClick() {
  if (FRose && !FLoading) FRose->SetMirrorAngles(CBMirrorAngles->isChecked());
}

void TWindRoseEditor::MirrorClick() {
  if (FRose && !FLoading) FRose->SetMirrorLabels(CBMirror->isChecked());
}

void RegisterKivWindRoseEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TWindRoseEditor));
  RegisterEditorPage<TWindRoseSeries>(KIV_FORM_CLASS(TWindRoseEditor));
}

void UnRegisterKivWindRoseEditorUnit() {
  UnRegisterEditorPage<TWindRoseSeries>(KIV_FORM_CLASS(TWindRoseEditor));
  UnRegisterClass(KIV_FORM_CLASS(TWindRoseEditor));
}
