#include "KivCircledEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KivConst.h"
#include "KivGradientEditor.h"
#include "KivShadowEditor.h"
#include "KivFormClasses.h"
#include "KivEditorUnits.h"

TCircledSeriesEditor::TCircledSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("CircledSeriesEditor");
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  TabOptions = KivAddSheet(PageControl1, "TabOptions", "Options");
  TabRadius = KivAddSheet(PageControl1, "TabRadius", "Radius");
  TabShadow = KivAddSheet(PageControl1, "TabShadow", "Shadow");

  CBCircled = KivCheckBox(TabOptions, "CBCircled", "&Circled");
  CB3D = KivCheckBox(TabOptions, "CB3D", "&3 Dimensions");
  SERotation = KivSpinEdit(TabOptions, "SERotation", 0, 360, 5);
  SERotation->setWrapping(true);
  auto* lRotation = KivBuddyLabel(TabOptions, "LRotation", "&Rotation:", SERotation);
  BBack = KivNamed(new TButtonColor(TabOptions), "BBack");
  BBack->setText("C&olor...");
  CBTransp = KivCheckBox(TabOptions, "CBTransp", "&Transparent");
  BGradient = KivNamed(new TButtonGradient(TabOptions), "BGradient");
  BGradient->setText("&Gradient...");
  auto* options = new QGridLayout(TabOptions);
  options->addWidget(CBCircled, 0, 0);
  options->addWidget(CB3D, 1, 0);
  options->addWidget(lRotation, 2, 0);
  options->addWidget(SERotation, 2, 1);
  options->addWidget(BBack, 0, 2);
  options->addWidget(CBTransp, 1, 2);
  options->addWidget(BGradient, 2, 2);
  options->setRowStretch(3, 1);

  SEXRadius = KivNamed(new QSpinBox(TabRadius), "SEXRadius");
  SEYRadius = KivNamed(new QSpinBox(TabRadius), "SEYRadius");
  for (QSpinBox* spin : {SEXRadius, SEYRadius}) {
    spin->setRange(0, 2000);
    spin->setSingleStep(5);
  }
  CBAutoXR = KivCheckBox(TabRadius, "CBAutoXR", "&Auto");
  CBAutoYR = KivCheckBox(TabRadius, "CBAutoYR", "A&uto");
  auto* lX = KivBuddyLabel(TabRadius, "LXRadius", "&Horizontal:", SEXRadius);
  auto* lY = KivBuddyLabel(TabRadius, "LYRadius", "&Vertical:", SEYRadius);
  auto* radius = new QGridLayout(TabRadius);
  radius->addWidget(lX, 0, 0);
  radius->addWidget(SEXRadius, 0, 1);
  radius->addWidget(CBAutoXR, 0, 2);
  radius->addWidget(lY, 1, 0);
  radius->addWidget(SEYRadius, 1, 1);
  radius->addWidget(CBAutoYR, 1, 2);
  radius->setRowStretch(2, 1);

  ShadowEditor = InsertKivShadowEditor(TabShadow);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl1);
  resize(340, 200);

  connect(CBCircled, &QCheckBox::clicked, this, [this] { CircledClick(); });
  connect(CB3D, &QCheckBox::clicked, this, [this] { View3DClick(); });
  connect(SERotation, &QSpinBox::valueChanged, this, [this] { RotationChange(); });
  BBack->OnClick = [this](TKivButton*) { BackColorClick(); };
  connect(CBTransp, &QCheckBox::clicked, this, [this] { TranspClick(); });
  BGradient->OnClick = [this](TKivButton*) { GradientClick(); };
  connect(SEXRadius, &QSpinBox::valueChanged, this, [this] { XRadiusChange(); });
  connect(CBAutoXR, &QCheckBox::clicked, this, [this] { AutoXRClick(); });
  connect(SEYRadius, &QSpinBox::valueChanged, this, [this] { YRadiusChange(); });
  connect(CBAutoYR, &QCheckBox::clicked, this, [this] { AutoYRClick(); });
}

TCircledSeriesEditor* TCircledSeriesEditor::CreateForm(QWidget* owner, TCircledSeries* series) {
  return TFormKivSeries::InsertSeriesForm<TCircledSeriesEditor>(owner, 1, KivMsg_GalleryCircled, series);
}

void TCircledSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  CBCircled->setChecked(FSeries->Circled());
  TCustomAxisPanel* chart = FSeries->ParentChart();
  CB3D->setEnabled(chart != nullptr);
  CB3D->setChecked(chart && chart->View3D());
  SERotation->setValue(FSeries->RotationAngle());
  BBack->LinkProperty(FSeries, QStringLiteral("CircleBackColor"));
  BGradient->LinkGradient(FSeries->Gradient());
  SetTransparentBox(!FSeries->HasBackColor());
  SEXRadius->setValue(FSeries->CustomXRadius());
  CBAutoXR->setChecked(FSeries->CustomXRadius() == 0);
  SEYRadius->setValue(FSeries->CustomYRadius());
  CBAutoYR->setChecked(FSeries->CustomYRadius() == 0);
  ShadowEditor->RefreshControls(FSeries->Shadow());
}

void TCircledSeriesEditor::SetTransparentBox(bool checked) {
  CBTransp->setChecked(checked);
  // Only choosing a colour or a gradient takes the transparency away.
  CBTransp->setEnabled(!checked);
}

void TCircledSeriesEditor::CircledClick() {
  if (Editable()) FSeries->SetCircled(CBCircled->isChecked());
}

void TCircledSeriesEditor::View3DClick() {
  if (Editable() && FSeries->ParentChart()) FSeries->ParentChart()->SetView3D(CB3D->isChecked());
}

void TCircledSeriesEditor::RotationChange() {
  if (Editable()) FSeries->SetRotationAngle(SERotation->value());
}

void TCircledSeriesEditor::BackColorClick() { SetTransparentBox(false); }

void TCircledSeriesEditor::TranspClick() {
  if (!Editable() || !CBTransp->isChecked()) return;
  FSeries->SetCircleBackColor(clDefault);
  FSeries->Gradient()->SetVisible(false);
  BBack->update();
  BGradient->update();
  SetTransparentBox(true);
}

void TCircledSeriesEditor::GradientClick() {
  if (FSeries && FSeries->Gradient()->Visible()) SetTransparentBox(false);
}

void TCircledSeriesEditor::XRadiusChange() {
  if (!Editable()) return;
  FSeries->SetCustomXRadius(SEXRadius->value());
  CBAutoXR->setChecked(SEXRadius->value() == 0);
}

namespace {
// Checking the box makes the radius automatic (0); afterwards the box tells whether it is, so
// unchecking it alone leaves the radius 0 and the box checked.
void ClickAutoRadius(QCheckBox* box, QSpinBox* radius) {
  if (box->isChecked()) radius->setValue(0);
  box->setChecked(radius->value() == 0);
}
}  // namespace

void TCircledSeriesEditor::AutoXRClick() {
  if (Editable()) ClickAutoRadius(CBAutoXR, SEXRadius);
}

void TCircledSeriesEditor::YRadiusChange() {
  if (!Editable()) return;
  FSeries->SetCustomYRadius(SEYRadius->value());
  CBAutoYR->setChecked(SEYRadius->value() == 0);
}

void TCircledSeriesEditor::AutoYRClick() {
  if (Editable()) ClickAutoRadius(CBAutoYR, SEYRadius);
}

void RegisterKivCircledEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TCircledSeriesEditor));
}

void UnRegisterKivCircledEditUnit() {
  UnRegisterClass(KIV_FORM_CLASS(TCircledSeriesEditor));
}
