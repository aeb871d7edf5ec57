#include "KivProCo.h"

#include <algorithm>
#include <cstdint>

#include "KivEditorUnits.h"

namespace {

// Texts of the extended parts that share their id with a core text.
constexpr std::uint16_t kSharedWithCore[] = {
#define X(name, text)
#define XS(name, text) KivMsgIndex::name,
#include "KivProCoList.inc"
#undef XS
#undef X
};

// The current texts with the extended parts' own texts English, or empty.
void SetExtensionTexts(bool english) {
  static TKivTextTable mixed;
  TKivTextTable texts = KivCurrentTexts();
  const TKivTextTable& englishTexts = KivEnglishTexts();
  const std::size_t first = std::size_t(KivMsgIndex::KivMsg_KivExtension) + 1;
  if (english) {
    std::copy(englishTexts.begin() + first, englishTexts.end(), texts.begin() + first);
    for (std::uint16_t id : kSharedWithCore) texts[id] = englishTexts[id];
  } else {
    // Only the unit's own: a shared id is the core's text as well, and the core keeps it.
    std::fill(texts.begin() + first, texts.end(), QString());
  }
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
