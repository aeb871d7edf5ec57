#include "KivHighLowLine.h"

#include <algorithm>
#include <cstdlib>

#include <QCheckBox>
#include <QGridLayout>

#include "KivChart.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPenDialog.h"
#include "KivPoEdi.h"
#include "KivProCo.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

KIV_PROPERTIES(THighLowLineSeries) {
  return {
      PropObject("HighPointer", &Self::HighPointer, &Self::SetHighPointer),
      PropObject("LowPointer", &Self::LowPointer, &Self::SetLowPointer),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
  };
}

THighLowLineSeries::THighLowLineSeries(TComponent* owner) : TBaseHighLowSeries(owner) {
  FHighPointer = std::make_unique<TSeriesPointer>(this);
  FLowPointer = std::make_unique<TSeriesPointer>(this);
}

THighLowLineSeries::~THighLowLineSeries() = default;

void THighLowLineSeries::SetParentChart(TCustomAxisPanel* chart) {
  TBaseHighLowSeries::SetParentChart(chart);
  FHighPointer->SetParent(chart);
  FLowPointer->SetParent(chart);
}

void THighLowLineSeries::DrawEnd(TSeriesPointer* pointer, int x, int y) {
  if (!pointer->Visible()) return;
  const TColor color = GetSeriesColor();
  pointer->PrepareCanvas(Canvas(), color);
  pointer->DrawPointer(Canvas(), Is3D(), x, y, pointer->HorizSize(), pointer->VertSize(), color, pointer->Style());
}

void THighLowLineSeries::DrawValue(const TChartDrawContext& context, int index) {
  auto pass = FPass.Use(context);
  if (IsNull(index)) return;
  const int x = XPixel(index), yHigh = HighPixel(index), yLow = LowPixel(index);
  TCanvas3D* c = Canvas();
  c->AssignVisiblePenColor(Pen(), GetValueColor(index));
  if (Is3D())
    c->VertLine3D(x, yHigh, yLow, StartZ);
  else
    c->DoVertLine(x, yHigh, yLow);
  DrawEnd(FHighPointer.get(), x, yHigh);
  DrawEnd(FLowPointer.get(), x, yLow);
}

bool THighLowLineSeries::PointerHit(const TSeriesPointer* pointer, int px, int py, int x, int y) {
  return pointer->Visible() && pointer->Style() != psNothing && std::abs(x - px) < pointer->HorizSize() &&
         std::abs(y - py) < pointer->VertSize();
}

int THighLowLineSeries::Clicked(const TChartDrawContext& context, int x, int y) {
  const int inherited = TBaseHighLowSeries::Clicked(context, x, y);
  if (inherited != -1) return inherited;
  if (ParentChart() == nullptr) return -1;
  auto pass = FPass.Use(context);
  CalcFirstLastVisibleIndex(context);
  if (FirstValueIndex < 0 || LastValueIndex < FirstValueIndex) return -1;
  for (int i = FirstValueIndex; i <= LastValueIndex; ++i) {
    if (IsNull(i)) continue;
    const int px = XPixel(i), yHigh = HighPixel(i), yLow = LowPixel(i);
    if (PointerHit(FHighPointer.get(), px, yHigh, x, y) || PointerHit(FLowPointer.get(), px, yLow, x, y)) return i;
    // On the line itself, whichever way it runs.
    if (x == px && y >= std::min(yHigh, yLow) && y <= std::max(yHigh, yLow)) return i;
  }
  return -1;
}

void THighLowLineSeries::CalcHorizMargins(int& left, int& right) {
  TBaseHighLowSeries::CalcHorizMargins(left, right);
  int m = Pen()->Visible() ? Pen()->Width() : 0;
  for (const TSeriesPointer* p : {FHighPointer.get(), FLowPointer.get()})
    if (p->Visible() && p->InflateMargins()) m = std::max(m, p->HorizSize());
  left = std::max(left, m);
  right = std::max(right, m);
}

void THighLowLineSeries::CalcVerticalMargins(int& top, int& bottom) {
  TBaseHighLowSeries::CalcVerticalMargins(top, bottom);
  if (FHighPointer->Visible() && FHighPointer->InflateMargins()) top = std::max(top, FHighPointer->VertSize());
  if (FLowPointer->Visible() && FLowPointer->InflateMargins()) bottom = std::max(bottom, FLowPointer->VertSize());
}

void THighLowLineSeries::PrepareForGallery(bool enabled) {
  TBaseHighLowSeries::PrepareForGallery(enabled);
  FHighPointer->SetSize(2);
  FLowPointer->SetSize(2);
}

void THighLowLineSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const THighLowLineSeries*>(source)) {
    FHighPointer->Assign(s->FHighPointer.get());
    FLowPointer->Assign(s->FLowPointer.get());
  }
  TBaseHighLowSeries::Assign(source);
}

// ---------------------------------------------------------------- page

THighLowLineEditor::THighLowLineEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("HighLowLineEditor");
  BPen = KivNamed(new TButtonPen(this), "BPen");
  BPen->setText("&Border...");
  BColor = KivNamed(new TButtonColor(this), "BColor");
  BColor->setText("&Color...");
  KivRoomForSample(BPen);
  KivRoomForSample(BColor);
  CBColorEach = KivCheckBox(this, "CBColorEach", "Color &Each");
  auto* layout = new QGridLayout(this);
  layout->addWidget(BPen, 0, 0);
  layout->addWidget(BColor, 1, 0);
  layout->addWidget(CBColorEach, 2, 0);
  layout->setRowStretch(3, 1);
  layout->setColumnStretch(1, 1);
  resize(186, 135);
  connect(CBColorEach, &QCheckBox::clicked, this, [this] { ColorEachClick(); });
}

THighLowLineEditor::~THighLowLineEditor() {
  TFormKivSeries::FreeSeriesForm(FHighForm);
  TFormKivSeries::FreeSeriesForm(FLowForm);
}

void THighLowLineEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  BPen->LinkPen(FSeries->Pen());
  BColor->LinkProperty(FSeries, QStringLiteral("SeriesColor"));
  CBColorEach->setChecked(FSeries->ColorEachPoint());
  if (parentWidget() != nullptr && !FHighForm) {
    FHighForm = KivInsertPointerForm(this, FSeries->HighPointer(), KivMsg_ValuesHigh);
    FLowForm = KivInsertPointerForm(this, FSeries->LowPointer(), KivMsg_ValuesLow);
  }
}

void THighLowLineEditor::ColorEachClick() {
  if (FSeries && !FLoading) FSeries->SetColorEachPoint(CBColorEach->isChecked());
}

void RegisterKivHighLowLineUnit() {
  RegisterClass(KIV_FORM_CLASS(THighLowLineEditor));
  RegisterEditorPage<THighLowLineSeries>(KIV_FORM_CLASS(THighLowLineEditor));
  RegisterKivSeries(THighLowLineSeries::StaticClass(), &KivMsg_GalleryHighLowLine, &KivMsg_GalleryStats, 1);
}

void UnRegisterKivHighLowLineUnit() {
  UnRegisterKivSeries({THighLowLineSeries::StaticClass()});
  UnRegisterEditorPage<THighLowLineSeries>(KIV_FORM_CLASS(THighLowLineEditor));
  UnRegisterClass(KIV_FORM_CLASS(THighLowLineEditor));
}
