// What a chart needs around its drawing: a background of colour, gradient or
// picture, the panel shadow, the zoom settings with the rubber band and the
// pan state. The mouse logic that drives zoom and panning is the chart's.
#pragma once

#include "KivPanel.h"

enum TKivBackImageMode { pbmStretch, pbmTile, pbmCenter, pbmCustom };
enum TKivZoomDirection { tzdHorizontal, tzdVertical, tzdBoth };
enum TPanningMode { pmNone, pmHorizontal, pmVertical, pmBoth };

extern const TEnumInfo KivBackImageModeInfo;
extern const TEnumInfo KivZoomDirectionInfo;
extern const TEnumInfo PanningModeInfo;

// State of one drag: the rubber band or a pan.
class TZoomPanning : public TPersistent {
  KIV_CLASS(TZoomPanning, TPersistent)

 public:
  bool Active = false;
  int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  void Activate(int x, int y);
  // Orders the corners: the first left of and above the second.
  void Check();
};

class TKivZoomBrush : public TChartBrush {
  KIV_CLASS(TKivZoomBrush, TChartBrush)

 public:
  explicit TKivZoomBrush(TNotifyCallback onChange = {});
};

class TKivZoomPen : public TChartPen {
  KIV_CLASS(TKivZoomPen, TChartPen)

 public:
  explicit TKivZoomPen(TNotifyCallback onChange = {});
  TColor ColorDefault() const override { return clWhite; }
};

class TKivZoom : public TZoomPanning {
  KIV_CLASS(TKivZoom, TZoomPanning)

 public:
  TKivZoom();
  ~TKivZoom() override;
  bool Allow = true;
  bool Animated = false;
  int AnimatedSteps = 8;
  TKivZoomDirection Direction = tzdBoth;
  TShiftState KeyShift = 0;
  int MinimumPixels = 16;
  TMouseButton MouseButton = mbLeft;
  bool UpLeftZooms = false;
  // Created on first read; none frees them.
  TKivZoomBrush* GetBrush();
  TKivZoomBrush* BrushIfAny() const { return FBrush.get(); }
  void SetBrush(const TChartBrush* v);
  TKivZoomPen* GetPen();
  TKivZoomPen* PenIfAny() const { return FPen.get(); }
  void SetPen(const TChartPen* v);
  void Assign(const TPersistent* source) override;

 private:
  std::unique_ptr<TKivZoomBrush> FBrush;
  std::unique_ptr<TKivZoomPen> FPen;
};

// A picture with placement rules: the panel background and the fill of
// framed shapes.
class TBackImage : public TKivPicture {
  KIV_CLASS(TBackImage, TKivPicture)

 public:
  TBackImage() = default;
  bool Inside() const { return FInside; }
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  TKivBackImageMode Mode() const { return FMode; }
  void SetInside(bool v);
  void SetLeft(int v);
  void SetTop(int v);
  void SetMode(TKivBackImageMode v);
  void Assign(const TPersistent* source) override;
  // Draws the picture into rect at depth z of the panel's canvas.
  void Draw(TCustomKivPanel* panel, const TRect& rect, int z = 0);

 private:
  bool FInside = false;
  int FLeft = 0, FTop = 0;
  TKivBackImageMode FMode = pbmStretch;
};

class TCustomKivPanelExtended : public TCustomKivPanel {
  KIV_CLASS(TCustomKivPanelExtended, TCustomKivPanel)

 public:
  explicit TCustomKivPanelExtended(TComponent* owner);
  ~TCustomKivPanelExtended() override;

  TPanningMode AllowPanning() const { return FAllowPanning; }
  void SetAllowPanning(TPanningMode v);
  TKivZoom* Zoom() const { return FZoom.get(); }
  void SetZoom(const TKivZoom* v) { FZoom->Assign(v); }
  bool Zoomed = false;
  // Created on first read.
  TKivGradient* GetGradient();
  TKivGradient* GradientIfAny() const { return FGradient.get(); }
  void SetGradient(const TKivGradient* v);
  TBackImage* GetBackImage();
  TBackImage* BackImageIfAny() const { return FBackImage.get(); }
  void SetBackImage(const TPicture* v);
  bool HasBackImage() const;

  // Forwarded settings.
  bool AllowZoom() const { return FZoom->Allow; }
  void SetAllowZoom(bool v) { FZoom->Allow = v; }
  bool AnimatedZoom() const { return FZoom->Animated; }
  void SetAnimatedZoom(bool v) { FZoom->Animated = v; }
  int AnimatedZoomSteps() const { return FZoom->AnimatedSteps; }
  void SetAnimatedZoomSteps(int v) { FZoom->AnimatedSteps = v; }
  bool BackImageInside() const { return FBackImage ? FBackImage->Inside() : false; }
  void SetBackImageInside(bool v) { GetBackImage()->SetInside(v); }
  TKivBackImageMode BackImageMode() { return GetBackImage()->Mode(); }
  void SetBackImageMode(TKivBackImageMode v) { GetBackImage()->SetMode(v); }
  bool BackImageTransp() const;
  void SetBackImageTransp(bool v);

  TNamedHandler<TNotifyEvent> OnAfterDraw;
  TNamedHandler<TNotifyEvent> OnScroll;
  TNamedHandler<TNotifyEvent> OnUndoZoom;
  TNamedHandler<TNotifyEvent> OnZoom;

  virtual void FillPanelRect(const TRect& rect);
  virtual void PanelPaint(const TRect& rect);
  virtual void UndoZoom();
  // The back image's picture for palette use, or null.
  virtual const TGraphic* GetPalette() const;
  void DrawBitmap(const TRect& rect, int z);
  void DrawZoomRectangle();
  void PaintBack(const TRect& rect, TColor color, int round);

  void Assign(const TPersistent* source) override;
  void DefineProperties(TFiler& filer) override;

 private:
  TPanningMode FAllowPanning = pmBoth;
  std::unique_ptr<TKivZoom> FZoom;
  std::unique_ptr<TKivGradient> FGradient;
  std::unique_ptr<TBackImage> FBackImage;
};
