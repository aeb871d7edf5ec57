// The banner tool: an annotation whose text scrolls through its box and can blink, driven by
// two timers of the program's event loop.
#pragma once

#include <memory>

#include "KivTools.h"

class QTimer;

enum TScrollDirection { sdRightLeft, sdLeftRight };
extern const TEnumInfo ScrollDirectionInfo;

class TBannerTool : public TAnnotationTool {
  KIV_CLASS(TBannerTool, TAnnotationTool)

 public:
  explicit TBannerTool(TComponent* owner = nullptr);
  ~TBannerTool() override;

  bool Blink() const;
  void SetBlink(bool v);
  int BlinkDelayOff() const { return FBlinkDelayOff; }
  void SetBlinkDelayOff(int v) { SetIntegerProperty(FBlinkDelayOff, v); }
  int BlinkDelayOn() const { return FBlinkDelayOn; }
  void SetBlinkDelayOn(int v) { SetIntegerProperty(FBlinkDelayOn, v); }
  int ScrollDelay() const;
  void SetScrollDelay(int v);
  TScrollDirection ScrollDirection() const { return FScrollDirection; }
  // A new direction starts the movement again from the box.
  void SetScrollDirection(TScrollDirection v);
  bool Scroll() const;
  void SetScroll(bool v);

  // What the timers run: one scroll step of 5 pixels, one blink phase change.
  void DoScroll();
  void DoBlink();
  int ScrollOffset() const { return FOffset; }
  bool Shown() const { return FShown; }
  QTimer* ScrollTimer() const { return FScrollTimer.get(); }
  QTimer* BlinkTimer() const { return FBlinkTimer.get(); }

  int GetXOffset() override;
  void ChartEvent(TChartToolEvent event) override;
  QString GetEditorClass() const override { return "TBannerEditor"; }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  int BoxWidth();
  int FBlinkDelayOff = 1000;
  int FBlinkDelayOn = 1000;
  TScrollDirection FScrollDirection = sdRightLeft;
  bool FShown = true;
  int FOffset = 0;
  std::unique_ptr<QTimer> FScrollTimer;
  std::unique_ptr<QTimer> FBlinkTimer;
};
