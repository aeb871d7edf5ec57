// Framed shapes and the export-data base.
#include "KivShape.h"

#include "KivDrawLimits.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

#include "ScopeGuard.h"

const TEnumInfo ChartObjectShapeStyleInfo("TChartObjectShapeStyle",
                                          {"fosRectangle", "fosRoundRectangle", "fosEllipse"});
const TEnumInfo TextFormatInfo("TTextFormat", {"ttfNormal", "ttfHtml"});

void RectToFourPoints(const TRect& r, double angle, TFourPoints& points) {
  int cx = 0, cy = 0;
  RectCenter(r, cx, cy);
  const double a = angle * KivPiStep;
  const double c = std::cos(a), s = std::sin(a);
  const TPoint corners[4] = {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
  for (int i = 0; i < 4; ++i) {
    const double x = corners[i].x - cx, y = corners[i].y - cy;
    points[i] = TPoint{int(Round(x * c + y * s)) + cx, int(Round(-x * s + y * c)) + cy};
  }
}

// ---------------------------------------------------------------- brush and pen

TKivCustomShapeBrushPen::TKivCustomShapeBrushPen() = default;
TKivCustomShapeBrushPen::~TKivCustomShapeBrushPen() = default;

std::unique_ptr<TChartBrush> TKivCustomShapeBrushPen::CreateBrush() {
  return std::make_unique<TChartBrush>();
}

void TKivCustomShapeBrushPen::CreateBrushPen() {
  FBrush = CreateBrush();
  FBrush->OnChange = [this] { CanvasChanged(); };
  FPen = std::make_unique<TChartPen>([this] { CanvasChanged(); });
}

void TKivCustomShapeBrushPen::SetBrushObject(std::unique_ptr<TChartBrush> brush) {
  if (!brush) return;
  if (FBrush) brush->Assign(FBrush.get());
  FBrush = std::move(brush);
  FBrush->OnChange = [this] { CanvasChanged(); };
}

void TKivCustomShapeBrushPen::SetBrush(const TChartBrush* v) {
  if (FBrush && v) FBrush->Assign(v);
}

void TKivCustomShapeBrushPen::SetPen(const TChartPen* v) {
  if (FPen && v) FPen->Assign(v);
}

void TKivCustomShapeBrushPen::SetVisible(bool v) {
  if (FParent)
    FParent->SetBooleanProperty(FVisible, v);
  else
    FVisible = v;
}

void TKivCustomShapeBrushPen::SetParent(TCustomKivPanel* panel) {
  FParent = panel;
}

void TKivCustomShapeBrushPen::Repaint() {
  if (FParent) FParent->Invalidate();
}

void TKivCustomShapeBrushPen::Assign(const TPersistent* source) {
  auto* src = dynamic_cast<const TKivCustomShapeBrushPen*>(source);
  if (!src) return TPersistent::Assign(source);
  if (src == this) return;
  SetBrush(src->FBrush.get());
  SetPen(src->FPen.get());
  SetVisible(src->FVisible);
}

// Held here, published by the descendants that stream them.
KIV_PROPERTIES(TKivCustomShapeBrushPen) {
  return {
      PropObject("Brush", &Self::Brush, &Self::SetBrush).Unpublished(),
      PropObject("Pen", &Self::Pen, &Self::SetPen).Unpublished(),
      PropBool("Visible", &Self::Visible, &Self::SetVisible, true).Unpublished(),
  };
}

// ---------------------------------------------------------------- shape

TKivCustomShape::TKivCustomShape(TCustomKivPanel* panel) {
  FParent = panel;
  CreateBrushPen();
  FShadow = std::make_unique<TKivShadow>([this] { CanvasChanged(); });
  InitShadow(FShadow.get());
  FFont = std::make_unique<TKivFont>([this] { CanvasChanged(); });
}

TKivCustomShape::~TKivCustomShape() {
  FShadow.reset();
  FFont.reset();
  FGradient.reset();
  FPicture.reset();
}

void TKivCustomShape::InitShadow(TKivShadow* shadow) {
  shadow->InitValues(clBlack, 3);
}

std::unique_ptr<TKivGradient> TKivCustomShape::CreateGradient() {
  return std::make_unique<TKivGradient>();
}

void TKivCustomShape::SetBevel(TBevelCut v) {
  if (v == FBevel) return;
  FBevel = v;
  Repaint();
}
void TKivCustomShape::SetBevelWidth(int v) {
  if (v == FBevelWidth) return;
  FBevelWidth = v;
  Repaint();
}
void TKivCustomShape::SetRoundSize(int v) {
  if (v == FRoundSize) return;
  FRoundSize = v;
  Repaint();
}
void TKivCustomShape::SetShapeStyle(TChartObjectShapeStyle v) {
  if (v == FShapeStyle) return;
  FShapeStyle = v;
  Repaint();
}
void TKivCustomShape::SetTextFormat(TTextFormat v) {
  if (v == FTextFormat) return;
  FTextFormat = v;
  Repaint();
}
void TKivCustomShape::SetTransparency(TKivTransparency v) {
  if (v == FTransparency) return;
  FTransparency = v;
  Repaint();
}

void TKivCustomShape::SetColor(TColor v) {
  if (FParent)
    FParent->SetColorProperty(FColor, v);
  else
    FColor = v;
}

void TKivCustomShape::SetTransparent(bool v) {
  if (FParent)
    FParent->SetBooleanProperty(FTransparent, v);
  else
    FTransparent = v;
}

void TKivCustomShape::SetVisible(bool v) {
  TKivCustomShapeBrushPen::SetVisible(v);
}

void TKivCustomShape::SetFont(const TKivFont* v) {
  if (v) FFont->Assign(v);
}

void TKivCustomShape::SetShadow(const TKivShadow* v) {
  if (!v) {
    FShadow.reset();
    Repaint();
    return;
  }
  if (!FShadow) FShadow = std::make_unique<TKivShadow>([this] { CanvasChanged(); });
  FShadow->Assign(v);
}

TKivGradient* TKivCustomShape::GetGradient() {
  if (!FGradient) {
    FGradient = CreateGradient();
    FGradient->OnChange = [this] { CanvasChanged(); };
  }
  return FGradient.get();
}

void TKivCustomShape::SetGradient(const TKivGradient* v) {
  // Freeing repaints nothing: Assign, the caller that frees, repaints through the pen it copies.
  if (!v) {
    FGradient.reset();
    return;
  }
  GetGradient()->Assign(v);
}

TBackImage* TKivCustomShape::GetPicture() {
  if (!FPicture) {
    FPicture = std::make_unique<TBackImage>();
    FPicture->OnChange = [this] { CanvasChanged(); };
  }
  return FPicture.get();
}

void TKivCustomShape::SetPicture(const TPicture* v) {
  if (!v)
    FPicture.reset();
  else
    GetPicture()->Assign(v);
  Repaint();
}

void TKivCustomShape::Assign(const TPersistent* source) {
  auto* src = dynamic_cast<const TKivCustomShape*>(source);
  if (!src) return TKivCustomShapeBrushPen::Assign(source);
  if (src == this) return;
  FBevel = src->FBevel;
  FBevelWidth = src->FBevelWidth;
  FColor = src->FColor;
  FFont->Assign(src->FFont.get());
  SetGradient(src->FGradient.get());
  FShapeStyle = src->FShapeStyle;
  if (src->FPicture)
    GetPicture()->Assign(src->FPicture.get());
  else
    FPicture.reset();
  FRoundSize = src->FRoundSize;
  SetShadow(src->FShadow.get());
  FTextFormat = src->FTextFormat;
  FTransparent = src->FTransparent;
  FTransparency = src->FTransparency;
  TKivCustomShapeBrushPen::Assign(source);
}

void TKivCustomShape::DefineProperties(TFiler& filer) {
  TKivCustomShapeBrushPen::DefineProperties(filer);
  // Older streams kept the shadow in two plain properties.
  filer.DefineProperty(
      "ShadowColor",
      [this](TReader& r) {
        TColor c = clBlack;
        if (r.NextValue() == vaIdent) {
          int64_t v = 0;
          const std::string ident = r.ReadIdent();
          c = IdentToColor(ident, v) ? TColor(v) : StringToColor(ident);
        } else {
          c = TColor(r.ReadInteger());
        }
        if (!FShadow) FShadow = std::make_unique<TKivShadow>([this] { CanvasChanged(); });
        FShadow->SetColor(c);
      },
      nullptr, false);
  filer.DefineProperty(
      "ShadowSize",
      [this](TReader& r) {
        const int size = r.ReadInteger();
        if (!FShadow) FShadow = std::make_unique<TKivShadow>([this] { CanvasChanged(); });
        FShadow->SetSize(size);
      },
      nullptr, false);
}

void TKivCustomShape::Draw() {
  DrawRectRotated(ShapeBounds, 0, 0);
}

void TKivCustomShape::DrawRectRotated(const TRect& rect, double angle, int z) {
  if (FParent) DrawRectRotated(FParent, rect, angle, z);
}

void TKivCustomShape::DrawRectRotated(TCustomKivPanel* panel, const TRect& rect, double angle, int z) {
  if (FTransparent || !panel) return;
  TCanvas3D* canvas = panel->Canvas();
  const bool rotated = angle != 0;
  const bool fullRotation = canvas->GetSupportsFullRotation();
  TFourPoints p{};
  TRect bounds = rect;
  if (rotated) {
    RectToFourPoints(rect, angle, p);
    bounds = PolygonBounds(p.data(), 3);
  }

  // The outline, at rect moved by (dx, dy).
  auto outline = [&](int dx, int dy) {
    if (rotated) {
      TPoint q[4];
      for (int i = 0; i < 4; ++i) q[i] = TPoint{p[i].x + dx, p[i].y + dy};
      canvas->PolygonWithZ(q, 3, z);
      return;
    }
    const TRect r{rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy};
    if (fullRotation) {
      if (FShapeStyle == fosEllipse)
        canvas->EllipseWithZ(r, z);
      else
        canvas->RectangleWithZ(r, z);
    } else if (FShapeStyle == fosRectangle) {
      canvas->Rectangle(r);
    } else if (FShapeStyle == fosEllipse) {
      canvas->Ellipse(r);
    } else {
      canvas->RoundRect(r, FRoundSize, FRoundSize);
    }
  };

  TKivBlend* blend = nullptr;
  if (FTransparency > 0) blend = canvas->BeginBlending(bounds, FTransparency);
  sysutils::ScopeGuard endBlend([&] {
    if (blend) canvas->EndBlending(blend);
  });
  {
    TChartBrush* brush = Brush();
    TChartPen* pen = Pen();
    if (FShadow && FShadow->Visible() && (FShadow->HorizSize() != 0 || FShadow->VertSize() != 0) &&
        brush->Style() != bsClear) {
      if (FShapeStyle == fosEllipse) {
        FShadow->DrawEllipse(canvas, bounds, z);
      } else {
        if (!fullRotation) canvas->FrontPlaneBegin();
        FShadow->Draw(canvas, bounds, z, FShapeStyle == fosRectangle ? 0 : FRoundSize);
        if (!fullRotation) canvas->FrontPlaneEnd();
      }
      if (FTransparency > 0) {
        // The box lets the shadow show through evenly: cover the area under it too.
        int h = KivDrawnOffset(FShadow->HorizSize()), v = KivDrawnOffset(FShadow->VertSize());
        if (pen->Visible() && std::max(h, v) > 0) {
          h = KivDrawnPosition(int64_t(h) + pen->Width());
          v = KivDrawnPosition(int64_t(v) + pen->Width());
        }
        canvas->Pen()->SetStyle(psClear);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(FShadow->Color());
        TKivBlend* shadowBlend = nullptr;
        if (FShadow->Transparency() > 0)
          shadowBlend = canvas->BeginBlending(
              TRect{rect.Left + h, rect.Top + v, rect.Right + h, rect.Bottom + v}, FShadow->Transparency());
        outline(h, v);
        if (shadowBlend) canvas->EndBlending(shadowBlend);
      }
    }

    if (FPicture && FPicture->HasGraphic()) {
      bool clipped = true;
      if (FShapeStyle == fosEllipse)
        canvas->ClipEllipse(rect);
      else if (FShapeStyle == fosRoundRectangle)
        canvas->ClipRectangle(rect, FRoundSize);
      else
        clipped = false;
      FPicture->Draw(panel, rect, 0);
      if (clipped) canvas->UnClipRectangle();
      canvas->Brush()->SetStyle(bsClear);
    } else if (FGradient && FGradient->Visible()) {
      if (rotated) {
        if (fullRotation) {
          TPointArray q(p.begin(), p.end());
          FGradient->Draw(canvas, q, z, true);
        } else {
          FGradient->Draw(canvas, p);
        }
      } else {
        const TRect r = fullRotation ? canvas->CalcRect3D(rect, z) : rect;
        FGradient->Draw(canvas, r, FShapeStyle == fosRoundRectangle ? FRoundSize : 0);
      }
      canvas->Brush()->SetStyle(bsClear);
    } else {
      canvas->AssignBrush(brush, FColor);
    }

    canvas->AssignVisiblePen(pen);
    outline(0, 0);

    if (!rotated) {
      TRect r = rect;
      DrawBevel(canvas, FBevel, r, FBevelWidth, 0);
    }
  }

  if (blend) {
    TFilterItems* filters = FPicture ? FPicture->FiltersIfAny() : nullptr;
    if (filters && filters->Count() > 0 && !FPicture->HasGraphic()) {
      // Filters without a picture work on what the box covers.
      QImage* image = canvas->RasterBuffer();
      const QRect area =
          QRect(bounds.Left, bounds.Top, bounds.Right - bounds.Left, bounds.Bottom - bounds.Top);
      if (image && !area.isEmpty()) {
        TBitmap part(image->copy(area));
        filters->ApplyTo(&part);
        canvas->Draw(bounds.Left, bounds.Top, &part);
      }
    }
  }
}

// The frame settings of every chart text; each descendant publishes the ones it streams.
KIV_PROPERTIES(TKivCustomShape) {
  auto gradientMade = [](TPersistent* o) { return static_cast<Self*>(o)->GradientIfAny() != nullptr; };
  auto pictureMade = [](TPersistent* o) { return static_cast<Self*>(o)->PictureIfAny() != nullptr; };
  return {
      PropEnum("Bevel", &Self::Bevel, &Self::SetBevel, BevelCutInfo, bvNone).Unpublished(),
      PropInt("BevelWidth", &Self::BevelWidth, &Self::SetBevelWidth, 2).Unpublished(),
      PropColor("Color", &Self::Color, &Self::SetColor, clWhite).Unpublished(),
      PropObject("Font", &Self::Font, &Self::SetFont).Unpublished(),
      // The chart texts call their pen the frame.
      PropObject("Frame", &Self::Pen, &Self::SetPen).Unpublished(),
      PropObject("Gradient", &Self::GetGradient, &Self::SetGradient).Stored(gradientMade).Unpublished(),
      PropObject("Picture", &Self::GetPicture, &Self::SetPicture).Stored(pictureMade).Unpublished(),
      PropInt("RoundSize", &Self::RoundSize, &Self::SetRoundSize, 16).Unpublished(),
      PropObject("Shadow", &Self::Shadow, &Self::SetShadow).Unpublished(),
      PropEnum("ShapeStyle", &Self::ShapeStyle, &Self::SetShapeStyle, ChartObjectShapeStyleInfo, fosRectangle)
          .Unpublished(),
      PropEnum("TextFormat", &Self::TextFormat, &Self::SetTextFormat, TextFormatInfo, ttfNormal).Unpublished(),
      PropInt("Transparency", &Self::Transparency, &Self::SetTransparency, 0).Unpublished(),
      PropBool("Transparent", &Self::Transparent, &Self::SetTransparent, false)
          .NoDefault()
          .Stored(&Self::IsTransparentStored)
          .Unpublished(),
  };
}

KIV_PROPERTIES(TKivShape) {
  return {
      PropRedeclare("Bevel"),        PropRedeclare("BevelWidth"), PropRedeclare("Brush"),
      PropRedeclare("Color"),        PropRedeclare("Font"),       PropRedeclare("Gradient"),
      PropRedeclare("Pen"),          PropRedeclare("Picture"),    PropRedeclare("RoundSize"),
      PropRedeclare("Shadow"),       PropRedeclare("ShapeStyle"), PropRedeclare("Transparency"),
      PropRedeclare("Transparent"),  PropRedeclare("Visible"),
  };
}

// ---------------------------------------------------------------- export data

void TKivExportData::CopyToClipboard() {
  WriteText(nullptr);
}

void TKivExportData::SaveToFile(const QString& fileName) {
  TFileStream f(fileName.toStdString(), fmCreate);
  SaveToStream(f);  // descendants that write other bytes override only this
}

void TKivExportData::SaveToStream(TStream& stream) {
  WriteText(&stream);
}

void TKivExportData::WriteText(TStream* stream) {
  const QString text = AsString();
  if (!stream) {
    QGuiApplication::clipboard()->setText(text);
    return;
  }
  const QByteArray bytes = text.toUtf8();
  if (!bytes.isEmpty()) stream->WriteBuffer(bytes.constData(), bytes.size());
}

KIV_IMPLEMENT(TKivExportData)
