#include "KivProCo.h"

#include <algorithm>

#include "KivEditorUnits.h"

namespace {

// The current texts with the extended parts' own texts English, or empty.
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
  KivSetExtensionConstants();
}

void UnRegisterKivProCoUnit() {
  // The unit's texts go with it.
  SetExtensionTexts(false);
}
