#include "KivArrowEdi.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

#include "KivBrushDialog.h"
#include "KivEditorForms.h"
#include "KivPenDialog.h"
#include "KivFormClasses.h"
#include "KivEditorUnits.h"

TArrowSeriesEditor::TArrowSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("ArrowSeriesEditor");
  KivSetDialogForm(this);
  BPen = KivNamed(new TButtonPen(this), "BPen");
  BPen->setText("&Border...");
  BBrush = KivNamed(new QPushButton("&Pattern...", this), "BBrush");
  SEArrowWidth = KivNamed(new QSpinBox(this), "SEArrowWidth");
  SEArrowHeight = KivNamed(new QSpinBox(this), "SEArrowHeight");
  for (QSpinBox* spin : {SEArrowWidth, SEArrowHeight}) spin->setRange(1, 100000);
  auto* lWidth = KivBuddyLabel(this, "LWidth", "&Width:", SEArrowWidth);
  auto* lHeight = KivBuddyLabel(this, "LHeight", "&Height:", SEArrowHeight);
  SBPercent = KivNamed(new QScrollBar(Qt::Horizontal, this), "SBPercent");
  SBPercent->setRange(0, 100);
  auto* lSize = KivBuddyLabel(this, "LSize", "&Size:", SBPercent);
  LPercent = KivNamed(new QLabel("50%", this), "LPercent");
  CBColorEach = KivCheckBox(this, "CBColorEach", "Color &Each");
  BColor = KivNamed(new TButtonColor(this), "BColor");
  BColor->setText("&Color...");
  auto* grid = new QGridLayout(this);
  grid->addWidget(BPen, 0, 0);
  grid->addWidget(BBrush, 1, 0);
  grid->addWidget(lWidth, 0, 1);
  grid->addWidget(SEArrowWidth, 0, 2);
  grid->addWidget(lHeight, 1, 1);
  grid->addWidget(SEArrowHeight, 1, 2);
  grid->addWidget(lSize, 2, 1);
  grid->addWidget(SBPercent, 2, 2);
  grid->addWidget(LPercent, 2, 3);
  grid->addWidget(CBColorEach, 3, 0);
  grid->addWidget(BColor, 3, 1);
  grid->setRowStretch(4, 1);
  resize(330, 140);

  connect(BBrush, &QPushButton::clicked, this, [this] { BrushClick(); });
  connect(SEArrowWidth, &QSpinBox::valueChanged, this, [this] { ArrowWidthChange(); });
  connect(SEArrowHeight, &QSpinBox::valueChanged, this, [this] { ArrowHeightChange(); });
  connect(SBPercent, &QScrollBar::valueChanged, this, [this] { PercentChange(); });
  connect(CBColorEach, &QCheckBox::clicked, this, [this] { ColorEachClick(); });
}

void TArrowSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  BPen->LinkPen(FSeries->Pointer()->Pen());
  SEArrowWidth->setValue(FSeries->ArrowWidth());
  SEArrowHeight->setValue(FSeries->ArrowHeight());
  SBPercent->setValue(FSeries->ArrowPercent());
  LPercent->setText(QString::number(FSeries->ArrowPercent()) + QLatin1Char('%'));
  CBColorEach->setChecked(FSeries->ColorEachPoint());
  BColor->setEnabled(!FSeries->ColorEachPoint());
  BColor->LinkProperty(FSeries, QStringLiteral("SeriesColor"));
  BColor->GetColorProc = [series = FSeries] { return series->GetSeriesColor(); };
}

void TArrowSeriesEditor::BrushClick() {
  if (FSeries) EditChartBrush(this, FSeries->Pointer()->Brush());
}

void TArrowSeriesEditor::ArrowWidthChange() {
  if (Editable()) FSeries->SetArrowWidth(SEArrowWidth->value());
}

void TArrowSeriesEditor::ArrowHeightChange() {
  if (Editable()) FSeries->SetArrowHeight(SEArrowHeight->value());
}

void TArrowSeriesEditor::PercentChange() {
  LPercent->setText(QString::number(SBPercent->value()) + QLatin1Char('%'));
  if (Editable()) FSeries->SetArrowPercent(SBPercent->value());
}

void TArrowSeriesEditor::ColorEachClick() {
  if (!Editable()) return;
  FSeries->SetColorEachPoint(CBColorEach->isChecked());
  // Each arrow takes its point's colour.
  if (CBColorEach->isChecked()) FSeries->Pointer()->SetColor(clDefault);
  BColor->setEnabled(!CBColorEach->isChecked());
}

void RegisterKivArrowEdiUnit() {
  RegisterClass(KIV_FORM_CLASS(TArrowSeriesEditor));
  RegisterEditorPage<TArrowSeries>(KIV_FORM_CLASS(TArrowSeriesEditor));
}

void UnRegisterKivArrowEdiUnit() {
  UnRegisterEditorPage<TArrowSeries>(KIV_FORM_CLASS(TArrowSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TArrowSeriesEditor));
}
