// TChartAxis as an object: construction, published properties and their setters, the
// automatic range, the layout across and along the chart rectangle, label sizes and the
// increment in use.
#include <algorithm>
#include <cmath>

#include "KiEngineAxis.h"
#include "KiEngineSeries.h"
#include "KivDrawLimits.h"
#include "ScopeGuard.h"

const TEnumInfo AxisLabelStyleInfo("TAxisLabelStyle", {"talAuto", "talNone", "talValue", "talMark", "talText"});
const TEnumInfo AxisLabelAlignInfo("TAxisLabelAlign", {"alDefault", "alOpposite"});
const TEnumInfo AxisLineModeInfo("TAxisLineMode", {"lmLine", "lmCylinder", "lmRectangle"});

TChartAxis* IChartAxisHost::AxisOfSide(TAxisSide side) {
  return side < AxisCount() ? AxisAt(side) : nullptr;
}

// ---------------------------------------------------------------- pens

TChartAxisPen::TChartAxisPen(TNotifyCallback onChange) : TChartPen(std::move(onChange)) {
  SetWidth(2);
}
void TChartAxisPen::SetLineMode(TAxisLineMode v) {
  if (v == FLineMode) return;
  FLineMode = v;
  Changed();
}
void TChartAxisPen::Assign(const TPersistent* src) {
  if (auto* p = dynamic_cast<const TChartAxisPen*>(src)) FLineMode = p->FLineMode;
  TChartPen::Assign(src);
}

KIV_PROPERTIES(TChartAxisPen) {
  return {
      PropRedeclare("Width").Default(int64_t{2}),
      PropEnum("LineMode", &Self::LineMode, &Self::SetLineMode, AxisLineModeInfo, lmLine),
  };
}

TAxisGridPen::TAxisGridPen(TNotifyCallback onChange) : TDottedGrayPen(std::move(onChange)) {}
void TAxisGridPen::SetCentered(bool v) {
  if (v == FCentered) return;
  FCentered = v;
  Notify();
}
void TAxisGridPen::SetDrawEvery(int v) {
  if (v == FDrawEvery) return;
  FDrawEvery = v;
  Notify();
}
void TAxisGridPen::SetZPosition(double v) {
  if (v == FZPosition) return;
  FZPosition = v;
  Notify();
}
void TAxisGridPen::Assign(const TPersistent* src) {
  if (auto* p = dynamic_cast<const TAxisGridPen*>(src)) {
    FCentered = p->FCentered;
    FDrawEvery = p->FDrawEvery;
    FZPosition = p->FZPosition;
  }
  TDottedGrayPen::Assign(src);
}

KIV_PROPERTIES(TAxisGridPen) {
  return {
      PropBool("Centered", &Self::Centered, &Self::SetCentered, false),
      PropInt("DrawEvery", &Self::DrawEvery, &Self::SetDrawEvery, 1),
      PropFloat("ZPosition", &Self::ZPosition, &Self::SetZPosition).NoDefault().Stored(&Self::IsZStored),
  };
}

// ---------------------------------------------------------------- title and items

namespace {
TCustomKivPanel* PanelOf(IChartAxisHost* chart) {
  return chart ? chart->AxisPanel() : nullptr;
}
// Angles keep their sign: 450 is 90, -90 stays -90.
int AngleMod360(int v) {
  return v % 360;
}
}  // namespace

TChartAxisTitle::TChartAxisTitle(TChartAxis* axis)
    : TKivCustomShape(axis ? PanelOf(axis->ParentChart()) : nullptr), FAxis(axis) {
  TransparentDefault = true;
  SetTransparent(true);
}
void TChartAxisTitle::Changed() {
  if (FAxis)
    FAxis->Changed();
  else
    Repaint();
}
void TChartAxisTitle::SetCaption(const QString& v) {
  if (v == FCaption) return;
  FCaption = v;
  Changed();
}
void TChartAxisTitle::SetAngle(int v) {
  v = AngleMod360(v);
  if (v == FAngle) return;
  FAngle = v;
  Changed();
}
void TChartAxisTitle::Assign(const TPersistent* src) {
  if (auto* t = dynamic_cast<const TChartAxisTitle*>(src)) {
    FCaption = t->FCaption;
    FAngle = t->FAngle;
  }
  TKivCustomShape::Assign(src);
}
bool TChartAxisTitle::Clicked(int x, int y) {
  if (!Visible() || FCaption.isEmpty()) return false;
  if (FAngle == 0) return PointInRect(ShapeBounds, x, y);
  TFourPoints p;
  RectToFourPoints(ShapeBounds, FAngle, p);
  return PointInPolygon(TPoint{x, y}, p.data(), 3);
}

KIV_PROPERTIES(TChartAxisTitle) {
  return {
      PropInt("Angle", &Self::Angle, &Self::SetAngle, 0).NoDefault().Stored(&Self::IsAngleStored),
      PropStr("Caption", &Self::CaptionUtf8, &Self::SetCaptionUtf8),
      PropRedeclare("Transparent").Default(int64_t{1}),
      PropRedeclare("Bevel"),
      PropRedeclare("BevelWidth"),
      PropRedeclare("Brush"),
      PropRedeclare("Color"),
      PropRedeclare("Font"),
      PropRedeclare("Frame"),
      PropRedeclare("Gradient"),
      PropRedeclare("Picture"),
      PropRedeclare("RoundSize"),
      PropRedeclare("Shadow"),
      PropRedeclare("ShapeStyle"),
      PropRedeclare("TextFormat"),
      PropRedeclare("Transparency"),
      PropRedeclare("Visible"),
  };
}

TAxisItem::TAxisItem(TCustomKivPanel* panel) : TKivCustomShape(panel) {
  TransparentDefault = true;
  SetTransparent(true);
}
void TAxisItem::SetText(const QString& v) {
  if (v == FText) return;
  FText = v;
  Repaint();
}
void TAxisItem::SetValue(double v) {
  if (v == FValue) return;
  FValue = v;
  Repaint();
}
KIV_PROPERTIES(TAxisItem) {
  return {
      PropRedeclare("Bevel"),
      PropRedeclare("BevelWidth"),
      PropRedeclare("Color"),
      PropRedeclare("Font"),
      PropRedeclare("Gradient"),
      PropRedeclare("Picture"),
      PropRedeclare("Shadow"),
      PropRedeclare("ShapeStyle"),
      PropRedeclare("Transparency"),
      PropRedeclare("Transparent"),
      PropStr("Text", &Self::TextUtf8, &Self::SetTextUtf8),
      PropFloat("Value", &Self::Value, &Self::SetValue, 0),
  };
}

TAxisItems::TAxisItems(TChartAxis* axis) : FAxis(axis) {
  FFormat = std::make_unique<TKivShape>(axis ? PanelOf(axis->ParentChart()) : nullptr);
  FFormat->TransparentDefault = true;
  FFormat->SetTransparent(true);
}
TAxisItems::~TAxisItems() = default;
void TAxisItems::Materialize() const {
  for (const TRecorded& r : FRecorded) {
    auto item = std::make_unique<TAxisItem>(FFormat->Parent());
    item->Init(r.Value, r.Text);
    item->ShapeBounds = r.Bounds;
    FItems.push_back(std::move(item));
  }
  FRecorded.clear();
}
void TAxisItems::ClearRecorded() {
  FItems.clear();
  FRecorded.clear();
}
void TAxisItems::SetLastBounds(const TRect& bounds) {
  if (!FRecorded.empty())
    FRecorded.back().Bounds = bounds;
  else if (!FItems.empty())
    FItems.back()->ShapeBounds = bounds;
}
TAxisItem* TAxisItems::Add(double value) {
  return Add(value, QString());
}
TAxisItem* TAxisItems::Add(double value, const QString& text) {
  Materialize();
  auto item = std::make_unique<TAxisItem>(FFormat->Parent());
  item->Init(value, text);
  FItems.push_back(std::move(item));
  Auto = false;
  if (FAxis) FAxis->Changed();
  return FItems.back().get();
}
void TAxisItems::Clear() {
  FItems.clear();
  FRecorded.clear();
  if (FAxis) FAxis->Changed();
}
void TAxisItems::CopyFrom(const TAxisItems& source) {
  FFormat->Assign(source.FFormat.get());
  Clear();
  source.Materialize();
  for (const auto& i : source.FItems) Add(i->Value(), i->Text());
}

// ---------------------------------------------------------------- construction

namespace {
IChartAxisHost* HostOf(TCollection* collection) {
  return collection ? dynamic_cast<IChartAxisHost*>(collection->GetOwner()) : nullptr;
}
// The six standard axes are made for the custom-axes collection but stay outside it.
TCollection* JoinedCollection(IChartAxisHost* chart, TCollection* collection) {
  return chart && chart->AxisCount() >= 6 ? collection : nullptr;
}
}  // namespace

TChartAxis::TChartAxis(TCollection* collection)
    : TChartAxis(HostOf(collection), collection) {}

TChartAxis::TChartAxis(IChartAxisHost* chart, TCollection* customAxes)
    : TCollectionItem(JoinedCollection(chart, customAxes)), FChart(chart) {
  Init();
}

void TChartAxis::Init() {
  auto changed = [this] { Changed(); };
  FItems = std::make_unique<TAxisItems>(this);
  FTitle = std::make_unique<TChartAxisTitle>(this);
  FTicks = std::make_unique<TDarkGrayPen>(changed);
  FMinorTicks = std::make_unique<TDarkGrayPen>(changed);
  FTicksInner = std::make_unique<TDarkGrayPen>(changed);
  FGrid = std::make_unique<TAxisGridPen>(changed);
  FMinorGrid = std::make_unique<TChartHiddenPen>(changed);
  FAxis = std::make_unique<TChartAxisPen>(changed);
  FAxisValuesFormat = KivMsg_DefValueFormat;
  SetCalcPosValue();
  if (FChart) FChart->AxisAdded(this);
}

TChartAxis::~TChartAxis() {
  if (FChart) FChart->AxisRemoved(this);
  TickPositions.clear();
}

TCustomKivPanel* TChartAxis::Panel() const {
  return PanelOf(FChart);
}

TCanvas3D* TChartAxis::Canvas() const {
  if (FContext.Canvas) return FContext.Canvas;
  auto* p = Panel();
  return p ? p->Canvas() : nullptr;
}

void TChartAxis::Changed() {
  if (FChart) FChart->AxisInvalidate();
}

void TChartAxis::Assign(const TPersistent* src) {
  auto* a = dynamic_cast<const TChartAxis*>(src);
  if (!a) return TCollectionItem::Assign(src);
  if (a == this) return;
  FAxis->Assign(a->FAxis.get());
  FItems->CopyFrom(*a->FItems);
  FLabelsAlign = a->FLabelsAlign;
  FLabelsAlternate = a->FLabelsAlternate;
  FLabelsAngle = a->FLabelsAngle;
  FLabelsExponent = a->FLabelsExponent;
  FLabelsMultiLine = a->FLabelsMultiLine;
  FLabelsSeparation = a->FLabelsSeparation;
  FLabelsSize = a->FLabelsSize;
  FLabelStyle = a->FLabelStyle;
  FLabelsOnAxis = a->FLabelsOnAxis;
  FTicks->Assign(a->FTicks.get());
  FTicksInner->Assign(a->FTicksInner.get());
  FTitleSize = a->FTitleSize;
  FGrid->Assign(a->FGrid.get());
  FMinorTicks->Assign(a->FMinorTicks.get());
  FMinorGrid->Assign(a->FMinorGrid.get());
  FTickLength = a->FTickLength;
  FMinorTickLength = a->FMinorTickLength;
  FMinorTickCount = a->FMinorTickCount;
  FTickInnerLength = a->FTickInnerLength;
  FAxisValuesFormat = a->FAxisValuesFormat;
  FIncrement = a->FIncrement;
  FMaximum = a->FMaximum;
  FMaximumOffset = a->FMaximumOffset;
  FMaximumRound = a->FMaximumRound;
  FMinimum = a->FMinimum;
  FMinimumOffset = a->FMinimumOffset;
  FMinimumRound = a->FMinimumRound;
  FAutomatic = a->FAutomatic;
  FAutomaticMaximum = a->FAutomaticMaximum;
  FAutomaticMinimum = a->FAutomaticMinimum;
  FTitle->Assign(a->FTitle.get());
  FDateTimeFormat = a->FDateTimeFormat;
  FLogarithmic = a->FLogarithmic;
  FLogarithmicBase = a->FLogarithmicBase;
  FInverted = a->FInverted;
  FExactDateTime = a->FExactDateTime;
  FRoundFirstLabel = a->FRoundFirstLabel;
  FTickOnLabelsOnly = a->FTickOnLabelsOnly;
  IsDepth = a->IsDepth;
  FStartPosition = a->FStartPosition;
  FEndPosition = a->FEndPosition;
  FPositionPercent = a->FPositionPercent;
  FPositionUnits = a->FPositionUnits;
  FVisible = a->FVisible;
  FHorizontal = a->FHorizontal;
  FOtherSide = a->FOtherSide;
  SetCalcPosValue();
  Changed();
}

// ---------------------------------------------------------------- setters

void TChartAxis::SetAutomatic(bool v) {
  SetProperty(FAutomatic, v);
  if (!(FChart && FChart->AxisReading())) {
    FAutomaticMinimum = v;
    FAutomaticMaximum = v;
  }
}
void TChartAxis::SetAutomaticMaximum(bool v) {
  SetProperty(FAutomaticMaximum, v);
  if (!v)
    FAutomatic = false;
  else if (FAutomaticMinimum)
    FAutomatic = true;
}
void TChartAxis::SetAutomaticMinimum(bool v) {
  SetProperty(FAutomaticMinimum, v);
  if (!v)
    FAutomatic = false;
  else if (FAutomaticMaximum)
    FAutomatic = true;
}
void TChartAxis::SetMinimum(double v) {
  if (!(FChart && FChart->AxisReading()) && v > FMaximum) throw AxisException(KivMsg_AxisMinMax);
  SetProperty(FMinimum, v);
}
void TChartAxis::SetMaximum(double v) {
  if (!(FChart && FChart->AxisReading()) && v < FMinimum) throw AxisException(KivMsg_AxisMaxMin);
  SetProperty(FMaximum, v);
}
void TChartAxis::SetMinMax(double min, double max) {
  FAutomatic = FAutomaticMinimum = FAutomaticMaximum = false;
  if (min > max) std::swap(min, max);
  FMinimum = min;
  FMaximum = max;
  if (FMaximum - FMinimum < MinAxisRange) FMaximum = FMinimum + MinAxisRange;
  Changed();
  // Custom axes that follow this one (and the axes that follow them). Axes that follow each
  // other in a ring take the range once.
  if (FChart && !FPassingRange) {
    auto passing = sysutils::ScopedAssign(FPassingRange, true);
    for (int i = 6; i < FChart->AxisCount(); ++i) {
      TChartAxis* a = FChart->AxisAt(i);
      if (a != this && a->MasterAxis == this) a->SetMinMax(FMinimum, FMaximum);
    }
  }
}
void TChartAxis::SetDesiredIncrement(double v) {
  if (v < 0) throw AxisException(KivMsg_AxisIncrementNeg);
  SetProperty(FIncrement, v);
}
void TChartAxis::SetLogarithmic(bool v) {
  if (v && IsDateTime()) throw AxisException(KivMsg_AxisLogDateTime);
  if (v) {
    AdjustMaxMin();
    if (WorkMinimum < 0 || WorkMaximum < 0) throw AxisException(KivMsg_AxisLogNotPositive);
  }
  SetProperty(FLogarithmic, v);
  SetCalcPosValue();
}
void TChartAxis::SetLogarithmicBase(double v) {
  if (!(v != 1 && v > 0)) throw AxisException(KivMsg_AxisLogBase);
  SetProperty(FLogarithmicBase, v);
}
void TChartAxis::SetMinimumOffset(int v) { SetProperty(FMinimumOffset, v); }
void TChartAxis::SetMaximumOffset(int v) { SetProperty(FMaximumOffset, v); }
void TChartAxis::SetMinimumRound(bool v) { SetProperty(FMinimumRound, v); }
void TChartAxis::SetMaximumRound(bool v) { SetProperty(FMaximumRound, v); }
void TChartAxis::InternalSetInverted(bool v) {
  SetProperty(FInverted, v);
  FMap.Inverted = v;
}
void TChartAxis::SetInverted(bool v) { InternalSetInverted(v); }
void TChartAxis::SetHorizontal(bool v) {
  SetProperty(FHorizontal, v);
  SetCalcPosValue();
}
void TChartAxis::SetOtherSide(bool v) { SetProperty(FOtherSide, v); }
void TChartAxis::SetStartPosition(double v) { SetProperty(FStartPosition, v); }
void TChartAxis::SetEndPosition(double v) { SetProperty(FEndPosition, v); }
void TChartAxis::SetPositionPercent(double v) { SetProperty(FPositionPercent, v); }
void TChartAxis::SetPosUnits(TKivUnits v) { SetProperty(FPositionUnits, v); }
void TChartAxis::SetZPosition(double v) { SetProperty(FZPosition, v == 0 ? 0.01 : v); }
void TChartAxis::SetVisible(bool v) { SetProperty(FVisible, v); }
void TChartAxis::SetTickLength(int v) { SetProperty(FTickLength, v); }
void TChartAxis::SetMinorTickLength(int v) { SetProperty(FMinorTickLength, v); }
void TChartAxis::SetTickInnerLength(int v) { SetProperty(FTickInnerLength, v); }
void TChartAxis::SetMinorTickCount(int v) { SetProperty(FMinorTickCount, v); }
void TChartAxis::SetTickOnLabelsOnly(bool v) { SetProperty(FTickOnLabelsOnly, v); }
void TChartAxis::SetLabels(bool v) {
  if (v == Labels()) return;
  FItems->Format()->SetVisible(v);
  Changed();
}
void TChartAxis::SetLabelsAlign(TAxisLabelAlign v) { SetProperty(FLabelsAlign, v); }
void TChartAxis::SetLabelsAlternate(bool v) { SetProperty(FLabelsAlternate, v); }
void TChartAxis::SetLabelsAngle(int v) { SetProperty(FLabelsAngle, AngleMod360(v)); }
void TChartAxis::SetLabelsExponent(bool v) { SetProperty(FLabelsExponent, v); }
void TChartAxis::SetLabelsMultiLine(bool v) { SetProperty(FLabelsMultiLine, v); }
void TChartAxis::SetLabelsOnAxis(bool v) { SetProperty(FLabelsOnAxis, v); }
void TChartAxis::SetLabelsSeparation(int v) {
  if (v < 0) throw AxisException(KivMsg_AxisLabelSep);
  SetProperty(FLabelsSeparation, v);
}
void TChartAxis::SetLabelsSize(int v) { SetProperty(FLabelsSize, v); }
void TChartAxis::SetLabelStyle(TAxisLabelStyle v) { SetProperty(FLabelStyle, v); }
void TChartAxis::SetRoundFirstLabel(bool v) { SetProperty(FRoundFirstLabel, v); }
void TChartAxis::SetAxisValuesFormat(const QString& v) { SetProperty(FAxisValuesFormat, v); }
void TChartAxis::SetDateTimeFormat(const QString& v) { SetProperty(FDateTimeFormat, v); }
void TChartAxis::SetExactDateTime(bool v) { SetProperty(FExactDateTime, v); }
void TChartAxis::SetTitleSize(int v) { SetProperty(FTitleSize, v); }

bool TChartAxis::IsFormatStored() const {
  return FAxisValuesFormat != KivMsg_DefValueFormat;
}
bool TChartAxis::IsZPositionStored() const {
  if (IsDepth) return false;
  return FOtherSide ? FZPosition != 100 : FZPosition > 0.011;
}

void TChartAxis::Scroll(double offset, bool checkLimits) {
  bool apply = !checkLimits;
  if (checkLimits && FChart) {
    if (offset > 0)
      apply = FChart->AxisSeriesMinMax(this, false) > FMaximum;
    else if (offset < 0)
      apply = FChart->AxisSeriesMinMax(this, true) < FMinimum;
  }
  if (!apply) return;
  FAutomatic = FAutomaticMinimum = FAutomaticMaximum = false;
  FMinimum += offset;
  FMaximum += offset;
  Changed();
}

bool TChartAxis::IsDateTime() {
  return FChart && FChart->AxisSeriesDateTime(this);
}

bool TChartAxis::IsCustom() const {
  if (!FChart) return Collection() != nullptr;
  for (int i = 0; i < FChart->AxisCount(); ++i)
    if (FChart->AxisAt(i) == this) return i > 5;
  return false;
}

// ---------------------------------------------------------------- properties table

KIV_PROPERTIES(TChartAxis) {
  return {
      PropBool("Automatic", &Self::Automatic, &Self::SetAutomatic, true),
      PropBool("AutomaticMaximum", &Self::AutomaticMaximum, &Self::SetAutomaticMaximum, true),
      PropBool("AutomaticMinimum", &Self::AutomaticMinimum, &Self::SetAutomaticMinimum, true),
      PropObject("Axis", &Self::Axis, &Self::SetAxis),
      PropStr("AxisValuesFormat", &Self::AxisValuesFormatUtf8, &Self::SetAxisValuesFormatUtf8)
          .Default(KivEnglishTexts()[KivMsgIndex::KivMsg_DefValueFormat].toStdString())
          .Stored(&Self::IsFormatStored),
      PropStr("DateTimeFormat", &Self::DateTimeFormatUtf8, &Self::SetDateTimeFormatUtf8),
      PropBool("ExactDateTime", &Self::ExactDateTime, &Self::SetExactDateTime, true),
      PropObject("Grid", &Self::Grid, &Self::SetGrid),
      PropBool("GridCentered", &Self::GridCentered, &Self::SetGridCentered, false),
      PropFloat("Increment", &Self::Increment, &Self::SetDesiredIncrement, 0),
      PropBool("Inverted", &Self::Inverted, &Self::SetInverted, false),
      PropBool("Horizontal", &Self::Horizontal, &Self::SetHorizontal, false).NoDefault()
          .Stored(&Self::IsPosStored),
      PropBool("OtherSide", &Self::OtherSide, &Self::SetOtherSide, false).NoDefault().Stored(&Self::IsPosStored),
      PropBool("Labels", &Self::GetLabels, &Self::SetLabels, true),
      PropObject("LabelsFont", &Self::LabelsFont, &Self::SetLabelsFont),
      PropEnum("LabelsAlign", &Self::LabelsAlign, &Self::SetLabelsAlign, AxisLabelAlignInfo, alDefault),
      PropBool("LabelsAlternate", &Self::LabelsAlternate, &Self::SetLabelsAlternate, false),
      PropInt("LabelsAngle", &Self::LabelsAngle, &Self::SetLabelsAngle, 0),
      PropBool("LabelsExponent", &Self::LabelsExponent, &Self::SetLabelsExponent, false),
      PropBool("LabelsMultiLine", &Self::LabelsMultiLine, &Self::SetLabelsMultiLine, false),
      PropBool("LabelsOnAxis", &Self::LabelsOnAxis, &Self::SetLabelsOnAxis, true),
      PropInt("LabelsSeparation", &Self::LabelsSeparation, &Self::SetLabelsSeparation, 10),
      PropInt("LabelsSize", &Self::LabelsSize, &Self::SetLabelsSize, 0),
      PropEnum("LabelStyle", &Self::LabelStyle, &Self::SetLabelStyle, AxisLabelStyleInfo, talAuto),
      PropBool("Logarithmic", &Self::Logarithmic, &Self::SetLogarithmic, false),
      PropFloat("LogarithmicBase", &Self::LogarithmicBase, &Self::SetLogarithmicBase, 10)
          .NoDefault()
          .Stored(&Self::IsLogBaseStored),
      PropFloat("Maximum", &Self::Maximum, &Self::SetMaximum).NoDefault().Stored(&Self::IsMaximumStored),
      PropInt("MaximumOffset", &Self::MaximumOffset, &Self::SetMaximumOffset, 0),
      PropBool("MaximumRound", &Self::MaximumRound, &Self::SetMaximumRound, false),
      PropFloat("Minimum", &Self::Minimum, &Self::SetMinimum).NoDefault().Stored(&Self::IsMinimumStored),
      PropInt("MinimumOffset", &Self::MinimumOffset, &Self::SetMinimumOffset, 0),
      PropBool("MinimumRound", &Self::MinimumRound, &Self::SetMinimumRound, false),
      PropObject("MinorGrid", &Self::MinorGrid, &Self::SetMinorGrid),
      PropInt("MinorTickCount", &Self::MinorTickCount, &Self::SetMinorTickCount, 3),
      PropInt("MinorTickLength", &Self::MinorTickLength, &Self::SetMinorTickLength, 2),
      PropObject("MinorTicks", &Self::MinorTicks, &Self::SetMinorTicks),
      PropFloat("StartPosition", &Self::StartPosition, &Self::SetStartPosition, 0),
      PropFloat("EndPosition", &Self::EndPosition, &Self::SetEndPosition, 100),
      PropFloat("PositionPercent", &Self::PositionPercent, &Self::SetPositionPercent, 0),
      PropEnum("PositionUnits", &Self::PositionUnits, &Self::SetPosUnits, KivUnitsInfo, muPercent),
      PropBool("RoundFirstLabel", &Self::RoundFirstLabel, &Self::SetRoundFirstLabel, true),
      PropInt("TickInnerLength", &Self::TickInnerLength, &Self::SetTickInnerLength, 0),
      PropInt("TickLength", &Self::TickLength, &Self::SetTickLength, 4),
      PropBool("TickOnLabelsOnly", &Self::TickOnLabelsOnly, &Self::SetTickOnLabelsOnly, true),
      PropObject("Ticks", &Self::Ticks, &Self::SetTicks),
      PropObject("TicksInner", &Self::TicksInner, &Self::SetTicksInner),
      PropObject("Title", &Self::Title, &Self::SetTitle),
      PropInt("TitleSize", &Self::TitleSize, &Self::SetTitleSize, 0),
      PropBool("Visible", &Self::Visible, &Self::SetVisible, true),
      PropFloat("ZPosition", &Self::ZPosition, &Self::SetZPosition).NoDefault().Stored(&Self::IsZPositionStored),
      PropMethod("OnDrawLabel", &Self::OnDrawLabel),
  };
}

KIV_IMPLEMENT(TChartDepthAxis)

// ---------------------------------------------------------------- range

void TChartAxis::SetCalcPosValue() {
  FMap.Horizontal = FHorizontal;
  FMap.Inverted = FInverted;
  FMap.Kind = IsDepth ? TAxisMap::mkDepth : FLogarithmic ? TAxisMap::mkLogarithmic : TAxisMap::mkLinear;
  FMap.Fast = FChart && FChart->AxisFastCalc();
  FMap.Recalc();
}

void TChartAxis::CalcMinMax(double& min, double& max) {
  if (!FChart) return;
  if (FAutomatic || FAutomaticMaximum) max = FChart->AxisSeriesMinMax(this, false);
  if (FAutomatic || FAutomaticMinimum) min = FChart->AxisSeriesMinMax(this, true);
}

void TChartAxis::AdjustMaxMin() {
  CalcMinMax(FMinimum, FMaximum);
  WorkMaximum = FMaximum;
  WorkMinimum = FMinimum;
  InternalCalcRange();
  CalcRoundScales();
}

void TChartAxis::InternalCalcRange() {
  SetCalcPosValue();
  FMap.Minimum = WorkMinimum;
  FMap.Maximum = WorkMaximum;
  FMap.Recalc();
  DepthPos = CalcZPos();
}

void TChartAxis::CalcRoundScales() {
  if (FMap.LengthPixels == 0 || FMap.RangeIsZero) return;
  double i = 0;
  bool applied = false;
  if (FMaximumRound && (FAutomatic || FAutomaticMaximum)) {
    i = CalcIncrement();
    if (i != 0) {
      WorkMaximum = i * std::ceil(WorkMaximum / i);
      applied = true;
    }
  }
  if (FMinimumRound && (FAutomatic || FAutomaticMinimum)) {
    if (i == 0) i = CalcIncrement();
    if (i != 0) {
      WorkMinimum = i * std::floor(WorkMinimum / i);
      applied = true;
    }
  }
  if (applied) InternalCalcRange();
}

void TChartAxis::AdjustMaxMinRect(const TRect& margins) {
  const int first = FHorizontal ? margins.Left : margins.Top;
  const int second = FHorizontal ? margins.Right : margins.Bottom;
  const int start = FMap.StartPixel, end = FMap.EndPixel;
  FMap.StartPixel = KivDrawnPosition(int64_t(start) + first);
  FMap.EndPixel = KivDrawnPosition(int64_t(end) - second);
  FMap.Recalc();
  const double a = CalcPosPoint(start), b = CalcPosPoint(end);
  InternalCalcPositions();
  WorkMinimum = std::min(a, b);
  WorkMaximum = std::max(a, b);
  InternalCalcRange();
}

// ---------------------------------------------------------------- positions

void TChartAxis::InternalCalcPositions() {
  int o, l;
  if (IsDepth) {
    o = 0;
    l = Panel() ? Panel()->Depth3D : 0;
  } else {
    const TRect r = FChart ? FChart->AxisChartRect() : TRect{};
    o = FHorizontal ? r.Left : r.Top;
    l = FHorizontal ? r.Right - r.Left : r.Bottom - r.Top;
  }
  FMap.StartPixel = o + int(std::nearbyint(l * 0.01 * FStartPosition));
  FMap.EndPixel = o + int(std::nearbyint(l * 0.01 * FEndPosition));
  RecalcSizeCenter();
}

void TChartAxis::RecalcSizeCenter() {
  FMap.Recalc();
  InternalCalcRange();
}

int TChartAxis::CalcZPos() {
  if (IsDepth) {
    const TRect r = FChart ? FChart->AxisChartRect() : TRect{};
    return int(std::nearbyint(FZPosition * (r.Bottom - r.Top) * 0.01));
  }
  const int depth = Panel() ? Panel()->Depth3D : 0;
  return int(std::nearbyint(FZPosition * depth * 0.01));
}

int TChartAxis::DepthAxisPos() {
  const TRect r = FChart ? FChart->AxisChartRect() : FContext.ChartRect;
  return FOtherSide ? r.Bottom - CalcZPos() : r.Top + CalcZPos();
}

int TChartAxis::GetRectangleEdge(const TRect& r) const {
  if (FOtherSide) return FHorizontal ? r.Top : r.Right;
  return FHorizontal ? r.Bottom : r.Left;
}

int TChartAxis::ApplyPosition(int pos, const TRect& r) const {
  if (FPositionPercent == 0) return pos;
  int d = FPositionUnits == muPixels
              ? int(std::nearbyint(FPositionPercent))
              : int(std::nearbyint(FPositionPercent * 0.01 * (FHorizontal ? r.Bottom - r.Top : r.Right - r.Left)));
  if (FOtherSide) d = -d;
  return FHorizontal ? pos - d : pos + d;
}

int TChartAxis::InflateAxisPos(int pos, int size) const {
  // Outward: down for bottom axes, right for right-side axes.
  const bool positive = FHorizontal ? !FOtherSide : FOtherSide;
  return positive ? pos + size : pos - size;
}

void TChartAxis::InflateAxisRect(TRect& r, int size) const {
  if (FHorizontal) {
    if (FOtherSide)
      r.Top += size;
    else
      r.Bottom -= size;
  } else if (FOtherSide)
    r.Right -= size;
  else
    r.Left += size;
}

int TChartAxis::SizeTickAxis() const {
  int s = FAxis->Visible() ? FAxis->Width() + 1 : 0;
  if (FTicks->Visible()) s += FTickLength;
  if (FMinorTicks->Visible()) s = std::max(s, FMinorTickLength);
  return s;
}

int TChartAxis::SizeLabels() {
  const int s = InternalCalcSize(LabelsFont(), FLabelsAngle, FLabelsSize, QString());
  return FLabelsAlternate ? 2 * s : s;
}

int TChartAxis::InternalCalcSize(TKivFont* font, int angle, int fixedSize, const QString& text) {
  if (fixedSize != 0) return fixedSize;
  TCanvas3D* c = Canvas();
  if (!c) return 0;
  c->AssignFont(font);
  const bool along = FHorizontal ? (angle == 0 || angle == 180) : (angle == 90 || angle == 270);
  if (along) return c->GetFontHeight();
  if (text.isEmpty()) return MaxLabelsWidth();
  return c->TextWidth(text);
}

void TChartAxis::CalcRect(TRect& r, bool inflate) {
  IsDateTimeAxis = IsDateTime();
  if (!inflate) {
    AxisLinePos = ApplyPosition(GetRectangleEdge(r), r);
    LabelsPos = InflateAxisPos(AxisLinePos, SizeTickAxis());
    TitlePos = InflateAxisPos(LabelsPos, SizeLabels());
    return;
  }
  if (IsDepth)
    TitlePos = FOtherSide ? r.Right : r.Left;
  else if (FTitle->Visible() && !FTitle->Caption().isEmpty()) {
    InflateAxisRect(r, InternalCalcSize(FTitle->Font(), FTitle->Angle(), FTitleSize, FTitle->Caption()));
    TitlePos = GetRectangleEdge(r);
  }
  if (Labels()) {
    int size = SizeLabels();
    if (FChart && FChart->AxisHasCalcPosLabels()) size = FChart->AxisCalcPosLabels(this, size);
    InflateAxisRect(r, size);
    LabelsPos = GetRectangleEdge(r);
  }
  const int w = (FChart ? FChart->AxisWallSize(this) : 0) + SizeTickAxis();
  if (w > 0) InflateAxisRect(r, w);
  TitlePos = ApplyPosition(TitlePos, r);
  LabelsPos = ApplyPosition(LabelsPos, r);
}

// ---------------------------------------------------------------- label sizes and increment

int AxisMultiLineTextWidth(TKivCanvas* canvas, const QString& text, int& numLines) {
  // Most labels are one line: measured without splitting.
  if (!text.contains(QChar(KivLineSeparator))) {
    numLines = 1;
    return canvas->TextWidth(text);
  }
  const QStringList lines = text.split(QChar(KivLineSeparator));
  // A trailing separator does not start a line of its own.
  numLines = int(lines.size());
  if (numLines > 1 && lines.back().isEmpty()) --numLines;
  int w = 0;
  for (int i = 0; i < numLines; ++i) w = std::max(w, canvas->TextWidth(lines[i]));
  return w;
}

int TChartAxis::InternalLabelSize(double value, bool width) {
  TCanvas3D* c = Canvas();
  if (!c) return 0;
  int lines = 1;
  int size = AxisMultiLineTextWidth(c, LabelValue(value), lines);
  const bool across = width ? (FLabelsAngle == 90 || FLabelsAngle == 270) : (FLabelsAngle == 0 || FLabelsAngle == 180);
  if (across) size = c->GetFontHeight() * lines;
  return size;
}

bool TChartAxis::TLabelLayoutKey::operator==(const TLabelLayoutKey& o) const {
  return Canvas == o.Canvas && Minimum == o.Minimum && Maximum == o.Maximum && Range == o.Range &&
         Increment == o.Increment && LogarithmicBase == o.LogarithmicBase && Length == o.Length &&
         Separation == o.Separation && Angle == o.Angle && FewestPoints == o.FewestPoints && DateTime == o.DateTime &&
         ExactDateTime == o.ExactDateTime && RoundFirstLabel == o.RoundFirstLabel && Alternate == o.Alternate &&
         Logarithmic == o.Logarithmic && Horizontal == o.Horizontal && MultiLine == o.MultiLine &&
         Settings == o.Settings && FontHeight == o.FontHeight && FontPitch == o.FontPitch &&
         FontStyle == o.FontStyle && CharSpacing == o.CharSpacing && ShadowWidth == o.ShadowWidth &&
         LineHeight == o.LineHeight && ValuesFormat == o.ValuesFormat && DateTimeFormat == o.DateTimeFormat &&
         FontName == o.FontName;
}

bool TChartAxis::LabelLayoutKey(TLabelLayoutKey& k) {
  TCanvas3D* c = Canvas();
  if (!c || !FItems->Auto || (FChart && FChart->AxisHasLabelEvent())) return false;
  k.Canvas = c;
  k.Minimum = WorkMinimum;
  k.Maximum = WorkMaximum;
  k.Range = FMap.Range;
  k.Increment = FIncrement;
  k.LogarithmicBase = FLogarithmicBase;
  k.Length = FMap.LengthPixels;
  k.Separation = FLabelsSeparation;
  k.Angle = FLabelsAngle;
  k.FewestPoints = FChart ? FChart->AxisSeriesFewestPoints(this) : -1;
  k.DateTime = IsDateTimeAxis;
  k.ExactDateTime = FExactDateTime;
  k.RoundFirstLabel = FRoundFirstLabel;
  k.Alternate = FLabelsAlternate;
  k.Logarithmic = FLogarithmic;
  k.Horizontal = FHorizontal;
  k.MultiLine = FLabelsMultiLine;
  k.Settings = FormatSettingsGeneration();
  k.ValuesFormat = FAxisValuesFormat;
  k.DateTimeFormat = FDateTimeFormat;
  const TFont* f = c->Font();
  k.FontName = f->Name();
  k.FontHeight = f->Height();
  k.FontPitch = int(f->Pitch());
  k.FontStyle = int(f->Style());
  k.CharSpacing = c->GetCharExtra();
  k.ShadowWidth = c->TextWidth(QString());
  k.LineHeight = c->GetFontHeight();
  return true;
}

TChartAxis::TLabelLayout* TChartAxis::FindLayout(const TLabelLayoutKey& key) {
  for (TLabelLayout& l : FLayouts)
    if (l.Valid && l.Key == key) return &l;
  return nullptr;
}

TChartAxis::TLabelLayout& TChartAxis::UseLayout(TLabelLayoutKey&& key) {
  if (FLayouts[0].Valid && FLayouts[0].Key == key) return FLayouts[0];
  if (!(FLayouts[1].Valid && FLayouts[1].Key == key)) {
    FLayouts[1] = {};
    FLayouts[1].Valid = true;
    FLayouts[1].Key = std::move(key);
  }
  std::swap(FLayouts[0], FLayouts[1]);
  return FLayouts[0];
}

template <class T>
T TChartAxis::KeptInLayout(bool TLabelLayout::*has, T TLabelLayout::*value, T (TChartAxis::*compute)()) {
  TLabelLayoutKey key;
  if (!LabelLayoutKey(key)) return (this->*compute)();
  if (const TLabelLayout* l = FindLayout(key); l && l->*has) return l->*value;
  const T v = (this->*compute)();
  TLabelLayout& l = UseLayout(std::move(key));
  l.*value = v;
  l.*has = true;
  return v;
}

int TChartAxis::MaxLabelsWidth() {
  TCanvas3D* c = Canvas();
  if (!c) return 0;
  if (!FItems->Auto) {
    int w = 0;
    for (int i = 0; i < FItems->Count(); ++i) {
      TAxisItem* it = FItems->Item(i);
      c->AssignFont(it->Font());
      int lines;
      w = std::max(w, AxisMultiLineTextWidth(c, it->Text().isEmpty() ? LabelValue(it->Value()) : it->Text(), lines));
    }
    return w;
  }
  switch (CalcLabelStyle()) {
    case talValue:
      return KeptInLayout(&TLabelLayout::HasWidth, &TLabelLayout::Width, &TChartAxis::ComputeMaxValueLabelsWidth);
    case talMark:
      return FChart ? FChart->AxisMaxMarkWidth() : 0;
    case talText:
      return FChart ? FChart->AxisMaxTextWidth() : 0;
    default:
      return 0;
  }
}

int TChartAxis::ComputeMaxValueLabelsWidth() {
  TCanvas3D* c = Canvas();
  auto quiet = sysutils::ScopedAssign(FNoLabelEvent, true);
  const double i = CalcIncrement();
  double low = WorkMinimum, high = WorkMaximum;
  if (((IsDateTimeAxis && FExactDateTime) || FRoundFirstLabel) && i != 0) {
    low = std::trunc(low / i) * i;
    high = std::trunc(high / i) * i;
  }
  // The text widths themselves: a turned label needs its length across the axis.
  auto width = [&](double v) {
    int lines;
    return AxisMultiLineTextWidth(c, LabelValue(v), lines);
  };
  int w = 0;
  if (i != 0 && std::isfinite((high - low) / i)) {
    // Counted in steps: far from zero a step below the value's precision would leave
    // v where it is. No more labels than an axis draws; the last one is measured all the same.
    const double steps = std::floor((high - low) / i);
    const int walked = steps > KivMaxAxisLabels ? KivMaxAxisLabels : steps < 0 ? -1 : int(steps);
    for (int k = 0; k <= walked; ++k) w = std::max(w, width(high - k * i));
    if (walked < steps) w = std::max(w, width(low));
  } else
    w = std::max(width(high), width(low));
  return w + c->TextWidth(" ");
}

TAxisScale TChartAxis::Scale() {
  TAxisScale s;
  s.Minimum = WorkMinimum;
  s.Maximum = WorkMaximum;
  s.Increment = FIncrement;
  s.Logarithmic = FLogarithmic;
  s.LogarithmicBase = FLogarithmicBase;
  s.LabelsSeparation = FLabelsSeparation;
  s.DateTime = IsDateTimeAxis;
  s.FewestSeriesPoints = FChart ? FChart->AxisSeriesFewestPoints(this) : -1;
  return s;
}

double TChartAxis::CalcLabelsIncrement(int maxLabels) {
  return ::CalcLabelsIncrement(Scale(), maxLabels);
}

double TChartAxis::CalcXYIncrement(int labelSize) {
  return CalcLabelsIncrement(MaxLabelsFitting(FMap.LengthPixels, labelSize, FLabelsSeparation));
}

double TChartAxis::CalcIncrement() {
  return KeptInLayout(&TLabelLayout::HasIncrement, &TLabelLayout::Increment, &TChartAxis::ComputeIncrement);
}

double TChartAxis::ComputeIncrement() {
  auto compute = [this] {
    double mn = WorkMinimum, mx = WorkMaximum;
    if (FRoundFirstLabel && FIncrement != 0) {
      mn = std::nearbyint(WorkMinimum / FIncrement) * FIncrement;
      mx = std::trunc(WorkMaximum / FIncrement) * FIncrement;
    }
    double mid = (mn + mx) * 0.5;
    for (int n = 0; mid != 0 && mid == std::trunc(mid) && std::isfinite(mid) && n < 2100; ++n) mid *= 0.5;
    auto size = [this](double v) { return InternalLabelSize(v, FHorizontal); };
    int s = std::max({size(mn), size(mid), size(mx)});
    if (FIncrement != 0) s = std::max({s, size(mx - FIncrement), size(mn + FIncrement)});
    return CalcXYIncrement(s);
  };
  double r = compute();
  if (!FLabelsAlternate && FIncrement == 0 && r >= 2) {
    // Automatic steps from 2 on are whole steps computed as if starting from 1.
    auto keep = sysutils::ScopedAssign(FIncrement, 1.0);
    r = compute();
  }
  if (FLabelsAlternate) r = FLogarithmic ? r / FLogarithmicBase : r / 2;
  return r;
}

void TChartAxis::IncDecDateTime(bool up, double& value, double amount, TDateTimeStep step) {
  AxisIncDecDateTime(FExactDateTime && IsDateTimeAxis, up, value, step, amount);
}
