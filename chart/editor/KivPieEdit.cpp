#include "KivPieEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "FloatText.h"
#include "KivChart.h"
#include "KivCircledEdit.h"
#include "KivEdiLege.h"
#include "KivEditorForms.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "KivFormClasses.h"
#include "KivEditorUnits.h"
#include "ModalDialog.h"

TPieSeriesEditor::TPieSeriesEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("PieSeriesEditor");
  KivSetDialogForm(this);
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  TabOptions = KivAddSheet(PageControl1, "TabOptions", "Options");
  TabGroup = KivAddSheet(PageControl1, "TabGroup", "Group Slices");
  TabColors = KivAddSheet(PageControl1, "TabColors", "Colors");
  TabMarks = KivAddSheet(PageControl1, "TabMarks", "Marks");

  SEExpBig = KivSpinEdit(TabOptions, "SEExpBig", 0, 100, 5);
  CBDark3D = KivCheckBox(TabOptions, "CBDark3D", "&Dark 3D");
  CBPatterns = KivCheckBox(TabOptions, "CBPatterns", "Pa&tterns");
  BPiePen = KivNamed(new TButtonPen(TabOptions), "BPiePen");
  BPiePen->setText("&Border...");
  SEAngleSize = KivSpinEdit(TabOptions, "SEAngleSize", 1, 360, 5);
  BGradient = KivNamed(new TButtonGradient(TabOptions), "BGradient");
  BGradient->setText("3D &Gradient...");
  SEDarkPen = KivSpinEdit(TabOptions, "SEDarkPen", 0, 255, 5);
  CBMultiPie = KivNamed(new TComboFlat(TabOptions), "CBMultiPie");
  for (const char* s : {"Automatic", "Disable"}) CBMultiPie->Add(QString::fromLatin1(s));
  TBBright = KivNamed(new QSlider(Qt::Horizontal, TabOptions), "TBBright");
  TBBright->setRange(-255, 255);
  TBBright->setSingleStep(5);
  LBright = KivNamed(new QLabel("0", TabOptions), "LBright");
  auto* options = new QGridLayout(TabOptions);
  KivAddBuddyRow(options, 0, 0, "LExpBig", "&Explode biggest:", SEExpBig);
  KivAddBuddyRow(options, 1, 0, "LAngleSize", "Total angle:", SEAngleSize);
  KivAddBuddyRow(options, 2, 0, "LDarkPen", "Dar&k Border:", SEDarkPen);
  KivAddBuddyRow(options, 3, 0, "LMultiPie", "&Multiple Pies:", CBMultiPie);
  KivAddBuddyRow(options, 4, 0, "LGradientBright", "Grad&ient Bright:", TBBright);
  options->addWidget(LBright, 4, 2);
  options->addWidget(CBDark3D, 0, 2);
  options->addWidget(CBPatterns, 1, 2);
  options->addWidget(BPiePen, 2, 2);
  options->addWidget(BGradient, 3, 2);
  options->setRowStretch(5, 1);

  CBOther = KivNamed(new TComboFlat(TabGroup), "CBOther");
  for (const char* s : {"None", "Below %", "Below Value"}) CBOther->Add(QString::fromLatin1(s));
  EOtherValue = KivNamed(new QLineEdit(TabGroup), "EOtherValue");
  EOtherLabel = KivNamed(new QLineEdit(TabGroup), "EOtherLabel");
  BOtherLegend = KivNamed(new QPushButton("Le&gend...", TabGroup), "BOtherLegend");
  auto* group = new QGridLayout(TabGroup);
  KivAddBuddyRow(group, 0, 0, "LOther", "&Style:", CBOther);
  KivAddBuddyRow(group, 1, 0, "LOtherValue", "&Value:", EOtherValue);
  KivAddBuddyRow(group, 2, 0, "LOtherLabel", "&Label:", EOtherLabel);
  group->addWidget(BOtherLegend, 3, 1);
  group->setRowStretch(4, 1);

  CBColorEach = KivCheckBox(TabColors, "CBColorEach", "Color &Each slice");
  BColor = KivNamed(new TButtonColor(TabColors), "BColor");
  BColor->setText("&Color...");
  CBPalette = KivNamed(new TComboFlat(TabColors), "CBPalette");
  CBPalette->Add(QStringLiteral("Default"));
  if (ColorPalettes)
    for (int i = 0; i < ColorPalettes->Count(); ++i) CBPalette->Add(QString::fromStdString(ColorPalettes->Get(i)));
  auto* colors = new QGridLayout(TabColors);
  colors->addWidget(CBColorEach, 0, 0);
  colors->addWidget(BColor, 0, 1);
  KivAddBuddyRow(colors, 1, 0, "LPalette", "C&olor palette:", CBPalette);
  colors->setRowStretch(2, 1);

  CBAutoMarkPosition = KivCheckBox(TabMarks, "CBAutoMarkPosition", "&Auto Mark Position");
  CBVertCenter = KivCheckBox(TabMarks, "CBVertCenter", "&Vertical center callout");
  SBLegSize = KivNamed(new QScrollBar(Qt::Horizontal, TabMarks), "SBLegSize");
  SBLegSize->setRange(0, 100);
  auto* marks = new QGridLayout(TabMarks);
  marks->addWidget(CBAutoMarkPosition, 0, 0, 1, 2);
  marks->addWidget(CBVertCenter, 1, 0, 1, 2);
  KivAddBuddyRow(marks, 2, 0, "LLegSize", "Callout Leg &size:", SBLegSize);
  marks->setRowStretch(3, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl1);
  PageControl1->setCurrentWidget(TabOptions);
  resize(360, 220);

  connect(SEExpBig, &QSpinBox::valueChanged, this, [this] { ExpBigChange(); });
  connect(CBDark3D, &QCheckBox::clicked, this, [this] { Dark3DClick(); });
  connect(CBPatterns, &QCheckBox::clicked, this, [this] { PatternsClick(); });
  connect(SEAngleSize, &QSpinBox::valueChanged, this, [this] { AngleSizeChange(); });
  connect(SEDarkPen, &QSpinBox::valueChanged, this, [this] { DarkPenChange(); });
  connect(CBMultiPie, &QComboBox::activated, this, [this] { MultiPieChange(); });
  connect(TBBright, &QSlider::valueChanged, this, [this] { BrightChange(); });
  connect(CBOther, &QComboBox::activated, this, [this] { OtherChange(); });
  connect(EOtherValue, &QLineEdit::textEdited, this, [this] { OtherValueChange(); });
  connect(BOtherLegend, &QPushButton::clicked, this, [this] { OtherLegendClick(); });
  connect(EOtherLabel, &QLineEdit::textEdited, this, [this] { OtherLabelChange(); });
  connect(CBColorEach, &QCheckBox::clicked, this, [this] { ColorEachClick(); });
  connect(CBPalette, &QComboBox::activated, this, [this] { PaletteChange(); });
  connect(CBAutoMarkPosition, &QCheckBox::clicked, this, [this] { AutoMarkPositionClick(); });
  connect(CBVertCenter, &QCheckBox::clicked, this, [this] { VertCenterClick(); });
  connect(SBLegSize, &QScrollBar::valueChanged, this, [this] { LegSizeChange(); });
}

TPieSeriesEditor::~TPieSeriesEditor() { TFormKivSeries::FreeSeriesForm(FCircledForm); }

TCircledSeriesEditor* TPieSeriesEditor::CircledForm() const {
  return static_cast<TCircledSeriesEditor*>(FCircledForm.data());
}

void TPieSeriesEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  KivTranslateControl(this);
  TCustomAxisPanel* chart = FSeries->ParentChart();
  SEExpBig->setValue(FSeries->ExplodeBiggest());
  CBDark3D->setChecked(FSeries->Dark3D());
  CBDark3D->setEnabled(chart && chart->View3D());
  CBPatterns->setChecked(FSeries->UsePatterns());
  BPiePen->LinkPen(FSeries->PiePen());
  SEAngleSize->setValue(FSeries->AngleSize());
  BGradient->LinkGradient(FSeries->Gradient());
  SEDarkPen->setValue(FSeries->DarkPen());
  CBMultiPie->setCurrentIndex(FSeries->MultiPie());
  TBBright->setValue(FSeries->GradientBright());
  LBright->setText(QString::number(FSeries->GradientBright()));
  CBOther->setCurrentIndex(FSeries->OtherSlice()->Style());
  EOtherValue->setText(QString::fromStdString(FloatToStr(FSeries->OtherSlice()->Value())));
  EOtherLabel->setText(FSeries->OtherSlice()->Text());
  CheckOther();
  CBColorEach->setChecked(FSeries->ColorEachPoint());
  BColor->LinkProperty(FSeries, QStringLiteral("SeriesColor"));
  BColor->GetColorProc = [series = FSeries] { return series->GetSeriesColor(); };
  auto* paletteChart = dynamic_cast<TCustomChart*>(chart);
  CBPalette->setCurrentIndex(paletteChart ? paletteChart->ColorPaletteIndex() + 1 : 0);
  CheckColors();
  CBAutoMarkPosition->setChecked(FSeries->AutoMarkPosition());
  CBVertCenter->setChecked(FSeries->PieMarks()->VertCenter());
  SBLegSize->setValue(FSeries->PieMarks()->LegSize());
  if (!FCircledForm) {
    TCircledSeriesEditor* circled = TCircledSeriesEditor::CreateForm(this, FSeries);
    // Slices carry their own colours and gradient.
    ShowControls(false, {circled->BBack, circled->CBTransp, circled->BGradient});
    FCircledForm = circled;
  }
}

void TPieSeriesEditor::CheckOther() {
  const bool grouping = CBOther->currentIndex() > poNone;
  EOtherValue->setEnabled(grouping);
  EOtherLabel->setEnabled(grouping);
}

void TPieSeriesEditor::CheckColors() {
  BColor->setEnabled(!CBColorEach->isChecked());
  CBPalette->setEnabled(CBColorEach->isChecked() && FSeries && FSeries->ParentChart());
}

void TPieSeriesEditor::ExpBigChange() {
  if (Editable()) FSeries->SetExplodeBiggest(SEExpBig->value());
}

void TPieSeriesEditor::Dark3DClick() {
  if (Editable()) FSeries->SetDark3D(CBDark3D->isChecked());
}

void TPieSeriesEditor::PatternsClick() {
  if (Editable()) FSeries->SetUsePatterns(CBPatterns->isChecked());
}

void TPieSeriesEditor::AngleSizeChange() {
  if (Editable()) FSeries->SetAngleSize(SEAngleSize->value());
}

void TPieSeriesEditor::DarkPenChange() {
  if (Editable()) FSeries->SetDarkPen(SEDarkPen->value());
}

void TPieSeriesEditor::MultiPieChange() {
  if (Editable()) FSeries->SetMultiPie(TMultiPie(CBMultiPie->currentIndex()));
}

void TPieSeriesEditor::BrightChange() {
  LBright->setText(QString::number(TBBright->value()));
  if (Editable()) FSeries->SetGradientBright(TBBright->value());
}

void TPieSeriesEditor::OtherChange() {
  if (Editable()) FSeries->OtherSlice()->SetStyle(TPieOtherStyle(CBOther->currentIndex()));
  CheckOther();
}

void TPieSeriesEditor::OtherValueChange() {
  if (!Editable()) return;
  // An empty box writes nothing; a text that is no number says so (EConvertError).
  const QString text = EOtherValue->text().trimmed();
  if (!text.isEmpty()) FSeries->OtherSlice()->SetValue(StrToFloat(text.toStdString()));
}

void TPieSeriesEditor::OtherLegendClick() {
  if (!FSeries) return;
  TFormKivLegend form(this, FSeries->OtherSlice()->Legend());
  ui::ShowModal(&form);
}

void TPieSeriesEditor::OtherLabelChange() {
  if (Editable()) FSeries->OtherSlice()->SetText(EOtherLabel->text());
}

void TPieSeriesEditor::ColorEachClick() {
  if (Editable()) FSeries->SetColorEachPoint(CBColorEach->isChecked());
  CheckColors();
}

void TPieSeriesEditor::PaletteChange() {
  if (!Editable() || !FSeries->ParentChart()) return;
  TColorPalettes::ApplyPalette(FSeries->ParentChart(), CBPalette->currentIndex() - 1);
}

void TPieSeriesEditor::AutoMarkPositionClick() {
  if (Editable()) FSeries->SetAutoMarkPosition(CBAutoMarkPosition->isChecked());
}

void TPieSeriesEditor::VertCenterClick() {
  if (Editable()) FSeries->PieMarks()->SetVertCenter(CBVertCenter->isChecked());
}

void TPieSeriesEditor::LegSizeChange() {
  if (Editable()) FSeries->PieMarks()->SetLegSize(SBLegSize->value());
}

void RegisterKivPieEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TPieSeriesEditor));
  RegisterEditorPage<TPieSeries>(KIV_FORM_CLASS(TPieSeriesEditor));
}

void UnRegisterKivPieEditUnit() {
  UnRegisterEditorPage<TPieSeries>(KIV_FORM_CLASS(TPieSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TPieSeriesEditor));
}
