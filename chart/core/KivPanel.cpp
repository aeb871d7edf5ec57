// Panel base: the paint protocol, bitmap, SVG, clipboard and printer output,
// and listeners.
#include "KivPanel.h"

#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMimeData>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QSvgGenerator>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "KivPanelExt.h"
#include "KivDrawLimits.h"
#include "KivPanelRender.h"
#include "ScopeGuard.h"
#include "SysErrors.h"

const TEnumInfo KivUnitsInfo("TKivUnits", {"muPercent", "muPixels"});

bool KivClipWhenPrinting = true;
bool KivClipWhenMetafiling = true;
bool KivEraseBack = false;
bool PrintKivPanel = false;

KIV_IMPLEMENT(TCustomPanelNoCaption)

// ---------------------------------------------------------------- listeners

int TKivEventListeners::IndexOf(IKivEventListener* listener) const {
  auto it = std::find(FItems.begin(), FItems.end(), listener);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

int TKivEventListeners::Add(IKivEventListener* listener) {
  const int i = IndexOf(listener);
  if (i >= 0) return i;
  FItems.push_back(listener);
  return int(FItems.size()) - 1;
}

int TKivEventListeners::Remove(IKivEventListener* listener) {
  const int i = IndexOf(listener);
  if (i >= 0) FItems.erase(FItems.begin() + i);
  return i;
}

// ---------------------------------------------------------------- bevels

void DrawBevel(TKivCanvas* canvas, TBevelCut bevel, TRect& r, int width, int round) {
  if (bevel == bvNone) return;
  if (round <= 0) {
    const TColor top = bevel == bvLowered ? clBtnShadow : clBtnHighlight;
    const TColor bottom = bevel == bvRaised ? clBtnShadow : clBtnHighlight;
    canvas->Frame3D(r, top, bottom, width);
  } else {
    canvas->Pen()->SetColor(bevel == bvLowered ? clBtnShadow : clBtnHighlight);
    r = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    canvas->RoundRect(r, round, round);
    r = TRect{r.Left + width, r.Top + width, r.Right - width, r.Bottom - width};
  }
}

// ---------------------------------------------------------------- panel

TCustomKivPanel::TCustomKivPanel(TComponent* owner) : TCustomPanelNoCaption(owner) {
  AutoInvalidate = false;
  SetBounds(Left(), Top(), 400, 250);
  FView3DOptions = std::make_unique<TView3DOptions>([this] { Invalidate(); });
  auto canvas = std::make_unique<TKivCanvas3D>();
  canvas->SetCanvas(ControlCanvas());
  FCanvas = std::move(canvas);
  FPanning = std::make_unique<TZoomPanning>();
  FShadow = std::make_unique<TKivShadow>([this] { CanvasChanged(FShadow.get()); });
  FShadow->InitValues(clSilver, 0);
  FBorder = std::make_unique<TChartHiddenPen>([this] { CanvasChanged(FBorder.get()); });
  FBorder->EndStyleDefault = esFlat;
  {
    TNotifyCallback keep = std::move(FBorder->OnChange);
    FBorder->SetEndStyle(esFlat);
    FBorder->OnChange = std::move(keep);
  }
  FListeners = std::make_unique<TKivEventListeners>();
  if (KivEraseBack && HasState(csDesigning)) KivEraseBack = false;
  AutoInvalidate = true;
}

TCustomKivPanel::~TCustomKivPanel() {
  Destroying();
  // Parts still reporting changes while they go must not reach a half-gone panel.
  AutoInvalidate = false;
  if (FShadow) FShadow->OnChange = nullptr;
  if (FBorder) FBorder->OnChange = nullptr;
  if (FView3DOptions) FView3DOptions->OnRepaint = nullptr;
  FCanvas.reset();
  FBorder.reset();
  FShadow.reset();
  FView3DOptions.reset();
  FPanning.reset();
  FListeners.reset();
}

void TCustomKivPanel::SetBooleanProperty(bool& field, bool value) {
  if (field == value) return;
  field = value;
  Invalidate();
}
void TCustomKivPanel::SetIntegerProperty(int& field, int value) {
  if (field == value) return;
  field = value;
  Invalidate();
}
void TCustomKivPanel::SetPrintMargins(const TRect& v) {
  if (FPrintMargins == v) return;
  FPrintMargins = v;
  Invalidate();
}
void TCustomKivPanel::SetDoubleProperty(double& field, double value) {
  if (field == value) return;
  field = value;
  Invalidate();
}
void TCustomKivPanel::SetColorProperty(TColor& field, TColor value) {
  if (field == value) return;
  field = value;
  Invalidate();
}
void TCustomKivPanel::SetStringProperty(QString& field, const QString& value) {
  if (field == value) return;
  field = value;
  Invalidate();
}
void TCustomKivPanel::SetStringProperty(std::string& field, const std::string& value) {
  if (field == value) return;
  field = value;
  Invalidate();
}

void TCustomKivPanel::SetBorderRound(int v) {
  if (v == FBorderRound) return;
  FBorderRound = v;
  SetControlRounded();
  Invalidate();
}

void TCustomKivPanel::SetBevelInner(TBevelCut v) {
  if (v == FBevelInner) return;
  FBevelInner = v;
  Invalidate();
}

void TCustomKivPanel::SetBevelOuter(TBevelCut v) {
  if (v == FBevelOuter) return;
  FBevelOuter = v;
  Invalidate();
}

void TCustomKivPanel::SetColor(TColor v) {
  if (v == FColor) return;
  FColor = v;
  SetTransparentWindow(v == clNone);
  Invalidate();
}

void TCustomKivPanel::SetMarginUnits(TKivUnits v) {
  if (v == FMarginUnits) return;
  FMarginUnits = v;
  Invalidate();
}

void TCustomKivPanel::SetView3D(bool v) {
  if (v == FView3D) return;
  FView3D = v;
  Invalidate();
  TKivView3DEvent event;
  BroadcastKivEvent(&event);
}

void TCustomKivPanel::SetMonochrome(bool v) {
  FMonochrome = v;
  if (FCanvas) FCanvas->SetMonochrome(v);
  Invalidate();
}

void TCustomKivPanel::SetBufferedDisplay(bool v) {
  FBufferedDisplay = v;
  if (FCanvas) FCanvas->SetUseBuffer(v);
  Invalidate();
}

void TCustomKivPanel::SetInternalCanvas(TCanvas3D* canvas) {
  if (!canvas) return;
  if (canvas == FCanvas.get()) return;
  std::unique_ptr<TCanvas3D> fresh(canvas);
  fresh->SetCanvas(ControlCanvas());
  const bool old = AutoInvalidate;
  AutoInvalidate = false;
  if (FCanvas) fresh->Assign(FCanvas.get());
  AutoInvalidate = old;
  FCanvas = std::move(fresh);
  if (AutoInvalidate) Invalidate();
}

void TCustomKivPanel::RemoveListener(IKivEventListener* listener) {
  if (FListeners) FListeners->Remove(listener);
}

void TCustomKivPanel::Invalidate() {
  if (!AutoInvalidate) return;
  if (FCanvas) FCanvas->Invalidate();
  TCustomPanelNoCaption::Invalidate();
}

TRect TCustomKivPanel::GetRectangle() {
  return ClientRect();
}

TPoint TCustomKivPanel::GetCursorPos() {
  if (!Host()) return TPoint{};
  const QPoint p = Host()->mapFromGlobal(QCursor::pos());
  return TPoint{p.x(), p.y()};
}

void TCustomKivPanel::SetPaintCanvas(TCanvas* canvas) {
  TCustomPanelNoCaption::SetPaintCanvas(canvas);
  // The drawing canvas must never keep a device that is gone.
  if (FCanvas) FCanvas->SetCanvas(ControlCanvas());
}

void TCustomKivPanel::Paint() {
  if (IsPrinting) return;
  FCanvas->SetCanvas(ControlCanvas());
  if (!FCanvas->ReDrawBitmap()) Draw();
}

void TCustomKivPanel::Draw(TCanvas* canvas, const TRect& rect) {
  PanelBounds = FCanvas->InitWindow(canvas, FView3DOptions.get(), FColor, FView3D, rect);
  if (!CustomChartArea) ChartArea = ChartAreaWithin(PanelBounds);
  ReCalcWidthHeight();
  InternalDraw(PanelBounds);
  FCanvas->ShowImage(canvas, ControlCanvas(), rect);
}

TRect TCustomKivPanel::ChartAreaWithin(const TRect& bounds) const {
  int frame = FBorderWidth;
  if (FBevelInner != bvNone) frame += FBevelWidth;
  if (FBevelOuter != bvNone) frame += FBevelWidth;
  if (FBorder->Visible()) frame += FBorder->Width();
  const int w = bounds.Right - bounds.Left, h = bounds.Bottom - bounds.Top;
  // Margins from a file may be any integer: taken wide, the area keeps within a picture's reach.
  auto px = [this](int margin, int size) {
    return FMarginUnits == muPixels ? int64_t(margin) : int64_t(margin) * size / 100;
  };
  TRect area{KivDrawnPosition(bounds.Left + px(FMarginLeft, w) + frame),
             KivDrawnPosition(bounds.Top + px(FMarginTop, h) + frame),
             KivDrawnPosition(bounds.Right - frame - px(FMarginRight, w)),
             KivDrawnPosition(bounds.Bottom - frame - px(FMarginBottom, h))};
  if (FShadow->Visible()) {
    const int hs = KivDrawnOffset(FShadow->HorizSize()), vs = KivDrawnOffset(FShadow->VertSize());
    if (hs <= 0)
      area.Left -= 2 * hs;
    else
      area.Right -= 2 * hs;
    if (vs < 1)
      area.Top -= 2 * vs;
    else
      area.Bottom -= 2 * vs;
  }
  return area;
}

void TCustomKivPanel::ReCalcWidthHeight() {
  if (!CustomChartArea) {
    ChartArea.Left = std::max(ChartArea.Left, PanelBounds.Left);
    ChartArea.Top = std::max(ChartArea.Top, PanelBounds.Top);
    if (ChartArea.Right < ChartArea.Left)
      ChartArea.Right = KivSaturatedSum(ChartArea.Left, 1);
    else if (ChartArea.Right == ChartArea.Left)
      ChartArea.Right = KivSaturatedSum(ChartArea.Left, Width());
    if (ChartArea.Bottom < ChartArea.Top)
      ChartArea.Bottom = KivSaturatedSum(ChartArea.Top, 1);
    else if (ChartArea.Bottom == ChartArea.Top)
      ChartArea.Bottom = KivSaturatedSum(ChartArea.Top, Height());
  }
  // A tool's panel may be placed and sized by a file: the sizes stay within what a picture shows.
  FChartWidth = KivDrawnPosition(int64_t(ChartArea.Right) - ChartArea.Left);
  FChartHeight = KivDrawnPosition(int64_t(ChartArea.Bottom) - ChartArea.Top);
  FChartXCenter = KivSaturatedSum(ChartArea.Left, FChartWidth / 2);
  FChartYCenter = KivSaturatedSum(ChartArea.Top, FChartHeight / 2);
}

bool TCustomKivPanel::DrawOverPicture(const std::function<void()>& draw) {
  auto* kept = dynamic_cast<TKivCanvas3D*>(FCanvas.get());
  if (!kept || !kept->GetUseBuffer() || kept->ImageStale || !kept->BufferCanvas()) return false;
  TCanvas* shown = kept->ReferenceCanvas();
  {
    kept->SetCanvas(kept->BufferCanvas());
    sysutils::ScopeGuard back([&] { kept->SetCanvas(shown); });
    draw();
  }
  // A window paints the kept picture as it is; without one the panel's own image is the screen.
  if (Host())
    Host()->update();
  else
    kept->ReDrawBitmap();
  return true;
}

void TCustomKivPanel::DrawOverPictureOrRepaint(const std::function<void()>& draw) {
  if (DrawOverPicture(draw)) return;
  draw();
  if (Host()) Invalidate();
}

void TCustomKivPanel::NonBufferDraw(TCanvas* canvas, const TRect& rect) {
  const bool oldBuffer = FBufferedDisplay;
  const bool keeps = FCanvas->Supports(cfOffscreenBuffer);
  if (keeps) FCanvas->SetBufferKept(true);
  sysutils::ScopeGuard restore([&] {
    FBufferedDisplay = oldBuffer;
    FCanvas->SetUseBuffer(oldBuffer);
    if (keeps) {
      FCanvas->SetBufferKept(false);
      FCanvas->EndPaint();
      FCanvas->SetCanvas(ControlCanvas());
    }
    Invalidate();
  });
  FBufferedDisplay = false;
  FCanvas->SetUseBuffer(false);
  Draw(canvas, rect);
}

void TCustomKivPanel::DrawToMetaCanvas(TCanvas* canvas, const TRect& rect) {
  auto metafiling = sysutils::ScopedAssign(FCanvas->CanvasMetafiling, true);
  NonBufferDraw(canvas, rect);
}

// ---------------------------------------------------------------- bitmaps and metafiles

TBitmap* TCustomKivPanel::KivCreateBitmap() {
  return KivCreateBitmap(FColor, GetRectangle(), pfDevice);
}

TBitmap* TCustomKivPanel::KivCreateBitmap(TColor backColor, const TRect& rect, TPixelFormat /*pixelFormat*/) {
  return TKivPanelRender(this).ToBitmap(backColor, rect).release();
}

void TCustomKivPanel::SaveToBitmapFile(const QString& fileName) {
  SaveToBitmapFile(fileName, GetRectangle());
}

void TCustomKivPanel::SaveToBitmapFile(const QString& fileName, const TRect& rect) {
  std::unique_ptr<TBitmap> bmp(KivCreateBitmap(clWhite, rect, pfDevice));
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  if (!bmp->Empty()) bmp->Image().save(&buffer, "BMP");
  TKivPanelRender::ToFile(fileName, data);
}

void TCustomKivPanel::CopyToClipboardBitmap() {
  CopyToClipboardBitmap(GetRectangle());
}

void TCustomKivPanel::CopyToClipboardBitmap(const TRect& rect) {
  std::unique_ptr<TBitmap> bmp(KivCreateBitmap(clWhite, rect, pfDevice));
  TKivPanelRender::ToClipboard(bmp->Image());
}

TMetafile* TCustomKivPanel::KivCreateMetafile(bool enhanced, const TRect& rect) {
  return TKivPanelRender(this).ToMetafile(enhanced, rect).release();
}

void TCustomKivPanel::SaveToMetafile(const QString& fileName) {
  SaveToMetafileRect(false, fileName, GetRectangle());
}

void TCustomKivPanel::SaveToMetafileEnh(const QString& fileName) {
  SaveToMetafileRect(true, fileName, GetRectangle());
}

void TCustomKivPanel::SaveToMetafileRect(bool enhanced, const QString& fileName, const TRect& rect) {
  std::unique_ptr<TMetafile> meta(KivCreateMetafile(enhanced, rect));
  meta->SaveToFile(fileName);
}

void TCustomKivPanel::CopyToClipboardMetafile(bool enhanced) {
  CopyToClipboardMetafile(enhanced, GetRectangle());
}

void TCustomKivPanel::CopyToClipboardMetafile(bool enhanced, const TRect& rect) {
  std::unique_ptr<TMetafile> meta(KivCreateMetafile(enhanced, rect));
  TKivPanelRender::ToClipboard(*meta);
}

void TCustomKivPanel::AssignTo(TPersistent* dest) const {
  if (auto* picture = dynamic_cast<TPicture*>(dest)) {
    std::unique_ptr<TBitmap> bmp(const_cast<TCustomKivPanel*>(this)->KivCreateBitmap());
    picture->SetGraphic(bmp.get());
    return;
  }
  TCustomPanelNoCaption::AssignTo(dest);
}

// ---------------------------------------------------------------- printing

bool TCustomKivPanel::CanClip() {
  if (FCanvas->GetSupportsFullRotation()) return false;
  const bool metafiling = FCanvas->CanvasMetafiling;
  if (!IsPrinting && !metafiling) return true;
  if (IsPrinting && KivClipWhenPrinting) return true;
  return metafiling && KivClipWhenMetafiling;
}

void TCustomKivPanel::Print() {
  PrintRect(ChartPrintRect());
}

void TCustomKivPanel::PrintOrientation(TPrinterOrientation orientation) {
  QPrinter* printer = Printer();
  const QPageLayout::Orientation old = printer->pageLayout().orientation();
  printer->setPageOrientation(orientation == poPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
  sysutils::ScopeGuard restore([&] { printer->setPageOrientation(old); });
  Print();
}

TRect TCustomKivPanel::ChartPrintRect() {
  if (FPrintProportional) CalcProportionalMargins();
  QPrinter* printer = Printer();
  const int W = printer->width(), H = printer->height();
  return TRect{int(Round(FPrintMargins.Left * W / 100.0)), int(Round(FPrintMargins.Top * H / 100.0)),
               W - int(Round(FPrintMargins.Right * W / 100.0)),
               H - int(Round(FPrintMargins.Bottom * H / 100.0))};
}

void TCustomKivPanel::CalcProportionalMargins() {
  const TRect panel = GetRectangle();
  const int w = panel.Right - panel.Left, h = panel.Bottom - panel.Top;
  double W = 0, H = 0, c = 1;
  QPrinter* printer = Printer();
  if (printer && printer->isValid() && printer->width() > 0 && printer->height() > 0) {
    W = printer->width();
    H = printer->height();
    if (printer->logicalDpiY() > 0) c = double(printer->logicalDpiX()) / printer->logicalDpiY();
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    W = screen->size().width();
    H = screen->size().height();
  }
  // A panel without width and height has no ratio to keep (0 / 0); one flat side has one.
  if (W <= 0 || H <= 0 || (w <= 0 && h <= 0)) return;
  auto m = [c](double a, double b, double ratio) {
    return int(Round((b - 0.70 * a * ratio * c) * 100.0 / b)) / 2;
  };
  if (h < w) {
    const int tb = m(W, H, double(h) / w);
    FPrintMargins = TRect{15, tb, 15, tb};
  } else {
    const int lr = m(H, W, double(w) / h);
    FPrintMargins = TRect{lr, 15, lr, 15};
  }
}

void TCustomKivPanel::PrintRect(const TRect& rect) {
  TKivPanelRender(this).ToPrinter(rect);
}

void TCustomKivPanel::PrintPartial(const TRect& rect) {
  TCanvas* canvas = PrinterCanvas();
  if (!canvas) throw std::runtime_error("Printing not in progress");
  PrintPartialCanvas(canvas, rect);
}

void TCustomKivPanel::CalcMetaBounds(TRect& r, const TRect& panel, int& pw, int& ph, int& lw, int& lh) {
  pw = r.Right - r.Left;
  ph = r.Bottom - r.Top;
  const int w = panel.Right - panel.Left, h = panel.Bottom - panel.Top;
  lw = w - MulDiv(w, FPrintShrinkPercent, 100);
  lh = h - MulDiv(h, FPrintShrinkPercent, 100);
  if (pw != 0) {
    r.Left = MulDiv(r.Left, lw, pw);
    r.Right = MulDiv(r.Right, lw, pw);
  }
  if (ph != 0) {
    r.Top = MulDiv(r.Top, lh, ph);
    r.Bottom = MulDiv(r.Bottom, lh, ph);
  }
}

void TCustomKivPanel::PrintPartialCanvas(TCanvas* canvas, const TRect& rect) {
  TKivPanelRender(this).ToPrinterCanvas(canvas, rect);
}

double TCustomKivPanel::ScreenRatio(TCanvas* canvas) {
  if (!canvas || !canvas->Device()) return 0;
  const int hmm = canvas->Device()->heightMM();
  return hmm == 0 ? 0 : double(canvas->Device()->widthMM()) / hmm;
}

bool TCustomKivPanel::IsScreenHighColor() {
  if (FCanvas->GetSupportsFullRotation()) return true;
  QScreen* screen = QGuiApplication::primaryScreen();
  return !screen || screen->depth() >= 15;
}

void TCustomKivPanel::SetBrushCanvas(TColor color, TChartBrush* brush, TColor backColor) {
  if (brush->Style() != bsSolid && color == backColor) color = backColor == clBlack ? clWhite : clBlack;
  FCanvas->AssignBrush(brush, color, backColor);
}

// ---------------------------------------------------------------- listeners and mouse

void TCustomKivPanel::BroadcastKivEvent(TKivEvent* event) {
  if (HasState(csDestroying) || !FListeners) return;
  event->Sender = this;
  const bool isMouse = dynamic_cast<TKivMouseEvent*>(event) != nullptr;
  // By index: a listener may leave the list while it handles the event.
  for (int i = 0; FListeners && i < FListeners->Count(); ++i) {
    IKivEventListener* listener = FListeners->Get(i);
    listener->KivEvent(event);
    if (isMouse && MouseCancelled) break;
    if (FListeners && (i >= FListeners->Count() || FListeners->Get(i) != listener)) --i;
  }
}

void TCustomKivPanel::BroadcastMouseEvent(TKivMouseEventKind kind, TMouseButton button, TShiftState shift,
                                          int x, int y) {
  if (!FListeners || FListeners->Count() == 0) return;
  TKivMouseEvent event;
  event.Event = kind;
  event.Button = button;
  event.Shift = shift;
  event.X = x;
  event.Y = y;
  BroadcastKivEvent(&event);
}

void TCustomKivPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  MouseCancelled = false;
  TCustomPanelNoCaption::MouseDown(button, shift, x, y);
  BroadcastMouseEvent(meDown, button, shift, x, y);
}

void TCustomKivPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomPanelNoCaption::MouseUp(button, shift, x, y);
  BroadcastMouseEvent(meUp, button, shift, x, y);
}

void TCustomKivPanel::MouseMove(TShiftState shift, int x, int y) {
  MouseCancelled = false;
  TCustomPanelNoCaption::MouseMove(shift, x, y);
  if (FListeners && FListeners->Count() > 0 && !HasState(csDesigning))
    BroadcastMouseEvent(meMove, mbLeft, shift, x, y);
}

void TCustomKivPanel::DblClick() {
  MouseCancelled = false;
  TCustomPanelNoCaption::DblClick();
  if (MouseCancelled) throw EAbort();
}

void TCustomKivPanel::MouseLeave() {
  SetCursor(SavedCursor);
  if (FPanning) FPanning->Active = false;
  TCustomPanelNoCaption::MouseLeave();
}

void TCustomKivPanel::Resize() {
  if (!HasState(csLoading) && FBorderRound > 0) SetControlRounded();
  TCustomPanelNoCaption::Resize();
}

void TCustomKivPanel::SetControlRounded() {
  if (FRounding || !HasParentWindow()) return;
  FRounding = true;
  SetWindowRegion(FBorderRound);
  FRounding = false;
}

void TCustomKivPanel::Loaded() {
  TCustomPanelNoCaption::Loaded();
  SavedCursor = Cursor();
  SetControlRounded();
}

// ---------------------------------------------------------------- bevels

void TCustomKivPanel::DrawPanelBevels(const TRect& rect) {
  TRect r = rect;
  FCanvas->FrontPlaneBegin();
  FCanvas->Brush()->SetStyle(bsClear);
  if (FBorder->Visible()) {
    int s = 1;
    const bool dotted = FBorder->SmallDots();
    if (!dotted) {
      s = FBorder->Width() - 1;
      if (FBorder->Width() >= 2) {
        r.Left += (s + 1) / 2;
        r.Top += (s + 1) / 2;
        r.Right -= s / 2;
        r.Bottom -= s / 2;
        s /= 2;
      }
    }
    FCanvas->AssignVisiblePen(FBorder.get());
    if (FBorderRound >= 1) {
      --r.Right;
      --r.Bottom;
      FCanvas->RoundRect(r, FBorderRound, FBorderRound);
    } else {
      FCanvas->Rectangle(r);
      if (!dotted) ++s;
    }
    r = TRect{r.Left + s, r.Top + s, r.Right - s, r.Bottom - s};
  }
  if (!IsPrinting || PrintKivPanel) {
    TPen* pen = FCanvas->Pen();
    pen->SetStyle(psSolid);
    pen->SetWidth(1);
    pen->SetMode(pmCopy);
    DrawBevel(FCanvas.get(), FBevelOuter, r, FBevelWidth, FBorderRound);
    if (FBorderWidth != 0) FCanvas->Frame3D(r, FColor, FColor, FBorderWidth);
    DrawBevel(FCanvas.get(), FBevelInner, r, FBevelWidth, FBorderRound);
  }
  FCanvas->FrontPlaneEnd();
}

// ---------------------------------------------------------------- assign and streaming

void TCustomKivPanel::Assign(const TPersistent* source) {
  auto* src = dynamic_cast<const TCustomKivPanel*>(source);
  if (!src) return TCustomPanelNoCaption::Assign(source);
  if (src == this) return;
  FBorder->Assign(src->FBorder.get());
  FBorderRound = src->FBorderRound;
  SetBufferedDisplay(src->FBufferedDisplay);
  FPrintMargins = src->FPrintMargins;
  FPrintProportional = src->FPrintProportional;
  FPrintShrinkPercent = src->FPrintShrinkPercent;
  FMarginLeft = src->FMarginLeft;
  FMarginTop = src->FMarginTop;
  FMarginRight = src->FMarginRight;
  FMarginBottom = src->FMarginBottom;
  FMarginUnits = src->FMarginUnits;
  SetMonochrome(src->FMonochrome);
  FShadow->Assign(src->FShadow.get());
  FView3D = src->FView3D;  // no broadcast
  FView3DOptions->Assign(src->FView3DOptions.get());
  SetColor(src->FColor);
  Invalidate();
}

void TCustomKivPanel::DefineProperties(TFiler& filer) {
  TCustomPanelNoCaption::DefineProperties(filer);
  // Old streams: a single-line border style shows the border.
  filer.DefineProperty(
      "BorderStyle",
      [this](TReader& reader) { FBorder->SetVisible(SameText(reader.ReadIdent(), "bsSingle")); }, nullptr,
      false);
}

KIV_PROPERTIES(TCustomKivPanel) {
  return {
      PropEnum("BevelInner", &Self::BevelInner, &Self::SetBevelInner, BevelCutInfo, bvNone),
      PropEnum("BevelOuter", &Self::BevelOuter, &Self::SetBevelOuter, BevelCutInfo, bvRaised),
      PropInt("BevelWidth", &Self::BevelWidth, &Self::SetBevelWidth, 1),
      PropObject("Border", &Self::Border, &Self::SetBorder),
      PropInt("BorderRound", &Self::BorderRound, &Self::SetBorderRound, 0),
      PropInt("BorderWidth", &Self::BorderWidth, &Self::SetBorderWidth, 0),
      PropBool("BufferedDisplay", &Self::BufferedDisplay, &Self::SetBufferedDisplay, true),
      PropColor("Color", &Self::Color, &Self::SetColor, clBtnFace),
      PropInt("MarginBottom", &Self::MarginBottom, &Self::SetMarginBottom, 4),
      PropInt("MarginLeft", &Self::MarginLeft, &Self::SetMarginLeft, 3),
      PropInt("MarginRight", &Self::MarginRight, &Self::SetMarginRight, 3),
      PropInt("MarginTop", &Self::MarginTop, &Self::SetMarginTop, 4),
      PropEnum("MarginUnits", &Self::MarginUnits, &Self::SetMarginUnits, KivUnitsInfo, muPercent),
      PropBool("Monochrome", &Self::Monochrome, &Self::SetMonochrome, false),
      PropBool("PrintProportional", &Self::PrintProportional, &Self::SetPrintProportional, true),
      PropInt("PrintShrinkPercent", &Self::PrintShrinkPercent, &Self::SetPrintShrinkPercent, 0),
      PropObject("Shadow", &Self::Shadow, &Self::SetShadow),
      PropBool("View3D", &Self::View3D, &Self::SetView3D, true),
      PropObject("View3DOptions", &Self::View3DOptions, &Self::SetView3DOptions),
  };
}
