// Series marks: texts, placement, anti-overlap, hit test, drawing and the "Items" stream.
#include "KiEngineMarks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "KiEngineAxis.h"
#include "KiEnginePanel.h"
#include "KivConst.h"
#include "KivHTML.h"
#include "StringList.h"
#include "SysUtils.h"
#include "KivDrawLimits.h"

const TEnumInfo SeriesMarksStyleInfo("TSeriesMarksStyle",
                                     {"smsValue", "smsPercent", "smsLabel", "smsLabelPercent", "smsLabelValue",
                                      "smsLegend", "smsPercentTotal", "smsLabelPercentTotal", "smsXValue", "smsXY",
                                      "smsSeriesTitle", "smsPointIndex", "smsPercentRelative"});
const TEnumInfo AlignmentInfo("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
const TEnumInfo MarginUnitsInfo("TMarginUnits", {"maPercentFont", "maPercentSize", "maPixels"});

namespace {

constexpr TColor kInfoBackground = static_cast<TColor>(0x80000018);
constexpr int kTextAlignLeft = 0, kTextAlignRight = 2, kTextAlignCenter = 6;

void PutInt32(uint8_t* p, int32_t v) {
  std::memcpy(p, &v, 4);
}
int32_t GetInt32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

QString FormatValue(const QString& picture, double value) {
  return QString::fromStdString(FormatFloat(picture.toStdString(), value));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TSeriesMarkPosition

void TSeriesMarkPosition::WriteRecord(uint8_t out[kStreamSize]) const {
  PutInt32(out + 0, ArrowStart.x);
  PutInt32(out + 4, ArrowStart.y);
  out[8] = KeepArrowStart ? 1 : 0;
  PutInt32(out + 9, ArrowEnd.x);
  PutInt32(out + 13, ArrowEnd.y);
  out[17] = IsCustom ? 1 : 0;
  PutInt32(out + 18, BoxHeight);
  PutInt32(out + 22, BoxTopLeft.x);
  PutInt32(out + 26, BoxTopLeft.y);
  PutInt32(out + 30, BoxWidth);
}

void TSeriesMarkPosition::ReadRecord(const uint8_t in[kStreamSize]) {
  ArrowStart = TPoint{GetInt32(in + 0), GetInt32(in + 4)};
  KeepArrowStart = in[8] != 0;
  ArrowEnd = TPoint{GetInt32(in + 9), GetInt32(in + 13)};
  IsCustom = in[17] != 0;
  BoxHeight = GetInt32(in + 18);
  BoxTopLeft = TPoint{GetInt32(in + 22), GetInt32(in + 26)};
  BoxWidth = GetInt32(in + 30);
}

// ---------------------------------------------------------------------------------------------
// TSeriesMarksPositions

TSeriesMarkPosition* TSeriesMarksPositions::Get(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FItems[static_cast<size_t>(index)].get();
}

void TSeriesMarksPositions::Store(int index, const TSeriesMarkPosition& position) {
  if (index < 0) return;
  if (index >= Count()) FItems.resize(static_cast<size_t>(index) + 1);
  auto& slot = FItems[static_cast<size_t>(index)];
  if (!slot) slot = std::make_unique<TSeriesMarkPosition>();
  slot->Assign(position);
}

void TSeriesMarksPositions::Put(int index, const TSeriesMarkPosition& position) {
  Store(index, position);
  if (TSeriesMarkPosition* p = Get(index)) p->IsCustom = true;
}

void TSeriesMarksPositions::Append(std::unique_ptr<TSeriesMarkPosition> position) {
  FItems.push_back(std::move(position));
}

void TSeriesMarksPositions::Automatic(int index) {
  if (TSeriesMarkPosition* p = Get(index)) p->IsCustom = false;
}

bool TSeriesMarksPositions::ExistCustom() const {
  return std::any_of(FItems.begin(), FItems.end(), [](const auto& p) { return p && p->IsCustom; });
}

void TSeriesMarksPositions::Delete(int index) {
  if (index >= 0 && index < Count()) FItems.erase(FItems.begin() + index);
}

void TSeriesMarksPositions::DeleteRange(int start, int count) {
  const int first = std::clamp(start, 0, Count());
  const int last = std::clamp(start + count, first, Count());
  FItems.erase(FItems.begin() + first, FItems.begin() + last);
}

void TSeriesMarksPositions::Exchange(int a, int b) {
  const int needed = std::max(a, b) + 1;
  if (needed > Count()) FItems.resize(static_cast<size_t>(needed));
  std::swap(FItems[static_cast<size_t>(a)], FItems[static_cast<size_t>(b)]);
}

void TSeriesMarksPositions::MoveTo(TSeriesMarkPosition& position, int x, int y) {
  position.ArrowEnd = TPoint{x, y};
  position.ArrowStart = TPoint{x, y};
  position.BoxTopLeft = TPoint{x - position.BoxWidth / 2, y - position.BoxHeight + 1};
  if (FOwner != nullptr) {
    TRect& s = FOwner->SymbolRect;
    const int w = s.Right - s.Left, h = s.Bottom - s.Top;
    s = TRect{position.BoxTopLeft.x + 2, position.BoxTopLeft.y + 2, position.BoxTopLeft.x + 2 + w,
              position.BoxTopLeft.y + 2 + h};
  }
}

// ---------------------------------------------------------------------------------------------
// TMargins

KIV_PROPERTIES(TMargins) {
  return {
      PropInt("Left", &Self::Left, &Self::SetLeft).NoDefault().Stored(&Self::IsLeftStored),
      PropInt("Top", &Self::Top, &Self::SetTop, 5),
      PropInt("Right", &Self::Right, &Self::SetRight).NoDefault().Stored(&Self::IsRightStored),
      PropInt("Bottom", &Self::Bottom, &Self::SetBottom, 5),
      PropEnum("Units", &Self::Units, &Self::SetUnits, MarginUnitsInfo, maPercentFont),
  };
}

TMargins::TMargins(TKivCustomShapeBrushPen* owner, int defaultLeftRight)
    : FOwner(owner), FDefaultLeftRight(defaultLeftRight), FLeft(defaultLeftRight), FRight(defaultLeftRight) {}

void TMargins::Changed() {
  if (FOwner != nullptr) FOwner->Repaint();
}

KIV_CHANGE_SETTER(TMargins, SetLeft, int, FLeft, Changed)
KIV_CHANGE_SETTER(TMargins, SetTop, int, FTop, Changed)
KIV_CHANGE_SETTER(TMargins, SetRight, int, FRight, Changed)
KIV_CHANGE_SETTER(TMargins, SetBottom, int, FBottom, Changed)
KIV_CHANGE_SETTER(TMargins, SetUnits, TMarginUnits, FUnits, Changed)

void TMargins::Calculate(int width, int height, int fontHeight) {
  // A margin from a file may be any integer: as drawn it stays within a picture, so that the box
  // it widens neither overflows nor asks for gigabytes.
  const auto round = KivDrawnPixels;
  switch (FUnits) {
    case maPercentFont: {
      // margin × 0.02 × font height, as margin × font height ÷ 50: the product is exact and so
      // is a half after one division, where 75 × 0.02 × 7 lands a hair above 10.5 and rounds
      // away from the even neighbour.
      const auto percentOfFont = [&](int margin) { return round(double(int64_t(margin) * fontHeight) / 50); };
      FSizeLeft = percentOfFont(FLeft);
      FSizeTop = percentOfFont(FTop);
      FSizeRight = percentOfFont(FRight);
      FSizeBottom = percentOfFont(FBottom);
      break;
    }
    case maPercentSize:
      FSizeLeft = round(FLeft * 0.01 * width);
      FSizeRight = round(FRight * 0.01 * width);
      FSizeTop = round(FTop * 0.01 * height);
      FSizeBottom = round(FBottom * 0.01 * height);
      break;
    case maPixels:
      FSizeLeft = KivDrawnPosition(FLeft);
      FSizeTop = KivDrawnPosition(FTop);
      FSizeRight = KivDrawnPosition(FRight);
      FSizeBottom = KivDrawnPosition(FBottom);
      break;
  }
}

void TMargins::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TMargins*>(source)) {
    FLeft = other->FLeft;
    FTop = other->FTop;
    FRight = other->FRight;
    FBottom = other->FBottom;
    FUnits = other->FUnits;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}

// ---------------------------------------------------------------------------------------------
// Items, symbol, gradient

KIV_PROPERTIES(TMarksItem) {
  return {
      PropEnum("Bevel", &Self::Bevel, &Self::SetBevel, BevelCutInfo, bvNone),
      PropInt("BevelWidth", &Self::BevelWidth, &Self::SetBevelWidth, 2),
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropColor("Color", &Self::Color, &Self::SetColor, kInfoBackground),
      PropObject("Font", &Self::Font, &Self::SetFont),
      PropObject("Frame", &Self::Pen, &Self::SetPen),
      PropObject("Gradient", &Self::GetGradient, &Self::SetGradient).Stored([](TPersistent* o) {
        return static_cast<Self*>(o)->GradientIfAny() != nullptr;
      }),
      PropObject("Shadow", &Self::Shadow, &Self::SetShadow),
      PropEnum("ShapeStyle", &Self::ShapeStyle, &Self::SetShapeStyle, ChartObjectShapeStyleInfo, fosRectangle),
      PropObject("Text", &Self::Text, &Self::SetText),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropBool("Transparent", &Self::Transparent, &Self::SetTransparent, false),
      PropBool("Visible", &Self::Visible, &Self::SetVisible, true),
  };
}

TMarksItem::TMarksItem(TCustomKivPanel* panel) : TKivCustomShape(panel) {
  SetColor(kInfoBackground);
  Shadow()->InitValues(clGray, 3);
  FText = std::make_unique<TStringList>();
}

void TMarksItem::SetText(const TStringList* v) {
  FText->Assign(v);
  Repaint();
}

void TMarksItem::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TMarksItem*>(source)) FText->Assign(other->FText.get());
  TKivCustomShape::Assign(source);
}

TMarksItem* TMarksItems::Get(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FItems[static_cast<size_t>(index)].get();
}

TMarksItem* TMarksItems::Item(int index) {
  if (index < 0) return nullptr;
  if (index >= Count()) FItems.resize(static_cast<size_t>(index) + 1);
  auto& slot = FItems[static_cast<size_t>(index)];
  if (!slot) slot = std::make_unique<TMarksItem>(FOwner != nullptr ? FOwner->Parent() : nullptr);
  return slot.get();
}

void TMarksItems::Delete(int index) {
  if (index >= 0 && index < Count()) FItems.erase(FItems.begin() + index);
}

void TMarksItems::Clear() {
  FItems.clear();
}

KIV_IMPLEMENT(TSeriesMarksSymbol)

TSeriesMarksSymbol::TSeriesMarksSymbol(TCustomKivPanel* panel) : TKivCustomShape(panel) {
  FVisible = false;
  Shadow()->InitValues(clBlack, 1);
}

KIV_PROPERTIES(TSeriesMarksGradient) {
  return {
      PropRedeclare("Direction").Default(int64_t{gdRightLeft}),
      PropRedeclare("EndColor").Default(int64_t{clWhite}),
      PropRedeclare("StartColor").Default(int64_t{clSilver}),
  };
}

TSeriesMarksGradient::TSeriesMarksGradient(TNotifyCallback onChange) : TKivGradient(std::move(onChange)) {
  SetDirection(gdRightLeft);
  SetStartColor(clSilver);
  SetEndColor(clWhite);
}

// ---------------------------------------------------------------------------------------------
// TSeriesMarks

KIV_PROPERTIES(TSeriesMarks) {
  return {
      PropObject("Arrow", &Self::Arrow, &Self::SetArrow),
      PropInt("ArrowLength", &Self::ArrowLength, &Self::SetArrowLength).NotStored(),
      PropInt("Angle", &Self::Angle, &Self::SetAngle, 0),
      PropColor("BackColor", &Self::BackColor, &Self::SetBackColor, kInfoBackground),
      PropEnum("Bevel", &Self::Bevel, &Self::SetBevel, BevelCutInfo, bvNone),
      PropInt("BevelWidth", &Self::BevelWidth, &Self::SetBevelWidth, 2),
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropObject("Callout", &Self::GetCallout, &Self::SetCallout).Stored([](TPersistent* o) {
        return static_cast<Self*>(o)->CalloutIfAny() != nullptr;
      }),
      PropBool("Clip", &Self::Clip, &Self::SetClip, false),
      // The same fill as BackColor, which is the one stored.
      PropRedeclare("Color").Default(int64_t{kInfoBackground}).NotStored(),
      PropInt("DrawEvery", &Self::DrawEvery, &Self::SetDrawEvery, 1),
      PropObject("Font", &Self::Font, &Self::SetFont),
      PropObject("Frame", &Self::Pen, &Self::SetPen),
      PropObject("Gradient", &Self::GetGradient, &Self::SetGradient).Stored([](TPersistent* o) {
        return static_cast<Self*>(o)->GradientIfAny() != nullptr;
      }),
      PropObject("Margins", &Self::Margins, &Self::SetMargins),
      PropBool("MultiLine", &Self::MultiLine, &Self::SetMultiLine, false),
      PropRedeclare("Picture"),
      PropRedeclare("RoundSize"),
      PropObject("Shadow", &Self::Shadow, &Self::SetShadow),
      PropEnum("ShapeStyle", &Self::ShapeStyle, &Self::SetShapeStyle, ChartObjectShapeStyleInfo, fosRectangle),
      PropEnum("Style", &Self::Style, &Self::SetStyle, SeriesMarksStyleInfo, smsLabel),
      PropObject("Symbol", &Self::GetSymbol, &Self::SetSymbol).Stored([](TPersistent* o) {
        return static_cast<Self*>(o)->SymbolIfAny() != nullptr;
      }),
      PropEnum("TextAlign", &Self::TextAlign, &Self::SetTextAlign, AlignmentInfo, taCenter),
      PropRedeclare("TextFormat"),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0),
      PropBool("Transparent", &Self::Transparent, &Self::SetTransparent, false)
          .NoDefault()
          .Stored(&Self::IsTransparentStored),
      PropBool("Visible", &Self::Visible, &Self::SetVisible, false),
  };
}

TSeriesMarks::TSeriesMarks(TChartSeries* series)
    : TKivCustomShape(series != nullptr ? series->ParentChart() : nullptr),
      FSeries(series),
      FPositions(this),
      FItems(this) {
  FVisible = false;
  SetColor(kInfoBackground);
  Shadow()->InitValues(clGray, 3);
  FMargins = std::make_unique<TMargins>(this, 20);
}

TSeriesMarks::~TSeriesMarks() {
  FItems.Clear();
  FPositions.Clear();
}

KIV_CHANGE_SETTER(TSeriesMarks, SetStyle, TSeriesMarksStyle, FMarkerStyle, Repaint)
KIV_CHANGE_SETTER(TSeriesMarks, SetDrawEvery, int, FDrawEvery, Repaint)
KIV_CHANGE_SETTER(TSeriesMarks, SetAngle, int, FAngle, Repaint)
KIV_CHANGE_SETTER(TSeriesMarks, SetClip, bool, FClip, Repaint)
KIV_CHANGE_SETTER(TSeriesMarks, SetMultiLine, bool, FMultiLine, Repaint)
KIV_CHANGE_SETTER(TSeriesMarks, SetTextAlign, TAlignment, FTextAlign, Repaint)

void TSeriesMarks::SetMargins(const TMargins* v) {
  FMargins->Assign(v);
}

TMarksCallout* TSeriesMarks::GetCallout() {
  if (!FCallout) {
    FCallout = std::make_unique<TMarksCallout>(FSeries);
    FCallout->SetParent(FParent);
  }
  return FCallout.get();
}

void TSeriesMarks::SetCallout(const TMarksCallout* v) {
  if (v == nullptr) {
    FCallout.reset();
    return;
  }
  GetCallout()->Assign(v);
}

TSeriesMarksSymbol* TSeriesMarks::GetSymbol() {
  if (!FSymbol) FSymbol = std::make_unique<TSeriesMarksSymbol>(FParent);
  return FSymbol.get();
}

void TSeriesMarks::SetSymbol(const TSeriesMarksSymbol* v) {
  if (v == nullptr) {
    FSymbol.reset();
    return;
  }
  GetSymbol()->Assign(v);
}

std::unique_ptr<TKivGradient> TSeriesMarks::CreateGradient() {
  return std::make_unique<TSeriesMarksGradient>();
}

TKivCustomShape* TSeriesMarks::MarkItem(int index) {
  if (TMarksItem* item = FItems.Get(index)) return item;
  return this;
}

void TSeriesMarks::ResetPositions() {
  for (int i = 0; i < FPositions.Count(); ++i) FPositions.Automatic(i);
  if (FSeries != nullptr) FSeries->Repaint();
}

void TSeriesMarks::Clear() {
  FPositions.Clear();
  if (!FItems.ILoadingCustom) FItems.Clear();
}

void TSeriesMarks::UsePosition(int index, TSeriesMarkPosition& position) {
  TSeriesMarkPosition* stored = FPositions.Get(index);
  if (stored == nullptr) {
    FPositions.Store(index, position);
    FPositions.Get(index)->IsCustom = false;
  } else if (!stored->IsCustom) {
    stored->Assign(position);
  } else {
    const TPoint arrowStart = position.ArrowStart;
    const bool keep = position.KeepArrowStart;
    position.Assign(*stored);
    if (keep) position.ArrowStart = arrowStart;
  }
}

void TSeriesMarks::ApplyArrowLength(TSeriesMarkPosition& position) {
  if (FCallout) FCallout->ApplyArrowLength(position);
}

namespace {
// The box of a position on screen, widened by the frame and the shadow. In a 3D view whose
// canvas writes no 3D text the box is drawn moved with its arrow end's projection: so here too.
TRect MarkBounds(TSeriesMarks* marks, const TSeriesMarkPosition& p) {
  TRect r = p.Bounds();
  TCustomKivPanel* panel = marks->Parent();
  if (panel != nullptr && panel->View3D() && panel->Canvas() != nullptr && !panel->Canvas()->GetSupports3DText()) {
    const TPoint q = panel->Canvas()->Calculate3DPosition(p.ArrowEnd, marks->ZPosition);
    const int dx = q.x - p.ArrowEnd.x, dy = q.y - p.ArrowEnd.y;
    r = TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
  }
  if (marks->Pen()->Visible()) {
    const int w = KivDrawnPosition(marks->Pen()->Width());
    r = TRect{KivSaturatedSum(r.Left, -w), KivSaturatedSum(r.Top, -w), KivSaturatedSum(r.Right, w),
              KivSaturatedSum(r.Bottom, w)};
  }
  if (marks->Shadow()->Visible()) {
    const int h = KivDrawnOffset(marks->Shadow()->HorizSize()), v = KivDrawnOffset(marks->Shadow()->VertSize());
    if (h > 0) r.Right += h; else r.Left += h;
    if (v > 0) r.Bottom += v; else r.Top += v;
  }
  return r;
}
}  // namespace

void TSeriesMarks::AntiOverlap(int first, int index, TSeriesMarkPosition& position) {
  const TRect mine = MarkBounds(this, position);
  for (int i = std::max(first, 0); i < index; ++i) {
    const TSeriesMarkPosition* other = FPositions.Get(i);
    if (other == nullptr) continue;
    const TRect theirs = MarkBounds(this, *other);
    const bool overlap = mine.Left < theirs.Right && theirs.Left < mine.Right && mine.Top < theirs.Bottom &&
                         theirs.Top < mine.Bottom;
    if (!overlap) continue;
    const int dy = mine.Top < theirs.Top ? -(mine.Bottom - theirs.Top) : theirs.Bottom - mine.Top;
    position.BoxTopLeft.y += dy;
    position.ArrowEnd.y += dy;
    if (position.HasBendPoint) position.BendPoint.y += dy;
  }
}

int TSeriesMarks::Clicked(int x, int y) {
  const int every = std::max(FDrawEvery, 1);
  TRect chart{0, 0, 0, 0};
  if (FSeries != nullptr && FSeries->ParentChart() != nullptr) chart = FSeries->ParentChart()->ChartRect();
  // In a 3D view the boxes were drawn moved with their arrow end's projection: hit them there.
  TCanvas3D* canvas = FParent != nullptr && FParent->View3D() ? FParent->Canvas() : nullptr;
  if (canvas != nullptr && canvas->GetSupports3DText()) canvas = nullptr;
  for (int i = FPositions.Count() - 1; i >= 0; --i) {
    if (i % every != 0) continue;
    const TSeriesMarkPosition* p = FPositions.Get(i);
    if (p == nullptr) continue;
    TRect r = p->Bounds();
    if (canvas != nullptr) {
      const TPoint q = canvas->Calculate3DPosition(p->ArrowEnd, ZPosition);
      const int dx = q.x - p->ArrowEnd.x, dy = q.y - p->ArrowEnd.y;
      r = TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
    }
    if (p->IsCustom) r = TRect{r.Left + chart.Left, r.Top + chart.Top, r.Right + chart.Left, r.Bottom + chart.Top};
    if (FAngle > 0) {
      TFourPoints corners;
      RectToFourPoints(r, FAngle % 360, corners);
      if (PointInPolygon(TPoint{x, y}, corners.data(), 3)) return i;
    } else if (x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom) {
      return i;
    }
  }
  return -1;
}

int TSeriesMarks::TextWidth(int index) {
  if (FSeries == nullptr || FSeries->ParentChart() == nullptr) return 0;
  TCanvas3D* canvas = FSeries->ParentChart()->Canvas();
  canvas->AssignFont(MarkItem(index)->Font());
  int lines = 0;
  return FSeries->ParentChart()->MultiLineTextWidth(FSeries->GetMarkText(index), lines);
}

void TSeriesMarks::SetParent(TCustomKivPanel* panel) {
  TKivCustomShape::SetParent(panel);
  if (FCallout) FCallout->SetParent(panel);
  if (FSymbol) FSymbol->SetParent(panel);
}

void TSeriesMarks::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TSeriesMarks*>(source)) {
    FAngle = other->FAngle;
    SetCallout(other->FCallout.get());
    FClip = other->FClip;
    FDrawEvery = other->FDrawEvery;
    FMarkerStyle = other->FMarkerStyle;
    FMargins->Assign(other->FMargins.get());
    FMultiLine = other->FMultiLine;
    SetSymbol(other->FSymbol.get());
    FTextAlign = other->FTextAlign;
    FItems.Clear();
    for (int i = 0; i < other->FItems.Count(); ++i)
      if (const TMarksItem* item = other->FItems.Get(i)) FItems.Item(i)->Assign(item);
  }
  TKivCustomShape::Assign(source);
}

void TSeriesMarks::DefineProperties(TFiler& filer) {
  TKivCustomShape::DefineProperties(filer);
  filer.DefineBinaryProperty(
      "Items", [this](TStream& s) { ReadItems(s); }, [this](TStream& s) { WriteItems(s); }, !FItems.Empty());
}

void TSeriesMarks::WriteItems(TStream& stream) {
  const int32_t count = FItems.Count();
  stream.WriteBuffer(&count, 4);
  TWriter writer(stream, 1024);
  for (int i = 0; i < count; ++i) {
    writer.WriteListBegin();
    if (TMarksItem* item = FItems.Get(i)) {
      const int64_t before = writer.Position();
      writer.WriteProperties(item);
      // An empty list reads back as a gap: an item of nothing but defaults says its colour, or
      // its point would take the marks' look after the next load.
      if (writer.Position() == before)
        if (const TPropInfo* color = GetPropInfo(item, "Color")) writer.WriteProperty(item, *color);
    }
    writer.WriteListEnd();
  }
}

void TSeriesMarks::ReadItems(TStream& stream) {
  int32_t count = 0;
  stream.ReadBuffer(&count, 4);
  FItems.Clear();
  TReader reader(stream, 1024);
  for (int i = 0; i < count; ++i) {
    reader.ReadListBegin();
    // An empty list stands for a point without an item (the writer pads the gaps so): an
    // item made for it would draw that point in an item's default look instead of the marks'
    // after every save and load.
    if (reader.EndOfList()) {
      reader.ReadListEnd();
      continue;
    }
    TMarksItem* item = FItems.Item(i);
    while (!reader.EndOfList()) reader.ReadProperty(item);
    reader.ReadListEnd();
  }
  FItems.ILoadingCustom = true;
}

// ---------------------------------------------------------------------------------------------
// TChartSeries: mark texts and drawing

void TChartSeries::SetMarks(const TSeriesMarks* value) {
  FMarks->Assign(value);
}

QString TChartSeries::MarkPercent(int index, bool addTotal) {
  const double total = FMandatory->GetTotalABS();
  const double p = total != 0 ? std::fabs(GetMarkValue(index)) * 100 / total : 100;
  const QString text = FormatValue(FPercentFormat, p);
  if (!addTotal) return text;
  const QString& format = FMarks->MultiLine() ? KivMsg_DefaultPercentOf2 : KivMsg_DefaultPercentOf;
  return KivFormatMessage(format, {text, FormatValue(FValueFormat, total)});
}

QString TChartSeries::GetMarkText(int index) {
  QString result;
  if (const TMarksItem* item = FMarks->Items().Get(index); item != nullptr && item->Text()->Count() > 0) {
    QStringList lines;
    for (int i = 0; i < item->Text()->Count(); ++i) lines << QString::fromStdString(item->Text()->Get(i));
    result = lines.join(QStringLiteral("\r\n"));
  } else {
    const QString joiner = FMarks->MultiLine() ? QString(QChar(KivLineSeparator)) : QStringLiteral(" ");
    const QString valueText = FormatValue(FValueFormat, GetMarkValue(index));
    QString labelOrValue = FLabels.GetLabel(index);
    if (labelOrValue.isEmpty()) labelOrValue = valueText;
    auto xText = [&] {
      if (TChartAxis* axis = GetHorizAxis()) return axis->LabelValue(GetxValue(index));
      return FormatValue(FValueFormat, GetxValue(index));
    };
    switch (FMarks->Style()) {
      case smsValue:
        result = valueText;
        break;
      case smsPercent:
        result = MarkPercent(index, false);
        break;
      case smsLabel:
        result = labelOrValue;
        break;
      case smsLabelPercent:
        result = labelOrValue + joiner + MarkPercent(index, false);
        break;
      case smsLabelValue:
        result = labelOrValue + joiner + valueText;
        break;
      case smsLegend:
        if (FParentChart != nullptr) result = FParentChart->FormattedValueLegend(this, index);
        if (!FMarks->MultiLine()) result.replace(QChar(KivColumnSeparator), QChar(u' '));
        break;
      case smsPercentTotal:
        result = MarkPercent(index, true);
        break;
      case smsLabelPercentTotal:
        result = labelOrValue + joiner + MarkPercent(index, true);
        break;
      case smsXValue:
        result = xText();
        break;
      case smsXY:
        result = xText() + joiner + valueText;
        break;
      case smsSeriesTitle:
        result = SeriesTitleOrName(this);
        break;
      case smsPointIndex:
        result = QString::number(index);
        break;
      case smsPercentRelative: {
        double p = 100;
        if (index != 0) {
          const double first = GetMarkValue(0);
          p = first != 0 ? GetMarkValue(index) * 100 / first : 0;
        }
        result = FormatValue(FPercentFormat, p);
        break;
      }
    }
  }
  if (OnGetMarkText) OnGetMarkText(this, index, result);
  return result;
}

void TChartSeries::CalculateMarkPosition(TKivCustomShape* shape, const QString& text, int x, int y,
                                         TSeriesMarkPosition& position) {
  TCanvas3D* canvas = FParentChart->Canvas();
  canvas->AssignFont(shape->Font());
  // A zoomed 3D view zooms the texts a canvas cannot draw in 3D itself.
  const TView3DOptions* view = FParentChart->View3DOptions();
  if (FParentChart->View3D() && !canvas->GetSupports3DText() && view->ZoomText() && view->GetZoom() != 100) {
    const int size = static_cast<int>(std::nearbyint(shape->Font()->Size() * view->GetZoom() / 100));
    canvas->Font()->SetSize(std::max(1, size));
  }
  const int fontHeight = canvas->GetFontHeight();
  int width, height;
  if (shape->TextFormat() == ttfHtml) {
    const TSize size = HtmlTextExtent(canvas, text, THtmlFault::Stop);
    width = size.cx;
    height = size.cy;
  } else {
    int lines = 0;
    width = FParentChart->MultiLineTextWidth(text, lines);
    height = lines * fontHeight;
  }
  TMargins* margins = FMarks->Margins();
  margins->Calculate(width, height, fontHeight);
  width += margins->HorizSize();
  height += margins->VertSize();
  if (FMarks->SymbolIfAny() != nullptr && FMarks->SymbolIfAny()->ShouldDraw()) width += fontHeight - 4;
  if (shape->Pen()->Visible()) {
    width = KivDrawnPosition(int64_t(width) + shape->Pen()->Width() - 1);
    height = KivDrawnPosition(int64_t(height) + shape->Pen()->Width() - 1);
  } else {
    ++width;
    ++height;
  }
  position.BoxWidth = width;
  position.BoxHeight = height;
  FMarks->SymbolRect = TRect{0, 0, fontHeight, fontHeight};
  FMarks->Positions().MoveTo(position, x, y);
}

void TChartSeries::DrawMarks() {
  DrawMarks(CurrentContext());
}

void TChartSeries::DrawMarks(const TChartDrawContext& context) {
  if (FParentChart == nullptr) return;
  auto pass = FPass.Use(context);
  const int every = std::max(FMarks->DrawEvery(), 1);
  const int first = std::max(FirstValueIndex, 0);
  const int last = LastValueIndex >= 0 ? std::min(LastValueIndex, Count() - 1) : Count() - 1;
  TSeriesMarkPosition position;
  for (int i = first; i <= last; ++i) {
    if (i % every != 0 || IsNull(i)) continue;
    const QString text = GetMarkText(i);
    if (text.isEmpty()) continue;
    TKivCustomShape* shape = FMarks->MarkItem(i);
    if (!shape->Visible()) continue;
    position = TSeriesMarkPosition();
    CalculateMarkPosition(shape, text, CalcXPos(i), CalcYPos(i), position);
    DrawMark(i, text, position);
  }
}

void TChartSeries::DrawMark(int index, const QString& text, TSeriesMarkPosition& position) {
  FMarks->UsePosition(index, position);
  FMarks->DrawItem(FMarks->MarkItem(index), GetValueColor(index), text, position);
}

int TChartSeries::MaxMarkWidth() {
  int result = 0;
  for (int i = 0; i < Count(); ++i) result = std::max(result, FMarks->TextWidth(i));
  return result;
}

void TSeriesMarks::DrawItem(TKivCustomShape* shape, TColor color, const QString& text,
                            TSeriesMarkPosition& position) {
  if (FParent == nullptr) return;
  TCanvas3D* canvas = FParent->Canvas();
  const bool is3D = FParent->View3D();
  const bool text3D = canvas->GetSupports3DText();

  if (FCallout && (FCallout->Visible() || FCallout->Arrow()->Visible()))
    FCallout->Draw(color, position.ArrowStart, position.ArrowEnd, position.BendPoint, ZPosition,
                   position.HasBendPoint);

  if (shape->Transparent()) {
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetBackMode(cbmTransparent);
  } else {
    canvas->AssignBrush(shape->Brush(), shape->Color());
  }
  canvas->AssignVisiblePen(shape->Pen());

  if (is3D && !text3D) {
    const TPoint p = canvas->Calculate3DPosition(position.ArrowEnd, ZPosition);
    position.BoxTopLeft.x += p.x - position.ArrowEnd.x;
    position.BoxTopLeft.y += p.y - position.ArrowEnd.y;
  }
  TRect box = position.Bounds();
  if (position.IsCustom) {
    const TRect chart = FSeries != nullptr && FSeries->ParentChart() != nullptr ? FSeries->ParentChart()->ChartRect()
                                                                               : TRect{0, 0, 0, 0};
    box = TRect{box.Left + chart.Left, box.Top + chart.Top, box.Right + chart.Left, box.Bottom + chart.Top};
  }
  const int angle = FAngle % 360;
  shape->DrawRectRotated(FParent, box, angle, ZPosition + 1);

  canvas->AssignFont(shape->Font());
  const int fontHeight = canvas->GetFontHeight();
  int textLeft = box.Left + 2;
  if (FSymbol && FSymbol->ShouldDraw()) {
    FSymbol->SetColor(color);
    FSymbol->SetTransparent(false);
    const TRect r{box.Left + 4, box.Top + 3, box.Left + fontHeight - 1, box.Top + fontHeight - 2};
    FSymbol->DrawRectRotated(FParent, r, angle, ZPosition + 1);
    textLeft += (r.Right - r.Left) + 4;
    canvas->AssignFont(shape->Font());
  }

  const int penTerm = shape->Pen()->Visible() ? (shape->Pen()->Width() - 1) / 2 : 0;
  const int innerLeft = textLeft + FMargins->SizeLeft();
  const int innerRight = box.Right - FMargins->SizeRight();
  int refX, align;
  switch (FTextAlign) {
    case taLeftJustify:
      refX = innerLeft;
      align = kTextAlignLeft;
      break;
    case taRightJustify:
      refX = innerRight;
      align = kTextAlignRight;
      break;
    default:
      refX = (innerLeft + innerRight) / 2;
      align = kTextAlignCenter;
      break;
  }
  canvas->SetBackMode(cbmTransparent);
  if (shape->TextFormat() == ttfHtml) {
    canvas->SetTextAlign(kTextAlignLeft);
    canvas->TextOut(innerLeft, box.Top + FMargins->SizeTop(), text, true);
    return;
  }
  canvas->SetTextAlign(align);
  const QStringList lines = text.split(QChar(KivLineSeparator));
  const int middleY = (box.Top + box.Bottom) / 2;
  for (int n = 0; n < lines.size(); ++n) {
    if (angle == 0) {
      const int y = box.Top + FMargins->SizeTop() + n * fontHeight + penTerm;
      if (is3D && text3D)
        canvas->TextOut3D(refX, y, ZPosition, lines[n]);
      else
        canvas->TextOut(refX, y, lines[n]);
    } else {
      const double a = angle * M_PI / 180;
      const double c = n * fontHeight + middleY - box.Bottom - FMargins->SizeBottom() + penTerm;
      const int x = static_cast<int>(std::nearbyint(std::sin(a) * c)) + refX + (angle == 90 ? 1 : 0);
      const int y = static_cast<int>(std::nearbyint(std::cos(a) * c)) + middleY;
      if (is3D && text3D)
        canvas->RotateLabel3D(x, y, ZPosition, lines[n], angle);
      else
        canvas->RotateLabel(x, y, lines[n], angle);
    }
  }
}
