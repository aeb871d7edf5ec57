// The transpose tool: on request swaps the rows and columns of the chart's data, one series
// per former point index. It draws nothing.
#pragma once

#include "KivChart.h"

class TTransposeSeriesTool : public TKivCustomTool {
  KIV_CLASS(TTransposeSeriesTool, TKivCustomTool)

 public:
  explicit TTransposeSeriesTool(TComponent* owner = nullptr);

  // Only the values travel: X values, labels and colours of the former points do not.
  void Transpose();

  QString GetEditorClass() const override { return "TTransposeSeriesToolEdit"; }
  QString Description() const override;
  QString LongDescription() const override;
};
