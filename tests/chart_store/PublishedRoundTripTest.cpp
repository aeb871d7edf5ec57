// Every published setting of every registered class survives a chart file, in the binary and
// in the text form: each property of a simple kind (and of the sub-objects reached through
// published object properties) is changed, the chart is saved and loaded into a fresh one, and
// the loaded object must read what was set. A value that differs from the declared default is
// set to that default, so a declared default that is not the constructed value shows too.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes.h"
#include "KiEngine.h"
#include "KiEngineFunction.h"
#include "KiEngineList.h"
#include "KivChart.h"
#include "KivNumericGauge.h"
#include "KivRose.h"
#include "KivSeries.h"
#include "KivSeriesUnits.h"
#include "KivStore.h"
#include "KivTools.h"
#include "NamedHandler.h"
#include "ScopeGuard.h"
#include "QtTestEnv.h"
#include "ChartReload.h"
#include "ChartdisplayHost.h"

#include <QTemporaryDir>

namespace {

// The test program registers every class of all libraries: series, functions and tools. The walk
// names every event handler "Handler" and the event's name; a clock whose time is asked so shows
// one fixed time, so that its pictures compare like any other's, whenever each is drawn.
const QtTestSetUp kAllClasses([] {
  RegisterHandler<TClockSeriesGetTimeEvent>("HandlerOnGetTime",
                                            [](TClockSeries*, TDateTime& time) { time = 46000.4321; });
});

constexpr const char* kSubject = "Subject1";

bool IsSimple(const TPropInfo& p) {
  return p.IsOrdinal() || p.Kind == TPropKind::Float || p.Kind == TPropKind::String ||
         p.Kind == TPropKind::Method;
}

// A value other than the current one: the declared default when the current value differs from
// it, else a neighbour.
void Change(TPersistent* o, const TPropInfo& p) {
  switch (p.Kind) {
    case TPropKind::Float: {
      const long double cur = p.GetFloat(o);
      p.SetFloat(o, p.HasDefault && cur != p.FloatDefault ? p.FloatDefault : cur + 1.25L);
      return;
    }
    case TPropKind::String: {
      const std::string cur = p.GetStr(o);
      p.SetStr(o, cur != p.StrDefault ? p.StrDefault : cur + "Zq");
      return;
    }
    case TPropKind::Method:
      p.SetStr(o, "Handler" + p.Name);  // kept by name though nothing answers it
      return;
    default:
      break;
  }
  const int64_t cur = p.GetOrd(o);
  int64_t next = 0;
  if (p.HasDefault && cur != p.OrdDefault && p.Kind != TPropKind::Set) {
    next = p.OrdDefault;
  } else if (p.Kind == TPropKind::Boolean) {
    next = cur == 0;
  } else if (p.Kind == TPropKind::Enumeration) {
    next = (cur + 1) % std::max(1, p.Enum->Count());
  } else if (p.Kind == TPropKind::Set) {
    next = cur ^ 1;
  } else if (p.Kind == TPropKind::Color) {
    next = cur == 0x0000FF ? 0xFF0000 : 0x0000FF;
  } else {
    next = cur + 1;
  }
  p.SetOrd(o, next);
}

bool Writable(const TPropInfo& p) {
  if (!p.StoredFn && !p.StoredConst) return false;  // by design never in a file
  if (p.Kind == TPropKind::Float) return bool(p.SetFloat);
  if (p.Kind == TPropKind::String || p.Kind == TPropKind::Method) return bool(p.SetStr);
  return bool(p.SetOrd);
}

// Owned sub-objects whose settings are walked; collections, string lists and components are
// stored by mechanisms of their own.
TPersistent* SubObject(TPersistent* o, const TPropInfo& p) {
  if (p.Kind != TPropKind::Class) return nullptr;
  TPersistent* sub = p.GetObj(o);
  if (sub == nullptr || dynamic_cast<TComponent*>(sub) || dynamic_cast<TCollection*>(sub) ||
      dynamic_cast<TStrings*>(sub))
    return nullptr;
  return sub;
}

// Settings that cannot be set on their own, each with the reason it does not come back.
struct Exclusion {
  const TClassInfo* (*Class)();  // the class holding the property (or a base of it)
  const char* Name;
  const char* Reason;
};
const Exclusion kExcluded[] = {
    {&TChartAxis::StaticClass, "Minimum", "computed from the series while the axis end is automatic; a manual one is stored"},
    {&TChartAxis::StaticClass, "Maximum", "computed from the series while the axis end is automatic; a manual one is stored"},
    {&TChartAxis::StaticClass, "Horizontal", "fixed by which of the six standard axes it is; stored for custom axes"},
    {&TChartAxis::StaticClass, "OtherSide", "fixed by which of the six standard axes it is; stored for custom axes"},
    {&TChartDepthAxis::StaticClass, "ZPosition", "never written for the depth axes"},
};

const char* ExclusionReason(TPersistent* o, const TPropInfo& p) {
  for (const Exclusion& e : kExcluded) {
    if (o->ClassType()->InheritsFrom(e.Class()) && SameText(p.Name, e.Name)) return e.Reason;
  }
  return nullptr;
}

// Properties of the subject, as dotted paths.
void Collect(TPersistent* o, const std::string& prefix, int depth, std::set<TPersistent*>& seen,
             std::vector<std::string>& paths) {
  if (!seen.insert(o).second) return;
  for (const TPropInfo* p : GetPropList(o)) {
    if (depth == 0 && SameText(p->Name, "Name")) continue;
    if (TPersistent* sub = depth < 4 ? SubObject(o, *p) : nullptr) {
      Collect(sub, prefix + p->Name + ".", depth + 1, seen, paths);
    } else if (IsSimple(*p) && Writable(*p) && ExclusionReason(o, *p) == nullptr) {
      paths.push_back(prefix + p->Name);
    }
  }
}

// The object and property a path names, or null.
TPersistent* Resolve(TPersistent* o, const std::string& path, const TPropInfo*& prop) {
  std::stringstream parts(path);
  std::string name;
  std::vector<std::string> names;
  while (std::getline(parts, name, '.')) names.push_back(name);
  for (size_t i = 0; i + 1 < names.size() && o != nullptr; ++i) {
    const TPropInfo* p = GetPropInfo(o, names[i]);
    o = p != nullptr && p->Kind == TPropKind::Class ? p->GetObj(o) : nullptr;
  }
  prop = o != nullptr ? GetPropInfo(o, names.back()) : nullptr;
  return prop != nullptr ? o : nullptr;
}

std::string ValueText(TPersistent* root, const std::string& path) {
  const TPropInfo* p = nullptr;
  TPersistent* o = Resolve(root, path, p);
  return o != nullptr ? GetPropValueText(o, *p) : "<missing>";
}

// The subject inside a chart, as a chart file holds it.
struct Scene {
  std::unique_ptr<TComponent> Root;
  TComponent* Subject = nullptr;
};

TChart* NewChart() {
  auto* chart = new TChart(nullptr);
  chart->SetName("Chart1");
  chart->SetBounds(0, 0, 400, 300);
  return chart;
}

// Classes a chart file holds only inside another object, with the test that covers them there.
const Exclusion kStoredElsewhere[] = {
    {&TNumericMarker::StaticClass, "", "a numeric gauge's marker: stored in the gauge's InternalMarkers (the gauge tests), not as a tool"},
};

// Null when the class cannot stand in a chart file.
bool Stage(const TClassInfo* cls, Scene& scene) {
  if (cls->NewComponent == nullptr) return false;
  for (const Exclusion& e : kStoredElsewhere)
    if (cls->InheritsFrom(e.Class())) return false;
  if (cls->InheritsFrom(TCustomAxisPanel::StaticClass())) {
    scene.Root.reset(cls->NewComponent(nullptr));
    static_cast<TCustomAxisPanel*>(scene.Root.get())->SetBounds(0, 0, 400, 300);
    scene.Root->SetName("Chart1");
    scene.Subject = scene.Root.get();
    return true;
  }
  const bool series = cls->InheritsFrom(TChartSeries::StaticClass());
  const bool tool = cls->InheritsFrom(TKivCustomTool::StaticClass());
  const bool function = cls->InheritsFrom(TKivFunction::StaticClass());
  if (!series && !tool && !function) return false;
  TChart* chart = NewChart();
  scene.Root.reset(chart);
  TComponent* subject = cls->NewComponent(chart);
  subject->SetName(kSubject);
  if (series) {
    chart->AddSeries(static_cast<TChartSeries*>(subject));
  } else if (tool) {
    static_cast<TKivCustomTool*>(subject)->SetParentChart(chart);
  } else {
    auto* host = new TLineSeries(chart);
    host->SetName("Host1");
    chart->AddSeries(host);
    host->SetFunction(static_cast<TKivFunction*>(subject));
  }
  scene.Subject = subject;
  return true;
}

// The three ways a chart's settings travel: a chart file in either form, and the window's
// layout file ("Сохранить параметры" writes it, opening the window reads it into its chart).
enum class TForm { Binary, Text, Layout };
const TForm kForms[] = {TForm::Binary, TForm::Text, TForm::Layout};

const char* FormName(TForm form) {
  return form == TForm::Binary ? "binary" : form == TForm::Text ? "text" : "layout";
}

// Null when the form does not apply: a layout is the window's chart, a TChart.
TComponent* Reload(const Scene& scene, TForm form, std::unique_ptr<TCustomAxisPanel>& loaded) {
  auto* root = static_cast<TCustomAxisPanel*>(scene.Root.get());
  TCustomAxisPanel* chart = nullptr;
  if (form == TForm::Layout) {
    auto* window = dynamic_cast<TChart*>(root);
    if (window == nullptr || window->ClassType() != TChart::StaticClass()) return nullptr;
    QTemporaryDir folder;
    if (!folder.isValid()) throw std::runtime_error("no folder for the layout");
    const std::string file = folder.filePath("layout.kiv").toStdString();
    TChartDisplayOnChart(window, nullptr).SaveChartLayout(file);
    auto target = std::make_unique<TChart>(nullptr);
    target->SetBounds(0, 0, 400, 300);
    TChartDisplayOnChart(target.get(), nullptr).LoadChartLayout(file);
    chart = target.release();
  } else {
    TMemoryStream stream;
    SaveChartToStream(root, stream, false, form == TForm::Text);
    stream.SetPosition(0);
    LoadChartFromStream(chart, stream);
  }
  loaded.reset(chart);
  if (scene.Subject == scene.Root.get()) return chart;
  return chart->FindComponent(kSubject);
}

QImage Picture(TCustomAxisPanel* chart) {
  const std::unique_ptr<TBitmap> bitmap(chart->KivCreateBitmap());
  return bitmap ? bitmap->Image() : QImage();
}

// Settings of a class, by dotted path, listed with the reason they do (or may) not come back.
struct PathList {
  const char* Classes;  // blank-separated
  const char* Path;     // blank-separated
  const char* Cause;
};

// Settings that no file of the class holds: the class does not publish the object they belong
// to, and nothing it shows depends on them.
const PathList kNotKept[] = {
    {"TRadarSeries", "XValues.Name XValues.Order XValues.DateTime XValues.ValueSource",
     "the radar publishes no angle list: its spokes are spaced evenly and stored angles are ignored"},
};

// Losses found and not mended yet, each with what it comes from. The walk fails on any other
// loss, and on an entry here that comes back, so that the list only shrinks.
const std::vector<PathList> kOpenLosses = {};

bool InWords(const char* words, const std::string& word) {
  std::stringstream in(words);
  std::string w;
  while (in >> w)
    if (w == word) return true;
  return false;
}

bool Listed(const PathList* begin, const PathList* end, const std::string& cls, const std::string& path) {
  for (const PathList* l = begin; l != end; ++l)
    if (InWords(l->Classes, cls) && InWords(l->Path, path)) return true;
  return false;
}

bool IsOpenLoss(const std::string& cls, const std::string& path) {
  return Listed(kOpenLosses.data(), kOpenLosses.data() + kOpenLosses.size(), cls, path);
}

bool IsNotKept(const std::string& cls, const std::string& path) {
  return Listed(std::begin(kNotKept), std::end(kNotKept), cls, path);
}

struct Outcome {
  int Classes = 0;
  int Settings = 0;
  std::vector<std::string> Lost;
  std::vector<std::string> Skipped;
  std::set<std::string> Refused;  // class.path of the settings whose setter refused the change
  std::vector<std::string> OpenLost;  // class.path of open losses seen lost
  std::vector<std::string> OpenTried;
  std::vector<std::string> Pictures;  // classes whose loaded chart draws otherwise, by form
  std::set<std::string> Forms;        // the forms tried
  std::map<std::string, std::set<std::string>> Kept;  // class -> paths that came back in both forms
};

void RoundTrip(const TClassInfo* cls, Outcome& outcome) {
  Scene scene;
  if (!Stage(cls, scene)) return;
  std::vector<std::string> paths;
  std::set<TPersistent*> seen;
  Collect(scene.Subject, "", 0, seen, paths);
  std::vector<std::string> changed;
  for (const std::string& path : paths) {
    const TPropInfo* p = nullptr;
    TPersistent* o = Resolve(scene.Subject, path, p);
    if (o == nullptr) continue;
    try {
      Change(o, *p);
      changed.push_back(path);
    } catch (const std::exception& e) {
      outcome.Skipped.push_back(cls->ClassName() + "." + path + ": " + e.what());
      outcome.Refused.insert(cls->ClassName() + "." + path);
    }
  }
  // What the object reads after all changes (a setter may move another property along).
  std::vector<std::string> expected;
  for (const std::string& path : changed) expected.push_back(ValueText(scene.Subject, path));
  ++outcome.Classes;
  outcome.Settings += int(changed.size());
  std::set<std::string> lost;
  // Where the window puts its chart is the window's: a layout does not carry it.
  const std::set<std::string> placement = {"Left", "Top", "Width", "Height", "Align"};
  std::vector<std::pair<TForm, std::unique_ptr<TCustomAxisPanel>>> copies;
  for (TForm form : kForms) {
    const bool textForm = form != TForm::Binary;
    const std::string formTag = std::string(" (") + FormName(form) + ")";
    std::unique_ptr<TCustomAxisPanel> loaded;
    TComponent* copy = nullptr;
    try {
      copy = Reload(scene, form, loaded);
    } catch (const std::exception& e) {
      outcome.Lost.push_back(cls->ClassName() + formTag + ": the file does not load: " + e.what());
      lost.insert(changed.begin(), changed.end());
      continue;
    }
    if (form == TForm::Layout && loaded == nullptr) continue;
    outcome.Forms.insert(FormName(form));
    if (copy == nullptr) {
      outcome.Lost.push_back(cls->ClassName() + ": not in the loaded chart");
      lost.insert(changed.begin(), changed.end());
      continue;
    }
    for (size_t i = 0; i < changed.size(); ++i) {
      if (IsNotKept(cls->ClassName(), changed[i])) continue;
      if (form == TForm::Layout && scene.Subject == scene.Root.get() && placement.count(changed[i])) continue;
      const std::string got = ValueText(copy, changed[i]);
      if (got != expected[i]) lost.insert(changed[i]);
      if (IsOpenLoss(cls->ClassName(), changed[i])) {
        const std::string key = cls->ClassName() + "." + changed[i];
        if (!textForm) outcome.OpenTried.push_back(key);
        if (got != expected[i] && !textForm) outcome.OpenLost.push_back(key);
        continue;
      }
      if (got != expected[i])
        outcome.Lost.push_back(cls->ClassName() + "." + changed[i] + formTag + ": saved " + expected[i] +
                               ", loaded " + got);
    }
    copies.emplace_back(form, std::move(loaded));
  }
  // And each loaded chart draws as the saved one does, at the saved one's place. A chart that
  // draws otherwise each time is not compared.
  auto* root = static_cast<TCustomAxisPanel*>(scene.Root.get());
  const QImage before = Picture(root);
  if (!before.isNull() && Picture(root) == before)
    for (const auto& [form, copy] : copies) {
      copy->SetBounds(root->Left(), root->Top(), root->Width(), root->Height());
      if (Picture(copy.get()) != before) outcome.Pictures.push_back(cls->ClassName() + " (" + FormName(form) + ")");
    }
  for (const std::string& path : changed)
    if (!lost.count(path) && !IsNotKept(cls->ClassName(), path)) outcome.Kept[cls->ClassName()].insert(path);
}

// The walk over every registered class, made once for the tests that read it.
const Outcome& Walked() {
  static const Outcome outcome = [] {
    Outcome o;
    for (const TClassInfo* cls : RegisteredClasses()) RoundTrip(cls, o);
    return o;
  }();
  return outcome;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += "  " + l + "\n";
  return s;
}

TEST(PublishedRoundTrip, EverySettingOfEveryRegisteredClassSurvivesBothFormsAndTheLayout) {
  const Outcome& outcome = Walked();
  EXPECT_EQ(outcome.Forms, (std::set<std::string>{"binary", "text", "layout"}));
  EXPECT_TRUE(outcome.Pictures.empty()) << outcome.Pictures.size() << " loaded charts draw otherwise:\n"
                                        << Lines(outcome.Pictures);
  // The chart, the standard series, tools and functions at least.
  EXPECT_GT(outcome.Classes, 150);
  EXPECT_GT(outcome.Settings, 5000);
  EXPECT_TRUE(outcome.Lost.empty()) << outcome.Lost.size() << " settings lost:\n" << Lines(outcome.Lost);
  std::vector<std::string> mended;
  for (const std::string& key : outcome.OpenTried)
    if (std::find(outcome.OpenLost.begin(), outcome.OpenLost.end(), key) == outcome.OpenLost.end())
      mended.push_back(key);
  EXPECT_TRUE(mended.empty()) << "these now survive; take them off the open list:\n" << Lines(mended);
  std::cout << outcome.Classes << " classes, " << outcome.Settings << " settings; setters that refused: "
            << outcome.Skipped.size() << "\n"
            << Lines(outcome.Skipped);
}

// Published properties we promise, class by class (dotted names reach into sub-objects), and
// names a class must not publish. The walk above only sees what a class does publish; this list
// catches a setting that was never published at all.
struct Promise {
  const char* Class;
  const char* Published;    // blank-separated
  const char* Unpublished;  // blank-separated
};
const Promise kPromised[] = {
    {"TContourSeries",
     "Pen AutomaticLevels ColorEachPoint ContourMarks Frame LegendLines Levels LinesColor NumLevels Pointer "
     "Smoothing Transparency YPosition YPositionLevel OnBeforeDrawLevel OnGetLevel OnGetYValue "
     "ContourMarks.AntiOverlap ContourMarks.AtSegments ContourMarks.ColorLevel ContourMarks.Density "
     "ContourMarks.Margin ContourMarks.Visible Smoothing.Active Smoothing.Interpolate",
     "Brush OnGetColor"},
    {"TPieSeries",
     "AngleSize AutoMarkPosition CircleBackColor ColorEachPoint Dark3D DarkPen ExplodeBiggest Gradient "
     "GradientBright MultiPie OtherSlice PieMarks PiePen PieValues RotationAngle UsePatterns Circled "
     "CustomXRadius CustomYRadius Shadow OtherSlice.Color OtherSlice.Style OtherSlice.Text OtherSlice.Value "
     "PieMarks.LegSize PieMarks.VertCenter",
     ""},
    {"TCircularGauge",
     "TotalAngle RotationAngle Circled LabelsInside RotateLabels Hand Center EndPoint MinorTickDistance Face "
     "Frame GreenLine RedLine Ticks MinorTicks Maximum Minimum Value OnChange Hand.Distance Hand.Offset",
     ""},
    {"TGaugeSeries",
     "Value Minimum Maximum TotalAngle RotationAngle HandDistance HandStyle LabelsInside MinorTickDistance "
     "FullRepaint Center EndPoint Pen CircleGradient Circled ShowInLegend OnChange",
     ""},
    {"TCumulative", "Period", ""},
    {"TPageNumTool", "ButtonPen ButtonWidth DisabledButton EnabledButton Format ShowButtons Text Shape.Text",
     ""},
    {"TAnnotationTool",
     "Active AutoSize Callout ClipText Cursor Position PositionUnits Shape Text TextAlignment OnAfterDraw "
     "OnBeforeDraw OnClick OnDblClick Shape.AutoSize Shape.ClipText Shape.Cursor Shape.Margins Shape.Text "
     "Shape.TextAlignment Callout.XPosition Callout.YPosition Callout.ZPosition Callout.Visible",
     ""},
    {"TRectangleTool", "AllowDrag AllowResize OnDragged OnDragging OnResized OnResizing AutoSize Cursor PositionUnits",
     ""},
    // The corners X0 .. Y1 travel as the shape's points, in its data.
    {"TChartShape",
     "Alignment Brush Font Gradient Text Pen RoundRectangle Style Transparency Transparent VertAlign XYStyle", ""},
    // The lists each class's documentation gives as published (and, last, names it must not
    // publish), class by class: tools, then series and functions by family.
    {"TSubChartTool",
     "Active Charts",
     ""},
    {"TText3DTool",
     "Active Angle Brush Font Pen Position Rotation Text",
     ""},
    {"TBannerTool",
     "Blink BlinkDelayOff BlinkDelayOn ScrollDelay ScrollDirection Scroll",
     ""},
    {"TFaderTool",
     "Color InitialDelay Speed Style OnStop",
     ""},
    {"TMagnifyTool",
     "Active Circled FollowMouse Pen Percent Smooth WheelZoom",
     ""},
    {"TSelectorTool",
     "Active AllowDrag AllowResizeChart Brush Cursor HandleSize Pen OnDragged OnDragging  "
     "OnResized OnResizing OnSelected",
     ""},
    {"TDragPointTool",
     "Active DragStyle Series OnDragPoint",
     ""},
    {"TDataTableTool",
     "Active AutoPosition Brush ClipText ColumnPen Font Inverted Left Legend RowPen Top OnFilterSeries",
     ""},
    {"TSeriesBandTool",
     "Active BoundValue Brush DrawBehindSeries Gradient Pen Series Series2 Transparency",
     ""},
    {"TSeriesRegionTool",
     "Active AutoBounds Brush Color DrawBehindSeries Gradient LowerBound Origin Pen Series  "
     "Transparency UpperBound UseOrigin",
     ""},
    {"TExtraLegendTool",
     "Active Legend Series",
     ""},
    {"TPieTool",
     "Active Pen Series Style",
     ""},
    {"TGanttTool",
     "Active AllowDrag AllowResize CursorDrag CursorResize MinPixels Series OnDragBar  "
     "OnResizeBar",
     ""},
    {"TLinkTool",
     "Cursor Hint URL",
     ""},
    {"TFibonacciTool",
     "Active DrawStyle StartX StartY EndX EndY LabelsAngle LabelsFont Levels Pen Series  "
     "ShowLabels TrendPen",
     ""},
    {"TSeriesStatsTool",
     "Active Series",
     ""},
    {"TTransposeSeriesTool",
     "Active",
     ""},
    {"TAntiAliasTool",
     "Active AntiAlias",
     ""},
    {"TLightTool",
     "Active Factor Left Style Top FollowMouse",
     ""},
    {"TVideoTool",
     "Compression CompressionQuality FileName FrameDuration OnNewFrame OnStart OnStop",
     ""},
    {"TVideoPlayerTool",
     "Delay FileName Loop OnFrame",
     ""},
    {"TSmoothingFunction",
     "Interpolate Factor",
     ""},
    {"TCandleSeries",
     "CandleStyle CandleWidth ColorStyle Draw3D Dark3D UpCloseColor DownCloseColor  "
     "UpCloseGradient DownCloseGradient HighLowPen ShowOpenTick ShowCloseTick Pen",
     ""},
    {"TDarvasSeries",
     "BoxBrush BoxPen Transparency",
     ""},
    {"TVolumeSeries",
     "VolumeValues XValues LinePen UseYOrigin YOrigin",
     ""},
    {"TADXFunction",
     "UpLinePen DownLinePen",
     ""},
    {"TCCIFunction",
     "Period Constant",
     ""},
    {"TCLVFunction",
     "Period Volume Accumulate",
     ""},
    {"TOBVFunction",
     "Period Volume",
     ""},
    {"TPVOFunction",
     "Period Period2 Percentage",
     ""},
    {"THistogramFunction",
     "Cumulative NumBins Period",
     ""},
    {"THistogramSeries",
     "Brush Pen LinePen LinesPen Transparency XValues YValues",
     ""},
    {"TDownSamplingFunction",
     "DownSampleMethod Tolerance",
     ""},
    {"TSARFunction",
     "AccelerationFactor MaxStep",
     ""},
    {"TCompressFunction",
     "Compress OnGetDate Period",
     ""},
    {"TPointFigureSeries",
     "BoxSize ReversalAmount UpSymbol DownSymbol",
     ""},
    {"TSurfaceSeries",
     "Active Brush ColorSource Cursor DataSource HorizAxis Marks PercentFormat Pen SeriesColor  "
     "ShowInLegend Title ValueFormat VertAxis XLabelsSource XValues YValues ZValues OnGetColor  "
     "OnGetYValue DotFrame FastBrush HideCells SideBrush SideLines SmoothPalette Transparency  "
     "WireFrame",
     "WaterFall WaterLines"},
    {"TWaterFallSeries",
     "WaterFall WaterLines",
     ""},
    {"TColorGridSeries",
     "Brush Pen OnGetColor OnGetYValue CenteredPoints DrawPlane3D DrawPosition Frame  "
     "SmoothBitmap Transparency XGridEvery ZGridEvery",
     ""},
    {"TVector3DSeries",
     "Brush Pen TimesZOrder XValues YValues ZValues OnGetColor ArrowHeight ArrowWidth EndArrow  "
     "StartArrow EndXValues EndYValues EndZValues",
     ""},
    {"TTowerSeries",
     "Brush Pen OnGetColor OnGetYValue Dark3D Origin PercentDepth PercentWidth TowerStyle  "
     "Transparency UseOrigin",
     ""},
    {"TIsoSurfaceSeries",
     "BandPen Sides UseColorRange UsePalette UseYPosition YPosition",
     ""},
    {"TPolarBarSeries",
     "AngleIncrement AngleValues RadiusIncrement RadiusValues CircleLabels CircleLabelsFont  "
     "CircleLabelsInside CircleLabelsRotated CirclePen ClockWiseLabels CloseCircle LabelsMargin  "
     "Pointer Transparency TreatNulls RotationAngle CircleBackColor CircleGradient Brush Pen  "
     "ColorEachPoint SeriesColor HorizAxis VertAxis Active OnGetCircleLabel OnGetPointerStyle",
     ""},
    {"TPolarSeries",
     "AngleIncrement AngleValues RadiusIncrement RadiusValues CircleLabels CircleLabelsFont  "
     "CircleLabelsInside CircleLabelsRotated CirclePen ClockWiseLabels CloseCircle LabelsMargin  "
     "Pointer Transparency TreatNulls RotationAngle CircleBackColor CircleGradient Brush Pen  "
     "ColorEachPoint SeriesColor HorizAxis VertAxis Active OnGetCircleLabel OnGetPointerStyle",
     ""},
    {"TRadarSeries",
     "RadiusIncrement RadiusValues CircleLabels CircleLabelsFont CircleLabelsRotated CirclePen  "
     "CloseCircle LabelsMargin Pointer Transparency CircleBackColor CircleGradient Brush Pen  "
     "ColorEachPoint SeriesColor HorizAxis VertAxis Active OnGetCircleLabel OnGetPointerStyle",
     "AngleIncrement AngleValues CircleLabelsInside ClockWiseLabels TreatNulls RotationAngle"},
    {"TClockSeries",
     "Brush CircleBackColor CircleGradient Circled CircleLabels CircleLabelsFont  "
     "CircleLabelsInside CircleLabelsRotated CirclePen PenHours PenMinutes PenSeconds  "
     "RotationAngle SeriesColor ShowInLegend Style Transparency OnGetCircleLabel OnGetTime Active",
     ""},
    {"TWindRoseSeries",
     "CircleLabels RotationAngle MirrorAngles MirrorLabels",
     "ClockWiseLabels LabelsMargin"},
    {"TPolarGridSeries",
     "CellValues Centered NumSectors NumTracks AngleIncrement AngleValues Brush CircleBackColor  "
     "CircleGradient CircleLabels CircleLabelsFont CircleLabelsInside CircleLabelsRotated  "
     "CirclePen ClockWiseLabels LabelsMargin Pen RadiusIncrement RadiusValues RotationAngle  "
     "Transparency TreatNulls OnGetCircleLabel Active ColorEachPoint HorizAxis SeriesColor  "
     "VertAxis",
     ""},
    {"TBubble3DSeries",
     "BaseLine DepthSize LinePen Pointer TimesZOrder ZValues OnClickPointer OnGetPointerStyle  "
     "Marks Title ShowInLegend ColorEachPoint ColorSource Cursor DataSource HorizAxis VertAxis  "
     "PercentFormat ValueFormat SeriesColor XLabelsSource XValues YValues RadiusValues",
     ""},
    {"TPoint3DSeries",
     "BaseLine DepthSize Pointer OnClickPointer OnGetPointerStyle LinePen Marks Title ShowInLegend ColorEachPoint ColorSource Cursor DataSource HorizAxis VertAxis PercentFormat ValueFormat SeriesColor XLabelsSource XValues YValues TimesZOrder ZValues",
     ""},
    {"TTriSurfaceSeries",
     "Border Brush FastBrush HideTriangles Pen Transparency EndColor MidColor StartColor  "
     "LegendEvery PaletteMin PaletteStep PaletteSteps PaletteStyle UseColorRange UsePalette  "
     "UsePaletteMin OnGetColor TimesZOrder XValues YValues ZValues Active ColorSource Cursor  "
     "HorizAxis Marks DataSource PercentFormat SeriesColor ShowInLegend Title ValueFormat  "
     "VertAxis XLabelsSource",
     ""},
    {"TSmithSeries",
     "CCirclePen CirclePen CLabels CLabelsFont ImagSymbol ResistanceValues ReactanceValues Pen  "
     "Pointer RCirclePen RLabels RLabelsFont OnGetPointerStyle CircleBackColor CircleGradient  "
     "ColorEachPoint",
     ""},
    {"TSurfaceNearestTool",
     "CellColor ColumnColor RowColor OnSelectCell Active Series",
     ""},
    {"TGridTransposeTool",
     "Series Active",
     ""},
    {"TFrameTool",
     "Active Brush Style Paspartou Pen ResizeChart Size",
     ""},
    {"TErrorBarSeries",
     "ErrorPen ErrorValues ErrorWidth ErrorWidthUnits",
     "ErrorStyle"},
    {"TErrorSeries",
     "ErrorPen ErrorValues ErrorStyle ErrorWidth ErrorWidthUnits",
     ""},
    {"THighLowSeries",
     "HighValues LowValues HighPen LowPen HighBrush LowBrush Transparency",
     ""},
    {"TDeltaPointSeries",
     "EqualImage GreaterImage LowerImage ImageStyle ImageTransparent",
     "ImagePoint"},
    {"TImageBarSeries",
     "ImageTiled ImageTransparent",
     ""},
    {"TImagePointSeries",
     "ImagePoint ImageTransparent OnGetImage",
     ""},
    {"TBezierSeries",
     "LinePen Pointer XValues YValues OnClickPointer BezierStyle NumBezierPoints",
     ""},
    {"TBar3DSeries",
     "OffsetValues",
     "DonutPercent"},
    {"TDonutSeries",
     "DonutPercent",
     ""},
    {"TCalendarSeries",
     "Active Cursor HorizAxis VertAxis Pen ShowInLegend Title AfterDrawValues BeforeDrawValues OnClick OnDblClick Date Days Months NextButtonVisible OnChange",
     "Brush ColorEachPoint ColorSource DataSource Depth Marks PercentFormat SeriesColor ValueFormat XLabelsSource "
     "XValues YValues OnAfterAdd OnBeforeAdd OnClearValues OnGetMarkText OnMouseEnter OnMouseLeave"},
    {"TMapSeries",
     "Brush Pen XValues YValues ZValues OnGetColor Shapes PointSize Shadow Transparency",
     ""},
    {"TFunnelSeries",
     "Brush Pen QuoteValues OpportunityValues AboveColor WithinColor BelowColor DifferenceLimit  "
     "AutoUpdate QuotesSorted LinesPen",
     ""},
    {"TPyramidSeries",
     "SizePercent ColorEachPoint Brush Pen",
     ""},
    {"TTagCloudSeries",
     "Brush Pen Font TagSeparation Filter Gradient OnDrawTag",
     ""},
    {"TVolumePipeSeries",
     "Brush Pen ConePercent LinesPen Gradient",
     ""},
    {"TNumericGauge",
     "Face Frame OnChange ShowInLegend",
     ""},
    {"TLinearGauge",
     "Horizontal UseValueColorPalette Face Frame GreenLine RedLine Hand Ticks MinorTicks  "
     "MinorTickDistance Maximum Minimum OnChange",
     ""},
    {"TOrgSeries",
     "Items Format LineStyle Spacing Pen ShowInLegend",
     ""},
    {"TRenkoSeries",
     "BoxSize UpSwingColor Draw3D Transparency Brush",
     ""},
    {"TKagiSeries",
     "ReversalAmount AbsoluteReversal UpSwing BuySymbol",
     ""},
    {"TRSIFunction",
     "Style",
     ""},
    {"TCurveFittingFunction",
     "PolyDegree TypeFitting Factor FirstCalcPoint LastCalcPoint FirstPoint LastPoint",
     ""},
    {"THorizHistogramSeries",
     "Brush Pen LinePen LinesPen Transparency XValues YValues",
     ""},
    {"TLegendPaletteTool",
     "Axis Border Color Gradient Inverted Shadow Transparent Active Pen Series",
     ""},
    {"TBarJoinSeries",
     "JoinPen",
     ""},
    {"TMyPointSeries",
     "LinesPen",
     ""},
    {"TBoxSeries",
     "SampleValues Position WhiskerLength WhiskerPen MedianPen MildOut ExtrOut UseCustomValues  "
     "Median Quartile1 Quartile3 InnerFence1 InnerFence3 OuterFence1 OuterFence3 AdjacentPoint1  "
     "AdjacentPoint3",
     ""},
    {"THorizBoxSeries",
     "SampleValues Position WhiskerLength WhiskerPen MedianPen MildOut ExtrOut UseCustomValues  "
     "Median Quartile1 Quartile3 InnerFence1 InnerFence3 OuterFence1 OuterFence3 AdjacentPoint1  "
     "AdjacentPoint3",
     ""},
    {"THighLowLineSeries",
     "HighPointer LowPointer",
     ""},
    // The core series, functions and the chart.
    {"TLineSeries",
     "ColorEachLine Gradient Shadow Stacked Brush ClickableLine Dark3D InvertedStairs LineBrush LineHeight LinePen "
     "OutLine Pointer Stairs TreatNulls XValues YValues Transparency OnClickPointer",
     ""},
    {"TPointSeries",
     "Active ColorEachPoint ColorSource Cursor Depth HorizAxis Marks DataSource PercentFormat SeriesColor "
     "ShowInLegend Title ValueFormat VertAxis XLabelsSource ClickableLine Pointer XValues YValues Transparency "
     "OnClickPointer",
     "ColorEachLine Gradient Shadow Brush Dark3D InvertedStairs LineBrush LineHeight LinePen OutLine Stairs TreatNulls"},
    {"TAreaSeries",
     "ColorEachLine Gradient ClickableLine Dark3D InvertedStairs LinePen Pointer Stairs TreatNulls XValues YValues "
     "Transparency OnClickPointer AreaBrush AreaChartBrush AreaColor AreaLinesPen DrawArea MultiArea StackGroup "
     "UseYOrigin YOrigin",
     "Shadow Stacked Brush LineBrush LineHeight OutLine"},
    {"TFastLineSeries",
     "Active Cursor Depth HorizAxis Marks DataSource PercentFormat ShowInLegend Title ValueFormat VertAxis "
     "XLabelsSource AfterDrawValues BeforeDrawValues OnAfterAdd OnBeforeAdd OnClearValues OnClick OnDblClick "
     "OnGetMarkText OnMouseEnter OnMouseLeave AutoRepaint DrawAllPoints IgnoreNulls InvertedStairs LinePen Stairs "
     "TreatNulls XValues YValues",
     "ColorEachPoint ColorSource Brush"},
    {"TBarSeries",
     "AutoBarSize AutoMarkPosition BarBrush BarPen BarStyle BarWidthPercent BevelSize Dark3D DarkPen DepthPercent "
     "Gradient MultiBar OffsetPercent Shadow SideMargins StackGroup TickLines Transparency UseYOrigin YOrigin "
     "OnGetBarStyle CustomBarWidth XValues YValues",
     "ConePercent CustomBarHeight Gradient.EndColor"},
    {"THorizBarSeries",
     "AutoBarSize AutoMarkPosition BarBrush BarPen BarStyle BarWidthPercent BevelSize Dark3D DarkPen DepthPercent "
     "Gradient MultiBar OffsetPercent Shadow SideMargins StackGroup TickLines Transparency UseYOrigin YOrigin "
     "OnGetBarStyle CustomBarHeight Gradient.Relative",
     "ConePercent CustomBarWidth Gradient.EndColor"},
    {"TArrowSeries", "StartXValues StartYValues EndXValues EndYValues ArrowWidth ArrowHeight ArrowPercent Pointer", ""},
    {"TGanttSeries", "StartValues EndValues NextTask ConnectingPen ColorEachPoint Pointer YValues", ""},
    {"TBubbleSeries", "RadiusValues Squared ColorEachPoint Pointer XValues YValues", ""},
    {"TAddKivFunction", "Period PeriodStyle PeriodAlign", ""},
    {"TSubtractKivFunction", "Period PeriodStyle PeriodAlign", ""},
    {"TMultiplyKivFunction", "Period PeriodStyle PeriodAlign", ""},
    {"TDivideKivFunction", "Period PeriodStyle PeriodAlign", ""},
    {"THighKivFunction", "Period PeriodStyle PeriodAlign", ""},
    {"TLowKivFunction", "Period PeriodStyle PeriodAlign", ""},
    {"TAverageKivFunction", "Period PeriodStyle PeriodAlign IncludeNulls", ""},
    {"TCustomKivFunction", "Period PeriodStyle PeriodAlign NumPoints StartX OnCalculate", ""},
    {"TMedianKivFunction", "Period PeriodStyle PeriodAlign IncludeNulls", ""},
    {"TModeKivFunction", "Period PeriodStyle PeriodAlign", ""},
    {"TTrendFunction", "Period PeriodStyle PeriodAlign", ""},
    {"TExpTrendFunction", "Period PeriodStyle PeriodAlign", ""},
    {"TCorrelationFunction", "Period PeriodStyle PeriodAlign", ""},
    {"TBigCandleSeries", "HorizGap VertGap CandleStyle CandleWidth UpCloseColor DownCloseColor HighLowPen", ""},
    {"TLegendScrollBar",
     "Active ArrowBrush AutoRepeat BackColor Bevel Brush DrawStyle Gradient InitialDelay MinThumbSize Pen Size "
     "Thumb ThumbBrush ThumbSize OnChangeSize OnScrolled OnSetPosition Thumb.Brush Thumb.Gradient Thumb.Image "
     "Thumb.Size Thumb.Style",
     ""},
    {"TCursorTool",
     "Active ClickTolerance FollowMouse HorizSize Pen Series ScopeSize ScopeStyle Snap SnapStyle Style UseSeriesZ "
     "VertSize OnChange",
     ""},
    {"TDrawLineTool",
     "Active Button ClickTolerance EnableDraw EnableSelect Lines SelectNewLines Pen Series Style OnDraggedLine "
     "OnSelecting",
     ""},
    {"TColorLineTool", "Active AllowDrag DragRepaint Draw3D DrawBehind NoLimitDrag Pen Style Value OnBeginDragLine", ""},
    {"TColorBandTool",
     "Active Brush Color Cursor DrawBehind DrawBehindAxes EndLinePen EndValue Gradient Pen Picture ResizeEnd "
     "Transparency OnClick OnResized",
     ""},
    {"TGridBandTool", "Active Band1 Band2 Band1.BackColor Band1.Gradient Band1.Transparency Band2.Color", ""},
    {"TNearestTool", "Active Brush DrawLine FullRepaint LinePen Pen Series Size Style OnChange", ""},
    {"TMarksTipTool", "Active HideDelay MouseAction MouseDelay Series Style OnCancelHint OnGetText", ""},
    {"TDragMarksTool", "Active Series OnDraggedMark OnDraggingMark", ""},
    {"TAxisArrowTool", "Active Brush HeadWidth Length Position ScrollInverted ScrollPercent SizePercent OnClick", ""},
    {"TAxisScrollTool", "Active ScrollInverted", ""},
    {"TRotateTool", "Active Button Cursor Inertia Inverted Pen Speed Style OnRotate", ""},
    {"TChartImageTool", "Active Pen Picture Series", ""},
    {"TSeriesAnimationTool", "Active Delay DrawEvery Loop Series StartAtMin StartValue Steps OnStart OnStep", ""},
    {"TClipSeriesTool", "Active Series", ""},
    {"TFullScreenTool", "Active ReleaseKey", ""},
    {"TChart",
     "AllowPanning BackImage BackImageInside BackImageMode BackImageTransp Border BorderRound Gradient MarginLeft "
     "MarginRight MarginTop MarginBottom MarginUnits PrintProportional AxisBehind AxisVisible BottomAxis TopAxis "
     "LeftAxis RightAxis DepthAxis DepthTopAxis Chart3DPercent ClipPoints CustomAxes Monochrome Pages SeriesGroups "
     "SeriesList Shadow Tools View3D View3DOptions View3DWalls Zoom BackWall BottomWall LeftWall RightWall Title "
     "SubTitle Foot SubFoot Legend Frame ScrollMouseButton DeviceID BevelInner BevelOuter BevelWidth BorderWidth "
     "Color PrintShrinkPercent BufferedDisplay OnAllowScroll OnClickAxis OnClickBackground OnClickLegend "
     "OnClickSeries OnClickTitle OnGetLegendPos OnGetLegendRect OnGetLegendText OnAddSeries OnRemoveSeries "
     "OnBeforeDrawChart OnBeforeDrawAxes OnBeforeDrawSeries OnAfterDraw OnGetAxisLabel OnGetNextAxisLabel "
     "OnPageChange OnBeforePrint",
     ""},
};

// The settings of the parts a class holds (pens, brushes, fonts, gradients, shadows, shapes,
// axes, marks, pointers ...), as each part's documentation lists them, reached through the
// class that holds the part: every prefix gets every name.
struct PartPromise {
  const char* Class;
  const char* Prefixes;  // blank-separated, each ending in a dot
  const char* Published;
};
constexpr const char* kPen = "Color Mode Style Width EndStyle SmallDots SmallSpace Visible";
constexpr const char* kBrush = "Color Style BackColor Image";
constexpr const char* kFont = "Charset Color Height Name Pitch Size Style Gradient InterCharSize OutLine Picture Shadow";
constexpr const char* kGradient = "Angle Balance Direction EndColor MidColor RadialX RadialY StartColor SubGradient Visible";
// A bar's gradient ends in the point's colour.
constexpr const char* kBarGradient = "Angle Balance Direction MidColor RadialX RadialY StartColor SubGradient Visible Relative";
constexpr const char* kSubGradient = "Angle Balance Direction EndColor MidColor RadialX RadialY StartColor Transparency Visible";
constexpr const char* kShadow = "Clip Color HorizSize Smooth SmoothBlur Transparency VertSize Visible";
constexpr const char* kView3D =
    "Elevation FontZoom HorizOffset OrthoAngle Orthogonal Perspective Rotation Tilt VertOffset Zoom ZoomText";
constexpr const char* kAxis =
    "Automatic AutomaticMaximum AutomaticMinimum Minimum Maximum Increment Logarithmic LogarithmicBase "
    "MinimumOffset MaximumOffset MinimumRound MaximumRound Inverted Horizontal OtherSide StartPosition EndPosition "
    "PositionPercent PositionUnits ZPosition Visible Axis Grid MinorGrid Ticks MinorTicks TicksInner GridCentered "
    "TickLength MinorTickLength TickInnerLength MinorTickCount TickOnLabelsOnly Labels LabelsFont LabelsAlign "
    "LabelsAlternate LabelsAngle LabelsExponent LabelsMultiLine LabelsOnAxis LabelsSeparation LabelsSize "
    "LabelStyle RoundFirstLabel AxisValuesFormat DateTimeFormat ExactDateTime Title TitleSize OnDrawLabel "
    "Axis.LineMode Grid.Centered Grid.DrawEvery Grid.ZPosition Title.Caption Title.Angle Title.Transparent";
constexpr const char* kTitle =
    "AdjustFrame Alignment Text VertMargin TextFormat Transparent Font Bevel BevelWidth Color ShapeStyle "
    "Transparency Visible CustomPosition Left Top";
constexpr const char* kWall =
    "AutoHide Dark3D EndPosition StartPosition Size Color Brush Gradient Pen Transparency Transparent Visible Picture";
constexpr const char* kMarks =
    "Visible Style DrawEvery Angle Clip MultiLine TextAlign Margins BackColor Color Callout Arrow ArrowLength "
    "Symbol Gradient Shadow Transparent Transparency Bevel BevelWidth ShapeStyle Font Frame Brush Picture "
    "Margins.Left Margins.Top Margins.Right Margins.Bottom Margins.Units Callout.Arrow Callout.ArrowHead "
    "Callout.ArrowHeadSize Callout.Distance Callout.Length";
constexpr const char* kPointer = "Style HorizSize VertSize InflateMargins Draw3D Dark3D Gradient Shadow Transparency Brush Pen Visible";
constexpr const char* kSeriesCommon =
    "Active ColorEachPoint ColorSource Cursor Depth HorizAxis Marks ParentChart DataSource PercentFormat "
    "SeriesColor ShowInLegend Title ValueFormat VertAxis XLabelsSource AfterDrawValues BeforeDrawValues "
    "OnAfterAdd OnBeforeAdd OnClearValues OnClick OnDblClick OnGetMarkText OnMouseEnter OnMouseLeave";
constexpr const char* kValueList = "Name Order DateTime ValueSource";

const PartPromise kPartsPromised[] = {
    {"TChart", "Border. Frame. BackWall.Pen. Legend.DividingLines. Legend.Symbol.Pen. Zoom.Pen. BottomAxis.Axis. "
               "BottomAxis.Grid. LeftAxis.MinorGrid. TopAxis.Ticks. RightAxis.MinorTicks. DepthAxis.TicksInner.",
     kPen},
    {"TChart", "Zoom.Brush. BackWall.Brush. Legend.Brush. Title.Brush.", kBrush},
    {"TChart", "Legend.Font. Title.Font. SubFoot.Font. BottomAxis.LabelsFont. LeftAxis.Title.Font.", kFont},
    {"TChart", "Gradient. BackWall.Gradient. Legend.Gradient. Legend.Symbol.Gradient. Title.Gradient.", kGradient},
    {"TChart", "Gradient.SubGradient. Legend.Gradient.SubGradient.", kSubGradient},
    {"TChart", "Shadow. BackWall.Shadow. Legend.Shadow. Legend.Symbol.Shadow. Title.Shadow. Legend.Font.Shadow.", kShadow},
    {"TChart", "View3DOptions.", kView3D},
    {"TChart", "BottomAxis. TopAxis. LeftAxis. RightAxis. DepthAxis. DepthTopAxis.", kAxis},
    {"TChart", "Title. SubTitle. Foot. SubFoot.", kTitle},
    {"TChart", "BackWall. BottomWall. LeftWall. RightWall.", kWall},
    {"TChart", "BackWall.", "Shadow"},
    {"TChart", "BackImage.", "Inside Left Top Mode"},
    {"TChart", "Pages.", "AutoScale Current MaxPointsPerPage ScaleLastPage"},
    {"TChart", "Zoom.",
     "Allow Animated AnimatedSteps Brush Direction KeyShift MinimumPixels MouseButton Pen UpLeftZooms"},
    {"TChart", "Legend.",
     "Alignment CheckBoxes CheckBoxesStyle Color ColorWidth CurrentPage CustomPosition Left Top DividingLines "
     "FirstValue FontSeriesColor HorizMargin Inverted LeftPercent TopPercent LegendStyle MaxNumRows PositionUnits "
     "ResizeChart Symbol TextStyle Title TopPos VertMargin VertSpacing Bevel BevelWidth Brush Font Frame Gradient "
     "Picture Shadow ShapeStyle Transparency Transparent Visible"},
    {"TChart", "Legend.Symbol.", "Continuous DefaultPen Gradient Pen Position Shadow Squared Visible Width WidthUnits OnDraw"},
    {"TChart", "Legend.Title.", "Text TextAlignment TextFormat Visible Font Shadow"},
    {"TLineSeries", "", kSeriesCommon},
    {"TLineSeries", "Marks.", kMarks},
    {"TLineSeries", "Pointer.", kPointer},
    {"TLineSeries", "LinePen. Marks.Frame. Marks.Arrow. Pointer.Pen.", kPen},
    {"TLineSeries", "Brush. Marks.Brush. Pointer.Brush.", kBrush},
    {"TLineSeries", "Marks.Font.", kFont},
    {"TLineSeries", "Marks.Gradient. Pointer.Gradient. Gradient.", kGradient},
    {"TLineSeries", "Marks.Shadow. Pointer.Shadow. Shadow.", kShadow},
    {"TLineSeries", "XValues. YValues.", kValueList},
    {"TBarSeries", "", kSeriesCommon},
    {"TBarSeries", "Gradient.", kBarGradient},
    {"TBarSeries", "BarPen. TickLines.", kPen},
    {"TBarSeries", "BarBrush.", kBrush},
    {"TBarSeries", "Shadow.", kShadow},
    {"TPieSeries", "", kSeriesCommon},
    {"TPieSeries", "Shadow.", kShadow},
    {"TChartShape", "Font.", kFont},
};

std::vector<std::string> Words(const char* text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Settings kept by mechanisms of their own (collections, string lists): published is all the
// walk can check of them.
// So are references to other components (a tool's series), which the walk does not change,
// and objects without settings of a simple kind (pictures, kept as data).
bool KeptElsewhere(TPersistent* o, const TPropInfo& p) {
  if (p.Kind == TPropKind::Component) return true;
  if (p.Kind != TPropKind::Class) return false;
  TPersistent* sub = SubObject(o, p);
  if (sub == nullptr) return true;
  std::vector<std::string> paths;
  std::set<TPersistent*> seen;
  Collect(sub, "", 1, seen, paths);
  return paths.empty();
}

// Checks that a class publishes each promised name and that a changed value of it came back in
// every form; a name the walk cannot change on its own (never stored by design, excluded with a
// reason, or refused by its setter in the walk's scene, which the walk lists) is checked for
// being published only.
void CheckPromise(const Outcome& outcome, const std::string& className, const std::vector<std::string>& published,
                  const std::vector<std::string>& unpublished, std::vector<std::string>& faults, int& checked) {
  const TClassInfo* cls = FindClass(className);
  if (cls == nullptr) {
    faults.push_back(className + ": not registered");
    return;
  }
  Scene scene;
  if (!Stage(cls, scene)) {
    faults.push_back(className + ": cannot stand in a chart file");
    return;
  }
  const auto kept = outcome.Kept.find(className);
  for (const std::string& name : published) {
    ++checked;
    const TPropInfo* p = nullptr;
    TPersistent* o = Resolve(scene.Subject, name, p);
    if (o == nullptr || !p->Published) {
      faults.push_back(className + "." + name + ": not published");
      continue;
    }
    if (KeptElsewhere(o, *p)) continue;
    if (p->Kind != TPropKind::Class &&
        (!Writable(*p) || ExclusionReason(o, *p) != nullptr || outcome.Refused.count(className + "." + name)))
      continue;
    // A setting, or a sub-object one of whose settings came back (under this name or another
    // name for the same object: the pie's PieValues is its YValues).
    TPersistent* sub = p->Kind == TPropKind::Class ? p->GetObj(o) : nullptr;
    bool back = false;
    if (kept != outcome.Kept.end())
      for (const std::string& path : kept->second) {
        if (path == name || path.rfind(name + ".", 0) == 0) back = true;
        const size_t dot = path.rfind('.');
        const TPropInfo* q = nullptr;
        TPersistent* holder =
            sub != nullptr && dot != std::string::npos ? Resolve(scene.Subject, path.substr(0, dot), q) : nullptr;
        if (holder != nullptr && q->Kind == TPropKind::Class && q->GetObj(holder) == sub) back = true;
        // The same setting reached under another path (the chart's Frame is its back wall's pen).
        if (!back && sub == nullptr && dot != std::string::npos && name.rfind('.') != std::string::npos &&
            path.substr(dot) == name.substr(name.rfind('.'))) {
          const TPropInfo* r = nullptr;
          if (Resolve(scene.Subject, path, r) == o && r == p) back = true;
        }
      }
    if (!back) faults.push_back(className + "." + name + ": no changed value came back");
  }
  for (const std::string& name : unpublished) {
    const TPropInfo* p = nullptr;
    if (Resolve(scene.Subject, name, p) != nullptr && p->Published)
      faults.push_back(className + "." + name + ": published");
  }
}

TEST(PublishedRoundTrip, EveryClassPublishesAndKeepsTheSettingsWePromise) {
  const Outcome& outcome = Walked();
  std::vector<std::string> faults;
  int checked = 0;
  for (const Promise& promise : kPromised)
    CheckPromise(outcome, promise.Class, Words(promise.Published), Words(promise.Unpublished), faults, checked);
  for (const PartPromise& part : kPartsPromised) {
    std::vector<std::string> names;
    std::vector<std::string> prefixes = Words(part.Prefixes);
    if (prefixes.empty()) prefixes.push_back("");
    for (const std::string& prefix : prefixes)
      for (const std::string& name : Words(part.Published)) names.push_back(prefix + name);
    CheckPromise(outcome, part.Class, names, {}, faults, checked);
  }
  EXPECT_TRUE(faults.empty()) << faults.size() << " promises broken:\n" << Lines(faults);
  std::cout << std::size(kPromised) + std::size(kPartsPromised) << " classes and parts, " << checked
            << " promised settings\n";
}

// The settings the window offers most, named, so a loss reads plainly.
TEST(PublishedRoundTrip, ChartTextsWallsAndPointerKeepWhatTheUserSet) {
  std::unique_ptr<TChart> chart(NewChart());
  auto* line = new TLineSeries(chart.get());
  line->SetName("Series1");
  chart->AddSeries(line);
  chart->Legend()->SetVisible(false);
  chart->Legend()->Font()->SetSize(14);
  chart->Legend()->SetColor(0x00FFFF);
  chart->Legend()->SetTransparent(true);
  chart->Legend()->Shadow()->SetHorizSize(7);
  chart->Title()->Font()->SetColor(0x008000);
  chart->Title()->SetVisible(false);
  chart->Foot()->Font()->SetSize(16);
  chart->BottomAxis()->Title()->Font()->SetColor(0x0000FF);
  chart->RightWall()->SetVisible(true);
  chart->BackWall()->SetTransparent(false);
  line->Pointer()->SetVisible(true);
  auto* group = chart->SeriesList().AddGroup(QStringLiteral("Mains"));
  group->Add(line);

  for (bool textForm : {false, true}) {
    SCOPED_TRACE(textForm ? "text" : "binary");
    TMemoryStream stream;
    SaveChartToStream(chart.get(), stream, false, textForm);
    stream.SetPosition(0);
    TCustomAxisPanel* loaded = nullptr;
    LoadChartFromStream(loaded, stream);
    std::unique_ptr<TCustomAxisPanel> owner(loaded);
    auto* c = dynamic_cast<TChart*>(loaded);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->Legend()->Visible());
    EXPECT_EQ(c->Legend()->Font()->Size(), 14);
    EXPECT_EQ(c->Legend()->Color(), 0x00FFFF);
    EXPECT_TRUE(c->Legend()->Transparent());
    EXPECT_EQ(c->Legend()->Shadow()->HorizSize(), 7);
    EXPECT_EQ(c->Title()->Font()->Color(), 0x008000);
    EXPECT_FALSE(c->Title()->Visible());
    EXPECT_EQ(c->Foot()->Font()->Size(), 16);
    EXPECT_EQ(c->BottomAxis()->Title()->Font()->Color(), 0x0000FF);
    EXPECT_TRUE(c->RightWall()->Visible());
    EXPECT_FALSE(c->BackWall()->Transparent());
    auto* series = dynamic_cast<TLineSeries*>(c->FindComponent("Series1"));
    ASSERT_NE(series, nullptr);
    EXPECT_TRUE(series->Pointer()->Visible());
    ASSERT_EQ(c->SeriesGroups()->Count(), 1);
    EXPECT_EQ(c->SeriesGroups()->Get(0)->Name(), QStringLiteral("Mains"));
    ASSERT_EQ(c->SeriesGroups()->Get(0)->Series()->Count(), 1);
    EXPECT_EQ(c->SeriesGroups()->Get(0)->Series()->Get(0), series);
  }
}

// A chart file's text form loaded into a fresh chart; a refused file throws and fails the test.
std::unique_ptr<TCustomAxisPanel> ChartFromText(const std::string& text) {
  TStringStream in(text);
  TCustomAxisPanel* loaded = nullptr;
  LoadChartFromStream(loaded, in);
  return std::unique_ptr<TCustomAxisPanel>(loaded);
}

// A file written before the chart texts were published still loads: what it lacks keeps the
// constructed value.
TEST(PublishedRoundTrip, AnOldFileWithoutTheNewSettingsKeepsTheDefaults) {
  const std::string text =
      "object Chart1: TChart\n"
      "  Legend.Alignment = laBottom\n"
      "  Title.Text.Strings = (\n"
      "    'Old')\n"
      "end\n";
  const std::unique_ptr<TCustomAxisPanel> loaded = ChartFromText(text);
  auto* c = dynamic_cast<TChart*>(loaded.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Legend()->Alignment(), laBottom);
  EXPECT_TRUE(c->Legend()->Visible());
  EXPECT_TRUE(c->Title()->Transparent());
  EXPECT_EQ(c->Title()->Font()->Color(), 0xFF0000);
  EXPECT_FALSE(c->RightWall()->Visible());
  EXPECT_TRUE(c->BackWall()->Transparent());
}

std::string TextFormOf(TCustomAxisPanel* chart) {
  TStringStream text;
  SaveChartToStream(chart, text, false, true);
  return text.DataString();
}

// Series whose SetSeriesColor also colours a pen: a pen colour of its own (the class default
// included) survives, whether the series colour is automatic or set; a pen left alone follows
// the series colour.
TEST(PublishedRoundTrip, APenThatFollowsTheSeriesColourKeepsAColourOfItsOwn) {
  struct Case {
    const char* Class;
    const char* PenColor;
  };
  const Case cases[] = {{"TFastLineSeries", "LinePen.Color"}, {"TBezierSeries", "LinePen.Color"},
                        {"TVolumeSeries", "LinePen.Color"},   {"TPolarSeries", "Pen.Color"},
                        {"TRadarSeries", "Pen.Color"},        {"TErrorSeries", "ErrorPen.Color"}};
  enum Setup { kAutomaticSeriesColour, kSeriesColourSet, kPenLeftAlone };
  for (const Case& k : cases) {
    for (Setup setup : {kAutomaticSeriesColour, kSeriesColourSet, kPenLeftAlone}) {
      for (bool textForm : {false, true}) {
        SCOPED_TRACE(std::string(k.Class) + " setup " + std::to_string(setup) + (textForm ? " text" : " binary"));
        std::unique_ptr<TChart> chart(NewChart());
        const TClassInfo* cls = FindClass(k.Class);
        ASSERT_NE(cls, nullptr);
        auto* series = static_cast<TChartSeries*>(cls->NewComponent(chart.get()));
        series->SetName("Series1");
        chart->AddSeries(series);
        const TPropInfo* prop = nullptr;
        TPersistent* pen = Resolve(series, k.PenColor, prop);
        ASSERT_NE(pen, nullptr);
        TColor expected = 0;
        if (setup == kAutomaticSeriesColour) {
          expected = 0x123456;
          prop->SetOrd(pen, expected);
        } else if (setup == kSeriesColourSet) {
          series->SetSeriesColor(0x0000FF);
          expected = clBlack;  // the pen's class default
          prop->SetOrd(pen, expected);
        } else {
          series->SetSeriesColor(0x00FF00);
          expected = 0x00FF00;
        }
        ASSERT_EQ(TColor(prop->GetOrd(pen)), expected);
        std::unique_ptr<TCustomAxisPanel> loaded = ReloadedChart(chart.get(), false, textForm);
        TComponent* copy = loaded->FindComponent("Series1");
        ASSERT_NE(copy, nullptr);
        const TPropInfo* copyProp = nullptr;
        TPersistent* copyPen = Resolve(copy, k.PenColor, copyProp);
        ASSERT_NE(copyPen, nullptr);
        EXPECT_EQ(TColor(copyProp->GetOrd(copyPen)), expected);
      }
    }
  }
}

// The annotation's click events are stored by handler name and bound again on load.
TEST(PublishedRoundTrip, AnAnnotationsClickHandlersAreBoundByNameOnLoad) {
  int clicks = 0, doubleClicks = 0;
  RegisterHandler<TAnnotationClick>("Note1Click",
                                    [&](TAnnotationTool*, TMouseButton, TShiftState, int, int) { ++clicks; });
  RegisterHandler<TAnnotationClick>("Note1DblClick",
                                    [&](TAnnotationTool*, TMouseButton, TShiftState, int, int) { ++doubleClicks; });
  sysutils::ScopeGuard forget([] {
    UnregisterHandler("Note1Click");
    UnregisterHandler("Note1DblClick");
  });
  std::unique_ptr<TChart> chart(NewChart());
  auto* note = new TAnnotationTool(chart.get());
  note->SetName("Note1");
  note->SetParentChart(chart.get());
  note->OnClick.Bind("Note1Click", [](TAnnotationTool*, TMouseButton, TShiftState, int, int) {});
  note->OnDblClick.Bind("Note1DblClick", [](TAnnotationTool*, TMouseButton, TShiftState, int, int) {});
  const std::string text = TextFormOf(chart.get());
  EXPECT_NE(text.find("OnClick = Note1Click"), std::string::npos) << text;
  EXPECT_NE(text.find("OnDblClick = Note1DblClick"), std::string::npos) << text;
  for (bool textForm : {false, true}) {
    SCOPED_TRACE(textForm ? "text" : "binary");
    std::unique_ptr<TCustomAxisPanel> loaded = ReloadedChart(chart.get(), false, textForm);
    auto* copy = dynamic_cast<TAnnotationTool*>(loaded->FindComponent("Note1"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->OnClick.Name(), "Note1Click");
    ASSERT_TRUE(copy->OnClick);
    ASSERT_TRUE(copy->OnDblClick);
    clicks = doubleClicks = 0;
    copy->OnClick(copy, mbLeft, 0, 1, 1);
    copy->OnDblClick(copy, mbLeft, ssDouble, 1, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubleClicks, 1);
  }
}

// Names a series no longer publishes: a file written before still loads (the text loader
// refuses names a class never had), and a save leaves them out.
TEST(PublishedRoundTrip, AnOldFileWithNamesNoLongerPublishedStillLoads) {
  const std::string text =
      "object Chart1: TChart\n"
      "  object Series1: TContourSeries\n"
      "    OnGetColor = Series1GetColor\n"
      "    NumLevels = 7\n"
      "  end\n"
      "  object Series2: TRadarSeries\n"
      "    RotationAngle = 45\n"
      "    TreatNulls = tnDontPaint\n"
      "    CloseCircle = False\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TCustomAxisPanel> loaded;
  ASSERT_NO_THROW(loaded = ChartFromText(text));
  ASSERT_EQ(loaded->SeriesCount(), 2);
  // The lines after the passed-over ones are read.
  const TPropInfo* p = nullptr;
  TPersistent* contour = Resolve(loaded->Series(0), "NumLevels", p);
  ASSERT_NE(contour, nullptr);
  EXPECT_EQ(p->GetOrd(contour), 7);
  TPersistent* radar = Resolve(loaded->Series(1), "CloseCircle", p);
  ASSERT_NE(radar, nullptr);
  EXPECT_EQ(p->GetOrd(radar), 0);
  const std::string saved = TextFormOf(loaded.get());
  for (const char* gone : {"OnGetColor", "RotationAngle", "TreatNulls"})
    EXPECT_EQ(saved.find(gone), std::string::npos) << gone << " in\n" << saved;
}

// A surface and a clock written when they still published the series base's every setting: the
// settings they no longer publish are passed over, the rest is read, and none is written again.
TEST(PublishedRoundTrip, AnOldSurfaceAndClockWithTheSeriesBasesSettingsStillLoad) {
  const std::string text =
      "object Chart1: TChart\n"
      "  object Series1: TSurfaceSeries\n"
      "    ColorEachPoint = True\n"
      "    Depth = 12\n"
      "    Title = 'Heat'\n"
      "    WireFrame = True\n"
      "  end\n"
      "  object Series2: TClockSeries\n"
      "    ColorEachPoint = True\n"
      "    ColorSource = 'Colours'\n"
      "    Cursor = -21\n"
      "    CustomXRadius = 40\n"
      "    CustomYRadius = 30\n"
      "    Depth = 7\n"
      "    HorizAxis = aTopAxis\n"
      "    Marks.Visible = True\n"
      "    SeriesColor = clRed\n"
      "    Shadow.Visible = True\n"
      "    Shadow.HorizSize = 6\n"
      "    Title = 'Time'\n"
      "    VertAxis = aRightAxis\n"
      "    XLabelsSource = 'Labels'\n"
      "    XValues.Name = 'Angle'\n"
      "    OnClick = Series2Click\n"
      "    Style = cssDecimal\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TCustomAxisPanel> loaded;
  ASSERT_NO_THROW(loaded = ChartFromText(text));
  ASSERT_EQ(loaded->SeriesCount(), 2);
  auto* surface = dynamic_cast<TChartSeries*>(loaded->Series(0));
  auto* clock = dynamic_cast<TClockSeries*>(loaded->Series(1));
  ASSERT_NE(surface, nullptr);
  ASSERT_NE(clock, nullptr);
  EXPECT_FALSE(surface->ColorEachPoint());
  EXPECT_EQ(surface->Depth(), -1);
  EXPECT_EQ(surface->Title().toStdString(), "Heat");
  EXPECT_EQ(GetOrdProp(surface, "WireFrame"), 1);
  // The title, marks, events, style and colour stay with the clock; its axes, radii and shadow do
  // not.
  EXPECT_EQ(clock->Title().toStdString(), "Time");
  EXPECT_TRUE(clock->Marks()->Visible());
  EXPECT_EQ(GetStrProp(clock, "OnClick"), "Series2Click");
  EXPECT_EQ(clock->Style(), cssDecimal);
  EXPECT_FALSE(clock->ColorEachPoint());
  EXPECT_EQ(clock->Depth(), -1);
  EXPECT_TRUE(clock->ColorSource().isEmpty());
  const std::string saved = TextFormOf(loaded.get());
  for (const char* gone : {"ColorEachPoint", "Depth = ", "ColorSource", "Cursor", "XLabelsSource"})
    EXPECT_EQ(saved.find(gone), std::string::npos) << gone << " in\n" << saved;
  const size_t clockPart = saved.find("TClockSeries");
  ASSERT_NE(clockPart, std::string::npos);
  for (const char* gone :
       {"XValues", "HorizAxis", "VertAxis", "CustomXRadius", "CustomYRadius", "Shadow"})
    EXPECT_EQ(saved.find(gone, clockPart), std::string::npos) << gone << " in\n" << saved;
  EXPECT_EQ(clock->SeriesColor(), clRed) << "the hands' colour";
  for (const char* kept : {"Title = 'Heat'", "Title = 'Time'", "OnClick = Series2Click", "SeriesColor = clRed"})
    EXPECT_NE(saved.find(kept), std::string::npos) << kept << " not in\n" << saved;
}

// The whole published set of each series of the surface, polar and clock families: the names its
// own list gives, and what its bases publish themselves (the component's Name and Tag, the
// element's Active and ShowInEditor, the circled base's Circled, CustomXRadius, CustomYRadius and
// Shadow). The clock keeps the series base's title, marks and their formats, events and colour
// (its hands are filled in it), but neither the axes nor the circled base's radii and shadow.
TEST(PublishedRoundTrip, EachSeriesPublishesItsOwnListAndWhatItsBasesPublish) {
  const std::string events =
      " AfterDrawValues BeforeDrawValues OnAfterAdd OnBeforeAdd OnClearValues OnClick OnDblClick"
      " OnGetMarkText OnMouseEnter OnMouseLeave ";
  const std::string surface =
      "Name Tag Active ShowInEditor ShowInLegend Title Brush ColorSource Cursor DataSource HorizAxis Marks"
      " ParentChart PercentFormat Pen SeriesColor ValueFormat VertAxis XLabelsSource XValues YValues ZValues"
      " TimesZOrder OnGetColor OnGetYValue EndColor LegendEvery MidColor PaletteMin PaletteStep PaletteSteps"
      " PaletteStyle StartColor UseColorRange UsePalette UsePaletteMin IrregularGrid NumXValues NumZValues"
      " DotFrame FastBrush HideCells SideBrush SideLines SmoothPalette Transparency WireFrame" +
      events;
  const std::string circled = " Circled CustomXRadius CustomYRadius Shadow ";
  const std::string polarBase =
      "Name Tag Active ShowInEditor ShowInLegend Title ColorEachPoint ColorSource Cursor Depth HorizAxis Marks"
      " ParentChart DataSource PercentFormat SeriesColor ValueFormat VertAxis XLabelsSource XValues YValues"
      " OnGetCircleLabel Brush CircleBackColor CircleGradient CircleLabels CircleLabelsFont CircleLabelsRotated"
      " CirclePen CloseCircle Pen Pointer RadiusIncrement RadiusValues Transparency OnGetPointerStyle" +
      events + circled;
  const struct {
    const char* Class;
    std::string Published;
  } kSets[] = {
      {"TSurfaceSeries", surface},
      {"TWaterFallSeries", surface + " WaterFall WaterLines"},
      {"TClockSeries",
       "Name Tag Active ShowInEditor ShowInLegend Title Marks PercentFormat ValueFormat"
       " Brush CircleBackColor CircleGradient CircleLabels CircleLabelsFont CircleLabelsInside"
       " CircleLabelsRotated CirclePen PenHours PenMinutes PenSeconds RotationAngle Style Transparency"
       " OnGetCircleLabel OnGetTime Circled SeriesColor" +
           events},
      {"TPolarSeries",
       polarBase + " AngleIncrement AngleValues CircleLabelsInside ClockWiseLabels LabelsMargin RotationAngle TreatNulls"},
      {"TPolarBarSeries",
       polarBase + " AngleIncrement AngleValues CircleLabelsInside ClockWiseLabels LabelsMargin RotationAngle TreatNulls"},
      {"TRadarSeries", polarBase + " LabelsMargin"},
      {"TTriSurfaceSeries",
       "Name Tag Active ShowInEditor ShowInLegend Title Border Brush FastBrush HideTriangles Pen Transparency"
       " EndColor MidColor StartColor LegendEvery PaletteMin PaletteStep PaletteSteps PaletteStyle UseColorRange"
       " UsePalette UsePaletteMin OnGetColor TimesZOrder XValues YValues ZValues ColorSource Cursor HorizAxis"
       " Marks DataSource PercentFormat SeriesColor ValueFormat VertAxis XLabelsSource" +
           events},
      {"TWindRoseSeries",
       polarBase + " AngleIncrement AngleValues CircleLabelsInside RotationAngle TreatNulls MirrorAngles MirrorLabels"},
  };
  for (const auto& set : kSets) {
    const TClassInfo* info = FindClass(set.Class);
    ASSERT_NE(info, nullptr) << set.Class;
    std::set<std::string> published;
    for (const TPropInfo* p : info->Properties()) published.insert(p->Name);
    const std::vector<std::string> words = Words(set.Published.c_str());
    const std::set<std::string> expected(words.begin(), words.end());
    std::vector<std::string> extra, missing;
    std::set_difference(published.begin(), published.end(), expected.begin(), expected.end(),
                        std::back_inserter(extra));
    std::set_difference(expected.begin(), expected.end(), published.begin(), published.end(),
                        std::back_inserter(missing));
    EXPECT_TRUE(extra.empty()) << set.Class << " also publishes:\n" << Lines(extra);
    EXPECT_TRUE(missing.empty()) << set.Class << " does not publish:\n" << Lines(missing);
  }
}

// The chart reads and writes its back image's placement under its own names too.
TEST(PublishedRoundTrip, TheChartTakesTheBackImagePlacementUnderItsOwnNames) {
  const std::string text =
      "object Chart1: TChart\n"
      "  BackImageInside = True\n"
      "  BackImageMode = pbmTile\n"
      "end\n";
  std::unique_ptr<TCustomAxisPanel> loaded;
  ASSERT_NO_THROW(loaded = ChartFromText(text));
  auto* c = dynamic_cast<TChart*>(loaded.get());
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->BackImageInside());
  EXPECT_EQ(c->BackImageMode(), pbmTile);
  // Published, they are written under those names too, beside the back image's own.
  const std::string saved = TextFormOf(c);
  for (const char* line : {"BackImageInside = True", "BackImageMode = pbmTile", "BackImage.Inside = True"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
  for (bool textForm : {false, true}) {
    std::unique_ptr<TCustomAxisPanel> again = ReloadedChart(c, false, textForm);
    auto* copy = dynamic_cast<TChart*>(again.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->BackImageInside());
    EXPECT_EQ(copy->BackImageMode(), pbmTile);
  }
}

// The back image's transparency is the chart's "BackImageTransp": it is written after the
// picture, so that loading finds the graphic it belongs to; a file without it draws the picture
// opaque.
TEST(PublishedRoundTrip, TheBackImagesTransparencyTravelsWithTheChart) {
  std::unique_ptr<TChart> chart(NewChart());
  QImage img(6, 4, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.setPixelColor(2, 1, Qt::blue);
  TGraphic graphic(img);
  TPicture picture;
  picture.SetGraphic(&graphic);
  chart->SetBackImage(&picture);
  for (bool transparent : {true, false}) {
    chart->SetBackImageTransp(transparent);
    const std::string text = TextFormOf(chart.get());
    const size_t image = text.find("BackImage.Data"), flag = text.find("BackImageTransp = True");
    EXPECT_NE(image, std::string::npos);
    if (transparent) {
      EXPECT_NE(flag, std::string::npos);
      EXPECT_LT(image, flag) << "the picture comes first";
    } else {
      EXPECT_EQ(flag, std::string::npos) << "the default is not written";
    }
    for (bool textForm : {false, true}) {
      std::unique_ptr<TCustomAxisPanel> again = ReloadedChart(chart.get(), false, textForm);
      auto* copy = dynamic_cast<TChart*>(again.get());
      ASSERT_NE(copy, nullptr);
      ASSERT_TRUE(copy->HasBackImage());
      EXPECT_EQ(copy->BackImageTransp(), transparent) << (textForm ? "text" : "binary");
      EXPECT_EQ(copy->GetBackImage()->Graphic()->Transparent(), transparent);
    }
  }
  // The flag alone, without a picture, loads and changes nothing.
  const std::string text =
      "object Chart1: TChart\n"
      "  BackImageTransp = True\n"
      "end\n";
  TStringStream in(text);
  TCustomAxisPanel* loaded = nullptr;
  ASSERT_NO_THROW(LoadChartFromStream(loaded, in));
  std::unique_ptr<TCustomAxisPanel> owner(loaded);
  auto* c = dynamic_cast<TChart*>(loaded);
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->BackImageTransp());
}

}  // namespace

// "Вернуть начальные параметры": the window gives its chart a fresh chart's settings and reads
// the default layout into it. Every published setting of the chart and of its parts (axes,
// titles, legend, walls, zoom, panning, shadows, ...) is then what the default layout gives a
// fresh chart, whatever the user had changed. Event handlers stay: the program sets them.
TEST(PublishedRoundTrip, RestoringTheDefaultLayoutResetsEverySettingOfTheChart) {
  std::string layout;
  {
    std::unique_ptr<TChart> defaults(NewChart());
    for (int i = 0; i < 2; ++i) {
      auto* s = new TLineSeries(defaults.get());
      s->SetName("Series" + std::to_string(i + 1));
      defaults->AddSeries(s);
    }
    TStringStream out;
    SaveChartToStream(defaults.get(), out, false, true);
    layout = out.DataString();
  }
  auto restore = [&layout](TChart* chart) {
    {
      // As the window's reset does it.
      const TChart fresh(nullptr);
      chart->Assign(&fresh);
      chart->AssignPartsLeftOut(&fresh);
    }
    TStringStream in(layout);
    TCustomAxisPanel* target = chart;
    LoadChartFromStream(target, in);
  };
  std::unique_ptr<TChart> reference(NewChart());
  restore(reference.get());

  std::unique_ptr<TChart> chart(NewChart());
  restore(chart.get());
  chart->SeriesList().AddGroup(QStringLiteral("Mains"))->Add(chart->Series(0));
  chart->CustomAxes()->Add();
  std::vector<std::string> paths;
  std::set<TPersistent*> seen;
  Collect(chart.get(), "", 0, seen, paths);
  // Where the window puts its chart is the window's, not the layout's.
  const std::set<std::string> placement = {"Left", "Top", "Width", "Height", "Align", "Visible", "Tag"};
  int changed = 0;
  for (const std::string& path : paths) {
    const TPropInfo* p = nullptr;
    TPersistent* o = Resolve(chart.get(), path, p);
    if (o == nullptr || p->Kind == TPropKind::Method || placement.count(path)) continue;
    try {
      Change(o, *p);
      ++changed;
    } catch (const std::exception&) {
    }
  }
  EXPECT_GT(changed, 1500);
  restore(chart.get());
  // Shapes not placed by hand take their place when drawn.
  for (TChart* c : {chart.get(), reference.get()}) std::unique_ptr<TBitmap>(c->KivCreateBitmap()).reset();

  std::vector<std::string> left;
  for (const std::string& path : paths) {
    const TPropInfo* p = nullptr;
    if (Resolve(chart.get(), path, p) == nullptr || p->Kind == TPropKind::Method || placement.count(path)) continue;
    // A title or legend not placed by hand takes its place when it is drawn; an empty title
    // is not drawn and keeps whatever place it had.
    const std::string parent = path.substr(0, path.rfind('.') + 1);
    if (!parent.empty() && (path == parent + "Left" || path == parent + "Top") &&
        ValueText(chart.get(), parent + "CustomPosition") == "False")
      continue;
    const std::string got = ValueText(chart.get(), path), want = ValueText(reference.get(), path);
    if (got != want) left.push_back(path + ": " + got + ", the default layout gives " + want);
  }
  EXPECT_TRUE(left.empty()) << left.size() << " settings left behind:\n" << Lines(left);
  EXPECT_EQ(chart->SeriesGroups()->Count(), 0);
  EXPECT_EQ(chart->CustomAxes()->Count(), 0);
}
