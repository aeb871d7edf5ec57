#include "KivVectorEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QSpinBox>

#include "KivEditorForms.h"
#include "KivPenDialog.h"
#include "KivVector3D.h"
#include "KivFormClasses.h"
#include "KivSeriesUnits.h"

TVectorSeriesEditor::TVectorSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("VectorSeriesEditor");
  KivSetDialogForm(this);
  BStart = KivNamed(new TButtonPen(this), "BStart");
  BStart->setText(QStringLiteral("&Start..."));
  BEnd = KivNamed(new TButtonPen(this), "BEnd");
  BEnd->setText(QStringLiteral("&End..."));
  CBStart = KivCheckBox(this, "CBStart", "Default color");
  CBEnd = KivCheckBox(this, "CBEnd", "Default color");
  Edit1 = KivSpinEdit(this, "Edit1", "UDWidth", 1, 1000);
  Edit2 = KivSpinEdit(this, "Edit2", "UDHeight", 1, 1000);
  auto* g = new QGridLayout(this);
  g->addWidget(BStart, 0, 0);
  g->addWidget(CBStart, 0, 1);
  g->addWidget(BEnd, 1, 0);
  g->addWidget(CBEnd, 1, 1);
  KivAddBuddyRow(g, 2, 0, "Label1", "Arrow &Width:", Edit1);
  KivAddBuddyRow(g, 3, 0, "Label2", "Arrow &Height:", Edit2);
  g->setRowStretch(5, 1);

  // Checked: the head takes each vector's colour; unchecked: plain black.
  auto colorBox = [this](QCheckBox* box, bool start) {
    connect(box, &QCheckBox::clicked, this, [this, start](bool on) {
      if (!Editable()) return;
      TChartPen* pen = start ? static_cast<TChartPen*>(FSeries->StartArrow()) : FSeries->EndArrow();
      pen->SetColor(on ? clDefault : clBlack);
    });
  };
  colorBox(CBStart, true);
  colorBox(CBEnd, false);
  connect(Edit1, &QSpinBox::valueChanged, this, [this](int v) {
    if (Editable() && isVisible()) FSeries->SetArrowWidth(v);
  });
  connect(Edit2, &QSpinBox::valueChanged, this, [this](int v) {
    if (Editable() && isVisible()) FSeries->SetArrowHeight(v);
  });
}

TVectorSeriesEditor::~TVectorSeriesEditor() {
  TFormKivSeries::FreeSeriesForm(FGrid3DForm);
}

void TVectorSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  BStart->LinkPen(FSeries->StartArrow());
  BEnd->LinkPen(FSeries->EndArrow());
  CBStart->setChecked(FSeries->StartArrow()->Color() == clDefault);
  CBEnd->setChecked(FSeries->EndArrow()->Color() == clDefault);
  Edit1->setValue(FSeries->ArrowWidth());
  Edit2->setValue(FSeries->ArrowHeight());
  if (!FGrid3DForm) FGrid3DForm = KivInsertGrid3DForm(this, FSeries);
}

void RegisterKivVectorEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TVectorSeriesEditor));
  RegisterEditorPage<TVector3DSeries>(KIV_FORM_CLASS(TVectorSeriesEditor));
}

void UnRegisterKivVectorEditUnit() {
  UnRegisterEditorPage<TVector3DSeries>(KIV_FORM_CLASS(TVectorSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TVectorSeriesEditor));
}
