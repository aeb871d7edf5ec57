#include "KivNavigator.h"
#include "FreeLink.h"

#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTimer>
#include <algorithm>

#include "KivConst.h"
#include "KivProcs.h"
#include "ScopeGuard.h"

namespace {
constexpr int InitRepeatPause = 400;  // ms before the first repeat
constexpr int RepeatPause = 100;      // ms between repeats

const char* const kButtonNames[KivNavButtonCount] = {"First",  "Prior", "Next", "Last",  "Insert",
                                                     "Delete", "Edit",  "Post", "Cancel"};

// Drawn glyphs for when the program carries no bitmaps of its own.
QPixmap DrawGlyph(TKivNavigateBtn b, const QColor& color) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  auto triangle = [&p](int x0, int x1, bool right) {
    QPainterPath path;
    path.moveTo(right ? x0 : x1, 3);
    path.lineTo(right ? x1 : x0, 8);
    path.lineTo(right ? x0 : x1, 13);
    path.closeSubpath();
    p.drawPath(path);
  };
  switch (b) {
    case nbFirst:
      p.drawRect(3, 3, 2, 10);
      triangle(6, 12, false);
      break;
    case nbPrior:
      triangle(5, 11, false);
      break;
    case nbNext:
      triangle(5, 11, true);
      break;
    case nbLast:
      triangle(4, 10, true);
      p.drawRect(11, 3, 2, 10);
      break;
    case nbInsert:
      p.drawRect(7, 3, 2, 10);
      p.drawRect(3, 7, 10, 2);
      break;
    case nbDelete:
      p.drawRect(3, 7, 10, 2);
      break;
    case nbEdit: {
      QPainterPath path;
      path.moveTo(8, 3);
      path.lineTo(13, 12);
      path.lineTo(3, 12);
      path.closeSubpath();
      p.drawPath(path);
      break;
    }
    case nbPost:
      p.setPen(QPen(color, 2));
      p.setBrush(Qt::NoBrush);
      p.drawPolyline(QPolygon({QPoint(3, 8), QPoint(7, 12), QPoint(13, 4)}));
      break;
    case nbCancel:
      p.setPen(QPen(color, 2));
      p.drawLine(4, 4, 12, 12);
      p.drawLine(12, 4, 4, 12);
      break;
  }
  return pm;
}

// The enabled and disabled glyphs: the program's bitmap "KivNav_<name>" (two halves side
// by side) when it has one, else drawn ones.
QIcon GlyphPair(TKivNavigateBtn b) {
  QIcon icon;
  TBitmap bmp;
  if (KivLoadBitmap(&bmp, QStringLiteral("KivNav_") + QLatin1String(kButtonNames[b]), QString()) &&
      bmp.Width() >= 2) {
    const int half = bmp.Width() / 2;
    icon.addPixmap(QPixmap::fromImage(bmp.Image().copy(0, 0, half, bmp.Height())), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(bmp.Image().copy(half, 0, half, bmp.Height())), QIcon::Disabled);
  } else {
    icon.addPixmap(DrawGlyph(b, Qt::black), QIcon::Normal);
    icon.addPixmap(DrawGlyph(b, Qt::gray), QIcon::Disabled);
  }
  return icon;
}
}  // namespace

// ---------------------------------------------------------------- buttons

TKivNavButton::TKivNavButton(TCustomKivNavigator* navigator, TKivNavigateBtn index)
    : QToolButton(navigator), FNavigator(navigator), FIndex(index) {
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
  setObjectName(QStringLiteral("Nav") + QLatin1String(kButtonNames[index]));
}

void TKivNavButton::mousePressEvent(QMouseEvent* event) {
  QToolButton::mousePressEvent(event);
  if (!isEnabled()) return;
  // Any button's press takes the focus; only the left one holds the button down and repeats.
  FNavigator->ButtonPressed(this);
  if (!FRepeatTimer) {
    FRepeatTimer = new QTimer(this);
    connect(FRepeatTimer, &QTimer::timeout, this, [this] { TimerExpired(); });
  }
  FRepeatTimer->start(InitRepeatPause);
}

void TKivNavButton::mouseReleaseEvent(QMouseEvent* event) {
  if (FRepeatTimer) FRepeatTimer->stop();
  QToolButton::mouseReleaseEvent(event);
}

void TKivNavButton::TimerExpired() {
  if (!FRepeatTimer) return;
  FRepeatTimer->setInterval(RepeatPause);
  // Off the button the repeating pauses; back on it while still held it goes on. Only the
  // release stops it.
  if (isDown() && isEnabled()) {
    // A click that fails ends the repeating.
    sysutils::ScopeGuard stopOnFailure([this] { FRepeatTimer->stop(); });
    FNavigator->BtnClick(FIndex);
    stopOnFailure.Dismiss();
  }
}

void TKivNavButton::paintEvent(QPaintEvent* event) {
  QToolButton::paintEvent(event);
  if (!FNavigator->hasFocus() || FNavigator->FocusedButton() != FIndex) return;
  QStylePainter p(this);
  QStyleOptionFocusRect opt;
  opt.initFrom(this);
  const int shift = isDown() ? 1 : 0;
  opt.rect = rect().adjusted(3 + shift, 3 + shift, -3 + shift, -3 + shift);
  p.drawPrimitive(QStyle::PE_FrameFocusRect, opt);
}

// ---------------------------------------------------------------- navigator

// The navigator is a widget, not a component: a link watches the panel for its destruction.
TCustomKivNavigator::TCustomKivNavigator(QWidget* parent)
    : QWidget(parent),
      FLink(std::make_unique<TFreeLink>([this](TComponent* gone) { PanelDestroyed(gone); })) {
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  resize(241, 25);
  FDefaultHints = {KivMsg_First,  KivMsg_Prior, KivMsg_Next, KivMsg_Last,  KivMsg_Insert,
                   KivMsg_Delete, KivMsg_Edit,  KivMsg_Post, KivMsg_Cancel};
  InitButtons();
  ApplyHints();
  AdjustButtons();
  // A new navigator is 241 wide; the next layout (at the latest when it is shown) fits an
  // unaligned one to whole buttons.
  const auto keep = sysutils::ScopedAssign(FAdjusting, true);
  resize(241, 25);
}

TCustomKivNavigator::~TCustomKivNavigator() {
  if (FPanel) {
    FPanel->RemoveListener(this);
    FLink->RemoveFreeNotification(FPanel);
    FPanel = nullptr;
  }
}

void TCustomKivNavigator::InitButtons() {
  for (int i = 0; i < KivNavButtonCount; ++i) {
    const auto b = TKivNavigateBtn(i);
    auto* btn = new TKivNavButton(this, b);
    btn->setIcon(GlyphPair(b));
    btn->setGeometry(i * MinBtnWidth, 0, MinBtnWidth, MinBtnHeight);
    btn->setVisible(b <= nbLast);
    btn->setEnabled(false);
    connect(btn, &QToolButton::clicked, this, [this, b] { BtnClick(b); });
    FButtons[i] = btn;
  }
}

void TCustomKivNavigator::SetPanel(TCustomKivPanel* panel) {
  if (FPanel) {
    FPanel->RemoveListener(this);
    FLink->RemoveFreeNotification(FPanel);
  }
  FPanel = panel;
  if (FPanel) {
    FLink->FreeNotification(FPanel);
    FPanel->Listeners()->Add(this);
  }
  EnableButtons();
}

void TCustomKivNavigator::PanelDestroyed(TComponent* panel) {
  if (panel != FPanel) return;
  // The panel is going: its listener list goes with it.
  FPanel = nullptr;
  EnableButtons();
}

// Derived navigators do their work, then call this.
void TCustomKivNavigator::BtnClick(TKivNavigateBtn button) {
  EnableButtons();
  if (OnButtonClicked) OnButtonClicked(this, button);
}

void TCustomKivNavigator::EndLoading() {
  FLoading = false;
  AdjustButtons();
  EnableButtons();
}

TKivButtonSet TCustomKivNavigator::VisibleButtons() const {
  TKivButtonSet s = 0;
  for (int i = 0; i < KivNavButtonCount; ++i)
    if (!FButtons[i]->isHidden()) s |= 1u << i;
  return s;
}

void TCustomKivNavigator::SetVisibleButtons(TKivButtonSet buttons) {
  for (int i = 0; i < KivNavButtonCount; ++i) FButtons[i]->setVisible((buttons >> i) & 1u);
  AdjustButtons();
}

void TCustomKivNavigator::SetAligned(bool v) {
  FAligned = v;
  AdjustButtons();
}

void TCustomKivNavigator::SetSingleBorder(bool v) {
  FSingleBorder = v;
  AdjustButtons();
}

int TCustomKivNavigator::VisibleCount() const {
  int n = 0;
  for (const TKivNavButton* b : FButtons)
    if (!b->isHidden()) ++n;
  return std::max(1, n);
}

void TCustomKivNavigator::AdjustButtons() {
  if (FAdjusting) return;
  FAdjusting = true;
  const int n = VisibleCount();
  int w = std::max(width(), n * MinBtnWidth);
  const int h = std::max(height(), MinBtnHeight);
  FButtonWidth = w / n;
  if (!FAligned) w = n * FButtonWidth;
  if (w != width() || h != height()) resize(w, h);
  // Spread what is left over one pixel each, evenly.
  const int extra = FAligned ? w % n : 0;
  int acc = n / 2;
  int x = 0;
  const int bh = FSingleBorder ? h - 4 : h;
  for (TKivNavButton* b : FButtons) {
    if (b->isHidden()) {
      b->move(w + 1, 0);
      continue;
    }
    int bw = FButtonWidth;
    if (extra > 0) {
      acc -= extra;
      if (acc < 0) {
        acc += n;
        ++bw;
      }
    }
    b->setGeometry(x, 0, bw, bh);
    x += bw;
  }
  FAdjusting = false;
}

void TCustomKivNavigator::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  AdjustButtons();
}

void TCustomKivNavigator::SetHints(const QStringList& hints) {
  FHints = hints;
  ApplyHints();
}

QString TCustomKivNavigator::HintOf(TKivNavigateBtn b) const {
  return FButtons[b]->toolTip();
}

void TCustomKivNavigator::ApplyHints() {
  for (int i = 0; i < KivNavButtonCount; ++i) {
    QString hint = FDefaultHints.value(i);
    if (i < FHints.size() && !FHints[i].isEmpty()) hint = FHints[i];
    FButtons[i]->setToolTip(hint);
  }
}

void TCustomKivNavigator::SetFocusedButton(TKivNavigateBtn b) {
  if (b == FFocusedButton) return;
  const TKivNavigateBtn old = FFocusedButton;
  FFocusedButton = b;
  if (hasFocus()) {
    FButtons[old]->update();
    FButtons[b]->update();
  }
}

void TCustomKivNavigator::ButtonPressed(TKivNavButton* button) {
  if (focusPolicy() & Qt::TabFocus) setFocus(Qt::MouseFocusReason);
  SetFocusedButton(button->Index());
}

void TCustomKivNavigator::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
      if (FButtons[FFocusedButton]->isEnabled()) FButtons[FFocusedButton]->click();
      break;
    case Qt::Key_Left:
      for (int i = FFocusedButton - 1; i >= 0; --i)
        if (!FButtons[i]->isHidden()) {
          SetFocusedButton(TKivNavigateBtn(i));
          break;
        }
      break;
    case Qt::Key_Right:
      for (int i = FFocusedButton + 1; i < KivNavButtonCount; ++i)
        if (!FButtons[i]->isHidden()) {
          SetFocusedButton(TKivNavigateBtn(i));
          break;
        }
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

void TCustomKivNavigator::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::EnabledChange && !FLoading) EnableButtons();
}

void TCustomKivNavigator::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  FButtons[FFocusedButton]->update();
}

void TCustomKivNavigator::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  FButtons[FFocusedButton]->update();
}
