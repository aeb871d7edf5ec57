// The page-number tool: an annotation that reports the chart's current page and page count,
// with two triangle buttons inside the box that turn the pages.
#pragma once

#include <array>

#include "KivTools.h"

class TPageNumTool : public TAnnotationTool {
  KIV_CLASS(TPageNumTool, TAnnotationTool)

 public:
  explicit TPageNumTool(TComponent* owner = nullptr);
  ~TPageNumTool() override;

  TChartPen* ButtonPen() const { return FButtonPen.get(); }
  void SetButtonPen(const TChartPen* v) { FButtonPen->Assign(v); }
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int v);
  TKivGradient* DisabledButton() const { return FDisabledButton.get(); }
  void SetDisabledButton(const TKivGradient* v) { FDisabledButton->Assign(v); }
  TKivGradient* EnabledButton() const { return FEnabledButton.get(); }
  void SetEnabledButton(const TKivGradient* v) { FEnabledButton->Assign(v); }
  // Stored only when it differs from the current KivMsg_PageOfPages.
  const QString& Format() const { return FFormat; }
  void SetFormat(const QString& v);
  bool IsFormatStored() const { return FFormat != KivMsg_PageOfPages; }
  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool v);

  using TTriangle = std::array<TPoint, 3>;
  TTriangle LeftTriangle() const;
  TTriangle RightTriangle() const;

  int GetXOffset() override;
  void DrawText() override;
  QString GetText() const override;
  TRect GetTextBounds(int& numLines, int& x, int& y) override;
  void ChartMouseEvent(TChartMouseEvent event, TMouseButton button, TShiftState shift, int x, int y) override;
  QString GetEditorClass() const override { return "TPageNumToolEdit"; }
  QString Description() const override;
  QString LongDescription() const override;
  void Assign(const TPersistent* source) override;

 private:
  // The buttons' width as laid out: a file's width reaches no further than a picture shows.
  int DrawnButtonWidth() const;
  int CurrentPage() const;
  int PageCount() const;
  std::unique_ptr<TChartPen> FButtonPen;
  int FButtonWidth = 12;
  std::unique_ptr<TKivGradient> FDisabledButton;
  std::unique_ptr<TKivGradient> FEnabledButton;
  QString FFormat;
  bool FShowButtons = true;
};

// The page text: %d takes the next number, %% a percent sign; any other % sequence stays as
// it is (the format comes from chart files and is never handed to a printf).
QString KivFormatPageNumber(const QString& format, int current, int count);
