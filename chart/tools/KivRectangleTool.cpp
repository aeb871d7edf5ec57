#include "KivRectangleTool.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "KiEnginePanel.h"
#include "KivProCo.h"
#include "ScopeGuard.h"
#include "SysUtils.h"

KIV_PROPERTIES(TRectangleTool) {
  return {
      PropBool("AllowDrag", &Self::AllowDrag, &Self::SetAllowDrag, true),
      PropBool("AllowResize", &Self::AllowResize, &Self::SetAllowResize, true),
      PropRedeclare("AutoSize").Default(int64_t{0}),
      PropRedeclare("Cursor").Default(int64_t{crHandPoint}),
      PropRedeclare("PositionUnits").Default(int64_t{muPixels}),
      PropMethod("OnDragged", &Self::OnDragged),
      PropMethod("OnDragging", &Self::OnDragging),
      PropMethod("OnResized", &Self::OnResized),
      PropMethod("OnResizing", &Self::OnResizing),
  };
}

TRectangleTool::TRectangleTool(TComponent* owner) : TAnnotationTool(owner) {
  TTextShape* shape = Shape();
  shape->SetAutoSize(false);
  // The box always stands where it was put, and its place goes into chart files.
  shape->CustomPositionDefault = true;
  shape->SetCustomPosition(true);
  shape->Shadow()->SetSize(0);
  shape->SetTransparency(75);
  shape->ShapeBounds.Left = 10;
  shape->ShapeBounds.Top = 10;
  shape->SetWidth(50);
  shape->SetHeight(50);
  SetPositionUnits(muPixels);
  SetCursor(crHandPoint);
}

QString TRectangleTool::Description() const {
  return KivMsg_RectangleTool;
}

QString TRectangleTool::LongDescription() const {
  return KivMsg_RectangleToolDesc;
}

int TRectangleTool::ClickedEdge(int x, int y) {
  if (!Clicked(x, y)) return reNone;
  const TRect b = GetBounds();
  auto near = [](int a, int edge) { return std::abs(a - edge) < 4; };
  if (near(x, b.Left)) return near(y, b.Top) ? reLeftTop : near(y, b.Bottom) ? reLeftBottom : reLeft;
  if (near(y, b.Top)) return near(x, b.Right) ? reRightTop : reTop;
  if (near(x, b.Right)) return near(y, b.Bottom) ? reRightBottom : reRight;
  if (near(y, b.Bottom)) return reBottom;
  return reNone;
}

// Moves the box's left-top corner in chart pixels; the size stays.
void TRectangleTool::MoveTo(int left, int top) {
  TTextShape* shape = Shape();
  const int w = shape->Width(), h = shape->Height();
  if (PositionUnits() == muPixels) {
    shape->SetLeft(left);
    shape->SetTop(top);
  } else if (TCustomAxisPanel* chart = ParentChart()) {
    shape->SetLeft(int(Round(left * 100.0 / std::max(chart->Width(), 1))));
    shape->SetTop(int(Round(top * 100.0 / std::max(chart->Height(), 1))));
  }
  shape->SetWidth(w);
  shape->SetHeight(h);
}

void TRectangleTool::Resize(int x, int y) {
  SetAutoSize(false);
  TRect b = GetBounds();
  const int px = x - FOffsetX, py = y - FOffsetY;
  const bool left = FEdge == reLeft || FEdge == reLeftTop || FEdge == reLeftBottom;
  const bool top = FEdge == reTop || FEdge == reLeftTop || FEdge == reRightTop;
  const bool right = FEdge == reRight || FEdge == reRightTop || FEdge == reRightBottom;
  const bool bottom = FEdge == reBottom || FEdge == reLeftBottom || FEdge == reRightBottom;
  if (left) b.Left = std::min(b.Right - 3, px);
  if (top) b.Top = std::min(b.Bottom - 3, py);
  if (right) b.Right = std::max(b.Left + 3, px);
  if (bottom) b.Bottom = std::max(b.Top + 3, py);
  if (PositionUnits() == muPixels)
    Shape()->ShapeBounds = b;
  else
    MoveTo(b.Left, b.Top);
  Repaint();
}

bool TRectangleTool::Hover(int x, int y) {
  TCustomAxisPanel* chart = ParentChart();
  const int edge = ClickedEdge(x, y);
  if (edge != reNone) {
    if (!FAllowResize) return false;
    static const TCursor cursors[] = {crSizeWE,   crSizeNS,   crSizeWE,   crSizeNS,
                                      crSizeNWSE, crSizeNESW, crSizeNESW, crSizeNWSE};
    chart->SetCursor(cursors[edge]);
    return true;
  }
  if (Cursor() != crDefault && Clicked(x, y)) {
    chart->SetCursor(Cursor());
    return true;
  }
  return false;
}

void TRectangleTool::ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x,
                                     int y) {
  TAnnotationTool::ChartMouseEvent(event, button, shift, x, y);
  TCustomAxisPanel* chart = ParentChart();
  if (!Active() || !chart) return;
  switch (event) {
    case cmeDown: {
      if (button != mbLeft) return;
      const int edge = FAllowResize ? ClickedEdge(x, y) : reNone;
      const TRect b = GetBounds();
      if (edge != reNone) {
        FEdge = edge;
        const bool right = edge == reRight || edge == reRightTop || edge == reRightBottom;
        const bool bottom = edge == reBottom || edge == reLeftBottom || edge == reRightBottom;
        FOffsetX = x - (right ? b.Right : b.Left);
        FOffsetY = y - (bottom ? b.Bottom : b.Top);
        chart->MouseHandled = true;
      } else if (FAllowDrag && Clicked(x, y)) {
        FOffsetX = x - b.Left;
        FOffsetY = y - b.Top;
        FDragging = true;
        chart->MouseHandled = true;
      }
      break;
    }
    case cmeMove:
      if (FDragging) {
        // The grab offset itself as a mouse point would put the box at (0, 0).
        if (x == FOffsetX && y == FOffsetY) return;
        Shape()->SetCustomPosition(true);
        MoveTo(x - FOffsetX, y - FOffsetY);
        if (OnDragging) OnDragging(this);
      } else if (FEdge != reNone) {
        Resize(x, y);
        if (OnResizing) OnResizing(this);
      } else {
        chart->MouseHandled = Hover(x, y);
      }
      break;
    case cmeUp:
      if (FDragging) {
        if (OnDragged) OnDragged(this);
        FDragging = false;
      } else if (FEdge != reNone) {
        if (OnResized) OnResized(this);
        FEdge = reNone;
      }
      break;
  }
}

namespace {
// Far above any screen, so that a picture cannot take gigabytes.
constexpr int kMaxBoxPicture = 1 << 14;
}  // namespace

TRectangleTool::TBoxPicture TRectangleTool::BoxPicture(const TRect& bounds) const {
  TBoxPicture picture{std::min(Shape()->Width(), kMaxBoxPicture), std::min(Shape()->Height(), kMaxBoxPicture),
                      QRect(bounds.Left, bounds.Top, bounds.Right - bounds.Left + 1, bounds.Bottom - bounds.Top + 1)};
  if (picture.Width < Shape()->Width()) picture.Source.setWidth(picture.Width);
  if (picture.Height < Shape()->Height()) picture.Source.setHeight(picture.Height);
  return picture;
}

TBitmap* TRectangleTool::Bitmap(bool whole) {
  TCustomAxisPanel* chart = ParentChart();
  if (!chart) {
    const TBoxPicture blank = BoxPicture(TRect{0, 0, 0, 0});
    return new TBitmap(blank.Width, blank.Height);
  }
  const TBoxPicture picture = BoxPicture(GetBounds());
  auto result = std::make_unique<TBitmap>(picture.Width, picture.Height);
  if (result->Empty()) return result.release();
  const QRect target(0, 0, result->Width(), result->Height());
  const QRect& box = picture.Source;
  auto copy = [&](const QImage& from, const QRect& source) {
    QPainter painter(&result->Image());
    painter.drawImage(target, from, source);
  };
  if (whole) {
    const bool wasActive = Active();
    sysutils::ScopeGuard restore([&] { SetActive(wasActive); });
    SetActive(false);
    const TRect r = chart->GetRectangle();
    std::unique_ptr<TBitmap> full(chart->KivCreateBitmap(chart->Color(), r, pfDevice));
    copy(full->Image(), box.translated(-r.Left, -r.Top));
    return result.release();
  }
  TCanvas3D* canvas = chart->Canvas();
  if (!canvas->Supports(cfOffscreenBuffer)) return result.release();
  QImage* image = canvas->RasterBuffer();
  if (!image) {
    chart->Draw();
    image = canvas->RasterBuffer();
  }
  if (image) copy(*image, box);
  return result.release();
}

void TRectangleTool::Assign(const TPersistent* source) {
  const auto* s = dynamic_cast<const TRectangleTool*>(source);
  if (s) {
    FAllowDrag = s->FAllowDrag;
    FAllowResize = s->FAllowResize;
  }
  TAnnotationTool::Assign(source);
  // The shape copies only its place: a box cloned in the editor came out at the default size,
  // not the one the user gave it. The copy keeps its size too.
  if (s) Shape()->ShapeBounds = s->Shape()->ShapeBounds;
}
