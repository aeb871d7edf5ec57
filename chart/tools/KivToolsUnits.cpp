#include "KivToolsUnits.h"

#include <QtGlobal>

#include "KivEditorUnits.h"

namespace {
// In start-up order: the gallery, the tool list and every other list a user sees keep it. The
// tools unit and the pages of its tools leave their classes registered at shut-down.
constexpr TKivUnit kToolsUnits[] = {
    {"KivTools", &RegisterKivToolsUnit, &UnRegisterKivToolsUnit, true},
    {"KivPageNumTool", &RegisterKivPageNumToolUnit, &UnRegisterKivPageNumToolUnit},
    {"KivEditPro", &RegisterKivEditProUnit, &UnRegisterKivEditProUnit},
    {"KivEdit", &RegisterKivEditUnit, &UnRegisterKivEditUnit},
    {"KivComma", &RegisterKivCommaUnit, &UnRegisterKivCommaUnit},
    {"KivChartBook", &RegisterKivChartBookUnit, &UnRegisterKivChartBookUnit},
    {"KivToolSeriesEdit", &RegisterKivToolSeriesEditUnit, &UnRegisterKivToolSeriesEditUnit, true},
    {"KivAxisToolEdit", &RegisterKivAxisToolEditUnit, &UnRegisterKivAxisToolEditUnit, true},
    {"KivAnnToolEdit", &RegisterKivAnnToolEditUnit, &UnRegisterKivAnnToolEditUnit, true},
    {"KivPageNumToolEdit", &RegisterKivPageNumToolEditUnit, &UnRegisterKivPageNumToolEditUnit, true},
    {"KivRotateToolEditor", &RegisterKivRotateToolEditorUnit, &UnRegisterKivRotateToolEditorUnit, true},
    {"KivCursorToolEdit", &RegisterKivCursorToolEditUnit, &UnRegisterKivCursorToolEditUnit, true},
    {"KivColorToolsEdit", &RegisterKivColorToolsEditUnit, &UnRegisterKivColorToolsEditUnit, true},
    {"KivDrawLineTool", &RegisterKivDrawLineToolUnit, &UnRegisterKivDrawLineToolUnit},
    {"KivDrawLineEdit", &RegisterKivDrawLineEditUnit, &UnRegisterKivDrawLineEditUnit, true},
    {"KivGridBandToolEdit", &RegisterKivGridBandToolEditUnit, &UnRegisterKivGridBandToolEditUnit, true},
    {"KivNearestToolEditor", &RegisterKivNearestToolEditorUnit, &UnRegisterKivNearestToolEditorUnit, true},
    {"KivMarksTipToolEdit", &RegisterKivMarksTipToolEditUnit, &UnRegisterKivMarksTipToolEditUnit, true},
    {"KivDragMarksEdit", &RegisterKivDragMarksEditUnit, &UnRegisterKivDragMarksEditUnit, true},
    {"KivAxisArrowEdit", &RegisterKivAxisArrowEditUnit, &UnRegisterKivAxisArrowEditUnit, true},
    {"KivAxisScrollEdit", &RegisterKivAxisScrollEditUnit, &UnRegisterKivAxisScrollEditUnit, true},
    {"KivImageToolEdit", &RegisterKivImageToolEditUnit, &UnRegisterKivImageToolEditUnit, true},
    {"KivSeriesAnimEdit", &RegisterKivSeriesAnimEditUnit, &UnRegisterKivSeriesAnimEditUnit, true},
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
  // The bitmaps are not counted: they go only with the last shut-down, while no unit needs them.
  if (ToolsUnits().UnRegister()) Q_CLEANUP_RESOURCE(KivToolBitmaps);
}

void RegisterKivgrafTools() {
  RegisterKivgrafEditor();
  RegisterKivgrafToolsUnits();
}

void UnRegisterKivgrafTools() {
  UnRegisterKivgrafToolsUnits();
  UnRegisterKivgrafEditor();
}
