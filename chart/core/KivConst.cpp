#include "KivConst.h"

QString KivMsg_KivExtension = QStringLiteral("kiv");
TStringList* KivEnglishLanguage = nullptr;
TStringList* KivLanguage = nullptr;
bool KivLanguageHotKeyAtEnd = false;
bool KivLanguageCanUpper = true;

#define X(name, text) QString name;
#include "KivConstList.inc"
#undef X

namespace {
QString Text(const char* s) {
  return QString::fromUtf8(s);
}
QString Text(const QString& s) {
  return s;
}
}  // namespace

void KivSetConstants() {
#define X(name, text) name = Text(text);
#include "KivConstList.inc"
#undef X
}

namespace {
// Unit start-up: the texts exist before any chart part asks for them.
struct KivConstInit {
  KivConstInit() { KivSetConstants(); }
} gKivConstInit;
}  // namespace
