#include "KivColorGridEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "Graphics.h"
#include "KivBrushDialog.h"
#include "KivColorGrid.h"
#include "KivEditorForms.h"
#include "KivPenDialog.h"
#include "KivFormClasses.h"
#include "KivSeriesUnits.h"

TColorGridEditor::TColorGridEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("ColorGridEditor");
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);

  QWidget* format = KivAddSheet(PageControl1, "TabFormat", "Format");
  Edit3 = KivSpinEdit(format, "Edit3", "UDTransp", 0, 100, 5);
  CBSmooth = KivCheckBox(format, "CBSmooth", "Sm&ooth");
  ButtonPen1 = KivNamed(new TButtonPen(format), "ButtonPen1");
  ButtonPen1->setText(QStringLiteral("&Frame..."));
  Button2 = KivNamed(new QPushButton(QStringLiteral("&Load..."), format), "Button2");
  auto* f = new QGridLayout(format);
  KivAddBuddyRow(f, 0, 0, "Label2", "&Transparency:", Edit3);
  f->addWidget(CBSmooth, 1, 0);
  f->addWidget(ButtonPen1, 2, 0);
  f->addWidget(Button2, 3, 0);
  f->setRowStretch(4, 1);

  QWidget* grid = KivAddSheet(PageControl1, "TabGrid", "Grid");
  BGrid = KivNamed(new TButtonPen(grid), "BGrid");
  BGrid->setText(QStringLiteral("&Grid..."));
  auto* every = KivNamed(new QGroupBox(QStringLiteral("Grid Every:"), grid), "GroupBox1");
  Edit2 = KivSpinEdit(every, "Edit2", "UDX", 1, 100000);
  Edit1 = KivSpinEdit(every, "Edit1", "UDZ", 1, 100000);
  auto* e = new QGridLayout(every);
  KivAddBuddyRow(e, 0, 0, "Label7", "&X:", Edit2);
  KivAddBuddyRow(e, 1, 0, "Label1", "&Z:", Edit1);
  auto* g = new QGridLayout(grid);
  g->addWidget(BGrid, 0, 0);
  g->addWidget(every, 1, 0);
  g->setRowStretch(2, 1);

  QWidget* position = KivAddSheet(PageControl1, "TabPosition", "Position");
  Edit4 = KivSpinEdit(position, "Edit4", "UDPosition", -10000, 10000);
  CBPlane = KivComboFlat(position, "CBPlane", {"X", "Y", "Z"});
  CBCentered = KivCheckBox(position, "CBCentered", "&Centered");
  auto* p = new QGridLayout(position);
  KivAddBuddyRow(p, 0, 0, "Label3", "&Position:", Edit4);
  KivAddBuddyRow(p, 1, 0, "Label4", "Pl&ane:", CBPlane);
  p->addWidget(CBCentered, 2, 0);
  p->setRowStretch(3, 1);

  connect(Edit3, &QSpinBox::valueChanged, this, [this](int v) {
    if (Editable() && isVisible()) FSeries->SetTransparency(v);
  });
  connect(CBSmooth, &QCheckBox::clicked, this, [this](bool on) {
    if (Editable()) FSeries->SetSmoothBitmap(on);
  });
  connect(Button2, &QPushButton::clicked, this, [this] { LoadClick(); });
  connect(Edit2, &QSpinBox::valueChanged, this, [this](int v) {
    if (Editable()) FSeries->SetXGridEvery(v);
  });
  connect(Edit1, &QSpinBox::valueChanged, this, [this](int v) {
    if (Editable()) FSeries->SetZGridEvery(v);
  });
  connect(Edit4, &QSpinBox::valueChanged, this, [this](int v) {
    if (Editable()) FSeries->SetDrawPosition(v);
  });
  connect(CBPlane, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (Editable() && i >= 0) FSeries->SetDrawPlane3D(TCanvas3DPlane(i));
  });
  connect(CBCentered, &QCheckBox::clicked, this, [this](bool on) {
    if (Editable()) FSeries->SetCenteredPoints(on);
  });
}

TColorGridEditor::~TColorGridEditor() {
  TFormKivSeries::FreeSeriesForm(FGrid3DForm);
}

void TColorGridEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  Edit3->setValue(FSeries->Transparency());
  CBSmooth->setChecked(FSeries->SmoothBitmap());
  ButtonPen1->LinkPen(FSeries->Frame());
  BGrid->LinkPen(FSeries->Pen());
  Edit2->setValue(FSeries->XGridEvery());
  Edit1->setValue(FSeries->ZGridEvery());
  Edit4->setValue(FSeries->DrawPosition());
  CBPlane->setCurrentIndex(int(FSeries->DrawPlane3D()));
  CBCentered->setChecked(FSeries->CenteredPoints());
  if (!FGrid3DForm) FGrid3DForm = KivInsertGrid3DForm(this, FSeries);
}

void TColorGridEditor::LoadPicture(const QString& fileName) {
  if (!FSeries || fileName.isEmpty()) return;
  TPicture picture;
  if (!KivLoadPictureAsBitmap(this, &picture, fileName) || !picture.HasGraphic()) return;
  const TBitmap bitmap(picture.Graphic()->Image());
  FSeries->SetBitmap(&bitmap);
  if (!FGrid3DForm) return;
  bool ownColors = false;
  for (int i = 0; i < FSeries->Count() && !ownColors; ++i) ownColors = FSeries->InternalColor(i) != clDefault;
  FGrid3DForm->BRemove->setEnabled(ownColors);
}

void TColorGridEditor::LoadClick() {
  if (Editable()) LoadPicture(KivGetPictureFileName(this));
}

void RegisterKivColorGridEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TColorGridEditor));
  RegisterEditorPage<TColorGridSeries>(KIV_FORM_CLASS(TColorGridEditor));
}

void UnRegisterKivColorGridEditorUnit() {
  UnRegisterEditorPage<TColorGridSeries>(KIV_FORM_CLASS(TColorGridEditor));
  UnRegisterClass(KIV_FORM_CLASS(TColorGridEditor));
}
