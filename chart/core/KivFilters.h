// The bitmap filters that picture filter lists carry, the hue/lightness/
// saturation colour model, the registry of filter classes, an image control
// that paints through a filter list, and the gradient rotation.
#pragma once

#include <memory>
#include <vector>

#include "KivFormat.h"
#include "KivPanel.h"

// ---------------------------------------------------------------- colour model

// Hue, lightness and saturation, each 0..240.
void RGBToHLS(TColor rgb, int& hue, int& lightness, int& saturation);
void HLSToRGB(int hue, int lightness, int saturation, TColor& rgb);
TColor HLSToColor(int hue, int lightness, int saturation);
void ColorToHLS(TColor color, int& hue, int& lightness, int& saturation);

// ---------------------------------------------------------------- filters

#define KIV_FILTER_CLASS(Cls)                            \
 public:                                                 \
  const char* FilterClassName() const override {         \
    return #Cls;                                         \
  }                                                      \
  std::unique_ptr<TKivFilter> NewSame() const override { \
    return std::make_unique<Cls>();                      \
  }                                                      \
                                                         \
 private:

class TInvertFilter : public TKivFilter {
  KIV_CLASS(TInvertFilter, TKivFilter)
  KIV_FILTER_CLASS(TInvertFilter)

 public:
  explicit TInvertFilter(TFilterItems* list = nullptr) : TKivFilter(list) {}
  using TKivFilter::Apply;
  void Apply(TBitmap* bitmap, const TRect& r) override;
  QString Description() const override { return KivMsg_Invert; }
};

enum TGrayMethod { gmSimple, gmEye, gmEye2 };

class TGrayScaleFilter : public TKivFilter {
  KIV_CLASS(TGrayScaleFilter, TKivFilter)
  KIV_FILTER_CLASS(TGrayScaleFilter)

 public:
  explicit TGrayScaleFilter(TFilterItems* list = nullptr) : TKivFilter(list) {}
  TGrayMethod Method = gmSimple;
  using TKivFilter::Apply;
  void Apply(TBitmap* bitmap, const TRect& r) override;
  void CreateEditor(IFormCreator* creator, TNotifyCallback onChange) override;
  QString Description() const override { return KivMsg_GrayScale; }
  void Assign(const TPersistent* src) override;
};

// Base of the filters with one amount, in percent or absolute.
class TAmountFilter : public TKivFilter {
  KIV_CLASS(TAmountFilter, TKivFilter)

 public:
  explicit TAmountFilter(TFilterItems* list = nullptr) : TKivFilter(list) {}
  int Amount = 5;
  bool Percent = true;
  // The range of the editor's amount scroll bar for the current settings.
  int AmountMin() const;
  int AmountMax() const { return Percent ? 100 : 255; }
  void CreateEditor(IFormCreator* creator, TNotifyCallback onChange) override;
  void Assign(const TPersistent* src) override;

 protected:
  bool OnlyPositive = false;
};

class TMosaicFilter : public TAmountFilter {
  KIV_CLASS(TMosaicFilter, TAmountFilter)
  KIV_FILTER_CLASS(TMosaicFilter)

 public:
  explicit TMosaicFilter(TFilterItems* list = nullptr);
  using TKivFilter::Apply;
  void Apply(TBitmap* bitmap, const TRect& r) override;
  QString Description() const override { return KivMsg_Mosaic; }
};

class TFlipFilter : public TKivFilter {
  KIV_CLASS(TFlipFilter, TKivFilter)
  KIV_FILTER_CLASS(TFlipFilter)

 public:
  explicit TFlipFilter(TFilterItems* list = nullptr) : TKivFilter(list) {}
  using TKivFilter::Apply;
  void Apply(TBitmap* bitmap, const TRect& r) override;
  QString Description() const override { return KivMsg_Flip; }
};

class TReverseFilter : public TKivFilter {
  KIV_CLASS(TReverseFilter, TKivFilter)
  KIV_FILTER_CLASS(TReverseFilter)

 public:
  explicit TReverseFilter(TFilterItems* list = nullptr) : TKivFilter(list) {}
  using TKivFilter::Apply;
  void Apply(TBitmap* bitmap, const TRect& r) override;
  QString Description() const override { return KivMsg_Reverse; }
};

class TBrightnessFilter : public TAmountFilter {
  KIV_CLASS(TBrightnessFilter, TAmountFilter)
  KIV_FILTER_CLASS(TBrightnessFilter)

 public:
  explicit TBrightnessFilter(TFilterItems* list = nullptr) : TAmountFilter(list) {}
  using TKivFilter::Apply;
  void Apply(TBitmap* bitmap, const TRect& r) override;
  QString Description() const override { return KivMsg_Brightness; }
};

class TContrastFilter : public TAmountFilter {
  KIV_CLASS(TContrastFilter, TAmountFilter)
  KIV_FILTER_CLASS(TContrastFilter)

 public:
  explicit TContrastFilter(TFilterItems* list = nullptr) : TAmountFilter(list) {}
  using TKivFilter::Apply;
  void Apply(TBitmap* bitmap, const TRect& r) override;
  QString Description() const override { return KivMsg_Contrast; }
};

class TColorFilter : public TKivFilter {
  KIV_CLASS(TColorFilter, TKivFilter)
  KIV_FILTER_CLASS(TColorFilter)

 public:
  explicit TColorFilter(TFilterItems* list = nullptr) : TKivFilter(list) {}
  int Red = 0, Green = 0, Blue = 0;
  using TKivFilter::Apply;
  void Apply(TBitmap* bitmap, const TRect& r) override;
  void CreateEditor(IFormCreator* creator, TNotifyCallback onChange) override;
  QString Description() const override { return KivMsg_Color; }
  void Assign(const TPersistent* src) override;
};

class THueLumSatFilter : public TKivFilter {
  KIV_CLASS(THueLumSatFilter, TKivFilter)
  KIV_FILTER_CLASS(THueLumSatFilter)

 public:
  explicit THueLumSatFilter(TFilterItems* list = nullptr) : TKivFilter(list) {}
  int Hue = 0, Luminance = 0, Saturation = 0;
  using TKivFilter::Apply;
  void Apply(TBitmap* bitmap, const TRect& r) override;
  void CreateEditor(IFormCreator* creator, TNotifyCallback onChange) override;
  QString Description() const override { return KivMsg_HueLumSat; }
  void Assign(const TPersistent* src) override;
};

class TSharpenFilter : public TConvolveFilter {
  KIV_CLASS(TSharpenFilter, TConvolveFilter)
  KIV_FILTER_CLASS(TSharpenFilter)

 public:
  explicit TSharpenFilter(TFilterItems* list = nullptr);
  QString Description() const override { return KivMsg_Sharpen; }
};

class TGammaCorrectionFilter : public TAmountFilter {
  KIV_CLASS(TGammaCorrectionFilter, TAmountFilter)
  KIV_FILTER_CLASS(TGammaCorrectionFilter)

 public:
  explicit TGammaCorrectionFilter(TFilterItems* list = nullptr);
  using TKivFilter::Apply;
  void Apply(TBitmap* bitmap, const TRect& r) override;
  QString Description() const override { return KivMsg_GammaCorrection; }
};

class TEmbossFilter : public TConvolveFilter {
  KIV_CLASS(TEmbossFilter, TConvolveFilter)
  KIV_FILTER_CLASS(TEmbossFilter)

 public:
  explicit TEmbossFilter(TFilterItems* list = nullptr);
  QString Description() const override { return KivMsg_Emboss; }
};

class TSoftenFilter : public TConvolveFilter {
  KIV_CLASS(TSoftenFilter, TConvolveFilter)
  KIV_FILTER_CLASS(TSoftenFilter)

 public:
  explicit TSoftenFilter(TFilterItems* list = nullptr);
  QString Description() const override { return QStringLiteral("Antialias"); }
};

class TResizeFilter : public TKivFilter {
  KIV_CLASS(TResizeFilter, TKivFilter)
  KIV_FILTER_CLASS(TResizeFilter)

 public:
  explicit TResizeFilter(TFilterItems* list = nullptr) : TKivFilter(list) {}
  int Width = 0, Height = 0;
  using TKivFilter::Apply;
  void Apply(TBitmap* bitmap, const TRect& r) override;
  void CreateEditor(IFormCreator* creator, TNotifyCallback onChange) override;
  QString Description() const override { return KivMsg_Resize; }
  void Assign(const TPersistent* src) override;
};

class TCropFilter : public TResizeFilter {
  KIV_CLASS(TCropFilter, TResizeFilter)
  KIV_FILTER_CLASS(TCropFilter)

 public:
  explicit TCropFilter(TFilterItems* list = nullptr) : TResizeFilter(list) {}
  int Left = 0, Top = 0;
  bool Smooth = false;
  using TKivFilter::Apply;
  void Apply(TBitmap* bitmap, const TRect& r) override;
  void CreateEditor(IFormCreator* creator, TNotifyCallback onChange) override;
  QString Description() const override { return KivMsg_Crop; }
  void Assign(const TPersistent* src) override;
};

class TRotateFilter : public TKivFilter {
  KIV_CLASS(TRotateFilter, TKivFilter)
  KIV_FILTER_CLASS(TRotateFilter)

 public:
  explicit TRotateFilter(TFilterItems* list = nullptr) : TKivFilter(list) {}
  double Angle = 0;
  bool AutoSize = true;
  TColor BackColor = clWhite;
  using TKivFilter::Apply;
  void Apply(TBitmap* bitmap, const TRect& r) override;
  void CreateEditor(IFormCreator* creator, TNotifyCallback onChange) override;
  QString Description() const override { return KivMsg_Rotate; }
  void Assign(const TPersistent* src) override;
};

enum TMirrorDirection { mdDown, mdUp, mdRight, mdLeft };

class TMirrorFilter : public TKivFilter {
  KIV_CLASS(TMirrorFilter, TKivFilter)
  KIV_FILTER_CLASS(TMirrorFilter)

 public:
  explicit TMirrorFilter(TFilterItems* list = nullptr);
  TMirrorDirection Direction = mdDown;
  using TKivFilter::Apply;
  void Apply(TBitmap* bitmap, const TRect& r) override;
  void CreateEditor(IFormCreator* creator, TNotifyCallback onChange) override;
  QString Description() const override { return KivMsg_Mirror; }
  void Assign(const TPersistent* src) override;
};

class TTileFilter : public TKivFilter {
  KIV_CLASS(TTileFilter, TKivFilter)
  KIV_FILTER_CLASS(TTileFilter)

 public:
  explicit TTileFilter(TFilterItems* list = nullptr) : TKivFilter(list) {}
  int NumCols = 3, NumRows = 3;
  using TKivFilter::Apply;
  void Apply(TBitmap* bitmap, const TRect& r) override;
  void CreateEditor(IFormCreator* creator, TNotifyCallback onChange) override;
  QString Description() const override { return KivMsg_Tile; }
  void Assign(const TPersistent* src) override;
};

class TBevelFilter : public TKivFilter {
  KIV_CLASS(TBevelFilter, TKivFilter)
  KIV_FILTER_CLASS(TBevelFilter)

 public:
  explicit TBevelFilter(TFilterItems* list = nullptr) : TKivFilter(list) {}
  int Bright = 64, Size = 15;
  using TKivFilter::Apply;
  void Apply(TBitmap* bitmap, const TRect& r) override;
  void CreateEditor(IFormCreator* creator, TNotifyCallback onChange) override;
  QString Description() const override { return KivMsg_Bevel; }
  void Assign(const TPersistent* src) override;
};

class TZoomFilter : public TKivFilter {
  KIV_CLASS(TZoomFilter, TKivFilter)
  KIV_FILTER_CLASS(TZoomFilter)

 public:
  explicit TZoomFilter(TFilterItems* list = nullptr) : TKivFilter(list) {}
  double Percent = 10;
  bool Smooth = false;
  using TKivFilter::Apply;
  void Apply(TBitmap* bitmap, const TRect& r) override;
  void CreateEditor(IFormCreator* creator, TNotifyCallback onChange) override;
  QString Description() const override { return KivMsg_Zoom; }
  void Assign(const TPersistent* src) override;
};

#undef KIV_FILTER_CLASS

// ---------------------------------------------------------------- registry

// The filter classes the filters editor offers, in registration order; null
// until the first registration.
extern std::vector<const TClassInfo*>* FilterClasses;
// Adds the classes not yet listed and registers them for streaming.
void KivRegisterFilters(std::initializer_list<const TClassInfo*> classes);
void KivUnRegisterFilters(std::initializer_list<const TClassInfo*> classes);
// Takes out the factory KivRegisterFilter gave a class name (at its unit's shut-down).
void KivUnRegisterFilter(const char* className);
// A new filter of a registered filter class, in no list; null for a class
// that is not a filter.
std::unique_ptr<TKivFilter> KivNewFilter(const TClassInfo* cls);

// Gray scale (eye-weighted when quality is not 0), then inverted if asked.
void KivGrayScale(TBitmap* bitmap, bool inverted, int quality);
// Turns a gradient's bitmap by the gradient's angle; the gradient hook.
void RotateGradientBitmap(TCustomKivGradient* gradient, TBitmap* bitmap);

// ---------------------------------------------------------------- image control

// An image control that paints its picture through a filter list.
class TImageFiltered : public TCustomPanelNoCaption {
  KIV_CLASS(TImageFiltered, TCustomPanelNoCaption)

 public:
  explicit TImageFiltered(TComponent* owner);
  ~TImageFiltered() override;
  TPicture* Picture() { return &FPicture; }
  void SetPicture(const TPicture* p) { FPicture.Assign(p); }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool v);
  TFilterItems* Filters() { return &FFilters; }
  void SetFilters(const TFilterItems* f) { FFilters.Assign(f); }
  // Where the picture goes: the client area when stretched, else the
  // picture's own size at the top-left corner.
  TRect DestRect() const;
  // A new bitmap (the caller owns it): the picture at the destination size
  // with every enabled filter applied; null without a picture.
  TBitmap* Filtered();
  void Paint() override;
  void DefineProperties(TFiler& filer) override;

 private:
  TPicture FPicture;
  TFilterItems FFilters;
  bool FStretch = false;
};
