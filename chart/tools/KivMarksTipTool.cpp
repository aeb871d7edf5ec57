#include "KivMarksTipTool.h"

#include <QWidget>

#include "KiEnginePanel.h"
#include "KivProCo.h"
#include "ScopeGuard.h"

const TEnumInfo MarkToolMouseActionInfo("TMarkToolMouseAction", {"mtmMove", "mtmClick"});

KIV_PROPERTIES(TMarksTipTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropInt("HideDelay", &Self::HideDelay, &Self::SetHideDelay, 2500),
      PropEnum("MouseAction", &Self::MouseAction, &Self::SetMouseAction, MarkToolMouseActionInfo, mtmMove),
      PropInt("MouseDelay", &Self::MouseDelay, &Self::SetMouseDelay, 500),
      PropComponent("Series", &Self::Series, &Self::SetSeries),
      PropEnum("Style", &Self::Style, &Self::SetStyle, SeriesMarksStyleInfo, smsLabel),
      PropMethod("OnCancelHint", &Self::OnCancelHint),
      PropMethod("OnGetText", &Self::OnGetText),
  };
}

TMarksTipTool::TMarksTipTool(TComponent* owner) : TKivCustomToolSeries(owner) {}

QString TMarksTipTool::Description() const {
  return KivMsg_MarksTipTool;
}

QString TMarksTipTool::LongDescription() const {
  return KivMsg_MarksTipDesc;
}

int TMarksTipTool::HideDelay() const {
  return HintHidePause();
}

void TMarksTipTool::SetHideDelay(int ms) {
  SetHintHidePause(ms);
}

int TMarksTipTool::MouseDelay() const {
  return HintPause();
}

void TMarksTipTool::SetMouseDelay(int ms) {
  SetHintPause(ms);
}

void TMarksTipTool::SetMouseAction(TMarkToolMouseAction v) {
  FMouseAction = v;
  DoCancelHint();
}

void TMarksTipTool::SetActive(bool value) {
  TKivCustomToolSeries::SetActive(value);
  if (!value) DoCancelHint();
}

TCustomAxisPanel* TMarksTipTool::Chart() const {
  return Series() ? Series()->ParentChart() : ParentChart();
}

QString TMarksTipTool::MarkText(TChartSeries* series, int index) {
  QString text;
  {
    TSeriesMarks* marks = series->Marks();
    const TSeriesMarksStyle old = marks->Style();
    // Switching the style for one text is no change worth a repaint.
    TCustomAxisPanel* chart = series->ParentChart();
    bool ignored = false;
    auto quiet = sysutils::ScopedAssign(chart ? chart->RepaintOnChange : ignored, false);
    sysutils::ScopeGuard restore([&] { marks->SetStyle(old); });
    marks->SetStyle(FStyle);
    text = series->GetMarkText(index);
  }
  if (OnGetText) OnGetText(this, text);
  return text;
}

void TMarksTipTool::DoCancelHint() {
  TCustomAxisPanel* chart = Chart();
  if (chart == nullptr) return;
  if (OnCancelHint) OnCancelHint(this);
  const bool wasShown = !chart->Hint().isEmpty();
  chart->SetHint(QString());
  if (wasShown) CancelHint();
}

bool TMarksTipTool::HasOtherTipTool(TCustomAxisPanel* chart) const {
  for (TKivCustomTool* tool : *chart->Tools())
    if (tool != this && dynamic_cast<TMarksTipTool*>(tool)) return true;
  return false;
}

void TMarksTipTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) {
  TKivCustomToolSeries::ChartMouseEvent(event, button, shift, x, y);
  TCustomAxisPanel* chart = Chart();
  if (chart == nullptr || chart->Canvas()->ToolTips() != nullptr) return;
  const bool wanted = (event == cmeMove && FMouseAction == mtmMove) || (event == cmeDown && FMouseAction == mtmClick);
  if (!wanted) return;

  TChartSeries* series = Series();
  int index = -1;
  if (series) {
    index = series->ClickedPoint(x, y);
  } else {
    for (int i = chart->SeriesCount() - 1; i >= 0 && index == -1; --i) {
      TChartSeries* s = chart->Series(i);
      if (!s->Active()) continue;
      index = s->ClickedPoint(x, y);
      if (index != -1) series = s;
    }
  }
  if (index == -1) {
    // Several tips tools on one chart would cancel each other's hints.
    if (!HasOtherTipTool(chart)) DoCancelHint();
    return;
  }
  const QString text = MarkText(series, index);
  if (text == chart->Hint()) return;
  CancelHint();
  chart->SetShowHint(true);
  chart->SetHint(text);
  QPoint screen(x, y);
  if (QWidget* host = chart->Host()) screen = host->mapToGlobal(screen);
  ActivateHint(TPoint{screen.x(), screen.y()}, text);
}

void TMarksTipTool::ChartEvent(TChartToolEvent event) {
  TKivCustomToolSeries::ChartEvent(event);
  TCustomAxisPanel* chart = Chart();
  if (event != cteAfterDraw || chart == nullptr) return;
  ICanvasToolTips* tips = chart->Canvas()->ToolTips();
  if (tips == nullptr) return;
  auto addTips = [&](TChartSeries* series) {
    // A series that is not drawn has no points to point at.
    if (!series->Active()) return;
    const QString name = series->Name().empty() ? QString::number(chart->SeriesIndexOf(series))
                                                : QString::fromStdString(series->Name());
    for (int i = series->FirstValueIndex; i >= 0 && i <= series->LastValueIndex; ++i)
      tips->AddToolTip(name + "_" + QString::number(i), MarkText(series, i));
  };
  if (Series()) {
    addTips(Series());
  } else {
    for (int i = 0; i < chart->SeriesCount(); ++i) addTips(chart->Series(i));
  }
}

void TMarksTipTool::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TMarksTipTool*>(source)) {
    FMouseAction = s->FMouseAction;
    FStyle = s->FStyle;
  }
  TKivCustomToolSeries::Assign(source);
}
