#include "KivProCo.h"

#include <algorithm>

#include "KivEditorUnits.h"

namespace {

// The extended parts' own texts English, or empty; the core's texts, also the few ids the
// extended parts share with it, are the core's and left as they are.
void SetExtensionTexts(bool english) {
  static TKivTextTable mixed;
  TKivTextTable texts = KivCurrentTexts();
  const TKivTextTable& englishTexts = KivEnglishTexts();
  const std::size_t first = std::size_t(KivMsgIndex::KivMsg_KivExtension) + 1;
  if (english)
    std::copy(englishTexts.begin() + first, englishTexts.end(), texts.begin() + first);
  else
    std::fill(texts.begin() + first, texts.end(), QString());
  if (texts == englishTexts) {
    KivSetTextTable(nullptr);
    return;
  }
  mixed = std::move(texts);
  KivSetTextTable(&mixed);
}

}  // namespace

void KivSetExtensionConstants() {
  KivSetConstants();
  SetExtensionTexts(true);
}

void RegisterKivProCoUnit() {
  // Only the unit's own texts: a language already set keeps the core's.
  SetExtensionTexts(true);
}

void UnRegisterKivProCoUnit() {
  // The unit's texts go with it.
  SetExtensionTexts(false);
}
