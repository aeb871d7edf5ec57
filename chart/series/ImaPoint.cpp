#include "ImaPoint.h"

#include "ImageBar.h"
#include "KiEngineAxis.h"
#include "KivChart.h"
#include "KivProCo.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

const TEnumInfo DeltaImageStyleInfo("TDeltaImageStyle", {"disSmiles", "disHands"});

KIV_PROPERTIES(TCustomImagePointSeries) {
  return {PropMethod("OnGetImage", &Self::OnGetImage)};
}

KIV_PROPERTIES(TImagePointSeries) {
  return {
      PropObject("ImagePoint", &Self::ImagePoint, &Self::SetImagePoint),
      PropBool("ImageTransparent", &Self::ImageTransparent, &Self::SetImageTransp, true),
  };
}

KIV_PROPERTIES(TDeltaPointSeries) {
  return {
      // The style loads its built-in pictures: it is read before the pictures a file keeps.
      PropEnum("ImageStyle", &Self::ImageStyle, &Self::SetImageStyle, DeltaImageStyleInfo, disSmiles),
      PropObject("EqualImage", &Self::EqualImage, &Self::SetEqualImage),
      PropObject("GreaterImage", &Self::GreaterImage, &Self::SetGreaterImage),
      PropBool("ImageTransparent", &Self::ImageTransparent, &Self::SetImageTransp, false),
      PropObject("LowerImage", &Self::LowerImage, &Self::SetLowerImage),
  };
}

// ---------------------------------------------------------------- image point base

TCustomImagePointSeries::TCustomImagePointSeries(TComponent* owner) : TPointSeries(owner) {
  FImagePoint = std::make_unique<TKivPicture>();
  FImagePoint->OnChange = [this] { CanvasChanged(); };
}

TCustomImagePointSeries::~TCustomImagePointSeries() = default;

void TCustomImagePointSeries::SetImagePoint(const TPicture* value) {
  FImagePoint->Assign(value);
}

void TCustomImagePointSeries::TakePictureSize(const TPicture* picture) {
  if (picture == nullptr || !picture->HasGraphic()) return;
  const TGraphic* g = picture->Graphic();
  if (g->Width() > 0) Pointer()->ChangeHorizSize(g->Width());
  if (g->Height() > 0) Pointer()->ChangeVertSize(g->Height());
}

void TCustomImagePointSeries::LoadPointPicture(const TPicture* picture) {
  auto quiet = sysutils::ScopedAssign(FImagePoint->OnChange, TNotifyCallback{});
  FImagePoint->Assign(picture);
}

void TCustomImagePointSeries::DrawValue(const TChartDrawContext& context, int index) {
  // Series sharing one Z order are drawn point by point, each point with its own context.
  auto pass = Pass(context);
  if (!FImagePoint->HasGraphic()) {
    TPointSeries::DrawValue(context, index);
    return;
  }
  // A null point has no picture, as it has no pointer.
  if (IsNull(index)) return;
  if (OnGetImage) OnGetImage(this, index, FImagePoint.get());
  const TPoint p = PointPixel(index);
  const int w = Pointer()->HorizSize(), h = Pointer()->VertSize();
  TRect r{p.x - w / 2, p.y - h / 2, p.x - w / 2 + w, p.y - h / 2 + h};
  TCanvas3D* c = Canvas();
  if (Context().View3D) r = c->CalcRect3D(r, Context().StartZ);
  TBitmap holder;
  const TGraphic* g = KivDrawnGraphic(FImagePoint.get(), FImageTransparent, holder);
  if (g == nullptr) return;
  if (g->Width() == r.Right - r.Left && g->Height() == r.Bottom - r.Top)
    c->Draw(r.Left, r.Top, g);
  else
    c->StretchDraw(r, g);
}

void TCustomImagePointSeries::PrepareForGallery(bool enabled) {
  TPointSeries::PrepareForGallery(enabled);
  if (TCustomAxisPanel* chart = ParentChart()) chart->View3DOptions()->SetOrthogonal(true);
}

// ---------------------------------------------------------------- image point

TImagePointSeries::TImagePointSeries(TComponent* owner) : TCustomImagePointSeries(owner) {
  LoadPictureFromResourceName(ImagePoint(), QStringLiteral("KivDefaultImage"));
  SetImageTransp(true);
  TakePictureSize(ImagePoint());
}

TImagePointSeries::TImagePointSeries(TComponent* owner, const TPicture* picture) : TImagePointSeries(owner) {
  SetImagePoint(picture);
}

void TImagePointSeries::SetImagePoint(const TPicture* value) {
  TCustomImagePointSeries::SetImagePoint(value);
  if (value == nullptr || !value->HasGraphic()) return;
  const TGraphic* g = value->Graphic();
  if (g->Width() > 0) Pointer()->SetHorizSize(g->Width());
  if (g->Height() > 0) Pointer()->SetVertSize(g->Height());
}

// A copy (a clone, another type's series turned into this one) would otherwise lose the picture
// the user loaded; the switches stay the copy's own.
void TImagePointSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TImagePointSeries*>(source)) ImagePoint()->Assign(s->ImagePoint());
  TCustomImagePointSeries::Assign(source);
}

// ---------------------------------------------------------------- delta point

TDeltaPointSeries::TDeltaPointSeries(TComponent* owner) : TCustomImagePointSeries(owner) {
  for (auto* picture : {&FEqualImage, &FGreaterImage, &FLowerImage}) {
    *picture = std::make_unique<TKivPicture>();
    (*picture)->OnChange = [this] { CanvasChanged(); };
  }
  SetImageStyle(disSmiles);
}

TDeltaPointSeries::~TDeltaPointSeries() = default;

void TDeltaPointSeries::SetImageStyle(TDeltaImageStyle value) {
  FImageStyle = value;
  const QString kind = value == disHands ? QStringLiteral("Hand") : QStringLiteral("Smile");
  // Only the pictures change here: the chart is not repainted for them.
  const std::pair<TKivPicture*, const char*> pictures[] = {
      {FEqualImage.get(), "KivEqual"}, {FGreaterImage.get(), "KivGreater"}, {FLowerImage.get(), "KivLower"}};
  for (const auto& [picture, name] : pictures) {
    auto quiet = sysutils::ScopedAssign(picture->OnChange, nullptr);
    LoadPictureFromResourceName(picture, QString::fromLatin1(name) + kind);
  }
}

TKivPicture* TDeltaPointSeries::DeltaImage(int index) const {
  if (index <= 0) return FEqualImage.get();
  const TChartValueList* values = MandatoryValueList();
  const double value = values->GetValue(index), previous = values->GetValue(index - 1);
  if (value > previous) return FGreaterImage.get();
  if (value == previous) return FEqualImage.get();
  return FLowerImage.get();
}

void TDeltaPointSeries::DrawValue(const TChartDrawContext& context, int index) {
  const TKivPicture* picture = DeltaImage(index);
  LoadPointPicture(picture);
  TakePictureSize(picture);
  TCustomImagePointSeries::DrawValue(context, index);
}

// A copy would otherwise lose the pictures the user loaded; the switches stay the copy's own.
void TDeltaPointSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TDeltaPointSeries*>(source)) {
    FEqualImage->Assign(s->FEqualImage.get());
    FGreaterImage->Assign(s->FGreaterImage.get());
    FLowerImage->Assign(s->FLowerImage.get());
  }
  TCustomImagePointSeries::Assign(source);
}

// ---------------------------------------------------------------- registration

void RegisterImaPointUnit() {
  RegisterKivSeries(TImagePointSeries::StaticClass(), &KivMsg_ImagePointSeries, &KivMsg_GallerySamples, 1);
  RegisterKivSeries(TDeltaPointSeries::StaticClass(), &KivMsg_DeltaPointSeries, &KivMsg_GallerySamples, 1);
}

void UnRegisterImaPointUnit() {
  UnRegisterKivSeries({TImagePointSeries::StaticClass(), TDeltaPointSeries::StaticClass()});
}
