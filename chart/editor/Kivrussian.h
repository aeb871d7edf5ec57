// Switching the chart library between English and Russian.
#pragma once

#include "KivConst.h"

class TStringList;

// The Russian language list, built on first use and kept until shut-down.
extern TStringList* KivRussianLanguage;

// The message texts in Russian, built on first use.
const TKivTextTable& KivRussianTexts();
// Builds KivRussianLanguage when it does not exist yet.
void KivCreateRussian();
// Forms created afterwards are translated to Russian and every message text reads
// Russian; forms already open stay as they are.
void KivSetRussian();
// Back to the English texts; forms are no longer translated.
void KivSetEnglish();
