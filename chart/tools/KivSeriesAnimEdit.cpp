#include "KivSeriesAnimEdit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include "FloatText.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivProCo.h"
#include "KivSeriesAnimTool.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

TSeriesAnimToolEditor::TSeriesAnimToolEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("SeriesAnimToolEditor");
  auto* body = KivNamed(new QWidget(this), "PanelAnimation");
  auto* grid = new QGridLayout(body);
  SBSteps = KivNamed(new QScrollBar(Qt::Horizontal, body), "SBSteps");
  SBSteps->setRange(1, 1000);
  SBSteps->setMinimumWidth(120);
  Label3 = KivNamed(new QLabel(body), "Label3");
  CBStartMin = KivCheckBox(body, "CBStartMin", "St&art at Min. value");
  EStart = KivNamed(new QLineEdit(body), "EStart");
  UDEvery = KivSpinEdit(body, "Edit1", "UDEvery", 0, 32767);
  ComboFlat1 = KivComboFlat(body, "ComboFlat1", {"No", "One way", "Circular"});
  UDDelay = KivSpinEdit(body, "Edit2", "UDDelay", 0, 32767);
  Button1 = KivNamed(new QPushButton(QStringLiteral("&Execute !"), body), "Button1");
  KivAddBuddyRow(grid, 0, 0, "Label1", "S&teps:", SBSteps);
  grid->addWidget(Label3, 0, 2);
  grid->addWidget(CBStartMin, 1, 0, 1, 3);
  KivAddBuddyRow(grid, 2, 0, "Label2", "Start &Value:", EStart);
  KivAddBuddyRow(grid, 3, 0, "Label4", "&Draw every:", UDEvery);
  KivAddBuddyRow(grid, 4, 0, "Label5", "&Loop:", ComboFlat1);
  KivAddBuddyRow(grid, 5, 0, "Label6", "D&elay:", UDDelay);
  grid->addWidget(Button1, 6, 1);
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, body);

  auto editing = [this] { return FAnim != nullptr && !FLoading; };
  connect(SBSteps, &QScrollBar::valueChanged, this, [=, this](int v) {
    Label3->setText(QString::number(v));
    if (editing()) FAnim->SetSteps(v);
  });
  connect(CBStartMin, &QCheckBox::clicked, this, [=, this](bool v) {
    EStart->setEnabled(!v);
    if (editing()) FAnim->SetStartAtMin(v);
  });
  connect(EStart, &QLineEdit::textEdited, this, [=, this](const QString& text) {
    // Text that is no number leaves the value as it was.
    double v = 0;
    if (editing() && TryStrToFloat(text.trimmed().toStdString(), v)) FAnim->SetStartValue(v);
  });
  connect(UDEvery, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FAnim->SetDrawEvery(v);
  });
  connect(ComboFlat1, &QComboBox::activated, this, [=, this](int i) {
    if (editing() && i >= 0) FAnim->SetLoop(TSeriesAnimationLoop(i));
  });
  connect(UDDelay, &QSpinBox::valueChanged, this, [=, this](int v) {
    if (editing()) FAnim->SetDelay(v);
  });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // After the base page's own handler, so the tool has its new series already.
  connect(CBSeries, &QComboBox::activated, this, [this] { EnableButton(); });
}

void TSeriesAnimToolEditor::FormShow() {
  TSeriesToolEditor::FormShow();
  FAnim = Edited();
  if (FAnim) {
    auto loading = sysutils::ScopedAssign(FLoading, true);
    SBSteps->setValue(FAnim->Steps());
    Label3->setText(QString::number(FAnim->Steps()));
    CBStartMin->setChecked(FAnim->StartAtMin());
    EStart->setText(QString::fromStdString(FloatToStr(FAnim->StartValue())));
    EStart->setEnabled(!FAnim->StartAtMin());
    UDEvery->setValue(FAnim->DrawEvery());
    ComboFlat1->setCurrentIndex(FAnim->Loop());
    UDDelay->setValue(FAnim->Delay());
    // The button keeps its own caption until it is first used, unless a run is going on.
    if (FAnim->Running()) SetStopMode(true);
  }
  EnableButton();
}

void TSeriesAnimToolEditor::SetStopMode(bool stop) {
  FButton1Tag = stop ? 1 : 0;
  Button1->setText(stop ? KivMsg_Stop : KivMsg_Execute);
}

void TSeriesAnimToolEditor::EnableButton() {
  Button1->setEnabled(FAnim != nullptr && FAnim->Series() != nullptr);
}

void TSeriesAnimToolEditor::Button1Click() {
  if (FAnim == nullptr) return;
  // A click while the animation runs reaches here through the events it serves: it stops it.
  if (FButton1Tag != 1) {
    SetStopMode(true);
    const QPointer<TSeriesAnimToolEditor> self(this);
    FAnim->Execute();
    if (!self) return;
  }
  if (FAnim) FAnim->Stop();
  SetStopMode(false);
}

void TSeriesAnimToolEditor::closeEvent(QCloseEvent* event) {
  if (FAnim && FAnim->Running())
    event->ignore();
  else
    TSeriesToolEditor::closeEvent(event);
}

void RegisterKivSeriesAnimEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TSeriesAnimToolEditor));
  RegisterEditorPage<TSeriesAnimationTool>(KIV_FORM_CLASS(TSeriesAnimToolEditor));
}

void UnRegisterKivSeriesAnimEditUnit() {
  // The page stays known by name and bound to its tools: shut-down takes nothing out.
}
