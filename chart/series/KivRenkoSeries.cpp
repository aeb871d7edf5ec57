#include "KivRenkoSeries.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <memory>

#include "KiEnginePanel.h"
#include "KivChart.h"
#include "KivBrushDialog.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivPenDialog.h"
#include "KivProCo.h"
#include "Numeric.h"
#include "ScopeGuard.h"
#include "FloatText.h"
#include "KivSeriesUnits.h"
#include "Random.h"

KIV_PROPERTIES(TRenkoSeries) {
  return {
      PropFloat("BoxSize", &Self::BoxSize, &Self::SetBoxSize).AlwaysStored(),
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropColor("DownSwingColor", &Self::DownSwingColor, &Self::SetDownSwingColor, clBlack),
      PropBool("Draw3D", &Self::Draw3D, &Self::SetDraw3D, true),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropColor("UpSwingColor", &Self::UpSwingColor, &Self::SetUpSwingColor, clWhite),
  };
}

TRenkoSeries::TRenkoSeries(TComponent* owner) : TChartSeries(owner) {
  XValues()->SetDateTime(false);
  SinglePointResult = false;
}

namespace {
// A box size from a file may be 1E-8: a move of a thousand is then 1E11 bricks, each drawn: a
// hang, and a count past the int range. The series is cut at this many bricks in all, far past
// what a price series with a sensible box has.
constexpr double kMaxBricks = 1 << 18;
}  // namespace

int TRenkoSeries::CalcNumBricks(double a, double b) const {
  const double n = Round(std::fabs(b - a) / FBoxSize);
  return n >= 0 ? int(std::min(n, kMaxBricks)) : 0;
}

void TRenkoSeries::DrawBrick(int index, double top, double bottom) {
  const TChartDrawContext& context = FPass.Context();
  TCanvas3D* canvas = context.Canvas;
  const TRect r{CalcXPosValue(index - 0.5), CalcYPosValue(top), CalcXPosValue(index + 0.5), CalcYPosValue(bottom)};
  // A cube darkens the brush for its sides: every brick starts again from its swing colour.
  canvas->AssignBrush(Brush(), FBrickColor);
  if (FBlend) FBlend->SetRectangle(r);
  if (context.View3D && FDraw3D) canvas->Cube(r, StartZ, EndZ);
  else canvas->RectangleWithZ(r, MiddleZ);
  if (FBlend) FBlend->DoBlend(FTransparency);
}

void TRenkoSeries::DrawBricks(int firstIndex, int count, bool up, double base) {
  // Drawing happens inside the pass DrawAllValues opens.
  TCanvas3D* canvas = FPass.Context().Canvas;
  FBrickColor = up ? FUpSwingColor : FDownSwingColor;
  canvas->AssignVisiblePen(Pen());
  for (int b = 0; b < count; ++b) {
    if (up) DrawBrick(firstIndex + b, base + (b + 1) * FBoxSize, base + b * FBoxSize);
    else DrawBrick(firstIndex + b, base - b * FBoxSize, base - (b + 1) * FBoxSize);
  }
}

int TRenkoSeries::CalcBricks(bool draw) {
  TChartValueList& c = *YValues();
  const int n = Count();
  FLowest = c.GetMinValue();
  FHighest = c.GetMaxValue();
  if (n <= 1 || FBoxSize == 0) return 0;
  int i = 1;
  while (i < n && CalcNumBricks(c[0], c[i]) == 0) ++i;
  if (i == n) return 0;
  auto widen = [this](double level) {
    FLowest = std::min(FLowest, level);
    FHighest = std::max(FHighest, level);
  };
  FLowest = FHighest = c[0];
  bool up = c[i] > c[0];
  const int first = CalcNumBricks(c[i], c[0]);
  if (draw) DrawBricks(0, first, up, c[0]);
  double level = up ? c[0] + first * FBoxSize : c[0] - first * FBoxSize;
  widen(level);
  int total = first;
  for (int j = i + 1; j < n; ++j) {
    const double p = level;
    // A turn first steps the level one box back, to the far side of the last brick.
    if (up != (p < c[j])) level = p < c[j] ? p + FBoxSize : p - FBoxSize;
    up = p < c[j];
    const int r = std::min(CalcNumBricks(c[j], level), int(kMaxBricks) - total);
    if (r > 0) {
      if (draw) DrawBricks(total, r, up, level);
      level = c[j] > p ? level + r * FBoxSize : level - r * FBoxSize;
      widen(level);
      total += r;
    }
  }
  return total;
}

void TRenkoSeries::DrawAllValues(const TChartDrawContext& context) {
  TChartSeries::DrawAllValues(context);
  auto pass = FPass.Use(context);
  std::unique_ptr<TKivBlend> blend;
  if (FTransparency > 0) blend.reset(context.Canvas->BeginBlending(TRect{0, 0, 0, 0}, FTransparency));
  FBlend = blend.get();
  sysutils::ScopeGuard release([this] { FBlend = nullptr; });
  CalcBricks(true);
}

void TRenkoSeries::CalcFirstLastVisibleIndex(const TChartDrawContext& context) {
  TChartSeries::CalcFirstLastVisibleIndex(context);
  FirstValueIndex = 0;
  LastValueIndex = CalcBricks(false) - 1;
}

TColor TRenkoSeries::LegendItemColor(int index) const {
  return index == 0 ? FUpSwingColor : FDownSwingColor;
}

QString TRenkoSeries::LegendString(int index, TLegendTextStyle /*style*/) {
  return index == 0 ? KivMsg_Up : KivMsg_Down;
}

double TRenkoSeries::MaxXValue() {
  return CalcBricks(false) - 0.5;
}

double TRenkoSeries::MaxYValue() {
  CalcBricks(false);
  return FHighest;
}

double TRenkoSeries::MinYValue() {
  CalcBricks(false);
  return FLowest;
}

void TRenkoSeries::PrepareForGallery(bool enabled) {
  TChartSeries::PrepareForGallery(enabled);
  FillSampleValues(5);
}

int TRenkoSeries::AddSampleValues(int count, bool /*onlyMandatory*/) {
  const TRandomBounds b = RandomBounds(count);
  double x = b.StartX;
  int last = -1;
  for (int i = 0; i < count; ++i) {
    last = AddXY(x, (sysutils::Random() + 1) * (count + 2));
    x += b.StepX;
  }
  return last;
}

void TRenkoSeries::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TRenkoSeries*>(source)) {
    FBoxSize = s->FBoxSize;
    FDownSwingColor = s->FDownSwingColor;
    FDraw3D = s->FDraw3D;
    FTransparency = s->FTransparency;
    FUpSwingColor = s->FUpSwingColor;
  }
  TChartSeries::Assign(source);
}

// ================================================================ editor page

TRenkoSeriesEditor::TRenkoSeriesEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("RenkoSeriesEditor");
  auto* grid = new QGridLayout(this);
  EBoxSize = KivNamed(new QLineEdit(this), "EBoxSize");
  UDTransp = KivSpinEdit(this, "ETransp", "UDTransp", 0, 100);
  CBDraw3D = KivCheckBox(this, "CBDraw3D", "Draw &3D");
  BUp = KivNamed(new TButtonColor(this), "BUp");
  BUp->setText(QStringLiteral("&Up..."));
  BDown = KivNamed(new TButtonColor(this), "BDown");
  BDown->setText(QStringLiteral("&Down..."));
  BPen = KivNamed(new TButtonPen(this), "BPen");
  BPen->setText(QStringLiteral("B&order..."));
  BBrush = KivNamed(new QPushButton(QStringLiteral("Bru&sh..."), this), "BBrush");
  for (QPushButton* b : {static_cast<QPushButton*>(BUp), static_cast<QPushButton*>(BDown),
                         static_cast<QPushButton*>(BPen)})
    KivRoomForSample(b);
  KivAddBuddyRow(grid, 0, 0, "Label1", "&Box size:", EBoxSize);
  KivAddBuddyRow(grid, 1, 0, "Label2", "&Transparency:", UDTransp);
  grid->addWidget(CBDraw3D, 2, 0, 1, 2);
  grid->addWidget(BUp, 0, 2);
  grid->addWidget(BDown, 1, 2);
  grid->addWidget(BPen, 2, 2);
  grid->addWidget(BBrush, 3, 2);
  grid->setRowStretch(4, 1);

  connect(EBoxSize, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!FSeries || FLoading) return;
    // A text that is not a number keeps the current size.
    double v = 0;
    if (TryStrToFloat(text.trimmed().toStdString(), v)) FSeries->SetBoxSize(v);
  });
  connect(UDTransp, &QSpinBox::valueChanged, this, [this](int v) {
    if (FSeries && !FLoading && isVisible()) FSeries->SetTransparency(v);
  });
  connect(CBDraw3D, &QCheckBox::clicked, this, [this](bool v) {
    if (FSeries) FSeries->SetDraw3D(v);
  });
  connect(BBrush, &QPushButton::clicked, this, [this] {
    if (FSeries) EditChartBrush(this, FSeries->Brush());
  });
}

void TRenkoSeriesEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TRenkoSeriesEditor::FormShow() {
  FSeries = Edited();
  if (!FSeries) return;
  auto loading = sysutils::ScopedAssign(FLoading, true);
  EBoxSize->setText(QString::fromStdString(FloatToStr(FSeries->BoxSize())));
  UDTransp->setValue(FSeries->Transparency());
  CBDraw3D->setChecked(FSeries->Draw3D());
  BUp->LinkProperty(FSeries, "UpSwingColor");
  BDown->LinkProperty(FSeries, "DownSwingColor");
  BPen->LinkPen(FSeries->Pen());
}

// ================================================================ registration

void RegisterKivRenkoSeriesUnit() {
  RegisterClass(KIV_FORM_CLASS(TRenkoSeriesEditor));
  RegisterEditorPage<TRenkoSeries>(KIV_FORM_CLASS(TRenkoSeriesEditor));
  RegisterKivSeries(TRenkoSeries::StaticClass(), &KivMsg_GalleryRenko, &KivMsg_GalleryFinancial, 1);
}

void UnRegisterKivRenkoSeriesUnit() {
  UnRegisterKivSeries({TRenkoSeries::StaticClass()});
  UnRegisterEditorPage<TRenkoSeries>(KIV_FORM_CLASS(TRenkoSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TRenkoSeriesEditor));
}
