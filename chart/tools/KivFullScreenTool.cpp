#include "KivFullScreenTool.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>

#include "KivPanelHost.h"
#include "KivProCo.h"
#include "ScopeGuard.h"

// ================================================================ the window

TFullScreenForm::TFullScreenForm(TFullScreenTool* tool)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), FTool(tool) {
  setObjectName("FullScreenForm");
  // A window closed by the user goes away with its close.
  setAttribute(Qt::WA_DeleteOnClose);
}

bool TFullScreenForm::KeyUp(int qtKey) {
  if (FTool == nullptr) return false;
  int key = TKivPanelHost::VirtualKeyOf(qtKey);
  FTool->FormKeyUp(key);
  return key == 0;
}

bool TFullScreenForm::eventFilter(QObject* watched, QEvent* event) {
  // The chart's window lives inside this one: its keys come here first.
  if (event->type() == QEvent::KeyRelease && KeyUp(static_cast<QKeyEvent*>(event)->key())) return true;
  return QWidget::eventFilter(watched, event);
}

void TFullScreenForm::keyReleaseEvent(QKeyEvent* event) {
  if (!KeyUp(event->key())) QWidget::keyReleaseEvent(event);
}

void TFullScreenForm::closeEvent(QCloseEvent* event) {
  if (FTool) FTool->FormCloseQuery();
  event->accept();
}

// ================================================================ the tool

KIV_PROPERTIES(TFullScreenTool) {
  return {
      PropRedeclare("Active").Default(false),
      PropInt("ReleaseKey", &Self::ReleaseKey, &Self::SetReleaseKey, 27),
  };
}

TFullScreenTool::TFullScreenTool(TComponent* owner) : TKivCustomTool(owner) {
  SetActive(false);
}

TFullScreenTool::~TFullScreenTool() {
  if (Active()) RemoveFullScreen();
}

QString TFullScreenTool::Description() const {
  return KivMsg_FullScreen;
}

QString TFullScreenTool::LongDescription() const {
  return KivMsg_FullScreenDesc;
}

TFullScreenForm* TFullScreenTool::Form() const {
  TCustomAxisPanel* chart = ParentChart();
  QWidget* host = chart ? chart->Host() : nullptr;
  auto* form = host ? dynamic_cast<TFullScreenForm*>(host->parentWidget()) : nullptr;
  return form && form->Tool() == this ? form : nullptr;
}

void TFullScreenTool::SetActive(bool value) {
  TKivCustomTool::SetActive(value);
  if (HasState(csDesigning) || ParentChart() == nullptr) return;
  // A chart file read in with the tool active takes the screen once the whole chart is in.
  if (HasState(csLoading)) return;
  if (value)
    GoFullScreen();
  else
    RemoveFullScreen();
}

void TFullScreenTool::Loaded() {
  TKivCustomTool::Loaded();
  if (Active() && !HasState(csDesigning) && ParentChart() != nullptr) GoFullScreen();
}

void TFullScreenTool::GoFullScreen() {
  if (InFullScreen()) return;
  TCustomAxisPanel* chart = ParentChart();
  QWidget* host = chart->Host();
  FOwnHost = host == nullptr;
  if (FOwnHost) {
    host = new TKivPanelHost(chart);
    host->resize(chart->Width(), chart->Height());
  }
  FOldParent = host->parentWidget();
  FPlaceHolder = nullptr;
  if (FOldParent && FOldParent->layout()) {
    auto* holder = new QWidget;
    if (QLayoutItem* item = FOldParent->layout()->replaceWidget(host, holder)) {
      delete item;
      FPlaceHolder = holder;
    } else {
      delete holder;
    }
  }
  FOldBounds =
      TRect{chart->Left(), chart->Top(), chart->Left() + chart->Width(), chart->Top() + chart->Height()};

  auto* form = new TFullScreenForm(this);
  // The whole desktop: every screen, not only the one the chart was on.
  QScreen* screen = host->screen() ? host->screen() : QGuiApplication::primaryScreen();
  const QRect desktop = screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
  form->setGeometry(desktop);
  host->setParent(form);
  host->installEventFilter(form);
  chart->SetBounds(0, 0, desktop.width(), desktop.height());
  host->show();
  form->show();
  host->setFocus();
}

void TFullScreenTool::RemoveFullScreen() {
  TFullScreenForm* form = Form();
  if (form == nullptr) return;
  form->SetTool(nullptr);
  TCustomAxisPanel* chart = ParentChart();
  QWidget* host = chart->Host();
  host->removeEventFilter(form);
  if (FOwnHost) {
    // The chart goes back to drawing without a window, as it did before.
    delete host;
  } else {
    host->setParent(FOldParent);
    if (FPlaceHolder && FOldParent && FOldParent->layout()) {
      if (QLayoutItem* item = FOldParent->layout()->replaceWidget(FPlaceHolder, host)) delete item;
    }
  }
  chart->SetBounds(FOldBounds.Left, FOldBounds.Top, FOldBounds.Right - FOldBounds.Left,
                   FOldBounds.Bottom - FOldBounds.Top);
  if (!FOwnHost && FOldParent) host->show();
  delete FPlaceHolder.data();
  FOwnHost = false;
  if (FFreeForm) {
    // The window may be in the middle of its own key handling.
    form->hide();
    form->deleteLater();
  }
}

void TFullScreenTool::FormKeyUp(int& key) {
  if (!Active() || key != FReleaseKey) return;
  SetActive(false);
  key = 0;
}

void TFullScreenTool::FormCloseQuery() {
  // The closing window goes by itself.
  auto keepForm = sysutils::ScopedAssign(FFreeForm, false);
  SetActive(false);
}
