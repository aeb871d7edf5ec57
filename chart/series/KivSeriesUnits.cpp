#include "KivSeriesUnits.h"

#include <QtGlobal>

#include "KivEditorUnits.h"
#include "KivToolsUnits.h"

namespace {
// The candle series with their functions and the statistics functions start right after the
// chart unit, before the gallery panel: their gallery pages come first.
constexpr TKivUnit kFirstSeriesUnits[] = {
    {"CandleCh", &RegisterCandleChUnit, &UnRegisterCandleChUnit},
    {"CandleChFunctions", &RegisterCandleChFunctionsUnit, &UnRegisterCandleChFunctionsUnit},
    {"StatChar", &RegisterStatCharUnit, &UnRegisterStatCharUnit},
};

// The others, after the tools' units. In start-up order: the gallery, the tool list and every
// other list a user sees keep it.
constexpr TKivUnit kSeriesUnits[] = {
    {"KivExcelSource", &RegisterKivExcelSourceUnit, &UnRegisterKivExcelSourceUnit},
    {"KivExcelSourceEdit", &RegisterKivExcelSourceEditUnit, &UnRegisterKivExcelSourceEditUnit},
    {"KivCount", &RegisterKivCountUnit, &UnRegisterKivCountUnit},
    {"KivCumu", &RegisterKivCumuUnit, &UnRegisterKivCumuUnit},
    {"KivStatFuncEdit", &RegisterKivStatFuncEditUnit, &UnRegisterKivStatFuncEditUnit},
    {"KivADXFuncEditor", &RegisterKivADXFuncEditorUnit, &UnRegisterKivADXFuncEditorUnit},
    {"CurvFitt", &RegisterCurvFittUnit, &UnRegisterCurvFittUnit},
    {"KivCurveFittingEditor", &RegisterKivCurveFittingEditorUnit, &UnRegisterKivCurveFittingEditorUnit},
    {"KivSurfa", &RegisterKivSurfaUnit, &UnRegisterKivSurfaUnit},
    {"KivGriEd", &RegisterKivGriEdUnit, &UnRegisterKivGriEdUnit},
    {"KivSurfEdit", &RegisterKivSurfEditUnit, &UnRegisterKivSurfEditUnit},
    {"KivWaterFallEdit", &RegisterKivWaterFallEditUnit, &UnRegisterKivWaterFallEditUnit},
    {"KivContourEdit", &RegisterKivContourEditUnit, &UnRegisterKivContourEditUnit},
    {"KivColorGridEditor", &RegisterKivColorGridEditorUnit, &UnRegisterKivColorGridEditorUnit},
    {"KivVectorEdit", &RegisterKivVectorEditUnit, &UnRegisterKivVectorEditUnit},
    {"KivTowerEdit", &RegisterKivTowerEditUnit, &UnRegisterKivTowerEditUnit},
    {"KivIsoSurface", &RegisterKivIsoSurfaceUnit, &UnRegisterKivIsoSurfaceUnit},
    {"BigCandl", &RegisterBigCandlUnit, &UnRegisterBigCandlUnit},
    {"KivCandlEdi", &RegisterKivCandlEdiUnit, &UnRegisterKivCandlEdiUnit},
    {"KivVolEd", &RegisterKivVolEdUnit, &UnRegisterKivVolEdUnit},
    {"KivPolar", &RegisterKivPolarUnit, &UnRegisterKivPolarUnit},
    {"KivPolarEditor", &RegisterKivPolarEditorUnit, &UnRegisterKivPolarEditorUnit},
    {"KivPolarGrid", &RegisterKivPolarGridUnit, &UnRegisterKivPolarGridUnit},
    {"KivPolarGridEditor", &RegisterKivPolarGridEditorUnit, &UnRegisterKivPolarGridEditorUnit},
    {"KivTriSurface", &RegisterKivTriSurfaceUnit, &UnRegisterKivTriSurfaceUnit},
    {"KivTriSurfEdit", &RegisterKivTriSurfEditUnit, &UnRegisterKivTriSurfEditUnit},
    {"KivSurfaceTool", &RegisterKivSurfaceToolUnit, &UnRegisterKivSurfaceToolUnit},
    {"KivTransposeTool", &RegisterKivTransposeToolUnit, &UnRegisterKivTransposeToolUnit},
    {"KivRose", &RegisterKivRoseUnit, &UnRegisterKivRoseUnit},
    {"KivWindRoseEditor", &RegisterKivWindRoseEditorUnit, &UnRegisterKivWindRoseEditorUnit},
    {"KivClockEditor", &RegisterKivClockEditorUnit, &UnRegisterKivClockEditorUnit},
    {"KivNumericGauge", &RegisterKivNumericGaugeUnit, &UnRegisterKivNumericGaugeUnit},
    {"KivLinearGauge", &RegisterKivLinearGaugeUnit, &UnRegisterKivLinearGaugeUnit},
    {"ErrorBar", &RegisterErrorBarUnit, &UnRegisterErrorBarUnit},
    {"KivBezie", &RegisterKivBezieUnit, &UnRegisterKivBezieUnit},
    {"KivHighLowLine", &RegisterKivHighLowLineUnit, &UnRegisterKivHighLowLineUnit},
    {"MyPoint", &RegisterMyPointUnit, &UnRegisterMyPointUnit},
    {"Bar3D", &RegisterBar3DUnit, &UnRegisterBar3DUnit},
    {"KivDonut", &RegisterKivDonutUnit, &UnRegisterKivDonutUnit},
    {"KivErrBarEd", &RegisterKivErrBarEdUnit, &UnRegisterKivErrBarEdUnit},
    {"KivHighLowEdit", &RegisterKivHighLowEditUnit, &UnRegisterKivHighLowEditUnit},
    {"KivLinePointEditor", &RegisterKivLinePointEditorUnit, &UnRegisterKivLinePointEditorUnit},
    {"KivBarJoinEditor", &RegisterKivBarJoinEditorUnit, &UnRegisterKivBarJoinEditorUnit},
    {"KivDonutEdit", &RegisterKivDonutEditUnit, &UnRegisterKivDonutEditUnit},
    {"KivSpline", &RegisterKivSplineUnit, &UnRegisterKivSplineUnit},
    {"KivSmoothFuncEdit", &RegisterKivSmoothFuncEditUnit, &UnRegisterKivSmoothFuncEditUnit},
    {"KivHistogram", &RegisterKivHistogramUnit, &UnRegisterKivHistogramUnit},
    {"KivHistoEdit", &RegisterKivHistoEditUnit, &UnRegisterKivHistoEditUnit},
    {"KivDownSampling", &RegisterKivDownSamplingUnit, &UnRegisterKivDownSamplingUnit},
    {"KivSAR", &RegisterKivSARUnit, &UnRegisterKivSARUnit},
    {"StatCharGeometry", &RegisterStatCharGeometryUnit, &UnRegisterStatCharGeometryUnit},
    {"KivSubsetEditor", &RegisterKivSubsetEditorUnit, &UnRegisterKivSubsetEditorUnit},
    {"KivMACDFuncEdit", &RegisterKivMACDFuncEditUnit, &UnRegisterKivMACDFuncEditUnit},
    {"KivBollingerEditor", &RegisterKivBollingerEditorUnit, &UnRegisterKivBollingerEditorUnit},
    {"KivPVOFunction", &RegisterKivPVOFunctionUnit, &UnRegisterKivPVOFunctionUnit},
    {"KivCCIFunction", &RegisterKivCCIFunctionUnit, &UnRegisterKivCCIFunctionUnit},
    {"KivOBVFunction", &RegisterKivOBVFunctionUnit, &UnRegisterKivOBVFunctionUnit},
    {"KivCLVFunction", &RegisterKivCLVFunctionUnit, &UnRegisterKivCLVFunctionUnit},
    {"KivCompressOHLC", &RegisterKivCompressOHLCUnit, &UnRegisterKivCompressOHLCUnit},
    {"KivPointFigure", &RegisterKivPointFigureUnit, &UnRegisterKivPointFigureUnit},
    {"KivNumericGaugeEditor", &RegisterKivNumericGaugeEditorUnit, &UnRegisterKivNumericGaugeEditorUnit},
    {"KivCircularGauge", &RegisterKivCircularGaugeUnit, &UnRegisterKivCircularGaugeUnit},
    {"KivOrgSeries", &RegisterKivOrgSeriesUnit, &UnRegisterKivOrgSeriesUnit},
    {"KivOrgSeriesEdit", &RegisterKivOrgSeriesEditUnit, &UnRegisterKivOrgSeriesEditUnit},
    {"KivRenkoSeries", &RegisterKivRenkoSeriesUnit, &UnRegisterKivRenkoSeriesUnit},
    {"KivKagiSeries", &RegisterKivKagiSeriesUnit, &UnRegisterKivKagiSeriesUnit},
    {"KivCalendar", &RegisterKivCalendarUnit, &UnRegisterKivCalendarUnit},
    {"KivCalendarEditor", &RegisterKivCalendarEditorUnit, &UnRegisterKivCalendarEditorUnit},
    {"KivBoxPlot", &RegisterKivBoxPlotUnit, &UnRegisterKivBoxPlotUnit},
    {"KivBoxPlotEditor", &RegisterKivBoxPlotEditorUnit, &UnRegisterKivBoxPlotEditorUnit},
    {"KivFunnel", &RegisterKivFunnelUnit, &UnRegisterKivFunnelUnit},
    {"KivFunnelEditor", &RegisterKivFunnelEditorUnit, &UnRegisterKivFunnelEditorUnit},
    {"KivPyramid", &RegisterKivPyramidUnit, &UnRegisterKivPyramidUnit},
    {"KivPyramidEdit", &RegisterKivPyramidEditUnit, &UnRegisterKivPyramidEditUnit},
    {"KivVolumePipe", &RegisterKivVolumePipeUnit, &UnRegisterKivVolumePipeUnit},
    {"KivVolumePipeEditor", &RegisterKivVolumePipeEditorUnit, &UnRegisterKivVolumePipeEditorUnit},
    {"KivGauges", &RegisterKivGaugesUnit, &UnRegisterKivGaugesUnit},
    {"KivGaugeEditor", &RegisterKivGaugeEditorUnit, &UnRegisterKivGaugeEditorUnit},
    {"ImageBar", &RegisterImageBarUnit, &UnRegisterImageBarUnit},
    {"ImaPoint", &RegisterImaPointUnit, &UnRegisterImaPointUnit},
    {"KivImaEd", &RegisterKivImaEdUnit, &UnRegisterKivImaEdUnit},
    {"KivPoin3", &RegisterKivPoin3Unit, &UnRegisterKivPoin3Unit},
    {"KivPo3DEdit", &RegisterKivPo3DEditUnit, &UnRegisterKivPo3DEditUnit},
    {"KivSmith", &RegisterKivSmithUnit, &UnRegisterKivSmithUnit},
    {"KivSmithEdit", &RegisterKivSmithEditUnit, &UnRegisterKivSmithEditUnit},
    {"KivFrameTool", &RegisterKivFrameToolUnit, &UnRegisterKivFrameToolUnit},
    {"KivFrameToolEditor", &RegisterKivFrameToolEditorUnit, &UnRegisterKivFrameToolEditorUnit},
    {"KivLegendPalette", &RegisterKivLegendPaletteUnit, &UnRegisterKivLegendPaletteUnit},
    {"KivMapSeries", &RegisterKivMapSeriesUnit, &UnRegisterKivMapSeriesUnit},
    {"KivMapSeriesEdit", &RegisterKivMapSeriesEditUnit, &UnRegisterKivMapSeriesEditUnit},
    {"KivTagCloud", &RegisterKivTagCloudUnit, &UnRegisterKivTagCloudUnit},
    {"KivTagCloudEditor", &RegisterKivTagCloudEditorUnit, &UnRegisterKivTagCloudEditorUnit},
};

TKivUnitTable& FirstSeriesUnits() {
  static TKivUnitTable table(kFirstSeriesUnits);
  return table;
}

TKivUnitTable& SeriesUnits() {
  static TKivUnitTable table(kSeriesUnits);
  return table;
}
}  // namespace

void RegisterKivgrafSeries() {
  // The gauges' digital faces and the pictures of the image series and the frame tool; a resource
  // file's own initialiser is not linked from a static library.
  Q_INIT_RESOURCE(KivGaugeFonts);
  Q_INIT_RESOURCE(ImageBar);
  Q_INIT_RESOURCE(KivFrameTool);
  RegisterKivgrafCoreBase();
  FirstSeriesUnits().Register();
  RegisterKivgrafEditorUnits();
  RegisterKivgrafCoreGallery();
  RegisterKivgrafToolsUnits();
  SeriesUnits().Register();
}

void UnRegisterKivgrafSeries() {
  const bool last = SeriesUnits().UnRegister();
  UnRegisterKivgrafToolsUnits();
  UnRegisterKivgrafCoreGallery();
  UnRegisterKivgrafEditorUnits();
  FirstSeriesUnits().UnRegister();
  UnRegisterKivgrafCoreBase();
  // The resources are not counted: they go only with the last shut-down.
  if (!last) return;
  Q_CLEANUP_RESOURCE(KivFrameTool);
  Q_CLEANUP_RESOURCE(ImageBar);
  Q_CLEANUP_RESOURCE(KivGaugeFonts);
}
