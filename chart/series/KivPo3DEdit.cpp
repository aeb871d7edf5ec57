#include "KivPo3DEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

#include "KivButtons.h"
#include "KivPenDialog.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPoEdi.h"
#include "Numeric.h"
#include "KivSeriesUnits.h"

TPoint3DSeriesEditor::TPoint3DSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("Point3DSeriesEditor");
  Button1 = KivNamed(new TButtonPen(this), "Button1");
  Button1->setText("&Line...");
  BBasePen = KivNamed(new TButtonPen(this), "BBasePen");
  BBasePen->setText("&Base line...");
  SEPointDepth = KivSpinEdit(this, "SEPointDepth", "UDPointDepth", 0, 1000);
  UDPointDepth = SEPointDepth;
  GPLine = KivNamed(new QGroupBox(this), "GPLine");
  BColor = KivNamed(new TButtonColor(GPLine), "BColor");
  BColor->setText("&Color...");
  CBColorEach = KivCheckBox(GPLine, "CBColorEach", "Color &Each");
  auto* group = new QGridLayout(GPLine);
  group->addWidget(BColor, 0, 0);
  group->addWidget(CBColorEach, 1, 0);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Button1, 0, 0);
  grid->addWidget(BBasePen, 1, 0);
  Label4 = KivAddBuddyRow(grid, 2, 0, "Label4", "Depth:", SEPointDepth);
  grid->addWidget(GPLine, 0, 2, 3, 1);
  grid->setRowStretch(3, 1);
  resize(300, 140);

  connect(UDPointDepth, &QSpinBox::valueChanged, this, [this] { DepthChange(); });
  connect(CBColorEach, &QCheckBox::clicked, this, [this] { ColorEachClick(); });
}

TPoint3DSeriesEditor::~TPoint3DSeriesEditor() {
  TFormKivSeries::FreeSeriesForm(FPointerForm);
}

void TPoint3DSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  Button1->LinkPen(FSeries->LinePen());
  BBasePen->LinkPen(FSeries->BaseLine());
  UDPointDepth->setValue(int(Round(FSeries->DepthSize())));
  CBColorEach->setChecked(FSeries->ColorEachPoint());
  BColor->LinkProperty(FSeries, QStringLiteral("SeriesColor"));
  BColor->setEnabled(!FSeries->ColorEachPoint());
  if (!FPointerForm) FPointerForm = KivInsertPointerForm(this, FSeries->Pointer(), KivMsg_GalleryPoint);
}

void TPoint3DSeriesEditor::DepthChange() {
  if (Editable() && isVisible()) FSeries->SetDepthSize(UDPointDepth->value());
}

void TPoint3DSeriesEditor::ColorEachClick() {
  if (Editable()) FSeries->SetColorEachPoint(CBColorEach->isChecked());
  BColor->setEnabled(!CBColorEach->isChecked());
}

void RegisterKivPo3DEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TPoint3DSeriesEditor));
  RegisterEditorPage<TPoint3DSeries>(KIV_FORM_CLASS(TPoint3DSeriesEditor));
}

void UnRegisterKivPo3DEditUnit() {
  UnRegisterEditorPage<TPoint3DSeries>(KIV_FORM_CLASS(TPoint3DSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TPoint3DSeriesEditor));
}
