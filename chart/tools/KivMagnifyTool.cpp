#include "KivMagnifyTool.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "KiEnginePanel.h"
#include "KivFilters.h"
#include "KivProCo.h"
#include "Numeric.h"
#include "ScopeGuard.h"
#include "KivToolsUnits.h"

KIV_PROPERTIES(TMagnifyTool) {
  return {
      PropBool("Active", &Self::Active, &Self::SetActive, true),
      PropBool("Circled", &Self::Circled, &Self::SetCircled, false),
      PropBool("FollowMouse", &Self::FollowMouse, &Self::SetFollowMouse, false),
      PropObject("Pen", &Self::Pen, &Self::SetPen),
      PropFloat("Percent", &Self::Percent, &Self::SetPercent, 0, TFloatKind::Double).NoDefault(),
      PropBool("Smooth", &Self::Smooth, &Self::SetSmooth, false),
      PropInt("WheelZoom", &Self::WheelZoom, &Self::SetWheelZoom, 5),
  };
}

TMagnifyTool::TMagnifyTool(TComponent* owner) : TRectangleTool(owner) {
  FOutline = CreateChartPen();
  // The loupe is all picture: no veil over it and no background of its own.
  Shape()->SetTransparency(0);
  Shape()->Brush()->SetStyle(bsClear);
}

TMagnifyTool::~TMagnifyTool() = default;

void TMagnifyTool::SetPen(const TChartPen* v) {
  FOutline->Assign(v);
}

QString TMagnifyTool::Description() const {
  return KivMsg_MagnifyTool;
}

QString TMagnifyTool::LongDescription() const {
  return KivMsg_MagnifyToolDesc;
}

void TMagnifyTool::SetParentChart(TCustomAxisPanel* chart) {
  TRectangleTool::SetParentChart(chart);
  if (chart) Repaint();
}

void TMagnifyTool::SetPercent(double v) {
  if (std::isnan(v)) return;  // a file's NaN leaves the zoom as it was
  SetDoubleProperty(FPercent, v);
}

void TMagnifyTool::Assign(const TPersistent* source) {
  if (const auto* s = dynamic_cast<const TMagnifyTool*>(source)) {
    FCircled = s->FCircled;
    FFollowMouse = s->FFollowMouse;
    FPercent = s->FPercent;
    FSmooth = s->FSmooth;
    FWheelZoom = s->FWheelZoom;
    FOutline->Assign(s->FOutline.get());
  }
  TRectangleTool::Assign(source);
}

void TMagnifyTool::ChartEvent(TChartToolEvent event) {
  TRectangleTool::ChartEvent(event);
  if (event != cteAfterDraw || !Active()) return;
  TCustomAxisPanel* chart = ParentChart();
  if (chart && !chart->Canvas()->CanvasMetafiling) DrawLoupe();
}

TBitmap* TMagnifyTool::SourcePicture(const TRect& r) {
  TCanvas3D* canvas = ParentChart()->Canvas();
  // The pixels drawn so far hold the chart under the loupe; elsewhere the chart is drawn
  // again without the loupe.
  QImage* drawn = canvas->Supports(cfRasterBuffer) ? canvas->RasterBuffer() : nullptr;
  if (!drawn) return Bitmap(true);
  // The loupe's own size: past the chart's edges the picture stays blank.
  const TBoxPicture box = BoxPicture(r);
  auto picture = std::make_unique<TBitmap>(box.Width, box.Height);
  if (!picture->Empty()) {
    QPainter painter(&picture->Image());
    painter.drawImage(QRect(0, 0, box.Width, box.Height), *drawn, box.Source);
  }
  return picture.release();
}

double TMagnifyTool::DrawnPercent(int width, int height) const {
  const double percent = std::max(FPercent, MinDrawnPercent);
  // The zoom cuts round(size x percent x 0.005) pixels from each side. Once that cut takes a
  // whole side there is no source pixel left and the loupe would come out blank (and a huge
  // percent overflows the cut): stop at the last pixel, where the zoom was heading.
  const auto noneLeft = [percent](int size) {
    return percent * 0.005 >= 1 || Round(size * percent * 0.005) >= size;
  };
  if (!noneLeft(width) && !noneLeft(height)) return percent;
  const int side = std::min(width, height);
  return 200.0 * (side - 1) / side;
}

void TMagnifyTool::DrawLoupe() {
  const TRect r = GetBounds();
  std::unique_ptr<TBitmap> picture(SourcePicture(r));
  if (!picture || picture->Empty()) return;
  TZoomFilter zoom;
  zoom.Smooth = FSmooth;
  zoom.Percent = DrawnPercent(picture->Width(), picture->Height());
  zoom.Apply(picture.get());

  TCanvas3D* canvas = ParentChart()->Canvas();
  {
    if (FCircled) canvas->ClipEllipse(r);
    sysutils::ScopeGuard unclip([&] {
      if (FCircled) canvas->UnClipRectangle();
    });
    const int transparency = Shape()->Transparency();
    TKivBlend* blend = transparency > 0 ? canvas->BeginBlending(r, transparency) : nullptr;
    canvas->Draw(r.Left, r.Top, picture.get());
    if (blend) canvas->EndBlending(blend);
  }
  if (FOutline->Visible()) {
    canvas->AssignVisiblePen(FOutline.get());
    canvas->Brush()->SetStyle(bsClear);
    if (FCircled)
      canvas->Ellipse(r);
    else
      canvas->Rectangle(r);
  }
}

void TMagnifyTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) {
  if (Active() && FFollowMouse && event == cmeMove) {
    // Centred on the mouse; the body cannot be dragged meanwhile.
    SetLeft(x - Width() / 2);
    SetTop(y - Height() / 2);
    Repaint();
    return;
  }
  TRectangleTool::ChartMouseEvent(event, button, shift, x, y);
}

void TMagnifyTool::WheelMouseEvent(TWheelMouseEvent event, int delta, int x, int y) {
  if (FWheelZoom == 0 || !Clicked(x, y)) return;
  TCustomAxisPanel* chart = ParentChart();
  if (QWidget* host = chart ? chart->Host() : nullptr)
    if (!host->hasFocus() && host->focusPolicy() != Qt::NoFocus) host->setFocus();
  if (event != wmeMove) return;
  const double step = std::abs(FWheelZoom);
  SetPercent(delta > 0 ? std::min(FPercent + step, MaxPercent) : std::max(FPercent - step, WheelMinPercent));
}

// ================================================================ registration

void RegisterKivMagnifyToolUnit() {
  RegisterKivTools({TMagnifyTool::StaticClass()});
}

void UnRegisterKivMagnifyToolUnit() {
  UnRegisterKivTools({TMagnifyTool::StaticClass()});
}
