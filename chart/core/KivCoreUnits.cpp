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
    {"KiEngineList", &RegisterKiEngineListUnit, &UnRegisterKiEngineListUnit},
    {"KivSeries", &RegisterKivSeriesUnit, &UnRegisterKivSeriesUnit},
    {"KivBar", &RegisterKivBarUnit, &UnRegisterKivBarUnit},
    {"KivPie", &RegisterKivPieUnit, &UnRegisterKivPieUnit},
};
// The units that put entries into the gallery of their own, after the gallery panel's standard
// series: the standard functions, then the bubble, Gantt, arrow and shape series.
constexpr TKivUnit kCoreGalleryUnits[] = {
    {"KivFunci", &RegisterKivFunciUnit, &UnRegisterKivFunciUnit},
    {"KivGanttBubble", &RegisterKivGanttBubbleUnit, &UnRegisterKivGanttBubbleUnit},
    {"KivArrow", &RegisterKivArrowUnit, &UnRegisterKivArrowUnit},
    {"KivShapeSeries", &RegisterKivShapeSeriesUnit, &UnRegisterKivShapeSeriesUnit},
};

TKivUnitTable& CoreUnits() {
  static TKivUnitTable table(kCoreUnits);
  return table;
}

TKivUnitTable& CoreGalleryUnits() {
  static TKivUnitTable table(kCoreGalleryUnits);
  return table;
}
}  // namespace

void RegisterKivgrafCoreBase() {
  CoreUnits().Register();
}

void UnRegisterKivgrafCoreBase() {
  CoreUnits().UnRegister();
}

void RegisterKivgrafCoreGallery() {
  CoreGalleryUnits().Register();
}

void UnRegisterKivgrafCoreGallery() {
  CoreGalleryUnits().UnRegister();
}

void RegisterKivgrafCore() {
  RegisterKivgrafCoreBase();
  RegisterKivgrafCoreGallery();
}

void UnRegisterKivgrafCore() {
  UnRegisterKivgrafCoreGallery();
  UnRegisterKivgrafCoreBase();
}
