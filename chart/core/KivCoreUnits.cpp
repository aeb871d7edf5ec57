#include "KivCoreUnits.h"

#include "GraphicsUnit.h"

namespace {
// In start-up order: the gallery, the tool list and every other list a user sees keep it.
constexpr TKivUnit kCoreUnits[] = {
    {"Graphics", &RegisterGraphicsUnit, &UnRegisterGraphicsUnit},
    {"KiCanvasProps", &RegisterKiCanvasPropsUnit, &UnRegisterKiCanvasPropsUnit},
    {"KivButtons", &RegisterKivButtonsUnit, &UnRegisterKivButtonsUnit},
    {"KivConst", &RegisterKivConstUnit, &UnRegisterKivConstUnit},
    {"KivFilters", &RegisterKivFiltersUnit, &UnRegisterKivFiltersUnit},
    {"KivProcsUI", &RegisterKivProcsUIUnit, &UnRegisterKivProcsUIUnit},
    {"KivChart", &RegisterKivChartUnit, &UnRegisterKivChartUnit},
    {"KivChartPalettes", &RegisterKivChartPalettesUnit, &UnRegisterKivChartPalettesUnit},
    {"KivStore", &RegisterKivStoreUnit, &UnRegisterKivStoreUnit},
    {"KivFunci", &RegisterKivFunciUnit, &UnRegisterKivFunciUnit},
    {"KiEngineList", &RegisterKiEngineListUnit, &UnRegisterKiEngineListUnit},
    {"KivSeries", &RegisterKivSeriesUnit, &UnRegisterKivSeriesUnit},
    {"KivBar", &RegisterKivBarUnit, &UnRegisterKivBarUnit},
    {"KivPie", &RegisterKivPieUnit, &UnRegisterKivPieUnit},
    {"KivGanttBubble", &RegisterKivGanttBubbleUnit, &UnRegisterKivGanttBubbleUnit},
    {"KivArrow", &RegisterKivArrowUnit, &UnRegisterKivArrowUnit},
    {"KivShapeSeries", &RegisterKivShapeSeriesUnit, &UnRegisterKivShapeSeriesUnit},
};

TKivUnitTable& CoreUnits() {
  static TKivUnitTable table(kCoreUnits);
  return table;
}
}  // namespace

void RegisterKivgrafCore() {
  CoreUnits().Register();
}

void UnRegisterKivgrafCore() {
  CoreUnits().UnRegister();
}
