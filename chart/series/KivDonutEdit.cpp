#include "KivDonutEdit.h"

#include <QGridLayout>
#include <QSpinBox>

#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPieEdit.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"

TDonutSeriesEditor::TDonutSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("DonutSeriesEditor");
  KivSetDialogForm(this);
  EDonut = KivSpinEdit(this, "EDonut", "UDDonut", 0, 100, 5);
  EDonut->setWrapping(true);
  auto* layout = new QGridLayout(this);
  KivAddBuddyRow(layout, 0, 0, "Label1", "&Hole %: ", EDonut);
  layout->setRowStretch(1, 1);
  layout->setColumnStretch(2, 1);
  connect(EDonut, &QSpinBox::valueChanged, this, [this] { DonutChange(); });
}

TDonutSeriesEditor::~TDonutSeriesEditor() {
  TFormKivSeries::FreeSeriesForm(FPieForm);
}

void TDonutSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  if (!FPieForm)
    FPieForm = TFormKivSeries::InsertSeriesForm<TPieSeriesEditor>(this, -1, KivMsg_GalleryDonut, FSeries);
  EDonut->setValue(FSeries->DonutPercent());
}

void TDonutSeriesEditor::DonutChange() {
  if (Editable() && isVisible()) FSeries->SetDonutPercent(EDonut->value());
}

void RegisterKivDonutEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TDonutSeriesEditor));
  RegisterEditorPage<TDonutSeries>(KIV_FORM_CLASS(TDonutSeriesEditor));
}

void UnRegisterKivDonutEditUnit() {
  UnRegisterEditorPage<TDonutSeries>(KIV_FORM_CLASS(TDonutSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TDonutSeriesEditor));
}
