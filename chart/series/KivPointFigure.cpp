#include "KivPointFigure.h"

#include <QGridLayout>
#include <QLineEdit>
#include <algorithm>

#include "FloatText.h"
#include "KivChart.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivPoEdi.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"

KIV_PROPERTIES(TPointFigureSymbol) {
  return {PropRedeclare("Style").AlwaysStored()};
}

void TPointFigureSymbol::PrepareSymbol(TCanvas3D* canvas, TColor color) {
  PrepareCanvas(canvas, color);
  const TSeriesPointerStyle style = Style();
  if (Pen()->Visible() && (style == psCross || style == psDiagCross || style == psStar))
    canvas->Pen()->SetColor(color);
}

KIV_PROPERTIES(TPointFigureSeries) {
  return {
      PropFloat("BoxSize", &Self::BoxSize, &Self::SetBoxSize, 0, TFloatKind::Double).NoDefault().AlwaysStored(),
      PropObject("DownSymbol", &Self::DownSymbol, &Self::SetDownSymbol),
      PropFloat("ReversalAmount", &Self::ReversalAmount, &Self::SetReversalAmount, 0, TFloatKind::Double)
          .NoDefault()
          .AlwaysStored(),
      PropObject("UpSymbol", &Self::UpSymbol, &Self::SetUpSymbol),
  };
}

TPointFigureSeries::TPointFigureSeries(TComponent* owner) : TOHLCSeries(owner) {
  XValues()->InitDateTime(false);
  // The points are drawn by column, whatever their dates.
  ComputesShownRange = false;
  FUpSymbol = std::make_unique<TPointFigureSymbol>(this);
  FUpSymbol->SetStyle(psDiagCross);
  FUpSymbol->SetColor(TColor(32768));
  FDownSymbol = std::make_unique<TPointFigureSymbol>(this);
  FDownSymbol->SetStyle(psCircle);
  FDownSymbol->SetColor(TColor(255));
}

TPointFigureSeries::~TPointFigureSeries() = default;

void TPointFigureSeries::SetParentChart(TCustomAxisPanel* chart) {
  TOHLCSeries::SetParentChart(chart);
  if (HasState(csDestroying)) return;
  FUpSymbol->SetParent(chart);
  FDownSymbol->SetParent(chart);
}

int TPointFigureSeries::GetInversionColumn(int index) const {
  return index >= 0 && size_t(index) < FColumns.size() ? FColumns[size_t(index)] : -1;
}

void TPointFigureSeries::DrawColumn(TPointFigureSymbol* symbol, int x, double from, double to) {
  // A symbol hidden on its page is not drawn: drawn regardless, the page's "Visible" box changed
  // nothing on the chart. A box size of 0 or less (from a file) would never reach `to`.
  if (!symbol->Visible() || FBoxSize <= 0) return;
  const TColor color = symbol->GetColor();
  symbol->PrepareSymbol(Canvas(), color);
  // A box that ends at `to` but for rounding still counts: summing boxes of 0.1 from 1.1 passes
  // 1.4 by a rounding error, and a column from 1.1 to 1.4 would lose its top symbol.
  const double boxes = std::floor((to - from) / FBoxSize + 1e-9) + 1;
  if (!(boxes >= 1)) return;
  // No more symbols than pixel rows along the column: the box size comes from a file and may be
  // 1E-8, which would hang the drawing (and on a large price a tiny box adds nothing to the
  // value, so adding it up would never end).
  const int64_t rows = std::abs(int64_t(FYMap(to)) - int64_t(FYMap(from))) + 1;
  const int64_t n = boxes > double(rows) ? rows : int64_t(boxes);
  const double step = boxes > double(rows) ? (to - from) / double(std::max<int64_t>(1, n - 1)) : FBoxSize;
  for (int64_t k = 0; k < n; ++k) {
    const double value = from + double(k) * step;
    symbol->DrawPointer(Canvas(), Context().View3D, x, FYMap(value), symbol->HorizSize(), symbol->VertSize(), color,
                        symbol->Style());
  }
}

int TPointFigureSeries::CalcMaxColumns(bool draw) {
  const int n = Count();
  FColumns.assign(size_t(n), 0);
  if (n == 0) return 0;
  const TChartValueList* H = HighValues();
  const TChartValueList* L = LowValues();
  const double b = FBoxSize, r = FReversalAmount * FBoxSize;
  double lo = L->GetValue(0), hi = H->GetValue(0);
  int column = 0;
  bool rising = false;
  if (draw) DrawColumn(FDownSymbol.get(), FXMap(0), L->GetValue(0), H->GetValue(0));
  for (int i = 1; i < n; ++i) {
    const double high = H->GetValue(i), low = L->GetValue(i);
    if (!rising) {
      if (low <= lo - b) {
        if (draw) DrawColumn(FDownSymbol.get(), FXMap(column), low, lo - b);
        lo = low;
      } else if (high >= lo + r) {
        ++column;
        if (draw) DrawColumn(FUpSymbol.get(), FXMap(column), lo + b, high);
        hi = high;
        rising = true;
      }
    } else {
      if (high >= hi + b) {
        if (draw) DrawColumn(FUpSymbol.get(), FXMap(column), hi + b, high);
        hi = high;
      } else if (low <= hi - r) {
        ++column;
        if (draw) DrawColumn(FDownSymbol.get(), FXMap(column), low, hi - b);
        lo = low;
        rising = false;
      }
    }
    FColumns[size_t(i)] = column;
  }
  return column + 1;
}

void TPointFigureSeries::DrawAllValues(const TChartDrawContext& context) {
  auto pass = Pass(context);
  CalcMaxColumns(true);
}

double TPointFigureSeries::MaxXValue() {
  return CalcMaxColumns(false) - 1;
}

QString TPointFigureSeries::LegendString(int index, TLegendTextStyle /*style*/) {
  return index == 1 ? KivMsg_Down : KivMsg_Up;
}

TColor TPointFigureSeries::LegendItemColor(int index) const {
  return LegendSymbol(index)->GetColor();
}

void TPointFigureSeries::DrawLegendShape(TCanvas3D* canvas, int index, const TRect& rect) {
  TPointFigureSymbol* symbol = LegendSymbol(index);
  const TColor color = symbol->GetColor();
  symbol->PrepareSymbol(canvas, color);
  const int h = std::max(1, std::min(symbol->HorizSize(), (rect.Right - rect.Left) / 2));
  const int v = std::max(1, std::min(symbol->VertSize(), (rect.Bottom - rect.Top) / 2));
  symbol->DrawPointer(canvas, false, (rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2, h, v, color,
                      symbol->Style());
}

void TPointFigureSeries::PrepareForGallery(bool enabled) {
  TOHLCSeries::PrepareForGallery(enabled);
  if (enabled) return;
  for (TPointFigureSymbol* s : {FUpSymbol.get(), FDownSymbol.get()}) {
    s->SetColor(TColor(12632256));
    s->Pen()->SetColor(TColor(8421504));
  }
}

// A clone or a series turned into this type must keep its boxes and symbols, or it comes back
// at the defaults; the base copies only what every OHLC series has.
void TPointFigureSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TPointFigureSeries*>(source)) {
    FBoxSize = s->FBoxSize;
    FReversalAmount = s->FReversalAmount;
    FUpSymbol->Assign(s->FUpSymbol.get());
    FDownSymbol->Assign(s->FDownSymbol.get());
  }
  TOHLCSeries::Assign(source);
}

// ---------------------------------------------------------------- page

TPointFigureEditor::TPointFigureEditor(QWidget* owner) : TKivEditorPage(owner) {
  setObjectName("PointFigureEditor");
  EBoxSize = KivNamed(new QLineEdit(QStringLiteral("1"), this), "EBoxSize");
  EReversal = KivNamed(new QLineEdit(QStringLiteral("3"), this), "EReversal");
  auto* grid = new QGridLayout(this);
  KivAddBuddyRow(grid, 0, 0, "Label1", "&Box size:", EBoxSize);
  KivAddBuddyRow(grid, 1, 0, "Label2", "&Reversal amount:", EReversal);
  grid->setRowStretch(2, 1);
  // Text that is no number keeps the value in force.
  connect(EBoxSize, &QLineEdit::textChanged, this, [this](const QString& text) {
    double value = 0;
    if (FSeries && !FLoading && TryStrToFloat(text.trimmed().toStdString(), value)) FSeries->SetBoxSize(value);
  });
  connect(EReversal, &QLineEdit::textChanged, this, [this](const QString& text) {
    double value = 0;
    if (FSeries && !FLoading && TryStrToFloat(text.trimmed().toStdString(), value))
      FSeries->SetReversalAmount(value);
  });
}

TPointFigureEditor::~TPointFigureEditor() {
  TFormKivSeries::FreeSeriesForm(FUpForm);
  TFormKivSeries::FreeSeriesForm(FDownForm);
}

void TPointFigureEditor::Load() {
  FSeries = Edited();
  if (!FSeries) return;
  EBoxSize->setText(QString::fromStdString(FloatToStr(FSeries->BoxSize())));
  EReversal->setText(QString::fromStdString(FloatToStr(FSeries->ReversalAmount())));
  if (parentWidget() != nullptr && !FUpForm) {
    FUpForm = KivInsertPointerForm(this, FSeries->UpSymbol(), KivMsg_Up);
    FDownForm = KivInsertPointerForm(this, FSeries->DownSymbol(), KivMsg_Down);
  }
}

void RegisterKivPointFigureUnit() {
  RegisterClass(KIV_FORM_CLASS(TPointFigureEditor));
  RegisterEditorPage<TPointFigureSeries>(KIV_FORM_CLASS(TPointFigureEditor));
  RegisterKivSeries(TPointFigureSeries::StaticClass(), &KivMsg_GalleryPointFigure, &KivMsg_GalleryFinancial, 1);
}

void UnRegisterKivPointFigureUnit() {
  UnRegisterKivSeries({TPointFigureSeries::StaticClass()});
  UnRegisterEditorPage<TPointFigureSeries>(KIV_FORM_CLASS(TPointFigureEditor));
  UnRegisterClass(KIV_FORM_CLASS(TPointFigureEditor));
}
