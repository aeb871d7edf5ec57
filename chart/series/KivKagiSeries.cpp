#include "KivKagiSeries.h"

#include <QGridLayout>
#include <QTabWidget>
#include <cmath>

#include "KiEnginePanel.h"
#include "KivChart.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormTagged.h"
#include "KivPenDialog.h"
#include "KivPoEdi.h"
#include "KivProCo.h"
#include "KivSeriesUnits.h"

KIV_PROPERTIES(TKagiSeries) {
  return {
      PropBool("AbsoluteReversal", &Self::AbsoluteReversal, &Self::SetAbsoluteReversal, false),
      PropObject("BuySymbol", &Self::BuySymbol, &Self::SetBuySymbol),
      PropObject("DownSwing", &Self::DownSwing, &Self::SetDownSwing),
      PropFloat("ReversalAmount", &Self::ReversalAmount, &Self::SetReversalAmount).AlwaysStored(),
      PropObject("SellSymbol", &Self::SellSymbol, &Self::SetSellSymbol),
      PropObject("UpSwing", &Self::UpSwing, &Self::SetUpSwing),
  };
}

TKagiSeries::TKagiSeries(TComponent* owner) : TChartSeries(owner) {
  XValues()->SetDateTime(false);
  SinglePointResult = false;
  FUpSwing = CreateChartPen();
  FUpSwing->SetColor(TColor(0x008000));
  FUpSwing->SetWidth(3);
  FDownSwing = CreateChartPen();
  FDownSwing->SetColor(TColor(0x0000FF));
  FDownSwing->SetWidth(1);
  FBuySymbol = std::make_unique<TSeriesPointer>(this);
  FBuySymbol->SetStyle(psTriangle);
  FBuySymbol->SetColor(TColor(0x008000));
  FSellSymbol = std::make_unique<TSeriesPointer>(this);
  FSellSymbol->SetStyle(psDownTriangle);
  FSellSymbol->SetColor(TColor(0x0000FF));
}

TKagiSeries::~TKagiSeries() = default;

void TKagiSeries::SetParentChart(TCustomAxisPanel* chart) {
  TChartSeries::SetParentChart(chart);
  if (FBuySymbol) FBuySymbol->SetParent(chart);
  if (FSellSymbol) FSellSymbol->SetParent(chart);
}

bool TKagiSeries::Reversal(double last, double previous, double price) const {
  const double threshold = FAbsoluteReversal ? FReversalAmount : last * FReversalAmount;
  const double d = price - last;
  return std::fabs(d) > threshold && d * (last - previous) < 0;
}

void TKagiSeries::DrawVertLine(double a, double b, double x) {
  FPass.Context().Canvas->VertLine3D(CalcXPosValue(x), CalcYPosValue(a), CalcYPosValue(b), MiddleZ);
}

void TKagiSeries::DrawHorizLine(double x1, double x2, double v) {
  FPass.Context().Canvas->HorizLine3D(CalcXPosValue(x1), CalcXPosValue(x2), CalcYPosValue(v), MiddleZ);
}

void TKagiSeries::DrawSymbol(TSeriesPointer* symbol, int x, double value) {
  symbol->PrepareCanvas(FPass.Context().Canvas, symbol->GetColor());
  symbol->Draw(CalcXPosValue(x), CalcYPosValue(value));
}

int TKagiSeries::CalcSegments(bool draw) {
  const TChartValueList& c = *YValues();
  const int n = Count();
  if (n <= 1) return 0;
  int i = 1;
  while (i < n && c[i] == c[0]) ++i;
  if (i == n) return 0;
  // Drawing happens inside the pass DrawAllValues opens.
  TCanvas3D* canvas = draw ? FPass.Context().Canvas : nullptr;
  bool thick = c[i] > c[0];
  if (draw) {
    canvas->AssignVisiblePen(thick ? FUpSwing.get() : FDownSwing.get());
    DrawVertLine(c[0], c[i], 0);
  }
  double last = c[i], previous = c[0], turn = c[0];
  int lines = 1;
  for (int j = i + 1; j < n; ++j) {
    if (Reversal(last, previous, c[j])) {
      if (draw) {
        DrawHorizLine(lines - 1, lines, last);
        const bool up = c[j] > last;
        double start = last;
        if (up && c[j] > turn) {
          DrawVertLine(last, turn, lines);
          if (FBuySymbol->Visible() && !thick) DrawSymbol(FBuySymbol.get(), lines, turn);
          canvas->AssignVisiblePen(FUpSwing.get());
          thick = true;
          start = turn;
        } else if (!up && c[j] < turn) {
          DrawVertLine(last, turn, lines);
          if (FSellSymbol->Visible() && thick) DrawSymbol(FSellSymbol.get(), lines, turn);
          canvas->AssignVisiblePen(FDownSwing.get());
          thick = false;
          start = turn;
        }
        DrawVertLine(start, c[j], lines);
      }
      previous = last;
      last = c[j];
      turn = c[j];
      ++lines;
    } else if ((c[j] - last) * (last - previous) > 0) {
      if (draw) DrawVertLine(last, c[j], lines - 1);
      previous = last;
      last = c[j];
    }
  }
  return lines;
}

void TKagiSeries::DrawAllValues(const TChartDrawContext& context) {
  TChartSeries::DrawAllValues(context);
  auto pass = FPass.Use(context);
  CalcSegments(true);
}

TColor TKagiSeries::LegendItemColor(int index) const {
  return index == 0 ? FUpSwing->Color() : FDownSwing->Color();
}

QString TKagiSeries::LegendString(int index, TLegendTextStyle /*style*/) {
  return index == 0 ? KivMsg_Up : KivMsg_Down;
}

void TKagiSeries::PrepareForGallery(bool enabled) {
  TChartSeries::PrepareForGallery(enabled);
  FillSampleValues(16);
  if (!enabled)
    for (TSeriesPointer* p : {FBuySymbol.get(), FSellSymbol.get()}) {
      p->SetColor(TColor(0xC0C0C0));
      p->Pen()->SetColor(TColor(0x808080));
    }
}

void TKagiSeries::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TKagiSeries*>(source)) {
    FAbsoluteReversal = s->FAbsoluteReversal;
    FBuySymbol->Assign(s->FBuySymbol.get());
    FDownSwing->Assign(s->FDownSwing.get());
    FReversalAmount = s->FReversalAmount;
    FSellSymbol->Assign(s->FSellSymbol.get());
    FUpSwing->Assign(s->FUpSwing.get());
  }
  TChartSeries::Assign(source);
}

// ================================================================ editor page

TKagiSeriesEditor::TKagiSeriesEditor(QWidget* parent) : TKivEditorPage(parent) {
  setObjectName("KagiSeriesEditor");
  auto* layout = new QGridLayout(this);
  PageControl1 = KivNamed(new QTabWidget(this), "PageControl1");
  layout->addWidget(PageControl1, 0, 0);
  TabSheet1 = KivAddSheet(PageControl1, "TabSheet1", "Lines");
  auto* lines = new QGridLayout(TabSheet1);
  BUp = KivNamed(new TButtonPen(TabSheet1), "BUp");
  BUp->setText(QStringLiteral("&Up..."));
  BDown = KivNamed(new TButtonPen(TabSheet1), "BDown");
  BDown->setText(QStringLiteral("&Down..."));
  KivRoomForSample(BUp);
  KivRoomForSample(BDown);
  lines->addWidget(BUp, 0, 0);
  lines->addWidget(BDown, 1, 0);
  lines->setRowStretch(2, 1);
  TabBuy = KivAddSheet(PageControl1, "TabBuy", "Buy");
  TabSell = KivAddSheet(PageControl1, "TabSell", "Sell");
}

void TKagiSeriesEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TKagiSeriesEditor::FormShow() {
  FSeries = Edited();
  if (!FSeries) return;
  BUp->LinkPen(FSeries->UpSwing());
  BDown->LinkPen(FSeries->DownSwing());
  auto embed = [](TSeriesPointerEditor*& page, QWidget* sheet, TSeriesPointer* symbol) {
    if (!page) {
      page = new TSeriesPointerEditor(sheet);
      AddFormTo(page, sheet, symbol);
      KivTranslateControl(page);
    }
    page->FormShow();
  };
  embed(BuyEditor, TabBuy, FSeries->BuySymbol());
  embed(SellEditor, TabSell, FSeries->SellSymbol());
}

// ================================================================ registration

void RegisterKivKagiSeriesUnit() {
  RegisterClass(KIV_FORM_CLASS(TKagiSeriesEditor));
  RegisterEditorPage<TKagiSeries>(KIV_FORM_CLASS(TKagiSeriesEditor));
  RegisterKivSeries(TKagiSeries::StaticClass(), &KivMsg_GalleryKagi, &KivMsg_GalleryFinancial, 1);
}

void UnRegisterKivKagiSeriesUnit() {
  UnRegisterKivSeries({TKagiSeries::StaticClass()});
  UnRegisterEditorPage<TKagiSeries>(KIV_FORM_CLASS(TKagiSeriesEditor));
  UnRegisterClass(KIV_FORM_CLASS(TKagiSeriesEditor));
}
