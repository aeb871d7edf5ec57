#include "KivShadowEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>

#include "KivEditorForms.h"
#include "KivFilters.h"
#include "KivProcs.h"
#include "ModalDialog.h"

TKivShadowEditor::TKivShadowEditor(QWidget* owner) : QDialog(owner) {
  setObjectName("KivShadowEditor");
  setWindowTitle("Shadow editor");
  auto* gbSize = KivNamed(new QGroupBox("Size:", this), "GBSize");
  auto* lHoriz = KivNamed(new QLabel("&Horiz:", gbSize), "Label1");
  auto* lVert = KivNamed(new QLabel("V&ert:", gbSize), "Label2");
  SEHoriz = KivSpinEdit(gbSize, "SEHoriz", -1000, 1000);
  SEVert = KivSpinEdit(gbSize, "SEVert", -1000, 1000);
  lHoriz->setBuddy(SEHoriz);
  lVert->setBuddy(SEVert);
  auto* sizeLayout = new QGridLayout(gbSize);
  sizeLayout->addWidget(lHoriz, 0, 0);
  sizeLayout->addWidget(SEHoriz, 0, 1);
  sizeLayout->addWidget(lVert, 1, 0);
  sizeLayout->addWidget(SEVert, 1, 1);

  auto* lTransp = KivNamed(new QLabel("&Transparency:", this), "Label3");
  ETransp = KivSpinEdit(this, "ETransp", 0, 100);
  lTransp->setBuddy(ETransp);
  CBVisible = KivCheckBox(this, "CBVisible", "&Visible");
  CBSmooth = KivCheckBox(this, "CBSmooth", "&Smooth");
  auto* lBlur = KivNamed(new QLabel("&Blur:", this), "Label4");
  SEBlur = KivSpinEdit(this, "SEBlur", -75, 75);
  lBlur->setBuddy(SEBlur);
  CBClip = KivCheckBox(this, "CBClip", "Cl&ip");
  BColor = KivNamed(new TButtonColor(this), "BColor");
  BColor->setText("&Color...");
  TBLight = KivNamed(new QSlider(Qt::Horizontal, this), "TBLight");
  TBLight->setRange(0, 240);
  auto* light = new QVBoxLayout;
  light->addWidget(TBLight);
  light->addStretch(1);
  BOK = KivNamed(new QPushButton("OK", this), "BOK");
  BOK->setDefault(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(CBVisible, 0, 0);
  grid->addWidget(BColor, 0, 1);
  grid->addWidget(gbSize, 1, 0, 2, 1);
  grid->addLayout(light, 1, 1, 2, 1);
  grid->addWidget(lTransp, 3, 0);
  grid->addWidget(ETransp, 3, 1);
  grid->addWidget(CBSmooth, 4, 0);
  grid->addWidget(CBClip, 4, 1);
  grid->addWidget(lBlur, 5, 0);
  grid->addWidget(SEBlur, 5, 1);
  grid->addWidget(BOK, 6, 1, Qt::AlignRight);
  grid->setRowStretch(6, 1);
  resize(300, 230);

  connect(SEHoriz, &QSpinBox::valueChanged, this, [this] { HorizChange(); });
  connect(SEVert, &QSpinBox::valueChanged, this, [this] { VertChange(); });
  connect(ETransp, &QSpinBox::valueChanged, this, [this] { TranspChange(); });
  connect(CBVisible, &QCheckBox::clicked, this, [this] { VisibleClick(); });
  connect(CBSmooth, &QCheckBox::clicked, this, [this] { SmoothClick(); });
  connect(SEBlur, &QSpinBox::valueChanged, this, [this] { BlurChange(); });
  connect(CBClip, &QCheckBox::clicked, this, [this] { ClipClick(); });
  BColor->OnClick = [this](TKivButton*) { ColorClick(); };
  connect(TBLight, &QSlider::valueChanged, this, [this] { LightChange(); });
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TKivShadowEditor::SplitColor() {
  int lightness = 0;
  ColorToHLS(ColorToRGB(FShadow->Color()), FHue, lightness, FSaturation);
  const bool saved = FLoading;
  FLoading = true;
  TBLight->setValue(lightness);
  FLoading = saved;
}

void TKivShadowEditor::RefreshControls(TKivShadow* shadow) {
  FShadow = shadow;
  if (!shadow) return;
  FLoading = true;
  SEHoriz->setValue(shadow->HorizSize());
  SEVert->setValue(shadow->VertSize());
  ETransp->setValue(shadow->Transparency());
  CBVisible->setChecked(shadow->Visible());
  CBSmooth->setChecked(shadow->Smooth());
  SEBlur->setValue(shadow->SmoothBlur());
  CBClip->setChecked(shadow->Clip());
  BColor->LinkProperty(shadow, "Color");
  SplitColor();
  FLoading = false;
  CheckControls();
}

void TKivShadowEditor::CheckControls() {
  SEHoriz->setEnabled(CBVisible->isChecked());
  SEVert->setEnabled(CBVisible->isChecked());
  SEBlur->setEnabled(CBSmooth->isChecked());
  CBClip->setEnabled(CBSmooth->isChecked());
}

void TKivShadowEditor::HorizChange() {
  if (Editable()) FShadow->SetHorizSize(SEHoriz->value());
}

void TKivShadowEditor::VertChange() {
  if (Editable()) FShadow->SetVertSize(SEVert->value());
}

void TKivShadowEditor::TranspChange() {
  if (Editable()) FShadow->SetTransparency(ETransp->value());
}

void TKivShadowEditor::VisibleClick() {
  if (Editable()) FShadow->SetVisible(CBVisible->isChecked());
  CheckControls();
}

void TKivShadowEditor::SmoothClick() {
  if (Editable()) FShadow->SetSmooth(CBSmooth->isChecked());
  CheckControls();
}

void TKivShadowEditor::BlurChange() {
  if (Editable()) FShadow->SetSmoothBlur(SEBlur->value());
}

void TKivShadowEditor::ClipClick() {
  if (Editable()) FShadow->SetClip(CBClip->isChecked());
}

void TKivShadowEditor::ColorClick() {
  if (FShadow) SplitColor();
}

void TKivShadowEditor::LightChange() {
  if (!Editable()) return;
  FShadow->SetColor(HLSToColor(FHue, TBLight->value(), FSaturation));
  BColor->update();
}

void EditKivShadow(QWidget* owner, TKivShadow* shadow) {
  std::unique_ptr<TKivShadowEditor> form(KivCreateForm<TKivShadowEditor>(owner));
  form->RefreshControls(shadow);
  KivTranslateControl(form.get());
  ui::ShowModal(form.get());
}

TKivShadowEditor* InsertKivShadowEditor(QWidget* tabSheet) {
  auto* form = new TKivShadowEditor(tabSheet);
  form->BOK->hide();
  KivPlaceOnPage(form, tabSheet);
  KivTranslateControl(form);
  form->show();
  return form;
}
