#include "KivBannerTool.h"

#include <QTimer>

#include "KiEnginePanel.h"
#include "KivProCo.h"
#include "KivToolsUnits.h"

const TEnumInfo ScrollDirectionInfo("TScrollDirection", {"sdRightLeft", "sdLeftRight"});

namespace {
constexpr int kScrollStep = 5;
}  // namespace

KIV_PROPERTIES(TBannerTool) {
  return {
      PropBool("Blink", &Self::Blink, &Self::SetBlink, false),
      PropInt("BlinkDelayOff", &Self::BlinkDelayOff, &Self::SetBlinkDelayOff, 1000),
      PropInt("BlinkDelayOn", &Self::BlinkDelayOn, &Self::SetBlinkDelayOn, 1000),
      PropInt("ScrollDelay", &Self::ScrollDelay, &Self::SetScrollDelay, 50),
      PropEnum("ScrollDirection", &Self::ScrollDirection, &Self::SetScrollDirection, ScrollDirectionInfo,
               sdRightLeft),
      PropBool("Scroll", &Self::Scroll, &Self::SetScroll, true),
  };
}

TBannerTool::TBannerTool(TComponent* owner) : TAnnotationTool(owner) {
  FScrollTimer = std::make_unique<QTimer>();
  FScrollTimer->setInterval(50);
  QObject::connect(FScrollTimer.get(), &QTimer::timeout, FScrollTimer.get(), [this] { DoScroll(); });
  FScrollTimer->start();
  FBlinkTimer = std::make_unique<QTimer>();
  FBlinkTimer->setInterval(FBlinkDelayOn);
  QObject::connect(FBlinkTimer.get(), &QTimer::timeout, FBlinkTimer.get(), [this] { DoBlink(); });
}

TBannerTool::~TBannerTool() {
  // No tick may reach a tool on its way out.
  FScrollTimer.reset();
  FBlinkTimer.reset();
}

QString TBannerTool::Description() const {
  return KivMsg_BannerTool;
}

QString TBannerTool::LongDescription() const {
  return KivMsg_BannerToolDesc;
}

bool TBannerTool::Blink() const {
  return FBlinkTimer->isActive();
}

void TBannerTool::SetBlink(bool v) {
  if (v)
    FBlinkTimer->start();
  else
    FBlinkTimer->stop();
  Repaint();
}

bool TBannerTool::Scroll() const {
  return FScrollTimer->isActive();
}

void TBannerTool::SetScroll(bool v) {
  if (v)
    FScrollTimer->start();
  else
    FScrollTimer->stop();
  Repaint();
}

int TBannerTool::ScrollDelay() const {
  return FScrollTimer->interval();
}

void TBannerTool::SetScrollDelay(int v) {
  FScrollTimer->setInterval(v);
}

void TBannerTool::SetScrollDirection(TScrollDirection v) {
  if (FScrollDirection == v) return;
  FScrollDirection = v;
  FOffset = 0;
  Repaint();
}

// The box as last drawn.
int TBannerTool::BoxWidth() {
  return Width();
}

void TBannerTool::DoScroll() {
  // A step outside a running scroll (a late tick) moves nothing.
  if (!FScrollTimer->isActive()) return;
  FScrollTimer->stop();
  const int limit = 2 * BoxWidth();
  if (FScrollDirection == sdLeftRight) {
    FOffset += kScrollStep;
    if (FOffset > limit) FOffset = 0;
  } else {
    FOffset -= kScrollStep;
    if (FOffset < -limit) FOffset = 0;
  }
  Repaint();
  FScrollTimer->start();
}

void TBannerTool::DoBlink() {
  if (!FBlinkTimer->isActive()) return;
  FBlinkTimer->stop();
  FBlinkTimer->setInterval(FShown ? FBlinkDelayOff : FBlinkDelayOn);
  FShown = !FShown;
  Repaint();
  FBlinkTimer->start();
}

int TBannerTool::GetXOffset() {
  if (!Scroll()) return 0;
  const int width = BoxWidth();
  return FScrollDirection == sdLeftRight ? FOffset - width : width + FOffset;
}

void TBannerTool::ChartEvent(TChartToolEvent event) {
  if (FShown) TAnnotationTool::ChartEvent(event);
}

void TBannerTool::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TBannerTool*>(source)) {
    FBlinkDelayOff = s->FBlinkDelayOff;
    FBlinkDelayOn = s->FBlinkDelayOn;
    FScrollDirection = s->FScrollDirection;
    SetBlink(s->Blink());
    SetScroll(s->Scroll());
    SetScrollDelay(s->ScrollDelay());
  }
  TAnnotationTool::Assign(source);
}

// ================================================================ registration

void RegisterKivBannerToolUnit() {
  RegisterKivTools({TBannerTool::StaticClass()});
}

void UnRegisterKivBannerToolUnit() {
  UnRegisterKivTools({TBannerTool::StaticClass()});
}
