#include "KivTransposeSeriesEdit.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivTransposeSeries.h"
#include "KivToolsUnits.h"

TTransposeSeriesToolEdit::TTransposeSeriesToolEdit(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("TransposeSeriesToolEdit");
  auto* layout = new QVBoxLayout(this);
  BTranspose = KivNamed(new QPushButton(QStringLiteral("&Transpose now"), this), "BTranspose");
  layout->addWidget(BTranspose, 0, Qt::AlignLeft);
  layout->addStretch(1);
  connect(BTranspose, &QPushButton::clicked, this, [this] {
    if (FTool) FTool->Transpose();
  });
}

void TTransposeSeriesToolEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TTransposeSeriesToolEdit::FormShow() {
  FTool = Edited();
}

void RegisterKivTransposeSeriesEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TTransposeSeriesToolEdit));
  RegisterEditorPage<TTransposeSeriesTool>(KIV_FORM_CLASS(TTransposeSeriesToolEdit));
}

void UnRegisterKivTransposeSeriesEditUnit() {
  UnRegisterEditorPage<TTransposeSeriesTool>(KIV_FORM_CLASS(TTransposeSeriesToolEdit));
  UnRegisterClass(KIV_FORM_CLASS(TTransposeSeriesToolEdit));
}
