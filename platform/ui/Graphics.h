// The class library's graphics objects: colours, points and rectangles,
// pens, brushes, fonts, pictures and the device canvas that wraps a QPainter
// on an image, an SVG generator, a PDF writer or a printer, following the
// drawing rules of a Windows device context.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Classes.h"

// TColor (declared by the class layer) is 0x00BBGGRR; system colours carry
// the high bit and an index.
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clInactiveCaption = clSystemColor | 3;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clCaptionText = clSystemColor | 9;
constexpr TColor clActiveBorder = clSystemColor | 10;
constexpr TColor clInactiveBorder = clSystemColor | 11;
constexpr TColor clAppWorkSpace = clSystemColor | 12;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInactiveCaptionText = clSystemColor | 19;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;

// Resolves system colours through the fixed table (or the palette given to
// UseSystemPalette); other values lose their high byte.
TColor ColorToRGB(TColor color);
QColor ColorToQColor(TColor color);
TColor QColorToColor(const QColor& c);
inline TColor RGBColor(int r, int g, int b) {
  return (r & 255) | ((g & 255) << 8) | ((b & 255) << 16);
}
inline int GetRValue(TColor c) {
  return c & 255;
}
inline int GetGValue(TColor c) {
  return (c >> 8) & 255;
}
inline int GetBValue(TColor c) {
  return (c >> 16) & 255;
}
// Maps the system colours a window shows to the palette of that window;
// a null palette returns to the fixed table.
void UseSystemPalette(const QPalette* palette);
// Colour identifiers (clRed, clBtnFace) are the class layer's IdentToColor
// and ColorToIdent.

struct TPoint {
  int x = 0, y = 0;
  bool operator==(const TPoint&) const = default;
};
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};
struct TSize {
  int cx = 0, cy = 0;
  bool operator==(const TSize&) const = default;
};
// The window system's point-in-rectangle test: the left and top edges are inside, the right and
// bottom edges outside, so touching rectangles never share a point.
inline bool PtInRect(const TRect& r, const TPoint& p) {
  return p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom;
}
using TPointArray = std::vector<TPoint>;

class EAbstractError : public std::logic_error {
 public:
  EAbstractError() : std::logic_error("Abstract Error") {}
};

// GDI text alignment flags.
constexpr int TA_LEFT = 0;
constexpr int TA_RIGHT = 2;
constexpr int TA_CENTER = 6;
constexpr int TA_TOP = 0;
constexpr int TA_BOTTOM = 8;
constexpr int TA_BASELINE = 24;
// Font qualities a font may be made with.
constexpr int NONANTIALIASED_QUALITY = 3;
constexpr int ANTIALIASED_QUALITY = 4;

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
enum TBrushStyle {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = unsigned;  // bit set of TFontStyle
inline constexpr TFontStyles FontStyleBit(TFontStyle s) {
  return 1u << s;
}
enum TFontPitch { fpDefault, fpVariable, fpFixed };

using TNotifyCallback = std::function<void()>;

// A pen, brush or font: OnChanging runs before a property changes (so that
// lines drawn with the old state are flushed), OnChange after.
class TGraphicsObject : public TPersistent {
  KIV_CLASS(TGraphicsObject, TPersistent)

 public:
  virtual ~TGraphicsObject() = default;
  TNotifyCallback OnChange;
  TNotifyCallback OnChanging;

 protected:
  void Changing() {
    if (OnChanging) OnChanging();
  }
  void Changed() {
    if (OnChange) OnChange();
  }
};

class TPen : public TGraphicsObject {
  KIV_CLASS(TPen, TGraphicsObject)

 public:
  TColor Color() const { return FColor; }
  TPenMode Mode() const { return FMode; }
  TPenStyle Style() const { return FStyle; }
  int Width() const { return FWidth; }
  virtual void SetColor(TColor v);
  virtual void SetMode(TPenMode v);
  virtual void SetStyle(TPenStyle v);
  virtual void SetWidth(int v);
  // Plain pen properties only; what a chart pen adds stays.
  void AssignPen(const TPen& src);

  // How the device draws it (set by the canvas when it selects a chart pen):
  // a geometric pen has caps and joins; small dots draw single pixels.
  enum TGdiKind { gkCosmetic, gkGeometric, gkSmallDots };
  TGdiKind GdiKind() const { return FGdiKind; }
  int GdiEnd() const { return FGdiEnd; }  // 0 round, 1 square, 2 flat
  int GdiDotSpace() const { return FGdiDotSpace; }
  void SetGdi(TGdiKind kind, int end, int dotSpace);

 private:
  TColor FColor = clBlack;
  TPenMode FMode = pmCopy;
  TPenStyle FStyle = psSolid;
  int FWidth = 1;
  TGdiKind FGdiKind = gkCosmetic;
  int FGdiEnd = 0;
  int FGdiDotSpace = 0;
};

class TBrush : public TGraphicsObject {
  KIV_CLASS(TBrush, TGraphicsObject)

 public:
  TColor Color() const { return FColor; }
  TBrushStyle Style() const { return FStyle; }
  const QImage* Bitmap() const { return FBitmap.isNull() ? nullptr : &FBitmap; }
  virtual void SetColor(TColor v);
  virtual void SetStyle(TBrushStyle v);
  void SetBitmap(const QImage* img);
  void AssignBrush(const TBrush& src);

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  QImage FBitmap;
};

// Fonts are kept by pixel height at 96 dpi: Size is derived from Height.
class TFont : public TGraphicsObject {
  KIV_CLASS(TFont, TGraphicsObject)

 public:
  static constexpr int PixelsPerInch = 96;
  TFont();
  TColor Color() const { return FColor; }
  int Height() const { return FHeight; }
  int Size() const;
  QString Name() const { return FName; }
  TFontStyles Style() const { return FStyle; }
  int Charset() const { return FCharset; }
  TFontPitch Pitch() const { return FPitch; }
  virtual void SetColor(TColor v);
  virtual void SetHeight(int v);
  virtual void SetSize(int v);
  virtual void SetName(const QString& v);
  virtual void SetStyle(TFontStyles v);
  virtual void SetCharset(int v);
  virtual void SetPitch(TFontPitch v);
  void AssignFont(const TFont& src);
  QFont ToQFont() const;
  std::string NameUtf8() const { return FName.toStdString(); }
  void SetNameUtf8(const std::string& v) { SetName(QString::fromStdString(v)); }

 private:
  TColor FColor = clBlack;
  int FHeight = -11;
  QString FName;
  TFontStyles FStyle = 0;
  int FCharset = 1;
  TFontPitch FPitch = fpDefault;
};

class TCanvas;

// How a bitmap finds its transparent colour: the bottom-left pixel's, or a fixed one.
enum TTransparentMode { tmAuto, tmFixed };

// A drawable picture. A plain graphic is held as an image (vector formats are rendered when
// loaded); a class with content of its own (a chart) draws, copies and streams that content.
// A transparent graphic leaves the canvas untouched where it has its transparent colour (by
// default the colour of its bottom-left pixel); an image with an alpha channel still draws
// through its alpha as well.
class TGraphic {
 public:
  TGraphic() = default;
  explicit TGraphic(const QImage& img) : FImage(img) {}
  virtual ~TGraphic() = default;
  virtual bool Empty() const { return FImage.isNull(); }
  virtual int Width() const { return FImage.width(); }
  virtual int Height() const { return FImage.height(); }
  // The picture as an image; a graphic drawn from other content draws it afresh.
  const QImage& Image() const {
    Refresh();
    return FImage;
  }
  QImage& Image() {
    Refresh();
    return FImage;
  }
  void SetImage(const QImage& img) { FImage = img; }
  // The picture as it is drawn: the image, without the pixels of the transparent colour while
  // the graphic is transparent. Every canvas path that draws a graphic draws this.
  const QImage& DrawnImage() const;
  bool Transparent() const { return FTransparent; }
  // A class with content of its own may make that content see-through instead.
  virtual void SetTransparent(bool v) { FTransparent = v; }
  // The colour a transparent graphic leaves out: the fixed one, or the bottom-left pixel's
  // (clNone for an empty graphic).
  TColor TransparentColor() const;
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  // Takes the flag, the mode and the fixed colour of src (a copy of a graphic keeps them).
  void AssignTransparency(const TGraphic& src);
  // Another graphic of the same class with the same content and transparency.
  virtual std::unique_ptr<TGraphic> Clone() const {
    auto copy = std::make_unique<TGraphic>(FImage);
    copy->AssignTransparency(*this);
    return copy;
  }
  // Draws the picture stretched over rect.
  virtual void Draw(TCanvas* canvas, const TRect& rect) const;
  // How a picture's stream names the class, and the class's own data after that name (here a
  // PNG file); ReadData takes the rest of the stream.
  virtual const char* StreamClassName() const { return "TPngImage"; }
  virtual void WriteData(TStream& stream) const;
  virtual bool ReadData(TStream& stream);
  // Reads any format Qt has a reader for (PNG, BMP, JPEG through libjpeg,
  // GIF, SVG); false when the data cannot be decoded.
  bool LoadFromData(const QByteArray& data, const char* format = nullptr);
  bool LoadFromFile(const QString& fileName);
  bool SaveToFile(const QString& fileName) const;
  // Set by the picture that holds the graphic: a class with content of its own tells it when
  // that content is replaced, so that the picture's owner repaints. A copy belongs to no
  // picture: it starts without the callback, which would reach a picture that may be gone.
  struct THolderNotify {
    TNotifyCallback Fn;
    THolderNotify() = default;
    THolderNotify(const THolderNotify&) {}
    THolderNotify& operator=(const THolderNotify&) { return *this; }
    THolderNotify& operator=(TNotifyCallback fn) {
      Fn = std::move(fn);
      return *this;
    }
  };
  THolderNotify OnChange;

 protected:
  void Changed() const {
    if (OnChange.Fn) OnChange.Fn();
  }
  // Brings the image up to date with the content (nothing for a plain image).
  virtual void Refresh() const {}
  void StoreImage(const QImage& img) const { FImage = img; }
  // A bitmap names its mode and colour; other graphics keep the bottom-left pixel's colour.
  void SetTransparentKey(TTransparentMode mode, TColor color) {
    FTransparentMode = mode;
    FTransparentColor = color;
  }

 private:
  mutable QImage FImage;
  bool FTransparent = false;
  TTransparentMode FTransparentMode = tmAuto;
  TColor FTransparentColor = clDefault;  // the fixed colour (tmFixed)
  // The drawn image of the last image and colour it was made for.
  mutable QImage FDrawn;
  mutable qint64 FDrawnFrom = 0;
  mutable TTransparentMode FDrawnMode = tmAuto;
  mutable QRgb FDrawnKey = 0;
};

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// A 24-bit bitmap, as the filters and blending work on.
class TBitmap : public TGraphic {
 public:
  TBitmap() = default;
  TBitmap(int w, int h);
  explicit TBitmap(const QImage& img);
  void SetSize(int w, int h);
  // Converts to 24 bits per pixel (blue, green, red bytes).
  void Make24();
  uint8_t* ScanLine(int row) { return Image().scanLine(row); }
  // Setting a colour fixes it (tmFixed); clDefault returns to the bottom-left pixel's.
  void SetTransparentColor(TColor v) { SetTransparentKey(v == clDefault ? tmAuto : tmFixed, v); }
  void SetTransparentMode(TTransparentMode v) {
    if (v == tmAuto)
      SetTransparentKey(tmAuto, clDefault);
    else
      SetTransparentKey(tmFixed, TransparentColor());
  }
  // The copy keeps the image as it is: a bitmap loaded with an alpha channel stays so.
  std::unique_ptr<TGraphic> Clone() const override {
    auto copy = std::make_unique<TBitmap>();
    copy->SetImage(Image());
    copy->AssignTransparency(*this);
    return copy;
  }
};

// The image without the pixels of key (an ARGB value, compared whole; they become fully
// transparent); other pixels keep their colour and alpha.
QImage ImageWithoutColor(const QImage& image, QRgb key);

class TPicture : public TPersistent {
  KIV_CLASS(TPicture, TPersistent)

 public:
  TPicture() = default;
  ~TPicture() override = default;
  TGraphic* Graphic() const { return FGraphic.get(); }
  void SetGraphic(const TGraphic* g);
  bool HasGraphic() const { return FGraphic && !FGraphic->Empty(); }
  bool LoadFromFile(const QString& fileName);
  virtual void AssignPicture(const TPicture* src);
  void Assign(const TPersistent* src) override;
  // The picture streams its graphic as the binary property "Data": a class
  // name (as a length byte and text), then that class's own data.
  void DefineProperties(TFiler& filer) override;
  void ReadData(TStream& stream);
  void WriteData(TStream& stream) const;
  TNotifyCallback OnChange;

 protected:
  void Changed() {
    if (OnChange) OnChange();
  }

 private:
  // Keeps g and has it report its changes as this picture's.
  void Hold(std::unique_ptr<TGraphic> g);
  std::unique_ptr<TGraphic> FGraphic;
};

// The device a canvas draws on, with the state of a GDI device context:
// current pen, brush and font (applied to the painter lazily), pen position,
// back mode and colour, text colour and alignment, character spacing.
class TCanvas {
 public:
  enum TKind { ckImage, ckVector, ckPrinter };
  // Paints on an image; the image must outlive the canvas.
  explicit TCanvas(QImage* image);
  // Paints on any other device (SVG generator, PDF writer, printer, widget).
  TCanvas(QPaintDevice* device, TKind kind);
  // Paints through a painter someone else has begun (a widget's paint event).
  explicit TCanvas(QPainter* external);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen* Pen() { return &FPen; }
  TBrush* Brush() { return &FBrush; }
  TFont* Font() { return &FFont; }
  QImage* Image() const { return FImage; }
  QPaintDevice* Device() const { return FDevice; }
  TKind Kind() const { return FKind; }
  bool IsRaster() const { return FImage != nullptr; }
  int Width() const;
  int Height() const;

  // The painter with the current pen, brush, font and modes applied.
  QPainter* Painter();
  QPainter* PainterForFill();  // brush and modes only (no outline needed)
  // Font and text colour; copy mode whatever the pen's raster mode.
  QPainter* PainterForText();
  // The font as drawn, with the character spacing.
  const QFont& QtFont();
  bool Active() const { return FPainter != nullptr; }
  // Ends painting (an image can then be saved or read safely).
  void EndPaint();

  // Device-context state.
  TPoint PenPos;
  int BackMode = 2;  // 1 transparent, 2 opaque
  TColor BackColor = clWhite;
  TColor TextColor = clBlack;
  int TextAlign = 0;
  int CharExtra = 0;
  void StateChanged() { FStateDirty = true; }
  // Clipping, kept track of here (the painter is never asked to switch
  // clipping off, which the raster engine does not recover from).
  bool HasClip() const { return FHasClip; }
  QRegion ClipRegion();
  void ClipTo(const QRegion& region, bool intersect);
  void ClipToPath(const QPainterPath& path, bool intersect);
  void NoClip();
  // Clips saved by the clipping operations, so that they nest.
  std::vector<std::pair<bool, QRegion>> ClipStack;
  void SaveClip();
  void RestoreClip();
  void FontChanged() { FQFontValid = false; }
  // Called before a pen, brush or font of this canvas changes.
  TNotifyCallback OnBeforeChange;

  QPen MakeQPen() const;
  QBrush MakeQBrush() const;

 private:
  void Init();
  void Begin();
  void ApplyState(bool pen);
  // The painter's pen for the current pen. Pens already made are kept, so
  // that a line whose colour changes from point to point among a few colours
  // selects pens without allocating.
  const QPen& CachedQPen();
  struct TPenKey {
    TColor color;
    int style, width, kind, end, dots;
    bool operator==(const TPenKey&) const = default;
  };
  struct TPenSlot {
    TPenKey key;
    QPen pen;
  };
  std::vector<TPenSlot> FPenCache;
  size_t FPenCacheNext = 0;
  // What the painter holds, so that unchanged state is not set again.
  int FAppliedOpaque = -1;  // -1 unknown
  bool FAppliedBackValid = false;
  TColor FAppliedBack = 0;
  int FAppliedRop = -1;
  QImage* FImage = nullptr;
  QPaintDevice* FDevice = nullptr;
  TKind FKind = ckImage;
  QPainter* FPainter = nullptr;
  QPainter* FExternal = nullptr;
  std::unique_ptr<QPainter> FOwnPainter;
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  bool FPenDirty = true, FBrushDirty = true, FFontDirty = true, FStateDirty = true;
  int FPenState = 0;  // what the painter holds: 0 unknown, 1 the pen, 2 no pen, 3 the text pen
  TColor FTextPenRgb = 0;  // the text pen's colour
  // What a kept QFont was made of: name, height, style, pitch, character extra.
  struct TQFontKey {
    QString Name;
    int Height = 0;
    TFontStyles Style = 0;
    TFontPitch Pitch = fpDefault;
    int Extra = 0;
    bool Made = false;
    bool operator==(const TQFontKey& o) const {
      return Made == o.Made && Height == o.Height && Style == o.Style && Pitch == o.Pitch && Extra == o.Extra &&
             Name == o.Name;
    }
  };
  // The font in force and what it was made of. The fonts made are kept for the thread, not the
  // canvas (see QtFont): a paint on a new canvas takes the fonts the last one made.
  TQFontKey FQFontKey;
  QFont FQFont;
  struct TQFontsKept;
  int FQFontExtra = 0;
  bool FQFontValid = false;
  bool FHasClip = false;
};
