// The marks tip tool: the mark text of the series point under the mouse shows as the chart's
// hint while the mouse moves or when it is pressed. A canvas that collects tool tips itself
// gets one tip per visible point while the chart draws instead.
#pragma once

#include <functional>

#include "KiEngineMarks.h"
#include "KivChart.h"
#include "NamedHandler.h"

enum TMarkToolMouseAction { mtmMove, mtmClick };
extern const TEnumInfo MarkToolMouseActionInfo;

class TMarksTipTool;
using TMarksTipGetText = std::function<void(TMarksTipTool* sender, QString& text)>;

class TMarksTipTool : public TKivCustomToolSeries {
  KIV_CLASS(TMarksTipTool, TKivCustomToolSeries)

 public:
  explicit TMarksTipTool(TComponent* owner = nullptr);

  // The two pauses are the program's, shared by every hint.
  int HideDelay() const;
  void SetHideDelay(int ms);
  int MouseDelay() const;
  void SetMouseDelay(int ms);
  TMarkToolMouseAction MouseAction() const { return FMouseAction; }
  void SetMouseAction(TMarkToolMouseAction v);
  TSeriesMarksStyle Style() const { return FStyle; }
  void SetStyle(TSeriesMarksStyle v) { FStyle = v; }

  TNamedHandler<TNotifyEvent> OnCancelHint;
  TNamedHandler<TMarksTipGetText> OnGetText;

  // The series' chart when a series is set, else the tool's.
  TCustomAxisPanel* Chart() const;
  // The mark text of a point in the tool's style, as OnGetText leaves it.
  QString MarkText(TChartSeries* series, int index);
  void DoCancelHint();

  void SetActive(bool value) override;
  void ChartEvent(TChartToolEvent event) override;
  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  QString GetEditorClass() const override { return "TMarksTipToolEdit"; }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  // Another marks tip tool in the chart's list.
  bool HasOtherTipTool(TCustomAxisPanel* chart) const;
  TMarkToolMouseAction FMouseAction = mtmMove;
  TSeriesMarksStyle FStyle = smsLabel;
};

