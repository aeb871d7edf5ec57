// The chart library's message and caption texts.
//
// Each text has a constant id (`KivMsg_PageOfPages`, `KivCommanMsg_Rotate`, ...). Reading an id
// as a QString looks its text up in the current language's table, so a language switch takes
// effect everywhere at once, and the texts are readable at any time, also from other units'
// start-up. The translation swaps the whole table; nothing rewrites a text.
#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

// The chart file extension, also inside the chart-file messages of every language.
#define KIV_FILE_EXTENSION "kiv"

// Index of every text: the core texts, the file extension, then the texts of the library's
// extended parts (XS marks an extension text that the core list already has).
namespace KivMsgIndex {
enum : std::uint16_t {
#define X(name, text) name,
#include "KivConstList.inc"
#undef X
  KivMsg_KivExtension,
#define X(name, text) name,
#define XS(name, text)
#include "KivProCoList.inc"
#undef XS
#undef X
  Count
};
}  // namespace KivMsgIndex

inline constexpr std::size_t KivMsgCount = KivMsgIndex::Count;

// One language's texts, indexed by id.
using TKivTextTable = std::array<QString, KivMsgCount>;

class TKivMsgId;
// The text of a message in the current language.
const QString& KivText(TKivMsgId id);

// A message text's id. It reads as the current text wherever a QString is wanted.
class TKivMsgId {
 public:
  constexpr explicit TKivMsgId(std::uint16_t index) : FIndex(index) {}
  constexpr std::uint16_t Index() const { return FIndex; }

  const QString& Text() const { return KivText(*this); }
  operator QString() const { return KivText(*this); }

  template <class... Args>
  QString arg(Args&&... args) const {
    return KivText(*this).arg(std::forward<Args>(args)...);
  }
  bool isEmpty() const { return KivText(*this).isEmpty(); }
  bool endsWith(const QString& s) const { return KivText(*this).endsWith(s); }
  int toInt(bool* ok = nullptr) const { return KivText(*this).toInt(ok); }
  QByteArray toUtf8() const { return KivText(*this).toUtf8(); }
  std::string toStdString() const { return KivText(*this).toStdString(); }

 private:
  std::uint16_t FIndex;
};

inline QString operator+(TKivMsgId a, const QString& b) { return KivText(a) + b; }
inline QString operator+(const QString& a, TKivMsgId b) { return a + KivText(b); }
inline QString operator+(TKivMsgId a, TKivMsgId b) { return KivText(a) + KivText(b); }
inline QString operator+(TKivMsgId a, const char* b) { return KivText(a) + QString::fromUtf8(b); }
inline QString operator+(const char* a, TKivMsgId b) { return QString::fromUtf8(a) + KivText(b); }
inline QString operator+(TKivMsgId a, QChar b) { return KivText(a) + b; }
inline QString operator+(QChar a, TKivMsgId b) { return a + KivText(b); }
inline QString operator+(TKivMsgId a, char16_t b) { return KivText(a) + QChar(b); }
inline QString operator+(char16_t a, TKivMsgId b) { return QChar(a) + KivText(b); }

// Texts compare as texts.
inline bool operator==(TKivMsgId a, const QString& b) { return KivText(a) == b; }
inline bool operator==(TKivMsgId a, const char* b) { return KivText(a) == QString::fromUtf8(b); }
inline bool operator==(TKivMsgId a, TKivMsgId b) { return KivText(a) == KivText(b); }

// A caption held by a registry: a message id, which follows the language, or a fixed text
// that the caller keeps alive (a sub-gallery's variant names).
class TKivTextRef {
 public:
  constexpr TKivTextRef() = default;
  constexpr TKivTextRef(std::nullptr_t) {}
  constexpr TKivTextRef(const TKivMsgId* id) : FId(id) {}
  constexpr TKivTextRef(const QString* text) : FFixed(text) {}
  QString Text() const { return FId ? KivText(*FId) : FFixed ? *FFixed : QString(); }
  bool operator==(const TKivTextRef&) const = default;

 private:
  const TKivMsgId* FId = nullptr;
  const QString* FFixed = nullptr;
};

#define X(name, text) inline constexpr TKivMsgId name{KivMsgIndex::name};
#include "KivConstList.inc"
#undef X
inline constexpr TKivMsgId KivMsg_KivExtension{KivMsgIndex::KivMsg_KivExtension};
#define X(name, text) inline constexpr TKivMsgId name{KivMsgIndex::name};
#define XS(name, text)
#include "KivProCoList.inc"
#undef XS
#undef X

// The built-in English texts.
const TKivTextTable& KivEnglishTexts();
// Makes a language's texts current and returns the table that was (nullptr: English); nullptr
// goes back to English. The table must stay alive while it is current.
const TKivTextTable* KivSetTextTable(const TKivTextTable* table);
const TKivTextTable& KivCurrentTexts();

class TStringList;
// Language lists of the form translation (none until a language is loaded).
extern TStringList* const KivEnglishLanguage;
extern TStringList* KivLanguage;
extern bool KivLanguageHotKeyAtEnd;
extern bool KivLanguageCanUpper;

// The core texts back to English; the file extension and the texts of the extended parts keep
// the current language's (their own units set them).
void KivSetConstants();
