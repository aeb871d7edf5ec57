#include "KivLegendSymbolEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "KivShadowEditor.h"
#include "KivEditorUnits.h"

TSymbolEditor::TSymbolEditor(QWidget* owner) : QDialog(owner) {
  setObjectName("SymbolEditor");
  setWindowTitle("Legend Symbol Editor");
  SEWidth = KivSpinEdit(this, "SEWidth", 0, 1000, 5);
  auto* lWidth = KivBuddyLabel(this, "LWidth", "&Width:", SEWidth);
  CBWidthUnits = KivNamed(new TComboFlat(this), "CBWidthUnits");
  for (const char* s : {"Percent", "Pixels"}) CBWidthUnits->Add(QString::fromLatin1(s));
  auto* lUnits = KivBuddyLabel(this, "LUnits", "Width &Units:", CBWidthUnits);
  CBPosition = KivNamed(new TComboFlat(this), "CBPosition");
  for (const char* s : {"Left", "Right"}) CBPosition->Add(QString::fromLatin1(s));
  auto* lPosition = KivBuddyLabel(this, "LPosition", "&Position:", CBPosition);
  CBContinuous = KivCheckBox(this, "CBContinuous", "&Continuous");
  CBSquared = KivCheckBox(this, "CBSquared", "&Squared");
  CBVisible = KivCheckBox(this, "CBVisible", "&Visible");
  CBDefaultPen = KivCheckBox(this, "CBDefaultPen", "&Default border");
  BBorder = KivNamed(new TButtonPen(this), "BBorder");
  BBorder->setText("&Border...");
  BGradient = KivNamed(new TButtonGradient(this), "BGradient");
  BGradient->setText("&Gradient...");
  BGradient->HideEnd = true;
  BShadow = KivNamed(new QPushButton("S&hadow...", this), "BShadow");
  KivRoomForSample(BBorder);
  KivRoomForSample(BGradient);

  auto* grid = new QGridLayout(this);
  grid->addWidget(CBVisible, 0, 0);
  grid->addWidget(lWidth, 1, 0);
  grid->addWidget(SEWidth, 1, 1);
  grid->addWidget(lUnits, 2, 0);
  grid->addWidget(CBWidthUnits, 2, 1);
  grid->addWidget(lPosition, 3, 0);
  grid->addWidget(CBPosition, 3, 1);
  grid->addWidget(CBContinuous, 4, 0);
  grid->addWidget(CBSquared, 4, 1);
  grid->addWidget(CBDefaultPen, 5, 0);
  grid->addWidget(BBorder, 5, 1);
  grid->addWidget(BGradient, 6, 0);
  grid->addWidget(BShadow, 6, 1);
  grid->setRowStretch(7, 1);
  grid->setColumnStretch(2, 1);

  connect(SEWidth, &QSpinBox::valueChanged, this, [this] { WidthChange(); });
  connect(CBWidthUnits, &QComboBox::activated, this, [this] { WidthUnitsChange(); });
  connect(CBPosition, &QComboBox::activated, this, [this] { PositionChange(); });
  connect(CBContinuous, &QCheckBox::clicked, this, [this] { ContinuousClick(); });
  connect(CBSquared, &QCheckBox::clicked, this, [this] { SquaredClick(); });
  connect(CBVisible, &QCheckBox::clicked, this, [this] { VisibleClick(); });
  connect(CBDefaultPen, &QCheckBox::clicked, this, [this] { DefaultPenClick(); });
  connect(BShadow, &QPushButton::clicked, this, [this] { ShadowClick(); });
}

void TSymbolEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RefreshSymbol(FSymbol ? FSymbol : KivFormTagged<TLegendSymbol>(this));
  KivTranslateControl(this);
}

void TSymbolEditor::RefreshSymbol(TLegendSymbol* symbol) {
  FSymbol = symbol;
  if (!symbol) return;
  FLoading = true;
  SEWidth->setValue(symbol->Width());
  CBWidthUnits->setCurrentIndex(int(symbol->WidthUnits()));
  CBPosition->setCurrentIndex(int(symbol->Position()));
  CBContinuous->setChecked(symbol->Continuous());
  CBSquared->setChecked(symbol->Squared());
  CBVisible->setChecked(symbol->Visible());
  CBDefaultPen->setChecked(symbol->DefaultPen());
  BBorder->LinkPen(symbol->Pen());
  BGradient->LinkGradient(symbol->Gradient());
  FLoading = false;
  CheckControls();
}

void TSymbolEditor::CheckControls() {
  SEWidth->setEnabled(!CBSquared->isChecked());
  BBorder->setEnabled(!CBDefaultPen->isChecked());
}

void TSymbolEditor::WidthChange() {
  if (Editable()) FSymbol->SetWidth(SEWidth->value());
}

void TSymbolEditor::WidthUnitsChange() {
  if (Editable() && CBWidthUnits->currentIndex() >= 0)
    FSymbol->SetWidthUnits(TLegendSymbolSize(CBWidthUnits->currentIndex()));
}

void TSymbolEditor::PositionChange() {
  if (Editable() && CBPosition->currentIndex() >= 0)
    FSymbol->SetPosition(TLegendSymbolPosition(CBPosition->currentIndex()));
}

void TSymbolEditor::ContinuousClick() {
  if (Editable()) FSymbol->SetContinuous(CBContinuous->isChecked());
}

void TSymbolEditor::SquaredClick() {
  if (Editable()) FSymbol->SetSquared(CBSquared->isChecked());
  CheckControls();
}

void TSymbolEditor::VisibleClick() {
  if (Editable()) FSymbol->SetVisible(CBVisible->isChecked());
}

void TSymbolEditor::DefaultPenClick() {
  if (Editable()) FSymbol->SetDefaultPen(CBDefaultPen->isChecked());
  CheckControls();
}

void TSymbolEditor::ShadowClick() {
  if (FSymbol) EditKivShadow(this, FSymbol->Shadow());
}

void RegisterKivLegendSymbolEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TSymbolEditor));
}

void UnRegisterKivLegendSymbolEditorUnit() {
  UnRegisterClass(KIV_FORM_CLASS(TSymbolEditor));
}
