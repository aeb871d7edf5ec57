#include "Kivrussian.h"

#include <QString>

#include "KivConst.h"
#include "Kivtranslate.h"
#include "StringList.h"
#include "KivEditorUnits.h"

TStringList* KivRussianLanguage = nullptr;

namespace {
const char kRussianText[] =
#include "KivRussianText.inc"
    ;
}  // namespace

void KivCreateRussian() {
  if (KivRussianLanguage) return;
  auto* list = new TStringList;
  list->SetText(kRussianText);
  KivRussianLanguage = list;
}

// The Russian texts: the English table with every text the Russian list has replaced,
// in its order, so a text listed twice keeps its later wording.
const TKivTextTable& KivRussianTexts() {
  static const TKivTextTable table = [] {
    TKivTextTable t = KivEnglishTexts();
#define R(name, text) t[name.Index()] = QString::fromUtf8(text);
#define RX(name, text) R(name, text KIV_FILE_EXTENSION)
#include "KivRussianMsgs.inc"
#undef RX
#undef R
    return t;
  }();
  return table;
}

void KivSetRussian() {
  // A static library keeps the translation unit only when something calls into it:
  // setting a language is what makes the hook matter, so it makes sure it is there.
  KivInstallTranslation();
  KivCreateRussian();
  KivLanguage = KivRussianLanguage;
  KivSetTextTable(&KivRussianTexts());
  KivLanguageHotKeyAtEnd = false;
  KivLanguageCanUpper = true;
}

void KivSetEnglish() {
  KivInstallTranslation();
  KivLanguage = KivEnglishLanguage;
  KivSetTextTable(nullptr);
  KivLanguageHotKeyAtEnd = false;
  KivLanguageCanUpper = true;
}

void RegisterKivrussianUnit() {
}

void UnRegisterKivrussianUnit() {
  if (KivLanguage == KivRussianLanguage) KivLanguage = nullptr;
  KivSetTextTable(nullptr);  // the Russian table goes with this unit
  delete KivRussianLanguage;
  KivRussianLanguage = nullptr;
}
