// A row of nine flat buttons (first, prior, next, last, insert, delete, edit,
// post, cancel) that drives something else: the data grid or the pages of a
// chart. This base lays the buttons out, gives them hints, glyphs, keyboard
// focus and auto-repeat, listens to a chart panel and reports clicks; derived
// navigators decide what each button does and when it is enabled.
#pragma once

#include <QStringList>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "KivPanel.h"

class QTimer;
class TFreeLink;
class TCustomKivNavigator;

enum TKivNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel };
constexpr int KivNavButtonCount = 9;
using TKivButtonSet = unsigned;  // bit (1 << button) per member
constexpr TKivButtonSet KivNavButtons(std::initializer_list<TKivNavigateBtn> buttons) {
  TKivButtonSet s = 0;
  for (TKivNavigateBtn b : buttons) s |= 1u << b;
  return s;
}
enum TKivNavGlyph { ngEnabled, ngDisabled };

// One button: its index and an auto-repeat timer made on the first press.
class TKivNavButton : public QToolButton {
 public:
  TKivNavButton(TCustomKivNavigator* navigator, TKivNavigateBtn index);
  TKivNavigateBtn Index() const { return FIndex; }
  // Null until the button was first pressed.
  QTimer* RepeatTimer() const { return FRepeatTimer; }
  // What the timer does when it fires: from then on every 100 ms, and a
  // click while the button is still held.
  void TimerExpired();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  TCustomKivNavigator* FNavigator;
  TKivNavigateBtn FIndex;
  QTimer* FRepeatTimer = nullptr;
};

using TKivNavClickEvent = std::function<void(TCustomKivNavigator* sender, TKivNavigateBtn button)>;

class TCustomKivNavigator : public QWidget, public IKivEventListener {
 public:
  static constexpr int MinBtnWidth = 20;
  static constexpr int MinBtnHeight = 18;

  explicit TCustomKivNavigator(QWidget* parent = nullptr);
  ~TCustomKivNavigator() override;

  TKivNavButton* Button(TKivNavigateBtn b) const { return FButtons[b]; }
  TCustomKivPanel* Panel() const { return FPanel; }
  int ButtonWidth() const { return FButtonWidth; }
  TKivNavigateBtn FocusedButton() const { return FFocusedButton; }
  void SetFocusedButton(TKivNavigateBtn b);

  // Which buttons show: first..last by default.
  TKivButtonSet VisibleButtons() const;
  void SetVisibleButtons(TKivButtonSet buttons);
  // An aligned navigator fills the width it is given; otherwise it shrinks to
  // whole buttons.
  bool Aligned() const { return FAligned; }
  void SetAligned(bool v);
  bool SingleBorder() const { return FSingleBorder; }
  void SetSingleBorder(bool v);

  // Line i, when not empty, replaces the hint of button i.
  const QStringList& Hints() const { return FHints; }
  void SetHints(const QStringList& hints);
  // The hint a button shows.
  QString HintOf(TKivNavigateBtn b) const;

  TKivNavClickEvent OnButtonClicked;

  // Overridden by the navigators that drive something.
  virtual void InitButtons();
  virtual void DoKivEvent(TKivEvent* /*event*/) {}
  virtual void SetPanel(TCustomKivPanel* panel);
  virtual void EnableButtons() {}
  virtual int PageCount() { return 1; }
  virtual void Print() {}
  virtual void BtnClick(TKivNavigateBtn button);

  void KivEvent(TKivEvent* event) override { DoKivEvent(event); }

  // Places the buttons for the current size (and grows the navigator to fit).
  void AdjustButtons();

  // Loading: enabling changes wait until it ends.
  void BeginLoading() { FLoading = true; }
  void EndLoading();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  friend class TKivNavButton;
  void PanelDestroyed(TComponent* panel);
  void ApplyHints();
  void ButtonPressed(TKivNavButton* button);
  int VisibleCount() const;

  std::array<TKivNavButton*, KivNavButtonCount> FButtons{};
  TCustomKivPanel* FPanel = nullptr;
  std::unique_ptr<TFreeLink> FLink;
  QStringList FDefaultHints;
  QStringList FHints;
  TKivNavigateBtn FFocusedButton = nbFirst;
  int FButtonWidth = 0;
  bool FAligned = false;
  bool FSingleBorder = false;
  bool FLoading = false;
  bool FAdjusting = false;
};
