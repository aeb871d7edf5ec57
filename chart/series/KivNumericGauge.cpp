#include "KivNumericGauge.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <algorithm>
#include <cstdint>

#include "FloatText.h"
#include "KiEngineAxis.h"
#include "KivFontEditor.h"
#include "KivPersist.h"
#include "KivProCo.h"
#include "Numeric.h"
#include "ScopeGuard.h"
#include "Streams.h"
#include "SysErrors.h"
#include "KivSeriesUnits.h"
#include "KivDrawLimits.h"
#include "Random.h"

namespace {
TRect Shrunk(const TRect& r, int by) {
  return TRect{r.Left + by, r.Top + by, r.Right - by, r.Bottom - by};
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// TFrameBrush

KIV_PROPERTIES(TFrameBrush) {
  return {
      PropObject("Gradient", &Self::Gradient, &Self::SetGradient),
  };
}

TFrameBrush::TFrameBrush(TNotifyCallback onChange) : TChartBrush(std::move(onChange)) {
  FGradient = std::make_unique<TKivGradient>([this] { Changed(); });
}

TFrameBrush::~TFrameBrush() = default;

void TFrameBrush::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TFrameBrush*>(source)) FGradient->Assign(other->FGradient.get());
  TChartBrush::Assign(source);
}

// ---------------------------------------------------------------------------------------------
// TFramedBorder

KIV_PROPERTIES(TFramedBorder) {
  return {
      PropObject("Brush", &Self::Brush, &Self::SetBrush),
      PropObject("InnerBrush", &Self::InnerBrush, &Self::SetInner),
      PropObject("MiddleBrush", &Self::MiddleBrush, &Self::SetMiddle),
      PropObject("OuterBrush", &Self::OuterBrush, &Self::SetOuter),
      PropObject("Shadow", &Self::Shadow, &Self::SetShadow),
      PropBool("Circled", &Self::Circled, &Self::SetCircled).NoDefault().Stored(&Self::IsCircledStored),
      PropBool("Visible", &Self::Visible, &Self::SetVisible, true),
      PropInt("Width", &Self::Width, &Self::SetWidth, 10),
  };
}

TFramedBorder::TFramedBorder(TCustomGauge* gauge) : FGauge(gauge) {
  const TNotifyCallback changed = [this] { Changed(); };
  FShadow = std::make_unique<TKivShadow>(changed);
  FOuter = std::make_unique<TFrameBrush>(changed);
  FMiddle = std::make_unique<TFrameBrush>(changed);
  FInner = std::make_unique<TFrameBrush>(changed);
  FBrush = std::make_unique<TFrameBrush>(changed);
  GetPalette();
}

TFramedBorder::~TFramedBorder() {
  FOuter.reset();
  FMiddle.reset();
  FInner.reset();
  FBrush.reset();
  FShadow.reset();
}

void TFramedBorder::Changed() {
  if (FGauge != nullptr) FGauge->CanvasChanged();
}

void TFramedBorder::SetCircled(bool v) {
  if (v == FCircled) return;
  FCircled = v;
  Changed();
}

void TFramedBorder::SetVisible(bool v) {
  if (v == FVisible) return;
  FVisible = v;
  Changed();
}

void TFramedBorder::SetWidth(int v) {
  if (v == FWidth) return;
  FWidth = v;
  Changed();
}

void TFramedBorder::SetDefaultCircled(bool v) {
  FDefaultCircled = v;
  SetCircled(v);
}

int TFramedBorder::CalcWidth(const TRect& rect) const {
  const int side = std::min(rect.Right - rect.Left, rect.Bottom - rect.Top);
  return KivDrawnPixels(side * double(FWidth) * 0.01);
}

void TFramedBorder::GetPalette() {
  const struct {
    TFrameBrush* Brush;
    int Role;
  } rings[] = {{FInner.get(), GaugeColor::InnerRing},
               {FMiddle.get(), GaugeColor::MiddleRing},
               {FOuter.get(), GaugeColor::OuterRing}};
  for (const auto& ring : rings) {
    const TColor color = FGauge != nullptr ? FGauge->GetPaletteColor(ring.Role) : TColor(0);
    ring.Brush->SetBackColor(color);
    ring.Brush->Gradient()->SetEndColor(color);
  }
}

void TFramedBorder::Fill(TCanvas3D* canvas, TFrameBrush* brush, const TRect& rect) const {
  if (brush->Gradient()->Visible()) {
    if (FCircled) canvas->ClipEllipse(rect);
    brush->Gradient()->Draw(canvas, rect);
    if (FCircled) canvas->UnClipRectangle();
    return;
  }
  if (brush->Style() == bsClear) return;
  // The ring's colour is the back colour the palette gave it.
  canvas->AssignBrush(brush);
  if (FCircled)
    canvas->Ellipse(rect);
  else
    canvas->Rectangle(rect);
}

void TFramedBorder::Draw(TCanvas3D* canvas, const TRect& rect) {
  if (FShadow->Visible() && FShadow->GetSize() != 0) {
    if (FCircled)
      FShadow->DrawEllipse(canvas, rect);
    else
      FShadow->Draw(canvas, rect);
  }
  canvas->Pen()->SetStyle(psClear);
  // The outer ring shows a tenth of the width, the middle seven tenths, the inner two.
  const double step = CalcWidth(rect) * 0.1;
  TRect r = rect;
  Fill(canvas, FOuter.get(), r);
  r = Shrunk(r, int(Round(step)));
  Fill(canvas, FMiddle.get(), r);
  r = Shrunk(r, int(Round(step * 7)));
  Fill(canvas, FInner.get(), r);
  r = Shrunk(r, int(Round(step * 2)));
  Fill(canvas, FBrush.get(), r);
}

void TFramedBorder::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TFramedBorder*>(source);
  if (other == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  FCircled = other->FCircled;
  FBrush->Assign(other->FBrush.get());
  FInner->Assign(other->FInner.get());
  FMiddle->Assign(other->FMiddle.get());
  FOuter->Assign(other->FOuter.get());
  FShadow->Assign(other->FShadow.get());
  FVisible = other->FVisible;
  FWidth = other->FWidth;
  Changed();
}

// ---------------------------------------------------------------------------------------------
// TCustomGauge

KIV_IMPLEMENT(TCustomGauge)

TCustomGauge::TCustomGauge(TComponent* owner) : TChartSeries(owner) {
  SetShowInLegend(false);
  // One value drawn over the whole chart: the horizontal axis' range must not hide it.
  ComputesShownRange = false;
  FFrame = std::make_unique<TFramedBorder>(this);
  FFace = std::make_unique<TKivShape>(ParentChart());
  FFace->SetColor(clWhite);
  FFace->GetGradient()->SetDirection(gdBottomTop);
  FFace->GetGradient()->SetVisible(true);
  FFace->Shadow()->VisibleDefault = false;
  FFace->Shadow()->SetVisible(false);
  Add(sysutils::Random() * 100);
}

TCustomGauge::~TCustomGauge() {
  FFace.reset();
  FFrame.reset();
}

double TCustomGauge::GetValue() const {
  const TChartValueList* list = MandatoryValueList();
  return list->Count() > 0 ? list->GetValue(0) : 0;
}

void TCustomGauge::SetValue(double value) {
  if (Count() == 0) {
    Add(value);
  } else {
    if (MandatoryValueList()->GetValue(0) == value) return;
    MandatoryValueList()->SetValue(0, value);
    Repaint();
  }
  if (OnChange) OnChange(this);
}

TColor TCustomGauge::GetPaletteColor(int index) const {
  if (!FPalette.empty()) {
    const size_t i = size_t(std::clamp(index, 0, int(FPalette.size()) - 1));
    return FPalette[i];
  }
  return ParentChart() != nullptr ? ParentChart()->GetDefaultColor(index) : TColor(0);
}

void TCustomGauge::SetGaugePalette(const TColor* colors, int high) {
  FPalette.assign(colors, colors + std::max(high + 1, 0));
  TKivGradient* gradient = FFace->GetGradient();
  gradient->SetStartColor(GetPaletteColor(GaugeColor::FaceStart));
  gradient->SetMidColor(GetPaletteColor(GaugeColor::FaceMiddle));
  gradient->SetEndColor(GetPaletteColor(GaugeColor::FaceEnd));
  if (FFrame) FFrame->GetPalette();
}

void TCustomGauge::SetPartsParent(TCustomAxisPanel* chart) {
  FFace->SetParent(chart);
}

void TCustomGauge::SetParentChart(TCustomAxisPanel* chart) {
  TChartSeries::SetParentChart(chart);
  if (!HasState(csDestroying)) SetPartsParent(ParentChart());
}

void TCustomGauge::Removed() {
  TChartSeries::Removed();
  // The chart may go away before the series: its parts must not point at it any more.
  SetPartsParent(nullptr);
}

void TCustomGauge::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TCustomGauge*>(source)) {
    FFace->Assign(other->FFace.get());
    FFrame->Assign(other->FFrame.get());
    if (other->Count() > 0) SetValue(other->GetValue());
  }
  TChartSeries::Assign(source);
  FFrame->SetDefaultCircled(false);
}

void TCustomGauge::CalcOrigRect() {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  TRect r = FPass.IsOpen() ? FPass.Context().ChartRect : chart->ChartRect();
  // Room for the frame's shadow on the side it falls to.
  if (const TKivShadow* shadow = FFrame->Shadow(); shadow->Visible()) {
    if (KivDrawnOffset(shadow->HorizSize()) >= 1)
      r.Right -= KivDrawnOffset(shadow->HorizSize());
    else
      r.Left += KivDrawnOffset(shadow->HorizSize());
    if (KivDrawnOffset(shadow->VertSize()) >= 1)
      r.Bottom -= KivDrawnOffset(shadow->VertSize());
    else
      r.Top += KivDrawnOffset(shadow->VertSize());
  }
  int count = 0, position = 0;
  for (int i = 0; i < chart->SeriesCount(); ++i) {
    TChartSeries* s = chart->Series(i);
    if (!s->Active() || !s->Is<TCustomGauge>()) continue;
    if (s == this) position = count;
    ++count;
  }
  if (count > 0) {
    // Several gauges stack in equal bands with 3 pixels between them.
    const int band = (r.Bottom - r.Top) / count;
    if (count > 1) r.Top += band * position;
    r.Bottom = r.Top + band - 3;
  }
  FOrigRect = r;
}

void TCustomGauge::SetValues() {
  if (FFrame->Visible()) FFaceRect = Shrunk(FFaceRect, FFrame->CalcWidth(FFaceRect));
}

void TCustomGauge::DrawFace() {
  if (FFace->Pen()->Visible()) {
    FFaceRect.Right -= FFace->Pen()->Width();
    FFaceRect.Bottom -= FFace->Pen()->Width();
  }
  TCanvas3D* canvas = FPass.Context().Canvas;
  const bool circled = FFrame->Circled();
  if (circled) canvas->ClipEllipse(FFaceRect);
  FFace->DrawRectRotated(ParentChart(), FFaceRect, 0, 0);
  if (circled) canvas->UnClipRectangle();
}

void TCustomGauge::DrawAllValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  if (ParentChart() == nullptr || FPass.Context().Canvas == nullptr) return;
  CalcOrigRect();
  FFaceRect = FOrigRect;
  SetValues();
  if (FFrame->Visible()) FFrame->Draw(FPass.Context().Canvas, FOrigRect);
  DrawFace();
}

int TCustomGauge::Clicked(const TChartDrawContext& context, int x, int y) {
  auto pass = FPass.Use(context);
  return PointInRect(FOrigRect, x, y) ? 0 : -1;
}

QString TCustomGauge::ValueText(double value) const {
  return QString::fromStdString(FormatFloat(ValueFormat().toStdString(), value));
}

// ---------------------------------------------------------------------------------------------
// Embedded digital fonts

const TEnumInfo DigitalFontInfo("TDigitalFont", {"dfBar", "dfDot", "dfCustom"});

namespace {
struct TDigitalFontSlot {
  const char* Resource;
  const char* Face;
  int Handle;  // the font database's id; -1 while not registered
};
// The dfDot face first, then the dfBar face: the order the font dialog lists them in.
TDigitalFontSlot gDigitalFonts[] = {
    {":/RCDATA/KIVLCDFONT", "DSEG14 Classic", -1},
    {":/RCDATA/KIVLEDFONT", "DSEG7 Classic", -1},
};

void RemoveDigitalFonts() {
  KivAddFontNames = nullptr;
  for (TDigitalFontSlot& slot : gDigitalFonts) {
    if (slot.Handle >= 0 && qGuiApp != nullptr) QFontDatabase::removeApplicationFont(slot.Handle);
    slot.Handle = -1;
  }
}

// Set from the unit's start-up to its shut-down.
bool gDigitalFontsRegistered = false;

// Needs the application object (the font database): runs when it is made, or at once when the
// unit starts after it.
void InstallDigitalFonts() {
  KivAddFontNames = nullptr;
  if (!gDigitalFontsRegistered) return;
  // Faces that did not load are not offered: the dialog would list fonts nothing can draw.
  if (!KivLoadDigitalFonts()) return;
  KivAddFontNames = [](QStringList& names) {
    for (const TDigitalFontSlot& slot : gDigitalFonts) names << QString::fromLatin1(slot.Face);
  };
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, &RemoveDigitalFonts);
}
}  // namespace

QString KivDigitalFontFace(TDigitalFont font) {
  return QString::fromLatin1(gDigitalFonts[font == dfDot ? 0 : 1].Face);
}

bool KivLoadDigitalFonts() {
  // Without a GUI application there is no font database to add to.
  if (qGuiApp == nullptr) return false;
  bool all = true;
  for (TDigitalFontSlot& slot : gDigitalFonts) {
    if (slot.Handle < 0) {
      QFile file(QString::fromLatin1(slot.Resource));
      if (file.open(QIODevice::ReadOnly))
        slot.Handle = QFontDatabase::addApplicationFontFromData(file.readAll());
    }
    all = all && slot.Handle >= 0;
  }
  return all;
}

// ---------------------------------------------------------------------------------------------
// TNumericMarker

KIV_IMPLEMENT(TNumericMarker)

TNumericMarker::TNumericMarker(TComponent* owner) : TAnnotationTool(owner) {}

TNumericMarker::~TNumericMarker() {
  if (FGauge != nullptr) FGauge->Markers()->Remove(this);
  SetParentChart(nullptr);
}

void TNumericMarker::SetParentChart(TCustomAxisPanel* chart) {
  // The element's chart only: the chart's tool list would draw and store the marker as a tool.
  TCustomChartElement::SetParentChart(chart);
  Shape()->SetParent(chart);
  Callout()->SetParent(chart);
}

TRect TNumericMarker::BoundsIn(const TRect& face) {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return TRect{};
  // The annotation lays itself out within the chart's drawing bounds: the face stands in.
  auto bounds = sysutils::ScopedAssign(chart->DrawBounds, face);
  return GetBounds();
}

void TNumericMarker::DrawIn(const TRect& face) {
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr) return;
  int lines = 0, x = 0, y = 0;
  TRect r;
  {
    auto bounds = sysutils::ScopedAssign(chart->DrawBounds, face);
    r = GetTextBounds(lines, x, y);
  }
  // The shape adds the panel's origin to what it is given; the box is in chart pixels already.
  const TRect& origin = chart->PanelBounds;
  r = TRect{r.Left - origin.Left, r.Top - origin.Top, r.Right - origin.Left, r.Bottom - origin.Top};
  Shape()->DrawText(chart, r, GetXOffset(), lines);
}

// ---------------------------------------------------------------------------------------------
// TNumericMarkers

TNumericMarkers::~TNumericMarkers() {
  // The gauge is going: the markers need not leave its list one by one.
  for (TKivCustomTool* tool : *this) static_cast<TNumericMarker*>(tool)->SetGauge(nullptr);
  Clear();
}

TNumericMarker* TNumericMarkers::Adopt(TNumericMarker* marker) {
  TChartTools::Add(marker);
  marker->SetGauge(FGauge);
  marker->SetParentChart(FGauge->ParentChart());
  return marker;
}

TNumericMarker* TNumericMarkers::Add(const QString& text) {
  auto* marker = TChartTools::Add<TNumericMarker>();
  TTextShape* shape = marker->Shape();
  shape->SetTransparent(true);
  shape->Font()->SetName(KivDigitalFontFace(dfBar));
  shape->Pen()->SetVisible(false);
  shape->Shadow()->SetVisible(false);
  marker->SetGauge(FGauge);
  marker->SetParentChart(FGauge->ParentChart());
  marker->SetText(text);
  return marker;
}

TNumericMarker* TNumericMarkers::Add(const QString& text, int size, TAnnotationPosition position,
                                     int fontColorIndex, int backColorIndex) {
  TNumericMarker* marker = Add(text);
  marker->SetPosition(position);
  marker->Shape()->Font()->SetSize(size);
  marker->Shape()->Font()->SetColor(FGauge->GetPaletteColor(fontColorIndex));
  marker->Shape()->SetColor(FGauge->GetPaletteColor(backColorIndex));
  return marker;
}

void TNumericMarkers::Assign(const TNumericMarkers& other) {
  Clear();
  for (TKivCustomTool* tool : other) Add(QString())->Assign(tool);
}

void TNumericMarkers::SetParentChart(TCustomAxisPanel* chart) {
  for (TKivCustomTool* tool : *this) static_cast<TNumericMarker*>(tool)->SetParentChart(chart);
}

// ---------------------------------------------------------------------------------------------
// TNumericGauge

const TColor TNumericGauge::LCDPalette[24] = {
    0x282828, 0x323232, 0x646464, 0x82AAAA, 0xC8DBDB, 0x82AAAA, 0x282864, 0x000000,
    0x646464, 0x646464, 0x000000, 0x1EC81E, 0x3C73C8, 0x3C73C8, 0x3C73C8, 0x0A3296,
    0x828282, 0x828282, 0x000000, 0x1E1E1E, 0x282828, 0x646464, 0x646464, 0x646464,
};
const TColor TNumericGauge::LEDPalette[24] = {
    0x7D3705, 0xC8780A, 0xA05A05, 0x0A0A0A, 0x0A0A0A, 0x0A0A0A, 0x282864, 0x000000,
    0x646464, 0x646464, 0x000000, 0x1EC81E, 0x3C73C8, 0x3C73C8, 0x3C73C8, 0x0A3296,
    0x828282, 0x828282, 0x000000, 0x1E1E1E, 0x1E1EFF, 0x646464, 0x646464, 0x646464,
};

KIV_PROPERTIES(TNumericGauge) {
  return {
      PropEnum("DigitalFont", &Self::DigitalFont, &Self::SetDigitalFont, DigitalFontInfo, dfBar),
      PropObject("Face", &Self::Face, &Self::SetFace),
      PropObject("Frame", &Self::Frame, &Self::SetFrame),
      PropRedeclare("ShowInLegend").Default(true),
      PropFloat("Value", &Self::GetValue, &Self::SetValue, 0, TFloatKind::Double).NoDefault(),
      PropMethod("OnChange", &Self::OnChange),
  };
}

TNumericGauge::TNumericGauge(TComponent* owner) : TCustomGauge(owner) {
  FMarkers = std::make_unique<TNumericMarkers>(this);
  SetGaugePalette(LCDPalette, int(std::size(LCDPalette)) - 1);
  // A gauge read from a stream gets its markers from "InternalMarkers".
  if (owner != nullptr && owner->HasState(csLoading)) return;
  using namespace GaugeColor;
  FMarkers->Add(ValueText(GetValue()), 36, ppCenter, Labels, FaceMiddle);
  FMarkers->Add(QStringLiteral("MHz"), 18, ppLeftBottom, Labels, FaceMiddle);
  FMarkers->Add(QStringLiteral("FREQ"), 11, ppLeftTop, FaceMiddle, Labels)->Shape()->SetTransparent(false);
}

TNumericGauge::~TNumericGauge() {
  FMarkers.reset();
}

KIV_CHANGE_SETTER(TNumericGauge, SetDigitalFont, TDigitalFont, FDigitalFont, Repaint)

TNumericMarker* TNumericGauge::MarkerAt(int index) {
  while (FMarkers->Count() <= index) FMarkers->Add(QString());
  return FMarkers->Get(index);
}

void TNumericGauge::ChangeValueMarker() {
  if (FMarkers && FMarkers->Count() > 0) FMarkers->Get(0)->SetText(ValueText(GetValue()));
}

void TNumericGauge::SetValue(double value) {
  TCustomGauge::SetValue(value);
  ChangeValueMarker();
}

void TNumericGauge::SetValueFormat(const QString& value) {
  TCustomGauge::SetValueFormat(value);
  ChangeValueMarker();
}

void TNumericGauge::SetGaugePalette(const TColor* colors, int high) {
  TCustomGauge::SetGaugePalette(colors, high);
  if (!FMarkers) return;
  for (int i = 0; i < std::min(FMarkers->Count(), 3); ++i) {
    const bool text = i == 2;
    TTextShape* shape = FMarkers->Get(i)->Shape();
    shape->Font()->SetColor(GetPaletteColor(text ? GaugeColor::FaceMiddle : GaugeColor::Labels));
    shape->SetColor(GetPaletteColor(text ? GaugeColor::Labels : GaugeColor::FaceMiddle));
  }
}

void TNumericGauge::SetPartsParent(TCustomAxisPanel* chart) {
  TCustomGauge::SetPartsParent(chart);
  if (FMarkers) FMarkers->SetParentChart(chart);
}

void TNumericGauge::Assign(const TPersistent* source) {
  if (const auto* other = dynamic_cast<const TNumericGauge*>(source)) {
    FDigitalFont = other->FDigitalFont;
    FMarkers->Assign(*other->FMarkers);
  }
  TCustomGauge::Assign(source);
}

void TNumericGauge::DrawAllValues(const TChartDrawContext& context) {
  auto pass = FPass.Use(context);
  TCustomAxisPanel* chart = ParentChart();
  if (chart == nullptr || FPass.Context().Canvas == nullptr) return;
  TCustomGauge::DrawAllValues(context);
  for (TKivCustomTool* tool : std::vector<TKivCustomTool*>(FMarkers->begin(), FMarkers->end())) {
    auto* marker = static_cast<TNumericMarker*>(tool);
    if (!marker->Active()) continue;
    if (FDigitalFont != dfCustom) {
      auto quiet = sysutils::ScopedAssign(chart->RepaintOnChange, false);
      marker->Shape()->Font()->SetName(KivDigitalFontFace(FDigitalFont));
    }
    marker->DrawIn(FFaceRect);
  }
}

QStringList TNumericGauge::CreateSubGallery() const {
  return TCustomGauge::CreateSubGallery() << KivMsg_LEDGauge;
}

void TNumericGauge::SetSubGallery(int index) {
  if (index != 1) return;
  SetDigitalFont(dfDot);
  SetGaugePalette(LEDPalette, int(std::size(LEDPalette)) - 1);
}

int TNumericGauge::AddSampleValues(int count, bool onlyMandatory) {
  const int result = TCustomGauge::AddSampleValues(count, onlyMandatory);
  SetValue(GetValue());
  ChangeValueMarker();
  return result;
}

void TNumericGauge::PrepareForGallery(bool enabled) {
  TCustomGauge::PrepareForGallery(enabled);
  SetValue(RandomValue(30));
  GetValueMarker()->SetPosition(ppRightBottom);
  GetValueMarker()->Shape()->Font()->SetSize(18);
  GetUnitsMarker()->Shape()->Font()->SetSize(16);
  GetTextMarker()->Shape()->Font()->SetSize(12);
}

void TNumericGauge::DefineProperties(TFiler& filer) {
  TCustomGauge::DefineProperties(filer);
  filer.DefineBinaryProperty(
      "InternalMarkers", [this](TStream& s) { ReadMarkers(s); }, [this](TStream& s) { WriteMarkers(s); },
      FMarkers->Count() > 0);
}

void TNumericGauge::WriteMarkers(TStream& stream) const {
  const auto count = uint32_t(FMarkers->Count());
  const uint8_t bytes[4] = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
  stream.WriteBuffer(bytes, 4);
  for (TKivCustomTool* tool : *FMarkers) WriteComponent(stream, tool);
}

void TNumericGauge::ReadMarkers(TStream& stream) {
  FMarkers->Clear();
  uint8_t bytes[4];
  stream.ReadBuffer(bytes, 4);
  const auto count = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                             uint32_t(bytes[3]) << 24);
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<TComponent> read(ReadComponent(stream, nullptr));
    auto* marker = dynamic_cast<TNumericMarker*>(read.get());
    if (marker == nullptr) throw EInvalidCast();
    read.release();
    FMarkers->Adopt(marker);
  }
  FMarkers->SetParentChart(ParentChart());
}

void RegisterKivNumericGaugeUnit() {
  RegisterKivSeries(TNumericGauge::StaticClass(), &KivMsg_NumericGauge, &KivMsg_GalleryGauges, 1);
  RegisterClasses({TNumericMarker::StaticClass()});
  gDigitalFontsRegistered = true;
  // Qt keeps the routine for every application object made later (it does nothing after the
  // shut-down) and runs it at once when one exists.
  static bool added = false;
  if (!added) {
    added = true;
    qAddPreRoutine(&InstallDigitalFonts);
  } else if (qApp) {
    InstallDigitalFonts();
  }
}

void UnRegisterKivNumericGaugeUnit() {
  gDigitalFontsRegistered = false;
  RemoveDigitalFonts();
  UnRegisterKivSeries({TNumericGauge::StaticClass()});
  UnRegisterClass(TNumericMarker::StaticClass());
}
