#include "KivTransposeSeriesEdit.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivTransposeSeries.h"

TTransposeSeriesToolEdit::TTransposeSeriesToolEdit(QWidget* parent) : QDialog(parent) {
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
  FTool = dynamic_cast<TTransposeSeriesTool*>(KivFormTag(this));
}

KIV_REGISTER_FORM(TTransposeSeriesToolEdit)
