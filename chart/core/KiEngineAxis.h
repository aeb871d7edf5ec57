// Axes of the chart engine: TChartAxis with its pens, title and label items, which lays itself
// out and draws through a draw context. The value <-> pixel map and the scale computation it
// uses are plain value code in KivAxisMap.h and KivScaleEngine.h.
#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "Classes.h"
#include "KivFormat.h"
#include "KivAxisMap.h"
#include "KivChartException.h"
#include "KivDrawContext.h"
#include "KivPanel.h"
#include "KivProcs.h"
#include "KivScaleEngine.h"
#include "KivShape.h"

class TChartAxis;
class TChartSeries;
class TChartValueList;
class TCustomAxisPanel;

// ---------------------------------------------------------------- constants

// Pixels around the axis line that still count as a click on the axis.
constexpr int KivAxisClickGap = 3;

// Invalid axis settings.
class AxisException : public ChartException {
 public:
  using ChartException::ChartException;
};

enum TAxisLabelStyle { talAuto, talNone, talValue, talMark, talText };
enum TAxisLabelAlign { alDefault, alOpposite };
enum TAxisLineMode { lmLine, lmCylinder, lmRectangle };
extern const TEnumInfo AxisLabelStyleInfo;
extern const TEnumInfo AxisLabelAlignInfo;
extern const TEnumInfo AxisLineModeInfo;

// ---------------------------------------------------------------- what an axis needs of its chart

enum TAxisSide { asBottom, asTop, asLeft, asRight };

// A label text of a series (mark or point label) with the value it stands at.
struct TAxisSeriesLabel {
  int Index = 0;
  double Value = 0;
  QString Text;
};

// The chart an axis belongs to. The axis panel implements it; what the axis asks of series
// goes through here, so an axis works (and is tested) without the series classes.
class IChartAxisHost {
 public:
  virtual ~IChartAxisHost() = default;
  // The drawing panel: canvas, 3D view, depth and the property setter routines.
  virtual TCustomKivPanel* AxisPanel() = 0;
  // The plotting rectangle the axes are laid out around.
  virtual TRect AxisChartRect() = 0;
  // The list of all axes: bottom, top, left, right, depth, depth-top, then custom axes.
  virtual int AxisCount() = 0;
  virtual TChartAxis* AxisAt(int index) = 0;
  virtual void AxisAdded(TChartAxis* axis) = 0;
  // The axis is being destroyed: it leaves the list, and series bound to it move to the
  // bottom or left axis.
  virtual void AxisRemoved(TChartAxis* axis) = 0;
  // True while the chart is read from a stream.
  virtual bool AxisReading() { return false; }
  // Repaint after a change.
  virtual void AxisInvalidate() {
    if (auto* p = AxisPanel()) p->Invalidate();
  }
  // The automatic range end of the axis from its series.
  virtual double AxisSeriesMinMax(TChartAxis* /*axis*/, bool /*minimum*/) { return 0; }
  // Whether the first active series with a value list on the axis holds date-times.
  virtual bool AxisSeriesDateTime(const TChartAxis* /*axis*/) { return false; }
  // The automatic label style (talNone without active series on the axis).
  virtual TAxisLabelStyle AxisSeriesLabelStyle(const TChartAxis* /*axis*/) { return talValue; }
  // Fewest points of an active series whose X values lie on the axis (-1: none).
  virtual int AxisSeriesFewestPoints(const TChartAxis* /*axis*/) { return -1; }
  // The mark texts (talMark) or point labels (talText) of the series on the axis, in index
  // order, with the chart's label event applied.
  virtual std::vector<TAxisSeriesLabel> AxisSeriesLabels(TChartAxis* /*axis*/, TAxisLabelStyle /*style*/) {
    return {};
  }
  // Titles of the active series shown in the legend (depth axis labels).
  virtual QStringList AxisSeriesTitles() { return {}; }
  // Whether the chart has any active series.
  virtual bool AxisHasActiveSeries() { return false; }
  virtual int AxisMaxMarkWidth() { return 0; }
  virtual int AxisMaxTextWidth() { return 0; }
  // The wall's thickness beside the axis.
  virtual int AxisWallSize(const TChartAxis* /*axis*/) { return 0; }
  virtual bool AxisFastCalc() { return false; }
  virtual bool AxisBehind() { return true; }
  // The label room hook of the axes set: the room to reserve given the room computed.
  virtual bool AxisHasCalcPosLabels() { return false; }
  virtual int AxisCalcPosLabels(TChartAxis* /*axis*/, int size) { return size; }
  // OnGetAxisLabel: may change the text of a label (series null and index -1 for values).
  virtual void AxisGetLabel(TChartAxis* /*axis*/, TChartSeries* /*series*/, int /*index*/, QString& /*text*/) {}
  // Whether AxisGetLabel may change a text now. While it may, an axis asks for its label texts
  // and their sizes at every paint instead of keeping the last paint's layout.
  virtual bool AxisHasLabelEvent() { return true; }
  // OnGetNextAxisLabel; false when the chart has no such event.
  virtual bool AxisHasNextLabel() { return false; }
  virtual void AxisGetNextLabel(TChartAxis* /*axis*/, int /*index*/, double& /*value*/, bool& /*stop*/) {}
  // The axis of a standard side (for the wall sizes at the axis line's ends).
  virtual TChartAxis* AxisOfSide(TAxisSide side);
};

// ---------------------------------------------------------------- pens, title and items

class TChartAxisPen : public TChartPen {
  KIV_CLASS(TChartAxisPen, TChartPen)

 public:
  explicit TChartAxisPen(TNotifyCallback onChange = {});
  TAxisLineMode LineMode() const { return FLineMode; }
  void SetLineMode(TAxisLineMode v);
  void Assign(const TPersistent* src) override;

 private:
  TAxisLineMode FLineMode = lmLine;
};

class TAxisGridPen : public TDottedGrayPen {
  KIV_CLASS(TAxisGridPen, TDottedGrayPen)

 public:
  explicit TAxisGridPen(TNotifyCallback onChange = {});
  bool Centered() const { return FCentered; }
  void SetCentered(bool v);
  int DrawEvery() const { return FDrawEvery; }
  void SetDrawEvery(int v);
  double ZPosition() const { return FZPosition; }
  void SetZPosition(double v);
  bool IsZStored() const { return FZPosition != ZPositionDefault; }
  void Assign(const TPersistent* src) override;
  // 100 for the top and right axes.
  double ZPositionDefault = 0;

 private:
  void Notify() { Changed(); }
  bool FCentered = false;
  int FDrawEvery = 1;
  double FZPosition = 0;
};

class TChartAxisTitle : public TKivCustomShape {
  KIV_CLASS(TChartAxisTitle, TKivCustomShape)

 public:
  explicit TChartAxisTitle(TChartAxis* axis = nullptr);
  TChartAxis* Axis() const { return FAxis; }
  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& v);
  std::string CaptionUtf8() const { return FCaption.toStdString(); }
  void SetCaptionUtf8(const std::string& v) { SetCaption(QString::fromStdString(v)); }
  int Angle() const { return FAngle; }
  void SetAngle(int v);
  bool IsAngleStored() const { return FAngle != DefaultAngle; }
  // 90 for the left axis, 270 for the right axis.
  int DefaultAngle = 0;
  bool Clicked(int x, int y);
  void Assign(const TPersistent* src) override;

 private:
  void Changed();
  TChartAxis* FAxis;
  QString FCaption;
  int FAngle = 0;
};

class TAxisItem : public TKivCustomShape {
  KIV_CLASS(TAxisItem, TKivCustomShape)

 public:
  explicit TAxisItem(TCustomKivPanel* panel = nullptr);
  const QString& Text() const { return FText; }
  void SetText(const QString& v);
  double Value() const { return FValue; }
  void SetValue(double v);
  std::string TextUtf8() const { return FText.toStdString(); }
  void SetTextUtf8(const std::string& v) { SetText(QString::fromStdString(v)); }
  // Sets both without repainting (labels recorded while drawing).
  void Init(double value, const QString& text) {
    FValue = value;
    FText = text;
  }

 private:
  QString FText;
  double FValue = 0;
};

// The label items of an axis: recorded while drawing automatic labels, or set by the user.
class TAxisItems {
 public:
  explicit TAxisItems(TChartAxis* axis);
  ~TAxisItems();
  TKivShape* Format() const { return FFormat.get(); }
  bool Auto = true;
  int Count() const { return int(FItems.size() + FRecorded.size()); }
  TAxisItem* Item(int i) const {
    Materialize();
    return FItems.at(size_t(i)).get();
  }
  // Appends an item and turns automatic labels off.
  TAxisItem* Add(double value);
  TAxisItem* Add(double value, const QString& text);
  // Frees all items (Auto unchanged) and repaints.
  void Clear();
  void CopyFrom(const TAxisItems& source);

 private:
  friend class TChartAxis;
  TChartAxis* FAxis;
  std::unique_ptr<TKivShape> FFormat;
  // The labels a paint drew are kept as plain values and become items only when asked for:
  // a paint of many labels makes no object per label.
  struct TRecorded {
    double Value;
    QString Text;
    TRect Bounds;
  };
  mutable std::vector<std::unique_ptr<TAxisItem>> FItems;
  mutable std::vector<TRecorded> FRecorded;
  void Materialize() const;
  void ClearRecorded();
  void Record(double value, const QString& text) { FRecorded.push_back({value, text, TRect{}}); }
  // The frame of the label recorded last, wherever it is kept by now.
  void SetLastBounds(const TRect& bounds);
};

// ---------------------------------------------------------------- the draw context

// What drawing an axis needs: the canvas, the axis' map, the chart rectangle and the 3D
// settings. Built from the chart by TChartAxis::Draw, or by hand (tests, tools).
struct TAxisDrawContext {
  TCanvas3D* Canvas = nullptr;
  TAxisMap Map;
  TRect ChartRect{};
  int Depth3D = 0;
  bool View3D = false;
  bool AxisBehind = true;
  // Labels of the depth axis shift by half a line in these views.
  bool OrthogonalOr360 = false;
  // Walls beside this axis and at the line's ends (left, right and bottom axes).
  int WallOffset = 0;
  int LeftWall = 0, RightWall = 0, BottomWall = 0;
};

using TAxisDrawLabelEvent =
    std::function<void(TChartAxis* sender, int& x, int& y, int& z, QString& text, bool& drawLabel)>;
using TAxisDrawGridsHook = std::function<void(TChartAxis* axis)>;

// ---------------------------------------------------------------- the axis

class TChartAxis : public TCollectionItem {
  KIV_CLASS(TChartAxis, TCollectionItem)

 public:
  // A custom axis of the collection's chart; the six standard axes are made for the same
  // collection but do not join it.
  explicit TChartAxis(TCollection* collection);
  // An axis of chart (custom when the chart already has its six axes).
  TChartAxis(IChartAxisHost* chart, TCollection* customAxes);
  ~TChartAxis() override;

  IChartAxisHost* ParentChart() const { return FChart; }
  void Assign(const TPersistent* src) override;

  // --- published properties
  bool Automatic() const { return FAutomatic; }
  void SetAutomatic(bool v);
  bool AutomaticMaximum() const { return FAutomaticMaximum; }
  void SetAutomaticMaximum(bool v);
  bool AutomaticMinimum() const { return FAutomaticMinimum; }
  void SetAutomaticMinimum(bool v);
  double Minimum() const { return FMinimum; }
  void SetMinimum(double v);
  double Maximum() const { return FMaximum; }
  void SetMaximum(double v);
  double Increment() const { return FIncrement; }
  void SetDesiredIncrement(double v);
  bool Logarithmic() const { return FLogarithmic; }
  void SetLogarithmic(bool v);
  double LogarithmicBase() const { return FLogarithmicBase; }
  void SetLogarithmicBase(double v);
  int MinimumOffset() const { return FMinimumOffset; }
  void SetMinimumOffset(int v);
  int MaximumOffset() const { return FMaximumOffset; }
  void SetMaximumOffset(int v);
  bool MinimumRound() const { return FMinimumRound; }
  void SetMinimumRound(bool v);
  bool MaximumRound() const { return FMaximumRound; }
  void SetMaximumRound(bool v);
  bool Inverted() const { return FInverted; }
  virtual void SetInverted(bool v);
  void InternalSetInverted(bool v);
  bool Horizontal() const { return FHorizontal; }
  void SetHorizontal(bool v);
  bool OtherSide() const { return FOtherSide; }
  void SetOtherSide(bool v);
  double StartPosition() const { return FStartPosition; }
  void SetStartPosition(double v);
  double EndPosition() const { return FEndPosition; }
  void SetEndPosition(double v);
  double PositionPercent() const { return FPositionPercent; }
  void SetPositionPercent(double v);
  TKivUnits PositionUnits() const { return FPositionUnits; }
  void SetPosUnits(TKivUnits v);
  double ZPosition() const { return FZPosition; }
  void SetZPosition(double v);
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  TChartAxisPen* Axis() const { return FAxis.get(); }
  void SetAxis(const TChartPen* v) { FAxis->Assign(v); }
  TAxisGridPen* Grid() const { return FGrid.get(); }
  void SetGrid(const TChartPen* v) { FGrid->Assign(v); }
  TChartHiddenPen* MinorGrid() const { return FMinorGrid.get(); }
  void SetMinorGrid(const TChartPen* v) { FMinorGrid->Assign(v); }
  TDarkGrayPen* Ticks() const { return FTicks.get(); }
  void SetTicks(const TChartPen* v) { FTicks->Assign(v); }
  TDarkGrayPen* MinorTicks() const { return FMinorTicks.get(); }
  void SetMinorTicks(const TChartPen* v) { FMinorTicks->Assign(v); }
  TDarkGrayPen* TicksInner() const { return FTicksInner.get(); }
  void SetTicksInner(const TChartPen* v) { FTicksInner->Assign(v); }
  bool GridCentered() const { return FGrid->Centered(); }
  void SetGridCentered(bool v) { FGrid->SetCentered(v); }
  int TickLength() const { return FTickLength; }
  void SetTickLength(int v);
  int MinorTickLength() const { return FMinorTickLength; }
  void SetMinorTickLength(int v);
  int TickInnerLength() const { return FTickInnerLength; }
  void SetTickInnerLength(int v);
  int MinorTickCount() const { return FMinorTickCount; }
  void SetMinorTickCount(int v);
  bool TickOnLabelsOnly() const { return FTickOnLabelsOnly; }
  void SetTickOnLabelsOnly(bool v);
  bool Labels() const { return FItems->Format()->Visible(); }
  bool GetLabels() const { return Labels(); }
  void SetLabels(bool v);
  TKivFont* LabelsFont() const { return FItems->Format()->Font(); }
  void SetLabelsFont(const TKivFont* v) { LabelsFont()->Assign(v); }
  TAxisLabelAlign LabelsAlign() const { return FLabelsAlign; }
  void SetLabelsAlign(TAxisLabelAlign v);
  bool LabelsAlternate() const { return FLabelsAlternate; }
  void SetLabelsAlternate(bool v);
  int LabelsAngle() const { return FLabelsAngle; }
  void SetLabelsAngle(int v);
  bool LabelsExponent() const { return FLabelsExponent; }
  void SetLabelsExponent(bool v);
  bool LabelsMultiLine() const { return FLabelsMultiLine; }
  void SetLabelsMultiLine(bool v);
  bool LabelsOnAxis() const { return FLabelsOnAxis; }
  void SetLabelsOnAxis(bool v);
  int LabelsSeparation() const { return FLabelsSeparation; }
  void SetLabelsSeparation(int v);
  int LabelsSize() const { return FLabelsSize; }
  void SetLabelsSize(int v);
  TAxisLabelStyle LabelStyle() const { return FLabelStyle; }
  void SetLabelStyle(TAxisLabelStyle v);
  bool RoundFirstLabel() const { return FRoundFirstLabel; }
  void SetRoundFirstLabel(bool v);
  const QString& AxisValuesFormat() const { return FAxisValuesFormat; }
  void SetAxisValuesFormat(const QString& v);
  const QString& DateTimeFormat() const { return FDateTimeFormat; }
  void SetDateTimeFormat(const QString& v);
  bool ExactDateTime() const { return FExactDateTime; }
  void SetExactDateTime(bool v);
  TChartAxisTitle* Title() const { return FTitle.get(); }
  void SetTitle(const TChartAxisTitle* v) { FTitle->Assign(v); }
  int TitleSize() const { return FTitleSize; }
  void SetTitleSize(int v);
  TAxisItems* Items() const { return FItems.get(); }
  TAxisItems* LabelItems() const { return FItems.get(); }
  TNamedHandler<TAxisDrawLabelEvent> OnDrawLabel;

  // --- working state
  int StartPixel() const { return FMap.StartPixel; }
  int EndPixel() const { return FMap.EndPixel; }
  int LengthPixels() const { return FMap.LengthPixels; }
  int CenterPixel() const { return FMap.CenterPixel; }
  double WorkMinimum = 0, WorkMaximum = 0;
  double WorkRange() const { return FMap.Range; }
  bool RangeIsZero() const { return FMap.RangeIsZero; }
  double PixelsPerUnit() const { return FMap.PixelsPerUnit; }
  double LogMinimum() const { return FMap.LogMinimum; }
  double LogMaximum() const { return FMap.LogMaximum; }
  double LogRange() const { return FMap.LogRange; }
  double PixelsPerLogUnit() const { return FMap.PixelsPerLogUnit; }
  // Across the axis: the line, the labels and the title of the last layout.
  int AxisLinePos = 0, LabelsPos = 0, TitlePos = 0;
  int AxisPixel() const { return AxisLinePos; }
  int DepthPos = 0;
  int WallOffset = 0;
  bool IsDepth = false;
  bool IsDateTimeAxis = false;
  bool VisibleNow = true;
  bool BackGridHidden = false, SideGridHidden = false;
  TChartAxis* MasterAxis = nullptr;
  // Tick pixels of the last drawing, in label order (from the maximum end down for linear
  // axes).
  std::vector<int> TickPositions;
  // The series whose marks or texts give the labels, while they are drawn.
  std::vector<TChartSeries*> LabelSeries;
  TAxisDrawGridsHook DrawGridsHook;

  // The map as it stands now (copy it into draw contexts).
  const TAxisMap& Map() const { return FMap; }

  // --- scale and geometry
  bool IsDateTime();
  bool IsCustom() const;
  void CalcMinMax(double& min, double& max);
  void AdjustMaxMin();
  void InternalCalcRange();
  void CalcRoundScales();
  void AdjustMaxMinRect(const TRect& margins);
  void InternalCalcPositions();
  void RecalcSizeCenter();
  void CalcRect(TRect& rect, bool inflate);
  void InflateAxisRect(TRect& rect, int size) const;
  int InflateAxisPos(int pos, int size) const;
  int GetRectangleEdge(const TRect& rect) const;
  int ApplyPosition(int pos, const TRect& rect) const;
  int CalcZPos();
  int DepthAxisPos();
  int DepthAxisAlign() const { return FOtherSide ? TA_LEFT : TA_RIGHT; }
  void SetMinMax(double min, double max);
  void Scroll(double offset, bool checkLimits);
  void SetCalcPosValue();

  int CalcXPosValue(double value) const { return FMap.XPosRoutine(value); }
  int CalcYPosValue(double value) const { return FMap.YPosRoutine(value); }
  int CalcPosValue(double value) const { return FMap.CalcPosValue(value); }
  double CalcPosPoint(int pixel) const { return FMap.CalcPosPoint(pixel); }
  int CalcSizeValue(double value) const { return FMap.CalcSizeValue(value); }

  double CalcIncrement();
  double CalcXYIncrement(int labelSize);
  double CalcLabelsIncrement(int maxLabels);
  double RoundLogPower(double value) const { return ::RoundLogPower(value, FLogarithmicBase); }
  void IncDecDateTime(bool up, double& value, double amount, TDateTimeStep step);
  int LabelWidth(double value) { return InternalLabelSize(value, true); }
  int LabelHeight(double value) { return InternalLabelSize(value, false); }
  int InternalLabelSize(double value, bool width);
  int MaxLabelsWidth();
  int SizeLabels();
  int SizeTickAxis() const;
  int InternalCalcSize(TKivFont* font, int angle, int fixedSize, const QString& text);

  // --- labels and drawing
  TAxisLabelStyle CalcLabelStyle();
  virtual TAxisLabelStyle InternalCalcLabelStyle();
  virtual QString LabelValue(double value);
  // Draws the whole axis; with placeLine the line position follows the chart rectangle.
  void Draw(bool placeLine);
  // Draws with a given context (the chart's, or one built by hand).
  void Draw(const TAxisDrawContext& context, bool placeLine);
  void DrawAxisLabel(int x, int y, int z, const QString& text, TKivCustomShape* shape, int angle);
  void DrawTitle(int x, int y);
  void DrawGridLine(int pos);
  void DrawGrids(int count);
  void DrawLineSegment(int start, int end);
  TRect AxisRect();
  bool Clicked(int x, int y);
  void CustomDraw(int posLabels, int posTitle, int posAxis, bool gridVisible);
  void CustomDrawStartEnd(int posLabels, int posTitle, int posAxis, bool gridVisible, int startPos, int endPos);
  void CustomDrawMinMax(int posLabels, int posTitle, int posAxis, bool gridVisible, double minimum,
                        double maximum, double increment);
  void CustomDrawMinMaxStartEnd(int posLabels, int posTitle, int posAxis, bool gridVisible, double minimum,
                                double maximum, double increment, int startPos, int endPos);
  // The context the chart gives now.
  TAxisDrawContext ChartDrawContext();

  // Streaming helpers.
  bool IsMinimumStored() const { return !FAutomatic && !FAutomaticMinimum; }
  bool IsMaximumStored() const { return !FAutomatic && !FAutomaticMaximum; }
  bool IsLogBaseStored() const { return FLogarithmicBase != 10; }
  bool IsFormatStored() const;
  bool IsZPositionStored() const;
  bool IsPosStored() const { return IsCustom(); }
  std::string AxisValuesFormatUtf8() const { return FAxisValuesFormat.toStdString(); }
  void SetAxisValuesFormatUtf8(const std::string& v) { SetAxisValuesFormat(QString::fromStdString(v)); }
  std::string DateTimeFormatUtf8() const { return FDateTimeFormat.toStdString(); }
  void SetDateTimeFormatUtf8(const std::string& v) { SetDateTimeFormat(QString::fromStdString(v)); }

  // Repaints the chart (every setter calls it after a change).
  void Changed();

 protected:
  template <class T>
  void SetProperty(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Changed();
  }
  TCustomKivPanel* Panel() const;
  TCanvas3D* Canvas() const;

 private:
  void Init();
  // Drawing steps.
  void DrawValueLabels(double increment, TDateTimeStep step);
  void DrawLinearLabels(double increment, TDateTimeStep step);
  void DrawLogLabels();
  void DrawUserLabels(double increment, TDateTimeStep step);
  void DrawSeriesLabels(TAxisLabelStyle style);
  void DrawDepthTitles();
  void DrawCustomItems();
  void DrawValueLabel(double value, const QString* formatted = nullptr);
  // A formatted value as its label shows it: through the label event, spaces turned into line
  // breaks for multi-line labels.
  QString LabelText(QString formatted);
  void DrawThisLabel(int pos, const QString& text, double value, TAxisItem* item);
  void DrawTicksAndGrids();
  void DrawTick(int pos, int offset, int length);
  // DrawTick at each position, DrawGridLine at each: flat lines go to the canvas in one call.
  void DrawTicks(const std::vector<int>& positions, int offset, int length);
  void DrawGridLines(const std::vector<int>& positions);
  void DrawTextLine(int x, int y, int z, const QString& line, int angle);
  void DrawExponentLabel(int x, int y, int z, const QString& text);
  QString FormatValue(double value);
  TAxisScale Scale();
  TAxisLabelLoop LabelLoop(double increment, TDateTimeStep step);

  IChartAxisHost* FChart = nullptr;
  TAxisMap FMap;
  TAxisDrawContext FContext;  // valid while drawing
  bool FAlternateToggle = false;
  bool FNoLabelEvent = false;  // measuring widths without the chart's label event
  // The texts of the values formatted last: every paint formats the same values to measure the
  // labels and again to draw them, and the next paint mostly the same ones.
  struct TLabelTextMemo {
    QString Picture;
    unsigned Settings = 0;
    bool DateTime = false;
    QHash<quint64, QString> Texts;  // by the value's bits
  } FLabelTexts;
  // What an automatic label is drawn as: a fresh item, made once a paint (the labels themselves
  // are recorded as values, see TAxisItems), and the height of its font on the canvas, measured
  // once a paint.
  std::unique_ptr<TAxisItem> FRecordShape;
  struct {
    const TCanvas3D* Canvas = nullptr;
    double FontZoom = 0;
    int Height = -1;
  } FRecordShapeHeight;
  TAxisItem* RecordShape();
  bool FPassingRange = false;  // handing the range to the axes that follow this one

  // The layout of automatic value labels as the last paint worked it out: the increment, the
  // widest text and the labels' values with their texts. A repaint that changes nothing they
  // depend on (all of it is in the key) takes them as they are.
  struct TLabelLayoutKey {
    const TCanvas3D* Canvas = nullptr;
    double Minimum = 0, Maximum = 0, Range = 0, Increment = 0, LogarithmicBase = 0;
    int Length = 0, Separation = 0, Angle = 0, FewestPoints = 0;
    bool DateTime = false, ExactDateTime = false, RoundFirstLabel = false, Alternate = false,
         Logarithmic = false, Horizontal = false, MultiLine = false;
    unsigned Settings = 0;
    QString ValuesFormat, DateTimeFormat;
    // The font the texts are measured in, as the canvas holds it, with its shadow's share.
    QString FontName;
    int FontHeight = 0, FontPitch = 0, FontStyle = 0, CharSpacing = 0, ShadowWidth = 0, LineHeight = 0;
    bool operator==(const TLabelLayoutKey& o) const;
  };
  struct TKeptLabel {
    double Value;
    QString Text;  // formatted, before the label event
  };
  struct TLabelLayout {
    bool Valid = false;
    TLabelLayoutKey Key;
    bool HasIncrement = false, HasWidth = false, HasLabels = false;
    double Increment = 0;
    int Width = 0;
    double LabelsIncrement = 0;
    TDateTimeStep LabelsStep = dtNone;
    std::vector<TKeptLabel> Labels;
  };
  // Two: a paint measures the labels over the range before the series' margins widen it, and
  // draws them over the range after.
  TLabelLayout FLayouts[2];
  // The key of the layout as things stand; false when it is not to be kept (custom items, a
  // label event, no canvas).
  bool LabelLayoutKey(TLabelLayoutKey& key);
  // The layout kept for key, or null.
  TLabelLayout* FindLayout(const TLabelLayoutKey& key);
  // The layout kept for key, made in place of the one used less recently when there is none.
  TLabelLayout& UseLayout(TLabelLayoutKey&& key);
  double ComputeIncrement();
  int ComputeMaxValueLabelsWidth();
  // One value of the layout (its flag says it was worked out): the kept one when the layout for
  // the axis as it stands has it, else computed and kept.
  template <class T>
  T KeptInLayout(bool TLabelLayout::*has, T TLabelLayout::*value, T (TChartAxis::*compute)());

  bool FAutomatic = true, FAutomaticMaximum = true, FAutomaticMinimum = true;
  double FMinimum = 0, FMaximum = 0, FIncrement = 0;
  bool FLogarithmic = false;
  double FLogarithmicBase = 10;
  int FMinimumOffset = 0, FMaximumOffset = 0;
  bool FMinimumRound = false, FMaximumRound = false;
  bool FInverted = false, FHorizontal = false, FOtherSide = false;
  double FStartPosition = 0, FEndPosition = 100, FPositionPercent = 0;
  TKivUnits FPositionUnits = muPercent;
  double FZPosition = 0.01;
  bool FVisible = true;
  std::unique_ptr<TChartAxisPen> FAxis;
  std::unique_ptr<TAxisGridPen> FGrid;
  std::unique_ptr<TChartHiddenPen> FMinorGrid;
  std::unique_ptr<TDarkGrayPen> FTicks, FMinorTicks, FTicksInner;
  int FTickLength = 4, FMinorTickLength = 2, FTickInnerLength = 0, FMinorTickCount = 3;
  bool FTickOnLabelsOnly = true;
  TAxisLabelAlign FLabelsAlign = alDefault;
  bool FLabelsAlternate = false;
  int FLabelsAngle = 0;
  bool FLabelsExponent = false, FLabelsMultiLine = false, FLabelsOnAxis = true;
  int FLabelsSeparation = 10, FLabelsSize = 0;
  TAxisLabelStyle FLabelStyle = talAuto;
  bool FRoundFirstLabel = true;
  QString FAxisValuesFormat;
  QString FDateTimeFormat;
  bool FExactDateTime = true;
  std::unique_ptr<TChartAxisTitle> FTitle;
  int FTitleSize = 0;
  std::unique_ptr<TAxisItems> FItems;
};

class TChartDepthAxis : public TChartAxis {
  KIV_CLASS(TChartDepthAxis, TChartAxis)

 public:
  using TChartAxis::TChartAxis;
  TAxisLabelStyle InternalCalcLabelStyle() override;
  void SetInverted(bool v) override;
};

// Widest line of a text whose lines are separated by KivLineSeparator; numLines receives the
// number of lines.
int AxisMultiLineTextWidth(TKivCanvas* canvas, const QString& text, int& numLines);

// ---------------------------------------------------------------- what the series tell an axis

// The chart's answers of IChartAxisHost that come from its series (paging aside).
// The automatic end of the axis: the smallest (largest) value of the series bound to it in
// its direction, active ones first; 0 without such series.
double AxisSeriesRangeEnd(const TCustomAxisPanel* chart, const TChartAxis* axis, bool minimum);
// The same in a given direction: the X values of the series whose horizontal axis it is, or the
// Y values of those whose vertical axis it is.
double AxisSeriesRangeEnd(const TCustomAxisPanel* chart, const TChartAxis* axis, bool minimum, bool horizontal);
// The value list of a series along the axis (null when the series is not bound to it).
TChartValueList* AxisValueList(const TChartSeries* series, const TChartAxis* axis);
// The date-time flag of the first active series with a list along the axis.
bool AxisSeriesIsDateTime(const TCustomAxisPanel* chart, const TChartAxis* axis);
// talNone without active series on the axis, talText when one of them with its X values on
// the axis has a point label, else talValue.
TAxisLabelStyle AxisSeriesLabelStyle(const TCustomAxisPanel* chart, const TChartAxis* axis);
// Fewest points of an active series whose X values lie on the axis (-1: none).
int AxisSeriesFewestPoints(const TCustomAxisPanel* chart, const TChartAxis* axis);
// Mark texts (talMark) or point labels (talText) of the active series bound to the axis, over
// their shown ranges (FirstValueIndex..LastValueIndex, computed by the caller): for each
// index the first series showing it gives the text, which onLabel may change; points whose
// text ends up empty are left out. The series are collected in the axis' LabelSeries (the
// axis empties it when its labels are drawn).
using TAxisSeriesLabelEvent = std::function<void(TChartSeries* series, int index, QString& text)>;
std::vector<TAxisSeriesLabel> AxisSeriesPointLabels(const TCustomAxisPanel* chart, TChartAxis* axis,
                                                    TAxisLabelStyle style, const TAxisSeriesLabelEvent& onLabel);
