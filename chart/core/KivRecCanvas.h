// A canvas that records what it is asked to draw instead of drawing it:
// every drawing slot appends one line with its arguments to Log. Tests of
// chart parts use it to check what is drawn; the projection, pens, brushes
// and fonts work as on the real canvas.
#pragma once

#include <QStringList>

#include "KivFormat.h"

class TKivRecordingCanvas : public TKivCanvas3D {
 public:
  TKivRecordingCanvas();
  QStringList Log;
  // Number of lines starting with prefix.
  int Count(const QString& prefix) const;
  static QString Points(const TPoint* p, int high);
  // Its device is only there to measure text: there are no pixels to ask for
  // (what would be done on them, blurred shadows for one, is drawn instead).
  bool Supports(TCanvasFeature feature) override {
    return feature != cfRasterBuffer && TKivCanvas3D::Supports(feature);
  }

  void MoveTo(int X, int Y) override;
  void LineTo(int X, int Y) override;
  void Polygon(const TPoint* p, int high) override;
  void Polyline(const TPoint* p, int high) override;
  void Rectangle(int X0, int Y0, int X1, int Y1) override;
  void FillRect(const TRect& r) override;
  void EraseBackground(const TRect& r) override;
  void Ellipse(int X1, int Y1, int X2, int Y2) override;
  void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) override;
  void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) override;
  void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) override;
  void Donut(int XC, int YC, int XR, int YR, double StartAngle, double EndAngle, double HolePercent) override;
  // TextOut(x,y,text,size=..,color=rrggbb in TColor order,style=BIUS,name=..)
  void TextOut(int X, int Y, const QString& text) override;
  void RotateLabel(int X, int Y, const QString& text, double Angle) override;
  void Draw(int X, int Y, const TGraphic* graphic) override;
  void StretchDraw(const TRect& r, const TGraphic* graphic) override;
  void GradientFill(const TRect& r, TColor StartColor, TColor EndColor, TGradientDirection direction,
                    int Balance = 50, int RadialX = 0, int RadialY = 0) override;
  void SetPixel(int X, int Y, TColor color) override;
  void ClipRectangle(const TRect& r) override;
  void ClipRectangle(const TRect& r, int RoundSize) override;
  void ClipEllipse(const TRect& r, bool Inverted = false) override;
  void ClipPolygon(const TPoint* points, int high, int count, bool Inverted = false) override;
  void UnClipRectangle() override;

  using TKivCanvas3D::Arc;
  using TKivCanvas3D::Ellipse;
  using TKivCanvas3D::LineTo;
  using TKivCanvas3D::MoveTo;
  using TKivCanvas3D::Polygon;
  using TKivCanvas3D::Polyline;
  using TKivCanvas3D::Rectangle;
  using TKivCanvas3D::RoundRect;
  using TKivCanvas3D::StretchDraw;
  using TKivCanvas3D::TextOut;

 private:
  QImage FImage;
  TCanvas FDevice;
};
