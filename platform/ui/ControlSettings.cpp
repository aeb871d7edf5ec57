#include "ControlSettings.h"

#include <QWidget>
#include <functional>

#include "ClassesErrors.h"
#include "FreeLink.h"
#include "PropTable.h"

const TEnumInfo AlignInfo("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
const TEnumInfo AnchorKindInfo("TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"});
const TEnumInfo DragModeInfo("TDragMode", {"dmManual", "dmAutomatic"});
const TEnumInfo DragKindInfo("TDragKind", {"dkDrag", "dkDock"});
const TEnumInfo BorderStyleInfo("TBorderStyle", {"bsNone", "bsSingle"});

KIV_PROPERTIES(TSizeConstraints) {
  return {
      PropInt("MaxHeight", &Self::MaxHeight, &Self::MaxHeight, 0),
      PropInt("MaxWidth", &Self::MaxWidth, &Self::MaxWidth, 0),
      PropInt("MinHeight", &Self::MinHeight, &Self::MinHeight, 0),
      PropInt("MinWidth", &Self::MinWidth, &Self::MinWidth, 0),
  };
}

void TSizeConstraints::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TSizeConstraints*>(source)) {
    MaxHeight = s->MaxHeight;
    MaxWidth = s->MaxWidth;
    MinHeight = s->MinHeight;
    MinWidth = s->MinWidth;
    return;
  }
  TPersistent::Assign(source);
}

TControlSettings::TControlSettings(QWidget* widget)
    : FWidget(widget), FLink(std::make_unique<TFreeLink>([this](TComponent* gone) {
        if (gone == FPopupMenu) FPopupMenu = nullptr;
      })) {}

TControlSettings::~TControlSettings() {
  SetPopupMenu(nullptr);
}

void TControlSettings::SetPopupMenu(TComponent* menu) {
  FLink->Follow(FPopupMenu, menu);
  FPopupMenu = menu;
}

namespace {
using Settings = TControlSettings;

// A stock property over the settings, reached through the instance.
template <class T>
TPropInfo OverField(TPropInfo p, TControlSettingsOf of, T Settings::*field) {
  p.GetOrd = [of, field](TPersistent* o) { return static_cast<int64_t>(of(o)->*field); };
  p.SetOrd = [of, field](TPersistent* o, int64_t v) {
    if constexpr (std::is_same_v<T, bool>)
      of(o)->*field = v != 0;
    else
      of(o)->*field = static_cast<T>(v);
  };
  return p;
}

TPropInfo Ord(const char* name, TPropKind kind, int64_t def) {
  TPropInfo p;
  p.Name = name;
  p.Kind = kind;
  p.OrdDefault = def;
  return p;
}

template <class T>
TPropInfo Field(const char* name, TPropKind kind, T Settings::*field, int64_t def, TControlSettingsOf of,
                const TEnumInfo* info = nullptr) {
  TPropInfo p = OverField(Ord(name, kind, def), of, field);
  p.Enum = info;
  return p;
}

template <class F>
TPropInfo Handler(const char* name, TNamedHandler<F> Settings::*handler, TControlSettingsOf of) {
  TPropInfo p;
  p.Name = name;
  p.Kind = TPropKind::Method;
  p.GetStr = [of, handler](TPersistent* o) { return (of(o)->*handler).Name(); };
  p.SetStr = [of, handler](TPersistent* o, const std::string& n) { BindHandler(of(o)->*handler, n, o); };
  return p;
}

// Position and size of the window; always written, as the class library does.
TPropInfo Geometry(const char* name, TControlSettingsOf of, int (QWidget::*get)() const,
                   std::function<void(QWidget*, int)> set) {
  TPropInfo p = Ord(name, TPropKind::Integer, 0);
  p.HasDefault = false;
  p.GetOrd = [of, get](TPersistent* o) { return static_cast<int64_t>((of(o)->Widget()->*get)()); };
  p.SetOrd = [of, set](TPersistent* o, int64_t v) { set(of(o)->Widget(), static_cast<int>(v)); };
  return p;
}

TPropInfo Stock(std::string_view name, TControlSettingsOf of) {
  using K = TPropKind;
  if (name == "Left") return Geometry("Left", of, &QWidget::x, [](QWidget* w, int v) { w->move(v, w->y()); });
  if (name == "Top") return Geometry("Top", of, &QWidget::y, [](QWidget* w, int v) { w->move(w->x(), v); });
  if (name == "Width")
    return Geometry("Width", of, &QWidget::width, [](QWidget* w, int v) { w->resize(v, w->height()); });
  if (name == "Height")
    return Geometry("Height", of, &QWidget::height, [](QWidget* w, int v) { w->resize(w->width(), v); });
  if (name == "Enabled") {
    TPropInfo p = Ord("Enabled", K::Boolean, 1);
    p.GetOrd = [of](TPersistent* o) { return int64_t{WidgetEnabledAsSet(*of(o)->Widget())}; };
    p.SetOrd = [of](TPersistent* o, int64_t v) { of(o)->Widget()->setEnabled(v != 0); };
    return p;
  }
  if (name == "Visible") {
    TPropInfo p = Ord("Visible", K::Boolean, 1);
    p.GetOrd = [of](TPersistent* o) { return int64_t{WidgetVisibleAsSet(*of(o)->Widget())}; };
    p.SetOrd = [of](TPersistent* o, int64_t v) { of(o)->Widget()->setVisible(v != 0); };
    return p;
  }
  if (name == "Align") return Field("Align", K::Enumeration, &Settings::Align, alNone, of, &AlignInfo);
  if (name == "Anchors") return Field("Anchors", K::Set, &Settings::Anchors, KivDefaultAnchors, of, &AnchorKindInfo);
  if (name == "AutoSize") return Field("AutoSize", K::Boolean, &Settings::AutoSize, 0, of);
  if (name == "BorderStyle")
    return Field("BorderStyle", K::Enumeration, &Settings::BorderStyle, bsNone, of, &BorderStyleInfo);
  if (name == "DockSite") return Field("DockSite", K::Boolean, &Settings::DockSite, 0, of);
  if (name == "DragCursor") {
    TPropInfo p = Field("DragCursor", K::Integer, &Settings::DragCursor, crDrag, of);
    p.Idents = &CursorIdents();
    return p;
  }
  if (name == "DragKind") return Field("DragKind", K::Enumeration, &Settings::DragKind, dkDrag, of, &DragKindInfo);
  if (name == "DragMode") return Field("DragMode", K::Enumeration, &Settings::DragMode, dmManual, of, &DragModeInfo);
  if (name == "ParentColor") return Field("ParentColor", K::Boolean, &Settings::ParentColor, 0, of);
  if (name == "ParentShowHint") return Field("ParentShowHint", K::Boolean, &Settings::ParentShowHint, 1, of);
  // Written only when the control does not follow its parent's hints, as a value of its own.
  if (name == "ShowHint") {
    TPropInfo p = Field("ShowHint", K::Boolean, &Settings::ShowHint, 0, of);
    p.HasDefault = false;
    p.StoredFn = [of](TPersistent* o) { return !of(o)->ParentShowHint; };
    return p;
  }
  if (name == "TabOrder") return Field("TabOrder", K::Integer, &Settings::TabOrder, -1, of);
  if (name == "TabStop") return Field("TabStop", K::Boolean, &Settings::TabStop, 0, of);
  if (name == "UseDockManager") return Field("UseDockManager", K::Boolean, &Settings::UseDockManager, 0, of);
  if (name == "Constraints") {
    TPropInfo p;
    p.Name = "Constraints";
    p.Kind = K::Class;
    p.ObjClass = &TSizeConstraints::StaticClass;
    p.GetObj = [of](TPersistent* o) -> TPersistent* { return &of(o)->Constraints; };
    return p;
  }
  if (name == "PopupMenu") {
    TPropInfo p;
    p.Name = "PopupMenu";
    p.Kind = K::Component;
    p.ObjClass = &TComponent::StaticClass;
    p.GetObj = [of](TPersistent* o) -> TPersistent* { return of(o)->PopupMenu(); };
    p.SetObj = [of](TPersistent* o, TPersistent* v) {
      auto* menu = dynamic_cast<TComponent*>(v);
      if (v && !menu) throw EPropertyError("Invalid property value");
      of(o)->SetPopupMenu(menu);
    };
    return p;
  }
#define KIV_HANDLER(N) \
  if (name == #N) return Handler(#N, &Settings::N, of);
  KIV_HANDLER(OnCanResize)
  KIV_HANDLER(OnClick)
  KIV_HANDLER(OnConstrainedResize)
  KIV_HANDLER(OnContextPopup)
  KIV_HANDLER(OnDblClick)
  KIV_HANDLER(OnDockDrop)
  KIV_HANDLER(OnDockOver)
  KIV_HANDLER(OnDragDrop)
  KIV_HANDLER(OnDragOver)
  KIV_HANDLER(OnEndDock)
  KIV_HANDLER(OnEndDrag)
  KIV_HANDLER(OnEnter)
  KIV_HANDLER(OnExit)
  KIV_HANDLER(OnGetSiteInfo)
  KIV_HANDLER(OnKeyDown)
  KIV_HANDLER(OnKeyPress)
  KIV_HANDLER(OnKeyUp)
  KIV_HANDLER(OnMouseDown)
  KIV_HANDLER(OnMouseMove)
  KIV_HANDLER(OnMouseUp)
  KIV_HANDLER(OnMouseWheel)
  KIV_HANDLER(OnMouseWheelDown)
  KIV_HANDLER(OnMouseWheelUp)
  KIV_HANDLER(OnResize)
  KIV_HANDLER(OnStartDock)
  KIV_HANDLER(OnStartDrag)
  KIV_HANDLER(OnUnDock)
#undef KIV_HANDLER
  throw EPropertyError("Unknown property: " + std::string(name));
}
}  // namespace

TPropInfo UsualControlProp(TControlSettingsOf settings, std::string_view name) {
  return Stock(name, settings);
}

std::vector<TPropInfo> UsualControlProps(TControlSettingsOf settings, std::initializer_list<std::string_view> names,
                                         std::vector<TPropInfo> own) {
  std::vector<TPropInfo> out;
  std::vector<bool> used(own.size(), false);
  for (std::string_view name : names) {
    bool found = false;
    for (size_t i = 0; i < own.size() && !found; ++i) {
      if (!used[i] && own[i].Name == name) {
        out.push_back(std::move(own[i]));
        used[i] = true;
        found = true;
      }
    }
    if (!found) out.push_back(Stock(name, settings));
  }
  for (size_t i = 0; i < own.size(); ++i)
    if (!used[i]) out.push_back(std::move(own[i]));
  return out;
}
