// The chart engine unit: value lists, the chart element and series base, marks, pointer and
// callouts, the function base, data sources, and the axis panel as the series see it.
#pragma once

#include "KiEngineValues.h"
#include "KiEngineSeries.h"
#include "KiEnginePanel.h"
#include "KiEnginePointer.h"
#include "KiEngineMarks.h"
#include "KiEngineFunction.h"
#include "KiEngineSource.h"
