#include "KivCustEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include "KivBrushDialog.h"
#include "KivConst.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "KivPoEdi.h"
#include "KivShadowEditor.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"
#include "KivFormClasses.h"
#include "KivEditorUnits.h"

void KivEditSeriesShadow(QWidget* owner, TKivShadow* shadow) {
  std::unique_ptr<TKivShadowEditor> form(KivCreateForm<TKivShadowEditor>(owner));
  form->RefreshControls(shadow);
  ShowControls(false, {form->CBSmooth, form->ETransp});
  if (QWidget* label = form->findChild<QWidget*>(QStringLiteral("Label3"))) label->hide();
  KivTranslateControl(form.get());
  ui::ShowModal(form.get());
}

TCustomSeriesEditor::TCustomSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("CustomSeriesEditor");
  CBColorEach = KivCheckBox(this, "CBColorEach", "Color &Each");
  BLinePen = KivNamed(new TButtonPen(this), "BLinePen");
  BLinePen->setText("&Border...");
  BColor = KivNamed(new TButtonColor(this), "BColor");
  BColor->setText("&Color...");
  CBStack = KivNamed(new TComboFlat(this), "CBStack");
  for (const char* s : {"None", "Overlap", "Stack", "Stack 100%"}) CBStack->Add(QString::fromLatin1(s));
  auto* lStack = KivBuddyLabel(this, "LStack", "S&tack:", CBStack);
  CBClickable = KivCheckBox(this, "CBClickable", "Clic&kable");
  CBColorEachLine = KivCheckBox(this, "CBColorEachLine", "Color Each line");
  GBLineMode = KivNamed(new QGroupBox("Line Mode:", this), "GBLineMode");
  CBStairs = KivCheckBox(GBLineMode, "CBStairs", "&Stairs");
  CBInvStairs = KivCheckBox(GBLineMode, "CBInvStairs", "&Inverted");
  auto* mode = new QHBoxLayout(GBLineMode);
  mode->addWidget(CBStairs);
  mode->addWidget(CBInvStairs);
  CBDark3D = KivCheckBox(this, "CBDark3D", "&Dark 3D");
  SEHeight3D = KivSpinEdit(this, "SEHeight3D", 0, 100);
  LHeight3D = KivBuddyLabel(this, "LHeight3D", "&Height 3D:", SEHeight3D);
  BOutLine = KivNamed(new TButtonPen(this), "BOutLine");
  BOutLine->setText("&Outline...");
  BGradient = KivNamed(new TButtonGradient(this), "BGradient");
  BGradient->setText("&Gradient...");
  CBTreatNulls = KivNamed(new TComboFlat(this), "CBTreatNulls");
  for (const char* s : {"Dont Paint", "Skip", "Ignore"}) CBTreatNulls->Add(QString::fromLatin1(s));
  auto* lNulls = KivBuddyLabel(this, "LTreatNulls", "Treat &nulls:", CBTreatNulls);
  TBTransparency = KivNamed(new QSlider(Qt::Horizontal, this), "TBTransparency");
  TBTransparency->setRange(0, 100);
  LTransparency = KivBuddyLabel(this, "LTransparency", "&Transparency:", TBTransparency);
  BPattern = KivNamed(new QPushButton("&Pattern...", this), "BPattern");
  BShadow = KivNamed(new QPushButton("S&hadow...", this), "BShadow");

  auto* grid = new QGridLayout(this);
  grid->addWidget(BLinePen, 0, 0);
  grid->addWidget(BColor, 1, 0);
  grid->addWidget(BPattern, 2, 0);
  grid->addWidget(BOutLine, 3, 0);
  grid->addWidget(BGradient, 4, 0);
  grid->addWidget(BShadow, 5, 0);
  grid->addWidget(CBColorEach, 0, 1);
  grid->addWidget(CBColorEachLine, 1, 1);
  grid->addWidget(CBClickable, 2, 1);
  grid->addWidget(CBDark3D, 3, 1);
  grid->addWidget(LHeight3D, 4, 1);
  grid->addWidget(SEHeight3D, 4, 2);
  grid->addWidget(lStack, 0, 2);
  grid->addWidget(CBStack, 0, 3);
  grid->addWidget(lNulls, 1, 2);
  grid->addWidget(CBTreatNulls, 1, 3);
  grid->addWidget(GBLineMode, 2, 2, 2, 2);
  grid->addWidget(LTransparency, 5, 1);
  grid->addWidget(TBTransparency, 5, 2, 1, 2);
  grid->setRowStretch(6, 1);
  resize(420, 200);

  connect(CBColorEach, &QCheckBox::clicked, this, [this] { ColorEachClick(); });
  BLinePen->OnClick = [this](TKivButton*) { BColor->update(); };
  BColor->OnClick = [this](TKivButton*) { BLinePen->update(); };
  connect(CBStack, &QComboBox::activated, this, [this] { StackChange(); });
  connect(CBClickable, &QCheckBox::clicked, this, [this] { ClickableClick(); });
  connect(CBColorEachLine, &QCheckBox::clicked, this, [this] { ColorEachLineClick(); });
  connect(CBStairs, &QCheckBox::clicked, this, [this] { StairsClick(); });
  connect(CBInvStairs, &QCheckBox::clicked, this, [this] { InvStairsClick(); });
  connect(CBDark3D, &QCheckBox::clicked, this, [this] { Dark3DClick(); });
  connect(SEHeight3D, &QSpinBox::valueChanged, this, [this] { Height3DChange(); });
  connect(CBTreatNulls, &QComboBox::activated, this, [this] { TreatNullsChange(); });
  connect(TBTransparency, &QSlider::valueChanged, this, [this] { TransparencyChange(); });
  connect(BPattern, &QPushButton::clicked, this, [this] { PatternClick(); });
  connect(BShadow, &QPushButton::clicked, this, [this] { ShadowClick(); });
}

TCustomSeriesEditor::~TCustomSeriesEditor() { TFormKivSeries::FreeSeriesForm(FPointerForm); }

TSeriesPointerEditor* TCustomSeriesEditor::PointerForm() const {
  return static_cast<TSeriesPointerEditor*>(FPointerForm.data());
}

void TCustomSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  CBColorEach->setChecked(FSeries->ColorEachPoint());
  BLinePen->LinkPen(FSeries->LinePen());
  BColor->LinkProperty(FSeries, QStringLiteral("SeriesColor"));
  BColor->GetColorProc = [series = FSeries] { return series->GetSeriesColor(); };
  CBStack->setCurrentIndex(FSeries->Stacked());
  CBClickable->setChecked(FSeries->ClickableLine());
  CBColorEachLine->setChecked(FSeries->ColorEachLine());
  CBStairs->setChecked(FSeries->Stairs());
  CBInvStairs->setChecked(FSeries->InvertedStairs());
  CBInvStairs->setEnabled(FSeries->Stairs());
  CBDark3D->setChecked(FSeries->Dark3D());
  SEHeight3D->setValue(FSeries->LineHeight());
  BOutLine->LinkPen(FSeries->OutLine());
  BGradient->LinkGradient(FSeries->Gradient());
  CBTreatNulls->setCurrentIndex(FSeries->TreatNulls());
  TBTransparency->setValue(FSeries->Transparency());
  const bool line = FSeries->Is<TLineSeries>();
  ShowControls(line, {BPattern, BOutLine, GBLineMode, CBDark3D, LHeight3D, SEHeight3D, BGradient, TBTransparency});
  if (!FPointerForm) FPointerForm = KivInsertPointerForm(this, FSeries->Pointer(), KivMsg_GalleryPoint);
}

void TCustomSeriesEditor::ColorEachClick() {
  if (Editable()) FSeries->SetColorEachPoint(CBColorEach->isChecked());
}

void TCustomSeriesEditor::StackChange() {
  if (Editable()) FSeries->SetStacked(TCustomSeriesStack(CBStack->currentIndex()));
}

void TCustomSeriesEditor::ClickableClick() {
  // Only the mouse reads it: stored without a repaint.
  if (!Editable()) return;
  bool unbound = false;
  TCustomAxisPanel* chart = FSeries->ParentChart();
  const auto quiet = sysutils::ScopedAssign(chart ? chart->AutoInvalidate : unbound, false);
  FSeries->SetClickableLine(CBClickable->isChecked());
}

void TCustomSeriesEditor::ColorEachLineClick() {
  if (Editable()) FSeries->SetColorEachLine(CBColorEachLine->isChecked());
}

void TCustomSeriesEditor::StairsClick() {
  if (Editable()) FSeries->SetStairs(CBStairs->isChecked());
  CBInvStairs->setEnabled(CBStairs->isChecked());
}

void TCustomSeriesEditor::InvStairsClick() {
  if (Editable()) FSeries->SetInvertedStairs(CBInvStairs->isChecked());
}

void TCustomSeriesEditor::Dark3DClick() {
  if (Editable()) FSeries->SetDark3D(CBDark3D->isChecked());
}

void TCustomSeriesEditor::Height3DChange() {
  if (FSeries && EditBoxWrites()) FSeries->SetLineHeight(SEHeight3D->value());
}

void TCustomSeriesEditor::TreatNullsChange() {
  if (Editable()) FSeries->SetTreatNulls(TTreatNullsStyle(CBTreatNulls->currentIndex()));
}

void TCustomSeriesEditor::TransparencyChange() {
  if (Editable()) FSeries->SetTransparency(TBTransparency->value());
}

void TCustomSeriesEditor::PatternClick() {
  if (FSeries) EditChartBrush(this, FSeries->Brush());
}

void TCustomSeriesEditor::ShadowClick() {
  if (FSeries) KivEditSeriesShadow(this, FSeries->Shadow());
}

void RegisterKivCustEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TCustomSeriesEditor));
  RegisterEditorPage<TLineSeries>(KIV_FORM_CLASS(TCustomSeriesEditor));
}

void UnRegisterKivCustEditUnit() {
  UnRegisterEditorPage<TLineSeries>(KIV_FORM_CLASS(TCustomSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TCustomSeriesEditor));
}
