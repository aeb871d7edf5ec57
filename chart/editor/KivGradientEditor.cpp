#include "KivGradientEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "FloatText.h"
#include "KivConst.h"
#include "KivEditorForms.h"
#include "KivFormTagged.h"
#include "KivGalleryPanel.h"
#include "KivPanelHost.h"
#include "KivProcs.h"
#include "ModalDialog.h"
#include "ScopeGuard.h"

// ---------------------------------------------------------------- preview

KIV_IMPLEMENT(TPreviewGradient)

TPreviewGradient::TPreviewGradient(TComponent* owner) : TCustomKivPanelExtended(owner) {}

void TPreviewGradient::InternalDraw(const TRect& rect) {
  PanelPaint(rect);
}

// ---------------------------------------------------------------- presets

const TKivGradientPreset KivGradientPresets[17] = {
    {"Caribe Sun", 0xDDDFD2, 0xF50A97, 0x0B80F4, gdTopBottom, 50},
    {"Business", 0xC0C0C0, 0xFFFFFF, 0x808080, gdTopBottom, 50},
    {"Hot", 0x0000FF, clNone, 0x00FFFF, gdTopBottom, 50},
    {"Ace", 0x000000, 0xFF8080, 0x000000, gdBottomTop, 74},
    {"Farm", 0x006AD5, 0xFFFFFF, 0x0062C4, gdBottomTop, 4},
    {"Sea", 0xFFFF80, 0xFF8080, 0x800000, gdBottomTop, 55},
    {"Night", 0xFFFFFF, 0x800040, 0x000000, gdTopBottom, 40},
    {"Space", 0xA50320, 0x800040, 0xFFFFFF, gdFromTopLeft, 50},
    {"Golf", 0x159902, 0xC0C0C0, 0xD9F986, gdTopBottom, 50},
    {"Funky", 0xBD3881, 0x87607A, 0x52EB85, gdTopBottom, 50},
    {"Sunset", 0xB85A06, 0xA7D8AF, 0x001042, gdTopBottom, 50},
    {"Rainbow", 0xA11EE8, 0x0F8355, 0xDD011A, gdTopBottom, 50},
    {"Pastel", 0x247489, 0x9491F6, 0xFD8B9D, gdTopBottom, 50},
    {"Tropical", 0x9A414B, 0x732FF3, 0x20D761, gdTopBottom, 50},
    {"Sea 2", 0x4C031C, 0xBACBE1, 0x291EF9, gdTopBottom, 50},
    {"Desert", 0x265FB7, 0xCE7185, 0x604457, gdTopBottom, 50},
    {"Clear day", 0xFFF3EA, 0xE0E6E9, 0xCEDBFF, gdTopBottom, 50},
};

// ---------------------------------------------------------------- editor

namespace {
QSlider* RadialBar(QWidget* parent, const char* name) {
  auto* bar = KivNamed(new QSlider(Qt::Horizontal, parent), name);
  bar->setRange(-300, 300);
  bar->setTickInterval(100);
  bar->setTickPosition(QSlider::TicksBelow);
  return bar;
}

bool UsesMiddleColor(TGradientDirection d) {
  return d != gdFromCenter && d != gdFromTopLeft && d != gdFromBottomLeft && d != gdRadial;
}

// The first four directions fill a rectangle band by band, as the presets do.
bool IsRectangular(TGradientDirection d) {
  return d <= gdRightLeft;
}

const char* const kDirectionNames[] = {"Top Bottom",  "Bottom Top",    "Left Right",       "Right Left",
                                       "From Center", "From Top Left", "From Bottom Left", "Radial",
                                       "Diagonal Up", "Diagonal Down"};
constexpr int kDirectionCount = int(std::size(kDirectionNames));
}  // namespace

TKivGradientEditor::TKivGradientEditor(QWidget* owner) : QDialog(owner) {
  Build(false);
}

TKivGradientEditor::TKivGradientEditor(QWidget* owner, TCustomKivGradient* gradient) : QDialog(owner) {
  Build(true);
  FGradient = gradient;
}

TKivGradientEditor::~TKivGradientEditor() {
  // The windows go before the panels they show.
  delete PreviewHost;
  PreviewHost = nullptr;
  delete DirectionWindow;
  DirectionWindow = nullptr;
}

void TKivGradientEditor::Build(bool embedded) {
  setObjectName("KivGradientEditor");
  setWindowTitle("Gradient Editor");

  CBVisible = KivCheckBox(this, "CBVisible", "&Visible");
  auto* lDirection = KivNamed(new QLabel("&Direction:", this), "Label1");
  CBDirection = KivNamed(new TComboFlat(this), "CBDirection");
  for (const char* name : kDirectionNames) CBDirection->Add(QString::fromLatin1(name));
  lDirection->setBuddy(CBDirection);
  auto* top = new QHBoxLayout;
  top->addWidget(CBVisible);
  top->addSpacing(12);
  top->addWidget(lDirection);
  top->addWidget(CBDirection, 1);

  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  KivShowAllTabs(PageControl1);

  // Default: the presets and the preview.
  TabDefault = KivNamed(new QWidget, "TabDefault");
  LBGallery = KivNamed(new QListWidget(TabDefault), "LBGallery");
  LBGallery->setSortingEnabled(true);
  for (int i = 0; i < int(std::size(KivGradientPresets)); ++i) {
    auto* item = new QListWidgetItem(QString::fromLatin1(KivGradientPresets[i].Name));
    item->setData(Qt::UserRole, i);
    LBGallery->addItem(item);
  }
  FPreview = std::make_unique<TPreviewGradient>();
  Preview = FPreview.get();
  Preview->GetGradient()->SetVisible(true);
  PreviewHost = KivNamed(new TKivPanelHost(Preview, TabDefault), "PreviewGradient");
  PreviewHost->setMinimumSize(90, 90);
  auto* defLayout = new QHBoxLayout(TabDefault);
  defLayout->addWidget(LBGallery, 1);
  defLayout->addWidget(PreviewHost, 1);
  PageControl1->addTab(TabDefault, "Default");

  // Colors.
  TabColors = KivNamed(new QWidget, "TabColors");
  BStart = KivNamed(new TButtonColor(TabColors), "BStart");
  BStart->setText("&Start...");
  BMid = KivNamed(new TButtonColor(TabColors), "BMid");
  BMid->setText("&Middle...");
  BEnd = KivNamed(new TButtonColor(TabColors), "BEnd");
  BEnd->setText("&End...");
  BSwap = KivNamed(new QPushButton("S&wap", TabColors), "BSwap");
  CBMid = KivCheckBox(TabColors, "CBMid", "&No Middle");
  auto* colLayout = new QGridLayout(TabColors);
  colLayout->addWidget(BStart, 0, 0);
  colLayout->addWidget(BMid, 1, 0);
  colLayout->addWidget(CBMid, 1, 1);
  colLayout->addWidget(BEnd, 2, 0);
  colLayout->addWidget(BSwap, 2, 1);
  colLayout->setRowStretch(3, 1);
  PageControl1->addTab(TabColors, "Colors");

  // Options.
  TabOptions = KivNamed(new QWidget, "TabOptions");
  auto* lBalance = KivNamed(new QLabel("&Balance:", TabOptions), "Label2");
  SBBalance = KivNamed(new QScrollBar(Qt::Horizontal, TabOptions), "SBBalance");
  SBBalance->setRange(0, 100);
  lBalance->setBuddy(SBBalance);
  LBalance = KivNamed(new QLabel(TabOptions), "LBalance");
  auto* lAngle = KivNamed(new QLabel("&Angle:", TabOptions), "Label5");
  EAngle = KivSpinEdit(TabOptions, "EAngle", 0, 360);
  lAngle->setBuddy(EAngle);
  auto* gbRadial = KivNamed(new QGroupBox("Radial offset:", TabOptions), "GroupBox1");
  auto* lHoriz = KivNamed(new QLabel("&Horiz:", gbRadial), "Label3");
  auto* lVert = KivNamed(new QLabel("&Vert:", gbRadial), "Label4");
  TBRadialX = RadialBar(gbRadial, "TBRadialX");
  TBRadialY = RadialBar(gbRadial, "TBRadialY");
  lHoriz->setBuddy(TBRadialX);
  lVert->setBuddy(TBRadialY);
  LRadialX = KivNamed(new QLabel("0", gbRadial), "LRadialX");
  LRadialY = KivNamed(new QLabel("0", gbRadial), "LRadialY");
  auto* radLayout = new QGridLayout(gbRadial);
  radLayout->addWidget(lHoriz, 0, 0);
  radLayout->addWidget(TBRadialX, 0, 1);
  radLayout->addWidget(LRadialX, 0, 2);
  radLayout->addWidget(lVert, 1, 0);
  radLayout->addWidget(TBRadialY, 1, 1);
  radLayout->addWidget(LRadialY, 1, 2);
  auto* optLayout = new QGridLayout(TabOptions);
  optLayout->addWidget(lBalance, 0, 0);
  optLayout->addWidget(SBBalance, 0, 1);
  optLayout->addWidget(LBalance, 0, 2);
  optLayout->addWidget(lAngle, 1, 0);
  optLayout->addWidget(EAngle, 1, 1);
  optLayout->addWidget(gbRadial, 2, 0, 1, 3);
  optLayout->setRowStretch(3, 1);
  PageControl1->addTab(TabOptions, "Options");

  TabDirections = KivNamed(new QWidget, "TabDirections");
  BuildDirections();
  PageControl1->addTab(TabDirections, "Directions");

  // SubGradient.
  TabSub = KivNamed(new QWidget, "TabSubGradient");
  auto* lTransp = KivNamed(new QLabel("&Transparency:", TabSub), "Label6");
  ETransp = KivSpinEdit(TabSub, "ETransp", 0, 100);
  lTransp->setBuddy(ETransp);
  CBSubVisible = KivCheckBox(TabSub, "CBSubVisible", "&Visible");
  BSub = KivNamed(new TButtonGradient(TabSub), "BSubGradient");
  BSub->setText("&Edit...");
  auto* subLayout = new QGridLayout(TabSub);
  subLayout->addWidget(CBSubVisible, 0, 0);
  subLayout->addWidget(lTransp, 1, 0);
  subLayout->addWidget(ETransp, 1, 1);
  subLayout->addWidget(BSub, 2, 0);
  subLayout->setRowStretch(3, 1);
  PageControl1->addTab(TabSub, "SubGradient");

  PanelButtons = KivOkCancelPanel(this, "Panel1", BOK, BCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(PageControl1, 1);
  layout->addWidget(PanelButtons);
  resize(360, embedded ? 250 : 250 + 33);
  if (embedded) PanelButtons->hide();

  connect(CBVisible, &QCheckBox::clicked, this, [this] { VisibleClick(); });
  connect(CBDirection, &QComboBox::activated, this, [this] { DirectionChange(); });
  connect(BSwap, &QPushButton::clicked, this, [this] { SwapClick(); });
  connect(CBMid, &QCheckBox::toggled, this, [this] { NoMiddleClick(); });
  for (TButtonColor* b : {BStart, BMid, BEnd})
    b->OnClick = [this](TKivButton* s) { ColorClick(static_cast<TButtonColor*>(s)); };
  connect(SBBalance, &QScrollBar::valueChanged, this, [this] { BalanceChange(); });
  connect(TBRadialX, &QSlider::valueChanged, this, [this] { RadialXChange(); });
  connect(TBRadialY, &QSlider::valueChanged, this, [this] { RadialYChange(); });
  connect(EAngle, &QSpinBox::valueChanged, this, [this] { AngleChange(); });
  connect(ETransp, &QSpinBox::valueChanged, this, [this] { TransparencyChange(); });
  connect(CBSubVisible, &QCheckBox::clicked, this, [this] { SubVisibleClick(); });
  BSub->OnClick = [this](TKivButton*) { FModified = true; };
  connect(LBGallery, &QListWidget::itemClicked, this, [this] { PresetClick(); });
  // Keyboard moves choose a preset as clicks do.
  connect(LBGallery, &QListWidget::currentRowChanged, this, [this] { PresetClick(); });
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);

  PageControl1->setCurrentWidget(TabColors);
}

void TKivGradientEditor::SetHideEnd(bool hide) {
  FHideEnd = hide;
  BEnd->setVisible(!hide);
  BSwap->setVisible(!hide);
  if (FGradient) CheckVisible();
}

void TKivGradientEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TKivGradientEditor::FormShow() {
  TCustomKivGradient* g = FGradient ? FGradient : KivFormTagged<TCustomKivGradient>(this);
  RefreshGradient(g);
  FModified = false;
  FShowing = true;
  KivTranslateControl(this);
}

void TKivGradientEditor::RefreshGradient(TCustomKivGradient* gradient) {
  FUpdating = true;
  if (gradient) {
    FGradient = gradient;
    FBackup = std::make_unique<TKivGradient>();
    FBackup->Assign(gradient);
    BStart->LinkProperty(gradient, "StartColor");
    BMid->LinkProperty(gradient, "MidColor");
    BEnd->LinkProperty(gradient, "EndColor");
    LoadControls();
    CheckVisible();
    UpdatePreview();
    SelectDirectionChart();
  }
  FUpdating = false;
}

void TKivGradientEditor::LoadControls() {
  TCustomKivGradient* g = FGradient;
  SBBalance->setValue(g->Balance());
  LBalance->setText(QString::fromStdString(FormatFloat(KivMsg_DefPercentFormat.toStdString(), g->Balance())));
  CBVisible->setChecked(g->Visible());
  CBDirection->setCurrentIndex(int(g->Direction()));
  CBMid->setChecked(g->GetMidColor() == clNone);
  TBRadialX->setValue(g->RadialX());
  TBRadialY->setValue(g->RadialY());
  LRadialX->setText(QString::number(g->RadialX()));
  LRadialY->setText(QString::number(g->RadialY()));
  EAngle->setValue(g->Angle());
  // A sub-gradient has none of its own.
  const bool hasSub = dynamic_cast<TSubGradient*>(g) == nullptr;
  TabSub->setEnabled(hasSub);
  if (hasSub) {
    TSubGradient* sub = g->GetSub();
    BSub->LinkGradient(sub);
    ETransp->setValue(sub->Transparency());
    CBSubVisible->setChecked(sub->Visible());
  } else {
    BSub->LinkGradient(nullptr);
  }
  for (TButtonColor* b : {BStart, BMid, BEnd}) b->update();
}

void TKivGradientEditor::CheckVisible() {
  const bool on = FGradient && (FGradient->Visible() || FHideEnd);
  for (QWidget* w : std::initializer_list<QWidget*>{CBDirection, BStart, CBMid, BMid, BEnd, BSwap, LBGallery})
    w->setEnabled(on);
  CheckDirection();
}

void TKivGradientEditor::CheckDirection() {
  if (!FGradient) return;
  const TGradientDirection d = FGradient->Direction();
  const bool middle = FHideEnd || (FGradient->Visible() && UsesMiddleColor(d));
  CBMid->setEnabled(middle);
  BMid->setEnabled(middle);
  const bool radial = d == gdRadial;
  for (QWidget* w : std::initializer_list<QWidget*>{TBRadialX, TBRadialY, LRadialX, LRadialY})
    w->setEnabled(radial);
}

void TKivGradientEditor::UpdatePreview() {
  if (!FGradient) return;
  TKivGradient* p = Preview->GetGradient();
  p->SetVisible(FGradient->Visible());
  p->SetDirection(FGradient->Direction());
  p->SetStartColor(FGradient->StartColor());
  if (FGradient->MiddleColorOn()) p->UseMiddleColor();
  p->SetMidColor(FGradient->GetMidColor());
  p->SetEndColor(FGradient->EndColor());
  PreviewHost->update();
  for (TGalleryChart* chart : DirectionGallery->Charts) {
    TKivGradient* g = chart->BackWall()->GetGradient();
    g->SetStartColor(FGradient->StartColor());
    if (FGradient->MiddleColorOn()) g->UseMiddleColor();
    g->SetMidColor(FGradient->GetMidColor());
    g->SetEndColor(FGradient->EndColor());
  }
}

void TKivGradientEditor::BuildDirections() {
  FDirections = std::make_unique<TChartGalleryPanel>(nullptr);
  DirectionGallery = FDirections.get();
  DirectionGallery->SetName("DirectionGallery");
  DirectionGallery->SetNumRows(2);
  DirectionGallery->SetNumCols(5);
  DirectionGallery->SetDisplaySub(false);
  for (int i = 0; i < kDirectionCount; ++i) {
    auto* chart = new TGalleryChart(DirectionGallery);
    chart->SetName("DirectionChart" + std::to_string(i));
    chart->OnClick = [this, chart](TComponent*) { DirectionGallery->SelectChart(chart); };
    chart->Title()->Clear();
    chart->SetView3D(false);
    chart->SetAxisVisible(false);
    chart->BackWall()->SetTransparent(false);
    TKivGradient* g = chart->BackWall()->GetGradient();
    g->SetVisible(true);
    g->SetDirection(TGradientDirection(i));
    chart->SetMarginLeft(16);
    chart->SetMarginTop(22);
    chart->SetMarginRight(16);
    chart->SetMarginBottom(22);
    DirectionGallery->Charts.Add(chart);
  }
  DirectionWindow = KivNamed(DirectionGallery->CreateWindow(TabDirections), "DirectionWindow");
  DirectionWindow->setMinimumSize(200, 80);
  for (int i = 0; i < kDirectionCount; ++i)
    if (QWidget* host = DirectionGallery->Charts[i]->Host())
      host->setToolTip(QString::fromLatin1(kDirectionNames[i]));
  (new QVBoxLayout(TabDirections))->addWidget(DirectionWindow);
  DirectionGallery->OnChangeChart = [this](TComponent*) { DirectionGalleryClick(); };
  KivTranslateControl(DirectionWindow);
}

void TKivGradientEditor::SelectDirectionChart() {
  if (!FGradient) return;
  const auto updating = sysutils::ScopedAssign(FUpdating, true);
  DirectionGallery->SelectChart(DirectionGallery->GetChart(int(FGradient->Direction())));
}

void TKivGradientEditor::DirectionGalleryClick() {
  if (!Editable() || !DirectionGallery->SelectedChart) return;
  const int index = DirectionGallery->Charts.IndexOf(DirectionGallery->SelectedChart);
  if (index < 0 || TGradientDirection(index) == FGradient->Direction()) return;
  FGradient->SetDirection(TGradientDirection(index));
  FModified = true;
  {
    const auto updating = sysutils::ScopedAssign(FUpdating, true);
    CBDirection->setCurrentIndex(index);
  }
  CheckVisible();
  UpdatePreview();
}

void TKivGradientEditor::VisibleClick() {
  if (!Editable()) return;
  FGradient->SetVisible(CBVisible->isChecked());
  FModified = true;
  CheckVisible();
}

void TKivGradientEditor::DirectionChange() {
  if (!Editable() || CBDirection->currentIndex() < 0) return;
  const auto d = TGradientDirection(CBDirection->currentIndex());
  FGradient->SetDirection(d);
  FModified = true;
  CheckDirection();
  if (!IsRectangular(d)) {
    LBGallery->setCurrentRow(-1);
    LBGallery->clearSelection();
  }
  UpdatePreview();
  SelectDirectionChart();
}

void TKivGradientEditor::SwapClick() {
  if (!Editable()) return;
  const TColor start = FGradient->StartColor();
  FGradient->SetStartColor(FGradient->EndColor());
  FGradient->SetEndColor(start);
  FModified = true;
  BStart->update();
  BEnd->update();
  UpdatePreview();
}

void TKivGradientEditor::NoMiddleClick() {
  if (!Editable()) return;
  if (CBMid->isChecked()) {
    FGradient->SetMidColor(clNone);
  } else {
    FGradient->UseMiddleColor();
    if (FGradient->GetMidColor() == clNone) FGradient->SetMidColor(clWhite);
  }
  FModified = true;
  BMid->update();
  UpdatePreview();
}

void TKivGradientEditor::ColorClick(TButtonColor* button) {
  if (!FGradient) return;
  FModified = true;
  UpdatePreview();
  if (button == BMid) {
    const bool saved = FUpdating;
    FUpdating = true;
    CBMid->setChecked(FGradient->GetMidColor() == clNone);
    FUpdating = saved;
  }
}

void TKivGradientEditor::BalanceChange() {
  LBalance->setText(
      QString::fromStdString(FormatFloat(KivMsg_DefPercentFormat.toStdString(), SBBalance->value())));
  if (!Editable()) return;
  FGradient->SetBalance(SBBalance->value());
  FModified = true;
  UpdatePreview();
}

void TKivGradientEditor::RadialXChange() {
  LRadialX->setText(QString::number(TBRadialX->value()));
  if (!Editable()) return;
  FGradient->SetRadialX(TBRadialX->value());
  FModified = true;
}

void TKivGradientEditor::RadialYChange() {
  LRadialY->setText(QString::number(TBRadialY->value()));
  if (!Editable()) return;
  FGradient->SetRadialY(TBRadialY->value());
  FModified = true;
}

void TKivGradientEditor::AngleChange() {
  if (!Editable() || !FShowing) return;
  FGradient->SetAngle(EAngle->value());
  FModified = true;
}

void TKivGradientEditor::TransparencyChange() {
  if (!Editable() || !FGradient->SubIfAny()) return;
  FGradient->SubIfAny()->SetTransparency(ETransp->value());
  FModified = true;
}

void TKivGradientEditor::SubVisibleClick() {
  if (!Editable() || !FGradient->SubIfAny()) return;
  FGradient->SubIfAny()->SetVisible(CBSubVisible->isChecked());
  FModified = true;
}

void TKivGradientEditor::PresetClick() {
  if (!Editable()) return;
  QListWidgetItem* item = LBGallery->currentItem();
  if (!item || !item->isSelected()) return;
  const TKivGradientPreset& p = KivGradientPresets[item->data(Qt::UserRole).toInt()];
  FGradient->SetStartColor(p.Start);
  if (p.Middle == clNone) {
    FGradient->SetMidColor(clNone);
  } else {
    FGradient->UseMiddleColor();
    FGradient->SetMidColor(p.Middle);
  }
  FGradient->SetEndColor(p.End);
  FGradient->SetDirection(p.Direction);
  FGradient->SetBalance(p.Balance);
  FModified = true;
  FUpdating = true;
  LoadControls();
  CheckVisible();
  FUpdating = false;
  UpdatePreview();
}

void TKivGradientEditor::reject() {
  if (FModified && FGradient && FBackup) {
    FGradient->Assign(FBackup.get());
    if (FGradient->OnChange) FGradient->OnChange();
    FModified = false;
  }
  QDialog::reject();
}

// ---------------------------------------------------------------- entry points

namespace {
bool RunGradientEditor(QWidget* owner, TCustomKivGradient* gradient, bool hideEnd, bool hideVisible,
                       QPointer<TKivGradientEditor>* keep) {
  std::unique_ptr<TKivGradientEditor> form(KivCreateForm<TKivGradientEditor>(owner));
  KivSetFormTag(form.get(), gradient);
  form->SetHideEnd(hideEnd);
  form->CBVisible->setVisible(!hideVisible);
  if (keep) *keep = form.get();
  form->FormShow();
  return ui::ShowModal(form.get()) == QDialog::Accepted;
}
}  // namespace

TKivGradientEditor* InsertKivGradientEditor(QWidget* tabSheet, TCustomKivGradient* gradient) {
  auto* form = new TKivGradientEditor(tabSheet, gradient);
  // Built on the page's first visit, after its form was translated.
  KivTranslateControl(form);
  KivSetFormTag(form, gradient);
  KivPlaceOnPage(form, tabSheet);
  form->show();
  return form;
}

bool EditKivGradient(QWidget* owner, TCustomKivGradient* gradient) {
  return RunGradientEditor(owner, gradient, false, false, nullptr);
}

bool EditKivGradient(QWidget* owner, TCustomKivGradient* gradient, bool hideEnd, bool hideVisible) {
  return RunGradientEditor(owner, gradient, hideEnd, hideVisible, nullptr);
}

// ---------------------------------------------------------------- button

TButtonGradient::TButtonGradient(QWidget* parent) : TKivButton(parent) {}

void TButtonGradient::LinkGradient(TCustomKivGradient* gradient) {
  FGradient = gradient;
  update();
}

void TButtonGradient::DrawSymbol(TCanvas3D* canvas) {
  if (!FGradient) return;
  const TRect r = SymbolRectangle();
  FGradient->Draw(canvas, r);
  canvas->Brush()->SetStyle(bsClear);
  canvas->Pen()->SetStyle(psSolid);
  canvas->Pen()->SetWidth(1);
  canvas->Pen()->SetColor(FGradient->Visible() ? clBlack : TColor(0x808080));
  canvas->Rectangle(r);
}

void TButtonGradient::Click() {
  if (FGradient) {
    if (!RunGradientEditor(this, FGradient, HideEnd, false, &FDialog)) return;
    update();
  }
  TKivButton::Click();
}
