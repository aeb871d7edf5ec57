// Point series drawn with pictures: each point a picture of the pointer's size centred on it
// (an event may choose the picture per point), and the delta point series whose picture tells
// whether a point rose, fell or stayed level against the previous one.
#pragma once

#include <functional>
#include <memory>

#include "KivFormat.h"
#include "KivSeries.h"
#include "NamedHandler.h"

class TCustomImagePointSeries;
// Called before each point's picture is drawn with the series' ImagePoint as picture: the
// handler may load another picture into it.
using TGetImageEvent = std::function<void(TCustomImagePointSeries* sender, int valueIndex, TPicture* picture)>;

class TCustomImagePointSeries : public TPointSeries {
  KIV_CLASS(TCustomImagePointSeries, TPointSeries)

 public:
  explicit TCustomImagePointSeries(TComponent* owner);
  ~TCustomImagePointSeries() override;

  TKivPicture* ImagePoint() const { return FImagePoint.get(); }
  virtual void SetImagePoint(const TPicture* value);
  bool ImageTransparent() const { return FImageTransparent; }
  void SetImageTransp(bool v) { SetBooleanProperty(FImageTransparent, v); }
  void SetImageTransparent(bool v) { SetImageTransp(v); }
  TNamedHandler<TGetImageEvent> OnGetImage;

  void DrawValue(const TChartDrawContext& context, int index) override;
  void PrepareForGallery(bool enabled) override;

 protected:
  // The picture's positive width and height become the pointer's sizes, without repainting.
  void TakePictureSize(const TPicture* picture);
  // Puts picture into ImagePoint without the repaint its change would ask for (while drawing).
  void LoadPointPicture(const TPicture* picture);

 private:
  std::unique_ptr<TKivPicture> FImagePoint;
  bool FImageTransparent = false;
};

class TImagePointSeries : public TCustomImagePointSeries {
  KIV_CLASS(TImagePointSeries, TCustomImagePointSeries)

 public:
  explicit TImagePointSeries(TComponent* owner);
  TImagePointSeries(TComponent* owner, const TPicture* picture);
  // The picture's positive width and height become the pointer's sizes.
  void SetImagePoint(const TPicture* value) override;
  void Assign(const TPersistent* source) override;
};

enum TDeltaImageStyle { disSmiles, disHands };
extern const TEnumInfo DeltaImageStyleInfo;

class TDeltaPointSeries : public TCustomImagePointSeries {
  KIV_CLASS(TDeltaPointSeries, TCustomImagePointSeries)

 public:
  explicit TDeltaPointSeries(TComponent* owner);
  ~TDeltaPointSeries() override;

  TKivPicture* EqualImage() const { return FEqualImage.get(); }
  void SetEqualImage(const TPicture* v) { FEqualImage->Assign(v); }
  TKivPicture* GreaterImage() const { return FGreaterImage.get(); }
  void SetGreaterImage(const TPicture* v) { FGreaterImage->Assign(v); }
  TKivPicture* LowerImage() const { return FLowerImage.get(); }
  void SetLowerImage(const TPicture* v) { FLowerImage->Assign(v); }
  TDeltaImageStyle ImageStyle() const { return FImageStyle; }
  // Loads the style's three built-in pictures over the ones in place (no repaint).
  void SetImageStyle(TDeltaImageStyle value);

  // The picture of a point: equal for the first, else by its value against the previous one.
  TKivPicture* DeltaImage(int index) const;
  // The point's picture goes into ImagePoint and its size becomes the pointer's, and stays.
  void DrawValue(const TChartDrawContext& context, int index) override;
  void Assign(const TPersistent* source) override;

 private:
  std::unique_ptr<TKivPicture> FEqualImage, FGreaterImage, FLowerImage;
  TDeltaImageStyle FImageStyle = disSmiles;
};
