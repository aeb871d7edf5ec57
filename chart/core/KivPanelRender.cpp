#include "KivPanelRender.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrinter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include "KivPanel.h"
#include "Printers.h"
#include "ScopeGuard.h"
#include "SysUtils.h"

void TKivPanelRender::ToDevice(TCanvas* device, const TRect& rect) {
  if (device->IsRaster())
    FPanel->NonBufferDraw(device, rect);
  else
    FPanel->DrawToMetaCanvas(device, rect);
}

std::unique_ptr<TBitmap> TKivPanelRender::ToBitmap(TColor backColor, const TRect& rect) {
  // Our bitmaps are always 24-bit, the format full-rotation canvases ask for.
  auto bmp =
      std::make_unique<TBitmap>(std::max(0, rect.Right - rect.Left), std::max(0, rect.Bottom - rect.Top));
  if (bmp->Empty()) return bmp;
  if (backColor != clWhite && backColor != clNone) bmp->Image().fill(ColorToQColor(backColor));
  TCanvas canvas(&bmp->Image());
  ToDevice(&canvas, rect);
  canvas.EndPaint();
  return bmp;
}

std::unique_ptr<TMetafile> TKivPanelRender::ToMetafile(bool enhanced, const TRect& rect) {
  auto meta = std::make_unique<TMetafile>();
  meta->Enhanced = enhanced;
  meta->Width = std::max(1, rect.Right - rect.Left);
  meta->Height = std::max(1, rect.Bottom - rect.Top);
  QBuffer buffer(&meta->Data);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator gen;
  gen.setOutputDevice(&buffer);
  gen.setSize(QSize(meta->Width, meta->Height));
  gen.setViewBox(QRect(0, 0, meta->Width, meta->Height));
  gen.setResolution(96);
  gen.setTitle(QString::fromStdString(FPanel->Name()));
  {
    TCanvas canvas(&gen, TCanvas::ckVector);
    ToDevice(&canvas, rect);
    canvas.EndPaint();
  }
  buffer.close();
  // The generator states the size in millimetres; a metafile of a panel has pixels.
  QString head = QString::fromUtf8(meta->Data.left(400));
  static const QRegularExpression size(QStringLiteral("<svg width=\"[^\"]*\" height=\"[^\"]*\""));
  const QRegularExpressionMatch m = size.match(head);
  if (m.hasMatch()) {
    const QByteArray px =
        QStringLiteral("<svg width=\"%1px\" height=\"%2px\"").arg(meta->Width).arg(meta->Height).toUtf8();
    meta->Data.replace(head.left(m.capturedStart()).toUtf8().size(), m.captured().toUtf8().size(), px);
  }
  return meta;
}

void TKivPanelRender::ToPrinterCanvas(TCanvas* canvas, const TRect& rect) {
  TRect r = OrientRectangle(rect);
  const TRect panel = FPanel->GetRectangle();
  int pw = 0, ph = 0, lw = 0, lh = 0;
  FPanel->CalcMetaBounds(r, panel, pw, ph, lw, lh);
  QPainter* painter = canvas->Painter();
  const QRect oldWindow = painter->window(), oldViewport = painter->viewport();
  if (pw > 0 && ph > 0 && lw > 0 && lh > 0) {
    painter->setWindow(0, 0, lw, lh);
    painter->setViewport(0, 0, pw, ph);
  }
  sysutils::ScopeGuard mapping([&] {
    if (canvas->Active()) {
      painter->setWindow(oldWindow);
      painter->setViewport(oldViewport);
    }
  });
  auto printing = sysutils::ScopedAssign(FPanel->IsPrinting, true);
  const bool clip = FPanel->CanClip();
  if (clip) ClipCanvas(canvas, r);
  if (FPanel->OnBeforePrint) FPanel->OnBeforePrint(FPanel, canvas, r);
  FPanel->DrawToMetaCanvas(canvas, r);
  if (clip) UnClipCanvas(canvas);
}

void TKivPanelRender::ToPrinter(const TRect& rect) {
  sysutils::ScopeGuard repaint([this] { FPanel->Invalidate(); });
  auto quiet = sysutils::ScopedAssign(FPanel->AutoInvalidate, false);
  if (!FPanel->Name().empty()) Printer()->setDocName(QString::fromStdString(FPanel->Name()));
  PrinterBeginDoc();
  sysutils::ScopeGuard abort([] { PrinterAbort(); });
  FPanel->PrintPartial(rect);
  abort.Dismiss();
  PrinterEndDoc();
}

void TKivPanelRender::ToClipboard(const QImage& image) {
  QGuiApplication::clipboard()->setImage(image);
}

void TKivPanelRender::ToClipboard(const TMetafile& metafile) {
  auto* mime = new QMimeData;
  mime->setData(QStringLiteral("image/svg+xml"), metafile.Data);
  // Programs that take no SVG still get the picture.
  mime->setImageData(metafile.ToImage());
  QGuiApplication::clipboard()->setMimeData(mime);
}

void TKivPanelRender::ToFile(const QString& fileName, const QByteArray& data) {
  TFileStream f(fileName.toStdString(), fmCreate);
  if (!data.isEmpty()) f.WriteBuffer(data.constData(), data.size());
}
