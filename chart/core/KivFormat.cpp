// Pens, brushes, fonts, 3D view options and the float point.
#include <cmath>

#include "KivFormat.h"

// ---------------------------------------------------------------- pens

TChartPen::TChartPen(TNotifyCallback onChange) {
  OnChange = std::move(onChange);
}

void TChartPen::SetEndStyle(TPenEndStyle v) {
  if (v == FEndStyle) return;
  FEndStyle = v;
  Changed();
}
void TChartPen::SetSmallDots(bool v) {
  if (v == FSmallDots) return;
  FSmallDots = v;
  Changed();
}
void TChartPen::SetSmallSpace(int v) {
  if (v == FSmallSpace) return;
  FSmallSpace = v;
  Changed();
}
void TChartPen::SetVisible(bool v) {
  if (v == FVisible) return;
  FVisible = v;
  Changed();
}
bool TChartPen::IsColorStored() const {
  return Color() != ColorDefault() || (FollowedColor && Color() != FollowedColor());
}

void TChartPen::Assign(const TPersistent* source) {
  auto* src = dynamic_cast<const TChartPen*>(source);
  if (!src) {
    if (auto* pen = dynamic_cast<const TPen*>(source)) return AssignPen(*pen);
    return TPersistent::Assign(source);
  }
  if (src == this) return;
  FVisible = src->FVisible;
  FSmallDots = src->FSmallDots;
  FSmallSpace = src->FSmallSpace;
  FEndStyle = src->FEndStyle;
  AssignPen(*src);
  Changed();
}

TChartHiddenPen::TChartHiddenPen(TNotifyCallback onChange) : TChartPen(std::move(onChange)) {
  VisibleDefault = false;
  TNotifyCallback keep = std::move(OnChange);
  SetVisible(false);
  OnChange = std::move(keep);
}

TDottedGrayPen::TDottedGrayPen(TNotifyCallback onChange) {
  SetColor(clGray);
  SetStyle(psDot);
  OnChange = std::move(onChange);
}

TDarkGrayPen::TDarkGrayPen(TNotifyCallback onChange) {
  SetColor(clGray);
  OnChange = std::move(onChange);
}

TWhitePen::TWhitePen(TNotifyCallback onChange) {
  SetColor(clWhite);
  OnChange = std::move(onChange);
}

// ---------------------------------------------------------------- brushes

TChartBrush::TChartBrush(TNotifyCallback onChange) {
  SetColor(clDefault);
  OnChange = std::move(onChange);
}

TChartBrush::~TChartBrush() = default;

void TChartBrush::SetBackColor(TColor v) {
  if (v == FBackColor) return;
  FBackColor = v;
  Changed();
}

TPicture* TChartBrush::GetImage() {
  if (!FImage) {
    FImage = std::make_unique<TPicture>();
    FImage->OnChange = [this] { Changed(); };
  }
  return FImage.get();
}

void TChartBrush::SetImage(const TPicture* picture) {
  if (picture) {
    TNotifyCallback keep = OnChange;
    OnChange = nullptr;
    GetImage()->AssignPicture(picture);
    OnChange = std::move(keep);
  } else {
    FImage.reset();
  }
  Changed();
}

void TChartBrush::Assign(const TPersistent* source) {
  auto* src = dynamic_cast<const TChartBrush*>(source);
  if (!src) return TPersistent::Assign(source);
  if (src == this) return;
  if (src->FImage) {
    TNotifyCallback keep = OnChange;
    OnChange = nullptr;
    GetImage()->AssignPicture(src->FImage.get());
    OnChange = std::move(keep);
  } else {
    FImage.reset();
  }
  FBackColor = src->FBackColor;
  AssignBrush(*src);
}

// ---------------------------------------------------------------- fonts

TKivFont::TKivFont(TNotifyCallback onChange) : FCallback(onChange) {
  SetCharset(1);
  SetName(GetDefaultFontName());
  SetSize(GetDefaultFontSize());
  SetColor(clBlack);
  OnChange = std::move(onChange);
}

TKivFont::~TKivFont() = default;

void TKivFont::SetInterCharSize(int v) {
  if (v == FInterCharSize) return;
  FInterCharSize = v;
  Changed();
}

TChartHiddenPen* TKivFont::GetOutLine() {
  if (!FOutLine) FOutLine = std::make_unique<TChartHiddenPen>([this] { Changed(); });
  return FOutLine.get();
}
void TKivFont::SetOutLine(const TChartPen* v) {
  if (!v)
    FOutLine.reset();
  else
    GetOutLine()->Assign(v);
}

TKivPicture* TKivFont::GetPicture() {
  if (!FPicture) FPicture = std::make_unique<TKivPicture>();
  return FPicture.get();
}
void TKivFont::SetPicture(const TPicture* v) {
  if (!v)
    FPicture.reset();
  else
    GetPicture()->AssignPicture(v);
}

TKivShadow* TKivFont::GetShadow() {
  if (!FShadow) FShadow = std::make_unique<TKivShadow>([this] { Changed(); });
  return FShadow.get();
}
void TKivFont::SetShadow(const TKivShadow* v) {
  if (!v)
    FShadow.reset();
  else
    GetShadow()->Assign(v);
}

TKivFontGradient* TKivFont::GetGradient() {
  if (!FGradient) FGradient = std::make_unique<TKivFontGradient>([this] { Changed(); });
  return FGradient.get();
}
void TKivFont::SetGradient(const TKivFontGradient* v) {
  if (!v)
    FGradient.reset();
  else
    GetGradient()->Assign(v);
}

void TKivFont::Assign(const TPersistent* source) {
  auto* src = dynamic_cast<const TKivFont*>(source);
  if (!src) {
    if (auto* f = dynamic_cast<const TFont*>(source)) return AssignFont(*f);
    return TPersistent::Assign(source);
  }
  if (src == this) return;
  SetGradient(src->FGradient.get());
  FInterCharSize = src->FInterCharSize;
  SetOutLine(src->FOutLine.get());
  SetShadow(src->FShadow.get());
  SetPicture(src->FPicture.get());
  AssignFont(*src);
}

// ---------------------------------------------------------------- 3D view options

TView3DOptions::TView3DOptions(TNotifyCallback repaint) : OnRepaint(std::move(repaint)) {}

void TView3DOptions::Repaint() {
  if (OnRepaint) OnRepaint();
}

void TView3DOptions::SetElevation(double v) {
  if (v == FElevation) return;
  FElevation = v;
  Repaint();
}
void TView3DOptions::SetRotation(double v) {
  if (v == FRotation) return;
  FRotation = v;
  Repaint();
}
void TView3DOptions::SetZoom(double v) {
  if (v == FZoom) return;
  // Listeners hear of the change before it, with the zoom still in force.
  if (OnViewZoomChanged) OnViewZoomChanged(int(Round(FZoom)));
  FZoom = v;
  Repaint();
}

KIV_CHANGE_SETTER(TView3DOptions, SetFontZoom, int, FFontZoom, Repaint)
KIV_CHANGE_SETTER(TView3DOptions, SetPerspective, int, FPerspective, Repaint)
KIV_CHANGE_SETTER(TView3DOptions, SetTilt, int, FTilt, Repaint)
KIV_CHANGE_SETTER(TView3DOptions, SetOrthoAngle, int, FOrthoAngle, Repaint)

KIV_CHANGE_SETTER(TView3DOptions, SetOrthogonal, bool, FOrthogonal, Repaint)
KIV_CHANGE_SETTER(TView3DOptions, SetZoomText, bool, FZoomText, Repaint)
void TView3DOptions::SetHorizOffset(int v) {
  if (v == FHorizOffset) return;
  FHorizOffset = v;
  Repaint();
  if (OnViewScrolled) OnViewScrolled(true);
}
void TView3DOptions::SetVertOffset(int v) {
  if (v == FVertOffset) return;
  FVertOffset = v;
  Repaint();
  if (OnViewScrolled) OnViewScrolled(false);
}

void TView3DOptions::Assign(const TPersistent* src) {
  auto* s = dynamic_cast<const TView3DOptions*>(src);
  if (!s) return TPersistent::Assign(src);
  if (s == this) return;
  FElevation = s->FElevation;
  FFontZoom = s->FFontZoom;
  FHorizOffset = s->FHorizOffset;
  FOrthogonal = s->FOrthogonal;
  FOrthoAngle = s->FOrthoAngle;
  FPerspective = s->FPerspective;
  FRotation = s->FRotation;
  FTilt = s->FTilt;
  FVertOffset = s->FVertOffset;
  FZoom = s->FZoom;
  FZoomText = s->FZoomText;
}

double TView3DOptions::CalcOrthoRatio() const {
  if (!FOrthogonal) return 1.0;
  double a = FOrthoAngle > 90 ? 180 - FOrthoAngle : FOrthoAngle;
  return std::tan(a * M_PI / 180);
}

void TFloatXYZ::SetX(double v) {
  if (v == FX) return;
  FX = v;
  if (OnChange) OnChange();
}
void TFloatXYZ::SetY(double v) {
  if (v == FY) return;
  FY = v;
  if (OnChange) OnChange();
}
void TFloatXYZ::SetZ(double v) {
  if (v == FZ) return;
  FZ = v;
  if (OnChange) OnChange();
}
