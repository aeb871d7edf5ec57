// The panel every chart, preview and 3D drawing panel derives from: owns the
// drawing canvas and the 3D options, fixes the paint protocol, renders into
// bitmaps, SVG metafiles, the clipboard and printers, and broadcasts mouse
// and view events to its listeners.
//
// A panel is headless: it paints onto its own image until a TKivPanelHost
// (KivPanelHost.h) shows it in a window and forwards the window's events.
#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes.h"
#include "Controls.h"
#include "KivFormat.h"
#include "Metafile.h"
#include "Printers.h"

class TZoomPanning;
class TCustomKivPanel;
class TCustomAxisPanel;

enum TKivUnits { muPercent, muPixels };

extern const TEnumInfo KivUnitsInfo;

// A panel control that never takes a caption: the base of every Kivgraf
// panel. Shown in a window through a TKivPanelHost; without one it paints
// onto its own image.
class TCustomPanelNoCaption : public TCustomPanel {
  KIV_CLASS(TCustomPanelNoCaption, TCustomPanel)

 public:
  using TCustomPanel::TCustomPanel;
  // The axis panel this is, null for a plain panel: tools reach the chart through it rather
  // than by down-casting.
  virtual TCustomAxisPanel* AsAxisPanel() { return nullptr; }
};

// ---------------------------------------------------------------- events and listeners

class TKivEvent {
 public:
  virtual ~TKivEvent() = default;
  TCustomKivPanel* Sender = nullptr;  // filled by the broadcaster
};

enum TKivMouseEventKind { meDown, meUp, meMove };

class TKivMouseEvent : public TKivEvent {
 public:
  TKivMouseEventKind Event = meMove;
  TMouseButton Button = mbLeft;
  TShiftState Shift = 0;
  int X = 0, Y = 0;
};

class TKivView3DEvent : public TKivEvent {};

class IKivEventListener {
 public:
  virtual ~IKivEventListener() = default;
  virtual void KivEvent(TKivEvent* event) = 0;
};

class TKivEventListeners {
 public:
  // Appends when not yet listed; the listener's index either way.
  int Add(IKivEventListener* listener);
  // The former index, or -1 when not listed.
  int Remove(IKivEventListener* listener);
  IKivEventListener* Get(int index) const { return FItems.at(index); }
  int Count() const { return int(FItems.size()); }
  int IndexOf(IKivEventListener* listener) const;

 private:
  std::vector<IKivEventListener*> FItems;
};

using TKivPrintEvent = std::function<void(TCustomKivPanel* sender, TCanvas* canvas, const TRect& r)>;

// Settings of the panel unit.
extern bool KivClipWhenPrinting;
extern bool KivClipWhenMetafiling;
extern bool KivEraseBack;
extern bool PrintKivPanel;

// Draws a bevel inside r and shrinks r by it.
void DrawBevel(TKivCanvas* canvas, TBevelCut bevel, TRect& r, int width, int round);

// ---------------------------------------------------------------- the panel

class TCustomKivPanel : public TCustomPanelNoCaption {
  KIV_CLASS(TCustomKivPanel, TCustomPanelNoCaption)

 public:
  explicit TCustomKivPanel(TComponent* owner);
  ~TCustomKivPanel() override;

  // Setter routines of every chart part: store and repaint when changed.
  void SetBooleanProperty(bool& field, bool value);
  void SetIntegerProperty(int& field, int value);
  void SetDoubleProperty(double& field, double value);
  void SetColorProperty(TColor& field, TColor value);
  void SetStringProperty(QString& field, const QString& value);
  void SetStringProperty(std::string& field, const std::string& value);

  // Properties.
  TChartHiddenPen* Border() const { return FBorder.get(); }
  void SetBorder(const TChartHiddenPen* v) { FBorder->Assign(v); }
  int BorderRound() const { return FBorderRound; }
  void SetBorderRound(int v);
  TBevelCut BevelInner() const { return FBevelInner; }
  TBevelCut BevelOuter() const { return FBevelOuter; }
  int BevelWidth() const { return FBevelWidth; }
  int BorderWidth() const { return FBorderWidth; }
  void SetBevelInner(TBevelCut v);
  void SetBevelOuter(TBevelCut v);
  void SetBevelWidth(int v) { SetIntegerProperty(FBevelWidth, v); }
  void SetBorderWidth(int v) { SetIntegerProperty(FBorderWidth, v); }
  TColor Color() const { return FColor; }
  void SetColor(TColor v);
  int MarginLeft() const { return FMarginLeft; }
  int MarginTop() const { return FMarginTop; }
  int MarginRight() const { return FMarginRight; }
  int MarginBottom() const { return FMarginBottom; }
  void SetMarginLeft(int v) { SetIntegerProperty(FMarginLeft, v); }
  void SetMarginTop(int v) { SetIntegerProperty(FMarginTop, v); }
  void SetMarginRight(int v) { SetIntegerProperty(FMarginRight, v); }
  void SetMarginBottom(int v) { SetIntegerProperty(FMarginBottom, v); }
  TKivUnits MarginUnits() const { return FMarginUnits; }
  void SetMarginUnits(TKivUnits v);
  bool PrintProportional() const { return FPrintProportional; }
  void SetPrintProportional(bool v) { SetBooleanProperty(FPrintProportional, v); }
  // Percent of the page: Left, Top, Right, Bottom.
  const TRect& PrintMargins() const { return FPrintMargins; }
  void SetPrintMargins(const TRect& v);
  int PrintShrinkPercent() const { return FPrintShrinkPercent; }
  void SetPrintShrinkPercent(int v) { SetIntegerProperty(FPrintShrinkPercent, v); }
  TKivShadow* Shadow() const { return FShadow.get(); }
  void SetShadow(const TKivShadow* v) { FShadow->Assign(v); }
  bool View3D() const { return FView3D; }
  void SetView3D(bool v);
  TView3DOptions* View3DOptions() const { return FView3DOptions.get(); }
  void SetView3DOptions(const TView3DOptions* v) { FView3DOptions->Assign(v); }
  bool Monochrome() const { return FMonochrome; }
  void SetMonochrome(bool v);
  bool BufferedDisplay() const { return FBufferedDisplay; }
  void SetBufferedDisplay(bool v);
  TNamedHandler<TKivPrintEvent> OnBeforePrint;

  // The drawing canvas.
  TCanvas3D* Canvas() const { return FCanvas.get(); }
  // Replaces the drawing canvas (taken over; null does nothing).
  void SetInternalCanvas(TCanvas3D* canvas);
  TKivEventListeners* Listeners() const { return FListeners.get(); }
  void RemoveListener(IKivEventListener* listener);
  TZoomPanning* Panning() const { return FPanning.get(); }

  // Public drawing state.
  TRect PanelBounds;
  TRect ChartArea;
  int ChartAreaWidth() const { return FChartWidth; }
  int ChartAreaHeight() const { return FChartHeight; }
  int ChartAreaCenterX() const { return FChartXCenter; }
  int ChartAreaCenterY() const { return FChartYCenter; }
  bool CustomChartArea = false;
  int Depth3D = 0;
  int Rise3D = 0;
  bool SeriesZOrdering = true;
  bool AutoInvalidate = false;
  bool MouseCancelled = false;
  bool IsPrinting = false;
  TCursor SavedCursor = crDefault;

  // Virtual operations.
  virtual TColor GetBackColor() { return FColor; }
  virtual void InternalDraw(const TRect& /*rect*/) {}
  virtual void CanvasChanged(TPersistent* /*sender*/ = nullptr) { Invalidate(); }
  virtual void Draw(TCanvas* canvas, const TRect& rect);
  virtual TRect GetRectangle();
  void Draw() { Draw(ControlCanvas(), GetRectangle()); }

  void Invalidate() override;
  void Paint() override;
  void SetPaintCanvas(TCanvas* canvas) override;
  TPoint GetCursorPos();
  void ReCalcWidthHeight();
  // The chart rectangle a paint over bounds starts from: bounds less the frame, the margins and
  // the shadow (titles, legend and axes take their room from it while the chart draws).
  TRect ChartAreaWithin(const TRect& bounds) const;
  // Draws without the off-screen buffer (bitmaps, metafiles, printers).
  void NonBufferDraw(TCanvas* canvas, const TRect& rect);
  // Between paints: lets draw add to the picture the last paint left (exclusive-or feedback
  // that moves with the mouse) and shows the result without drawing the chart again. False,
  // with nothing drawn, when no current picture is kept.
  bool DrawOverPicture(const std::function<void()>& draw);
  // The same, and where no picture is kept, draw on the canvas as it is and let a window show
  // the result from its next paint.
  void DrawOverPictureOrRepaint(const std::function<void()>& draw);
  void DrawToMetaCanvas(TCanvas* canvas, const TRect& rect);

  // Bitmaps (owned by the caller).
  TBitmap* KivCreateBitmap();
  TBitmap* KivCreateBitmap(TColor backColor, const TRect& rect, TPixelFormat pixelFormat);
  void SaveToBitmapFile(const QString& fileName);
  void SaveToBitmapFile(const QString& fileName, const TRect& rect);
  void CopyToClipboardBitmap();
  void CopyToClipboardBitmap(const TRect& rect);
  // Metafiles (SVG; owned by the caller).
  TMetafile* KivCreateMetafile(bool enhanced, const TRect& rect);
  void SaveToMetafile(const QString& fileName);
  void SaveToMetafileEnh(const QString& fileName);
  void SaveToMetafileRect(bool enhanced, const QString& fileName, const TRect& rect);
  void CopyToClipboardMetafile(bool enhanced);
  void CopyToClipboardMetafile(bool enhanced, const TRect& rect);

  // Printing on Printer().
  void Print();
  void PrintPortrait() { PrintOrientation(poPortrait); }
  void PrintLandscape() { PrintOrientation(poLandscape); }
  void PrintOrientation(TPrinterOrientation orientation);
  void PrintRect(const TRect& rect);
  void PrintPartial(const TRect& rect);
  void PrintPartialCanvas(TCanvas* canvas, const TRect& rect);
  TRect ChartPrintRect();
  void CalcProportionalMargins();
  // Scales a print rectangle to the panel's logical size; lw, lh receive it.
  void CalcMetaBounds(TRect& r, const TRect& panel, int& pw, int& ph, int& lw, int& lh);

  // Listeners.
  void BroadcastKivEvent(TKivEvent* event);
  void BroadcastMouseEvent(TKivMouseEventKind kind, TMouseButton button, TShiftState shift, int x, int y);

  bool CanClip();
  double ScreenRatio(TCanvas* canvas);
  bool IsScreenHighColor();
  void SetBrushCanvas(TColor color, TChartBrush* brush, TColor backColor);
  virtual void DrawPanelBevels(const TRect& rect);

  void Assign(const TPersistent* source) override;
  void DefineProperties(TFiler& filer) override;
  void Loaded() override;

  // Mouse and window handling.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void DblClick() override;
  void MouseLeave() override;
  void Resize() override;
  void SetControlRounded();

 protected:
  void AssignTo(TPersistent* dest) const override;

 private:
  std::unique_ptr<TChartHiddenPen> FBorder;
  int FBorderRound = 0;
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  TColor FColor = clBtnFace;
  int FMarginLeft = 3, FMarginTop = 4, FMarginRight = 3, FMarginBottom = 4;
  TKivUnits FMarginUnits = muPercent;
  bool FPrintProportional = true;
  TRect FPrintMargins{15, 15, 15, 15};
  int FPrintShrinkPercent = 0;
  std::unique_ptr<TKivShadow> FShadow;
  bool FView3D = true;
  std::unique_ptr<TView3DOptions> FView3DOptions;
  bool FMonochrome = false;
  bool FBufferedDisplay = true;
  std::unique_ptr<TCanvas3D> FCanvas;
  std::unique_ptr<TKivEventListeners> FListeners;
  std::unique_ptr<TZoomPanning> FPanning;
  int FChartWidth = 0, FChartHeight = 0, FChartXCenter = 0, FChartYCenter = 0;
  bool FRounding = false;
};
