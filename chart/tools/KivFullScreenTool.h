// The full screen tool: while active, the chart is shown alone in a borderless window that
// covers the desktop; it returns to its window when the tool is deactivated, when that window
// is closed or when the release key is pressed.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "KivChart.h"

class TFullScreenTool;

// The borderless window; it sees the keys before the chart does.
class TFullScreenForm : public QWidget {
 public:
  explicit TFullScreenForm(TFullScreenTool* tool);
  // The tool that put the chart here; null once it let go.
  TFullScreenTool* Tool() const { return FTool; }
  void SetTool(TFullScreenTool* tool) { FTool = tool; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // True when the tool took the key.
  bool KeyUp(int qtKey);
  TFullScreenTool* FTool;
};

class TFullScreenTool : public TKivCustomTool {
  KIV_CLASS(TFullScreenTool, TKivCustomTool)

 public:
  explicit TFullScreenTool(TComponent* owner = nullptr);
  ~TFullScreenTool() override;

  // A virtual key code (a word).
  int ReleaseKey() const { return FReleaseKey; }
  void SetReleaseKey(int v) { FReleaseKey = uint16_t(v); }
  void SetActive(bool value) override;
  void Loaded() override;
  QString Description() const override;
  QString LongDescription() const override;

  // The full-screen window while the chart is in it.
  TFullScreenForm* Form() const;
  bool InFullScreen() const { return Form() != nullptr; }

  // What the window calls: a released key (set to 0 when taken) and a close request.
  void FormKeyUp(int& key);
  void FormCloseQuery();

 private:
  void GoFullScreen();
  void RemoveFullScreen();
  uint16_t FReleaseKey = 27;
  // Frees the window on release; off while the window closes by itself.
  bool FFreeForm = true;
  QPointer<QWidget> FOldParent;
  // Holds the chart's place in its parent's layout meanwhile.
  QPointer<QWidget> FPlaceHolder;
  TRect FOldBounds{0, 0, 0, 0};
  // A chart without a window of its own gets one for the time it is shown here.
  bool FOwnHost = false;
};

