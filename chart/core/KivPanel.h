// The panel every chart, preview and 3D drawing panel derives from: owns the
// drawing canvas and the 3D options, fixes the paint protocol, renders into
// bitmaps, SVG metafiles, the clipboard and printers, and broadcasts mouse
// and view events to its listeners.
//
// A panel is headless: it paints onto its own image until a TKivPanelHost
// (KivPanelHost.h) shows it in a window and forwards the window's events.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes.h"
#include "KiCanvas.h"

class QPrinter;
class QWidget;
class TZoomPanning;
class TCustomKivPanel;
class TStream;

// ---------------------------------------------------------------- control basics

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateFlag : unsigned {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,
};
using TShiftState = unsigned;  // bit set of TShiftStateFlag
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNo = -18;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
// Virtual key codes the panels react to.
constexpr int VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_ESCAPE = 27,
              VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39,
              VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46;

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TKivUnits { muPercent, muPixels };
enum TPrinterOrientation { poPortrait, poLandscape };
enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

extern const TEnumInfo MouseButtonInfo;
extern const TEnumInfo ShiftStateInfo;
extern const TEnumInfo BevelCutInfo;
extern const TEnumInfo KivUnitsInfo;

// Raised to end the handling of an event silently; the host swallows it.
class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

using TNotifyEvent = std::function<void(TComponent* sender)>;
using TMouseEvent =
    std::function<void(TComponent* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TComponent* sender, TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(TComponent* sender, int& key, TShiftState shift)>;
using TMouseWheelEvent = std::function<void(TComponent* sender, TShiftState shift, int wheelDelta,
                                            TPoint mousePos, bool& handled)>;

// A panel control that never takes a caption: position and size, cursor,
// mouse and key handlers, and the control's own device canvas. Shown in a
// window through a host widget; without one it paints onto its own image.
class TCustomPanelNoCaption : public TComponent {
  KIV_CLASS(TCustomPanelNoCaption, TComponent)

 public:
  explicit TCustomPanelNoCaption(TComponent* owner);
  ~TCustomPanelNoCaption() override;

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
  void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
  void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
  void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect ClientRect() const { return TRect{0, 0, FWidth, FHeight}; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool v);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor v);

  // The window that shows the panel (a TKivPanelHost), or null.
  QWidget* Host() const { return FHost; }
  void SetHost(QWidget* host);
  bool HasParentWindow() const { return FHost != nullptr; }
  // Colour of the window around the panel (its own colour without one).
  virtual TColor ParentColor();

  // The control's device canvas: the window's painter during a paint,
  // otherwise the panel's own image of its size.
  TCanvas* ControlCanvas();
  // The own image, painting on it ended so that it can be read.
  const QImage& ControlImage();
  // Set by the host around a paint; null returns to the own image.
  virtual void SetPaintCanvas(TCanvas* canvas);

  // Repaints the window (or marks the own image stale).
  virtual void Invalidate();
  void Repaint() { Invalidate(); }
  // Window region: a rounded rectangle with both radii, none for 0.
  void SetWindowRegion(int round);
  bool Transparent() const { return FTransparentWindow; }

  // Event handlers of the class library, dispatched by the host (or by
  // tests) in client pixels.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void Click();
  virtual void DblClick();
  virtual void MouseLeave();
  virtual void MouseEnter() {}
  virtual void KeyDown(int& key, TShiftState shift);
  virtual void KeyUp(int& key, TShiftState shift);
  virtual bool MouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
  virtual void Resize();
  virtual void Paint() {}
  virtual void TimerEvent(int /*id*/) {}
  virtual void SysColorChange() { Invalidate(); }

  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TNotifyEvent OnMouseLeave;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TMouseWheelEvent OnMouseWheel;

 protected:
  void SetTransparentWindow(bool v);

 private:
  void SyncOwnImage();
  int FLeft = 0, FTop = 0, FWidth = 185, FHeight = 41;
  bool FVisible = true;
  TCursor FCursor = crDefault;
  QWidget* FHost = nullptr;
  TCanvas* FPaintCanvas = nullptr;
  QImage FOwnImage;
  std::unique_ptr<TCanvas> FOwnCanvas;
  bool FTransparentWindow = false;
};

// The printer that panels print on; created on first use. A caller may put
// another one in place (tests print to PDF files).
QPrinter* KivPrinter();
void KivSetPrinter(QPrinter* printer);  // not owned; null returns to the default
// The printer's document: begun, paged and ended as one print job. The canvas
// draws on the current page; null while no document is begun.
void KivPrinterBeginDoc();
void KivPrinterNewPage();
void KivPrinterEndDoc();
void KivPrinterAbort();
bool KivPrinterPrinting();
TCanvas* KivPrinterCanvas();

// ---------------------------------------------------------------- metafiles

// A vector picture of a panel: SVG is this platform's metafile.
class TMetafile {
 public:
  TMetafile() = default;
  int Width = 0, Height = 0;
  bool Enhanced = true;
  QByteArray Data;  // SVG document
  // EFCreateError when the file cannot be created.
  void SaveToFile(const QString& fileName) const;
  void SaveToStream(TStream& stream) const;
  // The picture rendered at its size.
  QImage ToImage() const;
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
  void SetPrintProportional(bool v) { FPrintProportional = v; }
  // Percent of the page: Left, Top, Right, Bottom.
  const TRect& PrintMargins() const { return FPrintMargins; }
  void SetPrintMargins(const TRect& v) { FPrintMargins = v; }
  int PrintShrinkPercent() const { return FPrintShrinkPercent; }
  void SetPrintShrinkPercent(int v) { FPrintShrinkPercent = v; }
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
  TKivPrintEvent OnBeforePrint;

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
  // Draws without the off-screen buffer (bitmaps, metafiles, printers).
  void NonBufferDraw(TCanvas* canvas, const TRect& rect);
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

  // Printing on KivPrinter().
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
