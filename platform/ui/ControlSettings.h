// The settings every window control publishes besides its own: position and size, anchors,
// constraints, tab order, drag-and-drop and docking, the context menu and the handlers of the
// events a control may raise. Docking, dragging and the tab order mean nothing to the windows
// here, yet form files hold them: a control keeps them as set, writes them back and reads them.
//
// A control holds one TControlSettings and builds its property table with UsualControlProps,
// naming the properties it publishes in the order it publishes them; a property the control
// implements itself is passed in `own` and takes the place of the stock one.
#pragma once

#include <QString>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "Controls.h"

class QWidget;
class TFreeLink;

// Where a control sits in its parent.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
enum TDragMode { dmManual, dmAutomatic };
enum TDragKind { dkDrag, dkDock };
enum TBorderStyle { bsNone, bsSingle };
extern const TEnumInfo AlignInfo;
extern const TEnumInfo AnchorKindInfo;
extern const TEnumInfo DragModeInfo;
extern const TEnumInfo DragKindInfo;
extern const TEnumInfo BorderStyleInfo;
using TAnchors = unsigned;  // bit (1 << TAnchorKind)
constexpr TAnchors KivDefaultAnchors = (1u << akLeft) | (1u << akTop);

class TSizeConstraints : public TPersistent {
  KIV_CLASS(TSizeConstraints, TPersistent)

 public:
  TSizeConstraints() = default;
  void Assign(const TPersistent* source) override;
  int MaxHeight = 0;
  int MaxWidth = 0;
  int MinHeight = 0;
  int MinWidth = 0;
};

class TControlSettings {
 public:
  // widget: the window whose position, size, enabled state and visibility the properties
  // Left, Top, Width, Height, Enabled and Visible read and set.
  explicit TControlSettings(QWidget* widget);
  ~TControlSettings();
  TControlSettings(const TControlSettings&) = delete;
  TControlSettings& operator=(const TControlSettings&) = delete;

  QWidget* Widget() const { return FWidget; }
  // Kept for the stream and the program; the parent window's layout places the control.
  TAlign Align = alNone;
  TAnchors Anchors = KivDefaultAnchors;
  bool AutoSize = false;
  TBorderStyle BorderStyle = bsNone;
  TSizeConstraints Constraints;
  bool DockSite = false;
  TCursor DragCursor = crDrag;
  TDragKind DragKind = dkDrag;
  TDragMode DragMode = dmManual;
  bool ParentColor = false;
  bool ParentShowHint = true;
  bool ShowHint = false;
  int TabOrder = -1;
  bool TabStop = false;
  bool UseDockManager = false;
  // The context menu, a component of the form; forgotten when it goes.
  TComponent* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TComponent* menu);

  // Handlers, kept by name for the program that raises them.
  TNamedHandler<TNotifyEvent> OnCanResize, OnClick, OnConstrainedResize, OnContextPopup, OnDblClick,
      OnDockDrop, OnDockOver, OnDragDrop, OnDragOver, OnEndDock, OnEndDrag, OnEnter, OnExit, OnGetSiteInfo,
      OnKeyPress, OnMouseWheelDown, OnMouseWheelUp, OnResize, OnStartDock, OnStartDrag, OnUnDock;
  TNamedHandler<TKeyEvent> OnKeyDown, OnKeyUp;
  TNamedHandler<TMouseEvent> OnMouseDown, OnMouseUp;
  TNamedHandler<TMouseMoveEvent> OnMouseMove;
  TNamedHandler<TMouseWheelEvent> OnMouseWheel;

 private:
  QWidget* FWidget;
  TComponent* FPopupMenu = nullptr;
  std::unique_ptr<TFreeLink> FLink;
};

// The settings of an instance of the class whose table is built.
using TControlSettingsOf = TControlSettings* (*)(TPersistent* instance);

// One stock property, for a control that publishes it with a default of its own
// (UsualControlProp(of, "TabStop").Default(true)).
TPropInfo UsualControlProp(TControlSettingsOf settings, std::string_view name);

// The properties named, in that order: the one in `own` of that name where there is one, else
// the stock property over the settings. The own properties that are not named follow at the
// end. A name that is neither is an error of the table (EPropertyError).
std::vector<TPropInfo> UsualControlProps(TControlSettingsOf settings, std::initializer_list<std::string_view> names,
                                         std::vector<TPropInfo> own = {});
