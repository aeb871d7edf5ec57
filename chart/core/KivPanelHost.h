// The window of a panel: a thin widget that forwards paint, mouse, wheel,
// key, resize and timer events to the panel it shows. The panel stays
// usable without one.
#pragma once

#include <QWidget>

#include "KivPanel.h"

class TKivPanelHost : public QWidget {
 public:
  // The panel is not owned; it must outlive the host or be detached first.
  explicit TKivPanelHost(TCustomPanelNoCaption* panel, QWidget* parent = nullptr);
  ~TKivPanelHost() override;
  TCustomPanelNoCaption* Panel() const { return FPanel; }
  void Detach();

  static TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
  static TMouseButton ButtonOf(Qt::MouseButton button);
  static int VirtualKeyOf(int qtKey);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  template <class F>
  void Guard(F&& f);
  TCustomPanelNoCaption* FPanel;
  bool FPressed = false;
};

// Timers of a panel run on its window, so that TimerEvent(id) arrives in turn with the panel's
// other events. 0 (no timer) when the panel has no window or the interval is negative.
int KivStartPanelTimer(TCustomPanel* panel, int intervalMs);
void KivStopPanelTimer(TCustomPanel* panel, int timerId);
