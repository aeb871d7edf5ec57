#include "KivDataTableEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KivDataTableTool.h"
#include "KivEditorForms.h"
#include "KivFontEditor.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivLegendSymbolEditor.h"
#include "KivPenDialog.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

TDataTableEditor::TDataTableEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("DataTableEditor");
  setWindowTitle(QStringLiteral("DataTable editor"));
  auto* layout = new QVBoxLayout(this);
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  layout->addWidget(PageControl1);

  TabFormat = KivAddSheet(PageControl1, "TabFormat", "Format");
  auto* format = new QGridLayout(TabFormat);
  ButtonPen1 = KivNamed(new TButtonPen(TabFormat), "ButtonPen1");
  ButtonPen1->setText(QStringLiteral("&Rows..."));
  ButtonPen2 = KivNamed(new TButtonPen(TabFormat), "ButtonPen2");
  ButtonPen2->setText(QStringLiteral("&Columns..."));
  CBInverted = KivCheckBox(TabFormat, "CBInverted", "&Inverted");
  auto* position = KivNamed(new QGroupBox(QStringLiteral("Position:"), TabFormat), "GroupBox1");
  auto* pos = new QGridLayout(position);
  CBAutoPos = KivCheckBox(position, "CBAutoPos", "&Automatic");
  UDLeft = KivSpinEdit(position, "Edit1", "UDLeft", -1000, 1000);
  UDTop = KivSpinEdit(position, "Edit2", "UDTop", -1000, 1000);
  pos->addWidget(CBAutoPos, 0, 0, 1, 2);
  KivAddBuddyRow(pos, 1, 0, "Label1", "&Left:", UDLeft);
  KivAddBuddyRow(pos, 2, 0, "Label2", "&Top:", UDTop);
  format->addWidget(ButtonPen1, 0, 0);
  format->addWidget(ButtonPen2, 1, 0);
  format->addWidget(CBInverted, 2, 0);
  format->addWidget(position, 0, 1, 3, 1);
  format->setRowStretch(3, 1);

  TabLegend = KivAddSheet(PageControl1, "TabLegend", "Legend");
  auto* legendLayout = new QVBoxLayout(TabLegend);
  PageControl2 = KivNamed(new QTabWidget(TabLegend), "PageControl2");
  legendLayout->addWidget(PageControl2);
  TabLegendFormat = KivAddSheet(PageControl2, "TabLegendFormat", "Format");
  auto* legendFormat = new QVBoxLayout(TabLegendFormat);
  CBLegVisible = KivCheckBox(TabLegendFormat, "CBLegVisible", "&Visible");
  CBFontColor = KivCheckBox(TabLegendFormat, "CBFontColor", "Font Series &Color");
  CBOtherSide = KivCheckBox(TabLegendFormat, "CBOtherSide", "&Other Side");
  for (QCheckBox* box : {CBLegVisible, CBFontColor, CBOtherSide}) legendFormat->addWidget(box);
  legendFormat->addStretch(1);
  TabSymbol = KivAddSheet(PageControl2, "TabSymbol", "Symbol");
  SymbolEditor = new TSymbolEditor(this);
  AddFormTo(SymbolEditor, TabSymbol);
  TabLegendText = KivAddSheet(PageControl2, "TabLegendText", "Text");
  LegendFontEditor = InsertKivFontEditor(TabLegendText);

  TabText = KivAddSheet(PageControl1, "TabText", "Text");
  FontEditor = InsertKivFontEditor(TabText);

  auto editing = [this] { return FTool != nullptr; };
  connect(CBInverted, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FTool->SetInverted(v);
  });
  connect(CBAutoPos, &QCheckBox::clicked, this, [=, this](bool v) {
    if (!editing()) return;
    FTool->SetAutoPos(v);
    if (!v) {
      auto filling = sysutils::ScopedAssign(FFilling, true);
      UDLeft->setValue(FTool->Left());
      UDTop->setValue(FTool->Top());
    }
    EnablePosition();
  });
  connect(UDLeft, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing() && !FFilling && !FTool->AutoPosition()) FTool->SetLeft(v);
  });
  connect(UDTop, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing() && !FFilling && !FTool->AutoPosition()) FTool->SetTop(v);
  });
  connect(CBLegVisible, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FTool->Legend()->SetVisible(v);
  });
  connect(CBFontColor, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FTool->Legend()->SetFontSeriesColor(v);
  });
  connect(CBOtherSide, &QCheckBox::clicked, this, [=, this](bool v) {
    if (editing()) FTool->Legend()->SetOtherSide(v);
  });
}

void TDataTableEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TDataTableEditor::EnablePosition() {
  const bool custom = FTool && !FTool->AutoPosition();
  for (QWidget* w : {static_cast<QWidget*>(UDLeft), static_cast<QWidget*>(UDTop)}) w->setEnabled(custom);
}

void TDataTableEditor::FormShow() {
  FTool = Edited();
  sysutils::ScopeGuard filled([this] { FFilling = false; });
  FFilling = true;
  PageControl1->setCurrentWidget(TabFormat);
  PageControl2->setCurrentWidget(TabLegendFormat);
  if (FTool == nullptr) return;
  ButtonPen1->LinkPen(FTool->RowPen());
  ButtonPen2->LinkPen(FTool->ColumnPen());
  CBInverted->setChecked(FTool->Inverted());
  CBAutoPos->setChecked(FTool->AutoPosition());
  UDLeft->setValue(FTool->Left());
  UDTop->setValue(FTool->Top());
  EnablePosition();
  TTableLegend* legend = FTool->Legend();
  CBLegVisible->setChecked(legend->Visible());
  CBFontColor->setChecked(legend->FontSeriesColor());
  CBOtherSide->setChecked(legend->OtherSide());
  SymbolEditor->RefreshSymbol(legend->Symbol());
  LegendFontEditor->RefreshControls(legend->Font());
  FontEditor->RefreshControls(FTool->Font());
}

void RegisterKivDataTableEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TDataTableEditor));
  RegisterEditorPage<TDataTableTool>(KIV_FORM_CLASS(TDataTableEditor));
}

void UnRegisterKivDataTableEditorUnit() {
  UnRegisterEditorPage<TDataTableTool>(KIV_FORM_CLASS(TDataTableEditor));
  UnRegisterClass(KIV_FORM_CLASS(TDataTableEditor));
}
