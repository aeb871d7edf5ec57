#include "Kivrussian.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QString>
#include <QTranslator>

#include "KivConst.h"
#include "Kivtranslate.h"
#include "StringList.h"
#include "KivEditorUnits.h"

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
  InstallQtRussian();
}

void KivSetEnglish() {
  KivInstallTranslation();
  KivLanguage = KivEnglishLanguage;
  KivSetTextTable(nullptr);
  KivLanguageHotKeyAtEnd = false;
  KivLanguageCanUpper = true;
  RemoveQtRussian();
}

void RegisterKivrussianUnit() {
}

void UnRegisterKivrussianUnit() {
  if (KivLanguage == KivRussianLanguage) KivLanguage = nullptr;
  KivSetTextTable(nullptr);  // the Russian table goes with this unit
  delete KivRussianLanguage;
  KivRussianLanguage = nullptr;
}
