#include "ChartTexts.h"
#include "PanelTestUtil.h"

#include <QDir>

#include "KivConst.h"
#include "QtTestEnv.h"
#include "TestPaths.h"

// The chart texts set again once the application exists.
TTestPanel::TTestPanel(TComponent* owner) : TCustomKivPanelExtended(owner) {
  FFrame = std::make_unique<TKivShape>(this);
}

TTestPanel::~TTestPanel() {
  FFrame.reset();
}

TKivRecordingCanvas* TTestPanel::Record() {
  auto* c = new TKivRecordingCanvas;
  SetInternalCanvas(c);
  return c;
}

void TTestPanel::InternalDraw(const TRect& rect) {
  ++Draws;
  SawPrinting = IsPrinting;
  SawAutoInvalidate = AutoInvalidate;
  SawChartArea = ChartArea;
  const bool old = AutoInvalidate;
  AutoInvalidate = false;
  if (PaintBackground) PanelPaint(rect);
  if (OnInternalDraw) OnInternalDraw(rect);
  AutoInvalidate = old;
}

KIV_PROPERTIES(TTestPanel) {
  return {PropObject("Frame", &Self::Frame, &Self::SetFrame)};
}

KIV_IMPLEMENT(TBarePanel)

QString TestOutputDir() {
  const QString dir = QStringLiteral(OSTRILO_BINARY_DIR) + "/chart_panel_out";
  QDir().mkpath(dir);
  return dir;
}
