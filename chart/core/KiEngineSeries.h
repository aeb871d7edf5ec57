// The chart element and the series base: every streamable part of a chart with its own pen and
// brush (series, tools), and the series that keeps its points in value lists with optional
// per-point colours and labels, announces every change of points to the series linked to it,
// and reaches its chart only through the axis panel (KiEnginePanel.h).
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "Controls.h"
#include "KivFormat.h"
#include "KiEngineValues.h"
#include "KivChartException.h"
#include "KivDrawContext.h"

class TCustomAxisPanel;
class TChartAxis;
class TChartSeries;
class TCustomChartLegend;
class TCustomChartSeries;
class TSeriesMarks;
class TSeriesMarkPosition;
class TKivCustomShape;
class TKivFunction;
class TKivSeriesSource;

// Separators of multi-column texts (legend columns; a blank where shown as one text) and of
// the lines of series titles and mark texts.
constexpr char16_t KivColumnSeparator = 6;
constexpr char16_t KivLineSeparator = 13;

// Sample values may be added outside design mode; a program may set it.
extern bool KivRandomAtRunTime;
// Palette entries of gallery thumbnails: the chart's first series and the others.
constexpr int clKivGallery1 = 0;
constexpr int clKivGallery2 = 3;

// The message text with %s / %d filled in order (the class library's Format for these texts).
QString KivFormatMessage(const QString& format, std::initializer_list<QString> args);

// ---------------------------------------------------------------- types

enum TChartSeriesStyleItem {
  tssIsTemplate,
  tssDenyChangeType,
  tssDenyDelete,
  tssDenyClone,
  tssIsPersistent,
  tssHideDataSource
};
using TChartSeriesStyle = uint32_t;  // bit n = TChartSeriesStyleItem n
constexpr TChartSeriesStyle kChartSeriesStyleMask = 0x3F;

enum THorizAxis { aTopAxis, aBottomAxis, aBothHorizAxis, aCustomHorizAxis };
enum TVertAxis { aLeftAxis, aRightAxis, aBothVertAxis, aCustomVertAxis };
extern const TEnumInfo HorizAxisInfo;
extern const TEnumInfo VertAxisInfo;

enum TSeriesRecalcOption { rOnDelete, rOnModify, rOnInsert, rOnClear };
using TSeriesRecalcOptions = uint32_t;  // bit n = TSeriesRecalcOption n
constexpr TSeriesRecalcOptions kAllRecalcOptions = 0xF;
extern const TEnumInfo SeriesRecalcOptionInfo;

// Which optional fields the point data carries ("Data" stream and exporters).
enum TKivFormatFlagItem { tfNoMandatory, tfColor, tfLabel, tfMarkPosition };
using KivFormatFlag = uint8_t;  // bit n = TKivFormatFlagItem n

using TSeriesClickEvent =
    std::function<void(TChartSeries* sender, int valueIndex, TMouseButton button, TShiftState shift, int x, int y)>;
using TSeriesOnBeforeAdd = std::function<bool(TChartSeries* sender)>;
using TSeriesOnAfterAdd = std::function<void(TChartSeries* sender, int valueIndex)>;
using TSeriesOnGetMarkText = std::function<void(TChartSeries* sender, int valueIndex, QString& markText)>;

// ---------------------------------------------------------------- chart element

class TCustomChartElement : public TComponent {
  KIV_CLASS(TCustomChartElement, TComponent)

 public:
  explicit TCustomChartElement(TComponent* owner);
  ~TCustomChartElement() override;

  bool Active() const { return FActive; }
  virtual void SetActive(bool value);
  TChartBrush* Brush() const { return FBrush.get(); }
  void SetBrush(const TChartBrush* value) { FBrush->Assign(value); }
  TChartPen* Pen() const { return FPen.get(); }
  virtual void SetPen(const TChartPen* value);
  TCustomAxisPanel* ParentChart() const { return FParentChart; }
  virtual void SetParentChart(TCustomAxisPanel* chart);
  bool ShowInEditor() const { return FShowInEditor; }
  void SetShowInEditor(bool value) { FShowInEditor = value; }

  // Asks the parent chart, if any, to repaint.
  void Repaint();
  virtual void CanvasChanged() { Repaint(); }
  // The class name of the element's editor page; empty here.
  virtual QString GetEditorClass() const { return QString(); }
  QString EditorClass() const { return GetEditorClass(); }

  // Store the value and repaint only when it differs.
  void SetBooleanProperty(bool& field, bool value);
  void SetColorProperty(TColor& field, TColor value);
  void SetDoubleProperty(double& field, double value);
  void SetIntegerProperty(int& field, int value);
  void SetStringProperty(QString& field, const QString& value);

  void Assign(const TPersistent* source) override;
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  bool HasParent() const override { return true; }

 protected:
  // A visible pen whose changes repaint the element.
  std::unique_ptr<TChartPen> CreateChartPen();
  TCustomAxisPanel* FParentChart = nullptr;

 private:
  bool FActive = true;
  bool FShowInEditor = true;
  std::unique_ptr<TChartBrush> FBrush;
  std::unique_ptr<TChartPen> FPen;
};

// ---------------------------------------------------------------- custom series

class TCustomChartSeries : public TCustomChartElement {
  KIV_CLASS(TCustomChartSeries, TCustomChartElement)

 public:
  explicit TCustomChartSeries(TComponent* owner);

  void SetActive(bool value) override;
  bool ShowInLegend() const { return FShowInLegend; }
  void SetShowInLegend(bool value) { SetBooleanProperty(FShowInLegend, value); }
  const QString& Title() const { return FTitle; }
  void SetTitle(const QString& value);
  const QString& Identifier() const { return FIdentifier; }
  void SetIdentifier(const QString& value) { FIdentifier = value; }
  TChartSeriesStyle Style() const { return FStyle; }
  void SetStyle(TChartSeriesStyle value) { FStyle = value; }
  // Made and kept by another part (a function's extra lines): the chart does not stream it,
  // as its maker makes it again.
  bool InternalUse() const { return FInternalUse; }
  void SetInternalUse(bool value) { FInternalUse = value; }

  // Extra margins the series wants; none here.
  virtual void CalcHorizMargins(int& left, int& right);
  virtual void CalcVerticalMargins(int& top, int& bottom);
  virtual void DoBeforeDrawChart() {}
  // Called by the chart after it listed / unlisted the series.
  virtual void Added();
  virtual void Removed();
  virtual void GalleryChanged3D(bool is3D);
  bool SameClass(const TCustomChartSeries* other) const;

  void Assign(const TPersistent* source) override;
  // "Identifier" and "Style".
  void DefineProperties(TFiler& filer) override;

  // Accessors for the property table.
  std::string TitleUtf8() const { return FTitle.toStdString(); }
  void SetTitleUtf8(const std::string& v) { SetTitle(QString::fromStdString(v)); }

 private:
  bool FShowInLegend = true;
  QString FTitle;
  QString FIdentifier;
  TChartSeriesStyle FStyle = 0;
  bool FInternalUse = false;
};

// ---------------------------------------------------------------- labels and data sources

// One optional label per point; may be shorter than the point count.
class TLabelsList {
 public:
  explicit TLabelsList(TChartSeries* owner) : FOwner(owner) {}
  int Count() const { return static_cast<int>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  // Empty beyond the end.
  QString GetLabel(int index) const;
  // Pads with empty entries up to the index; an empty text clears an existing entry. Repaints.
  void SetLabel(int index, const QString& text);
  // Pads up to the index and inserts; an empty text into an empty list does nothing.
  void InsertLabel(int index, const QString& text);
  void DeleteLabel(int index);
  // Removes the entries of [start, start+count) that the list holds.
  void DeleteRange(int start, int count);
  void Exchange(int a, int b);
  int IndexOfLabel(const QString& text, bool caseSensitive = true) const;
  void Assign(const TLabelsList& other) { FItems = other.FItems; }
  void Clear();

 private:
  TChartSeries* FOwner;
  std::vector<QString> FItems;
};

// The data sources of one series; entry 0 is its DataSource.
class TDataSourcesList {
 public:
  explicit TDataSourcesList(TChartSeries* owner) : FOwner(owner) {}
  int Count() const { return static_cast<int>(FItems.size()); }
  TComponent* Get(int index) const { return FItems.at(static_cast<size_t>(index)); }
  TComponent* operator[](int index) const { return Get(index); }
  int IndexOf(const TComponent* component) const;
  // InternalSetDataSource(component, keep others).
  int Add(TComponent* component);
  // Removes the entry and unlinks it from the series.
  void Remove(TComponent* component);
  // Unlinks the series from its source series, empties the list and clears the points unless
  // the series holds manual data.
  void Clear();
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  friend class TChartSeries;
  TChartSeries* FOwner;
  std::vector<TComponent*> FItems;
};

// ---------------------------------------------------------------- drawing a series

enum TLegendTextStyle {
  ltsPlain,
  ltsLeftValue,
  ltsRightValue,
  ltsLeftPercent,
  ltsRightPercent,
  ltsXValue,
  ltsValue,
  ltsPercent,
  ltsXAndValue,
  ltsXAndPercent
};

// ---------------------------------------------------------------- series

class TChartSeries : public TCustomChartSeries, public IChartValueListOwner {
  KIV_CLASS(TChartSeries, TCustomChartSeries)

 public:
  explicit TChartSeries(TComponent* owner);
  ~TChartSeries() override;

  // Value lists.
  TChartValueLists& ValuesLists() override { return FValuesList; }
  const TChartValueLists& ValuesLists() const { return FValuesList; }
  TChartValueList* XValues() const { return FX; }
  TChartValueList* YValues() const { return FY; }
  void SetXValues(const TChartValueList* list) { SetChartValueList(FX, list); }
  void SetYValues(const TChartValueList* list) { SetChartValueList(FY, list); }
  // Copies the settings of source into list (Assign) and repaints.
  void SetChartValueList(TChartValueList* list, const TChartValueList* source);
  TChartValueList* MandatoryValueList() const { return FMandatory; }
  TChartValueList* NotMandatoryValueList() const { return FNotMandatory; }
  TChartValueList* MandatoryList() const { return FMandatory; }
  TChartValueList* NotMandatoryList() const { return FNotMandatory; }
  bool YMandatory() const { return FYMandatory; }
  bool YIsMandatory() const { return FYMandatory; }
  // Makes X the mandatory list (horizontal series).
  void SetHorizontal();
  // The extra list whose name matches ignoring case, else the mandatory list.
  TChartValueList* GetYValueList(const QString& name) const;
  // Puts newList in place of oldList (name, X/Y and mandatory roles, index); frees oldList.
  void ReplaceList(TChartValueList* oldList, TChartValueList* newList);

  // Points.
  int Count() const { return FX->Count(); }
  virtual int CountLegendItems() { return Count(); }
  virtual int AddXY(double x, double y, const QString& label = QString(), TColor color = clDefault);
  virtual int Add(double value, const QString& label = QString(), TColor color = clDefault);
  int AddX(double x, const QString& label = QString(), TColor color = clDefault);
  int AddY(double y, const QString& label = QString(), TColor color = clDefault);
  virtual int AddNull(double value = 0);
  int AddNull(const QString& label);
  virtual int AddNullXY(double x, double y, const QString& label = QString());
  // Add of each value inside one update; the number of values.
  int AddArray(const double* values, int lastIndex);
  int AddArray(const std::vector<double>& values) {
    return AddArray(values.data(), static_cast<int>(values.size()) - 1);
  }
  virtual double GetxValue(int index) const { return FX->GetValue(index); }
  virtual double GetyValue(int index) const { return FY->GetValue(index); }
  double XValue(int index) const { return GetxValue(index); }
  double YValue(int index) const { return GetyValue(index); }
  void SetXValue(int index, double value);
  void SetYValue(int index, double value);
  virtual void Delete(int index);
  virtual void Delete(int start, int count, bool removeGap = false);
  virtual void Clear();
  virtual void ClearLists();
  void SwapValueIndex(int a, int b) override;
  void SortByLabels(TChartListOrder order = loAscending);
  virtual void CheckOrder();

  // Statistics the axes ask for.
  virtual double MaxXValue() { return FX->GetMaxValue(); }
  virtual double MinXValue() { return FX->GetMinValue(); }
  virtual double MaxYValue() { return FY->GetMaxValue(); }
  virtual double MinYValue() { return FY->GetMinValue(); }
  virtual double MaxZValue() { return GetZOrder(); }
  virtual double MinZValue() { return GetZOrder(); }

  // Colours.
  // The stored colour, clDefault when none.
  TColor InternalColor(int index) const;
  virtual TColor GetValueColor(int index) const;
  void SetValueColor(int index, TColor color);
  bool IsNull(int index) const { return GetValueColor(index) == clNone; }
  void SetNull(int index, bool isNull = true) { SetValueColor(index, isNull ? clNone : clDefault); }
  void ColorRange(TChartValueList* list, double from, double to, TColor color);
  // Null until a point gets a colour of its own.
  const std::vector<TColor>* PointColors() const { return FColors.get(); }
  TColor SeriesColor() const { return FColor; }
  TColor GetSeriesColor() const { return FColor == clDefault ? FAutoColor : FColor; }
  virtual void SetSeriesColor(TColor color);
  void ChangeInternalColor(TColor color);
  bool IsColorStored() const { return FColor != clDefault; }
  bool ColorEachPoint() const { return FColorEachPoint; }
  virtual void SetColorEachPoint(bool value) { SetBooleanProperty(FColorEachPoint, value); }
  const QString& ColorSource() const { return FColorSource; }
  void SetColorSource(const QString& value);
  const QString& XLabelsSource() const { return FLabelsSource; }
  void SetLabelsSource(const QString& value);
  // Whether the series list box shows and edits the series colour.
  bool ColorEditable = true;

  // Labels.
  TLabelsList& PointLabels() { return FLabels; }
  const TLabelsList& PointLabels() const { return FLabels; }
  QString GetXLabel(int index) const { return FLabels.GetLabel(index); }
  void SetXLabel(int index, const QString& text) { FLabels.SetLabel(index, text); }

  // Formats.
  const QString& ValueFormat() const { return FValueFormat; }
  virtual void SetValueFormat(const QString& value);
  const QString& PercentFormat() const { return FPercentFormat; }
  void SetPercentFormat(const QString& value);
  bool IsValueFormatStored() const;
  bool IsPercentFormatStored() const;

  // Axes.
  THorizAxis HorizAxis() const { return FHorizAxis; }
  void SetHorizAxis(THorizAxis value);
  TVertAxis VertAxis() const { return FVertAxis; }
  void SetVertAxis(TVertAxis value);
  TChartAxis* CustomHorizAxis() const { return FCustomHorizAxis; }
  TChartAxis* CustomVertAxis() const { return FCustomVertAxis; }
  void SetCustomHorizAxis(TChartAxis* axis);
  void SetCustomVertAxis(TChartAxis* axis);
  // The axes the series is bound to (none without chart or before the chart has axes).
  TChartAxis* GetHorizAxis() const;
  TChartAxis* GetVertAxis() const;
  virtual bool AssociatedToAxis(const TChartAxis* axis) const;
  virtual bool UseAxis() const { return true; }

  // Pixel positions of a point: the maps of the pass in progress, else the bound axes' now.
  virtual int CalcXPos(int index);
  virtual int CalcYPos(int index);
  virtual int CalcXPosValue(double value);
  virtual int CalcYPosValue(double value);

  // Depth.
  int Depth() const { return FDepth; }
  void SetDepth(int value) { SetIntegerProperty(FDepth, value); }
  int ZOrder() const { return FZOrder; }
  void SetZOrder(int value);
  // Front, middle and back Z of the series' 3D slot, set by the chart before drawing.
  int StartZ = 0, MiddleZ = 0, EndZ = 0;
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value) { FCursor = value; }

  // Shown range, set before drawing.
  int FirstValueIndex = -1;
  int LastValueIndex = -1;

  // Marks.
  TSeriesMarks* Marks() const { return FMarks.get(); }
  void SetMarks(const TSeriesMarks* value);
  QString GetMarkText(int index);
  QString MarkPercent(int index, bool addTotal = false);
  virtual double GetMarkValue(int index) { return FMandatory->GetValue(index); }
  virtual double GetOriginValue(int index) { return GetMarkValue(index); }
  void CalculateMarkPosition(TKivCustomShape* shape, const QString& text, int x, int y,
                             TSeriesMarkPosition& position);
  // The marks of the shown points, in the context the series was drawn with.
  virtual void DrawMarks(const TChartDrawContext& context);
  // The same in the chart's current context.
  void DrawMarks();
  virtual void DrawMark(int index, const QString& text, TSeriesMarkPosition& position);
  int MaxMarkWidth();

  // Update bracket and notifications.
  void BeginUpdate() { ++FUpdateDepth; }
  void EndUpdate();
  int UpdateDepth() const { return FUpdateDepth; }
  bool Updating() const { return FUpdateDepth > 0; }
  void RefreshSeries();
  virtual void NotifyNewValue(TChartSeries* sender, int index);
  void NotifyValue(TValueEvent event, int index) override;
  void Repaint() override { TCustomChartElement::Repaint(); }

  // Linked series and data sources.
  const std::vector<TChartSeries*>& LinkedSeries() const { return FLinkedSeries; }
  void AddLinkedSeries(TChartSeries* series);
  void RemoveLinkedSeries(TChartSeries* series);
  void RemoveAllLinkedSeries();
  TSeriesRecalcOptions RecalcOptions() const { return FRecalcOptions; }
  void SetRecalcOptions(TSeriesRecalcOptions value) { FRecalcOptions = value; }
  TDataSourcesList& DataSources() { return FDataSources; }
  const TDataSourcesList& DataSources() const { return FDataSources; }
  TComponent* DataSource() const { return FDataSources.Count() > 0 ? FDataSources[0] : nullptr; }
  void SetDataSource(TComponent* component);
  int InternalSetDataSource(TComponent* component, bool replace);
  int InternalAddDataSource(TComponent* component);
  void InternalRemoveDataSource(TComponent* component);
  void RemoveDataSource(TComponent* component);
  virtual bool IsValidDataSource(TComponent* component);
  virtual bool IsValidSeriesSource(TChartSeries* series);
  virtual bool IsValidSourceOf(TChartSeries* series) { return series != this; }
  void CheckDataSource() override;
  virtual void AddValues(TChartSeries* source);
  void AssignValues(TChartSeries* source) { AddValues(source); }
  virtual int AddChartValue(TChartSeries* source, int index);
  virtual void AddedValue(TChartSeries* source, int index);
  // A linked series that did not take the point (no rOnInsert) has nothing to delete.
  virtual void DeletedValue(TChartSeries* source, int index) {
    (void)source;
    if (index >= 0 && index < Count()) Delete(index);
  }

  // Function.
  TKivFunction* FunctionType() const { return FFunction; }
  virtual void SetFunction(TKivFunction* function);

  // Whether the points were entered directly; decides whether "Data" is written.
  bool HasManualData = false;
  bool ManualData() const { return HasManualData; }
  void SetManualData(bool value) { HasManualData = value; }
  // Set for one save by the chart file writer.
  bool SaveDataAlways = false;
  bool SaveDataNever = false;
  // The legend that lists this series' values while it formats them, when that is a legend of
  // the series' own (one bound to it) rather than the chart's: its text style applies.
  TCustomChartLegend* OwnLegend = nullptr;
  // Whether the not-mandatory values carry positions at all (index-only series clear it).
  bool UseNotMandatory = true;

  // Events.
  TNamedHandler<TNotifyEvent> AfterDrawValues;
  TNamedHandler<TNotifyEvent> BeforeDrawValues;
  TNamedHandler<TSeriesOnAfterAdd> OnAfterAdd;
  TNamedHandler<TSeriesOnBeforeAdd> OnBeforeAdd;
  TNamedHandler<TNotifyEvent> OnClearValues;
  TNamedHandler<TSeriesClickEvent> OnClick;
  TNamedHandler<TSeriesClickEvent> OnDblClick;
  TNamedHandler<TSeriesOnGetMarkText> OnGetMarkText;
  TNamedHandler<TNotifyEvent> OnMouseEnter;
  TNamedHandler<TNotifyEvent> OnMouseLeave;

  // Point data ("Data").
  virtual void WriteData(TStream& stream);
  virtual void ReadData(TStream& stream);
  // The fields the point data of this series needs.
  KivFormatFlag SeriesGuessContents();

  // Axes and pixels.
  // XValues for a horizontal, YValues for a vertical associated axis, else none (3D series
  // answer their Z values for the depth axes).
  virtual TChartValueList* ValueListOfAxis(const TChartAxis* axis) const;
  // The vertical axis, or the horizontal one for horizontal series.
  TChartAxis* MandatoryAxis() const;
  int CalcPosValue(double value);
  int CalcXSizeValue(double value) const;
  int CalcYSizeValue(double value) const;
  double XScreenToValue(int pixel) const;
  double YScreenToValue(int pixel) const;
  QString XValueToText(double value) const;
  QString YValueToText(double value) const;
  virtual void CalcSelectionPos(int index, int& x, int& y);
  // The point at a pixel, -1 when none (descendants hit-test), in the given context. Some
  // series answer a part of their own instead (a triangle, a contour level): ClickedPoint
  // keeps only point indexes, and such a series may map its part to a point.
  virtual int Clicked(const TChartDrawContext& context, int x, int y);
  // The same in the chart's current context.
  int Clicked(int x, int y);
  virtual int ClickedPoint(int x, int y) {
    const int index = Clicked(x, y);
    return index >= 0 && index < Count() ? index : -1;
  }
  // The point under the chart's mouse cursor, and the axis values there.
  int GetCursorValueIndex();
  void GetCursorValues(double& x, double& y);
  // Mouse enter and leave; true while the mouse is over a point.
  bool CheckMouse(int x, int y);
  // Whether clicks on the series raise events of its own; series with further click events
  // add theirs.
  virtual bool RaiseClicked() const { return bool(OnClick) || bool(OnDblClick); }

  // Depth: the Z order in force (fixed, or the slot the chart gave).
  int GetZOrder() const { return FZOrder == -1 ? ZOrderPosition : FZOrder; }
  virtual void CalcZOrder();
  virtual void CalcDepthPositions();
  // Whether another active series draws at this one's depth (then they draw point by point).
  virtual bool MoreSameZOrder() const;
  bool FirstInZOrder() const;
  // The slot an automatic Z order received, and the slot the series draws in.
  int ZOrderPosition = 0;
  int DrawingSlot = 0;
  // Whether the series carries Z values of its own (3D point series).
  bool HasZValues = false;

  // Visible range and drawing.
  // Whether the series narrows drawing to the points inside the horizontal range.
  bool ComputesShownRange = true;
  // Lines are drawn between points: the point beyond the right edge stays visible.
  bool KeepsEdgePoint = false;
  // A function computing one value may give a single point.
  bool SinglePointResult = true;
  // The series is drawn with its pen alone: a pen it cannot do without.
  bool MandatoryPen = false;
  // First and last shown index: binary search on ordered X, else all points.
  virtual void CalcFirstLastVisibleIndex(const TChartDrawContext& context);
  // The same in the chart's current context.
  void CalcFirstLastVisibleIndex();
  int VisibleCount() const;
  int FirstDisplayedIndex() const;
  virtual bool DrawValuesForward() const;
  virtual bool DrawSeriesForward(int index) const;
  // Each shown point through DrawValue, forward or backward.
  virtual void DrawAllValues(const TChartDrawContext& context);
  virtual void DrawValue(const TChartDrawContext& /*context*/, int /*index*/) {}
  virtual void DoBeforeDrawValues(const TChartDrawContext& context);
  virtual void DoAfterDrawValues();
  // The index range of the chart's current page.
  void CalcFirstLastPage(int& first, int& last) const;
  // The context the chart would draw the series with now: for work outside a paint (clicks,
  // hit tests, marks). Without a chart, a context with no canvas.
  TChartDrawContext CurrentContext() const;
  // Draws the visible points from this context without a chart driving it (tests, galleries).
  virtual void Draw(const TChartDrawContext& context);

  // Legend texts.
  virtual QString LegendString(int index, TLegendTextStyle style);
  virtual int LegendToValueIndex(int index) const { return index; }
  virtual TColor LegendItemColor(int index) const { return GetValueColor(index); }

  // The legend symbol of a point (-1: the series) in rect, with the chart's repainting held.
  virtual void DrawLegend(int index, const TRect& rect);
  // May change the symbol's back colour and brush style (and the canvas) before it is drawn;
  // the back colour starts as the legend's colour, the style as the series brush's.
  virtual void PrepareLegendCanvas(int /*index*/, TColor& /*backColor*/, TBrushStyle& /*brushStyle*/) {}
  virtual void DrawLegendShape(int index, const TRect& rect);

  // Galleries: the variants offered ("Normal" here) and a thumbnail's look.
  virtual QStringList CreateSubGallery() const;
  virtual void SetSubGallery(int /*index*/) {}
  virtual void PrepareForGallery(bool enabled);

  // Sample values.
  virtual int NumSampleValues() const { return 25; }
  // 0 = NumSampleValues.
  int SampleCount = 0;
  bool CanAddRandomPoints() const;
  // ChartException for a negative count; 0 means the default count.
  virtual void FillSampleValues(int count = 0);
  struct TRandomBounds {
    double StartX = 0, StepX = 0, StartY = 0, MinY = 0, DifY = 0;
  };
  TRandomBounds RandomBounds(int count);
  // Returns the last index added.
  virtual int AddSampleValues(int count, bool onlyMandatory = false);
  static int RandomValue(int limit);

  // Chart membership and streaming.
  void SetParentChart(TCustomAxisPanel* chart) override;
  void Added() override;
  void Removed() override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void Assign(const TPersistent* source) override;
  void AssignFormat(const TChartSeries* source);
  void DefineProperties(TFiler& filer) override;
  void Loaded() override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  // A series whose values live in another list (a map's Z) makes that list its mandatory one;
  // the vertical orientation stays.
  void SetMandatoryList(TChartValueList* list) { FMandatory = list; }
  // For a pen that SetSeriesColor colours: a file then keeps a pen colour of its own.
  void PenFollowsSeriesColor(TChartPen* pen) {
    pen->FollowedColor = [this] { return GetSeriesColor(); };
  }
  int FUpdateDepth = 0;
  // The context of the drawing, hit test or marks in progress: the entry points that receive
  // a context open it, and the helpers they call read it.
  // Mutable: opening a pass to answer a question (a position, a hit) changes nothing the
  // series shows.
  mutable TDrawPass FPass;
  // The value <-> pixel map of the horizontal or vertical axis: the open pass's, else the bound
  // axis' (what CurrentContext holds); null without an axis.
  const TAxisMap* PositionMap(bool horizontal) const;
  // f inside the open pass, else inside a pass on the chart's current context (positions and
  // cells asked for outside a drawing).
  template <class F>
  auto InPass(F f) const {
    if (FPass.IsOpen()) return f();
    const TChartDrawContext context = CurrentContext();
    auto pass = FPass.Use(context);
    return f();
  }

 private:
  friend class TLabelsList;
  friend class TDataSourcesList;
  friend class TKivFunction;
  friend class TCustomAxisPanel;
  void EnsureColors();
  void FreeMarkEntries(int index);
  void ReadDataSources(TReader& reader);
  void WriteDataSources(TWriter& writer);
  void ReadCustomAxis(TReader& reader, bool horizontal);
  bool ShouldWriteData() const;

  TChartValueLists FValuesList;
  TChartValueList* FX = nullptr;
  TChartValueList* FY = nullptr;
  TChartValueList* FMandatory = nullptr;
  TChartValueList* FNotMandatory = nullptr;
  bool FYMandatory = true;
  std::unique_ptr<std::vector<TColor>> FColors;
  TLabelsList FLabels;
  std::unique_ptr<TSeriesMarks> FMarks;
  TColor FColor = clDefault;
  TColor FAutoColor = clDefault;
  // Set while the chart assigns the automatic colour through SetSeriesColor.
  bool FChangingAutoColor = false;
  // The chart whose series list holds this series and counts its colour, or null.
  TCustomAxisPanel* FListedIn = nullptr;
  // Sets the stored and the automatic colour; the chart that lists the series counts the change.
  void SetColors(TColor color, TColor autoColor);
  bool FColorEachPoint = false;
  QString FColorSource;
  QString FLabelsSource;
  QString FValueFormat;
  QString FPercentFormat;
  THorizAxis FHorizAxis = aBottomAxis;
  TVertAxis FVertAxis = aLeftAxis;
  TChartAxis* FCustomHorizAxis = nullptr;
  TChartAxis* FCustomVertAxis = nullptr;
  int FDepth = -1;
  int FZOrder = -1;
  TCursor FCursor = crDefault;
  TDataSourcesList FDataSources;
  std::vector<TChartSeries*> FLinkedSeries;
  TSeriesRecalcOptions FRecalcOptions = kAllRecalcOptions;
  TKivFunction* FFunction = nullptr;
  // Names read from "DataSources", resolved in Loaded.
  std::unique_ptr<std::vector<std::string>> FTempDataSources;
  // Indices read from "CustomHorizAxis" / "CustomVertAxis", bound in Loaded.
  int FCustomHorizAxisIndex = -1;
  int FCustomVertAxisIndex = -1;
  bool FDestroying = false;
  bool FMouseInside = false;
};

// The title with column separators as blanks; else SeriesNameOrIndex.
QString SeriesTitleOrName(const TCustomChartSeries* series);
// The component name; unnamed in a chart: "Series" and the 1-based position.
QString SeriesNameOrIndex(const TCustomChartSeries* series);
// Content tests of the point data writer.
bool HasNoMandatoryValues(const TChartSeries* series);
bool HasColors(const TChartSeries* series);
bool HasLabels(const TChartSeries* series);
