#include "Kivrussian.h"

#include <QString>

#include "KivConst.h"
#include "KivProCo.h"
#include "Kivtranslate.h"
#include "StringList.h"

TStringList* KivRussianLanguage = nullptr;

namespace {
const char kRussianText[] =
#include "KivRussianText.inc"
    ;

struct KivRussianDone {
  ~KivRussianDone() {
    if (KivLanguage == KivRussianLanguage) KivLanguage = nullptr;
    delete KivRussianLanguage;
    KivRussianLanguage = nullptr;
  }
} gKivRussianDone;
}  // namespace

void KivCreateRussian() {
  if (KivRussianLanguage) return;
  auto* list = new TStringList;
  list->SetText(kRussianText);
  KivRussianLanguage = list;
}

void KivSetRussian() {
  // A static library keeps the translation unit only when something calls into it:
  // setting a language is what makes the hook matter, so it makes sure it is there.
  KivInstallTranslation();
  KivCreateRussian();
  KivLanguage = KivRussianLanguage;
#define R(name, text) name = QString::fromUtf8(text);
#define RX(name, text) name = QString::fromUtf8(text) + KivMsg_KivExtension;
#include "KivRussianMsgs.inc"
#undef RX
#undef R
  KivLanguageHotKeyAtEnd = false;
  KivLanguageCanUpper = true;
}

void KivSetEnglish() {
  KivInstallTranslation();
  KivLanguage = KivEnglishLanguage;
  KivSetConstants();
  KivSetExtensionConstants();
  KivLanguageHotKeyAtEnd = false;
  KivLanguageCanUpper = true;
}
