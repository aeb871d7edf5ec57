// Switching the chart library between English and Russian.
#pragma once

#include "KivConst.h"

class TStringList;
struct TFormatSettings;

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
// Dates and numbers as a Russian reader writes them, whatever the machine's locale: day first
// with dots ("14.03.2024"), Russian month and day names, a blank between thousands ("1 100").
// The decimal separator stays base's.
TFormatSettings KivRussianFormatSettings(const TFormatSettings& base);
