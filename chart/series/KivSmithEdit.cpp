#include "KivSmithEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "KivCircledEdit.h"
#include "KivEditorForms.h"
#include "KivFontEditor.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "KivSeriesUnits.h"

TSmithSeriesEdit::TSmithSeriesEdit(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("SmithSeriesEdit");
  CBC = KivCheckBox(this, "CBC", "&C Labels");
  CBR = KivCheckBox(this, "CBR", "&R Labels");
  auto pen = [this](const char* name, const char* text) {
    auto* b = KivNamed(new TButtonPen(this), name);
    b->setText(text);
    return b;
  };
  BCPen = pen("BCPen", "C &Pen...");
  BRPen = pen("BRPen", "R P&en...");
  BCircle = pen("BCircle", "&Circle...");
  BBorder = pen("BBorder", "&Border...");
  CBColorEach = KivCheckBox(this, "CBColorEach", "C&olor Each");
  BCFont = KivNamed(new QPushButton("&Font...", this), "BCFont");
  BRFont = KivNamed(new QPushButton("Fo&nt...", this), "BRFont");
  EImag = KivNamed(new QLineEdit(this), "EImag");

  auto* grid = new QGridLayout(this);
  grid->addWidget(CBC, 0, 0);
  grid->addWidget(BCPen, 0, 1);
  grid->addWidget(BCFont, 0, 2);
  grid->addWidget(CBR, 1, 0);
  grid->addWidget(BRPen, 1, 1);
  grid->addWidget(BRFont, 1, 2);
  grid->addWidget(BCircle, 2, 1);
  grid->addWidget(BBorder, 3, 1);
  grid->addWidget(CBColorEach, 2, 0);
  Label1 = KivAddBuddyRow(grid, 4, 0, "Label1", "&Imag. Symbol:", EImag);
  grid->setRowStretch(5, 1);
  resize(330, 160);

  connect(CBC, &QCheckBox::clicked, this, [this] { CLabelsClick(); });
  connect(CBR, &QCheckBox::clicked, this, [this] { RLabelsClick(); });
  connect(CBColorEach, &QCheckBox::clicked, this, [this] { ColorEachClick(); });
  connect(BCFont, &QPushButton::clicked, this, [this] { CFontClick(); });
  connect(BRFont, &QPushButton::clicked, this, [this] { RFontClick(); });
  connect(EImag, &QLineEdit::textChanged, this, [this] { ImagChange(); });
}

TSmithSeriesEdit::~TSmithSeriesEdit() {
  TFormKivSeries::FreeSeriesForm(FCircledForm);
}

void TSmithSeriesEdit::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  CBC->setChecked(FSeries->CLabels());
  CBR->setChecked(FSeries->RLabels());
  CBColorEach->setChecked(FSeries->ColorEachPoint());
  EImag->setText(FSeries->ImagSymbol());
  BCPen->LinkPen(FSeries->CCirclePen());
  BRPen->LinkPen(FSeries->RCirclePen());
  BCircle->LinkPen(FSeries->CirclePen());
  BBorder->LinkPen(FSeries->Pen());
  if (!FCircledForm) FCircledForm = TCircledSeriesEditor::CreateForm(this, FSeries);
}

void TSmithSeriesEdit::CLabelsClick() {
  if (Editable()) FSeries->SetCLabels(CBC->isChecked());
}

void TSmithSeriesEdit::RLabelsClick() {
  if (Editable()) FSeries->SetRLabels(CBR->isChecked());
}

void TSmithSeriesEdit::ColorEachClick() {
  if (Editable()) FSeries->SetColorEachPoint(CBColorEach->isChecked());
}

void TSmithSeriesEdit::CFontClick() {
  if (FSeries && EditKivFontEx(this, FSeries->CLabelsFont())) FSeries->Repaint();
}

void TSmithSeriesEdit::RFontClick() {
  if (FSeries && EditKivFontEx(this, FSeries->RLabelsFont())) FSeries->Repaint();
}

void TSmithSeriesEdit::ImagChange() {
  if (Editable()) FSeries->SetImagSymbol(EImag->text());
}

void RegisterKivSmithEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TSmithSeriesEdit));
  RegisterEditorPage<TSmithSeries>(KIV_FORM_CLASS(TSmithSeriesEdit));
}

void UnRegisterKivSmithEditUnit() {
  UnRegisterEditorPage<TSmithSeries>(KIV_FORM_CLASS(TSmithSeriesEdit));
  UnRegisterClass(KIV_FORM_CLASS(TSmithSeriesEdit));
}
