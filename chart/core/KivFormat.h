// Formatting objects that chart elements publish and stream: pens, brushes,
// fonts, gradients, shadows, pictures with their filters, 3D view options.
// They stand on the canvas; the canvas knows none of them.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "KiCanvas.h"

// ---------------------------------------------------------------- pens and brushes

class TChartPen : public TPen {
  KIV_CLASS(TChartPen, TPen)

 public:
  explicit TChartPen(TNotifyCallback onChange = {});
  TPenEndStyle EndStyle() const { return FEndStyle; }
  bool SmallDots() const { return FSmallDots; }
  int SmallSpace() const { return FSmallSpace; }
  bool Visible() const { return FVisible; }
  void SetEndStyle(TPenEndStyle v);
  void SetSmallDots(bool v);
  void SetSmallSpace(int v);
  void SetVisible(bool v);
  void Hide() { SetVisible(false); }
  void Show() { SetVisible(true); }
  bool IsEndStored() const { return FEndStyle != EndStyleDefault; }
  bool IsVisibleStored() const { return FVisible != VisibleDefault; }
  bool IsColorStored() const;
  void Assign(const TPersistent* src) override;

  // Not streamed: what the owner considers the defaults.
  bool VisibleDefault = true;
  TPenEndStyle EndStyleDefault = esRound;
  // The colour the owner hands the pen while a file loads (a series whose line takes the series
  // colour): a pen colour other than it must be stored even when it is the class default.
  std::function<TColor()> FollowedColor;

  // Published-property defaults of this class (presets change them).
  virtual TColor ColorDefault() const { return clBlack; }
  virtual TPenStyle StyleDefault() const { return psSolid; }

 private:
  TPenEndStyle FEndStyle = esRound;
  bool FSmallDots = false;
  int FSmallSpace = 0;
  bool FVisible = true;
};

class TChartHiddenPen : public TChartPen {
  KIV_CLASS(TChartHiddenPen, TChartPen)

 public:
  explicit TChartHiddenPen(TNotifyCallback onChange = {});
};

class TDottedGrayPen : public TChartPen {
  KIV_CLASS(TDottedGrayPen, TChartPen)

 public:
  explicit TDottedGrayPen(TNotifyCallback onChange = {});
  TColor ColorDefault() const override { return clGray; }
  TPenStyle StyleDefault() const override { return psDot; }
};

class TDarkGrayPen : public TChartPen {
  KIV_CLASS(TDarkGrayPen, TChartPen)

 public:
  explicit TDarkGrayPen(TNotifyCallback onChange = {});
  TColor ColorDefault() const override { return clGray; }
};

class TWhitePen : public TChartPen {
  KIV_CLASS(TWhitePen, TChartPen)

 public:
  explicit TWhitePen(TNotifyCallback onChange = {});
  TColor ColorDefault() const override { return clWhite; }
};

class TChartBrush : public TBrush {
  KIV_CLASS(TChartBrush, TBrush)

 public:
  explicit TChartBrush(TNotifyCallback onChange = {});
  ~TChartBrush() override;
  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor v);
  // The fill picture, created on first use.
  TPicture* GetImage();
  TPicture* ImageIfAny() const { return FImage.get(); }
  void SetImage(const TPicture* picture);
  bool IsImageStored() const { return FImage != nullptr; }
  // For a brush made clear: a colour read from a file makes a clear brush solid, so a file
  // that holds a colour other than the constructed one must also say the brush stays clear.
  bool IsClearStyleStored(TColor constructed) const { return Style() != bsClear || Color() != constructed; }
  void Assign(const TPersistent* src) override;

 private:
  TColor FBackColor = clNone;
  std::unique_ptr<TPicture> FImage;
};

// ---------------------------------------------------------------- gradients

class TSubGradient;

class TCustomKivGradient : public KivPersistent {
  KIV_CLASS(TCustomKivGradient, TPersistent)

 public:
  explicit TCustomKivGradient(TNotifyCallback onChange = {});
  ~TCustomKivGradient() override;

  int Angle() const { return FAngle; }
  int Balance() const { return FBalance; }
  TGradientDirection Direction() const { return FDirection; }
  TColor EndColor() const { return FEndColor; }
  TColor StartColor() const { return FStartColor; }
  int RadialX() const { return FRadialX; }
  int RadialY() const { return FRadialY; }
  bool Visible() const { return FVisible; }
  bool MiddleColorOn() const { return FMiddleColorOn; }
  TColor GetMidColor() const { return FMiddleColorOn ? FMidColor : clNone; }
  void SetAngle(int v);
  void SetBalance(int v);
  void SetDirection(TGradientDirection v);
  void SetEndColor(TColor v);
  void SetStartColor(TColor v);
  void SetRadialX(int v);
  void SetRadialY(int v);
  void SetVisible(bool v);
  void SetMidColor(TColor v);
  void UseMiddleColor();
  TSubGradient* GetSub();
  TSubGradient* SubIfAny() const { return FSub.get(); }
  void SetSub(const TSubGradient* v);
  void Assign(const TPersistent* src) override;

  void Draw(TKivCanvas* canvas, const TRect& r, int RoundSize = 0);
  void Draw(TKivCanvas* canvas, const TFourPoints& p);
  void Draw(TCanvas3D* canvas, const TFourPoints& p, int Z);
  void Draw(TCanvas3D* canvas, TPointArray& p, int Z, bool Project);
  void DrawRadial(TKivCanvas* canvas, const TRect& r);
  void DrawRotated(TKivCanvas* canvas, const TRect& r);
  void DrawSubGradient(TKivCanvas* canvas, const TRect& r, int RoundSize);

  TNotifyCallback OnChange;

 protected:
  void Changed() {
    if (OnChange) OnChange();
  }

 private:
  int FAngle = 0;
  int FBalance = 50;
  TGradientDirection FDirection = gdTopBottom;
  TColor FEndColor = clYellow;
  TColor FMidColor = clNone;
  int FRadialX = 0, FRadialY = 0;
  TColor FStartColor = clWhite;
  std::unique_ptr<TSubGradient> FSub;
  bool FVisible = false;
  bool FMiddleColorOn = false;
};

class TKivGradient : public TCustomKivGradient {
  KIV_CLASS(TKivGradient, TCustomKivGradient)

 public:
  using TCustomKivGradient::TCustomKivGradient;
};

class TSubGradient : public TCustomKivGradient {
  KIV_CLASS(TSubGradient, TCustomKivGradient)

 public:
  explicit TSubGradient(TNotifyCallback onChange = {});
  TKivTransparency Transparency() const { return FTransparency; }
  void SetTransparency(TKivTransparency v);
  void Assign(const TPersistent* src) override;

 private:
  TKivTransparency FTransparency = 50;
};

class TKivFontGradient : public TKivGradient {
  KIV_CLASS(TKivFontGradient, TKivGradient)

 public:
  using TKivGradient::TKivGradient;
  bool Outline() const { return FOutline; }
  void SetOutline(bool v);
  void Assign(const TPersistent* src) override;

 private:
  bool FOutline = false;
};

// ---------------------------------------------------------------- shadows

class TKivShadow : public KivPersistent {
  KIV_CLASS(TKivShadow, TPersistent)

 public:
  explicit TKivShadow(TNotifyCallback onChange = {});
  bool Clip() const { return FClip; }
  TColor Color() const { return FColor; }
  int HorizSize() const { return FHorizSize; }
  bool Smooth() const { return FSmooth; }
  int SmoothBlur() const { return FSmoothBlur; }
  TKivTransparency Transparency() const { return FTransparency; }
  int VertSize() const { return FVertSize; }
  bool Visible() const { return FVisible; }
  void SetClip(bool v);
  void SetColor(TColor v);
  void SetHorizSize(int v);
  void SetSmooth(bool v);
  void SetSmoothBlur(int v);
  void SetTransparency(TKivTransparency v);
  void SetVertSize(int v);
  void SetVisible(bool v);
  int GetSize() const;
  void SetSize(int v);
  void InitValues(TColor color, int size);
  void Assign(const TPersistent* src) override;
  bool IsColorStored() const { return FColor != ColorDefault; }
  bool IsHorizStored() const { return FHorizSize != SizeDefault; }
  bool IsVertStored() const { return FVertSize != SizeDefault; }
  bool IsVisibleStored() const { return FVisible != VisibleDefault; }

  void Draw(TCanvas3D* canvas, const TRect& r, int Z = 0, int RoundSize = 0);
  void Draw(TCanvas3D* canvas, const TPoint* points, int high);
  void DrawEllipse(TCanvas3D* canvas, const TRect& r, int Z = 0);
  void DrawSmooth(TCanvas3D* canvas, const TRect& r, const TPoint* points, int high, int RoundSize,
                  bool IsPolygon, bool IsEllipse);
  bool PrepareCanvas(TCanvas3D* canvas, const TRect& r, int Z = 0);
  void FinishBlending(TCanvas3D* canvas);
  static bool ValidCanvas(TKivCanvas* canvas);

  TColor ColorDefault = clSilver;
  int SizeDefault = 0;
  bool VisibleDefault = true;
  bool FullDraw = false;  // descendants blur the whole shape
  TNotifyCallback OnChange;

 protected:
  void Changed() {
    if (OnChange) OnChange();
  }

 private:
  bool FClip = false;
  TColor FColor = clSilver;
  int FHorizSize = 0;
  bool FSmooth = true;
  int FSmoothBlur = 0;
  TKivTransparency FTransparency = 0;
  int FVertSize = 0;
  bool FVisible = true;
  TKivBlend* FBlend = nullptr;
};

// ---------------------------------------------------------------- pictures and filters

class TFilterRegion : public KivPersistent {
  KIV_CLASS(TFilterRegion, TPersistent)

 public:
  int Left = 0, Top = 0, Width = 0, Height = 0;
  void Assign(const TPersistent* src) override;
};

class TFilterItems;

// Through this a filter builds its editor controls; each control shows and
// writes the published property it is named after. Only the scroll bar is a
// must: a creator that offers fewer kinds of control ignores the others.
class IFormCreator {
 public:
  virtual ~IFormCreator() = default;
  // onChange runs after the new value is written.
  virtual void AddCheckBox(const QString& /*name*/, const QString& /*caption*/,
                           TNotifyCallback /*onChange*/ = {}) {}
  virtual void AddColor(const QString& /*name*/, const QString& /*caption*/) {}
  virtual void AddCombo(const QString& /*name*/) {}
  virtual void AddInteger(const QString& /*name*/, const QString& /*caption*/, int /*minimum*/,
                          int /*maximum*/) {}
  virtual void AddScroll(const QString& name, int minimum, int maximum) = 0;
  // Gives the scroll bar made for name a new range (nothing when there is none). An amount
  // filter needs it when Percent is cleared: the percent range would keep the absolute amounts
  // above 100 out of reach.
  virtual void SetScrollRange(const QString& /*name*/, int /*minimum*/, int /*maximum*/) {}
};

class TKivFilter : public KivPersistent {
  KIV_CLASS(TKivFilter, TPersistent)

 public:
  explicit TKivFilter(TFilterItems* list = nullptr);
  ~TKivFilter() override;
  bool Enabled = true;
  TFilterRegion* GetRegion();
  TFilterRegion* RegionIfAny() const { return FRegion.get(); }
  void SetRegion(const TFilterRegion* r);
  bool UsesRegion = true;  // filters that always work on the whole picture clear it
  TRGBArray ScanLines;
  bool KeepScanLines = false;

  void Apply(TBitmap* bitmap);
  virtual void Apply(TBitmap* bitmap, const TRect& r);
  // A filter of the class, made for this one picture and freed again (it belongs to no list).
  // Nothing happens for a class that is no filter.
  static void ApplyTo(const TClassInfo* filterClass, TBitmap* bitmap);
  virtual void CreateEditor(IFormCreator* creator, TNotifyCallback onChange);
  virtual QString Description() const;
  virtual const char* FilterClassName() const { return "TKivFilter"; }
  virtual std::unique_ptr<TKivFilter> NewSame() const = 0;
  void Assign(const TPersistent* src) override;
  void CalcLines(TBitmap* bitmap);

 protected:
  TNotifyCallback FChanged;

 private:
  std::unique_ptr<TFilterRegion> FRegion;
};

class TConvolveFilter : public TKivFilter {
  KIV_CLASS(TConvolveFilter, TKivFilter)

 public:
  explicit TConvolveFilter(TFilterItems* list = nullptr);
  float Weights[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  float InvTotalWeight = 1.0f / 9;
  void Apply(TBitmap* bitmap, const TRect& r) override;
  using TKivFilter::Apply;
  const char* FilterClassName() const override { return "TConvolveFilter"; }
  std::unique_ptr<TKivFilter> NewSame() const override { return std::make_unique<TConvolveFilter>(); }
};

class TBlurFilter : public TConvolveFilter {
  KIV_CLASS(TBlurFilter, TConvolveFilter)

 public:
  explicit TBlurFilter(TFilterItems* list = nullptr);
  int Amount = 1;
  int Steps = 1;
  void Apply(TBitmap* bitmap, const TRect& r) override;
  using TKivFilter::Apply;
  void CreateEditor(IFormCreator* creator, TNotifyCallback onChange) override;
  QString Description() const override { return KivMsg_Blur; }
  const char* FilterClassName() const override { return "TBlurFilter"; }
  std::unique_ptr<TKivFilter> NewSame() const override { return std::make_unique<TBlurFilter>(); }
  void Assign(const TPersistent* src) override;
};

class TFilterItems : public KivPersistent {
  KIV_CLASS(TFilterItems, TPersistent)

 public:
  int Count() const { return int(FItems.size()); }
  TKivFilter* Items(int i) const { return FItems.at(i).get(); }
  template <class T>
  T* Add() {
    auto f = std::make_unique<T>(this);
    T* r = f.get();
    FItems.push_back(std::move(f));
    return r;
  }
  TKivFilter* Add(std::unique_ptr<TKivFilter> f) {
    FItems.push_back(std::move(f));
    return FItems.back().get();
  }
  void Clear() { FItems.clear(); }
  void Delete(int i) { FItems.erase(FItems.begin() + i); }
  // The filters themselves change places: pointers held to them stay good.
  void Exchange(int a, int b) { std::swap(FItems.at(a), FItems.at(b)); }
  void ApplyTo(TBitmap* bitmap);
  void Assign(const TFilterItems* src);
  void Assign(const TPersistent* src) override;

 private:
  std::vector<std::unique_ptr<TKivFilter>> FItems;
};

// Creates a filter by class name; set up with the filters of this unit, the
// bitmap filters add theirs.
using TKivFilterFactory = std::unique_ptr<TKivFilter> (*)();
void KivRegisterFilter(const char* className, TKivFilterFactory factory);
std::unique_ptr<TKivFilter> KivCreateFilter(const QString& className);  // null when unknown

class TKivPicture : public TPicture {
  KIV_CLASS(TKivPicture, TPicture)

 public:
  TKivPicture() = default;
  ~TKivPicture() override;
  TFilterItems* GetFilters();
  TFilterItems* FiltersIfAny() const { return FFilters.get(); }
  void SetFilters(const TFilterItems* f);
  bool FiltersStored() const { return FFilters && FFilters->Count() > 0; }
  // The graphic with the filters applied (the filters run at every call).
  const TGraphic* Filtered();
  void AssignPicture(const TPicture* src) override;
  void Repaint() { Changed(); }
  void DefineProperties(TFiler& filer) override;
  // The filter list in the stream form of the "FilterItems" property; other
  // classes that keep a filter list stream it the same way.
  static void ReadFilters(TReader& reader, TFilterItems* list);
  static void WriteFilters(TWriter& writer, const TFilterItems* list);

 private:
  // The "FilterItems" property's handlers, on the picture's own list.
  void DoReadFilters(TReader& reader);
  void DoWriteFilters(TWriter& writer);

  std::unique_ptr<TFilterItems> FFilters;
  std::unique_ptr<TBitmap> FFilteredBitmap;
};

void KivCalcLines(TRGBArray& table, TBitmap* bitmap);
void SmoothStretch(TBitmap* source, TBitmap* destination, TSmoothStretchOption option = ssBestQuality);

// ---------------------------------------------------------------- fonts

class TKivFont : public TFont {
  KIV_CLASS(TKivFont, TFont)

 public:
  explicit TKivFont(TNotifyCallback onChange = {});
  ~TKivFont() override;
  int InterCharSize() const { return FInterCharSize; }
  void SetInterCharSize(int v);
  TChartHiddenPen* GetOutLine();
  TChartHiddenPen* OutLineIfAny() const { return FOutLine.get(); }
  void SetOutLine(const TChartPen* v);
  TKivPicture* GetPicture();
  TKivPicture* PictureIfAny() const { return FPicture.get(); }
  void SetPicture(const TPicture* v);
  TKivShadow* GetShadow();
  TKivShadow* ShadowIfAny() const { return FShadow.get(); }
  void SetShadow(const TKivShadow* v);
  TKivFontGradient* GetGradient();
  TKivFontGradient* GradientIfAny() const { return FGradient.get(); }
  void SetGradient(const TKivFontGradient* v);
  void Assign(const TPersistent* src) override;
  bool IsHeightStored() const { return Size() != GetDefaultFontSize(); }
  bool IsNameStored() const { return Name() != GetDefaultFontName(); }
  bool IsStyleStored() const { return Style() != StyleDefault; }
  bool IsColorStored() const { return Color() != ColorDefault; }
  // Pixels per inch of the device the font was last selected on.
  int PixelsPerInch = 96;

  TColor ColorDefault = clBlack;
  TFontStyles StyleDefault = 0;

 private:
  int FInterCharSize = 0;
  std::unique_ptr<TChartHiddenPen> FOutLine;
  std::unique_ptr<TKivPicture> FPicture;
  std::unique_ptr<TKivShadow> FShadow;
  std::unique_ptr<TKivFontGradient> FGradient;
  TNotifyCallback FCallback;
};

// ---------------------------------------------------------------- 3D view

using TKivView3DScrolled = std::function<void(bool IsHoriz)>;
using TKivView3DChangedZoom = std::function<void(int NewZoom)>;

class TView3DOptions : public KivPersistent {
  KIV_CLASS(TView3DOptions, TPersistent)

 public:
  // repaint: invalidates the owning panel.
  explicit TView3DOptions(TNotifyCallback repaint = {});
  int Elevation() const { return int(Round(FElevation)); }
  double GetElevation() const { return FElevation; }
  int FontZoom() const { return FFontZoom; }
  int HorizOffset() const { return FHorizOffset; }
  int OrthoAngle() const { return FOrthoAngle; }
  bool Orthogonal() const { return FOrthogonal; }
  int Perspective() const { return FPerspective; }
  int Rotation() const { return int(Round(FRotation)); }
  double GetRotation() const { return FRotation; }
  int Tilt() const { return FTilt; }
  int VertOffset() const { return FVertOffset; }
  int Zoom() const { return int(Round(FZoom)); }
  double GetZoom() const { return FZoom; }
  bool ZoomText() const { return FZoomText; }
  void SetElevation(double v);
  void SetRotation(double v);
  void SetZoom(double v);
  void SetElevationInteger(int v) { SetElevation(v); }
  void SetRotationInteger(int v) { SetRotation(v); }
  void SetZoomInteger(int v) { SetZoom(v); }
  void SetFontZoom(int v);
  void SetPerspective(int v);
  void SetTilt(int v);
  void SetHorizOffset(int v);
  void SetVertOffset(int v);
  void SetOrthoAngle(int v);
  void SetOrthogonal(bool v);
  void SetZoomText(bool v);
  void Assign(const TPersistent* src) override;
  void Repaint();
  double CalcOrthoRatio() const;

  TKivView3DScrolled OnViewScrolled;
  TKivView3DChangedZoom OnViewZoomChanged;
  TNotifyCallback OnRepaint;

 private:
  double FElevation = 345;
  int FFontZoom = 100;
  int FHorizOffset = 0;
  bool FOrthogonal = true;
  int FOrthoAngle = 45;
  int FPerspective = 100;
  double FRotation = 345;
  int FTilt = 0;
  int FVertOffset = 0;
  double FZoom = 100;
  bool FZoomText = true;
};

class TFloatXYZ : public KivPersistent {
  KIV_CLASS(TFloatXYZ, TPersistent)

 public:
  explicit TFloatXYZ(TNotifyCallback onChange = {}) : OnChange(std::move(onChange)) {}
  double X() const { return FX; }
  double Y() const { return FY; }
  double Z() const { return FZ; }
  void SetX(double v);
  void SetY(double v);
  void SetZ(double v);
  void Assign(const TPersistent* src) override;
  TNotifyCallback OnChange;

 private:
  double FX = 0, FY = 0, FZ = 0;
};
