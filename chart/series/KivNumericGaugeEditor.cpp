#include "KivNumericGaugeEditor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "FloatText.h"
#include "KiEngineAxis.h"
#include "KivBrushDialog.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivEdiAxis.h"
#include "KivFontEditor.h"
#include "KivGradientEditor.h"
#include "KivPenDialog.h"
#include "KivPoEdi.h"
#include "KivShadowEditor.h"
#include "KivShapeEditor.h"
#include "Kivtranslate.h"
#include "Numeric.h"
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

QPushButton* Button(QWidget* parent, const char* name, const char* text) {
  return KivNamed(new QPushButton(QString::fromUtf8(text), parent), name);
}

// Embeds form as the page of sheet, filling it.
void FillSheet(QWidget* form, QWidget* sheet) {
  AddFormTo(form, sheet);
  sheet->layout()->addWidget(form);
}

QWidget* Page(QWidget* tab) {
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(0, 0, 0, 0);
  return tab;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// TMarkersEditor

TMarkersEditor::TMarkersEditor(QWidget* owner) : TFormKivTools(owner) {
  setObjectName("MarkersEditor");
}

TKivCustomTool* TMarkersEditor::GetNewTool() {
  return Markers() != nullptr ? Markers()->Add(QStringLiteral("Marker")) : nullptr;
}

TKivCustomTool* TMarkersEditor::CloneTool(TKivCustomTool* tool) {
  auto* copy = dynamic_cast<TNumericMarker*>(CloneChartTool(tool, tool->Owner()));
  if (copy == nullptr || Markers() == nullptr) {
    delete copy;
    return nullptr;
  }
  return Markers()->Adopt(copy);
}

// ---------------------------------------------------------------------------------------------
// TNumericGaugeEditor

TNumericGaugeEditor::TNumericGaugeEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("NumericGaugeEditor");
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  TabSheet1 = KivAddSheet(PageControl1, "TabSheet1", "Options");
  TabSheet2 = Page(KivAddSheet(PageControl1, "TabSheet2", "Markers"));
  TabSheet3 = KivAddSheet(PageControl1, "TabSheet3", "Frame");
  TabFace = Page(KivAddSheet(PageControl1, "TabFace", "Back"));
  PageControl2 = KivNamed(new QTabWidget(TabSheet3), "PageControl2");
  TabSheet8 = KivAddSheet(PageControl2, "TabSheet8", "General");
  TabSheet4 = Page(KivAddSheet(PageControl2, "TabSheet4", "Outer"));
  TabSheet5 = Page(KivAddSheet(PageControl2, "TabSheet5", "Middle"));
  TabSheet6 = Page(KivAddSheet(PageControl2, "TabSheet6", "Inner"));
  TabShadow = Page(KivAddSheet(PageControl2, "TabShadow", "Shadow"));
  auto* frame = new QVBoxLayout(TabSheet3);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->addWidget(PageControl2);

  EValue = KivNamed(new QLineEdit(TabSheet1), "EValue");
  SpeedButton1 = KivNamed(new QToolButton(TabSheet1), "SpeedButton1");
  SpeedButton1->setText("+");
  SpeedButton2 = KivNamed(new QToolButton(TabSheet1), "SpeedButton2");
  SpeedButton2->setText("-");
  CBPalette = KivComboFlat(TabSheet1, "CBPalette", {"Current", "LCD", "LED"});
  RGFont = KivRadioGroup(TabSheet1, "RGFont", "Digital &font:", FontButtons, {"&Bar", "&Dot", "&Custom"});
  OptionsGrid = new QGridLayout(TabSheet1);
  KivAddBuddyRow(OptionsGrid, 0, 0, "Label1", "&Value:", EValue);
  OptionsGrid->addWidget(SpeedButton1, 0, 2);
  OptionsGrid->addWidget(SpeedButton2, 0, 3);
  KivAddBuddyRow(OptionsGrid, 1, 0, "Label2", "&Palette:", CBPalette);
  OptionsGrid->addWidget(RGFont, 2, 0, 1, 4);
  OptionsGrid->setRowStretch(20, 1);

  CBFrameVisible = KivCheckBox(TabSheet8, "CBFrameVisible", "&Visible");
  UDWidth = KivSpinEdit(TabSheet8, "EWidth", "UDWidth", 0, 100);
  BBrush = Button(TabSheet8, "BBrush", "&Pattern...");
  BGradient = KivNamed(new TButtonGradient(TabSheet8), "BGradient");
  BGradient->setText("&Gradient...");
  auto* general = new QGridLayout(TabSheet8);
  general->addWidget(CBFrameVisible, 0, 0, 1, 2);
  KivAddBuddyRow(general, 1, 0, "Label3", "&Width:", UDWidth);
  general->addWidget(BBrush, 2, 0);
  general->addWidget(BGradient, 2, 1);
  general->setRowStretch(3, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl1);
  PageControl1->setCurrentWidget(TabSheet1);
  resize(400, 260);

  connect(EValue, &QLineEdit::textEdited, this, [this] { ValueChange(); });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { StepValue(1); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { StepValue(-1); });
  connect(CBPalette, &QComboBox::activated, this, [this] { PaletteChange(); });
  connect(FontButtons, &QButtonGroup::idClicked, this, [this] { FontClick(); });
  connect(CBFrameVisible, &QCheckBox::clicked, this, [this] { FrameVisibleClick(); });
  connect(UDWidth, &QSpinBox::valueChanged, this, [this] { WidthChange(); });
  connect(BBrush, &QPushButton::clicked, this, [this] {
    if (FGauge) EditChartBrush(this, FGauge->Frame()->Brush());
  });
}

TBrushDialog* TNumericGaugeEditor::AddBrushDialog(TFrameBrush* brush, QWidget* sheet) {
  auto* dialog = new TBrushDialog(sheet);
  dialog->TheBrush = brush;
  dialog->PanelOK->hide();
  auto* gradient = new TButtonGradient(dialog->PanelExtra);
  gradient->setObjectName("BGradient");
  gradient->setText(KivMsg_Gradient);
  gradient->setFixedWidth(105);
  gradient->LinkGradient(brush->Gradient());
  dialog->PanelExtra->layout()->addWidget(gradient);
  dialog->PanelExtra->show();
  FillSheet(dialog, sheet);
  KivTranslateControl(dialog);
  return dialog;
}

void TNumericGaugeEditor::Load() {
  FGauge = Edited();
  if (!FGauge) return;
  auto* numeric = dynamic_cast<TNumericGauge*>(FGauge);
  PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), numeric != nullptr);
  RGFont->setVisible(numeric != nullptr);
  if (numeric != nullptr) {
    if (!MarkersEditor) {
      MarkersEditor = new TMarkersEditor(TabSheet2);
      MarkersEditor->SetTools(numeric->Markers());
      FillSheet(MarkersEditor, TabSheet2);
    }
    // Listed now, not when its tab is first shown: the list must be right whichever tab opens.
    MarkersEditor->FormShow();
    if (QAbstractButton* b = FontButtons->button(int(numeric->DigitalFont()))) b->setChecked(true);
  }
  EValue->setText(FloatText(FGauge->GetValue()));
  if (!FRingsAdded) {
    FRingsAdded = true;
    AddBrushDialog(FGauge->Frame()->OuterBrush(), TabSheet4);
    AddBrushDialog(FGauge->Frame()->MiddleBrush(), TabSheet5);
    AddBrushDialog(FGauge->Frame()->InnerBrush(), TabSheet6);
    ShadowEditor = InsertKivShadowEditor(TabShadow);
    FaceEditor = TFormKivShape::CreateForm(this, FGauge->Face(), TabFace);
    if (ColorPalettes)
      for (int i = 0; i < ColorPalettes->Count(); ++i)
        CBPalette->Add(QString::fromStdString(ColorPalettes->Get(i)));
  }
  BGradient->LinkGradient(FGauge->Frame()->Brush()->Gradient());
  ShadowEditor->RefreshControls(FGauge->Frame()->Shadow());
  FaceEditor->RefreshControls(FGauge->Face());
  CBFrameVisible->setChecked(FGauge->Frame()->Visible());
  UDWidth->setValue(FGauge->Frame()->Width());
  KivTranslateControl(this);
}

void TNumericGaugeEditor::ValueChange() {
  if (!Editable()) return;
  double value = 0;
  FGauge->SetValue(TypedNumber(EValue, value) ? value : FGauge->GetValue());
}

void TNumericGaugeEditor::StepValue(double by) {
  if (!FGauge) return;
  FGauge->SetValue(FGauge->GetValue() + by);
  EValue->setText(FloatText(FGauge->GetValue()));
  FGauge->Repaint();
}

void TNumericGaugeEditor::PaletteChange() {
  if (!Editable()) return;
  const int item = CBPalette->currentIndex();
  if (item == 1) {
    FGauge->SetGaugePalette(TNumericGauge::LCDPalette, int(std::size(TNumericGauge::LCDPalette)) - 1);
  } else if (item == 2) {
    FGauge->SetGaugePalette(TNumericGauge::LEDPalette, int(std::size(TNumericGauge::LEDPalette)) - 1);
  } else {
    // "Current", and any palette the library does not define, leave the chart's colours.
    const std::span<const TColor> colors = item >= 3 ? KivPaletteColors(item - 3) : std::span<const TColor>();
    FGauge->SetGaugePalette(colors.data(), int(colors.size()) - 1);
  }
  FGauge->Repaint();
}

void TNumericGaugeEditor::FontClick() {
  if (auto* numeric = dynamic_cast<TNumericGauge*>(FGauge); numeric && !FLoading)
    numeric->SetDigitalFont(TDigitalFont(FontButtons->checkedId()));
}

void TNumericGaugeEditor::FrameVisibleClick() {
  if (Editable()) FGauge->Frame()->SetVisible(CBFrameVisible->isChecked());
}

void TNumericGaugeEditor::WidthChange() {
  if (Editable() && isVisible()) FGauge->Frame()->SetWidth(UDWidth->value());
}

// ---------------------------------------------------------------------------------------------
// TLinearGaugeEditor

TLinearGaugeEditor::TLinearGaugeEditor(QWidget* owner) : TNumericGaugeEditor(owner) {
  setObjectName("LinearGaugeEditor");
  BValueArea = Button(TabSheet1, "BValueArea", "&Value area...");
  BMaxIndicator = Button(TabSheet1, "BMaxIndicator", "&Max. Indicator...");
  BLinearHand = Button(TabSheet1, "BLinearHand", "&Hand...");
  OptionsGrid->addWidget(BValueArea, 3, 0);
  OptionsGrid->addWidget(BMaxIndicator, 3, 1);
  OptionsGrid->addWidget(BLinearHand, 4, 0);

  TabAxis = KivAddSheet(PageControl1, "TabAxis", "Axis");
  PageControl3 = KivNamed(new QTabWidget(TabAxis), "PageControl3");
  auto* axis = new QVBoxLayout(TabAxis);
  axis->setContentsMargins(0, 0, 0, 0);
  axis->addWidget(PageControl3);
  TabSheet7 = KivAddSheet(PageControl3, "TabSheet7", "Ticks");
  TabSheet9 = KivAddSheet(PageControl3, "TabSheet9", "Labels");
  TabTitle = Page(KivAddSheet(PageControl3, "TabTitle", "Title"));

  Button1 = Button(TabSheet7, "Button1", "&Ticks...");
  // A pointer refuses a size of 0: the box stops at 1 and shows the size the ticks have.
  UDTicks = KivSpinEdit(TabSheet7, "ETicks", "UDTicks", 1, 1000);
  UDTicksDist = KivSpinEdit(TabSheet7, "ETicksDist", "UDTicksDist", -1000, 1000);
  Button2 = Button(TabSheet7, "Button2", "&Minor Ticks...");
  UDMinorCount = KivSpinEdit(TabSheet7, "EMinor", "UDMinorCount", 0, 1000);
  UDMinorSize = KivSpinEdit(TabSheet7, "Edit2", "UDMinorSize", 1, 1000);
  EMax = KivNamed(new QLineEdit(TabSheet7), "EMax");
  EMin = KivNamed(new QLineEdit(TabSheet7), "EMin");
  BAxis = KivNamed(new TButtonPen(TabSheet7), "BAxis");
  BAxis->setText("&Axis...");
  auto* ticks = new QGridLayout(TabSheet7);
  ticks->addWidget(Button1, 0, 0);
  ticks->addWidget(UDTicks, 0, 1);
  ticks->addWidget(UDTicksDist, 1, 1);
  ticks->addWidget(Button2, 2, 0);
  ticks->addWidget(UDMinorCount, 2, 1);
  ticks->addWidget(UDMinorSize, 3, 1);
  KivAddBuddyRow(ticks, 4, 0, "LMax", "M&aximum:", EMax);
  KivAddBuddyRow(ticks, 5, 0, "LMin", "M&inimum:", EMin);
  ticks->addWidget(BAxis, 6, 0);
  ticks->setRowStretch(7, 1);

  EFormat = KivNamed(new QLineEdit(TabSheet9), "EFormat");
  Button6 = Button(TabSheet9, "Button6", "&Font...");
  CBLabels = KivCheckBox(TabSheet9, "CBLabels", "&Visible");
  auto* labels = new QGridLayout(TabSheet9);
  labels->addWidget(CBLabels, 0, 0);
  KivAddBuddyRow(labels, 1, 0, "LFormat", "&Format:", EFormat);
  labels->addWidget(Button6, 2, 0);
  labels->setRowStretch(3, 1);

  TabGreen = KivAddSheet(PageControl1, "TabGreen", "Green Line");
  TabRed = KivAddSheet(PageControl1, "TabRed", "Red Line");
  AddRangeTab(TabGreen, "Green", UDStartGreen, UDEndGreen, BGreen, CBGreenVisible,
              &TCustomGaugeMinMax::GreenLine);
  AddRangeTab(TabRed, "Red", UDStartRed, UDEndRed, BRed, CBRedVisible, &TCustomGaugeMinMax::RedLine);

  connect(BValueArea, &QPushButton::clicked, this, [this] {
    if (auto* linear = dynamic_cast<TLinearGauge*>(FGauge))
      EditKivCustomShape(this, linear->ValueArea(), true);
  });
  connect(BMaxIndicator, &QPushButton::clicked, this, [this] {
    if (auto* linear = dynamic_cast<TLinearGauge*>(FGauge)) EditPointer(linear->MaxValueIndicator());
  });
  connect(BLinearHand, &QPushButton::clicked, this, [this] {
    if (MinMax()) EditPointer(MinMax()->Hand());
  });
  connect(Button1, &QPushButton::clicked, this, [this] {
    if (MinMax()) EditPointer(MinMax()->Ticks());
  });
  connect(Button2, &QPushButton::clicked, this, [this] {
    if (MinMax()) EditPointer(MinMax()->MinorTicks());
  });
  connect(UDTicks, &QSpinBox::valueChanged, this, [this] {
    if (Editable() && MinMax()) MinMax()->Ticks()->SetVertSize(UDTicks->value());
  });
  connect(UDTicksDist, &QSpinBox::valueChanged, this, [this] {
    if (Editable() && MinMax()) MinMax()->SetMinorTickDistance(UDTicksDist->value());
  });
  connect(UDMinorCount, &QSpinBox::valueChanged, this, [this] {
    if (Editable() && MinMax() && MinMax()->Axis())
      MinMax()->Axis()->SetMinorTickCount(UDMinorCount->value());
  });
  connect(UDMinorSize, &QSpinBox::valueChanged, this, [this] {
    if (Editable() && MinMax()) MinMax()->MinorTicks()->SetSize(UDMinorSize->value());
  });
  connect(EMax, &QLineEdit::textEdited, this, [this] {
    double v = 0;
    if (Editable() && MinMax() && TypedNumber(EMax, v)) MinMax()->SetMaximum(v);
  });
  connect(EMin, &QLineEdit::textEdited, this, [this] {
    double v = 0;
    if (Editable() && MinMax() && TypedNumber(EMin, v)) MinMax()->SetMinimum(v);
  });
  connect(EFormat, &QLineEdit::textEdited, this, [this] {
    if (Editable()) FGauge->SetValueFormat(EFormat->text());
  });
  connect(Button6, &QPushButton::clicked, this, [this] {
    if (MinMax() && MinMax()->Axis()) EditKivFontEx(this, MinMax()->Axis()->LabelsFont());
  });
  connect(CBLabels, &QCheckBox::clicked, this, [this] {
    if (Editable() && MinMax() && MinMax()->Axis()) MinMax()->Axis()->SetLabels(CBLabels->isChecked());
  });
}

void TLinearGaugeEditor::AddRangeTab(QWidget* tab, const char* prefix, QSpinBox*& start, QSpinBox*& end,
                                     QPushButton*& style, QCheckBox*& visible,
                                     TGaugePointerRange* (TCustomGaugeMinMax::*range)() const) {
  const QByteArray p(prefix);
  start = KivSpinEdit(tab, ("EStart" + p).constData(), ("UDStart" + p).constData(), -32000, 32000);
  end = KivSpinEdit(tab, ("EEnd" + p).constData(), ("UDEnd" + p).constData(), -32000, 32000);
  style = Button(tab, ("B" + p).constData(), "&Style...");
  visible = KivCheckBox(tab, ("CB" + p + "Visible").constData(), "&Visible");
  auto* grid = new QGridLayout(tab);
  grid->addWidget(visible, 0, 0, 1, 2);
  KivAddBuddyRow(grid, 1, 0, ("LStart" + p).constData(), "St&art value:", start);
  KivAddBuddyRow(grid, 2, 0, ("LEnd" + p).constData(), "&End value:", end);
  grid->addWidget(style, 3, 0);
  grid->setRowStretch(4, 1);
  auto line = [this, range]() -> TGaugePointerRange* { return MinMax() ? (MinMax()->*range)() : nullptr; };
  connect(start, &QSpinBox::valueChanged, this, [this, line](int v) {
    if (Editable() && line()) line()->SetStartValue(v);
  });
  connect(end, &QSpinBox::valueChanged, this, [this, line](int v) {
    if (Editable() && line()) line()->SetEndValue(v);
  });
  connect(style, &QPushButton::clicked, this, [this, line] {
    if (line()) EditPointer(line());
  });
  connect(visible, &QCheckBox::clicked, this, [this, line](bool on) {
    if (Editable() && line()) line()->SetVisible(on);
  });
}

void TLinearGaugeEditor::EditPointer(TSeriesPointer* pointer) {
  EditSeriesPointer(this, pointer);
  if (FGauge) FGauge->Repaint();
}

void TLinearGaugeEditor::Load() {
  TNumericGaugeEditor::Load();
  TCustomGaugeMinMax* gauge = MinMax();
  if (!gauge) return;
  UDTicks->setValue(gauge->Ticks()->VertSize());
  UDTicksDist->setValue(gauge->MinorTickDistance());
  UDMinorSize->setValue(gauge->MinorTicks()->VertSize());
  EMax->setText(FloatText(gauge->Maximum()));
  EMin->setText(FloatText(gauge->Minimum()));
  EFormat->setText(gauge->ValueFormat());
  const struct {
    TGaugePointerRange* Line;
    QSpinBox *Start, *End;
    QCheckBox* Visible;
  } ranges[] = {{gauge->GreenLine(), UDStartGreen, UDEndGreen, CBGreenVisible},
                {gauge->RedLine(), UDStartRed, UDEndRed, CBRedVisible}};
  for (const auto& r : ranges) {
    r.Start->setValue(int(Round(r.Line->StartValue())));
    r.End->setValue(int(Round(r.Line->EndValue())));
    r.Visible->setChecked(r.Line->Visible());
  }
  if (TChartAxis* axis = gauge->Axis()) {
    UDMinorCount->setValue(axis->MinorTickCount());
    CBLabels->setChecked(axis->Labels());
    BAxis->LinkPen(axis->Axis());
    if (!AxisEditor) {
      // The axis editor's title page, moved here.
      AxisEditor = new TFormKivAxis(this, axis);
      AxisEditor->hide();
      // Filled while it is still the editor's page: the editor loads the page it shows.
      AxisEditor->FormShow();
      AxisEditor->PageAxis->setCurrentWidget(AxisEditor->TabTitle);
      AxisEditor->PageAxisChange();
      KivTranslateControl(AxisEditor);  // a form of its own, with the title page built now
      QWidget* title = AxisEditor->TabTitle;
      title->setParent(TabTitle);
      TabTitle->layout()->addWidget(title);
      title->show();
    }
  }
  KivTranslateControl(this);
}

// ---------------------------------------------------------------------------------------------
// TCircularGaugeEditor

TCircularGaugeEditor::TCircularGaugeEditor(QWidget* owner) : TLinearGaugeEditor(owner) {
  setObjectName("CircularGaugeEditor");
  UDTotalAngle = KivSpinEdit(TabSheet1, "ETotalAngle", "UDTotalAngle", 0, 360);
  UDHandDist = KivSpinEdit(TabSheet1, "Edit1", "UDHandDist", 0, 10000);
  UDHandOff = KivSpinEdit(TabSheet1, "Edit3", "UDHandOff", 0, 10000);
  UDRotAngle = KivSpinEdit(TabSheet1, "Edit4", "UDRotAngle", 0, 360);
  BHand = Button(TabSheet1, "BHand", "&Hand...");
  BCenter = Button(TabSheet1, "BCenter", "&Center...");
  Button3 = Button(TabSheet1, "Button3", "&End Point...");
  CBLabelsInside = KivCheckBox(TabSheet1, "CBLabelsInside", "Labels &Inside");
  CBRotateLabels = KivCheckBox(TabSheet1, "CBRotateLabels", "&Rotate Labels");
  CBCircled = KivCheckBox(TabSheet1, "CBCircled", "Circled");
  KivAddBuddyRow(OptionsGrid, 5, 0, "LTotalAngle", "&Total Angle:", UDTotalAngle);
  KivAddBuddyRow(OptionsGrid, 6, 0, "LHandDist", "&Hand distance:", UDHandDist);
  KivAddBuddyRow(OptionsGrid, 7, 0, "LHandOff", "Hand &Offset:", UDHandOff);
  KivAddBuddyRow(OptionsGrid, 8, 0, "LRotAngle", "Rotation:", UDRotAngle);
  OptionsGrid->addWidget(BHand, 5, 2, 1, 2);
  OptionsGrid->addWidget(BCenter, 6, 2, 1, 2);
  OptionsGrid->addWidget(Button3, 7, 2, 1, 2);
  OptionsGrid->addWidget(CBLabelsInside, 9, 0);
  OptionsGrid->addWidget(CBRotateLabels, 9, 1);
  OptionsGrid->addWidget(CBCircled, 10, 0);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1);
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, [this] {
    Timer1->stop();
    ShowControls(false, {BLinearHand, BValueArea, BMaxIndicator});
  });

  auto edit = [this](auto&& apply) {
    return [this, apply] {
      if (Editable() && Dial()) apply(Dial());
    };
  };
  connect(UDTotalAngle, &QSpinBox::valueChanged, this,
          edit([this](TCircularGauge* g) { g->SetTotalAngle(UDTotalAngle->value()); }));
  connect(UDHandDist, &QSpinBox::valueChanged, this,
          edit([this](TCircularGauge* g) { g->Hand()->SetDistance(UDHandDist->value()); }));
  connect(UDHandOff, &QSpinBox::valueChanged, this,
          edit([this](TCircularGauge* g) { g->Hand()->SetOffset(UDHandOff->value()); }));
  connect(UDRotAngle, &QSpinBox::valueChanged, this,
          edit([this](TCircularGauge* g) { g->SetRotAngle(UDRotAngle->value()); }));
  connect(CBLabelsInside, &QCheckBox::clicked, this,
          edit([this](TCircularGauge* g) { g->SetLabelsInside(CBLabelsInside->isChecked()); }));
  connect(CBRotateLabels, &QCheckBox::clicked, this,
          edit([this](TCircularGauge* g) { g->SetRotateLabels(CBRotateLabels->isChecked()); }));
  connect(CBCircled, &QCheckBox::clicked, this,
          edit([this](TCircularGauge* g) { g->SetCircled(CBCircled->isChecked()); }));
  connect(BHand, &QPushButton::clicked, this, [this] {
    if (Dial()) EditSeriesPointer(this, Dial()->Hand());
  });
  connect(BCenter, &QPushButton::clicked, this, [this] {
    if (Dial()) EditSeriesPointer(this, Dial()->Center());
  });
  connect(Button3, &QPushButton::clicked, this, [this] {
    if (Dial()) EditSeriesPointer(this, Dial()->EndPoint());
  });
}

void TCircularGaugeEditor::Load() {
  TLinearGaugeEditor::Load();
  if (TCircularGauge* dial = Dial()) {
    UDTotalAngle->setValue(int(Round(dial->TotalAngle())));
    UDHandDist->setValue(dial->Hand()->Distance());
    UDHandOff->setValue(dial->Hand()->Offset());
    UDRotAngle->setValue(int(Round(dial->RotationAngle())));
    CBLabelsInside->setChecked(dial->LabelsInside());
    CBRotateLabels->setChecked(dial->RotateLabels());
    CBCircled->setChecked(dial->Circled());
  }
  Timer1->start();
}

void RegisterKivNumericGaugeEditorUnit() {
  RegisterClass(KIV_FORM_CLASS(TNumericGaugeEditor));
  RegisterEditorPage<TNumericGauge>(KIV_FORM_CLASS(TNumericGaugeEditor));
  RegisterClass(KIV_FORM_CLASS(TLinearGaugeEditor));
  RegisterEditorPage<TLinearGauge>(KIV_FORM_CLASS(TLinearGaugeEditor));
  RegisterClass(KIV_FORM_CLASS(TCircularGaugeEditor));
  RegisterEditorPage<TCircularGauge>(KIV_FORM_CLASS(TCircularGaugeEditor));
}

void UnRegisterKivNumericGaugeEditorUnit() {
  UnRegisterEditorPage<TCircularGauge>(KIV_FORM_CLASS(TCircularGaugeEditor));
  UnRegisterClass(KIV_FORM_CLASS(TCircularGaugeEditor));
  UnRegisterEditorPage<TLinearGauge>(KIV_FORM_CLASS(TLinearGaugeEditor));
  UnRegisterClass(KIV_FORM_CLASS(TLinearGaugeEditor));
  UnRegisterEditorPage<TNumericGauge>(KIV_FORM_CLASS(TNumericGaugeEditor));
  UnRegisterClass(KIV_FORM_CLASS(TNumericGaugeEditor));
}
