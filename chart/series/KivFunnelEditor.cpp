#include "KivFunnelEditor.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "KivBrushDialog.h"
#include "KivButtons.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "KivSeriesUnits.h"

TFunnelSeriesEditor::TFunnelSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("FunnelSeriesEditor");
  auto pen = [this](const char* name, const char* text) {
    auto* b = KivNamed(new TButtonPen(this), name);
    b->setText(text);
    return b;
  };
  auto color = [this](const char* name, const char* text) {
    auto* b = KivNamed(new TButtonColor(this), name);
    b->setText(text);
    return b;
  };
  ButtonPen1 = pen("ButtonPen1", "&Lines...");
  ButtonPen2 = pen("ButtonPen2", "&Border...");
  Button1 = KivNamed(new QPushButton("&Pattern...", this), "Button1");
  AboveColor = color("AboveColor", "&Above...");
  WithinColor = color("WithinColor", "&Within...");
  BelowColor = color("BelowColor", "B&elow...");
  DifLimit = KivSpinEdit(this, "Edit1", "DifLimit", 1, 50);
  auto* grid = new QGridLayout(this);
  grid->addWidget(ButtonPen1, 0, 0);
  grid->addWidget(ButtonPen2, 1, 0);
  grid->addWidget(Button1, 2, 0);
  grid->addWidget(AboveColor, 0, 1);
  grid->addWidget(WithinColor, 1, 1);
  grid->addWidget(BelowColor, 2, 1);
  Label1 = KivAddBuddyRow(grid, 3, 0, "Label1", "&Dif. Limit:", DifLimit);
  grid->setRowStretch(4, 1);
  resize(284, 116);
  connect(Button1, &QPushButton::clicked, this, [this] { PatternClick(); });
  connect(DifLimit, &QSpinBox::valueChanged, this, [this] { DifLimitChange(); });
}

void TFunnelSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  ButtonPen1->LinkPen(FSeries->LinesPen());
  ButtonPen2->LinkPen(FSeries->Pen());
  AboveColor->LinkProperty(FSeries, QStringLiteral("AboveColor"));
  WithinColor->LinkProperty(FSeries, QStringLiteral("WithinColor"));
  BelowColor->LinkProperty(FSeries, QStringLiteral("BelowColor"));
  DifLimit->setValue(int(Round(FSeries->DifferenceLimit())));
}

void TFunnelSeriesEditor::PatternClick() {
  if (FSeries) EditChartBrush(this, FSeries->Brush());
}

void TFunnelSeriesEditor::DifLimitChange() {
  if (FSeries && !FLoading && isVisible()) FSeries->SetDifferenceLimit(DifLimit->value());
}

void RegisterKivFunnelEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TFunnelSeriesEditor));
  RegisterEditorPage<TFunnelSeries>(KIV_FORM_CLASS(TFunnelSeriesEditor));
}

void UnRegisterKivFunnelEditorUnit() {
  UnRegisterEditorPage<TFunnelSeries>(KIV_FORM_CLASS(TFunnelSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TFunnelSeriesEditor));
}
