// Message texts of the library's extended parts: gallery names of the further series
// and functions, the chart toolbar, tool descriptions, chart actions and value names.
// Their ids live with the core texts in one table (KivConst.h), which a language switch swaps.
#pragma once

#include "KivConst.h"

// The core texts (KivSetConstants) and the texts of the extended parts back to English.
void KivSetExtensionConstants();
