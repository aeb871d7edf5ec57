#include "KivPreviewPanel.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSvgRenderer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "KivEditorForms.h"
#include "KivProcs.h"
#include "Numeric.h"
#include "ScopeGuard.h"

const TEnumInfo KivPreviewPanelOrientationInfo("TKivPreviewPanelOrientation",
                                               {"ppoDefault", "ppoPortrait", "ppoLandscape"});

bool KivPrinterExists() {
  // A file printer the program put in place (a PDF file named beforehand) prints like an
  // installed printer.
  const QPrinter* printer = Printer();
  if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) return true;
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

TKivHourGlass::TKivHourGlass() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    FSet = true;
  }
}

TKivHourGlass::~TKivHourGlass() {
  if (FSet) QGuiApplication::restoreOverrideCursor();
}

namespace {
bool Near(int a, int b) {
  return std::abs(a - b) < 5;
}

bool OnRect(const TRect& r, int x, int y) {
  return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom;
}
}  // namespace

// ---------------------------------------------------------------- margin pen

TPreviewChartPen::TPreviewChartPen(TNotifyCallback onChange) : TChartPen(std::move(onChange)) {
  SetStyle(psDot);
  SetSmallDots(true);
}

KIV_PROPERTIES(TPreviewChartPen) {
  return {PropRedeclare("Style").Default(psDot), PropRedeclare("SmallDots").Default(true)};
}

// ---------------------------------------------------------------- preview

TKivPreviewPanel::TKivPreviewPanel(TComponent* owner) : TCustomKivPanelExtended(owner) {
  FMargins = std::make_unique<TPreviewChartPen>([this] { Invalidate(); });
  FPaperShadow = std::make_unique<TKivShadow>([this] { Invalidate(); });
  FPaperShadow->ColorDefault = clGray;
  FPaperShadow->SizeDefault = 4;
  FPaperShadow->InitValues(clGray, 4);
  SetBounds(Left(), Top(), 432, 312);
}

TKivPreviewPanel::~TKivPreviewPanel() {
  for (TCustomKivPanel* p : FPanels) RemoveFreeNotification(p);
  FPanels.clear();
}

void TKivPreviewPanel::SetAsBitmap(bool v) {
  if (v == FAsBitmap) return;
  FAsBitmap = v;
  Invalidate();
}

void TKivPreviewPanel::SetOrientation(TKivPreviewPanelOrientation v) {
  if (v == FOrientation) return;
  FOrientation = v;
  Invalidate();
}

void TKivPreviewPanel::SetPaperColor(TColor v) {
  if (v == FPaperColor) return;
  FPaperColor = v;
  Invalidate();
}

void TKivPreviewPanel::SetShowImage(bool v) {
  if (v == FShowImage) return;
  FShowImage = v;
  Invalidate();
}

void TKivPreviewPanel::SetSmoothBitmap(bool v) {
  if (v == FSmoothBitmap) return;
  FSmoothBitmap = v;
  Invalidate();
}

void TKivPreviewPanel::SetPanel(TCustomKivPanel* panel) {
  if (panel == Panel() || panel == this) return;
  if (!FPanels.empty()) {
    TCustomKivPanel* old = FPanels.front();
    FPanels.erase(FPanels.begin());
    if (std::find(FPanels.begin(), FPanels.end(), old) == FPanels.end()) RemoveFreeNotification(old);
  }
  if (panel && std::find(FPanels.begin(), FPanels.end(), panel) == FPanels.end()) {
    FPanels.insert(FPanels.begin(), panel);
    FreeNotification(panel);
    // Canvases that rotate freely cannot be recorded as vector pictures.
    FAsBitmap = panel->Canvas()->GetSupportsFullRotation();
  }
  Invalidate();
}

void TKivPreviewPanel::Notification(TComponent* component, TOperation operation) {
  TCustomKivPanelExtended::Notification(component, operation);
  if (operation != opRemove) return;
  const auto it = std::find(FPanels.begin(), FPanels.end(), component);
  if (it == FPanels.end()) return;
  FPanels.erase(it);
  if (!HasState(csDestroying)) Invalidate();
}

void TKivPreviewPanel::ApplyOrientation() {
  if (FOrientation == ppoDefault || !KivPrinterExists()) return;
  Printer()->setPageOrientation(FOrientation == ppoPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
}

TRect TKivPreviewPanel::CalcPaperRect() {
  ApplyOrientation();
  int PW = 0, PH = 0;
  if (KivPrinterExists()) {
    PW = Printer()->width();
    PH = Printer()->height();
  } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
    PW = screen->size().width();
    PH = screen->size().height();
  }
  const int CW = Width(), CH = Height();
  TRect r{0, 0, 0, 0};
  if (int64_t(PW) * CH < int64_t(PH) * CW) {
    // The page is relatively taller than the client area.
    r.Top = int(Round(CH / 10.0));
    const int h = CH - int(Round(CH / 5.0));
    r.Bottom = r.Top + h;
    const int w = PH <= 0 ? CW : MulDiv(h, PW, PH);
    r.Left = (CW - w) / 2;
    r.Right = r.Left + w;
  } else {
    r.Left = int(Round(CW / 10.0));
    const int w = CW - int(Round(CW / 5.0));
    r.Right = r.Left + w;
    const int h = PW <= 0 ? CH : MulDiv(w, PH, PW);
    r.Top = (CH - h) / 2;
    r.Bottom = r.Top + h;
  }
  if (OnGetPaperRect) OnGetPaperRect(this, r);
  return r;
}

TRect TKivPreviewPanel::CalcImagePrintMargins(TCustomKivPanel* panel) {
  const int W = FPaperRect.Right - FPaperRect.Left, H = FPaperRect.Bottom - FPaperRect.Top;
  TRect m{15, 15, 15, 15};
  if (panel) {
    if (panel->PrintProportional() && KivPrinterExists()) panel->CalcProportionalMargins();
    m = panel->PrintMargins();
  }
  return TRect{FPaperRect.Left + MulDiv(m.Left, W, 100), FPaperRect.Top + MulDiv(m.Top, H, 100),
               FPaperRect.Right - MulDiv(m.Right, W, 100), FPaperRect.Bottom - MulDiv(m.Bottom, H, 100)};
}

void TKivPreviewPanel::InternalDraw(const TRect& rect) {
  PanelPaint(rect);
  FPaperRect = CalcPaperRect();
  TCanvas3D* c = Canvas();
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetWidth(1);
  c->Pen()->SetColor(clBlack);
  c->Pen()->SetMode(pmCopy);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(FPaperColor);
  c->Rectangle(FPaperRect);
  if (FPaperShadow->Visible() && FPaperShadow->GetSize() != 0) FPaperShadow->Draw(c, FPaperRect);
  const bool keepImages = FDragging != dsNone && !FDragImage && FDrawn.size() == FPanels.size();
  if (keepImages) {
    // Only the lines follow the mouse; the images wait for the release.
    for (const TDrawnImage& d : FDrawn) {
      const TBitmap pic(d.Image);
      c->ClipRectangle(FPaperRect);
      c->StretchDraw(d.Rect, &pic);
      c->UnClipRectangle();
    }
  } else {
    FImageRect = CalcImagePrintMargins(Panel());
    FDrawn.clear();
    for (TCustomKivPanel* p : FPanels) DrawPanelImage(p);
  }
  DrawMarginLines();
  if (OnAfterDraw) OnAfterDraw(this);
}

TBitmap* TKivPreviewPanel::PrintingBitmap(TCustomKivPanel* panel, const TRect& rect) {
  TRect r = rect;
  int pw = 0, ph = 0, lw = 0, lh = 0;
  panel->CalcMetaBounds(r, panel->GetRectangle(), pw, ph, lw, lh);
  const auto printing = sysutils::ScopedAssign(panel->IsPrinting, true);
  return panel->KivCreateBitmap(FPaperColor, TRect{0, 0, lw, lh}, pf24bit);
}

void TKivPreviewPanel::DrawPanelImage(TCustomKivPanel* panel) {
  const TRect r = CalcImagePrintMargins(panel);
  const int w = r.Right - r.Left, h = r.Bottom - r.Top;
  TCanvas3D* c = Canvas();
  const auto printing = sysutils::ScopedAssign(panel->IsPrinting, true);
  const bool clipImage = panel->CanClip();
  c->ClipRectangle(clipImage ? r : FPaperRect);
  const sysutils::ScopeGuard unclip([c] { c->UnClipRectangle(); });
  if (!FShowImage || w <= 0 || h <= 0) return;
  if (FAsBitmap) {
    std::unique_ptr<TBitmap> bmp(PrintingBitmap(panel, r));
    if (FSmoothBitmap && !bmp->Empty()) {
      TBitmap smooth(bmp->Image().scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
      c->StretchDraw(r, &smooth);
      FDrawn.push_back({r, smooth.Image()});
    } else {
      c->StretchDraw(r, bmp.get());
      FDrawn.push_back({r, bmp->Image()});
    }
  } else {
    TRect meta = r;
    int pw = 0, ph = 0, lw = 0, lh = 0;
    panel->CalcMetaBounds(meta, panel->GetRectangle(), pw, ph, lw, lh);
    std::unique_ptr<TMetafile> mf(panel->KivCreateMetafile(true, TRect{0, 0, lw, lh}));
    // The vector picture is rendered at the size it takes on the sheet, on the paper: what the
    // picture leaves unpainted is paper, not the black that a 24-bit copy makes of transparency.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(ColorToQColor(FPaperColor));
    QSvgRenderer renderer(mf->Data);
    if (renderer.isValid()) {
      QPainter p(&img);
      renderer.render(&p, QRectF(0, 0, w, h));
    }
    TBitmap pic(img);
    c->StretchDraw(r, &pic);
    FDrawn.push_back({r, img});
  }
}

void TKivPreviewPanel::DrawMarginLines() {
  if (!FMargins->Visible()) return;
  TCanvas3D* c = Canvas();
  c->AssignVisiblePen(FMargins.get());
  c->Pen()->SetMode(pmNotXor);
  c->Brush()->SetStyle(bsClear);
  c->SetBackMode(cbmTransparent);
  c->DoVertLine(FImageRect.Left - 1, FPaperRect.Top + 1, FPaperRect.Bottom);
  c->DoVertLine(FImageRect.Right, FPaperRect.Top + 1, FPaperRect.Bottom);
  c->DoHorizLine(FPaperRect.Left + 1, FPaperRect.Right, FImageRect.Top - 1);
  c->DoHorizLine(FPaperRect.Left + 1, FPaperRect.Right, FImageRect.Bottom);
  c->SetBackMode(cbmOpaque);
  c->Pen()->SetMode(pmCopy);
}

int TKivPreviewPanel::WhereIsCursor(int x, int y) const {
  const bool l = Near(x, FImageRect.Left), r = Near(x, FImageRect.Right);
  const bool t = Near(y, FImageRect.Top), b = Near(y, FImageRect.Bottom);
  int result = dsNone;
  if (l && t)
    result = dsTopLeft;
  else if (l && b)
    result = dsBottomLeft;
  else if (r && t)
    result = dsTopRight;
  else if (r && b)
    result = dsBottomRight;
  else if (l)
    result = dsLeft;
  else if (r)
    result = dsRight;
  else if (t)
    result = dsTop;
  else if (b)
    result = dsBottom;
  else if (OnRect(FImageRect, x, y))
    result = FAllowMove ? dsMove : dsNone;
  if (result != dsNone && result != dsMove && !FAllowResize) result = dsNone;
  return result;
}

TCursor TKivPreviewPanel::CursorOf(int where) {
  switch (where) {
    case dsLeft:
    case dsRight:
      return crHSplit;
    case dsTop:
    case dsBottom:
      return crVSplit;
    case dsMove:
      return crKivHand;
    case dsTopLeft:
    case dsBottomRight:
      return crSizeNWSE;
    case dsTopRight:
    case dsBottomLeft:
      return crSizeNESW;
    default:
      return crDefault;
  }
}

void TKivPreviewPanel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomKivPanelExtended::MouseDown(button, shift, x, y);
  FDragging = WhereIsCursor(x, y);
  if (FDragging == dsMove) {
    FDragStart = TPoint{x, y};
    FDragRect = FImageRect;
  }
}

void TKivPreviewPanel::MouseMove(TShiftState shift, int x, int y) {
  TCustomKivPanelExtended::MouseMove(shift, x, y);
  if (!OnRect(FPaperRect, x, y)) return;
  if (FDragging == dsNone) {
    const TCursor cursor = CursorOf(WhereIsCursor(x, y));
    SetCursor(cursor);
    return;
  }
  // A window repaints; without one the old lines are drawn again in not-xor mode: erased.
  const bool repaint = FDragImage || HasParentWindow();
  if (!repaint) DrawMarginLines();
  TRect& img = FImageRect;
  const TRect& paper = FPaperRect;
  const bool leftOk = paper.Left <= x && x < img.Right;
  const bool topOk = paper.Top <= y && y < img.Bottom;
  const bool rightOk = img.Left < x && x <= paper.Right;
  const bool bottomOk = img.Top < y && y <= paper.Bottom;
  switch (FDragging) {
    case dsLeft:
      if (leftOk) img.Left = x;
      break;
    case dsTop:
      if (topOk) img.Top = y;
      break;
    case dsRight:
      if (rightOk) img.Right = x;
      break;
    case dsBottom:
      if (bottomOk) img.Bottom = y;
      break;
    case dsTopLeft:
      if (leftOk && topOk) img.Left = x, img.Top = y;
      break;
    case dsTopRight:
      if (rightOk && topOk) img.Right = x, img.Top = y;
      break;
    case dsBottomLeft:
      if (leftOk && bottomOk) img.Left = x, img.Bottom = y;
      break;
    case dsBottomRight:
      if (rightOk && bottomOk) img.Right = x, img.Bottom = y;
      break;
    case dsMove: {
      // The image keeps its size: pushed back onto the sheet where it would leave it.
      TRect r = FDragRect;
      const int dx = x - FDragStart.x, dy = y - FDragStart.y;
      r.Left += dx, r.Right += dx, r.Top += dy, r.Bottom += dy;
      int sx = 0, sy = 0;
      if (r.Left < paper.Left)
        sx = paper.Left - r.Left;
      else if (r.Right > paper.Right)
        sx = paper.Right - r.Right;
      if (r.Top < paper.Top)
        sy = paper.Top - r.Top;
      else if (r.Bottom > paper.Bottom)
        sy = paper.Bottom - r.Bottom;
      r.Left += sx, r.Right += sx, r.Top += sy, r.Bottom += sy;
      if (OnRect(paper, r.Left, r.Top) && OnRect(paper, r.Right, r.Bottom)) img = r;
      break;
    }
    default:
      break;
  }
  const int W = paper.Right - paper.Left, H = paper.Bottom - paper.Top;
  const TRect margins{W > 0 ? MulDiv(img.Left - paper.Left, 100, W) : 0,
                      H > 0 ? MulDiv(img.Top - paper.Top, 100, H) : 0,
                      W > 0 ? MulDiv(paper.Right - img.Right, 100, W) : 0,
                      H > 0 ? MulDiv(paper.Bottom - img.Bottom, 100, H) : 0};
  if (TCustomKivPanel* panel = Panel()) {
    panel->SetPrintProportional(false);
    panel->SetPrintMargins(margins);
  }
  if (OnChangeMargins) OnChangeMargins(this, true, margins);
  if (repaint)
    Invalidate();
  else
    DrawMarginLines();
}

void TKivPreviewPanel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomKivPanelExtended::MouseUp(button, shift, x, y);
  FDragging = dsNone;
  if (!FDragImage) Invalidate();
}

void TKivPreviewPanel::Print() {
  if (FPanels.empty()) return;
  TKivHourGlass wait;
  ApplyOrientation();
  QPrinter* printer = Printer();
  if (!FTitle.isEmpty())
    printer->setDocName(FTitle);
  else if (!FPanels.front()->Name().empty())
    printer->setDocName(QString::fromStdString(FPanels.front()->Name()));
  // A failure on the way leaves no half-printed job behind.
  sysutils::ScopeGuard abortJob([] {
    if (PrinterPrinting()) PrinterAbort();
  });
  PrinterBeginDoc();
  for (TCustomKivPanel* panel : FPanels) {
    const TRect r = panel->ChartPrintRect();
    if (FAsBitmap) {
      std::unique_ptr<TBitmap> bmp(PrintingBitmap(panel, r));
      if (!bmp->Empty())
        PrinterCanvas()->Painter()->drawImage(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top),
                                              bmp->Image());
    } else {
      panel->PrintPartial(r);
    }
  }
  if (OnAfterDraw) OnAfterDraw(this);
  PrinterEndDoc();
  abortJob.Dismiss();
}

KIV_PROPERTIES(TKivPreviewPanel) {
  return {
      PropBool("AllowMove", &Self::AllowMove, &Self::SetAllowMove, true),
      PropBool("AllowResize", &Self::AllowResize, &Self::SetAllowResize, true),
      PropBool("AsBitmap", &Self::AsBitmap, &Self::SetAsBitmap, false),
      PropBool("DragImage", &Self::DragImage, &Self::SetDragImage, false),
      PropObject("Margins", &Self::Margins, &Self::SetMargins),
      PropEnum("Orientation", &Self::Orientation, &Self::SetOrientation, KivPreviewPanelOrientationInfo,
               ppoDefault),
      PropComponent("Panel", &Self::Panel, &Self::SetPanel),
      PropColor("PaperColor", &Self::PaperColor, &Self::SetPaperColor, clWhite),
      PropObject("PaperShadow", &Self::PaperShadow, &Self::SetPaperShadow),
      PropBool("ShowImage", &Self::ShowImage, &Self::SetShowImage, true),
      PropBool("SmoothBitmap", &Self::SmoothBitmap, &Self::SetSmoothBitmap, true),
      PropStr("Title", &Self::TitleUtf8, &Self::SetTitleUtf8),
      PropMethod("OnAfterDraw", &Self::OnAfterDraw),
      PropMethod("OnChangeMargins", &Self::OnChangeMargins),
      PropMethod("OnGetPaperRect", &Self::OnGetPaperRect),
      // Of the panel's own settings only the look of the background stays: the preview neither
      // prints itself nor draws in 3D, zooms or scrolls.
      PropRedeclare("AllowPanning").Unpublished(),
      PropRedeclare("BorderRound").Unpublished(),
      PropRedeclare("BufferedDisplay").Unpublished(),
      PropRedeclare("MarginBottom").Unpublished(),
      PropRedeclare("MarginLeft").Unpublished(),
      PropRedeclare("MarginRight").Unpublished(),
      PropRedeclare("MarginTop").Unpublished(),
      PropRedeclare("MarginUnits").Unpublished(),
      PropRedeclare("Monochrome").Unpublished(),
      PropRedeclare("PrintProportional").Unpublished(),
      PropRedeclare("PrintShrinkPercent").Unpublished(),
      PropRedeclare("View3D").Unpublished(),
      PropRedeclare("View3DOptions").Unpublished(),
      PropRedeclare("Zoom").Unpublished(),
  };
}
