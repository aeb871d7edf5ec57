// A sheet of paper with the image of one panel (normally a chart) placed
// inside that panel's print margins. The user drags the margins or moves the
// whole image with the mouse; the preview prints its panels.
#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "KivPanelExt.h"

// The hourglass for the time of a print job (while an application object exists).
class TKivHourGlass {
 public:
  TKivHourGlass();
  ~TKivHourGlass();
  TKivHourGlass(const TKivHourGlass&) = delete;
  TKivHourGlass& operator=(const TKivHourGlass&) = delete;

 private:
  bool FSet = false;
};

enum TKivPreviewPanelOrientation { ppoDefault, ppoPortrait, ppoLandscape };
extern const TEnumInfo KivPreviewPanelOrientationInfo;

// True when there is a printer to print on: an installed one, or a PDF file
// printer put in place with SetPrinter (its file named beforehand).
bool KivPrinterExists();

// The pen of the margin lines: dotted with small dots.
class TPreviewChartPen : public TChartPen {
  KIV_CLASS(TPreviewChartPen, TChartPen)

 public:
  explicit TPreviewChartPen(TNotifyCallback onChange = {});
  TPenStyle StyleDefault() const override { return psDot; }
};

// Panels shown and printed by a preview; not owned.
using TKivPanelsList = std::vector<TCustomKivPanel*>;

class TKivPreviewPanel;
using TKivChangeMarginsEvent =
    std::function<void(TKivPreviewPanel* sender, bool disableProportional, const TRect& newMargins)>;
using TKivGetPaperRectEvent = std::function<void(TKivPreviewPanel* sender, TRect& paperRect)>;

class TKivPreviewPanel : public TCustomKivPanelExtended {
  KIV_CLASS(TKivPreviewPanel, TCustomKivPanelExtended)

 public:
  // What the mouse is over, and what a drag moves.
  enum TDragState {
    dsNone,
    dsLeft,
    dsTop,
    dsRight,
    dsBottom,
    dsMove,
    dsTopLeft,
    dsTopRight,
    dsBottomLeft,
    dsBottomRight
  };

  explicit TKivPreviewPanel(TComponent* owner = nullptr);
  ~TKivPreviewPanel() override;

  bool AllowResize() const { return FAllowResize; }
  void SetAllowResize(bool v) { FAllowResize = v; }
  bool AllowMove() const { return FAllowMove; }
  void SetAllowMove(bool v) { FAllowMove = v; }
  bool AsBitmap() const { return FAsBitmap; }
  void SetAsBitmap(bool v);
  bool DragImage() const { return FDragImage; }
  void SetDragImage(bool v) { FDragImage = v; }
  TPreviewChartPen* Margins() const { return FMargins.get(); }
  void SetMargins(const TChartPen* v) { FMargins->Assign(v); }
  TKivPreviewPanelOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TKivPreviewPanelOrientation v);
  TColor PaperColor() const { return FPaperColor; }
  void SetPaperColor(TColor v);
  TKivShadow* PaperShadow() const { return FPaperShadow.get(); }
  void SetPaperShadow(const TKivShadow* v) { FPaperShadow->Assign(v); }
  TColor ShadowColor() const { return FPaperShadow->Color(); }
  void SetShadowColor(TColor v) { FPaperShadow->SetColor(v); }
  int ShadowSize() const { return FPaperShadow->GetSize(); }
  void SetShadowSize(int v) { FPaperShadow->SetSize(v); }
  bool ShowImage() const { return FShowImage; }
  void SetShowImage(bool v);
  bool SmoothBitmap() const { return FSmoothBitmap; }
  void SetSmoothBitmap(bool v);
  const QString& Title() const { return FTitle; }
  void SetTitle(const QString& v) { FTitle = v; }
  std::string TitleUtf8() const { return FTitle.toStdString(); }
  void SetTitleUtf8(const std::string& v) { FTitle = QString::fromStdString(v); }

  // The previewed panel: the first of the list.
  TCustomKivPanel* Panel() const { return FPanels.empty() ? nullptr : FPanels.front(); }
  void SetPanel(TCustomKivPanel* panel);
  const TKivPanelsList& Panels() const { return FPanels; }

  TNamedHandler<TKivChangeMarginsEvent> OnChangeMargins;
  TNamedHandler<TKivGetPaperRectEvent> OnGetPaperRect;
  // OnAfterDraw (inherited) runs after the preview is drawn and at the end of
  // printing, before the document is closed.

  // Sheet and image rectangle of the last drawing (client pixels).
  const TRect& PaperRect() const { return FPaperRect; }
  const TRect& ImageRect() const { return FImageRect; }
  int DragState() const { return FDragging; }

  // The sheet for the current client size and printer page.
  TRect CalcPaperRect();
  // Where a panel's image goes on the sheet, from its print margins.
  TRect CalcImagePrintMargins(TCustomKivPanel* panel);
  // What lies under (x, y): one of TDragState.
  int WhereIsCursor(int x, int y) const;
  static TCursor CursorOf(int where);

  // Prints every listed panel on one page of KivPrinter().
  void Print();

  void InternalDraw(const TRect& rect) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void ApplyOrientation();
  void DrawPanelImage(TCustomKivPanel* panel);
  void DrawMarginLines();
  // The panel rendered at its logical print size, on PaperColor; owned by the caller.
  TBitmap* PrintingBitmap(TCustomKivPanel* panel, const TRect& rect);

  bool FAllowResize = true;
  bool FAllowMove = true;
  bool FAsBitmap = false;
  bool FDragImage = false;
  std::unique_ptr<TPreviewChartPen> FMargins;
  TKivPreviewPanelOrientation FOrientation = ppoDefault;
  TColor FPaperColor = clWhite;
  std::unique_ptr<TKivShadow> FPaperShadow;
  bool FShowImage = true;
  bool FSmoothBitmap = true;
  QString FTitle;
  TKivPanelsList FPanels;
  TRect FPaperRect{0, 0, 0, 0};
  TRect FImageRect{0, 0, 0, 0};
  int FDragging = dsNone;
  TPoint FDragStart{0, 0};
  TRect FDragRect{0, 0, 0, 0};
  // The panel images of the last drawing, shown where they were while a
  // window repaints during a drag of the lines only.
  struct TDrawnImage {
    TRect Rect;
    QImage Image;
  };
  std::vector<TDrawnImage> FDrawn;
};
