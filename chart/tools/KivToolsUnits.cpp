#include "KivToolsUnits.h"

#include <QtGlobal>

#include "KivEditorUnits.h"

namespace {
// In start-up order: the gallery, the tool list and every other list a user sees keep it.
constexpr TKivUnit kToolsUnits[] = {
    {"KivTools", &RegisterKivToolsUnit, &UnRegisterKivToolsUnit},
    {"KivPageNumTool", &RegisterKivPageNumToolUnit, &UnRegisterKivPageNumToolUnit},
    {"KivEditPro", &RegisterKivEditProUnit, &UnRegisterKivEditProUnit},
    {"KivToolSeriesEdit", &RegisterKivToolSeriesEditUnit, &UnRegisterKivToolSeriesEditUnit},
    {"KivAxisToolEdit", &RegisterKivAxisToolEditUnit, &UnRegisterKivAxisToolEditUnit},
    {"KivAnnToolEdit", &RegisterKivAnnToolEditUnit, &UnRegisterKivAnnToolEditUnit},
    {"KivPageNumToolEdit", &RegisterKivPageNumToolEditUnit, &UnRegisterKivPageNumToolEditUnit},
    {"KivRotateToolEditor", &RegisterKivRotateToolEditorUnit, &UnRegisterKivRotateToolEditorUnit},
    {"KivCursorToolEdit", &RegisterKivCursorToolEditUnit, &UnRegisterKivCursorToolEditUnit},
    {"KivColorToolsEdit", &RegisterKivColorToolsEditUnit, &UnRegisterKivColorToolsEditUnit},
    {"KivDrawLineTool", &RegisterKivDrawLineToolUnit, &UnRegisterKivDrawLineToolUnit},
    {"KivDrawLineEdit", &RegisterKivDrawLineEditUnit, &UnRegisterKivDrawLineEditUnit},
    {"KivGridBandToolEdit", &RegisterKivGridBandToolEditUnit, &UnRegisterKivGridBandToolEditUnit},
    {"KivNearestToolEditor", &RegisterKivNearestToolEditorUnit, &UnRegisterKivNearestToolEditorUnit},
    {"KivMarksTipToolEdit", &RegisterKivMarksTipToolEditUnit, &UnRegisterKivMarksTipToolEditUnit},
    {"KivDragMarksEdit", &RegisterKivDragMarksEditUnit, &UnRegisterKivDragMarksEditUnit},
    {"KivAxisToolsEdit", &RegisterKivAxisToolsEditUnit, &UnRegisterKivAxisToolsEditUnit},
    {"KivImageToolEdit", &RegisterKivImageToolEditUnit, &UnRegisterKivImageToolEditUnit},
    {"KivSeriesAnimEdit", &RegisterKivSeriesAnimEditUnit, &UnRegisterKivSeriesAnimEditUnit},
    {"KivSelectorTool", &RegisterKivSelectorToolUnit, &UnRegisterKivSelectorToolUnit},
    {"KivDragPoint", &RegisterKivDragPointUnit, &UnRegisterKivDragPointUnit},
    {"KivExtraLegendTool", &RegisterKivExtraLegendToolUnit, &UnRegisterKivExtraLegendToolUnit},
    {"KivDataTableTool", &RegisterKivDataTableToolUnit, &UnRegisterKivDataTableToolUnit},
    {"KivDataTableEditor", &RegisterKivDataTableEditorUnit, &UnRegisterKivDataTableEditorUnit},
    {"KivSeriesBandTool", &RegisterKivSeriesBandToolUnit, &UnRegisterKivSeriesBandToolUnit},
    {"KivSeriesBandToolEdit", &RegisterKivSeriesBandToolEditUnit, &UnRegisterKivSeriesBandToolEditUnit},
    {"KivSeriesRegion", &RegisterKivSeriesRegionUnit, &UnRegisterKivSeriesRegionUnit},
    {"KivSeriesRegionEdit", &RegisterKivSeriesRegionEditUnit, &UnRegisterKivSeriesRegionEditUnit},
    {"KivPieTool", &RegisterKivPieToolUnit, &UnRegisterKivPieToolUnit},
    {"KivPieToolEdit", &RegisterKivPieToolEditUnit, &UnRegisterKivPieToolEditUnit},
    {"KivTransposeSeries", &RegisterKivTransposeSeriesUnit, &UnRegisterKivTransposeSeriesUnit},
    {"KivTransposeSeriesEdit", &RegisterKivTransposeSeriesEditUnit, &UnRegisterKivTransposeSeriesEditUnit},
    {"KivGanttTool", &RegisterKivGanttToolUnit, &UnRegisterKivGanttToolUnit},
    {"KivGanttToolEdit", &RegisterKivGanttToolEditUnit, &UnRegisterKivGanttToolEditUnit},
    {"KivLinkTool", &RegisterKivLinkToolUnit, &UnRegisterKivLinkToolUnit},
    {"KivLinkToolEdit", &RegisterKivLinkToolEditUnit, &UnRegisterKivLinkToolEditUnit},
    {"KivAntiAlias", &RegisterKivAntiAliasUnit, &UnRegisterKivAntiAliasUnit},
    {"KivAntiAliasEdit", &RegisterKivAntiAliasEditUnit, &UnRegisterKivAntiAliasEditUnit},
    {"KivLighting", &RegisterKivLightingUnit, &UnRegisterKivLightingUnit},
    {"KivLightingEdit", &RegisterKivLightingEditUnit, &UnRegisterKivLightingEditUnit},
    {"KivFibonacci", &RegisterKivFibonacciUnit, &UnRegisterKivFibonacciUnit},
    {"KivFibonacciEdit", &RegisterKivFibonacciEditUnit, &UnRegisterKivFibonacciEditUnit},
    {"KivSeriesStats", &RegisterKivSeriesStatsUnit, &UnRegisterKivSeriesStatsUnit},
    {"KivSeriesStatsEdit", &RegisterKivSeriesStatsEditUnit, &UnRegisterKivSeriesStatsEditUnit},
    {"KivLegendScrollBar", &RegisterKivLegendScrollBarUnit, &UnRegisterKivLegendScrollBarUnit},
    {"KivScrollBarEdit", &RegisterKivScrollBarEditUnit, &UnRegisterKivScrollBarEditUnit},
    {"KivInspector", &RegisterKivInspectorUnit, &UnRegisterKivInspectorUnit},
    {"KivSubChart", &RegisterKivSubChartUnit, &UnRegisterKivSubChartUnit},
    {"KivSubChartEdit", &RegisterKivSubChartEditUnit, &UnRegisterKivSubChartEditUnit},
    {"KivMagnifyTool", &RegisterKivMagnifyToolUnit, &UnRegisterKivMagnifyToolUnit},
    {"KivMagnifyToolEdit", &RegisterKivMagnifyToolEditUnit, &UnRegisterKivMagnifyToolEditUnit},
    {"KivVideo", &RegisterKivVideoUnit, &UnRegisterKivVideoUnit},
    {"KivVideoEdit", &RegisterKivVideoEditUnit, &UnRegisterKivVideoEditUnit},
    {"KivVideoPlayer", &RegisterKivVideoPlayerUnit, &UnRegisterKivVideoPlayerUnit},
    {"KivVideoPlayerEdit", &RegisterKivVideoPlayerEditUnit, &UnRegisterKivVideoPlayerEditUnit},
    {"KivText3D", &RegisterKivText3DUnit, &UnRegisterKivText3DUnit},
    {"KivText3DEditor", &RegisterKivText3DEditorUnit, &UnRegisterKivText3DEditorUnit},
    {"KivBannerTool", &RegisterKivBannerToolUnit, &UnRegisterKivBannerToolUnit},
    {"KivBannerEditor", &RegisterKivBannerEditorUnit, &UnRegisterKivBannerEditorUnit},
    {"KivFaderTool", &RegisterKivFaderToolUnit, &UnRegisterKivFaderToolUnit},
    {"KivFaderEditor", &RegisterKivFaderEditorUnit, &UnRegisterKivFaderEditorUnit},
};

TKivUnitTable& ToolsUnits() {
  static TKivUnitTable table(kToolsUnits);
  return table;
}
}  // namespace

void RegisterKivgrafToolsUnits() {
  // The tools' bitmaps; a resource file's own initialiser is not linked from a static library.
  Q_INIT_RESOURCE(KivToolBitmaps);
  ToolsUnits().Register();
}

void UnRegisterKivgrafToolsUnits() {
  ToolsUnits().UnRegister();
  Q_CLEANUP_RESOURCE(KivToolBitmaps);
}

void RegisterKivgrafTools() {
  RegisterKivgrafEditor();
  RegisterKivgrafToolsUnits();
}

void UnRegisterKivgrafTools() {
  UnRegisterKivgrafToolsUnits();
  UnRegisterKivgrafEditor();
}
