#include "Kivrussian.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QString>
#include <QTranslator>

#include "KivConst.h"
#include "KivProCo.h"
#include "Kivtranslate.h"
#include "StringList.h"

TStringList* KivRussianLanguage = nullptr;

namespace {
const char kRussianText[] =
#include "KivRussianText.inc"
    ;

// Qt's own texts (the colour, file and print dialogs, the standard buttons) in Russian, while
// the library speaks Russian. The application owns it, so it goes with the application.
QPointer<QTranslator> gQtRussian;

void InstallQtRussian() {
  if (gQtRussian || !QCoreApplication::instance()) return;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;  // the translations are not installed: Qt's dialogs stay English
    return;
  }
  QCoreApplication::installTranslator(translator);
  gQtRussian = translator;
}

void RemoveQtRussian() {
  delete gQtRussian;  // takes itself off the application
}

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
  InstallQtRussian();
}

void KivSetEnglish() {
  KivInstallTranslation();
  KivLanguage = KivEnglishLanguage;
  KivSetConstants();
  KivSetExtensionConstants();
  KivLanguageHotKeyAtEnd = false;
  KivLanguageCanUpper = true;
  RemoveQtRussian();
}
