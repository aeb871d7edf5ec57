// The class library's panel control: a component with a position and size,
// a cursor, mouse, key, wheel, double-click, leave and resize handlers, and a
// device canvas of its own. It is headless: a host widget shows it in a
// window and forwards the window's events; without one it paints onto its
// own image. Also the control types it speaks in: mouse buttons, shift
// states, cursors, virtual key codes, bevels and the event handler types.
#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

#include "Classes.h"
#include "Graphics.h"

class QObject;
class QWidget;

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
// Cursors: the class library's named cursors are negative (and crDefault); a program adds its
// own with positive values.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

// The identifiers of the named cursors ("crHandPoint"), compared without regard to case;
// false (and the argument untouched) for a name or value that has none.
bool IdentToCursor(const QString& ident, TCursor& cursor);
bool CursorToIdent(TCursor cursor, QString& ident);
// Calls proc with every identifier, in the order cursor lists show them (crDefault first).
void GetCursorValues(const std::function<void(const QString& ident)>& proc);
// The named cursors as properties stream them (by identifier).
const TIdentMap& CursorIdents();
// A program's own cursor (a positive value), as the class library's screen cursor list keeps
// them; it has no identifier of the named kind.
void SetProgramCursor(TCursor cursor, Qt::CursorShape shape);
// The Qt shape of a named or program cursor; the arrow for any other value.
Qt::CursorShape CursorShape(TCursor cursor);
// Virtual key codes the controls react to.
constexpr int VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_ESCAPE = 27,
              VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39,
              VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46;

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

extern const TEnumInfo MouseButtonInfo;
extern const TEnumInfo ShiftStateInfo;
extern const TEnumInfo BevelCutInfo;

using TNotifyEvent = std::function<void(TComponent* sender)>;
using TMouseEvent =
    std::function<void(TComponent* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TComponent* sender, TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(TComponent* sender, int& key, TShiftState shift)>;
using TMouseWheelEvent = std::function<void(TComponent* sender, TShiftState shift, int wheelDelta,
                                            TPoint mousePos, bool& handled)>;

// Enabled and Visible of a window control as the program set them, whatever its parent window's
// state: what a control component streams.
bool WidgetEnabledAsSet(const QWidget& widget);
bool WidgetVisibleAsSet(const QWidget& widget);

// A panel control: position and size (Left, Top, Width, Height published),
// visibility, cursor, mouse and key handlers, and the control's own device
// canvas. Shown in a window through a host widget.
class TCustomPanel : public TComponent {
  KIV_CLASS(TCustomPanel, TComponent)

 public:
  explicit TCustomPanel(TComponent* owner);
  ~TCustomPanel() override;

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
  // The text the program's hint window shows for the control, and whether it may show it.
  const QString& Hint() const { return FHint; }
  void SetHint(const QString& v) { FHint = v; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool v) { FShowHint = v; }

  // The window that shows the control (a host widget), or null. SetBounds moves and resizes it;
  // when something else moves it (a layout), Left and Top follow.
  QWidget* Host() const { return FHost; }
  void SetHost(QWidget* host);
  bool HasParentWindow() const { return FHost != nullptr; }
  // Aligning a control to nothing: its window leaves the parent's layout that places it, so a
  // size given afterwards holds instead of going back at the next layout.
  void SetAlignNone();
  // Colour of the window around the control (clNone without one).
  virtual TColor ParentColor();

  // The control's device canvas: the window's painter during a paint,
  // otherwise the control's own image of its size.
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

  // Event handlers, dispatched by the host (or by tests) in client pixels.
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

  // Streamed by the names of their handlers (see NamedHandler.h).
  TNamedHandler<TMouseEvent> OnMouseDown;
  TNamedHandler<TMouseEvent> OnMouseUp;
  TNamedHandler<TMouseMoveEvent> OnMouseMove;
  TNamedHandler<TNotifyEvent> OnClick;
  TNamedHandler<TNotifyEvent> OnDblClick;
  TNamedHandler<TNotifyEvent> OnResize;
  TNamedHandler<TNotifyEvent> OnMouseLeave;
  TNamedHandler<TKeyEvent> OnKeyDown;
  TNamedHandler<TKeyEvent> OnKeyUp;
  TNamedHandler<TMouseWheelEvent> OnMouseWheel;

 protected:
  void SetTransparentWindow(bool v);

 private:
  void SyncOwnImage();
  int FLeft = 0, FTop = 0, FWidth = 185, FHeight = 41;
  bool FVisible = true;
  TCursor FCursor = crDefault;
  QString FHint;
  bool FShowHint = false;
  QWidget* FHost = nullptr;
  std::unique_ptr<QObject> FHostWatch;  // keeps Left and Top on the host's position
  TCanvas* FPaintCanvas = nullptr;
  QImage FOwnImage;
  std::unique_ptr<TCanvas> FOwnCanvas;
  bool FTransparentWindow = false;
};

// The program's one hint window, shared by every control, with its two pauses (milliseconds):
// before a hint shows, and how long it stays.
int HintPause();
void SetHintPause(int ms);
int HintHidePause();
void SetHintHidePause(int ms);
// Hides the hint and shows text at a screen point once the hint pause has passed (at once for a
// pause of 0 or without an application object); an empty text only hides. A later activation or
// CancelHint before then takes the waiting hint's place.
void ActivateHint(TPoint screenPoint, const QString& text);
void CancelHint();
// Makes the tool tips that Qt shows by itself wait for the hint pause as well; the program's
// application object calls it once.
void UseHintPauseForToolTips();
// The text shown now (empty when no hint is up), the text that waits for the pause, and how
// many hints were shown so far.
const QString& ActiveHintText();
const QString& WaitingHintText();
int HintActivations();
