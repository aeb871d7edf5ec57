#include "Kivrussian.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QString>
#include <QTranslator>

#include <cstring>
#include <utility>

#include "FormatSettings.h"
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
QPointer<QTranslator> gQtRussianGaps;

// The few texts of Qt's file dialog that its Russian translation leaves English: the kinds of
// entries in the dialog's list.
class TQtRussianGaps : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                    int /*n*/) const override {
    static const std::pair<const char*, const char*> kinds[] = {
        {"Drive", "Диск"},         {"File", "Файл"},       {"%1 File", "Файл %1"},
        {"Directory", "Папка"},    {"Folder", "Папка"},    {"File Folder", "Папка"},
        {"Alias", "Ярлык"},        {"Shortcut", "Ярлык"},  {"Unknown", "Неизвестно"},
    };
    if (!context || !source || std::strcmp(context, "QAbstractFileIconProvider") != 0) return {};
    for (const auto& [english, russian] : kinds)
      if (std::strcmp(source, english) == 0) return QString::fromUtf8(russian);
    return {};
  }
};

void InstallQtRussian() {
  if (!QCoreApplication::instance()) return;
  if (!gQtRussian) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      QCoreApplication::installTranslator(translator);
      gQtRussian = translator;
    } else {
      delete translator;  // the translations are not installed: Qt's dialogs stay English
    }
  }
  if (!gQtRussianGaps) {
    // Installed last, so asked first.
    gQtRussianGaps = new TQtRussianGaps(QCoreApplication::instance());
    QCoreApplication::installTranslator(gQtRussianGaps);
  }
}

void RemoveQtRussian() {
  // Each takes itself off the application.
  delete gQtRussian;
  delete gQtRussianGaps;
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

TFormatSettings KivRussianFormatSettings(const TFormatSettings& base) {
  TFormatSettings fs = base;
  fs.ThousandSeparator = "\u00A0";  // a no-break space, as Russian groups digits
  fs.DateSeparator = ".";
  fs.TimeSeparator = ":";
  fs.ShortDateFormat = "dd/mm/yyyy";  // "/" stands for the date separator
  fs.LongDateFormat = "dd/mm/yyyy";
  fs.ShortTimeFormat = "hh:nn";
  fs.LongTimeFormat = "hh:nn:ss";
  fs.ShortMonthNames = {"янв", "фев", "мар", "апр", "май", "июн", "июл", "авг", "сен", "окт", "ноя", "дек"};
  fs.LongMonthNames = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                       "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
  fs.ShortDayNames = {"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб"};
  fs.LongDayNames = {"воскресенье", "понедельник", "вторник", "среда", "четверг", "пятница", "суббота"};
  return fs;
}

void RegisterKivrussianUnit() {
}

void UnRegisterKivrussianUnit() {
  if (KivLanguage == KivRussianLanguage) KivLanguage = nullptr;
  KivSetTextTable(nullptr);  // the Russian table goes with this unit
  delete KivRussianLanguage;
  KivRussianLanguage = nullptr;
}
