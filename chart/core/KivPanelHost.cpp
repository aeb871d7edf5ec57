// Event forwarding from the panel's window to the panel.
#include "KivPanelHost.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "SysErrors.h"

TKivPanelHost::TKivPanelHost(TCustomPanelNoCaption* panel, QWidget* parent) : QWidget(parent), FPanel(panel) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // The panel paints every pixel itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (FPanel) {
    move(FPanel->Left(), FPanel->Top());
    FPanel->SetHost(this);
  }
}

TKivPanelHost::~TKivPanelHost() {
  Detach();
}

void TKivPanelHost::Detach() {
  if (FPanel && FPanel->Host() == this) FPanel->SetHost(nullptr);
  FPanel = nullptr;
}

// A silent abort ends the handling of the event; anything else goes on to
// the application's exception guard.
template <class F>
void TKivPanelHost::Guard(F&& f) {
  if (!FPanel) return;
  try {
    f();
  } catch (const EAbort&) {
  }
}

TShiftState TKivPanelHost::ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (b & Qt::LeftButton) s |= ssLeft;
  if (b & Qt::RightButton) s |= ssRight;
  if (b & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

TMouseButton TKivPanelHost::ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton:
      return mbRight;
    case Qt::MiddleButton:
      return mbMiddle;
    default:
      return mbLeft;
  }
}

int TKivPanelHost::VirtualKeyOf(int k) {
  switch (k) {
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    default:
      // Letters and digits share their codes.
      if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z)) return k;
      return 0;
  }
}

void TKivPanelHost::paintEvent(QPaintEvent*) {
  if (!FPanel) return;
  QPainter painter(this);
  TCanvas canvas(&painter);
  FPanel->SetPaintCanvas(&canvas);
  struct Done {
    TCustomPanelNoCaption* p;
    TCanvas* c;
    ~Done() {
      c->EndPaint();
      p->SetPaintCanvas(nullptr);
    }
  } done{FPanel, &canvas};
  Guard([&] { FPanel->Paint(); });
}

void TKivPanelHost::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  FPressed = true;
  Guard(
      [&] { FPanel->MouseDown(ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
}

void TKivPanelHost::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  const bool click = FPressed && e->button() == Qt::LeftButton && rect().contains(p);
  FPressed = false;
  Guard([&] {
    if (click) FPanel->Click();
    FPanel->MouseUp(ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y());
  });
}

void TKivPanelHost::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  Guard([&] { FPanel->MouseMove(ShiftOf(e->modifiers(), e->buttons()), p.x(), p.y()); });
}

void TKivPanelHost::mouseDoubleClickEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  Guard([&] {
    FPanel->DblClick();
    FPanel->MouseDown(ButtonOf(e->button()), ShiftOf(e->modifiers(), e->buttons()) | ssDouble, p.x(), p.y());
  });
}

void TKivPanelHost::wheelEvent(QWheelEvent* e) {
  const QPoint p = e->position().toPoint();
  bool handled = false;
  Guard([&] {
    handled = FPanel->MouseWheel(ShiftOf(e->modifiers(), e->buttons()), e->angleDelta().y(), {p.x(), p.y()});
  });
  e->setAccepted(handled);
}

void TKivPanelHost::keyPressEvent(QKeyEvent* e) {
  int key = VirtualKeyOf(e->key());
  Guard([&] { FPanel->KeyDown(key, ShiftOf(e->modifiers(), Qt::NoButton)); });
  if (key == 0) e->accept();
}

void TKivPanelHost::keyReleaseEvent(QKeyEvent* e) {
  int key = VirtualKeyOf(e->key());
  Guard([&] { FPanel->KeyUp(key, ShiftOf(e->modifiers(), Qt::NoButton)); });
}

void TKivPanelHost::resizeEvent(QResizeEvent*) {
  if (!FPanel) return;
  if (FPanel->Width() != width() || FPanel->Height() != height())
    Guard([&] { FPanel->SetBounds(FPanel->Left(), FPanel->Top(), width(), height()); });
  FPanel->Invalidate();
}

void TKivPanelHost::enterEvent(QEnterEvent*) {
  Guard([&] { FPanel->MouseEnter(); });
}

void TKivPanelHost::leaveEvent(QEvent*) {
  Guard([&] { FPanel->MouseLeave(); });
}

void TKivPanelHost::timerEvent(QTimerEvent* e) {
  Guard([&] { FPanel->TimerEvent(e->timerId()); });
}

void TKivPanelHost::changeEvent(QEvent* e) {
  if (e->type() == QEvent::PaletteChange) Guard([&] { FPanel->SysColorChange(); });
  QWidget::changeEvent(e);
}

int KivStartPanelTimer(TCustomPanel* panel, int intervalMs) {
  QWidget* host = panel ? panel->Host() : nullptr;
  if (!host || intervalMs < 0) return 0;
  return host->startTimer(intervalMs);
}

void KivStopPanelTimer(TCustomPanel* panel, int timerId) {
  if (QWidget* host = panel ? panel->Host() : nullptr; host && timerId > 0) host->killTimer(timerId);
}
