#include "KivGaugeEditor.h"

#include <QSignalBlocker>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KiEngineAxis.h"
#include "KivCircledEdit.h"
#include "KivEditorForms.h"
#include "KivFontEditor.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "KivPoEdi.h"
#include "KivSeriesUnits.h"

TGaugeSeriesEditor::TGaugeSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("GaugeSeriesEditor");
  KivSetDialogForm(this);
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  (new QVBoxLayout(this))->addWidget(PageControl1);
  auto pen = [](QWidget* parent, const char* name, const char* text) {
    auto* b = KivNamed(new TButtonPen(parent), name);
    b->setText(text);
    return b;
  };

  TabSheet1 = KivAddSheet(PageControl1, "TabSheet1", "Options");
  UDAngle = KivSpinEdit(TabSheet1, "Edit6", "UDAngle", 0, 360);
  UDDist = KivSpinEdit(TabSheet1, "Edit7", "UDDist", -500, 500);
  UDValue = KivSpinEdit(TabSheet1, "Edit8", "UDValue", -32767, 32767);
  BLine = pen(TabSheet1, "BLine", "&Line...");
  BAxis = pen(TabSheet1, "BAxis", "&Axis...");
  CheckBox4 = KivCheckBox(TabSheet1, "CheckBox4", "Full Repaint");
  Button1 = KivNamed(new QPushButton("&Center...", TabSheet1), "Button1");
  Button3 = KivNamed(new QPushButton("End Point...", TabSheet1), "Button3");
  ComboBox1 = KivNamed(new QComboBox(TabSheet1), "ComboBox1");
  ComboBox1->addItems({"Line", "Triangle"});
  auto* g1 = new QGridLayout(TabSheet1);
  KivAddBuddyRow(g1, 0, 0, "Label6", "Total angle:", UDAngle);
  KivAddBuddyRow(g1, 1, 0, "Label7", "Distance:", UDDist);
  KivAddBuddyRow(g1, 2, 0, "Label8", "&Value:", UDValue);
  g1->addWidget(BLine, 0, 2);
  g1->addWidget(BAxis, 1, 2);
  g1->addWidget(Button1, 2, 2);
  g1->addWidget(Button3, 3, 2);
  g1->addWidget(CheckBox4, 3, 0, 1, 2);
  g1->addWidget(ComboBox1, 4, 0, 1, 2);
  g1->setRowStretch(5, 1);

  TabSheet2 = KivAddSheet(PageControl1, "TabSheet2", "Labels");
  CheckBox1 = KivCheckBox(TabSheet2, "CheckBox1", "Show labels");
  Button2 = KivNamed(new QPushButton("&Font...", TabSheet2), "Button2");
  Edit1 = KivNamed(new QLineEdit(TabSheet2), "Edit1");
  CBInside = KivCheckBox(TabSheet2, "CBInside", "&Inside");
  UDIncrement = KivSpinEdit(TabSheet2, "Edit11", "UDIncrement", 0, 32767);
  auto* g2 = new QGridLayout(TabSheet2);
  g2->addWidget(CheckBox1, 0, 0);
  g2->addWidget(Button2, 0, 1);
  KivAddBuddyRow(g2, 1, 0, "Label1", "Format:", Edit1);
  g2->addWidget(CBInside, 2, 0);
  KivAddBuddyRow(g2, 3, 0, "Label11", "&Increment:", UDIncrement);
  g2->setRowStretch(4, 1);

  TabSheet3 = KivAddSheet(PageControl1, "TabSheet3", "Ticks");
  BTicks = pen(TabSheet3, "BTicks", "&Ticks");
  BMinor = pen(TabSheet3, "BMinor", "&Minor");
  UpDown1 = KivSpinEdit(TabSheet3, "Edit2", "UpDown1", 0, 32767);
  UpDown2 = KivSpinEdit(TabSheet3, "Edit3", "UpDown2", -32767, 32767);
  UpDown3 = KivSpinEdit(TabSheet3, "Edit4", "UpDown3", -32767, 32767);
  UpDown4 = KivSpinEdit(TabSheet3, "Edit5", "UpDown4", -32767, 32767);
  UDMin = KivSpinEdit(TabSheet3, "Edit9", "UDMin", -32767, 32767);
  UDMax = KivSpinEdit(TabSheet3, "Edit10", "UDMax", -32767, 32767);
  auto* g3 = new QGridLayout(TabSheet3);
  g3->addWidget(BTicks, 0, 0);
  g3->addWidget(BMinor, 0, 1);
  g3->addWidget(UpDown1, 1, 1);
  g3->addWidget(UpDown2, 2, 1);
  g3->addWidget(UpDown3, 1, 0);
  g3->addWidget(UpDown4, 2, 0);
  KivAddBuddyRow(g3, 3, 0, "Label9", "&Minimum:", UDMin);
  KivAddBuddyRow(g3, 4, 0, "Label10", "Ma&ximum:", UDMax);
  g3->setRowStretch(5, 1);
  PageControl1->setCurrentIndex(0);
  resize(300, 190);

  OnSpin(UDAngle, [this](int v) { FSeries->SetTotalAngle(v); });
  OnSpin(UDDist, [this](int v) { FSeries->SetHandDistance(v); });
  OnSpin(UDValue, [this](int v) { FSeries->SetValue(v); });
  OnSpin(UpDown2, [this](int v) { FSeries->SetMinorTickDistance(v); });
  // Each limit bounds the other box only: the box's own clamping of its value is no edit.
  OnSpin(UDMin, [this](int v) {
    FSeries->SetMinimum(v);
    const QSignalBlocker quiet(UDMax);
    UDMax->setMinimum(int(Round(FSeries->Minimum())));
  });
  OnSpin(UDMax, [this](int v) {
    FSeries->SetMaximum(v);
    const QSignalBlocker quiet(UDMin);
    UDMin->setMaximum(int(Round(FSeries->Maximum())));
  });
  OnAxisSpin(UDIncrement, [](TChartAxis* a, int v) { a->SetDesiredIncrement(v); });
  OnAxisSpin(UpDown1, [](TChartAxis* a, int v) { a->SetMinorTickCount(v); });
  OnAxisSpin(UpDown3, [](TChartAxis* a, int v) { a->SetTickLength(v); });
  OnAxisSpin(UpDown4, [](TChartAxis* a, int v) { a->SetMinorTickLength(v); });
  connect(CheckBox4, &QCheckBox::clicked, this, [this] {
    if (FSeries && !FLoading) FSeries->SetFullRepaint(CheckBox4->isChecked());
  });
  connect(CBInside, &QCheckBox::clicked, this, [this] {
    if (FSeries && !FLoading) FSeries->SetLabelsInside(CBInside->isChecked());
  });
  connect(CheckBox1, &QCheckBox::clicked, this, [this] {
    if (FSeries && !FLoading && FSeries->Axis()) FSeries->Axis()->SetLabels(CheckBox1->isChecked());
  });
  connect(ComboBox1, &QComboBox::activated, this, [this] {
    if (FSeries && !FLoading) FSeries->SetHandStyle(ComboBox1->currentIndex() == 0 ? hsLine : hsTriangle);
  });
  connect(Edit1, &QLineEdit::textChanged, this, [this] {
    if (FSeries && !FLoading) FSeries->SetValueFormat(Edit1->text());
  });
  connect(Button1, &QPushButton::clicked, this, [this] {
    if (FSeries && EditSeriesPointer(this, FSeries->Center())) FSeries->Repaint();
  });
  connect(Button3, &QPushButton::clicked, this, [this] {
    if (FSeries && EditSeriesPointer(this, FSeries->EndPoint())) FSeries->Repaint();
  });
  connect(Button2, &QPushButton::clicked, this, [this] {
    if (FSeries && FSeries->Axis() && EditKivFontEx(this, FSeries->Axis()->LabelsFont())) FSeries->Repaint();
  });
}

TGaugeSeriesEditor::~TGaugeSeriesEditor() {
  TFormKivSeries::FreeSeriesForm(FCircledForm);
}

void TGaugeSeriesEditor::OnSpin(QSpinBox* box, std::function<void(int)> apply) {
  connect(box, &QSpinBox::valueChanged, this, [this, apply](int v) {
    if (Editable()) apply(v);
  });
}

void TGaugeSeriesEditor::OnAxisSpin(QSpinBox* box, std::function<void(TChartAxis*, int)> apply) {
  connect(box, &QSpinBox::valueChanged, this, [this, apply](int v) {
    if (Editable() && FSeries->Axis()) apply(FSeries->Axis(), v);
  });
}

void TGaugeSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  UDAngle->setValue(int(Round(FSeries->TotalAngle())));
  UDDist->setValue(FSeries->HandDistance());
  UDValue->setValue(int(Round(FSeries->Value())));
  BLine->LinkPen(FSeries->Pen());
  CheckBox4->setChecked(FSeries->FullRepaint());
  ComboBox1->setCurrentIndex(FSeries->HandStyle() == hsLine ? 0 : 1);
  Edit1->setText(FSeries->ValueFormat());
  CBInside->setChecked(FSeries->LabelsInside());
  UpDown2->setValue(FSeries->MinorTickDistance());
  UDMin->setValue(int(Round(FSeries->Minimum())));
  UDMax->setValue(int(Round(FSeries->Maximum())));
  if (TChartAxis* axis = FSeries->Axis()) {
    BAxis->LinkPen(axis->Axis());
    BTicks->LinkPen(axis->Ticks());
    BMinor->LinkPen(axis->MinorTicks());
    CheckBox1->setChecked(axis->Labels());
    UDIncrement->setValue(int(Round(axis->Increment())));
    UpDown1->setValue(axis->MinorTickCount());
    UpDown3->setValue(axis->TickLength());
    UpDown4->setValue(axis->MinorTickLength());
  }
  if (!FCircledForm) {
    auto* circled = TCircledSeriesEditor::CreateForm(this, FSeries);
    FCircledForm = circled;
    if (circled) ShowControls(false, {circled->BBack, circled->CBTransp});
  }
}

void RegisterKivGaugeEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TGaugeSeriesEditor));
  RegisterEditorPage<TGaugeSeries>(KIV_FORM_CLASS(TGaugeSeriesEditor));
}

void UnRegisterKivGaugeEditorUnit() {
  UnRegisterEditorPage<TGaugeSeries>(KIV_FORM_CLASS(TGaugeSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TGaugeSeriesEditor));
}
