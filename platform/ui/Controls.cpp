// The table of named cursors; the panel control: bounds, cursor, window region
// and event dispatch, and the own image it paints on without a window.
#include "Controls.h"

#include "CursorFiles.h"

#include <map>

#include <QEvent>
#include <QLayout>
#include <QApplication>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QTimer>
#include <QToolTip>
#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <utility>

const TEnumInfo MouseButtonInfo("TMouseButton", {"mbLeft", "mbRight", "mbMiddle"});
const TEnumInfo ShiftStateInfo("TShiftState",
                               {"ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble"});
const TEnumInfo BevelCutInfo("TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});

// ---------------------------------------------------------------- cursors

namespace {
struct CursorEntry {
  TCursor Value;
  const char* Ident;
  Qt::CursorShape Shape;
};
// The named cursors, in the order cursor lists show them.
constexpr CursorEntry kCursors[] = {
    {crDefault, "crDefault", Qt::ArrowCursor},
    {crNone, "crNone", Qt::BlankCursor},
    {crArrow, "crArrow", Qt::ArrowCursor},
    {crCross, "crCross", Qt::CrossCursor},
    {crIBeam, "crIBeam", Qt::IBeamCursor},
    {crSizeNESW, "crSizeNESW", Qt::SizeBDiagCursor},
    {crSizeNS, "crSizeNS", Qt::SizeVerCursor},
    {crSizeNWSE, "crSizeNWSE", Qt::SizeFDiagCursor},
    {crSizeWE, "crSizeWE", Qt::SizeHorCursor},
    {crUpArrow, "crUpArrow", Qt::UpArrowCursor},
    {crHourGlass, "crHourGlass", Qt::WaitCursor},
    {crDrag, "crDrag", Qt::DragMoveCursor},
    {crNoDrop, "crNoDrop", Qt::ForbiddenCursor},
    {crHSplit, "crHSplit", Qt::SplitHCursor},
    {crVSplit, "crVSplit", Qt::SplitVCursor},
    {crMultiDrag, "crMultiDrag", Qt::DragCopyCursor},
    {crSQLWait, "crSQLWait", Qt::WaitCursor},
    {crNo, "crNo", Qt::ForbiddenCursor},
    {crAppStart, "crAppStart", Qt::BusyCursor},
    {crHelp, "crHelp", Qt::WhatsThisCursor},
    {crHandPoint, "crHandPoint", Qt::PointingHandCursor},
    {crSizeAll, "crSizeAll", Qt::SizeAllCursor},
};

const CursorEntry* FindCursor(TCursor cursor) {
  for (const CursorEntry& entry : kCursors)
    if (entry.Value == cursor) return &entry;
  return nullptr;
}
}  // namespace

bool IdentToCursor(const QString& ident, TCursor& cursor) {
  for (const CursorEntry& entry : kCursors)
    if (ident.compare(QLatin1String(entry.Ident), Qt::CaseInsensitive) == 0) {
      cursor = entry.Value;
      return true;
    }
  return false;
}

bool CursorToIdent(TCursor cursor, QString& ident) {
  const CursorEntry* entry = FindCursor(cursor);
  if (!entry) return false;
  ident = QLatin1String(entry->Ident);
  return true;
}

void GetCursorValues(const std::function<void(const QString& ident)>& proc) {
  for (const CursorEntry& entry : kCursors) proc(QLatin1String(entry.Ident));
}

const TIdentMap& CursorIdents() {
  static const TIdentMap map = [] {
    std::vector<TIdentMap::Entry> entries;
    for (const CursorEntry& entry : kCursors) entries.push_back({entry.Value, entry.Ident});
    return TIdentMap(std::move(entries));
  }();
  return map;
}

namespace {
std::map<TCursor, Qt::CursorShape>& ProgramCursors() {
  static std::map<TCursor, Qt::CursorShape> cursors;  // filled by units' start-up code
  return cursors;
}
// Program cursors with pictures of their own, loaded from cursor files.
std::map<TCursor, QCursor>& PictureCursors() {
  static std::map<TCursor, QCursor> cursors;
  return cursors;
}
}  // namespace

void SetProgramCursor(TCursor cursor, Qt::CursorShape shape) {
  PictureCursors().erase(cursor);
  ProgramCursors()[cursor] = shape;
}

void SetProgramCursor(TCursor cursor, const QCursor& picture) {
  ProgramCursors().erase(cursor);
  PictureCursors()[cursor] = picture;
}

void RemoveProgramCursor(TCursor cursor) {
  ProgramCursors().erase(cursor);
  PictureCursors().erase(cursor);
}

bool IsFreeProgramCursor(TCursor cursor) {
  return !FindCursor(cursor) && !ProgramCursors().contains(cursor) && !PictureCursors().contains(cursor);
}

Qt::CursorShape CursorShape(TCursor cursor) {
  if (const CursorEntry* entry = FindCursor(cursor)) return entry->Shape;
  const auto& program = ProgramCursors();
  const auto it = program.find(cursor);
  if (it != program.end()) return it->second;
  return PictureCursors().contains(cursor) ? Qt::BitmapCursor : Qt::ArrowCursor;
}

QCursor ScreenCursor(TCursor cursor) {
  const auto it = PictureCursors().find(cursor);
  return it != PictureCursors().end() ? it->second : QCursor(CursorShape(cursor));
}

// ---------------------------------------------------------------- panel control

TCustomPanel::TCustomPanel(TComponent* owner) : TComponent(owner) {
  SyncOwnImage();
}

TCustomPanel::~TCustomPanel() {
  if (FOwnCanvas) FOwnCanvas->EndPaint();
}

void TCustomPanel::SyncOwnImage() {
  const int w = std::max(1, FWidth), h = std::max(1, FHeight);
  if (FOwnImage.width() == w && FOwnImage.height() == h) return;
  // The canvas keeps pointing at the same image object; only its pixels change.
  if (FOwnCanvas) FOwnCanvas->EndPaint();
  FOwnImage = QImage(w, h, QImage::Format_RGB32);
  FOwnImage.fill(Qt::white);
  if (!FOwnCanvas) FOwnCanvas = std::make_unique<TCanvas>(&FOwnImage);
}

TCanvas* TCustomPanel::ControlCanvas() {
  if (FPaintCanvas) return FPaintCanvas;
  SyncOwnImage();
  return FOwnCanvas.get();
}

const QImage& TCustomPanel::ControlImage() {
  if (FOwnCanvas) FOwnCanvas->EndPaint();
  return FOwnImage;
}

void TCustomPanel::SetPaintCanvas(TCanvas* canvas) {
  FPaintCanvas = canvas;
}

void TCustomPanel::SetBounds(int left, int top, int width, int height) {
  const bool resized = width != FWidth || height != FHeight;
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  if (FHost) {
    // Only what differs: a window that reports its new size back here must not loop.
    const QPoint pos(left, top);
    const QSize size(std::max(0, width), std::max(0, height));
    if (FHost->pos() != pos) FHost->move(pos);
    if (FHost->size() != size) FHost->resize(size);
  }
  if (resized && !HasState(csLoading)) Resize();
}

void TCustomPanel::SetVisible(bool v) {
  FVisible = v;
  if (FHost) FHost->setVisible(v);
}

void TCustomPanel::SetCursor(TCursor v) {
  FCursor = v;
  if (FHost) FHost->setCursor(ScreenCursor(v));
}

namespace {
// Reports the moves of a window that something else made (a layout, the user dragging a
// top-level window), so that the panel's position stays the window's.
class HostMoveWatch : public QObject {
 public:
  explicit HostMoveWatch(std::function<void(QPoint)> moved) : FMoved(std::move(moved)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Move) FMoved(static_cast<QWidget*>(watched)->pos());
    return false;
  }

 private:
  std::function<void(QPoint)> FMoved;
};

// The layout, among the given one and those nested in it, that holds the window.
QLayout* LayoutHolding(QLayout* layout, const QWidget* window) {
  for (int i = 0; layout && i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == window) return layout;
    if (QLayout* holding = LayoutHolding(item->layout(), window)) return holding;
  }
  return nullptr;
}
}  // namespace

void TCustomPanel::SetAlignNone() {
  QWidget* parent = FHost ? FHost->parentWidget() : nullptr;
  if (QLayout* layout = parent ? LayoutHolding(parent->layout(), FHost) : nullptr) layout->removeWidget(FHost);
}

void TCustomPanel::SetHost(QWidget* host) {
  if (FHost && FHostWatch) FHost->removeEventFilter(FHostWatch.get());
  FHost = host;
  FPaintCanvas = nullptr;
  if (FHost) {
    if (!FHostWatch) FHostWatch = std::make_unique<HostMoveWatch>([this](QPoint pos) {
      FLeft = pos.x();
      FTop = pos.y();
    });
    FHost->installEventFilter(FHostWatch.get());
    FHost->move(FLeft, FTop);
    FHost->resize(std::max(0, FWidth), std::max(0, FHeight));
    SetCursor(FCursor);
    SetTransparentWindow(FTransparentWindow);
  }
}

TColor TCustomPanel::ParentColor() {
  if (FHost && FHost->parentWidget())
    return QColorToColor(FHost->parentWidget()->palette().color(QPalette::Window));
  return clNone;
}

void TCustomPanel::Invalidate() {
  if (FHost) FHost->update();
}

void TCustomPanel::SetWindowRegion(int round) {
  if (!FHost) return;
  if (round <= 0) {
    FHost->clearMask();
  } else {
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, FWidth, FHeight), round / 2.0, round / 2.0);
    FHost->setMask(QRegion(path.toFillPolygon().toPolygon()));
  }
  FHost->update();
}

void TCustomPanel::SetTransparentWindow(bool v) {
  FTransparentWindow = v;
  if (FHost) {
    FHost->setAttribute(Qt::WA_TranslucentBackground, v);
    FHost->setAttribute(Qt::WA_NoSystemBackground, v);
  }
}

void TCustomPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}
void TCustomPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}
void TCustomPanel::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}
void TCustomPanel::Click() {
  if (OnClick) OnClick(this);
}
void TCustomPanel::DblClick() {
  if (OnDblClick) OnDblClick(this);
}
void TCustomPanel::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}
void TCustomPanel::KeyDown(int& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}
void TCustomPanel::KeyUp(int& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}
bool TCustomPanel::MouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
  return handled;
}
void TCustomPanel::Resize() {
  if (OnResize) OnResize(this);
}

KIV_PROPERTIES(TCustomPanel) {
  return {
      PropInt("Left", &Self::Left, &Self::SetLeft).NoDefault(),
      PropInt("Top", &Self::Top, &Self::SetTop).NoDefault(),
      PropInt("Width", &Self::Width, &Self::SetWidth).NoDefault(),
      PropInt("Height", &Self::Height, &Self::SetHeight).NoDefault(),
      PropMethod("OnClick", &Self::OnClick),
      PropMethod("OnDblClick", &Self::OnDblClick),
      PropMethod("OnKeyDown", &Self::OnKeyDown),
      PropMethod("OnKeyUp", &Self::OnKeyUp),
      PropMethod("OnMouseDown", &Self::OnMouseDown),
      PropMethod("OnMouseLeave", &Self::OnMouseLeave),
      PropMethod("OnMouseMove", &Self::OnMouseMove),
      PropMethod("OnMouseUp", &Self::OnMouseUp),
      PropMethod("OnMouseWheel", &Self::OnMouseWheel),
      PropMethod("OnResize", &Self::OnResize),
  };
}

// ---------------------------------------------------------------- the hint window

namespace {
struct HintWindow {
  int Pause = 500;
  int HidePause = 2500;
  QString Text;
  // The hint that waits for the pause.
  QString PendingText;
  TPoint PendingPoint;
  QPointer<QTimer> PauseTimer;
  int Activations = 0;
};
HintWindow& TheHint() {
  static HintWindow hint;
  return hint;
}
// Only a widget application has a window to show it in.
bool HasHintWindow() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void ShowHint(TPoint screenPoint, const QString& text) {
  HintWindow& hint = TheHint();
  hint.Text = text;
  ++hint.Activations;
  if (HasHintWindow()) QToolTip::showText(QPoint(screenPoint.x, screenPoint.y), text, nullptr, QRect(), hint.HidePause);
}

// The timer lives with the application object; without one there is no loop to wait in.
QTimer* PauseTimer() {
  HintWindow& hint = TheHint();
  if (!hint.PauseTimer) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return nullptr;
    hint.PauseTimer = new QTimer(app);
    hint.PauseTimer->setSingleShot(true);
    QObject::connect(hint.PauseTimer, &QTimer::timeout, hint.PauseTimer, [] {
      HintWindow& h = TheHint();
      ShowHint(h.PendingPoint, std::exchange(h.PendingText, QString()));
    });
  }
  return hint.PauseTimer;
}

// Qt's own tool tips ask the style how long to wait: the answer is the program's hint pause.
class HintPauseStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return std::max(0, HintPause());
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};
}  // namespace

int HintPause() {
  return TheHint().Pause;
}
void SetHintPause(int ms) {
  TheHint().Pause = ms;
}
int HintHidePause() {
  return TheHint().HidePause;
}
void SetHintHidePause(int ms) {
  TheHint().HidePause = ms;
}

void ActivateHint(TPoint screenPoint, const QString& text) {
  CancelHint();
  if (text.isEmpty()) return;
  HintWindow& hint = TheHint();
  QTimer* timer = hint.Pause > 0 ? PauseTimer() : nullptr;
  if (timer == nullptr) {
    ShowHint(screenPoint, text);
    return;
  }
  hint.PendingText = text;
  hint.PendingPoint = screenPoint;
  timer->start(hint.Pause);
}

void CancelHint() {
  HintWindow& hint = TheHint();
  if (hint.PauseTimer) hint.PauseTimer->stop();
  hint.PendingText.clear();
  hint.Text.clear();
  if (HasHintWindow()) QToolTip::hideText();
}

void UseHintPauseForToolTips() {
  if (!HasHintWindow() || dynamic_cast<HintPauseStyle*>(QApplication::style())) return;
  // The same style underneath, so nothing draws differently.
  QApplication::setStyle(new HintPauseStyle(QApplication::style()->name()));
}

const QString& ActiveHintText() {
  return TheHint().Text;
}
const QString& WaitingHintText() {
  return TheHint().PendingText;
}
int HintActivations() {
  return TheHint().Activations;
}

bool WidgetEnabledAsSet(const QWidget& widget) {
  return !widget.testAttribute(Qt::WA_ForceDisabled);
}
bool WidgetVisibleAsSet(const QWidget& widget) {
  return !(widget.testAttribute(Qt::WA_WState_ExplicitShowHide) && widget.isHidden());
}
