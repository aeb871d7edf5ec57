// The printer in use and its print job.
#include "Printers.h"

#include <QPrinter>
#include <memory>
#include <stdexcept>

namespace {
QPrinter* gPrinter = nullptr;
std::unique_ptr<QPrinter> gOwnPrinter;
// The canvas of the document in progress.
std::unique_ptr<TCanvas> gPrinterCanvas;
}  // namespace

QPrinter* Printer() {
  if (gPrinter) return gPrinter;
  if (!gOwnPrinter) gOwnPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return gOwnPrinter.get();
}

void SetPrinter(QPrinter* printer) {
  gPrinter = printer;
}

void PrinterBeginDoc() {
  if (gPrinterCanvas) throw std::runtime_error("Printing in progress");
  auto canvas = std::make_unique<TCanvas>(Printer(), TCanvas::ckPrinter);
  canvas->Painter();  // starts the job; throws when the printer refuses
  gPrinterCanvas = std::move(canvas);
}

void PrinterNewPage() {
  if (!gPrinterCanvas) throw std::runtime_error("Printing not in progress");
  Printer()->newPage();
}

void PrinterEndDoc() {
  if (!gPrinterCanvas) throw std::runtime_error("Printing not in progress");
  std::unique_ptr<TCanvas> canvas = std::move(gPrinterCanvas);
  canvas->EndPaint();
}

void PrinterAbort() {
  if (!gPrinterCanvas) return;
  Printer()->abort();
  std::unique_ptr<TCanvas> canvas = std::move(gPrinterCanvas);
  canvas->EndPaint();
}

bool PrinterPrinting() {
  return gPrinterCanvas != nullptr;
}

TCanvas* PrinterCanvas() {
  return gPrinterCanvas.get();
}
