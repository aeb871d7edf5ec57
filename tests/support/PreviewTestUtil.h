// Fixtures of the preview tests: a panel that paints itself one solid colour
// (easy to find on the sheet), printers that write PDF files, and a look
// into those files.
#pragma once

#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>

#include "KivPanelExt.h"
#include "RectPrint.h"

class TMarkPanel : public TCustomKivPanelExtended {
  KIV_CLASS(TMarkPanel, TCustomKivPanelExtended)

 public:
  explicit TMarkPanel(TComponent* owner = nullptr);
  TColor Mark = clRed;
  int Draws = 0;
  bool SawPrinting = false;
  bool FailDrawing = false;  // throws from the drawing
  // Chart-like paging state that the test navigators drive.
  int Page = 1;
  int Pages = 1;
  void InternalDraw(const TRect& rect) override;
};

// A printer for the time of a test, put in place of the program's printer.
class TTestPrinter {
 public:
  // fileName empty: a printer that is not there.
  explicit TTestPrinter(const QString& fileName,
                        QPageLayout::Orientation orientation = QPageLayout::Portrait);
  ~TTestPrinter();
  QPrinter* Get() { return &FPrinter; }

 private:
  QPrinter FPrinter;
};

// A scratch file name under the build tree.
QString TestPdf(const QString& name);
// Number of pages of a PDF file, -1 when it cannot be read.
int PdfPageCount(const QString& fileName);
