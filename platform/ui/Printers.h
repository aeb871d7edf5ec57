// The class library's printer: the one printer that everything prints on,
// and its document, begun, paged and ended as one print job.
#pragma once

#include "Graphics.h"

class QPrinter;

enum TPrinterOrientation { poPortrait, poLandscape };

// The printer in use; created on first use. A caller may put another one in
// place (tests print to PDF files).
QPrinter* Printer();
void SetPrinter(QPrinter* printer);  // not owned; null returns to the default
// The printer's document. The canvas draws on the current page; null while
// no document is begun.
void PrinterBeginDoc();
void PrinterNewPage();
void PrinterEndDoc();
void PrinterAbort();
bool PrinterPrinting();
TCanvas* PrinterCanvas();
