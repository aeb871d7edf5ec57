#include "KivTowerEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "FloatText.h"
#include "KivBrushDialog.h"
#include "KivEditorForms.h"
#include "KivPenDialog.h"
#include "KivTower.h"
#include "KivFormClasses.h"
#include "KivSeriesUnits.h"

TTowerSeriesEditor::TTowerSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("TowerSeriesEditor");
  KivSetDialogForm(this);
  ButtonPen1 = KivNamed(new TButtonPen(this), "ButtonPen1");
  ButtonPen1->setText(QStringLiteral("&Border..."));
  Button1 = KivNamed(new QPushButton(QStringLiteral("&Pattern..."), this), "Button1");
  CBDark3D = KivCheckBox(this, "CBDark3D", "&Dark 3D");
  CBStyle = KivComboFlat(
      this, "CBStyle", {"Cube", "Rectangle", "Cover", "Cylinder", "Arrow", "Cone", "Pyramid", "Slant Cube"});
  auto* origin = KivNamed(new QGroupBox(QStringLiteral("Origin:"), this), "GroupBox1");
  CBOrigin = KivCheckBox(origin, "CBOrigin", "&Use Origin");
  EOrigin = KivNamed(new QLineEdit(origin), "EOrigin");
  auto* o = new QGridLayout(origin);
  o->addWidget(CBOrigin, 0, 0);
  o->addWidget(EOrigin, 1, 0);
  auto* percent = KivNamed(new QGroupBox(QStringLiteral("&Percent:"), this), "GroupBox2");
  Edit1 = KivSpinEdit(percent, "Edit1", "UDDepth", 1, 1000, 5);
  Edit2 = KivSpinEdit(percent, "Edit2", "UDWidth", 1, 1000, 5);
  auto* p = new QGridLayout(percent);
  KivAddBuddyRow(p, 0, 0, "Label2", "&Depth:", Edit1);
  KivAddBuddyRow(p, 1, 0, "Label3", "&Width:", Edit2);
  Edit3 = KivSpinEdit(this, "Edit3", "UDTransp", 0, 100, 5);

  auto* g = new QGridLayout(this);
  g->addWidget(ButtonPen1, 0, 0);
  g->addWidget(Button1, 1, 0);
  g->addWidget(CBDark3D, 2, 0);
  KivAddBuddyRow(g, 3, 0, "Label1", "&Style:", CBStyle);
  g->addWidget(origin, 0, 2, 3, 1);
  g->addWidget(percent, 3, 2, 2, 1);
  KivAddBuddyRow(g, 5, 0, "Label4", "&Transparency:", Edit3);
  g->setRowStretch(6, 1);

  connect(Button1, &QPushButton::clicked, this, [this] {
    if (Editable()) EditChartBrush(this, FSeries->Brush());
  });
  connect(CBDark3D, &QCheckBox::clicked, this, [this](bool on) {
    if (Editable()) FSeries->SetDark3D(on);
  });
  connect(CBStyle, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (Editable() && i >= 0) FSeries->SetTowerStyle(TTowerStyle(i));
  });
  connect(CBOrigin, &QCheckBox::clicked, this, [this](bool on) {
    if (Editable()) FSeries->SetUseOrigin(on);
  });
  connect(EOrigin, &QLineEdit::textChanged, this, [this] { OriginChange(); });
  connect(Edit1, &QSpinBox::valueChanged, this, [this](int v) {
    if (Editable() && isVisible()) FSeries->SetPercentDepth(v);
  });
  connect(Edit2, &QSpinBox::valueChanged, this, [this](int v) {
    if (Editable() && isVisible()) FSeries->SetPercentWidth(v);
  });
  connect(Edit3, &QSpinBox::valueChanged, this, [this](int v) {
    if (Editable() && isVisible()) FSeries->SetTransparency(v);
  });
}

TTowerSeriesEditor::~TTowerSeriesEditor() {
  TFormKivSeries::FreeSeriesForm(FGrid3DForm);
}

void TTowerSeriesEditor::OriginChange() {
  if (!Editable()) return;
  // A text that is no number (yet) leaves the origin as it is.
  double value = 0;
  if (TryStrToFloat(EOrigin->text().toStdString(), value)) FSeries->SetOrigin(value);
}

void TTowerSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  ButtonPen1->LinkPen(FSeries->Pen());
  CBDark3D->setChecked(FSeries->Dark3D());
  CBStyle->setCurrentIndex(int(FSeries->TowerStyle()));
  CBOrigin->setChecked(FSeries->UseOrigin());
  EOrigin->setText(QString::fromStdString(FloatToStr(FSeries->Origin())));
  Edit1->setValue(FSeries->PercentDepth());
  Edit2->setValue(FSeries->PercentWidth());
  Edit3->setValue(FSeries->Transparency());
  if (!FGrid3DForm) FGrid3DForm = KivInsertGrid3DForm(this, FSeries);
}

void RegisterKivTowerEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TTowerSeriesEditor));
  RegisterEditorPage<TTowerSeries>(KIV_FORM_CLASS(TTowerSeriesEditor));
}

void UnRegisterKivTowerEditUnit() {
  UnRegisterEditorPage<TTowerSeries>(KIV_FORM_CLASS(TTowerSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TTowerSeriesEditor));
}
