// A concrete panel for the tests: draws its background like a chart does,
// counts its draws, records what it saw while drawing, and publishes one
// framed shape so that shapes stream too.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "KivPanelExt.h"
#include "KivRecCanvas.h"
#include "KivShape.h"
#include "QStringPrint.h"
#include "RectPrint.h"

class TTestPanel : public TCustomKivPanelExtended {
  KIV_CLASS(TTestPanel, TCustomKivPanelExtended)

 public:
  explicit TTestPanel(TComponent* owner = nullptr);
  ~TTestPanel() override;
  TKivShape* Frame() const { return FFrame.get(); }
  void SetFrame(const TKivShape* v) { FFrame->Assign(v); }

  // Puts a recording canvas in place; the panel owns it.
  TKivRecordingCanvas* Record();

  int Draws = 0;
  bool PaintBackground = true;
  bool SawPrinting = false;
  bool SawAutoInvalidate = true;
  TRect SawChartArea;
  std::function<void(const TRect&)> OnInternalDraw;
  void InternalDraw(const TRect& rect) override;

 private:
  std::unique_ptr<TKivShape> FFrame;
};

// The panel base alone: draws nothing of its own.
class TBarePanel : public TCustomKivPanel {
  KIV_CLASS(TBarePanel, TCustomKivPanel)

 public:
  using TCustomKivPanel::TCustomKivPanel;
};

// A scratch folder under the build tree.
QString TestOutputDir();
