#include "ImageBar.h"

#include <QImage>
#include <algorithm>
#include <utility>

#include "KiEngine.h"
#include "KivChart.h"
#include "KivDrawLimits.h"
#include "KivProCo.h"
#include "KivProcs.h"
#include "KivProcsBitmaps.h"
#include "ScopeGuard.h"
#include "KivSeriesUnits.h"

bool LoadBitmapFromResourceName(TBitmap* bitmap, const QString& name) {
  return KivLoadBitmap(bitmap, name, QString());
}

void LoadPictureFromResourceName(TPicture* picture, const QString& name) {
  TBitmap bitmap;
  if (LoadBitmapFromResourceName(&bitmap, name))
    picture->SetGraphic(&bitmap);
  else
    picture->SetGraphic(nullptr);
}

const TGraphic* KivDrawnGraphic(TKivPicture* picture, bool transparent, TBitmap& holder) {
  if (picture == nullptr || !picture->HasGraphic()) return nullptr;
  const TGraphic* graphic = picture->Filtered();
  if (!transparent || graphic == nullptr || graphic->Empty()) return graphic;
  holder.SetImage(KivTransparentCorner(graphic->Image()));
  return &holder;
}

KIV_PROPERTIES(TImageBarSeries) {
  return {
      PropObject("Image", &Self::Image, &Self::SetImage),
      PropBool("ImageTiled", &Self::ImageTiled, &Self::SetImageTiled, false),
      PropBool("ImageTransparent", &Self::ImageTransparent, &Self::SetImageTransp, false),
  };
}

TImageBarSeries::TImageBarSeries(TComponent* owner) : TBarSeries(owner) {
  FImage = std::make_unique<TKivPicture>();
  FImage->OnChange = [this] { CanvasChanged(); };
  LoadPictureFromResourceName(FImage.get(), QStringLiteral("KivMoney"));
}

TImageBarSeries::~TImageBarSeries() = default;

void TImageBarSeries::DrawBar(int index, int startPos, int endPos) {
  TBarSeries::DrawBar(index, startPos, endPos);
  if (!FImage->HasGraphic() || FImage->Graphic()->Width() < 1) return;
  TBitmap holder;
  const TGraphic* graphic = KivDrawnGraphic(FImage.get(), FImageTransparent, holder);
  if (graphic == nullptr) return;

  TRect r = BarRect;
  // Bars that grow downwards have their base at the top.
  const bool fromTop = r.Bottom < r.Top;
  if (fromTop) std::swap(r.Top, r.Bottom);
  // The picture stays inside the bar's outline.
  if (BarPen()->Visible()) {
    int w = KivDrawnPosition(BarPen()->Width());
    if (w > 1 && w % 2 == 0) --w;
    r.Left = KivSaturatedSum(r.Left, w);
    r.Top = KivSaturatedSum(r.Top, w);
    if (!Is3D()) {
      --r.Right;
      --r.Bottom;
    }
  }

  TCanvas3D* c = Canvas();
  const TCustomAxisPanel* chart = ParentChart();
  const bool skewed = Is3D() && chart != nullptr && !chart->View3DOptions()->Orthogonal();
  if (skewed) {
    TFourPoints p;
    c->FourPointsFromRect(r, StartZ, p);
    if (!KivCull(p[0], p[1], p[2])) return;  // the front face is turned away
  } else if (Is3D()) {
    r = c->CalcRect3D(r, StartZ);
  }

  if (FImageTiled)
    DrawTiled(graphic, r, fromTop, skewed);
  else if (skewed)
    c->StretchDraw(r, graphic, StartZ, cpZ);
  else
    c->StretchDraw(r, graphic);
}

void TImageBarSeries::DrawTiled(const TGraphic* graphic, const TRect& r, bool fromTop, bool skewed) {
  const int h = graphic->Height();
  if (graphic->Width() <= 0 || h <= 0) return;
  TCanvas3D* c = Canvas();
  const int height = r.Bottom - r.Top;
  auto row = [&](int k) {
    return fromTop ? TRect{r.Left, r.Top + k * h, r.Right, r.Top + (k + 1) * h}
                   : TRect{r.Left, r.Bottom - (k + 1) * h, r.Right, r.Bottom - k * h};
  };
  if (!skewed) {
    c->ClipRectangle(r);
    auto unclip = sysutils::ScopeGuard([c] { c->UnClipRectangle(); });
    for (int k = 0; k * h < height; ++k) c->StretchDraw(row(k), graphic);
    return;
  }
  // A screen clip does not follow a plane in depth: the row that passes the bar's end is cut
  // to the part of the picture that lies inside.
  for (int k = 0; k * h < height; ++k) {
    TRect piece = row(k);
    const int inside = std::min(piece.Bottom, r.Bottom) - std::max(piece.Top, r.Top);
    if (inside >= h) {
      c->StretchDraw(piece, graphic, StartZ, cpZ);
      continue;
    }
    const QImage& image = graphic->Image();
    const int rows = std::max(1, image.height() * inside / h);
    const TBitmap part(fromTop ? image.copy(0, 0, image.width(), rows)
                               : image.copy(0, image.height() - rows, image.width(), rows));
    if (fromTop)
      piece.Bottom = r.Bottom;
    else
      piece.Top = r.Top;
    c->StretchDraw(piece, &part, StartZ, cpZ);
  }
}

void TImageBarSeries::PrepareForGallery(bool enabled) {
  TBarSeries::PrepareForGallery(enabled);
  FillSampleValues(2);
  if (TCustomAxisPanel* chart = ParentChart()) chart->View3DOptions()->SetOrthogonal(true);
}

void TImageBarSeries::Assign(const TPersistent* source) {
  if (auto* s = dynamic_cast<const TImageBarSeries*>(source)) {
    FImage->Assign(s->FImage.get());
    FImageTiled = s->FImageTiled;
    FImageTransparent = s->FImageTransparent;
  }
  TBarSeries::Assign(source);
}

// ---------------------------------------------------------------- registration

void RegisterImageBarUnit() {
  RegisterKivSeries(TImageBarSeries::StaticClass(), &KivMsg_ImageBarSeries, &KivMsg_GallerySamples, 1);
}

void UnRegisterImageBarUnit() {
  UnRegisterKivSeries({TImageBarSeries::StaticClass()});
}
