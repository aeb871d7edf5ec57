#include "KivGridBandToolEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>

#include "KivBrushDialog.h"
#include "KivButtons.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivGradientEditor.h"
#include "KivGridBandTool.h"
#include "KivPanelHost.h"
#include "KivPenDialog.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

TGridBandToolEdit::TGridBandToolEdit(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("GridBandToolEdit");
  BPen->hide();
  auto* bands = KivNamed(new QWidget(this), "PanelBands");
  auto* column = new QVBoxLayout(bands);
  TabControl1 = KivNamed(new QTabBar(bands), "TabControl1");
  TabControl1->addTab(QStringLiteral("Band 1"));
  TabControl1->addTab(QStringLiteral("Band 2"));
  column->addWidget(TabControl1);

  auto* grid = new QGridLayout;
  BBand1 = KivNamed(new QPushButton(QStringLiteral("&Pattern..."), bands), "BBand1");
  FPreview = std::make_unique<TDraw3D>(nullptr);
  FPreview->SetName("Draw3D1");
  FPreview->SetCursor(crHandPoint);
  PreviewHost = KivNamed(new TKivPanelHost(FPreview.get(), bands), "PreviewHost");
  PreviewHost->setFixedSize(90, 60);
  ButtonColor1 = KivNamed(new TButtonColor(bands), "ButtonColor1");
  ButtonColor1->setText(QStringLiteral("Ba&ck..."));
  UpDown1 = KivSpinEdit(bands, "Edit1", "UpDown1", 0, 100);
  ButtonGradient1 = KivNamed(new TButtonGradient(bands), "ButtonGradient1");
  ButtonGradient1->setText(QStringLiteral("&Gradient..."));
  // The pattern button stands on top of the preview.
  grid->addWidget(BBand1, 0, 0);
  grid->addWidget(PreviewHost, 1, 0, 3, 1);
  grid->addWidget(ButtonColor1, 0, 1, 1, 2);
  KivAddBuddyRow(grid, 1, 1, "Label2", "&Transparency:", UpDown1);
  grid->addWidget(ButtonGradient1, 2, 1, 1, 2);
  grid->setRowStretch(3, 1);
  column->addLayout(grid);
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, bands, 1);

  FPreview->OnAfterDraw = [this](TComponent*) { PaintPreview(); };
  FPreview->OnClick = [this](TComponent*) { Draw3D1Click(); };
  connect(TabControl1, &QTabBar::currentChanged, this, [this] { TabControl1Change(); });
  connect(BBand1, &QPushButton::clicked, this, [this] {
    if (Band() && EditChartBrush(this, Band())) RepaintPreview();
  });
  ButtonColor1->OnClick = [this](TKivButton*) { RepaintPreview(); };
  ButtonGradient1->OnClick = [this](TKivButton*) { RepaintPreview(); };
  connect(UpDown1, &QSpinBox::valueChanged, this, [this](int v) {
    // A hidden page's box may still step (a range set, a value clamped): only a shown page writes.
    if (Band() && !FLoading && isVisible()) Band()->SetTransparency(v);
  });
}

TGridBandToolEdit::~TGridBandToolEdit() {
  PreviewHost->Detach();
}

TGridBandBrush* TGridBandToolEdit::Band() const {
  if (FGrid == nullptr) return nullptr;
  return TabControl1->currentIndex() == 1 ? FGrid->Band2() : FGrid->Band1();
}

void TGridBandToolEdit::FormShow() {
  TAxisToolEditor::FormShow();
  FGrid = Edited();
  {
    auto loading = sysutils::ScopedAssign(FLoading, true);
    TabControl1->setCurrentIndex(0);
  }
  TabControl1Change();
}

void TGridBandToolEdit::TabControl1Change() {
  TGridBandBrush* band = Band();
  if (band == nullptr) return;
  auto loading = sysutils::ScopedAssign(FLoading, true);
  ButtonColor1->LinkProperty(band, QStringLiteral("BackColor"));
  UpDown1->setValue(band->Transparency());
  ButtonGradient1->LinkGradient(band->Gradient());
  RepaintPreview();
}

void TGridBandToolEdit::Draw3D1Click() {
  TGridBandBrush* band = Band();
  if (band == nullptr) return;
  TColor color = band->Color();
  if (EditColorDialog(this, color)) {
    band->SetColor(color);
    RepaintPreview();
  }
}

void TGridBandToolEdit::RepaintPreview() {
  if (TGridBandBrush* band = Band()) FPreview->SetGradient(band->Gradient());
  FPreview->Invalidate();
  PreviewHost->update();
  ButtonColor1->update();
}

void TGridBandToolEdit::PaintPreview() {
  TGridBandBrush* band = Band();
  if (band == nullptr || band->Gradient()->Visible()) return;
  TCanvas3D* canvas = FPreview->Canvas();
  const TRect r = FPreview->GetRectangle();
  canvas->AssignBrush(band, band->Color(), band->BackColor());
  canvas->FillRect(TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
}

void RegisterKivGridBandToolEditUnit() {
  RegisterClass(KIV_FORM_CLASS(TGridBandToolEdit));
  RegisterEditorPage<TGridBandTool>(KIV_FORM_CLASS(TGridBandToolEdit));
}

void UnRegisterKivGridBandToolEditUnit() {
  // The page stays known by name and bound to its tools: shut-down takes nothing out.
}
