// The pie slices tool: the slice under the mouse is outlined with a thick pen (focus) or slides
// out of the pie and back when the mouse leaves it (explode).
#pragma once

#include "KivChart.h"

enum TPieToolStyle { ptFocus, ptExplode };
extern const TEnumInfo PieToolStyleInfo;

class TPieTool : public TKivCustomToolSeries {
  KIV_CLASS(TPieTool, TKivCustomToolSeries)

 public:
  explicit TPieTool(TComponent* owner = nullptr);

  TPieToolStyle Style() const { return FStyle; }
  void SetStyle(TPieToolStyle v) { FStyle = v; }
  // The slice under the mouse, -1 for none.
  int Slice() const { return FSlice; }

  void FocusSlice(int index, bool focus);
  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  QString GetEditorClass() const override { return "TPieToolEditor"; }
  QString Description() const override;
  QString LongDescription() const override;

 private:
  // The slice at the point, explode offsets included, else without them.
  int ClickedSlice(int x, int y) const;
  void RepaintNow();
  TPieToolStyle FStyle = ptFocus;
  int FSlice = -1;
};
