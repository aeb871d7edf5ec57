#include "KivCurveFittingEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include "CurvFitt.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

namespace {

QGroupBox* Group(QWidget* parent, const char* name, const char* caption) {
  return KivNamed(new QGroupBox(QString::fromUtf8(caption), parent), name);
}

// The check box shows whether both ends of a range are -1 (the whole source); checking it
// puts both there.
void LinkAll(QCheckBox* all, QSpinBox* first, QSpinBox* last) {
  QObject::connect(all, &QCheckBox::clicked, all, [=](bool checked) {
    if (!checked) return;
    first->setValue(-1);
    last->setValue(-1);
  });
}

}  // namespace

TCurveFittingEditor::TCurveFittingEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("CurveFittingEditor");
  GroupBox1 = Group(this, "GroupBox1", "&Polynomy:");
  UDDegree = KivSpinEdit(GroupBox1, "Edit1", "UDDegree", 1, 20);
  UDFactor = KivSpinEdit(GroupBox1, "Edit2", "UDFactor", 1, 32767);
  auto* g1 = new QGridLayout(GroupBox1);
  KivAddBuddyRow(g1, 0, 0, "Label1", "&Degree:", UDDegree);
  KivAddBuddyRow(g1, 1, 0, "Label2", "&Factor:", UDFactor);

  GroupBox2 = Group(this, "GroupBox2", "&Calculate:");
  UDFirstCalc = KivSpinEdit(GroupBox2, "Edit3", "UDFirstCalc", -1, 32767);
  UDLastCalc = KivSpinEdit(GroupBox2, "Edit4", "UDLastCalc", -1, 32767);
  CBAllCalc = KivCheckBox(GroupBox2, "CBAllCalc", "&All");
  auto* g2 = new QGridLayout(GroupBox2);
  KivAddBuddyRow(g2, 0, 0, "Label3", "F&irst:", UDFirstCalc);
  KivAddBuddyRow(g2, 1, 0, "Label4", "&Last:", UDLastCalc);
  g2->addWidget(CBAllCalc, 2, 1);

  GroupBox3 = Group(this, "GroupBox3", "&Display:");
  UDFirst = KivSpinEdit(GroupBox3, "Edit5", "UDFirst", -1, 32767);
  UDLast = KivSpinEdit(GroupBox3, "Edit6", "UDLast", -1, 32767);
  CBAllDisp = KivCheckBox(GroupBox3, "CBAllDisp", "All");
  auto* g3 = new QGridLayout(GroupBox3);
  KivAddBuddyRow(g3, 0, 0, "Label5", "Fi&rst:", UDFirst);
  KivAddBuddyRow(g3, 1, 0, "Label6", "La&st:", UDLast);
  g3->addWidget(CBAllDisp, 2, 1);

  auto* box = new QVBoxLayout(this);
  box->addWidget(GroupBox1);
  box->addWidget(GroupBox2);
  box->addWidget(GroupBox3);
  box->addStretch(1);

  LinkAll(CBAllCalc, UDFirstCalc, UDLastCalc);
  LinkAll(CBAllDisp, UDFirst, UDLast);
  for (QSpinBox* s : {UDDegree, UDFactor, UDFirstCalc, UDLastCalc, UDFirst, UDLast})
    connect(s, &QSpinBox::valueChanged, this, [this] { Changed(); });
  for (QCheckBox* c : {CBAllCalc, CBAllDisp}) connect(c, &QCheckBox::clicked, this, [this] { Changed(); });
}

void TCurveFittingEditor::Changed() {
  if (FUpdating) return;
  CBAllCalc->setChecked(UDFirstCalc->value() == -1 && UDLastCalc->value() == -1);
  CBAllDisp->setChecked(UDFirst->value() == -1 && UDLast->value() == -1);
  // Only the user's changes count, not the page filling itself.
  if (isVisible()) EnableApply();
}

void TCurveFittingEditor::SetFunction() {
  auto* f = dynamic_cast<TCustomFittingFunction*>(IFunction);
  if (!f) return;
  const auto filling = sysutils::ScopedAssign(FUpdating, true);
  UDDegree->setValue(f->PolyDegree());
  UDFactor->setValue(f->Factor());
  UDFirstCalc->setValue(f->FirstCalcPoint());
  UDLastCalc->setValue(f->LastCalcPoint());
  CBAllCalc->setChecked(f->FirstCalcPoint() == -1 && f->LastCalcPoint() == -1);
  UDFirst->setValue(f->FirstPoint());
  UDLast->setValue(f->LastPoint());
  CBAllDisp->setChecked(f->FirstPoint() == -1 && f->LastPoint() == -1);
}

void TCurveFittingEditor::ApplyFormChanges() {
  auto* f = dynamic_cast<TCustomFittingFunction*>(IFunction);
  if (!f) return;
  f->SetPolyDegree(UDDegree->value());
  f->SetFactor(UDFactor->value());
  f->SetFirstCalcPoint(UDFirstCalc->value());
  f->SetLastCalcPoint(UDLastCalc->value());
  f->SetFirstPoint(UDFirst->value());
  f->SetLastPoint(UDLast->value());
}

void RegisterKivCurveFittingEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TCurveFittingEditor));
  RegisterEditorPage<TCurveFittingFunction>(KIV_FORM_CLASS(TCurveFittingEditor));
}

void UnRegisterKivCurveFittingEditorUnit() {
  UnRegisterEditorPage<TCurveFittingFunction>(KIV_FORM_CLASS(TCurveFittingEditor));
  UnRegisterClass(KIV_FORM_CLASS(TCurveFittingEditor));
}
