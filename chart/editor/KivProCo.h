// Message texts of the library's extended parts: gallery names of the further series
// and functions, the chart toolbar, tool descriptions, chart actions and value names.
// Read them at the moment of use: a language switch replaces them at run time.
#pragma once

#include <QString>

#include "KivConst.h"

#define X(name, text) extern QString name;
#define XS(name, text)  // declared with the core texts
#include "KivProCoList.inc"
#undef XS
#undef X

// Assigns the English default to every extension text (at start-up and when the
// library is switched back to English).
void KivSetExtensionConstants();
