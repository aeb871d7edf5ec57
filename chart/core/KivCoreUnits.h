// The units of the core library; the library's own Register and UnRegister are in KivUnits.h.
#pragma once

#include "KivUnits.h"

void RegisterKiCanvasPropsUnit();
void UnRegisterKiCanvasPropsUnit();
void RegisterKivButtonsUnit();
void UnRegisterKivButtonsUnit();
void RegisterKivConstUnit();
void UnRegisterKivConstUnit();
void RegisterKivFiltersUnit();
void UnRegisterKivFiltersUnit();
void RegisterKivProcsUIUnit();
void UnRegisterKivProcsUIUnit();
void RegisterKivChartUnit();
void UnRegisterKivChartUnit();
void RegisterKivChartPalettesUnit();
void UnRegisterKivChartPalettesUnit();
void RegisterKivStoreUnit();
void UnRegisterKivStoreUnit();
void RegisterKivFunciUnit();
void UnRegisterKivFunciUnit();
void RegisterKiEngineListUnit();
void UnRegisterKiEngineListUnit();
void RegisterKivSeriesUnit();
void UnRegisterKivSeriesUnit();
void RegisterKivBarUnit();
void UnRegisterKivBarUnit();
void RegisterKivPieUnit();
void UnRegisterKivPieUnit();
void RegisterKivGanttBubbleUnit();
void UnRegisterKivGanttBubbleUnit();
void RegisterKivArrowUnit();
void UnRegisterKivArrowUnit();
void RegisterKivShapeSeriesUnit();
void UnRegisterKivShapeSeriesUnit();

// The standard series types leave the gallery again (the shut-down of the unit that registers them
// with RegisterKivStandardSeries).
void UnRegisterKivStandardSeries();
