#include "KivConst.h"
#include "KivCoreUnits.h"

#include <algorithm>

TStringList* const KivEnglishLanguage = nullptr;
TStringList* KivLanguage = nullptr;
bool KivLanguageHotKeyAtEnd = false;
bool KivLanguageCanUpper = true;

namespace {
// The current language's texts; English while none is set. Constant-initialised, so a read
// from any unit's start-up finds it.
const TKivTextTable* gCurrentTexts = nullptr;
}  // namespace

const TKivTextTable& KivEnglishTexts() {
  // Built on first use: a function-local table exists whenever anyone asks for it.
  static const TKivTextTable table = [] {
    TKivTextTable t;
#define X(name, text) t[KivMsgIndex::name] = QString::fromUtf8(text);
#define XS(name, text) X(name, text)
#include "KivConstList.inc"
    t[KivMsgIndex::KivMsg_KivExtension] = QStringLiteral(KIV_FILE_EXTENSION);
#include "KivProCoList.inc"
#undef XS
#undef X
    return t;
  }();
  return table;
}

const TKivTextTable* KivSetTextTable(const TKivTextTable* table) {
  return std::exchange(gCurrentTexts, table);
}

const TKivTextTable& KivCurrentTexts() {
  return gCurrentTexts ? *gCurrentTexts : KivEnglishTexts();
}

const QString& KivText(TKivMsgId id) {
  return KivCurrentTexts()[id.Index()];
}

namespace {
// The chart-file messages name the file extension: the English table has the built-in one,
// the texts in use name the extension in use.
void NameTheExtensionInFileMessages(TKivTextTable& texts) {
  const QString builtIn = QStringLiteral("*." KIV_FILE_EXTENSION " ");
  const QString inUse = "*." + texts[KivMsgIndex::KivMsg_KivExtension] + u' ';
  for (auto id : {KivMsgIndex::KivMsg_InvalidKivFile, KivMsgIndex::KivMsg_WrongKivFileFormat,
                  KivMsgIndex::KivMsg_EmptyKivFile})
    texts[id] = QString(KivEnglishTexts()[id]).replace(builtIn, inUse);
}
}  // namespace

void KivSetConstants() {
  if (gCurrentTexts == nullptr) return;
  // The core texts go back to English; the file extension and the texts of the extended parts
  // keep what the current language gave them.
  static TKivTextTable mixed;
  TKivTextTable texts = *gCurrentTexts;
  const TKivTextTable& english = KivEnglishTexts();
  std::copy_n(english.begin(), std::size_t(KivMsgIndex::KivMsg_KivExtension), texts.begin());
  NameTheExtensionInFileMessages(texts);
  if (texts == english) {
    gCurrentTexts = nullptr;
    return;
  }
  mixed = std::move(texts);
  gCurrentTexts = &mixed;
}

void RegisterKivConstUnit() {
  KivSetConstants();
}

void UnRegisterKivConstUnit() {
}
