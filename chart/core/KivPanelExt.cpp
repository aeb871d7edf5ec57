// Extended panel: background, panel shadow, back image, zoom and pan state.
#include "KivPanelExt.h"
#include "KivDrawLimits.h"
#include "ScopeGuard.h"

#include <algorithm>
#include <cstdlib>

const TEnumInfo KivBackImageModeInfo("TKivBackImageMode",
                                     {"pbmStretch", "pbmTile", "pbmCenter", "pbmCustom"});
const TEnumInfo KivZoomDirectionInfo("TKivZoomDirection", {"tzdHorizontal", "tzdVertical", "tzdBoth"});
const TEnumInfo PanningModeInfo("TPanningMode", {"pmNone", "pmHorizontal", "pmVertical", "pmBoth"});

// ---------------------------------------------------------------- zoom and panning

void TZoomPanning::Activate(int x, int y) {
  X0 = X1 = x;
  Y0 = Y1 = y;
  Active = true;
}

void TZoomPanning::Check() {
  if (X1 < X0) std::swap(X0, X1);
  if (Y1 < Y0) std::swap(Y0, Y1);
}

KIV_IMPLEMENT(TZoomPanning)

TKivZoomBrush::TKivZoomBrush(TNotifyCallback onChange) {
  SetColor(clWhite);
  SetStyle(bsClear);
  OnChange = std::move(onChange);
}

KIV_PROPERTIES(TKivZoomBrush) {
  return {PropRedeclare("Color").Default(int64_t{clWhite}),
          PropRedeclare("Style").NoDefault().Stored([](TPersistent* o) {
            return static_cast<Self*>(o)->IsClearStyleStored(clWhite);
          })};
}

TKivZoomPen::TKivZoomPen(TNotifyCallback onChange) {
  SetColor(clWhite);
  OnChange = std::move(onChange);
}

KIV_PROPERTIES(TKivZoomPen) {
  return {PropRedeclare("Color").Default(int64_t{clWhite})};
}

TKivZoom::TKivZoom() = default;
TKivZoom::~TKivZoom() = default;

TKivZoomBrush* TKivZoom::GetBrush() {
  if (!FBrush) FBrush = std::make_unique<TKivZoomBrush>();
  return FBrush.get();
}

void TKivZoom::SetBrush(const TChartBrush* v) {
  if (!v)
    FBrush.reset();
  else
    GetBrush()->Assign(v);
}

TKivZoomPen* TKivZoom::GetPen() {
  if (!FPen) FPen = std::make_unique<TKivZoomPen>();
  return FPen.get();
}

void TKivZoom::SetPen(const TChartPen* v) {
  if (!v)
    FPen.reset();
  else
    GetPen()->Assign(v);
}

void TKivZoom::Assign(const TPersistent* source) {
  auto* src = dynamic_cast<const TKivZoom*>(source);
  if (!src) return TZoomPanning::Assign(source);
  if (src == this) return;
  Allow = src->Allow;
  Animated = src->Animated;
  AnimatedSteps = src->AnimatedSteps;
  SetBrush(src->FBrush.get());
  Direction = src->Direction;
  KeyShift = src->KeyShift;
  MouseButton = src->MouseButton;
  SetPen(src->FPen.get());
}

KIV_PROPERTIES(TKivZoom) {
  return {
      PropBool("Allow", &Self::Allow, &Self::Allow, true),
      PropBool("Animated", &Self::Animated, &Self::Animated, false),
      PropInt("AnimatedSteps", &Self::AnimatedSteps, &Self::AnimatedSteps, 8),
      PropObject("Brush", &Self::GetBrush, &Self::SetBrush),
      PropEnum("Direction", &Self::Direction, &Self::Direction, KivZoomDirectionInfo, tzdBoth),
      PropSet("KeyShift", &Self::KeyShift, &Self::KeyShift, ShiftStateInfo, 0),
      PropInt("MinimumPixels", &Self::MinimumPixels, &Self::MinimumPixels, 16),
      PropEnum("MouseButton", &Self::MouseButton, &Self::MouseButton, MouseButtonInfo, mbLeft),
      PropObject("Pen", &Self::GetPen, &Self::SetPen),
      PropBool("UpLeftZooms", &Self::UpLeftZooms, &Self::UpLeftZooms, false),
  };
}

// ---------------------------------------------------------------- back image

void TBackImage::SetInside(bool v) {
  if (v == FInside) return;
  FInside = v;
  Changed();
}
void TBackImage::SetLeft(int v) {
  if (v == FLeft) return;
  FLeft = v;
  Changed();
}
void TBackImage::SetTop(int v) {
  if (v == FTop) return;
  FTop = v;
  Changed();
}
void TBackImage::SetMode(TKivBackImageMode v) {
  if (v == FMode) return;
  FMode = v;
  Changed();
}

void TBackImage::Assign(const TPersistent* source) {
  if (auto* src = dynamic_cast<const TBackImage*>(source)) {
    if (src == this) return;
    FInside = src->FInside;
    FLeft = src->FLeft;
    FTop = src->FTop;
    FMode = src->FMode;
  }
  TKivPicture::Assign(source);
}

void TBackImage::Draw(TCustomKivPanel* panel, const TRect& rect, int z) {
  const TGraphic* g = Filtered();
  if (!g || g->Empty()) return;
  TCanvas3D* canvas = panel->Canvas();
  const bool orthogonal = !panel->View3D() || panel->View3DOptions()->Orthogonal();
  TRect r = rect;
  if (FMode == pbmStretch) {
    if (z < 1) {
      canvas->StretchDraw(r, g);
    } else if (orthogonal) {
      canvas->StretchDraw(canvas->CalcRect3D(r, z), g);
    } else {
      canvas->StretchDraw(r, g, z, cpZ);
    }
    return;
  }
  const bool clip = panel->CanClip();
  if (clip) {
    if (z != 0)
      canvas->ClipCube(r, 0, panel->Depth3D);
    else
      canvas->ClipRectangle(r);
  }
  if (z > 0 && orthogonal) {
    r = canvas->CalcRect3D(r, z);
    if (!panel->View3D()) ++r.Top;
  }
  const int w = r.Right - r.Left, h = r.Bottom - r.Top;
  const int pw = g->Width(), ph = g->Height();
  if (FMode == pbmTile) {
    if (pw > 0 && ph > 0) {
      for (int y = 0; y < h; y += ph)
        for (int x = 0; x < w; x += pw) {
          if (z > 0 && !orthogonal)
            canvas->StretchDraw(TRect{r.Left + x, r.Top + y, r.Left + x + pw, r.Top + y + ph}, g, z, cpZ);
          else
            canvas->Draw(r.Left + x, r.Top + y, g);
        }
    }
  } else {
    if (auto* ext = dynamic_cast<TCustomKivPanelExtended*>(panel)) ext->FillPanelRect(r);
    TRect at = r;
    if (FMode == pbmCustom) {
      at = TRect{r.Left + FLeft, r.Top + FTop, r.Left + FLeft + pw, r.Top + FTop + ph};
    } else {
      const int dx = (pw - w) / 2, dy = (ph - h) / 2;
      at = TRect{r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy};
    }
    if (z < 1 || orthogonal)
      canvas->Draw(at.Left, at.Top, g);
    else
      canvas->StretchDraw(TRect{at.Left, at.Top, at.Left + pw, at.Top + ph}, g, z, cpZ);
  }
  if (clip) canvas->UnClipRectangle();
}

KIV_PROPERTIES(TBackImage) {
  return {
      PropBool("Inside", &Self::Inside, &Self::SetInside, false),
      PropInt("Left", &Self::Left, &Self::SetLeft, 0),
      PropEnum("Mode", &Self::Mode, &Self::SetMode, KivBackImageModeInfo, pbmStretch),
      PropInt("Top", &Self::Top, &Self::SetTop, 0),
  };
}

// ---------------------------------------------------------------- extended panel

TCustomKivPanelExtended::TCustomKivPanelExtended(TComponent* owner) : TCustomKivPanel(owner) {
  const bool old = AutoInvalidate;
  AutoInvalidate = false;
  FZoom = std::make_unique<TKivZoom>();
  AutoInvalidate = old;
}

TCustomKivPanelExtended::~TCustomKivPanelExtended() {
  AutoInvalidate = false;
  FZoom.reset();
  FGradient.reset();
  FBackImage.reset();
}

void TCustomKivPanelExtended::SetAllowPanning(TPanningMode v) {
  FAllowPanning = v;
}

TKivGradient* TCustomKivPanelExtended::GetGradient() {
  if (!FGradient) FGradient = std::make_unique<TKivGradient>([this] { CanvasChanged(FGradient.get()); });
  return FGradient.get();
}

void TCustomKivPanelExtended::SetGradient(const TKivGradient* v) {
  if (!v) {
    FGradient.reset();
    Invalidate();
  } else {
    GetGradient()->Assign(v);
  }
}

TBackImage* TCustomKivPanelExtended::GetBackImage() {
  if (!FBackImage) {
    FBackImage = std::make_unique<TBackImage>();
    FBackImage->OnChange = [this] { CanvasChanged(FBackImage.get()); };
  }
  return FBackImage.get();
}

void TCustomKivPanelExtended::SetBackImage(const TPicture* v) {
  if (!v) {
    FBackImage.reset();
    Invalidate();
    return;
  }
  GetBackImage()->Assign(v);
  Invalidate();
}

bool TCustomKivPanelExtended::HasBackImage() const {
  return FBackImage && FBackImage->HasGraphic();
}

bool TCustomKivPanelExtended::BackImageTransp() const {
  return HasBackImage() && FBackImage->Graphic()->Transparent();
}

// The flag is the graphic's: without a picture there is nothing to make transparent.
void TCustomKivPanelExtended::SetBackImageTransp(bool v) {
  if (!HasBackImage() || FBackImage->Graphic()->Transparent() == v) return;
  FBackImage->Graphic()->SetTransparent(v);
  Invalidate();
}

void TCustomKivPanelExtended::UndoZoom() {
  if (OnUndoZoom) OnUndoZoom(this);
  Invalidate();
  Zoomed = false;
}

const TGraphic* TCustomKivPanelExtended::GetPalette() const {
  if (!HasBackImage()) return nullptr;
  return dynamic_cast<const TBitmap*>(FBackImage->Graphic());
}

void TCustomKivPanelExtended::DrawBitmap(const TRect& rect, int z) {
  if (HasBackImage()) FBackImage->Draw(this, rect, z);
}

void TCustomKivPanelExtended::PaintBack(const TRect& rect, TColor color, int round) {
  if ((IsPrinting && !PrintKivPanel) || color == clNone) return;
  TCanvas3D* c = Canvas();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(color);
  c->Pen()->SetStyle(psClear);
  if (round != 0)
    c->RoundRect(rect, round, round);
  else
    c->EraseBackground(rect);
}

void TCustomKivPanelExtended::FillPanelRect(const TRect& rect) {
  if (FGradient && FGradient->Visible())
    FGradient->Draw(Canvas(), rect, BorderRound());
  else
    PaintBack(rect, Color(), BorderRound());
}

void TCustomKivPanelExtended::PanelPaint(const TRect& rect) {
  // The panel's background lies in the front plane: in a turned 3D view its shadow would be
  // projected, skewed, and drawn elsewhere at each paint.
  TCanvas3D* canvas = Canvas();
  canvas->FrontPlaneBegin();
  sysutils::ScopeGuard front([canvas] { canvas->FrontPlaneEnd(); });
  TRect r = rect;
  TKivShadow* shadow = Shadow();
  if (shadow->Visible() && shadow->GetSize() != 0) {
    TColor back = ParentColor();
    if (back == clNone) back = Color();
    PaintBack(r, back, 0);
    const int h = KivDrawnOffset(shadow->HorizSize()), v = KivDrawnOffset(shadow->VertSize());
    if (h <= 0)
      r.Left += 2 * std::abs(h) + 1;
    else
      r.Right -= 2 * h + 1;
    if (v <= 0)
      r.Top += 2 * std::abs(v) + 1;
    else
      r.Bottom -= 2 * v + 1;
    shadow->FullDraw = BorderRound() != 0;
    shadow->Draw(Canvas(), r, 0, BorderRound());
    if (h <= 0)
      --r.Left;
    else
      ++r.Right;
    if (v <= 0)
      --r.Top;
    else
      ++r.Bottom;
  }
  FillPanelRect(r);
  if (HasBackImage() && !FBackImage->Inside()) DrawBitmap(r, 0);
  DrawPanelBevels(r);
}

void TCustomKivPanelExtended::DrawZoomRectangle() {
  TCanvas3D* c = Canvas();
  const TColor b = ColorToRGB(GetBackColor()) & 0xFFFFFF;
  TKivZoomBrush* brush = FZoom->GetBrush();
  if (brush->Style() != bsClear) {
    SetBrushCanvas(ColorToRGB(brush->Color()) ^ (0xFFFFFF - b), brush, b);
  } else {
    c->Brush()->SetStyle(bsClear);
  }
  TKivZoomPen* pen = FZoom->GetPen();
  // Drawn twice, the band erases itself.
  pen->SetMode(pmNotXor);
  c->AssignVisiblePenColor(pen, ColorToRGB(pen->Color()) ^ (0xFFFFFF - b));
  if (brush->Style() == bsClear) c->SetBackMode(cbmTransparent);
  c->Rectangle(FZoom->X0, FZoom->Y0, FZoom->X1, FZoom->Y1);
}

void TCustomKivPanelExtended::Assign(const TPersistent* source) {
  if (auto* src = dynamic_cast<const TCustomKivPanelExtended*>(source)) {
    if (src == this) return;
    if (src->FBackImage)
      GetBackImage()->Assign(src->FBackImage.get());
    else
      FBackImage.reset();
    if (src->FGradient)
      GetGradient()->Assign(src->FGradient.get());
    else
      FGradient.reset();
    FAllowPanning = src->FAllowPanning;
    FZoom->Assign(src->FZoom.get());
  }
  TCustomKivPanel::Assign(source);
}

void TCustomKivPanelExtended::DefineProperties(TFiler& filer) {
  TCustomKivPanel::DefineProperties(filer);
  filer.DefineProperty(
      "AllowZoom", [this](TReader& r) { FZoom->Allow = r.ReadBoolean(); }, nullptr, false);
  filer.DefineProperty(
      "AnimatedZoom", [this](TReader& r) { FZoom->Animated = r.ReadBoolean(); }, nullptr, false);
  filer.DefineProperty(
      "AnimatedZoomSteps", [this](TReader& r) { FZoom->AnimatedSteps = r.ReadInteger(); }, nullptr, false);
  const TRect& m = PrintMargins();
  const bool custom = m.Left != 15 || m.Top != 15 || m.Right != 15 || m.Bottom != 15;
  filer.DefineProperty(
      "PrintMargins",
      [this](TReader& r) {
        r.ReadListBegin();
        TRect v;
        v.Left = r.ReadInteger();
        v.Top = r.ReadInteger();
        v.Right = r.ReadInteger();
        v.Bottom = r.ReadInteger();
        r.ReadListEnd();
        SetPrintMargins(v);
      },
      [this](TWriter& w) {
        const TRect& v = PrintMargins();
        w.WriteListBegin();
        w.WriteInteger(v.Left);
        w.WriteInteger(v.Top);
        w.WriteInteger(v.Right);
        w.WriteInteger(v.Bottom);
        w.WriteListEnd();
      },
      custom);
}

namespace {
bool GradientStored(TPersistent* p) {
  auto* g = static_cast<TCustomKivPanelExtended*>(p)->GradientIfAny();
  return g != nullptr;
}
bool BackImageStored(TPersistent* p) {
  return static_cast<TCustomKivPanelExtended*>(p)->BackImageIfAny() != nullptr;
}
}  // namespace

KIV_PROPERTIES(TCustomKivPanelExtended) {
  return {
      PropEnum("AllowPanning", &Self::AllowPanning, &Self::SetAllowPanning, PanningModeInfo, pmBoth),
      PropObject("BackImage", &Self::GetBackImage, &Self::SetBackImage).Stored(&BackImageStored),
      PropObject("Gradient", &Self::GetGradient, &Self::SetGradient).Stored(&GradientStored),
      PropObject("Zoom", &Self::Zoom, &Self::SetZoom),
  };
}
