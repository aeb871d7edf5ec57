// Shared test helpers: a canvas that records what it is asked to draw, and
// a small image canvas for the tests where pixels matter.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

#include "KiCanvas.h"

inline const char* kTestFont = "DejaVu Sans";

// Logs every drawing call with its arguments (and draws nothing).
class TRecordingCanvas : public TKivCanvas3D {
 public:
  TRecordingCanvas() : image_(8, 8, QImage::Format_RGB32), device_(&image_) {
    SetUseBuffer(false);
    SetCanvas(&device_);
  }
  QStringList Log;
  int Count(const QString& prefix) const {
    int n = 0;
    for (const auto& l : Log)
      if (l.startsWith(prefix)) ++n;
    return n;
  }
  static QString Pts(const TPoint* p, int high) {
    QStringList s;
    for (int i = 0; i <= high; ++i) s << QString("%1,%2").arg(p[i].x).arg(p[i].y);
    return s.join(' ');
  }

  void MoveTo(int X, int Y) override { Log << QString("MoveTo(%1,%2)").arg(X).arg(Y); }
  void LineTo(int X, int Y) override { Log << QString("LineTo(%1,%2)").arg(X).arg(Y); }
  void Polygon(const TPoint* p, int high) override { Log << "Polygon(" + Pts(p, high) + ")"; }
  void Polyline(const TPoint* p, int high) override { Log << "Polyline(" + Pts(p, high) + ")"; }
  void Rectangle(int a, int b, int c, int d) override {
    Log << QString("Rectangle(%1,%2,%3,%4)").arg(a).arg(b).arg(c).arg(d);
  }
  void FillRect(const TRect& r) override {
    Log << QString("FillRect(%1,%2,%3,%4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
  }
  void Ellipse(int a, int b, int c, int d) override {
    Log << QString("Ellipse(%1,%2,%3,%4)").arg(a).arg(b).arg(c).arg(d);
  }
  void RoundRect(int a, int b, int c, int d, int e, int f) override {
    Log << QString("RoundRect(%1,%2,%3,%4,%5,%6)").arg(a).arg(b).arg(c).arg(d).arg(e).arg(f);
  }
  void TextOut(int X, int Y, const QString& t) override {
    const TFont* f = Font();
    QStringList st;
    if (f->Style() & FontStyleBit(fsBold)) st << "B";
    if (f->Style() & FontStyleBit(fsItalic)) st << "I";
    Log << QString("TextOut(%1,%2,%3,size=%4,color=%5,style=%6,name=%7)")
               .arg(X)
               .arg(Y)
               .arg(t)
               .arg(f->Size())
               .arg(f->Color(), 6, 16, QChar('0'))
               .arg(st.join(""))
               .arg(f->Name());
  }
  void Draw(int X, int Y, const TGraphic* g) override {
    Log << QString("Draw(%1,%2,%3x%4)").arg(X).arg(Y).arg(g->Width()).arg(g->Height());
  }
  void StretchDraw(const TRect& r, const TGraphic*) override {
    Log << QString("StretchDraw(%1,%2,%3,%4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
  }
  void GradientFill(const TRect& r, TColor s, TColor e, TGradientDirection d, int b, int, int) override {
    Log << QString("GradientFill(%1,%2,%3,%4,%5,%6,dir=%7,bal=%8)")
               .arg(r.Left)
               .arg(r.Top)
               .arg(r.Right)
               .arg(r.Bottom)
               .arg(s, 6, 16, QChar('0'))
               .arg(e, 6, 16, QChar('0'))
               .arg(int(d))
               .arg(b);
  }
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
  QImage image_;
  TCanvas device_;
};

// A canvas drawing into a small white image, unbuffered so that pixels can
// be read back directly.
struct ImageCanvas {
  explicit ImageCanvas(int w = 40, int h = 40) : image(w, h, QImage::Format_RGB32), device(&image) {
    image.fill(Qt::white);
    canvas.SetUseBuffer(false);
    canvas.InitWindow(&device, nullptr, clWhite, false, TRect{0, 0, w, h});
    canvas.ResetState();
    canvas.Font()->SetName(kTestFont);
  }
  QImage& Done() {
    canvas.EndPaint();
    return image;
  }
  TColor At(int x, int y) {
    canvas.FlushLines();
    return canvas.GetPixel(x, y);
  }
  QImage image;
  TCanvas device;
  TKivCanvas3D canvas;
};

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '[' << l.join("|").toStdString() << ']';
}
