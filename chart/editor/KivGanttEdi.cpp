#include "KivGanttEdi.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include "KivConst.h"
#include "KivPenDialog.h"
#include "KivPoEdi.h"
#include "KivFormClasses.h"
#include "KivEditorUnits.h"

TGanttSeriesEditor::TGanttSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("GanttSeriesEditor");
  SEPointVertSize = KivSpinEdit(this, "SEPointVertSize", 1, 1000);
  auto* lHeight = KivBuddyLabel(this, "LHeight", "&Height:", SEPointVertSize);
  CBColorEach = KivCheckBox(this, "CBColorEach", "Color &Each");
  BColor = KivNamed(new TButtonColor(this), "BColor");
  BColor->setText("&Color...");
  ETransparency = KivSpinEdit(this, "ETransparency", 0, 100);
  auto* lTransp = KivBuddyLabel(this, "LTransparency", "&Transparency:", ETransparency);
  BConnectingPen = KivNamed(new TButtonPen(this), "BConnectingPen");
  BConnectingPen->setText("Co&nnecting Lines...");
  auto* grid = new QGridLayout(this);
  grid->addWidget(lHeight, 0, 0);
  grid->addWidget(SEPointVertSize, 0, 1);
  grid->addWidget(CBColorEach, 1, 0);
  grid->addWidget(BColor, 1, 1);
  grid->addWidget(lTransp, 2, 0);
  grid->addWidget(ETransparency, 2, 1);
  grid->addWidget(BConnectingPen, 3, 0, 1, 2);
  grid->setRowStretch(4, 1);
  grid->setColumnStretch(2, 1);
  resize(300, 150);

  connect(SEPointVertSize, &QSpinBox::valueChanged, this, [this] { VertSizeChange(); });
  connect(CBColorEach, &QCheckBox::clicked, this, [this] { ColorEachClick(); });
  connect(ETransparency, &QSpinBox::valueChanged, this, [this] { TransparencyChange(); });
}

TGanttSeriesEditor::~TGanttSeriesEditor() { TFormKivSeries::FreeSeriesForm(FPointerForm); }

void TGanttSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  SEPointVertSize->setValue(FSeries->Pointer()->VertSize());
  CBColorEach->setChecked(FSeries->ColorEachPoint());
  BColor->setEnabled(!FSeries->ColorEachPoint());
  BColor->LinkProperty(FSeries, QStringLiteral("SeriesColor"));
  BColor->GetColorProc = [series = FSeries] { return series->GetSeriesColor(); };
  ETransparency->setValue(FSeries->Pointer()->Transparency());
  BConnectingPen->LinkPen(FSeries->ConnectingPen());
  if (!FPointerForm) {
    auto* pointer = KivInsertPointerForm(this, FSeries->Pointer(), KivMsg_GalleryGantt);
    // The bar's size is edited here: the tab keeps only the look of the bars.
    pointer->HideSize = true;
    ShowControls(false, {pointer->LWidth, pointer->SEPointHorizSize, pointer->LHeight, pointer->SEPointVertSize});
    FPointerForm = pointer;
  }
}

void TGanttSeriesEditor::VertSizeChange() {
  if (FSeries && EditBoxWrites()) FSeries->Pointer()->SetVertSize(SEPointVertSize->value());
}

void TGanttSeriesEditor::ColorEachClick() {
  if (Editable()) FSeries->SetColorEachPoint(CBColorEach->isChecked());
  BColor->setEnabled(!CBColorEach->isChecked());
}

void TGanttSeriesEditor::TransparencyChange() {
  if (FSeries && EditBoxWrites()) FSeries->Pointer()->SetTransparency(ETransparency->value());
}

void RegisterKivGanttEdiUnit() {
  RegisterClass(KIV_FORM_CLASS(TGanttSeriesEditor));
  RegisterEditorPage<TGanttSeries>(KIV_FORM_CLASS(TGanttSeriesEditor));
}

void UnRegisterKivGanttEdiUnit() {
  UnRegisterEditorPage<TGanttSeries>(KIV_FORM_CLASS(TGanttSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TGanttSeriesEditor));
}
