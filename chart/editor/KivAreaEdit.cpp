#include "KivAreaEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include "Numeric.h"

#include "KivBrushDialog.h"
#include "KivConst.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "KivPoEdi.h"
#include "KivFormClasses.h"
#include "KivEditorUnits.h"

TAreaSeriesEditor::TAreaSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("AreaSeriesEditor");
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  TabOptions = KivAddSheet(PageControl1, "TabOptions", "Options");
  TabStack = KivAddSheet(PageControl1, "TabStack", "Stack");

  GBArea = KivNamed(new QGroupBox("Area:", TabOptions), "GBArea");
  CBStairs = KivCheckBox(GBArea, "CBStairs", "&Stairs");
  CBInvStairs = KivCheckBox(GBArea, "CBInvStairs", "Inverted");
  auto* area = new QVBoxLayout(GBArea);
  area->addWidget(CBStairs);
  area->addWidget(CBInvStairs);
  BAreaLinesPen = KivNamed(new TButtonPen(TabOptions), "BAreaLinesPen");
  BAreaLinesPen->setText("Area &Lines...");
  BAreaLinePen = KivNamed(new TButtonPen(TabOptions), "BAreaLinePen");
  BAreaLinePen->setText("&Border...");
  BPattern = KivNamed(new QPushButton("&Pattern...", TabOptions), "BPattern");
  BTop = KivNamed(new QPushButton("&Top...", TabOptions), "BTop");
  ETransparency = KivSpinEdit(TabOptions, "ETransparency", 0, 100);
  auto* lTransp = KivBuddyLabel(TabOptions, "LTransparency", "Tra&nsparency:", ETransparency);
  CBDark3D = KivCheckBox(TabOptions, "CBDark3D", "&Dark 3D");
  CBColorEach = KivCheckBox(TabOptions, "CBColorEach", "Color &Each");
  BColor = KivNamed(new TButtonColor(TabOptions), "BColor");
  BColor->setText("&Color...");
  CBTreatNulls = KivNamed(new TComboFlat(TabOptions), "CBTreatNulls");
  for (const char* s : {"Dont Paint", "Skip", "Ignore"}) CBTreatNulls->Add(QString::fromLatin1(s));
  auto* lNulls = KivBuddyLabel(TabOptions, "LTreatNulls", "Treat n&ulls:", CBTreatNulls);
  auto* options = new QGridLayout(TabOptions);
  options->addWidget(GBArea, 0, 0, 2, 1);
  options->addWidget(CBDark3D, 2, 0);
  options->addWidget(CBColorEach, 3, 0);
  options->addWidget(BColor, 0, 1);
  options->addWidget(BPattern, 1, 1);
  options->addWidget(BTop, 2, 1);
  options->addWidget(BAreaLinesPen, 3, 1);
  options->addWidget(BAreaLinePen, 4, 1);
  options->addWidget(lTransp, 0, 2);
  options->addWidget(ETransparency, 0, 3);
  options->addWidget(lNulls, 1, 2);
  options->addWidget(CBTreatNulls, 1, 3);
  options->setRowStretch(5, 1);

  RGMultiArea = KivRadioGroup(TabStack, "RGMultiArea", "&Multiple Areas:", MultiAreaButtons,
                              {"None", "Stacked", "Stacked 100%"});
  CBUseOrigin = KivCheckBox(TabStack, "CBUseOrigin", "&Use Origin");
  SEOrigin = KivSpinEdit(TabStack, "SEOrigin", -30000, 30000);
  auto* lOrigin = KivBuddyLabel(TabStack, "LOrigin", "&Origin:", SEOrigin);
  SEStackGroup = KivSpinEdit(TabStack, "SEStackGroup", 0, 100);
  LStackGroup = KivBuddyLabel(TabStack, "LStackGroup", "Stack &Group:", SEStackGroup);
  auto* stack = new QGridLayout(TabStack);
  stack->addWidget(RGMultiArea, 0, 0, 3, 1);
  stack->addWidget(CBUseOrigin, 0, 1);
  stack->addWidget(lOrigin, 1, 1);
  stack->addWidget(SEOrigin, 1, 2);
  stack->addWidget(LStackGroup, 2, 1);
  stack->addWidget(SEStackGroup, 2, 2);
  stack->setRowStretch(3, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl1);
  resize(420, 220);

  connect(CBStairs, &QCheckBox::clicked, this, [this] { StairsClick(); });
  connect(CBInvStairs, &QCheckBox::clicked, this, [this] { InvStairsClick(); });
  connect(BPattern, &QPushButton::clicked, this, [this] { PatternClick(); });
  connect(BTop, &QPushButton::clicked, this, [this] { TopClick(); });
  connect(ETransparency, &QSpinBox::valueChanged, this, [this] { TransparencyChange(); });
  connect(CBDark3D, &QCheckBox::clicked, this, [this] { Dark3DClick(); });
  connect(CBColorEach, &QCheckBox::clicked, this, [this] { ColorEachClick(); });
  connect(CBTreatNulls, &QComboBox::activated, this, [this] { TreatNullsChange(); });
  connect(MultiAreaButtons, &QButtonGroup::idClicked, this, [this] { MultiAreaClick(); });
  connect(CBUseOrigin, &QCheckBox::clicked, this, [this] { UseOriginClick(); });
  connect(SEOrigin, &QSpinBox::valueChanged, this, [this] { OriginChange(); });
  connect(SEStackGroup, &QSpinBox::valueChanged, this, [this] { StackGroupChange(); });
}

TAreaSeriesEditor::~TAreaSeriesEditor() {
  TFormKivSeries::FreeSeriesForm(FGradientForm);
  TFormKivSeries::FreeSeriesForm(FPointerForm);
}

void TAreaSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  CBStairs->setChecked(FSeries->Stairs());
  CBInvStairs->setChecked(FSeries->InvertedStairs());
  CBInvStairs->setEnabled(FSeries->Stairs());
  BAreaLinesPen->LinkPen(FSeries->AreaLinesPen());
  BAreaLinePen->LinkPen(FSeries->LinePen());
  ETransparency->setValue(FSeries->Transparency());
  CBDark3D->setChecked(FSeries->Dark3D());
  CBColorEach->setChecked(FSeries->ColorEachPoint());
  BColor->setEnabled(!FSeries->ColorEachPoint());
  BColor->LinkProperty(FSeries, QStringLiteral("SeriesColor"));
  BColor->GetColorProc = [series = FSeries] {
    return series->AreaColor() == clDefault ? series->GetSeriesColor() : series->AreaColor();
  };
  CBTreatNulls->setCurrentIndex(FSeries->TreatNulls());
  MultiAreaButtons->button(FSeries->MultiArea())->setChecked(true);
  CBUseOrigin->setChecked(FSeries->UseYOrigin());
  SEOrigin->setValue(static_cast<int>(Round(FSeries->YOrigin())));
  SEStackGroup->setValue(FSeries->StackGroup());
  CheckStackControls();
  if (!FPointerForm) FPointerForm = KivInsertPointerForm(this, FSeries->Pointer(), KivMsg_GalleryPoint);
  if (!FGradientForm) {
    auto* gradient = static_cast<TKivGradientEditor*>(TFormKivSeries::InsertSeriesForm(
        this, [](QWidget* owner) -> QWidget* { return new TKivGradientEditor(owner, nullptr); }, 2, KivMsg_Gradient,
        FSeries->Gradient()));
    gradient->PanelButtons->hide();
    FGradientForm = gradient;
  }
}

void TAreaSeriesEditor::CheckStackControls() {
  const bool stacked = FSeries && FSeries->MultiArea() != maNone;
  LStackGroup->setEnabled(stacked);
  SEStackGroup->setEnabled(stacked);
  SEOrigin->setEnabled(CBUseOrigin->isChecked());
}

void TAreaSeriesEditor::StairsClick() {
  if (Editable()) FSeries->SetStairs(CBStairs->isChecked());
  CBInvStairs->setEnabled(CBStairs->isChecked());
}

void TAreaSeriesEditor::InvStairsClick() {
  if (Editable()) FSeries->SetInvertedStairs(CBInvStairs->isChecked());
}

void TAreaSeriesEditor::PatternClick() {
  if (FSeries) EditChartBrush(this, FSeries->AreaChartBrush());
}

void TAreaSeriesEditor::TopClick() {
  if (FSeries) EditChartBrush(this, FSeries->Brush());
}

void TAreaSeriesEditor::TransparencyChange() {
  if (FSeries && EditBoxWrites()) FSeries->SetTransparency(ETransparency->value());
}

void TAreaSeriesEditor::Dark3DClick() {
  if (Editable()) FSeries->SetDark3D(CBDark3D->isChecked());
}

void TAreaSeriesEditor::ColorEachClick() {
  if (Editable()) FSeries->SetColorEachPoint(CBColorEach->isChecked());
  BColor->setEnabled(!CBColorEach->isChecked());
}

void TAreaSeriesEditor::TreatNullsChange() {
  if (Editable()) FSeries->SetTreatNulls(TTreatNullsStyle(CBTreatNulls->currentIndex()));
}

void TAreaSeriesEditor::MultiAreaClick() {
  if (Editable()) FSeries->SetMultiArea(TMultiArea(MultiAreaButtons->checkedId()));
  CheckStackControls();
}

void TAreaSeriesEditor::UseOriginClick() {
  if (Editable()) FSeries->SetUseYOrigin(CBUseOrigin->isChecked());
  CheckStackControls();
}

void TAreaSeriesEditor::OriginChange() {
  if (FSeries && EditBoxWrites()) FSeries->SetYOrigin(SEOrigin->value());
}

void TAreaSeriesEditor::StackGroupChange() {
  if (FSeries && EditBoxWrites()) FSeries->SetStackGroup(SEStackGroup->value());
}

void RegisterKivAreaEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TAreaSeriesEditor));
  RegisterEditorPage<TAreaSeries>(KIV_FORM_CLASS(TAreaSeriesEditor));
}

void UnRegisterKivAreaEditUnit() {
  UnRegisterEditorPage<TAreaSeries>(KIV_FORM_CLASS(TAreaSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TAreaSeriesEditor));
}
