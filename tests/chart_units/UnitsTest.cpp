// The chart libraries' start-up and shut-down: the lists a user sees keep their order, and
// unregistering takes out everything that registering put in.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <algorithm>
#include <string>
#include <vector>

#include "KiEngineSource.h"
#include "KivChart.h"
#include "KivConst.h"
#include "KivExportFormat.h"
#include "KivFilters.h"
#include "KivFormClasses.h"
#include "KivHTML.h"
#include "KivLisB.h"
#include "KivProcs.h"
#include "KivSeries.h"
#include "KiCanvas.h"
#include "KivSeriesUnits.h"
#include "Persistent.h"
#include "PictureClasses.h"

namespace {

class TOwnSeries : public TLineSeries {
  KIV_CLASS(TOwnSeries, TLineSeries)

 public:
  using TLineSeries::TLineSeries;
};

class TOwnTool : public TKivCustomToolSeries {
  KIV_CLASS(TOwnTool, TKivCustomToolSeries)

 public:
  using TKivCustomToolSeries::TKivCustomToolSeries;
};

}  // namespace

KIV_PROPERTIES(TOwnSeries) {
  return {};
}
KIV_PROPERTIES(TOwnTool) {
  return {};
}

namespace {

// Every registry a unit fills, as names in registry order.
struct TRegistries {
  std::vector<std::string> SeriesTypes;  // "series/function", "-" where none
  std::vector<std::string> Tools, Sources, Filters, Exports, Pictures, Classes;
  bool operator==(const TRegistries&) const = default;
};

std::string NameOf(const TClassInfo* cls) {
  return cls ? cls->Name : "-";
}

TRegistries Snapshot() {
  TRegistries r;
  for (int i = 0; i < KivSeriesTypes().Count(); ++i) {
    const TKivSeriesType* e = KivSeriesTypes().Get(i);
    r.SeriesTypes.push_back(NameOf(e->SeriesKind) + "/" + NameOf(e->FunctionKind));
  }
  for (int i = 0; i < KivToolTypes().Count(); ++i) r.Tools.push_back(NameOf(KivToolTypes().Get(i)));
  for (const TClassInfo* cls : KivSources()) r.Sources.push_back(NameOf(cls));
  if (FilterClasses)
    for (const TClassInfo* cls : *FilterClasses) r.Filters.push_back(NameOf(cls));
  for (TKivExportFormatClass format : KivExportFormats()) r.Exports.push_back(format()->FileExtension().toStdString());
  for (const QString& filter : PictureClassFilters()) r.Pictures.push_back(filter.toStdString());
  for (const TClassInfo* cls : RegisteredClasses()) r.Classes.push_back(NameOf(cls));
  return r;
}

// Series and functions as the gallery lists them, in the units' start-up order: the candle series
// and statistics functions (pages of their own), the gallery panel's standard series, the core's
// functions and series units, then the further series units.
const std::vector<std::string> kSeriesTypes = {
    "TCandleSeries/-",
    "TVolumeSeries/-",
    "TDarvasSeries/-",
    "-/TADXFunction",
    "-/TRSIFunction",
    "-/TMovingAverageFunction",
    "-/TExpMovAveFunction",
    "-/TExpAverageFunction",
    "-/TMomentumFunction",
    "-/TMomentumDivFunction",
    "-/TStdDeviationFunction",
    "-/TRMSFunction",
    "-/TMACDFunction",
    "-/TStochasticFunction",
    "-/TBollingerFunction",
    "-/TCrossPointsFunction",
    "-/TPerformanceFunction",
    "-/TVarianceFunction",
    "-/TPerimeterFunction",
    "THistogramSeries/-",
    "THorizHistogramSeries/-",
    "TLineSeries/-",
    "TBarSeries/-",
    "THorizBarSeries/-",
    "TAreaSeries/-",
    "TPointSeries/-",
    "TPieSeries/-",
    "TFastLineSeries/-",
    "THorizLineSeries/-",
    "THorizAreaSeries/-",
    "-/TAddKivFunction",
    "-/TSubtractKivFunction",
    "-/TMultiplyKivFunction",
    "-/TDivideKivFunction",
    "-/THighKivFunction",
    "-/TLowKivFunction",
    "-/TAverageKivFunction",
    "-/TCustomKivFunction",
    "-/TMedianKivFunction",
    "-/TModeKivFunction",
    "TBubbleSeries/-",
    "TGanttSeries/-",
    "TArrowSeries/-",
    "TChartShape/-",
    "-/TCountKivFunction",
    "-/TCumulative",
    "-/TCurveFittingFunction",
    "-/TTrendFunction",
    "-/TExpTrendFunction",
    "-/TCorrelationFunction",
    "TSurfaceSeries/-",
    "TContourSeries/-",
    "TWaterFallSeries/-",
    "TColorGridSeries/-",
    "TVector3DSeries/-",
    "TTowerSeries/-",
    "TIsoSurfaceSeries/-",
    "TBigCandleSeries/-",
    "TPolarSeries/-",
    "TRadarSeries/-",
    "TPolarBarSeries/-",
    "TPolarGridSeries/-",
    "TTriSurfaceSeries/-",
    "TWindRoseSeries/-",
    "TClockSeries/-",
    "TNumericGauge/-",
    "TLinearGauge/-",
    "TLinearGauge/-",
    "TErrorBarSeries/-",
    "TErrorSeries/-",
    "THighLowSeries/-",
    "TBezierSeries/-",
    "THighLowLineSeries/-",
    "TMyPointSeries/-",
    "TBarJoinSeries/-",
    "TBar3DSeries/-",
    "TDonutSeries/-",
    "-/TSmoothingFunction",
    "-/THistogramFunction",
    "-/TDownSamplingFunction",
    "-/TSARFunction",
    "-/TSubsetKivFunction",
    "-/TPVOFunction",
    "-/TCCIFunction",
    "-/TOBVFunction",
    "-/TCLVFunction",
    "-/TCompressFunction",
    "TPointFigureSeries/-",
    "TCircularGauge/-",
    "TOrgSeries/-",
    "TRenkoSeries/-",
    "TKagiSeries/-",
    "TCalendarSeries/-",
    "TBoxSeries/-",
    "THorizBoxSeries/-",
    "TFunnelSeries/-",
    "TPyramidSeries/-",
    "TVolumePipeSeries/-",
    "TGaugeSeries/-",
    "TImageBarSeries/-",
    "TImagePointSeries/-",
    "TDeltaPointSeries/-",
    "TPoint3DSeries/-",
    "TBubble3DSeries/-",
    "TSmithSeries/-",
    "TMapSeries/-",
    "TTagCloudSeries/-",
};
const std::vector<std::string> kTools = {
    "TCursorTool",
    "TDragMarksTool",
    "TAxisArrowTool",
    "TDrawLineTool",
    "TNearestTool",
    "TColorBandTool",
    "TColorLineTool",
    "TRotateTool",
    "TChartImageTool",
    "TMarksTipTool",
    "TAnnotationTool",
    "TSeriesAnimationTool",
    "TGridBandTool",
    "TAxisScrollTool",
    "TRectangleTool",
    "TClipSeriesTool",
    "TFullScreenTool",
    "TPageNumTool",
    "TSelectorTool",
    "TDragPointTool",
    "TExtraLegendTool",
    "TDataTableTool",
    "TSeriesBandTool",
    "TSeriesRegionTool",
    "TPieTool",
    "TTransposeSeriesTool",
    "TGanttTool",
    "TLinkTool",
    "TAntiAliasTool",
    "TLightTool",
    "TFibonacciTool",
    "TSeriesStatsTool",
    "TLegendScrollBar",
    "TSubChartTool",
    "TMagnifyTool",
    "TVideoTool",
    "TVideoPlayerTool",
    "TText3DTool",
    "TBannerTool",
    "TFaderTool",
    "TSurfaceNearestTool",
    "TGridTransposeTool",
    "TFrameTool",
    "TLegendPaletteTool",
};
const std::vector<std::string> kSources = {"TKivExcelSource"};
const std::vector<std::string> kFilters = {
    "TInvertFilter",
    "TGrayScaleFilter",
    "TMosaicFilter",
    "TFlipFilter",
    "TReverseFilter",
    "TBrightnessFilter",
    "TContrastFilter",
    "TColorFilter",
    "THueLumSatFilter",
    "TBlurFilter",
    "TSharpenFilter",
    "TGammaCorrectionFilter",
    "TEmbossFilter",
    "TSoftenFilter",
    "TCropFilter",
    "TResizeFilter",
    "TRotateFilter",
    "TMirrorFilter",
    "TTileFilter",
    "TBevelFilter",
    "TZoomFilter",
    "TLightFilter",
};
const std::vector<std::string> kExports = {"bmp", "svg"};
const std::vector<std::string> kPictures = {"Kivgraf (*.kiv)"};

}  // namespace

TEST(KivgrafUnits, ListsAUserSeesKeepTheirOrder) {
  const TRegistries r = Snapshot();
  EXPECT_EQ(r.SeriesTypes, kSeriesTypes);
  EXPECT_EQ(r.Tools, kTools);
  EXPECT_EQ(r.Sources, kSources);
  EXPECT_EQ(r.Filters, kFilters);
  EXPECT_EQ(r.Exports, kExports);
  EXPECT_EQ(r.Pictures, kPictures);
}

// The hooks units install into the layers below them.
struct THooks {
  bool GraphicByExtension, Translate, GradientRotate, PageNumTool, Gallery;
  bool operator==(const THooks&) const = default;
};

THooks Hooks() {
  return {GraphicFileExtension != nullptr, KivTranslateHook != nullptr, KivGradientRotate != nullptr,
          KivPageNumToolClass != nullptr, bool(KivAddGalleryProc)};
}

TEST(KivgrafUnits, UnregisteringTakesOutWhatRegisteringPutIn) {
  const TRegistries registered = Snapshot();
  const THooks hooks = Hooks();
  EXPECT_EQ(hooks, (THooks{true, true, true, true, true}));
  ASSERT_NE(GetClass("TLineSeries"), nullptr);
  ASSERT_NE(GetClass("TChartChart"), nullptr);
  ASSERT_NE(KivGetFormClass(QStringLiteral("TBarSeriesEditor")), nullptr);

  // Entries of one's own that no unit takes back go at the chart unit's shut-down.
  RegisterKivSeries(TOwnSeries::StaticClass(), &KivMsg_GalleryLine);
  RegisterKivTools({TOwnTool::StaticClass()});
  UnRegisterKivgrafSeries();
  const TRegistries empty = Snapshot();
  EXPECT_TRUE(empty.SeriesTypes.empty());
  EXPECT_TRUE(empty.Tools.empty());
  EXPECT_TRUE(empty.Sources.empty());
  EXPECT_TRUE(empty.Filters.empty());
  EXPECT_TRUE(empty.Exports.empty());
  EXPECT_TRUE(empty.Pictures.empty());
  EXPECT_EQ(KivGetFormClass(QStringLiteral("TBarSeriesEditor")), nullptr);
  EXPECT_EQ(GetClass("TLineSeries"), nullptr);
  EXPECT_EQ(GetClass("TChartChart"), nullptr);
  EXPECT_EQ(GetClass("TKivInspector"), nullptr);
  EXPECT_EQ(Hooks(), (THooks{false, false, false, false, false}));
  // The pen, brush, font and picture classes and the filters made by name go too.
  const char* const byName[] = {"TInvertFilter", "TBlurFilter", "TConvolveFilter", "TLightFilter"};
  for (const char* name : {"TPen", "TBrush", "TFont", "TPicture", "TChartPen", "TKivFont", "TChartAxis",
                           "TChartAxisTitle", "TChartDepthAxis", "TSeriesMarks", "TChartWebSource",
                           "TImportChart", "TPolygonSeries", "TNumericMarker", "TOrgItem", "TOrgShape"})
    EXPECT_EQ(GetClass(name), nullptr) << name;
  for (const char* name : byName) EXPECT_EQ(KivCreateFilter(name), nullptr) << name;

  // Registering again (twice: the second call changes nothing) gives the same lists.
  RegisterKivgrafSeries();
  RegisterKivgrafSeries();
  TRegistries again = Snapshot();
  again.Classes = registered.Classes;
  EXPECT_EQ(again, registered);
  EXPECT_EQ(Hooks(), hooks);
  for (const char* name : {"TPen", "TBrush", "TFont", "TPicture", "TChartAxis", "TSeriesMarks", "TImportChart"})
    EXPECT_NE(GetClass(name), nullptr) << name;
  for (const char* name : byName) EXPECT_NE(KivCreateFilter(name), nullptr) << name;
  // The second start-up's shut-down leaves everything, pictures and fonts too, to the first.
  UnRegisterKivgrafSeries();
  TRegistries kept = Snapshot();
  kept.Classes = registered.Classes;
  EXPECT_EQ(kept, registered);
  EXPECT_EQ(Hooks(), hooks);
  EXPECT_NE(GetClass("TLineSeries"), nullptr);
  for (const char* resource : {":/kivgraf/bitmaps/KivMoney.bmp", ":/kivgraf/bitmaps/KivFrame1.bmp",
                               ":/RCDATA/KIVLEDFONT", ":/kivgraf/bitmaps/KivBrush1.bmp",
                               ":/kivgraf/bitmaps/TCursorTool.bmp"})
    EXPECT_TRUE(QFile::exists(resource)) << resource;
  UnRegisterClass(TOwnSeries::StaticClass());
  UnRegisterClass(TOwnTool::StaticClass());
}

namespace {
int gStartUps[2], gShutDowns[2];
void StartUpA() { ++gStartUps[0]; }
void ShutDownA() { ++gShutDowns[0]; }
void StartUpB() {
  ++gStartUps[1];
  RegisterClass(TOwnSeries::StaticClass());
}
void ShutDownB() { ++gShutDowns[1]; }
constexpr TKivUnit kCountedUnits[] = {{"A", &StartUpA, &ShutDownA}, {"B", &StartUpB, &ShutDownB}};
}  // namespace

// Libraries that stand on the same units each start them and shut them down: the units start at
// the first start-up only and shut down (taking out the classes they added) only at the shut-down
// that balances it; a shut-down without a start-up does nothing.
TEST(KivgrafUnits, UnitsStartOnTheFirstStartUpAndShutDownOnTheLast) {
  ASSERT_EQ(GetClass("TOwnSeries"), nullptr);
  TKivUnitTable table(kCountedUnits);
  auto counts = [] {
    return std::vector<int>{gStartUps[0], gStartUps[1], gShutDowns[0], gShutDowns[1]};
  };
  table.UnRegister();
  EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0}));
  table.Register();
  table.Register();
  EXPECT_TRUE(table.Registered());
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 0, 0}));

  table.UnRegister();
  EXPECT_TRUE(table.Registered());
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 0, 0}));
  EXPECT_NE(GetClass("TOwnSeries"), nullptr);

  table.UnRegister();
  EXPECT_FALSE(table.Registered());
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(GetClass("TOwnSeries"), nullptr);
  table.UnRegister();
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1}));

  // Started again after the last shut-down, the units run again.
  table.Register();
  EXPECT_EQ(counts(), (std::vector<int>{2, 2, 1, 1}));
  EXPECT_NE(GetClass("TOwnSeries"), nullptr);
  table.UnRegister();
  EXPECT_EQ(GetClass("TOwnSeries"), nullptr);
}
