#include "KivRecCanvas.h"

namespace {
QString R(const TRect& r) {
  return QString("%1,%2,%3,%4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}
QString C(TColor c) {
  return QString("%1").arg(uint32_t(c), 6, 16, QChar('0'));
}
}  // namespace

TKivRecordingCanvas::TKivRecordingCanvas() : FImage(8, 8, QImage::Format_RGB32), FDevice(&FImage) {
  SetUseBuffer(false);
  SetCanvas(&FDevice);
}

int TKivRecordingCanvas::Count(const QString& prefix) const {
  int n = 0;
  for (const auto& l : Log)
    if (l.startsWith(prefix)) ++n;
  return n;
}

QString TKivRecordingCanvas::Points(const TPoint* p, int high) {
  QStringList s;
  for (int i = 0; i <= high; ++i) s << QString("%1,%2").arg(p[i].x).arg(p[i].y);
  return s.join(' ');
}

void TKivRecordingCanvas::MoveTo(int X, int Y) {
  Log << QString("MoveTo(%1,%2)").arg(X).arg(Y);
}
void TKivRecordingCanvas::LineTo(int X, int Y) {
  Log << QString("LineTo(%1,%2)").arg(X).arg(Y);
}
void TKivRecordingCanvas::Polygon(const TPoint* p, int high) {
  Log << "Polygon(" + Points(p, high) + ")";
}
void TKivRecordingCanvas::Polyline(const TPoint* p, int high) {
  Log << "Polyline(" + Points(p, high) + ")";
}
void TKivRecordingCanvas::Rectangle(int a, int b, int c, int d) {
  Log << "Rectangle(" + R({a, b, c, d}) + ")";
}
void TKivRecordingCanvas::FillRect(const TRect& r) {
  Log << "FillRect(" + R(r) + ")";
}
void TKivRecordingCanvas::EraseBackground(const TRect& r) {
  Log << "EraseBackground(" + R(r) + ")";
}
void TKivRecordingCanvas::Ellipse(int a, int b, int c, int d) {
  Log << "Ellipse(" + R({a, b, c, d}) + ")";
}
void TKivRecordingCanvas::RoundRect(int a, int b, int c, int d, int e, int f) {
  Log << QString("RoundRect(%1,%2,%3)").arg(R({a, b, c, d})).arg(e).arg(f);
}
void TKivRecordingCanvas::Arc(int a, int b, int c, int d, int e, int f, int g, int h) {
  Log << QString("Arc(%1,%2,%3,%4,%5)").arg(R({a, b, c, d})).arg(e).arg(f).arg(g).arg(h);
}
void TKivRecordingCanvas::Pie(int a, int b, int c, int d, int e, int f, int g, int h) {
  Log << QString("Pie(%1,%2,%3,%4,%5)").arg(R({a, b, c, d})).arg(e).arg(f).arg(g).arg(h);
}
void TKivRecordingCanvas::Donut(int XC, int YC, int XR, int YR, double s, double e, double hole) {
  Log << QString("Donut(%1,%2,%3,%4,%5,%6,%7)").arg(XC).arg(YC).arg(XR).arg(YR).arg(s).arg(e).arg(hole);
}
void TKivRecordingCanvas::TextOut(int X, int Y, const QString& t) {
  const TFont* f = Font();
  QString st;
  if (f->Style() & FontStyleBit(fsBold)) st += 'B';
  if (f->Style() & FontStyleBit(fsItalic)) st += 'I';
  if (f->Style() & FontStyleBit(fsUnderline)) st += 'U';
  if (f->Style() & FontStyleBit(fsStrikeOut)) st += 'S';
  Log << QString("TextOut(%1,%2,%3,size=%4,color=%5,style=%6,name=%7)")
             .arg(X)
             .arg(Y)
             .arg(t)
             .arg(f->Size())
             .arg(C(f->Color()))
             .arg(st)
             .arg(f->Name());
}
void TKivRecordingCanvas::RotateLabel(int X, int Y, const QString& t, double a) {
  Log << QString("RotateLabel(%1,%2,%3,%4)").arg(X).arg(Y).arg(t).arg(a);
}
void TKivRecordingCanvas::Draw(int X, int Y, const TGraphic* g) {
  Log << QString("Draw(%1,%2,%3x%4)").arg(X).arg(Y).arg(g ? g->Width() : 0).arg(g ? g->Height() : 0);
}
void TKivRecordingCanvas::StretchDraw(const TRect& r, const TGraphic*) {
  Log << "StretchDraw(" + R(r) + ")";
}
void TKivRecordingCanvas::GradientFill(const TRect& r, TColor s, TColor e, TGradientDirection d, int b,
                                       int rx, int ry) {
  Log << QString("GradientFill(%1,%2,%3,dir=%4,bal=%5%6)")
             .arg(R(r))
             .arg(C(s))
             .arg(C(e))
             .arg(int(d))
             .arg(b)
             .arg(rx || ry ? QString(",radial=%1,%2").arg(rx).arg(ry) : QString());
}
void TKivRecordingCanvas::SetPixel(int X, int Y, TColor c) {
  Log << QString("SetPixel(%1,%2,%3)").arg(X).arg(Y).arg(C(c));
}
void TKivRecordingCanvas::ClipRectangle(const TRect& r) {
  Log << "ClipRectangle(" + R(r) + ")";
}
void TKivRecordingCanvas::ClipRectangle(const TRect& r, int round) {
  Log << QString("ClipRoundRect(%1,%2)").arg(R(r)).arg(round);
}
void TKivRecordingCanvas::ClipEllipse(const TRect& r, bool inv) {
  Log << QString("ClipEllipse(%1%2)").arg(R(r)).arg(inv ? ",inverted" : "");
}
void TKivRecordingCanvas::ClipPolygon(const TPoint* p, int, int count, bool inv) {
  Log << QString("ClipPolygon(%1%2)").arg(Points(p, count - 1)).arg(inv ? ",inverted" : "");
}
void TKivRecordingCanvas::UnClipRectangle() {
  Log << "UnClipRectangle()";
}
