// A chart of three series in a window: drag right-down with the left button to zoom, drag
// back up-left to undo, drag with the right button to pan, turn the wheel to scroll, click the
// legend's check boxes to hide a series. The status line says what the last click hit.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

#include "KivChart.h"
#include "KivConst.h"
#include "KivCoreUnits.h"
#include "KivPanelHost.h"
#include "KivSeries.h"

namespace {
void AddSeries(TChart* chart, const QString& title, TColor color, double (*f)(int)) {
  auto* s = new TLineSeries(chart);
  s->SetTitle(title);
  s->SetSeriesColor(color);
  for (int i = 0; i <= 200; ++i) s->AddXY(i, f(i));
  chart->AddSeries(s);
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  RegisterKivgrafCore();

  QWidget window;
  window.setWindowTitle(QStringLiteral("Kivgraf chart"));
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);

  TChart chart(nullptr);
  chart.SetBounds(0, 0, 800, 500);
  chart.SetColor(clWhite);
  chart.SetView3D(false);
  chart.Title()->SetCaption(QStringLiteral("Three channels"));
  chart.Foot()->SetCaption(QStringLiteral("drag: zoom / undo, right drag: pan, wheel: scroll"));
  chart.BackWall()->SetTransparent(false);
  chart.BackWall()->SetColor(0xF4F4F4);
  chart.Legend()->SetCheckBoxes(true);
  AddSeries(&chart, QStringLiteral("Sine"), clRed, [](int i) { return 50 + 40 * std::sin(i / 10.0); });
  AddSeries(&chart, QStringLiteral("Cosine"), clBlue, [](int i) { return 50 + 30 * std::cos(i / 7.0); });
  AddSeries(&chart, QStringLiteral("Ramp"), 0x008000, [](int i) { return i * 0.4 + 5 * std::sin(i); });

  auto* host = new TKivPanelHost(&chart);
  host->setMinimumSize(400, 250);
  auto* status = new QLabel(QStringLiteral("ready"));
  status->setObjectName(QStringLiteral("status"));
  layout->addWidget(host, 1);
  layout->addWidget(status);

  chart.OnClickSeries = [&](TCustomChart*, TChartSeries* s, int index, TMouseButton, TShiftState, int, int) {
    status->setText(QStringLiteral("series %1, point %2").arg(s->Title()).arg(index));
  };
  chart.OnClickLegend = [&](TCustomChart* c, TMouseButton, TShiftState, int, int) {
    status->setText(QStringLiteral("legend"));
    c->MouseCancelled = false;
  };
  chart.OnClickAxis = [&](TCustomChart* c, TChartAxis* axis, TMouseButton, TShiftState, int, int) {
    status->setText(QStringLiteral("axis: ") + c->AxisTitleOrName(axis));
    c->MouseCancelled = false;
  };
  chart.OnClickTitle = [&](TCustomChart*, TChartTitle* t, TMouseButton, TShiftState, int, int) {
    status->setText(QStringLiteral("title: ") + t->Caption());
  };
  chart.OnZoom = [&](TComponent*) { status->setText(QStringLiteral("zoomed")); };
  chart.OnUndoZoom = [&](TComponent*) { status->setText(QStringLiteral("zoom undone")); };
  chart.OnScroll = [&](TComponent*) { status->setText(QStringLiteral("panned")); };

  window.resize(800, 530);
  window.show();
  const int rc = app.exec();
  host->Detach();
  return rc;
}
