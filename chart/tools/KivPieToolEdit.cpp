#include "KivPieToolEdit.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivPenDialog.h"
#include "KivPie.h"
#include "KivPieTool.h"
#include "KivToolsUnits.h"

TPieToolEditor::TPieToolEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("PieToolEditor");
  auto* layout = new QGridLayout(this);
  CBPieSeries = KivNamed(new TComboFlat(this), "CBPieSeries");
  CBPieSeries->setMinimumWidth(160);
  Label1 = KivBuddyLabel(this, "Label1", "Pie", CBPieSeries);
  RGStyle = KivRadioGroup(this, "RGStyle", "&Style:", Styles, {"Focus", "Explode"});
  // Two columns: the items side by side.
  if (auto* box = qobject_cast<QVBoxLayout*>(RGStyle->layout())) box->setDirection(QBoxLayout::LeftToRight);
  BPen = KivNamed(new TButtonPen(this), "BPen");
  BPen->setText(QStringLiteral("&Border..."));
  layout->addWidget(Label1, 0, 0);
  layout->addWidget(CBPieSeries, 0, 1);
  layout->addWidget(RGStyle, 1, 0, 1, 2);
  layout->addWidget(BPen, 2, 0);
  layout->setRowStretch(3, 1);

  connect(CBPieSeries, &QComboBox::activated, this, [this] {
    if (FTool) FTool->SetSeries(static_cast<TChartSeries*>(CBPieSeries->SelectedObject()));
  });
  connect(Styles, &QButtonGroup::idClicked, this, [this](int id) {
    if (FTool) FTool->SetStyle(TPieToolStyle(id));
  });
}

void TPieToolEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TPieToolEditor::FormShow() {
  FTool = Edited();
  Label1->setText(KivMsg_GalleryPie);
  if (FTool == nullptr) return;
  CBPieSeries->clear();
  if (TCustomAxisPanel* chart = FTool->ParentChart())
    for (int i = 0; i < chart->SeriesCount(); ++i)
      if (auto* pie = dynamic_cast<TPieSeries*>(chart->Series(i)))
        CBPieSeries->AddObject(SeriesTitleOrName(pie), pie);
  CBPieSeries->setEnabled(CBPieSeries->count() > 0);
  CBPieSeries->setCurrentIndex(-1);
  for (int i = 0; i < CBPieSeries->count(); ++i)
    if (CBPieSeries->itemData(i).value<void*>() == FTool->Series()) CBPieSeries->setCurrentIndex(i);
  if (QAbstractButton* b = Styles->button(FTool->Style())) b->setChecked(true);
  BPen->LinkPen(FTool->Pen());
}

void RegisterKivPieToolEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TPieToolEditor));
  RegisterEditorPage<TPieTool>(KIV_FORM_CLASS(TPieToolEditor));
}

void UnRegisterKivPieToolEditUnit() {
  UnRegisterEditorPage<TPieTool>(KIV_FORM_CLASS(TPieToolEditor));
  UnRegisterClass(KIV_FORM_CLASS(TPieToolEditor));
}
