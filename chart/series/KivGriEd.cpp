#include "KivGriEd.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "FloatText.h"
#include "FreeLink.h"
#include "KivButtons.h"
#include "KivEditorForms.h"
#include "KivChartGrid.h"
#include "KivGradientEditor.h"
#include "KivProCo.h"
#include "ModalDialog.h"
#include "KivFormClasses.h"
#include "KivSeriesUnits.h"

namespace {
// False, leaving the value alone, while the text is not a number.
bool TypedValue(const QLineEdit* edit, double& value) {
  return TryStrToFloat(edit->text().trimmed().toStdString(), value);
}

TButtonColor* ColorButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = KivNamed(new TButtonColor(parent), name);
  button->setText(QString::fromUtf8(caption));
  return button;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  return KivNamed(new QPushButton(QString::fromUtf8(caption), parent), name);
}
}  // namespace

TGrid3DSeriesEditor::TGrid3DSeriesEditor(QWidget* owner)
    : TKivEditorPage(owner),
      FMirror(std::make_unique<TChartSeries>(nullptr)),
      FLink(std::make_unique<TFreeLink>([this](TComponent* gone) {
        if (gone == FListened) FListened = nullptr;
      })) {
  setObjectName("Grid3DSeriesEditor");
  FMirror->YValues()->SetName(KivMsg_UpToValue);

  // Colouring modes.
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  TabSingle = KivAddSheet(PageControl1, "TabSingle", "Single");
  TabRange = KivAddSheet(PageControl1, "TabRange", "Range");
  TabPalette = KivAddSheet(PageControl1, "TabPalette", "Palette");

  BColor = ColorButton(TabSingle, "BColor", "C&olor...");
  BRemove = Button(TabSingle, "BRemove", "&Remove custom colors");
  auto* single = new QVBoxLayout(TabSingle);
  single->addWidget(BColor);
  single->addWidget(BRemove);
  single->addStretch(1);

  BFromColor = ColorButton(TabRange, "BFromColor", "&Start...");
  BMidColor = ColorButton(TabRange, "BMidColor", "&Middle...");
  BToColor = ColorButton(TabRange, "BToColor", "&End...");
  CheckBox1 = KivCheckBox(TabRange, "CheckBox1", "&No middle");
  Button1 = Button(TabRange, "Button1", "S&wap");
  Button2 = Button(TabRange, "Button2", "&Gallery...");
  auto* range = new QGridLayout(TabRange);
  range->addWidget(BFromColor, 0, 0);
  range->addWidget(BMidColor, 1, 0);
  range->addWidget(CheckBox1, 1, 1);
  range->addWidget(BToColor, 2, 0);
  range->addWidget(Button1, 0, 1);
  range->addWidget(Button2, 2, 1);
  range->setRowStretch(3, 1);

  PagePalette = KivNamed(new QTabWidget(TabPalette), "PagePalette");
  TabSteps = KivAddSheet(PagePalette, "TabSteps", "Steps");
  TabColors = KivAddSheet(PagePalette, "TabColors", "Colors");
  (new QVBoxLayout(TabPalette))->addWidget(PagePalette);

  SEPalette = KivSpinEdit(TabSteps, "SEPalette", "UDPalette", 1, 1000);
  CBUseMin = KivCheckBox(TabSteps, "CBUseMin", "&Use palette minimum");
  EPaletteMin = KivNamed(new QLineEdit(TabSteps), "EPaletteMin");
  EPaletteStep = KivNamed(new QLineEdit(TabSteps), "EPaletteStep");
  Edit1 = KivSpinEdit(TabSteps, "Edit1", "UDLegendEvery", 1, 1000);
  auto* steps = new QGridLayout(TabSteps);
  KivAddBuddyRow(steps, 0, 0, "Label4", "S&teps:", SEPalette);
  steps->addWidget(CBUseMin, 1, 0, 1, 2);
  KivAddBuddyRow(steps, 2, 0, "Label3", "&Minimum:", EPaletteMin);
  KivAddBuddyRow(steps, 3, 0, "Label6", "&Step:", EPaletteStep);
  KivAddBuddyRow(steps, 4, 0, "Label8", "&Legend every:", Edit1);
  steps->setRowStretch(5, 1);

  ChartGrid1 = KivNamed(new TChartGrid(TabColors), "ChartGrid1");
  ChartGrid1->SetShowXValues(cgsNo);
  ChartGrid1->SetShowColors(true);
  ChartGrid1->AllowChangeSeriesColor = false;
  CBPalStyle = KivNamed(new QComboBox(TabColors), "CBPalStyle");
  CBPalStyle->addItems({"Pale", "Strong", "Gray scale", "Inverted Gray", "Rainbow", "Custom"});
  CBPalettes = KivNamed(new QComboBox(TabColors), "CBPalettes");
  if (ColorPalettes)
    for (int i = 0; i < ColorPalettes->Count(); ++i)
      CBPalettes->addItem(QString::fromStdString(ColorPalettes->Get(i)));
  Button3 = Button(TabColors, "Button3", "&New...");
  Button4 = Button(TabColors, "Button4", "&Invert");
  Invert1 = new QAction(QStringLiteral("&Invert"), ChartGrid1);
  Invert1->setObjectName("Invert1");
  ChartGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
  ChartGrid1->addAction(Invert1);
  auto* colors = new QGridLayout(TabColors);
  colors->addWidget(ChartGrid1, 0, 0, 4, 1);
  KivAddBuddyRow(colors, 0, 1, "Label2", "St&yle:", CBPalStyle);
  KivAddBuddyRow(colors, 1, 1, "Label7", "&Custom Palettes:", CBPalettes);
  colors->addWidget(Button3, 2, 1);
  colors->addWidget(Button4, 2, 2);
  colors->setColumnStretch(0, 1);
  colors->setRowStretch(3, 1);

  // Grid size.
  Panel1 = KivNamed(new QGroupBox(QStringLiteral("Grid size:"), this), "Panel1");
  SEXGrid = KivSpinEdit(Panel1, "SEXGrid", "UDXGrid", 1, 1000);
  SEZGrid = KivSpinEdit(Panel1, "SEZGrid", "UDZGrid", 1, 1000);
  EDepth = KivSpinEdit(Panel1, "EDepth", "UDDepth", 1, 1000000);
  CBIrreg = KivCheckBox(Panel1, "CBIrreg", "&Irregular");
  auto* size = new QGridLayout(Panel1);
  KivAddBuddyRow(size, 0, 0, "Label1", "&X:", SEXGrid);
  KivAddBuddyRow(size, 1, 0, "Label5", "&Z:", SEZGrid);
  LDepth = KivAddBuddyRow(size, 2, 0, "LDepth", "&Depth:", EDepth);
  size->addWidget(CBIrreg, 3, 0, 1, 2);
  size->setRowStretch(4, 1);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl1, 1);
  layout->addWidget(Panel1);

  Timer1 = KivNamed(new QTimer(this), "Timer1");
  Timer1->setInterval(1);
  Timer1->setSingleShot(true);

  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
  connect(BRemove, &QPushButton::clicked, this, [this] { RemoveClick(); });
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { NoMiddleClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { SwapClick(); });
  connect(Button2, &QPushButton::clicked, this, [this] { GalleryClick(); });
  BMidColor->OnClick = [this](TKivButton*) { MiddleColorClick(); };
  connect(SEPalette, &QSpinBox::valueChanged, this, [this] { PaletteStepsChange(); });
  connect(CBUseMin, &QCheckBox::clicked, this, [this] { UseMinClick(); });
  connect(EPaletteMin, &QLineEdit::textEdited, this, [this] { PaletteMinChange(); });
  connect(EPaletteStep, &QLineEdit::textEdited, this, [this] { PaletteStepChange(); });
  connect(Edit1, &QSpinBox::valueChanged, this, [this] { LegendEveryChange(); });
  connect(CBPalStyle, &QComboBox::activated, this, [this] { PalStyleChange(); });
  connect(CBPalettes, &QComboBox::activated, this, [this] { PalettesChange(); });
  connect(Button3, &QPushButton::clicked, this, [this] { NewClick(); });
  connect(Button4, &QPushButton::clicked, this, [this] { InvertClick(); });
  connect(Invert1, &QAction::triggered, this, [this] { InvertClick(); });
  connect(SEXGrid, &QSpinBox::valueChanged, this, [this] { GridSizeChange(); });
  connect(SEZGrid, &QSpinBox::valueChanged, this, [this] { GridSizeChange(); });
  connect(EDepth, &QSpinBox::valueChanged, this, [this] { DepthChange(); });
  connect(CBIrreg, &QCheckBox::clicked, this, [this] { IrregularClick(); });
  connect(Timer1, &QTimer::timeout, this, [this] {
    Timer1->stop();
    // Selected again once the page has its size, the sheet lays out its controls to it; the
    // same sheet again is no change of mode, so the series stays as it is.
    QWidget* tab = PageControl1->currentWidget();
    if (tab == nullptr) return;
    PageControl1->setCurrentWidget(tab);
    if (tab->layout()) tab->layout()->activate();
  });
  // Only the colour column is edited, and only for a custom palette.
  ChartGrid1->OnEditingCell = [](TCustomChartGrid* grid, int col, bool& canEdit, int) {
    canEdit = canEdit && col == grid->ColorsColumn();
  };
  ChartGrid1->OnChangeColor = [this](TCustomChartGrid*) { PaletteColorEdited(); };
}

TGrid3DSeriesEditor::~TGrid3DSeriesEditor() {
  ListenTo(nullptr);
  ChartGrid1->SetSeries(nullptr);
}

TGrid3DSeriesEditor* KivInsertGrid3DForm(QWidget* parent, TCustom3DPaletteSeries* series) {
  return TFormKivSeries::InsertSeriesForm<TGrid3DSeriesEditor>(parent, 1, KivMsg_Grid3D, series);
}

void TGrid3DSeriesEditor::ListenTo(TCustomAxisPanel* chart) {
  if (chart == FListened) return;
  if (FListened && !FListened->HasState(csDestroying)) FListened->RemoveListener(this);
  FLink->Follow(FListened, chart);
  FListened = chart;
  if (chart && chart->Listeners()->IndexOf(this) < 0) chart->Listeners()->Add(this);
}

void TGrid3DSeriesEditor::KivEvent(TKivEvent* event) {
  auto* e = dynamic_cast<TKivSeriesEvent*>(event);
  if (e && e->Event == seChangeColor) BColor->update();
}

// ---------------------------------------------------------------- loading

void TGrid3DSeriesEditor::showEvent(QShowEvent* event) {
  TKivEditorPage::showEvent(event);
  Timer1->start();
}

void TGrid3DSeriesEditor::RefreshControls(TCustom3DPaletteSeries* series) {
  KivSetFormTag(this, series);
  FormShow();
}

void TGrid3DSeriesEditor::Load() {
  FSeries = Edited();
  FGrid = dynamic_cast<TCustom3DGridSeries*>(FSeries);
  if (!FSeries) return;
  for (QWidget* w : {static_cast<QWidget*>(SEXGrid), static_cast<QWidget*>(SEZGrid)})
    w->setEnabled(FGrid != nullptr && FGrid->CanCreateValues());
  CBIrreg->setVisible(FGrid != nullptr);
  if (FGrid) {
    SEXGrid->setValue(FGrid->NumXValues());
    SEZGrid->setValue(FGrid->NumZValues());
    CBIrreg->setChecked(FGrid->IrregularGrid());
  }
  EDepth->setValue(FSeries->TimesZOrder());
  SEPalette->setValue(FSeries->PaletteSteps());
  CBPalStyle->setCurrentIndex(FSeries->PaletteStyle());
  UpdatePalette();

  if (FSeries->UseColorRange())
    PageControl1->setCurrentWidget(TabRange);
  else if (FSeries->UsePalette()) {
    PageControl1->setCurrentWidget(TabPalette);
    PagePalette->setCurrentWidget(TabSteps);
  } else
    PageControl1->setCurrentWidget(TabSingle);

  CBUseMin->setChecked(FSeries->UsePaletteMin());
  EPaletteMin->setEnabled(FSeries->UsePaletteMin());
  EPaletteMin->setText(KivFloatText(FSeries->PaletteMin()));
  EPaletteStep->setText(KivFloatText(FSeries->PaletteStep()));
  Edit1->setValue(FSeries->LegendEvery());
  RefreshNoMiddle();
  const std::vector<TColor>* own = FSeries->PointColors();
  BRemove->setEnabled(own != nullptr &&
                      std::any_of(own->begin(), own->end(), [](TColor c) { return c != clDefault; }));
  BColor->LinkProperty(FSeries, QStringLiteral("SeriesColor"));
  BFromColor->LinkProperty(FSeries, QStringLiteral("StartColor"));
  BMidColor->LinkProperty(FSeries, QStringLiteral("MidColor"));
  BToColor->LinkProperty(FSeries, QStringLiteral("EndColor"));
  ListenTo(FSeries->ParentChart());
}

void TGrid3DSeriesEditor::RefreshNoMiddle() {
  const bool none = FSeries != nullptr && FSeries->MidColor() == clNone;
  CheckBox1->setChecked(none);
  // Choosing a middle colour is the way out of "no middle".
  CheckBox1->setEnabled(!none);
}

void TGrid3DSeriesEditor::UpdatePalette() {
  if (!FSeries) return;
  const bool custom = FSeries->PaletteStyle() == psCustom;
  CBPalettes->setEnabled(custom);
  ChartGrid1->SetReadOnly(!custom);
  if (!custom && FSeries->Palette().empty()) FSeries->CreateDefaultPalette(0);
  FMirror->Clear();
  for (const TGridPalette& entry : FSeries->Palette()) FMirror->Add(entry.UpToValue, QString(), entry.Color);
  ChartGrid1->SetSeries(FMirror.get());
  ChartGrid1->RecalcDimensions();
}

void TGrid3DSeriesEditor::PaletteColorEdited() {
  if (!FSeries) return;
  const int row = ChartGrid1->Row() - ChartGrid1->FirstRowNum();
  TCustom3DPalette palette = FSeries->Palette();
  if (row < 0 || row >= int(palette.size()) || row >= FMirror->Count()) return;
  palette[size_t(row)].Color = FMirror->GetValueColor(row);
  FSeries->SetPalette(palette);
  FSeries->Repaint();
}

// ---------------------------------------------------------------- colouring modes

void TGrid3DSeriesEditor::PageControl1Change() {
  if (!Editable()) return;
  QWidget* tab = PageControl1->currentWidget();
  if (tab == TabSingle) {
    // Switching each-point colours on and off again gives every point the series colour.
    FSeries->SetColorEachPoint(true);
    FSeries->SetColorEachPoint(false);
    FSeries->SetUseColorRange(false);
    FSeries->SetUsePalette(false);
  } else if (tab == TabRange) {
    FSeries->SetUseColorRange(true);
    FSeries->SetUsePalette(false);
  } else if (tab == TabPalette) {
    FSeries->SetUseColorRange(false);
    FSeries->SetUsePalette(true);
    if (FSeries->PaletteStyle() != psCustom) FSeries->ClearPalette();
    UpdatePalette();
  }
}

void TGrid3DSeriesEditor::RemoveClick() {
  if (!Editable()) return;
  FSeries->BeginUpdate();
  for (int i = 0; i < FSeries->Count(); ++i) FSeries->SetValueColor(i, clDefault);
  FSeries->EndUpdate();
  FSeries->Repaint();
  BRemove->setEnabled(false);
}

void TGrid3DSeriesEditor::NoMiddleClick() {
  if (!Editable() || !CheckBox1->isChecked()) return;
  FSeries->SetMidColor(clNone);
  BMidColor->update();
  RefreshNoMiddle();
}

void TGrid3DSeriesEditor::MiddleColorClick() {
  RefreshNoMiddle();
}

void TGrid3DSeriesEditor::SwapClick() {
  if (!Editable()) return;
  const TColor start = FSeries->StartColor();
  FSeries->SetStartColor(FSeries->EndColor());
  FSeries->SetEndColor(start);
  BFromColor->update();
  BToColor->update();
}

void TGrid3DSeriesEditor::GalleryClick() {
  if (!Editable()) return;
  TColor start = FSeries->StartColor(), middle = FSeries->MidColor(), end = FSeries->EndColor();
  if (!EditGradientColors(start, middle, end, true)) return;
  FSeries->SetStartColor(start);
  FSeries->SetMidColor(middle);
  FSeries->SetEndColor(end);
  for (QWidget* b : {BFromColor, BMidColor, BToColor}) b->update();
  RefreshNoMiddle();
}

bool TGrid3DSeriesEditor::EditGradientColors(TColor& start, TColor& middle, TColor& end, bool galleryOnly) {
  TKivGradient gradient;
  gradient.SetVisible(true);
  gradient.SetStartColor(start);
  if (middle != clNone) {
    gradient.UseMiddleColor();
    gradient.SetMidColor(middle);
  }
  gradient.SetEndColor(end);
  std::unique_ptr<TKivGradientEditor> form(KivCreateForm<TKivGradientEditor>(this));
  KivSetFormTag(form.get(), &gradient);
  // OK and Cancel stay: with its bottom panel gone the dialog could never be accepted.
  for (QWidget* tab : {form->TabOptions, form->TabDirections, form->TabSub})
    form->PageControl1->setTabVisible(form->PageControl1->indexOf(tab), false);
  if (galleryOnly) form->PageControl1->setTabVisible(form->PageControl1->indexOf(form->TabColors), false);
  form->FormShow();
  if (ui::ShowModal(form.get()) != QDialog::Accepted) return false;
  start = gradient.StartColor();
  middle = gradient.GetMidColor();
  end = gradient.EndColor();
  return true;
}

// ---------------------------------------------------------------- palette

void TGrid3DSeriesEditor::PaletteStepsChange() {
  if (!Editable() || !isVisible()) return;
  FSeries->SetPaletteSteps(SEPalette->value());
  UpdatePalette();
}

void TGrid3DSeriesEditor::UseMinClick() {
  if (!Editable()) return;
  FSeries->SetUsePaletteMin(CBUseMin->isChecked());
  EPaletteMin->setEnabled(CBUseMin->isChecked());
}

void TGrid3DSeriesEditor::PaletteMinChange() {
  double v = 0;
  if (Editable() && TypedValue(EPaletteMin, v)) FSeries->SetPaletteMin(v);
}

void TGrid3DSeriesEditor::PaletteStepChange() {
  double v = 0;
  if (Editable() && TypedValue(EPaletteStep, v)) FSeries->SetPaletteStep(v);
}

void TGrid3DSeriesEditor::LegendEveryChange() {
  if (Editable()) FSeries->SetLegendEvery(Edit1->value());
}

void TGrid3DSeriesEditor::PalStyleChange() {
  if (!Editable() || CBPalStyle->currentIndex() < 0) return;
  FSeries->SetPaletteStyle(TKivPaletteStyle(CBPalStyle->currentIndex()));
  UpdatePalette();
}

void TGrid3DSeriesEditor::ApplyPalette(TCustom3DPaletteSeries* series, int index) {
  if (series == nullptr) return;
  if (index == 0)
    series->AddPalette(std::span<const TColor>(ColorPalette));
  else if (!KivPaletteColors(index).empty())
    series->AddPalette(KivPaletteColors(index));
}

void TGrid3DSeriesEditor::PalettesChange() {
  if (!Editable() || CBPalettes->currentIndex() < 0) return;
  ApplyPalette(FSeries, CBPalettes->currentIndex());
  UpdatePalette();
}

void TGrid3DSeriesEditor::SetCustomPalette() {
  if (!FSeries) return;
  FSeries->SetPaletteStyle(psCustom);
  CBPalStyle->setCurrentIndex(psCustom);
  CBPalettes->setCurrentIndex(-1);
  UpdatePalette();
}

void TGrid3DSeriesEditor::NewClick() {
  if (!Editable()) return;
  TColor start = clRed, middle = clYellow, end = clGreen;
  if (!EditGradientColors(start, middle, end, false)) return;
  // The colour range at each entry's value gives the entry its colour; the range's own
  // colours are the user's and come back afterwards.
  FSeries->SetUsePalette(false);
  FSeries->SetUseColorRange(true);
  const TColor oldStart = FSeries->StartColor(), oldMiddle = FSeries->MidColor(),
               oldEnd = FSeries->EndColor();
  FSeries->SetStartColor(start);
  FSeries->SetMidColor(middle);
  FSeries->SetEndColor(end);
  FSeries->CalcColorRange();
  FSeries->GeneratePalette();
  FSeries->SetStartColor(oldStart);
  FSeries->SetMidColor(oldMiddle);
  FSeries->SetEndColor(oldEnd);
  FSeries->SetUseColorRange(false);
  FSeries->SetUsePalette(true);
  SetCustomPalette();
}

void TGrid3DSeriesEditor::InvertClick() {
  if (!Editable()) return;
  FSeries->InvertPalette();
  // Inverted colours are no longer the style's: keep them as the user's.
  SetCustomPalette();
}

// ---------------------------------------------------------------- grid size

void TGrid3DSeriesEditor::GridSizeChange() {
  if (!Editable() || FGrid == nullptr) return;
  if (SEXGrid->value() != FGrid->NumXValues() || SEZGrid->value() != FGrid->NumZValues())
    FGrid->CreateValues(SEXGrid->value(), SEZGrid->value());
}

void TGrid3DSeriesEditor::DepthChange() {
  if (Editable()) FSeries->SetTimesZOrder(EDepth->value());
}

void TGrid3DSeriesEditor::IrregularClick() {
  if (Editable() && FGrid) FGrid->SetIrregularGrid(CBIrreg->isChecked());
}

void RegisterKivGriEdUnit() {
  RegisterClass(KIV_FORM_CLASS(TGrid3DSeriesEditor));
  RegisterEditorPage<TCustom3DPaletteSeries>(KIV_FORM_CLASS(TGrid3DSeriesEditor));
}

void UnRegisterKivGriEdUnit() {
  UnRegisterEditorPage<TCustom3DPaletteSeries>(KIV_FORM_CLASS(TGrid3DSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TGrid3DSeriesEditor));
}
