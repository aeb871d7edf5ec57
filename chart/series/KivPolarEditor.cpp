#include "KivPolarEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "FloatText.h"
#include "KivBrushDialog.h"
#include "KivCircledEdit.h"
#include "KivConst.h"
#include "KivFontEditor.h"
#include "KivPenDialog.h"
#include "KivPoEdi.h"
#include "KivFormClasses.h"
#include "KivSeriesUnits.h"

namespace {
// The number typed into edit; false while the text is not (yet) one.
bool TypedNumber(const QLineEdit* edit, double& value) {
  const QString text = edit->text().trimmed();
  return !text.isEmpty() && TryStrToFloat(text.toStdString(), value);
}

QString FloatText(double value) {
  return QString::fromStdString(FloatToStr(value));
}
}  // namespace

TPolarSeriesEditor::TPolarSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("PolarSeriesEditor");
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  TabOptions = KivAddSheet(PageControl1, "TabOptions", "Options");
  TabLabels = KivAddSheet(PageControl1, "TabLabels", "Labels");
  TabFont = KivAddSheet(PageControl1, "TabFont", "Font");

  BPen = KivNamed(new TButtonPen(TabOptions), "BPen");
  BPen->setText("&Pen...");
  BBrush = KivNamed(new QPushButton("Pattern...", TabOptions), "BBrush");
  BColor = KivNamed(new TButtonColor(TabOptions), "BColor");
  BColor->setText("Color...");
  SEAngleInc = KivNamed(new QLineEdit(TabOptions), "SEAngleInc");
  SERadiusInc = KivNamed(new QLineEdit(TabOptions), "SERadiusInc");
  CBColorEach = KivCheckBox(TabOptions, "CBColorEach", "Color Each");
  BPiePen = KivNamed(new TButtonPen(TabOptions), "BPiePen");
  BPiePen->setText("&Circle...");
  Edit1 = KivSpinEdit(TabOptions, "Edit1", "UDTransp", 0, 100, 5);
  UDTransp = Edit1;
  CBClose = KivCheckBox(TabOptions, "CBClose", "C&lose Circle");
  CBClose->setChecked(true);
  CBNulls = KivComboFlat(TabOptions, "CBNulls", {"Dont Paint", "Skip", "Ignore"});
  auto* options = new QGridLayout(TabOptions);
  options->addWidget(BPen, 0, 0);
  options->addWidget(BBrush, 1, 0);
  options->addWidget(BColor, 2, 0);
  options->addWidget(BPiePen, 3, 0);
  LAngleInc = KivAddBuddyRow(options, 0, 1, "LAngleInc", "Angle &Increment:", SEAngleInc);
  Label8 = KivAddBuddyRow(options, 1, 1, "Label8", "Radius Increment:", SERadiusInc);
  Label1 = KivAddBuddyRow(options, 2, 1, "Label1", "&Transparency:", Edit1);
  Label3 = KivAddBuddyRow(options, 3, 1, "Label3", "Treat &nulls:", CBNulls);
  options->addWidget(CBColorEach, 4, 0);
  options->addWidget(CBClose, 4, 1, 1, 2);
  options->setRowStretch(5, 1);

  CBAngleLabels = KivCheckBox(TabLabels, "CBAngleLabels", "&Visible");
  CBLabelsRot = KivCheckBox(TabLabels, "CBLabelsRot", "R&otated");
  CBClockWise = KivCheckBox(TabLabels, "CBClockWise", "ClockWise");
  CBInside = KivCheckBox(TabLabels, "CBInside", "I&nside");
  EMargin = KivSpinEdit(TabLabels, "EMargin", "UDMargin", -200, 200);
  UDMargin = EMargin;
  auto* labels = new QGridLayout(TabLabels);
  labels->addWidget(CBAngleLabels, 0, 0);
  labels->addWidget(CBLabelsRot, 1, 0);
  labels->addWidget(CBClockWise, 2, 0);
  labels->addWidget(CBInside, 3, 0);
  Label2 = KivAddBuddyRow(labels, 4, 0, "Label2", "&Margin %:", EMargin);
  labels->setRowStretch(5, 1);

  FontEditor = InsertKivFontEditor(TabFont);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1);
  Timer1->setSingleShot(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl1);
  PageControl1->setCurrentWidget(TabOptions);
  resize(380, 200);

  connect(BBrush, &QPushButton::clicked, this, [this] { BrushClick(); });
  connect(SEAngleInc, &QLineEdit::textEdited, this, [this] { AngleIncChange(); });
  connect(SERadiusInc, &QLineEdit::textEdited, this, [this] { RadiusIncChange(); });
  connect(CBColorEach, &QCheckBox::clicked, this, [this] { ColorEachClick(); });
  connect(UDTransp, &QSpinBox::valueChanged, this, [this] { TranspChange(); });
  connect(CBClose, &QCheckBox::clicked, this, [this] { CloseClick(); });
  connect(CBNulls, &QComboBox::activated, this, [this] { NullsChange(); });
  connect(CBAngleLabels, &QCheckBox::clicked, this, [this] { AngleLabelsClick(); });
  connect(CBLabelsRot, &QCheckBox::clicked, this, [this] { LabelsRotClick(); });
  connect(CBClockWise, &QCheckBox::clicked, this, [this] { ClockWiseClick(); });
  connect(CBInside, &QCheckBox::clicked, this, [this] { InsideClick(); });
  connect(UDMargin, &QSpinBox::valueChanged, this, [this] { MarginChange(); });
  connect(Timer1, &QTimer::timeout, this, [this] {
    Timer1->stop();
    HideAngleInc();
  });
}

TPolarSeriesEditor::~TPolarSeriesEditor() {
  TFormKivSeries::FreeSeriesForm(FPointerForm);
  TFormKivSeries::FreeSeriesForm(FCircledForm);
}

void TPolarSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  CBAngleLabels->setChecked(FSeries->CircleLabels());
  CBLabelsRot->setChecked(FSeries->CircleLabelsRotated());
  CBClockWise->setChecked(FSeries->ClockWiseLabels());
  CBInside->setChecked(FSeries->CircleLabelsInside());
  CBClose->setChecked(FSeries->CloseCircle());
  CBColorEach->setChecked(FSeries->ColorEachPoint());
  SEAngleInc->setText(FloatText(FSeries->AngleIncrement()));
  SERadiusInc->setText(FloatText(FSeries->RadiusIncrement()));
  UDTransp->setValue(FSeries->Transparency());
  UDMargin->setValue(FSeries->LabelsMargin());
  CBNulls->setCurrentIndex(FSeries->TreatNulls());
  BPen->LinkPen(FSeries->Pen());
  BPiePen->LinkPen(FSeries->CirclePen());
  FontEditor->RefreshControls(FSeries->CircleLabelsFont());
  BColor->LinkProperty(FSeries, QStringLiteral("SeriesColor"));
  BColor->GetColorProc = [series = FSeries] { return series->GetSeriesColor(); };
  EnableLabelBoxes();
  if (!FCircledForm) FCircledForm = TCircledSeriesEditor::CreateForm(this, FSeries);
  if (!FPointerForm) FPointerForm = KivInsertPointerForm(this, FSeries->Pointer(), KivMsg_GalleryPoint);
  Timer1->start();
}

void TPolarSeriesEditor::HideAngleInc() {
  const bool freeAngles = FSeries && FSeries->Is<TPolarSeries>();
  ShowControls(freeAngles, {LAngleInc, SEAngleInc});
}

void TPolarSeriesEditor::EnableLabelBoxes() {
  // "Inside" places the labels whether or not they show; it stays editable.
  const bool visible = CBAngleLabels->isChecked();
  CBLabelsRot->setEnabled(visible);
  CBClockWise->setEnabled(visible);
}

void TPolarSeriesEditor::BrushClick() {
  if (FSeries) EditChartBrush(this, FSeries->Brush());
}

// The numbers also change while the page fills or lies hidden: only a page on show writes them.
void TPolarSeriesEditor::AngleIncChange() {
  double value = 0;
  if (Editable() && isVisible() && TypedNumber(SEAngleInc, value)) FSeries->SetAngleIncrement(value);
}

void TPolarSeriesEditor::RadiusIncChange() {
  double value = 0;
  if (Editable() && isVisible() && TypedNumber(SERadiusInc, value)) FSeries->SetRadiusIncrement(value);
}

void TPolarSeriesEditor::ColorEachClick() {
  if (Editable()) FSeries->SetColorEachPoint(CBColorEach->isChecked());
}

void TPolarSeriesEditor::TranspChange() {
  if (Editable() && isVisible()) FSeries->SetTransparency(UDTransp->value());
}

void TPolarSeriesEditor::CloseClick() {
  if (Editable()) FSeries->SetCloseCircle(CBClose->isChecked());
}

void TPolarSeriesEditor::NullsChange() {
  if (Editable()) FSeries->SetTreatNulls(TTreatNullsStyle(CBNulls->currentIndex()));
}

void TPolarSeriesEditor::AngleLabelsClick() {
  if (Editable()) FSeries->SetCircleLabels(CBAngleLabels->isChecked());
  EnableLabelBoxes();
}

void TPolarSeriesEditor::LabelsRotClick() {
  if (Editable()) FSeries->SetCircleLabelsRotated(CBLabelsRot->isChecked());
}

void TPolarSeriesEditor::ClockWiseClick() {
  if (Editable()) FSeries->SetClockWiseLabels(CBClockWise->isChecked());
}

void TPolarSeriesEditor::InsideClick() {
  if (Editable()) FSeries->SetCircleLabelsInside(CBInside->isChecked());
}

void TPolarSeriesEditor::MarginChange() {
  if (Editable() && isVisible()) FSeries->SetLabelsMargin(UDMargin->value());
}

void RegisterKivPolarEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TPolarSeriesEditor));
  RegisterEditorPage<TCustomPolarSeries>(KIV_FORM_CLASS(TPolarSeriesEditor));
}

void UnRegisterKivPolarEditorUnit() {
  UnRegisterEditorPage<TCustomPolarSeries>(KIV_FORM_CLASS(TPolarSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TPolarSeriesEditor));
}
