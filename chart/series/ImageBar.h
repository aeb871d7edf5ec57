// The bar series whose bars are filled with a picture, stretched over each bar or repeated in
// rows along it; and the loader of the library's built-in pictures.
#pragma once

#include <memory>

#include "KivBar.h"
#include "KivFormat.h"

// Loads the built-in picture called name (a bitmap resource of the program) into bitmap; false,
// and bitmap unchanged, when there is none of that name.
bool LoadBitmapFromResourceName(TBitmap* bitmap, const QString& name);
// Loads the built-in picture called name into picture (emptied when there is none).
void LoadPictureFromResourceName(TPicture* picture, const QString& name);

// The graphic of picture as it is drawn: filtered, and, when transparent, with every pixel of
// the colour of its bottom-left pixel see-through (the rule of transparent bitmaps). The copy,
// when one is needed, lives in holder. Null when the picture holds no graphic.
const TGraphic* KivDrawnGraphic(TKivPicture* picture, bool transparent, TBitmap& holder);

class TImageBarSeries : public TBarSeries {
  KIV_CLASS(TImageBarSeries, TBarSeries)

 public:
  explicit TImageBarSeries(TComponent* owner);
  ~TImageBarSeries() override;

  TKivPicture* Image() const { return FImage.get(); }
  void SetImage(const TPicture* value) { FImage->Assign(value); }
  bool ImageTiled() const { return FImageTiled; }
  void SetImageTiled(bool v) { SetBooleanProperty(FImageTiled, v); }
  bool ImageTransparent() const { return FImageTransparent; }
  void SetImageTransp(bool v) { SetBooleanProperty(FImageTransparent, v); }
  void SetImageTransparent(bool v) { SetImageTransp(v); }

  void PrepareForGallery(bool enabled) override;
  void Assign(const TPersistent* source) override;
  QString GetEditorClass() const override { return QStringLiteral("TImageBarSeriesEditor"); }

 protected:
  void DrawBar(int index, int startPos, int endPos) override;

 private:
  // Rows of the picture over r, the full width of r and the picture's height each: from the
  // top down when fromTop (bars that grow downwards), else from the bottom up.
  void DrawTiled(const TGraphic* graphic, const TRect& r, bool fromTop, bool skewed);
  std::unique_ptr<TKivPicture> FImage;
  bool FImageTiled = false;
  bool FImageTransparent = false;
};
