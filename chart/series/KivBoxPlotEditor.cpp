#include "KivBoxPlotEditor.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "FloatText.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "KivPoEdi.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"

TBoxSeriesEditor::TBoxSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("BoxSeriesEditor");
  EPos = KivNamed(new QLineEdit(this), "EPos");
  ELength = KivNamed(new QLineEdit(this), "ELength");
  BMedian = KivNamed(new TButtonPen(this), "BMedian");
  BMedian->setText("&Median...");
  BWhisker = KivNamed(new TButtonPen(this), "BWhisker");
  BWhisker->setText("&Whisker...");
  auto* grid = new QGridLayout(this);
  Label1 = KivAddBuddyRow(grid, 0, 0, "Label1", "&Position:", EPos);
  Label2 = KivAddBuddyRow(grid, 1, 0, "Label2", "&Length:", ELength);
  grid->addWidget(BMedian, 0, 2);
  grid->addWidget(BWhisker, 1, 2);
  grid->setRowStretch(2, 1);
  resize(241, 116);
  connect(EPos, &QLineEdit::textChanged, this, [this] { EPosChange(); });
  connect(ELength, &QLineEdit::textChanged, this, [this] { ELengthChange(); });
}

TBoxSeriesEditor::~TBoxSeriesEditor() {
  for (QPointer<QWidget>& f : FPointerForms) TFormKivSeries::FreeSeriesForm(f);
}

void TBoxSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  BMedian->LinkPen(FSeries->MedianPen());
  BWhisker->LinkPen(FSeries->WhiskerPen());
  ELength->setText(KivFloatText(FSeries->WhiskerLength()));
  EPos->setText(KivFloatText(FSeries->Position()));
  if (parentWidget() != nullptr && !FPointerForms[0]) {
    FPointerForms[0] = KivInsertPointerForm(this, FSeries->GetBox(), KivMsg_Box);
    FPointerForms[1] = KivInsertPointerForm(this, FSeries->ExtrOut(), KivMsg_ExtrOut);
    FPointerForms[2] = KivInsertPointerForm(this, FSeries->MildOut(), KivMsg_MildOut);
  }
}

void TBoxSeriesEditor::EPosChange() {
  if (Editable() && !EPos->text().isEmpty()) FSeries->SetPosition(StrToFloat(EPos->text().toStdString()));
}

void TBoxSeriesEditor::ELengthChange() {
  if (Editable() && !ELength->text().isEmpty())
    FSeries->SetWhiskerLength(StrToFloat(ELength->text().toStdString()));
}

void RegisterKivBoxPlotEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TBoxSeriesEditor));
  RegisterEditorPage<TCustomBoxSeries>(KIV_FORM_CLASS(TBoxSeriesEditor));
}

void UnRegisterKivBoxPlotEditorUnit() {
  UnRegisterEditorPage<TCustomBoxSeries>(KIV_FORM_CLASS(TBoxSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TBoxSeriesEditor));
}
