// The chart library's message and caption texts. Read them at the moment of
// use: the translation replaces them at run time.
#pragma once

#include <QString>

#define X(name, text) extern QString name;
#include "KivConstList.inc"
#undef X

extern QString KivMsg_KivExtension;  // chart file extension, "kiv"

class TStringList;
// Language lists of the translation (none until a language is loaded).
extern TStringList* KivEnglishLanguage;
extern TStringList* KivLanguage;
extern bool KivLanguageHotKeyAtEnd;
extern bool KivLanguageCanUpper;

// Assigns the English default to every text (at start-up and when the
// library is switched back to English).
void KivSetConstants();
