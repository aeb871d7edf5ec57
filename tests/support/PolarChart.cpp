#include "PolarChart.h"

TPolarChart::TPolarChart() {
  // The chart's axes drawn as radii only where a test asks for them.
  Chart->SetAxisVisible(false);
  Chart->LeftAxis()->SetMinMax(0, 100);
  Chart->LeftAxis()->SetDesiredIncrement(25);
  Chart->BottomAxis()->SetDesiredIncrement(90);
}
