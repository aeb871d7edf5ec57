#include "KivFLineEdi.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include "KivFormClasses.h"
#include "KivEditorUnits.h"
#include "KivFormTagged.h"

TFastLineSeriesEditor::TFastLineSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("FastLineSeriesEditor");
  ShowControls(false, {BOK, BCancel});
  CBDrawAll = KivCheckBox(this, "CBDrawAll", "Draw &All");
  GBLineMode = KivNamed(new QGroupBox("Line Mode:", this), "GBLineMode");
  CBStairs = KivCheckBox(GBLineMode, "CBStairs", "&Stairs");
  CBInvertedStairs = KivCheckBox(GBLineMode, "CBInvertedStairs", "&Inverted");
  auto* mode = new QHBoxLayout(GBLineMode);
  mode->addWidget(CBStairs);
  mode->addWidget(CBInvertedStairs);
  CBNulls = KivNamed(new TComboFlat(this), "CBNulls");
  for (const char* s : {"Dont Paint", "Skip", "Ignore"}) CBNulls->Add(QString::fromLatin1(s));
  CBNulls->setCurrentIndex(tnIgnore);
  auto* lNulls = KivBuddyLabel(this, "LNulls", "&Treat Nulls:", CBNulls);
  auto* grid = static_cast<QGridLayout*>(layout());
  const int row = grid->rowCount();
  grid->addWidget(CBDrawAll, row, 0);
  grid->addWidget(GBLineMode, row, 1, 1, 2);
  grid->addWidget(lNulls, row + 1, 0);
  grid->addWidget(CBNulls, row + 1, 1, 1, 2);
  resize(300, 320);

  BColor->OnClick = [this](TKivButton*) { PenColorClick(); };
  connect(CBDrawAll, &QCheckBox::clicked, this, [this] { DrawAllClick(); });
  connect(CBStairs, &QCheckBox::clicked, this, [this] { StairsClick(); });
  connect(CBInvertedStairs, &QCheckBox::clicked, this, [this] { InvertedStairsClick(); });
  connect(CBNulls, &QComboBox::activated, this, [this] { NullsChange(); });
}

void TFastLineSeriesEditor::showEvent(QShowEvent* event) {
  FSeries = Edited();
  if (FSeries) ThePen = FSeries->LinePen();
  TPenDialog::showEvent(event);
  if (!event->spontaneous()) SeriesShow();
}

void TFastLineSeriesEditor::SeriesShow() {
  FSeries = Edited();
  if (!FSeries) return;
  if (ThePen != FSeries->LinePen()) {
    ThePen = FSeries->LinePen();
    FormShow();
  }
  FLoading = true;
  CBDrawAll->setChecked(FSeries->DrawAllPoints());
  CBStairs->setChecked(FSeries->Stairs());
  CBInvertedStairs->setChecked(FSeries->InvertedStairs());
  CBInvertedStairs->setEnabled(FSeries->Stairs());
  CBNulls->setCurrentIndex(FSeries->TreatNulls());
  FLoading = false;
}

void TFastLineSeriesEditor::PenColorClick() {
  BColorClick();
  if (FSeries) FSeries->SetSeriesColor(FSeries->LinePen()->Color());
  LBStyle->viewport()->update();
}

void TFastLineSeriesEditor::DrawAllClick() {
  if (Editable()) FSeries->SetDrawAllPoints(CBDrawAll->isChecked());
}

void TFastLineSeriesEditor::StairsClick() {
  if (Editable()) FSeries->SetStairs(CBStairs->isChecked());
  CBInvertedStairs->setEnabled(CBStairs->isChecked());
}

void TFastLineSeriesEditor::InvertedStairsClick() {
  if (Editable()) FSeries->SetInvertedStairs(CBInvertedStairs->isChecked());
}

void TFastLineSeriesEditor::NullsChange() {
  if (!Editable()) return;
  const auto choice = TTreatNullsStyle(CBNulls->currentIndex());
  FSeries->SetIgnoreNulls(choice == tnIgnore);
  FSeries->SetTreatNulls(choice);
}

void RegisterKivFLineEdiUnit() {
  RegisterClass(KIV_FORM_CLASS(TFastLineSeriesEditor));
  RegisterEditorPage<TFastLineSeries>(KIV_FORM_CLASS(TFastLineSeriesEditor));
}

void UnRegisterKivFLineEdiUnit() {
  UnRegisterEditorPage<TFastLineSeries>(KIV_FORM_CLASS(TFastLineSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TFastLineSeriesEditor));
}
