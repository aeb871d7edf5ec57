#include "KivEdiPane.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "KivBackImageEditor.h"
#include "KivEditorForms.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "KivShadowEditor.h"
#include "ScopeGuard.h"

namespace {

TComboFlat* BevelCombo(QWidget* parent, const char* name) {
  auto* combo = KivNamed(new TComboFlat(parent), name);
  for (const char* s : {"None", "Lowered", "Raised"}) combo->Add(QString::fromLatin1(s));
  return combo;
}

}  // namespace

TFormKivPanel::TFormKivPanel(QWidget* owner, TCustomKivPanelExtended* panel) : QDialog(owner), FPanel(panel) {
  setObjectName("FormKivPanel");
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  KivShowAllTabs(PageControl1);

  TabColor = KivAddSheet(PageControl1, "TabColor", "Color");
  BPanelColor = KivNamed(new TButtonColor(TabColor), "BPanelColor");
  BPanelColor->setText("&Color...");
  KivRoomForSample(BPanelColor);
  CBDefault = KivCheckBox(TabColor, "CBDefault", "&Default");
  CBImageInside = KivCheckBox(TabColor, "CBImageInside", "Back Image I&nside");
  auto* color = new QGridLayout(TabColor);
  color->addWidget(BPanelColor, 0, 0);
  color->addWidget(CBDefault, 0, 1);
  color->addWidget(CBImageInside, 1, 0, 1, 2);
  color->setRowStretch(2, 1);
  color->setColumnStretch(2, 1);

  TabBorders = KivAddSheet(PageControl1, "TabBorders", "Borders");
  SEPanelBor = KivSpinEdit(TabBorders, "SEPanelBor", 0, 100);
  SEPanelWi = KivSpinEdit(TabBorders, "SEPanelWi", 1, 100);
  SERound = KivSpinEdit(TabBorders, "SERound", 0, 10000);
  CBBevelIn = BevelCombo(TabBorders, "CBBevelIn");
  CBBevelOut = BevelCombo(TabBorders, "CBBevelOut");
  BBorder = KivNamed(new TButtonPen(TabBorders), "BBorder");
  BBorder->setText("&Border...");
  KivRoomForSample(BBorder);
  auto* borders = new QGridLayout(TabBorders);
  KivAddBuddyRow(borders, 0, 0, "LSeparation", "&Separation:", SEPanelBor);
  KivAddBuddyRow(borders, 1, 0, "LWidth", "Widt&h:", SEPanelWi);
  KivAddBuddyRow(borders, 2, 0, "LRound", "&Round border:", SERound);
  KivAddBuddyRow(borders, 0, 2, "LBevelIn", "Bevel &inner:", CBBevelIn);
  KivAddBuddyRow(borders, 1, 2, "LBevelOut", "Bevel &outer:", CBBevelOut);
  borders->addWidget(BBorder, 2, 2, 1, 2);
  borders->setRowStretch(3, 1);
  borders->setColumnStretch(4, 1);

  TabMargins = KivAddSheet(PageControl1, "TabMargins", "Margins");
  SETopMa = KivSpinEdit(TabMargins, "SETopMa", 0, 100, 5);
  SELeftMa = KivSpinEdit(TabMargins, "SELeftMa", 0, 100, 5);
  SEBotMa = KivSpinEdit(TabMargins, "SEBotMa", 0, 100, 5);
  SERightMa = KivSpinEdit(TabMargins, "SERightMa", 0, 100, 5);
  CBUnits = KivNamed(new TComboFlat(TabMargins), "CBUnits");
  for (const char* s : {"Percent", "Pixels"}) CBUnits->Add(QString::fromLatin1(s));
  // The four edits sit where the margins are: top above, left and right beside, bottom below.
  auto* sides = new QGridLayout;
  for (QSpinBox* edit : {SETopMa, SELeftMa, SEBotMa, SERightMa})
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-00000")) + 30);
  sides->addWidget(SETopMa, 0, 1);
  sides->addWidget(SELeftMa, 1, 0);
  sides->addWidget(SERightMa, 1, 2);
  sides->addWidget(SEBotMa, 2, 1);
  auto* units = new QHBoxLayout;
  units->addWidget(KivBuddyLabel(TabMargins, "LUnits", "&Units:", CBUnits));
  units->addWidget(CBUnits);
  units->addStretch(1);
  auto* margins = new QVBoxLayout(TabMargins);
  margins->addLayout(sides);
  margins->addLayout(units);
  margins->addStretch(1);
  sides->setColumnStretch(3, 1);

  TabGradient = KivAddSheet(PageControl1, "TabGradient", "Gradient");
  TabShadow = KivAddSheet(PageControl1, "TabShadow", "Shadow");
  TabImage = KivAddSheet(PageControl1, "TabImage", "Image");
  PageControl1->setCurrentWidget(TabColor);

  (new QVBoxLayout(this))->addWidget(PageControl1);
  resize(480, 300);

  BPanelColor->OnClick = [this](TKivButton*) { ColorClick(); };
  connect(CBDefault, &QCheckBox::clicked, this, [this] { DefaultClick(); });
  connect(CBImageInside, &QCheckBox::clicked, this, [this] { ImageInsideClick(); });
  connect(SEPanelBor, &QSpinBox::valueChanged, this, [this] { SeparationChange(); });
  connect(SEPanelWi, &QSpinBox::valueChanged, this, [this] { BevelWidthChange(); });
  connect(SERound, &QSpinBox::valueChanged, this, [this] { RoundChange(); });
  connect(CBBevelIn, &QComboBox::activated, this, [this] { BevelInChange(); });
  connect(CBBevelOut, &QComboBox::activated, this, [this] { BevelOutChange(); });
  connect(SETopMa, &QSpinBox::valueChanged, this, [this] { TopMarginChange(); });
  connect(SELeftMa, &QSpinBox::valueChanged, this, [this] { LeftMarginChange(); });
  connect(SEBotMa, &QSpinBox::valueChanged, this, [this] { BottomMarginChange(); });
  connect(SERightMa, &QSpinBox::valueChanged, this, [this] { RightMarginChange(); });
  connect(CBUnits, &QComboBox::activated, this, [this] { UnitsChange(); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageChange(); });
}

TFormKivPanel* TFormKivPanel::InsertAt(QWidget* owner, QWidget* tabSheet, TCustomKivPanelExtended* panel) {
  auto* form = new TFormKivPanel(owner ? owner : tabSheet, panel);
  AddFormTo(form, tabSheet, panel);
  // Aligned to the sheet's client area.
  auto* layout = tabSheet->layout() ? tabSheet->layout() : new QVBoxLayout(tabSheet);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(form);
  KivTranslateControl(form);
  return form;
}

void TFormKivPanel::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TFormKivPanel::FormShow() {
  if (!FPanel) return;
  Loading = true;
  BPanelColor->LinkProperty(FPanel, "Color");
  CheckDefault();
  CBImageInside->setChecked(FPanel->BackImageInside());
  SEPanelBor->setValue(FPanel->BorderWidth());
  SEPanelWi->setValue(FPanel->BevelWidth());
  SERound->setValue(FPanel->BorderRound());
  CBBevelIn->setCurrentIndex(std::min(int(FPanel->BevelInner()), 2));
  CBBevelOut->setCurrentIndex(std::min(int(FPanel->BevelOuter()), 2));
  BBorder->LinkPen(FPanel->Border());
  LoadMargins();
  if (GradientEditor) GradientEditor->RefreshGradient(FPanel->GetGradient());
  if (ShadowEditor) ShadowEditor->RefreshControls(FPanel->Shadow());
  if (ImageEditor) ImageEditor->RefreshControls(FPanel->GetBackImage());
  Loading = false;
  PageChange();
}

void TFormKivPanel::LoadMargins() {
  const bool percent = FPanel->MarginUnits() == muPercent;
  CBUnits->setCurrentIndex(percent ? 0 : 1);
  for (QSpinBox* edit : {SETopMa, SELeftMa, SEBotMa, SERightMa}) {
    if (percent)
      edit->setRange(0, 100);
    else
      edit->setRange(-2000, 2000);
  }
  SETopMa->setValue(FPanel->MarginTop());
  SELeftMa->setValue(FPanel->MarginLeft());
  SEBotMa->setValue(FPanel->MarginBottom());
  SERightMa->setValue(FPanel->MarginRight());
}

void TFormKivPanel::CheckDefault() {
  const bool isDefault = FPanel->Color() == clBtnFace;
  CBDefault->setChecked(isDefault);
  CBDefault->setEnabled(!isDefault);
}

void TFormKivPanel::PageChange() {
  if (!FPanel) return;
  QWidget* page = PageControl1->currentWidget();
  if (page == TabGradient && !GradientEditor) {
    GradientEditor = InsertKivGradientEditor(TabGradient, FPanel->GetGradient());
  } else if (page == TabShadow && !ShadowEditor) {
    ShadowEditor = InsertKivShadowEditor(TabShadow);
    ShadowEditor->RefreshControls(FPanel->Shadow());
  } else if (page == TabImage && !ImageEditor) {
    ImageEditor = InsertImageEditor(TabImage);
    ImageEditor->RefreshControls(FPanel->GetBackImage());
  }
}

void TFormKivPanel::ColorClick() {
  if (!FPanel) return;
  FPanel->Invalidate();
  CheckDefault();
}

void TFormKivPanel::DefaultClick() {
  if (!FPanel || Loading) return;
  if (CBDefault->isChecked()) {
    FPanel->SetColor(clBtnFace);
    BPanelColor->update();
  }
  CheckDefault();
}

void TFormKivPanel::ImageInsideClick() {
  if (FPanel && !Loading) FPanel->SetBackImageInside(CBImageInside->isChecked());
}

void TFormKivPanel::SeparationChange() {
  if (EditBoxWrites()) FPanel->SetBorderWidth(SEPanelBor->value());
}

void TFormKivPanel::BevelWidthChange() {
  if (EditBoxWrites()) FPanel->SetBevelWidth(SEPanelWi->value());
}

void TFormKivPanel::RoundChange() {
  if (EditBoxWrites()) FPanel->SetBorderRound(SERound->value());
}

void TFormKivPanel::BevelInChange() {
  if (!FPanel || Loading || CBBevelIn->currentIndex() < 0) return;
  const auto cut = TBevelCut(CBBevelIn->currentIndex());
  if (cut != FPanel->BevelInner()) FPanel->SetBevelInner(cut);
}

void TFormKivPanel::BevelOutChange() {
  if (!FPanel || Loading || CBBevelOut->currentIndex() < 0) return;
  const auto cut = TBevelCut(CBBevelOut->currentIndex());
  if (cut != FPanel->BevelOuter()) FPanel->SetBevelOuter(cut);
}

void TFormKivPanel::MarginChange(QSpinBox* edit, int current, int opposite,
                                 void (TCustomKivPanel::*set)(int)) {
  if (!EditBoxWrites()) return;
  const int value = edit->value();
  // In percent the two opposite margins must leave some of the panel.
  if (FPanel->MarginUnits() == muPixels || value + opposite < 100) {
    (FPanel->*set)(value);
    return;
  }
  const auto loading = sysutils::ScopedAssign(Loading, true);
  edit->setValue(current);
}

void TFormKivPanel::TopMarginChange() {
  if (FPanel)
    MarginChange(SETopMa, FPanel->MarginTop(), FPanel->MarginBottom(), &TCustomKivPanel::SetMarginTop);
}

void TFormKivPanel::LeftMarginChange() {
  if (FPanel)
    MarginChange(SELeftMa, FPanel->MarginLeft(), FPanel->MarginRight(), &TCustomKivPanel::SetMarginLeft);
}

void TFormKivPanel::BottomMarginChange() {
  if (FPanel)
    MarginChange(SEBotMa, FPanel->MarginBottom(), FPanel->MarginTop(), &TCustomKivPanel::SetMarginBottom);
}

void TFormKivPanel::RightMarginChange() {
  if (FPanel)
    MarginChange(SERightMa, FPanel->MarginRight(), FPanel->MarginLeft(), &TCustomKivPanel::SetMarginRight);
}

void TFormKivPanel::UnitsChange() {
  if (!FPanel || Loading || CBUnits->currentIndex() < 0) return;
  FPanel->SetMarginUnits(CBUnits->currentIndex() == 0 ? muPercent : muPixels);
  const auto loading = sysutils::ScopedAssign(Loading, true);
  LoadMargins();
}
