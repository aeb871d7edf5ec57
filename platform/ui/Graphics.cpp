#include "Graphics.h"

#include "GraphicsUnit.h"
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "PictureClasses.h"
#include "SysUtils.h"
#include "ThreadKept.h"

// ---------------------------------------------------------------- colours

namespace {
// The classic Windows scheme: what the system colours look like when no
// window palette is in force.
const TColor kSystemTable[25] = {
    0xC8C8C8,  // scroll bar
    0x000000,  // background
    0x6A240A,  // active caption
    0x808080,  // inactive caption
    0xC8D0D4,  // menu
    0xFFFFFF,  // window
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0xFFFFFF,  // caption text
    0xC8D0D4,  // active border
    0xC8D0D4,  // inactive border
    0x808080,  // app workspace
    0x6A240A,  // highlight
    0xFFFFFF,  // highlight text
    0xC8D0D4,  // button face
    0x808080,  // button shadow
    0x808080,  // grey text
    0x000000,  // button text
    0xC8D0D4,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x404040,  // 3D dark shadow
    0xC8D0D4,  // 3D light
    0x000000,  // info text
    0xE1FFFF,  // info background
};
TColor gSystemTable[25];
bool gSystemInit = false;

void EnsureSystemTable() {
  if (!gSystemInit) {
    for (int i = 0; i < 25; ++i) gSystemTable[i] = kSystemTable[i];
    gSystemInit = true;
  }
}

}  // namespace

TColor ColorToRGB(TColor color) {
  if (color < 0) {
    EnsureSystemTable();
    int idx = color & 0xFF;
    return idx < 25 ? gSystemTable[idx] : 0;
  }
  return color & 0xFFFFFF;
}

QColor ColorToQColor(TColor color) {
  TColor c = ColorToRGB(color);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

TColor QColorToColor(const QColor& c) {
  return RGBColor(c.red(), c.green(), c.blue());
}

void UseSystemPalette(const QPalette* p) {
  gSystemInit = false;
  EnsureSystemTable();
  if (!p) return;
  auto set = [&](TColor sys, QPalette::ColorRole role, QPalette::ColorGroup g = QPalette::Active) {
    gSystemTable[sys & 0xFF] = QColorToColor(p->color(g, role));
  };
  set(clWindow, QPalette::Base);
  set(clWindowText, QPalette::WindowText);
  set(clBtnFace, QPalette::Button);
  set(clBtnText, QPalette::ButtonText);
  set(clBtnShadow, QPalette::Dark);
  set(clBtnHighlight, QPalette::Light);
  set(cl3DDkShadow, QPalette::Shadow);
  set(cl3DLight, QPalette::Midlight);
  set(clHighlight, QPalette::Highlight);
  set(clHighlightText, QPalette::HighlightedText);
  set(clInfoBk, QPalette::ToolTipBase);
  set(clInfoText, QPalette::ToolTipText);
  set(clGrayText, QPalette::Text, QPalette::Disabled);
  set(clMenu, QPalette::Window);
  set(clMenuText, QPalette::WindowText);
  set(clActiveBorder, QPalette::Window);
  set(clInactiveBorder, QPalette::Window);
}

// ---------------------------------------------------------------- pen, brush, font

void TPen::SetColor(TColor v) {
  if (v == FColor) return;
  Changing();
  FColor = v;
  Changed();
}
void TPen::SetMode(TPenMode v) {
  if (v == FMode) return;
  Changing();
  FMode = v;
  Changed();
}
void TPen::SetStyle(TPenStyle v) {
  if (v == FStyle) return;
  Changing();
  FStyle = v;
  Changed();
}
void TPen::SetWidth(int v) {
  if (v < 0) v = 0;
  if (v == FWidth) return;
  Changing();
  FWidth = v;
  Changed();
}
void TPen::SetGdi(TGdiKind kind, int end, int dotSpace) {
  if (kind == FGdiKind && end == FGdiEnd && dotSpace == FGdiDotSpace) return;
  Changing();
  FGdiKind = kind;
  FGdiEnd = end;
  FGdiDotSpace = dotSpace;
  Changed();
}
void TPen::AssignPen(const TPen& s) {
  if (s.FColor == FColor && s.FMode == FMode && s.FStyle == FStyle && s.FWidth == FWidth &&
      FGdiKind == gkCosmetic)
    return;
  Changing();
  FColor = s.FColor;
  FMode = s.FMode;
  FStyle = s.FStyle;
  FWidth = s.FWidth;
  FGdiKind = gkCosmetic;  // assigning a plain pen makes a new plain handle
  Changed();
}

void TBrush::SetColor(TColor v) {
  if (v == FColor && FBitmap.isNull()) return;
  Changing();
  FColor = v;
  if (FStyle == bsClear) FStyle = bsSolid;  // as the class library does
  Changed();
}
void TBrush::SetStyle(TBrushStyle v) {
  if (v == FStyle) return;
  Changing();
  FStyle = v;
  Changed();
}
void TBrush::SetBitmap(const QImage* img) {
  if (!img && FBitmap.isNull()) return;
  Changing();
  FBitmap = img ? *img : QImage();
  Changed();
}
void TBrush::AssignBrush(const TBrush& s) {
  Changing();
  FColor = s.FColor;
  FStyle = s.FStyle;
  FBitmap = s.FBitmap;
  Changed();
}

TFont::TFont() : FName(QStringLiteral("Arial")) {}
int TFont::Size() const {
  return -MulDiv(FHeight, 72, PixelsPerInch);
}
void TFont::SetColor(TColor v) {
  if (v == FColor) return;
  Changing();
  FColor = v;
  Changed();
}
void TFont::SetHeight(int v) {
  if (v == FHeight) return;
  Changing();
  FHeight = v;
  Changed();
}
void TFont::SetSize(int v) {
  SetHeight(-MulDiv(v, PixelsPerInch, 72));
}
void TFont::SetName(const QString& v) {
  if (v == FName) return;
  Changing();
  FName = v;
  Changed();
}
void TFont::SetStyle(TFontStyles v) {
  if (v == FStyle) return;
  Changing();
  FStyle = v;
  Changed();
}
void TFont::SetCharset(int v) {
  if (v == FCharset) return;
  Changing();
  FCharset = v;
  Changed();
}
void TFont::SetPitch(TFontPitch v) {
  if (v == FPitch) return;
  Changing();
  FPitch = v;
  Changed();
}
void TFont::AssignFont(const TFont& s) {
  Changing();
  FColor = s.FColor;
  FHeight = s.FHeight;
  FName = s.FName;
  FStyle = s.FStyle;
  FCharset = s.FCharset;
  FPitch = s.FPitch;
  Changed();
}
QFont TFont::ToQFont() const {
  QFont f(FName);
  // A negative height is the character height, a positive one the cell height.
  // Taken wide: a height from a file may be any integer, and no font is drawn larger than a
  // picture.
  const int64_t h = FHeight;
  const int64_t px = h < 0 ? -h : (h * 100 + 57) / 115;
  f.setPixelSize(int(std::clamp<int64_t>(px, 1, 1 << 16)));
  f.setBold(FStyle & FontStyleBit(fsBold));
  f.setItalic(FStyle & FontStyleBit(fsItalic));
  f.setUnderline(FStyle & FontStyleBit(fsUnderline));
  f.setStrikeOut(FStyle & FontStyleBit(fsStrikeOut));
  if (FPitch == fpFixed) f.setFixedPitch(true);
  f.setKerning(false);
  return f;
}

// ---------------------------------------------------------------- pictures

bool TGraphic::LoadFromData(const QByteArray& data, const char* format) {
  QBuffer buf;
  buf.setData(data);
  buf.open(QIODevice::ReadOnly);
  QImageReader r(&buf, format);
  QImage img = r.read();
  if (img.isNull()) return false;
  FImage = img;
  return true;
}
bool TGraphic::LoadFromFile(const QString& fileName) {
  QImageReader r(fileName);
  QImage img = r.read();
  if (img.isNull()) return false;
  FImage = img;
  return true;
}
bool TGraphic::SaveToFile(const QString& fileName) const {
  return Image().save(fileName);
}

void TGraphic::Draw(TCanvas* canvas, const TRect& rect) const {
  canvas->Painter()->drawImage(QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top),
                               DrawnImage());
}

QImage ImageWithoutColor(const QImage& image, QRgb key) {
  if (image.isNull()) return image;
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if (line[x] == key) line[x] = 0;
  }
  return out;
}

namespace {
// The bottom-left pixel, as an ARGB value.
QRgb CornerPixel(const QImage& image) {
  return image.copy(0, image.height() - 1, 1, 1).convertToFormat(QImage::Format_ARGB32).pixel(0, 0);
}
}  // namespace

TColor TGraphic::TransparentColor() const {
  if (FTransparentMode == tmFixed) return FTransparentColor;
  const QImage& img = Image();
  if (img.isNull()) return clNone;
  const QRgb c = CornerPixel(img);
  return RGBColor(qRed(c), qGreen(c), qBlue(c));
}

const QImage& TGraphic::DrawnImage() const {
  const QImage& img = Image();
  if (!FTransparent || img.isNull()) return img;
  if (FTransparentMode == tmFixed && FTransparentColor == clNone) return img;
  // A fixed colour is an opaque one; the bottom-left pixel counts with its alpha, so that an
  // image whose corner is see-through already loses nothing more.
  QRgb key = 0;
  if (FTransparentMode == tmFixed) {
    const TColor c = ColorToRGB(FTransparentColor);
    key = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
  }
  if (FDrawn.isNull() || FDrawnFrom != img.cacheKey() || FDrawnMode != FTransparentMode ||
      (FTransparentMode == tmFixed && FDrawnKey != key)) {
    QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    if (FTransparentMode == tmAuto) key = argb.pixel(0, argb.height() - 1);
    FDrawn = ImageWithoutColor(argb, key);
    FDrawnFrom = img.cacheKey();
    FDrawnMode = FTransparentMode;
    FDrawnKey = key;
  }
  return FDrawn;
}

void TGraphic::AssignTransparency(const TGraphic& src) {
  FTransparent = src.FTransparent;
  FTransparentMode = src.FTransparentMode;
  FTransparentColor = src.FTransparentColor;
}

void TGraphic::WriteData(TStream& stream) const {
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  Image().save(&buf, "PNG");
  stream.WriteBuffer(png.constData(), png.size());
}

bool TGraphic::ReadData(TStream& stream) {
  QByteArray data;
  const int64_t rest = stream.Size() - stream.Position();
  data.resize(rest > 0 ? rest : 0);
  if (rest > 0) stream.ReadBuffer(data.data(), rest);
  return !data.isEmpty() && LoadFromData(data);
}

TBitmap::TBitmap(int w, int h) {
  SetSize(w, h);
}
TBitmap::TBitmap(const QImage& img) : TGraphic(img) {
  Make24();
}
void TBitmap::SetSize(int w, int h) {
  if (w == Width() && h == Height() && !Image().isNull()) return;
  QImage img(std::max(0, w), std::max(0, h), QImage::Format_BGR888);
  if (!img.isNull()) img.fill(Qt::white);
  SetImage(img);
}
void TBitmap::Make24() {
  if (!Image().isNull() && Image().format() != QImage::Format_BGR888)
    SetImage(Image().convertToFormat(QImage::Format_BGR888));
}

void TPicture::Hold(std::unique_ptr<TGraphic> g) {
  FGraphic = std::move(g);
  if (FGraphic) FGraphic->OnChange = [this] { Changed(); };
}

void TPicture::SetGraphic(const TGraphic* g) {
  if (g) {
    Hold(g->Clone());
    // A class of its own may copy only its content.
    FGraphic->AssignTransparency(*g);
  } else
    FGraphic.reset();
  Changed();
}
bool TPicture::LoadFromFile(const QString& fileName) {
  std::unique_ptr<TGraphic> g;
  if (const TPictureClass* cls = PictureClassForFile(fileName)) {
    g = cls->Make(fileName);
    if (!g) return false;
  } else {
    g = std::make_unique<TGraphic>();
    if (!g->LoadFromFile(fileName)) return false;
  }
  Hold(std::move(g));
  Changed();
  return true;
}
void TPicture::AssignPicture(const TPicture* src) {
  SetGraphic(src ? src->Graphic() : nullptr);
}

// ---------------------------------------------------------------- device canvas

TCanvas::TCanvas(QImage* image) : FImage(image), FDevice(image), FKind(ckImage) {
  Init();
}
TCanvas::TCanvas(QPaintDevice* device, TKind kind) : FDevice(device), FKind(kind) {
  if (device && device->devType() == QInternal::Image) {
    FImage = static_cast<QImage*>(device);
    FKind = ckImage;
  }
  Init();
}
TCanvas::TCanvas(QPainter* external) : FDevice(external->device()), FKind(ckVector), FExternal(external) {
  if (FDevice && FDevice->devType() == QInternal::Image) {
    FImage = static_cast<QImage*>(FDevice);
    FKind = ckImage;
  }
  Init();
}

void TCanvas::Init() {
  auto before = [this] {
    if (OnBeforeChange) OnBeforeChange();
  };
  FPen.OnChanging = before;
  FBrush.OnChanging = before;
  FFont.OnChanging = before;
  FPen.OnChange = [this] { FPenDirty = true; };
  FBrush.OnChange = [this] { FBrushDirty = true; };
  FFont.OnChange = [this] {
    FFontDirty = true;
    FQFontValid = false;
  };
}

TCanvas::~TCanvas() {
  EndPaint();
}

int TCanvas::Width() const {
  return FDevice ? FDevice->width() : 0;
}
int TCanvas::Height() const {
  return FDevice ? FDevice->height() : 0;
}

void TCanvas::Begin() {
  if (FPainter) return;
  if (FExternal) {
    FPainter = FExternal;
  } else {
    if (!FDevice) throw std::runtime_error("Canvas has no device");
    FOwnPainter = std::make_unique<QPainter>();
    if (!FOwnPainter->begin(FDevice)) {
      FOwnPainter.reset();
      throw std::runtime_error("Canvas does not allow drawing");
    }
    FPainter = FOwnPainter.get();
  }
  FPainter->setRenderHint(QPainter::Antialiasing, false);
  FPenState = 0;
  FHasClip = FPainter->hasClipping();
  FPainter->setRenderHint(QPainter::TextAntialiasing, true);
  FPenDirty = FBrushDirty = FFontDirty = FStateDirty = true;
  FAppliedOpaque = -1;
  FAppliedBackValid = false;
  FAppliedRop = -1;
}

void TCanvas::EndPaint() {
  ClipStack.clear();
  FHasClip = false;
  if (!FPainter) return;
  if (FOwnPainter) {
    FOwnPainter->end();
    FOwnPainter.reset();
  }
  FPainter = nullptr;
}

namespace {
QPainter::CompositionMode RopMode(TPenMode m) {
  switch (m) {
    case pmBlack:
      return QPainter::RasterOp_ClearDestination;
    case pmWhite:
      return QPainter::RasterOp_SetDestination;
    case pmNop:
      return QPainter::CompositionMode_Destination;
    case pmNot:
      return QPainter::RasterOp_NotDestination;
    case pmCopy:
      return QPainter::CompositionMode_SourceOver;
    case pmNotCopy:
      return QPainter::RasterOp_NotSource;
    case pmMergePenNot:
      return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot:
      return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen:
      return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen:
      return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge:
      return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge:
      return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask:
      return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask:
      return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor:
      return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor:
      return QPainter::RasterOp_NotSourceXorDestination;
  }
  return QPainter::CompositionMode_SourceOver;
}
}  // namespace

QPen TCanvas::MakeQPen() const {
  if (FPen.Style() == psClear) return QPen(Qt::NoPen);
  QColor c = ColorToQColor(FPen.Color());
  QPen p(c);
  int w = FPen.Width();
  switch (FPen.GdiKind()) {
    case TPen::gkSmallDots: {
      p.setWidth(0);
      p.setCapStyle(Qt::FlatCap);
      // A dot every space + 1 pixels (every other pixel for a space of 0 or 1).
      int s = FPen.GdiDotSpace();
      p.setDashPattern({1.0, s <= 0 ? 1.0 : double(s)});
      return p;
    }
    case TPen::gkGeometric: {
      p.setWidth(std::max(1, w));
      static const Qt::PenCapStyle caps[3] = {Qt::RoundCap, Qt::SquareCap, Qt::FlatCap};
      static const Qt::PenJoinStyle joins[3] = {Qt::RoundJoin, Qt::BevelJoin, Qt::MiterJoin};
      int e = std::clamp(FPen.GdiEnd(), 0, 2);
      p.setCapStyle(caps[e]);
      p.setJoinStyle(joins[e]);
      // Dash lengths of geometric pens grow with the width.
      switch (FPen.Style()) {
        case psDash:
          p.setDashPattern({3, 1});
          break;
        case psDot:
          p.setDashPattern({1, 1});
          break;
        case psDashDot:
          p.setDashPattern({3, 1, 1, 1});
          break;
        case psDashDotDot:
          p.setDashPattern({3, 1, 1, 1, 1, 1});
          break;
        default:
          break;
      }
      return p;
    }
    case TPen::gkCosmetic:
      break;
  }
  if (w <= 1) {
    // One-pixel pens never draw the end point of a line.
    p.setWidth(0);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    switch (FPen.Style()) {
      case psDash:
        p.setDashPattern({18, 6});
        break;
      case psDot:
        p.setDashPattern({3, 3});
        break;
      case psDashDot:
        p.setDashPattern({9, 6, 3, 6});
        break;
      case psDashDotDot:
        p.setDashPattern({9, 3, 3, 3, 3, 3});
        break;
      default:
        break;
    }
  } else {
    // Wide plain pens are always solid, with round ends and joins.
    p.setWidth(w);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
  }
  return p;
}

QBrush TCanvas::MakeQBrush() const {
  if (const QImage* bmp = FBrush.Bitmap()) return QBrush(*bmp);
  QColor c = ColorToQColor(FBrush.Color());
  switch (FBrush.Style()) {
    case bsSolid:
      return QBrush(c);
    case bsClear:
      return QBrush(Qt::NoBrush);
    case bsHorizontal:
      return QBrush(c, Qt::HorPattern);
    case bsVertical:
      return QBrush(c, Qt::VerPattern);
    case bsFDiagonal:
      return QBrush(c, Qt::BDiagPattern);
    case bsBDiagonal:
      return QBrush(c, Qt::FDiagPattern);
    case bsCross:
      return QBrush(c, Qt::CrossPattern);
    case bsDiagCross:
      return QBrush(c, Qt::DiagCrossPattern);
  }
  return QBrush(c);
}

const QPen& TCanvas::CachedQPen() {
  constexpr size_t kSlots = 32;
  const TPenKey key{FPen.Color(), int(FPen.Style()), FPen.Width(),
                    int(FPen.GdiKind()), FPen.GdiEnd(), FPen.GdiDotSpace()};
  for (TPenSlot& slot : FPenCache)
    if (slot.key == key) return slot.pen;
  if (FPenCache.size() < kSlots) {
    FPenCache.push_back({key, MakeQPen()});
    return FPenCache.back().pen;
  }
  TPenSlot& slot = FPenCache[FPenCacheNext++ % kSlots];  // the oldest one goes
  slot.key = key;
  slot.pen = MakeQPen();
  return slot.pen;
}

void TCanvas::ApplyState(bool pen) {
  Begin();
  if (pen ? (FPenState != 1 || FPenDirty) : FPenState != 2) {
    if (pen)
      FPainter->setPen(CachedQPen());
    else
      FPainter->setPen(Qt::NoPen);
    FPenState = pen ? 1 : 2;
    if (pen) FPenDirty = false;
  }
  if (FBrushDirty) {
    FPainter->setBrush(MakeQBrush());
    FBrushDirty = false;
    FStateDirty = true;
  }
  if (FStateDirty) {
    const int opaque = BackMode == 2 ? 1 : 0;
    if (opaque != FAppliedOpaque) {
      FPainter->setBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
      FAppliedOpaque = opaque;
    }
    if (!FAppliedBackValid || FAppliedBack != BackColor) {
      FPainter->setBackground(QBrush(ColorToQColor(BackColor)));
      FAppliedBackValid = true;
      FAppliedBack = BackColor;
    }
    // Raster operations exist only on the image buffer.
    if (FImage) {
      const int rop = int(RopMode(FPen.Mode()));
      if (rop != FAppliedRop) {
        FPainter->setCompositionMode(QPainter::CompositionMode(rop));
        FAppliedRop = rop;
      }
    }
    FStateDirty = false;
  }
}

QPainter* TCanvas::Painter() {
  Begin();
  if (FPenDirty) FStateDirty = true;  // the pen carries the raster mode
  ApplyState(true);
  return FPainter;
}

QPainter* TCanvas::PainterForFill() {
  Begin();
  if (FPenDirty) FStateDirty = true;
  ApplyState(false);
  return FPainter;
}

// The last few fonts made, the latest used first: texts that switch between two fonts (a label
// and its frame) would otherwise make each anew at every switch, and every paint on a fresh
// canvas would make its fonts anew, each a new look-up of the font's engine when it is
// measured or drawn.
struct TCanvas::TQFontsKept {
  struct TEntry {
    TQFontKey Key;
    QFont Font;
  } Entries[8];
};

const QFont& TCanvas::QtFont() {
  if (!FQFontValid || FQFontExtra != CharExtra) {
    // The same font assigned again keeps the font it had: a new one looks its glyphs up anew.
    const TQFontKey key{FFont.Name(), FFont.Height(), FFont.Style(), FFont.Pitch(), CharExtra, true};
    if (!(key == FQFontKey)) {
      auto& kept = ThreadKept<TQFontsKept>().Entries;
      auto* found = std::find_if(std::begin(kept), std::end(kept), [&](const auto& e) { return e.Key == key; });
      if (found == std::end(kept)) {
        // The least recently used one goes.
        found = std::end(kept) - 1;
        found->Font = FFont.ToQFont();
        if (CharExtra != 0) found->Font.setLetterSpacing(QFont::AbsoluteSpacing, CharExtra);
        found->Key = key;
      }
      std::rotate(std::begin(kept), found, found + 1);
      FQFont = kept[0].Font;
      FQFontKey = key;
    }
    FQFontExtra = CharExtra;
    FQFontValid = true;
  }
  return FQFont;
}

QPainter* TCanvas::PainterForText() {
  Begin();
  // Set only when it differs: the painter makes a new font of each one it is given.
  if (const QFont& font = QtFont(); !(FPainter->font() == font)) FPainter->setFont(font);
  // Labels come one after another in one colour: the pen is made only when the colour changes
  // (a new pen is an allocation, and the painter compares it with the one it holds).
  const TColor rgb = ColorToRGB(TextColor);
  if (FPenState != 3 || FTextPenRgb != rgb) {
    FPainter->setPen(QPen(ColorToQColor(rgb)));
    FPenState = 3;
    FTextPenRgb = rgb;
  }
  // The text's background box is the caller's to fill: a background mode
  // left opaque by an earlier fill must not box the text.
  if (FAppliedOpaque != 0) {
    FPainter->setBackgroundMode(Qt::TransparentMode);
    FAppliedOpaque = 0;
  }
  if (FImage && FAppliedRop != int(QPainter::CompositionMode_SourceOver)) {
    FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    FAppliedRop = int(QPainter::CompositionMode_SourceOver);
  }
  FStateDirty = true;
  return FPainter;
}

QRegion TCanvas::ClipRegion() {
  Begin();
  return FHasClip ? FPainter->clipRegion() : QRegion();
}

void TCanvas::ClipTo(const QRegion& region, bool intersect) {
  Begin();
  FPainter->setClipRegion(region, intersect && FHasClip ? Qt::IntersectClip : Qt::ReplaceClip);
  FHasClip = true;
}

void TCanvas::ClipToPath(const QPainterPath& path, bool intersect) {
  Begin();
  FPainter->setClipPath(path, intersect && FHasClip ? Qt::IntersectClip : Qt::ReplaceClip);
  FHasClip = true;
}

void TCanvas::NoClip() {
  Begin();
  if (FImage)
    FPainter->setClipRegion(QRegion(-(1 << 24), -(1 << 24), 1 << 25, 1 << 25));
  else
    FPainter->setClipping(false);
  FHasClip = false;
}

// Saved clips nest per canvas: a series clipped to the chart, a pointer clipped to its shape and
// its gradient clipped to a rectangle are three deep, and with one saved region the pointer's
// unclip would leave the rest of the series unclipped, drawn over the axes.
void TCanvas::SaveClip() {
  ClipStack.emplace_back(FHasClip, ClipRegion());
}

void TCanvas::RestoreClip() {
  if (ClipStack.empty()) {
    NoClip();
    return;
  }
  auto [had, reg] = ClipStack.back();
  ClipStack.pop_back();
  if (had)
    ClipTo(reg, false);
  else
    NoClip();
}

// ---------------------------------------------------------------- published properties

const TEnumInfo PenStyleInfo("TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot",
                                           "psClear", "psInsideFrame"});
const TEnumInfo PenModeInfo("TPenMode",
                            {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot",
                             "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge",
                             "pmMask", "pmNotMask", "pmXor", "pmNotXor"});
const TEnumInfo BrushStyleInfo("TBrushStyle", {"bsSolid", "bsClear", "bsHorizontal", "bsVertical",
                                               "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross"});
const TEnumInfo FontStyleInfo("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
const TEnumInfo FontPitchInfo("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"});

// Charsets stream by name where they have one.
const TIdentMap& CharsetIdents() {
  static const TIdentMap map{
      {0, "ANSI_CHARSET"},      {1, "DEFAULT_CHARSET"},    {2, "SYMBOL_CHARSET"},
      {77, "MAC_CHARSET"},      {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"},
      {130, "JOHAB_CHARSET"},   {134, "GB2312_CHARSET"},   {136, "CHINESEBIG5_CHARSET"},
      {161, "GREEK_CHARSET"},   {162, "TURKISH_CHARSET"},  {163, "VIETNAMESE_CHARSET"},
      {177, "HEBREW_CHARSET"},  {178, "ARABIC_CHARSET"},   {186, "BALTIC_CHARSET"},
      {204, "RUSSIAN_CHARSET"}, {222, "THAI_CHARSET"},     {238, "EASTEUROPE_CHARSET"},
      {255, "OEM_CHARSET"}};
  return map;
}

KIV_IMPLEMENT(TGraphicsObject)

KIV_PROPERTIES(TPen) {
  return {
      PropColor("Color", &Self::Color, &Self::SetColor, clBlack),
      PropEnum("Mode", &Self::Mode, &Self::SetMode, PenModeInfo, pmCopy),
      PropEnum("Style", &Self::Style, &Self::SetStyle, PenStyleInfo, psSolid),
      PropInt("Width", &Self::Width, &Self::SetWidth, 1),
  };
}

KIV_PROPERTIES(TBrush) {
  return {
      PropColor("Color", &Self::Color, &Self::SetColor, clWhite),
      PropEnum("Style", &Self::Style, &Self::SetStyle, BrushStyleInfo, bsSolid),
  };
}

KIV_PROPERTIES(TFont) {
  return {
      PropInt("Charset", &Self::Charset, &Self::SetCharset, 1).WithIdents(CharsetIdents()),
      PropColor("Color", &Self::Color, &Self::SetColor, clBlack).NoDefault(),
      PropInt("Height", &Self::Height, &Self::SetHeight).NoDefault(),
      PropStr("Name", &Self::NameUtf8, &Self::SetNameUtf8).AlwaysStored(),
      PropEnum("Pitch", &Self::Pitch, &Self::SetPitch, FontPitchInfo, fpDefault),
      PropInt("Size", &Self::Size, &Self::SetSize).NotStored(),
      PropSet("Style", &Self::Style, &Self::SetStyle, FontStyleInfo).NoDefault(),
  };
}

KIV_IMPLEMENT(TPicture)

void RegisterGraphicsUnit() {
  RegisterClasses({TPen::StaticClass(), TBrush::StaticClass(), TFont::StaticClass(), TPicture::StaticClass()});
}

void UnRegisterGraphicsUnit() {
  for (const TClassInfo* c : {TPicture::StaticClass(), TFont::StaticClass(), TBrush::StaticClass(), TPen::StaticClass()})
    UnRegisterClass(c);
}

void TPicture::Assign(const TPersistent* source) {
  if (!source) {
    AssignPicture(nullptr);
    return;
  }
  auto* src = dynamic_cast<const TPicture*>(source);
  if (!src) return TPersistent::Assign(source);
  AssignPicture(src);
}

// ---------------------------------------------------------------- picture data

namespace {
int32_t ReadInt32(TStream& s) {
  uint8_t b[4];
  s.ReadBuffer(b, 4);
  return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}
}  // namespace

void TPicture::DefineProperties(TFiler& filer) {
  TPersistent::DefineProperties(filer);
  filer.DefineBinaryProperty(
      "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); }, HasGraphic());
}

void TPicture::WriteData(TStream& stream) const {
  // The class name as a length byte and text, then the class's own data.
  const std::string cls = Graphic()->StreamClassName();
  stream.WriteByte(uint8_t(cls.size()));
  stream.WriteBuffer(cls.data(), cls.size());
  Graphic()->WriteData(stream);
}

void TPicture::ReadData(TStream& stream) {
  const uint8_t n = stream.ReadByte();
  std::string cls(n, '\0');
  if (n) stream.ReadBuffer(cls.data(), n);
  const QString name = QString::fromStdString(cls);
  std::unique_ptr<TGraphic> g;
  if (const TPictureClass* registered = PictureClassByName(name)) {
    g = registered->New();
  } else {
    // Bitmaps and JPEG pictures carry their size first; the others are the file itself.
    if (name.toUpper() == "TBITMAP" || name.toUpper() == "TJPEGIMAGE") ReadInt32(stream);
    g = std::make_unique<TGraphic>();
  }
  if (!g->ReadData(stream)) g.reset();
  Hold(std::move(g));
  Changed();
}
