#include <gtest/gtest.h>

#include "KivConst.h"

namespace {
// Read by a static initialiser, before main and before anything selected a language: the
// texts must already be there, whatever order the units start in.
const QString kReadAtStartUp = KivMsg_ThemeKivgraf;
}  // namespace

TEST(KivConst, TextsAreReadableFromStaticInitialisers) {
  EXPECT_FALSE(kReadAtStartUp.isEmpty());
  EXPECT_EQ(kReadAtStartUp, KivEnglishTexts()[KivMsg_ThemeKivgraf.Index()]);
}

TEST(KivConst, ReadsFollowTheInstalledTableAndEnglishComesBack) {
  KivSetConstants();
  TKivTextTable other = KivEnglishTexts();
  other[KivMsg_PageOfPages.Index()] = QString::fromUtf8("Стр. %d из %d");
  other[KivMsg_None.Index()] = QString::fromUtf8("(нет)");
  KivSetTextTable(&other);
  EXPECT_EQ(KivMsg_PageOfPages, QString::fromUtf8("Стр. %d из %d"));
  EXPECT_EQ(QString(KivMsg_None) + "!", QString::fromUtf8("(нет)!"));
  EXPECT_EQ(KivMsg_PageOfPages.arg(1), QString::fromUtf8("Стр. %d из %d").arg(1));
  EXPECT_EQ(KivMsg_Series, "Series");  // what the table did not change
  KivSetConstants();
  EXPECT_EQ(KivMsg_PageOfPages, "Page %d of %d");
  EXPECT_EQ(KivMsg_None, "(none)");
  EXPECT_EQ(&KivCurrentTexts(), &KivEnglishTexts());
}

TEST(KivConst, TelltaleTexts) {
  KivSetConstants();
  const std::pair<const TKivMsgId*, const char*> cases[] = {
      {&KivMsg_DefaultFontName, "Arial"},
      {&KivMsg_DefaultFontSize, "8"},
      {&KivMsg_DefaultPercentOf2, "%s\rof %s"},
      {&KivMsg_DefLogValueFormat, "#.0 \"x10\" E+0"},
      {&KivMsg_TextFilter2, "Tab delimited text files (*.txt)|*.txt"},
      {&KivMsg_GalleryHorizBar, "Horizontal\rBar"},
      {&KivMsg_PieSample8, "Chairs"},
      {&KivMsg_GanttSample10, "Banking"},
      {&KivMsg_Blur, "Blur"},
      {&KivMsg_Cancel, "Cancel"},
  };
  for (const auto& [id, text] : cases) EXPECT_EQ(*id, QString::fromUtf8(text));
  EXPECT_EQ(KivPolarDegreeSymbol, QString::fromUtf8("°"));
}

TEST(KivConst, SeriesDeleteFormatsIndexAndBound) {
  KivSetConstants();
  EXPECT_EQ(QString::asprintf(KivMsg_SeriesDelete.toUtf8().constData(), 10, 9),
            "Series Delete: ValueIndex 10 out of bounds (0 to 9).");
}

TEST(KivConst, ChartFileMessagesFollowTheExtension) {
  KivSetConstants();
  EXPECT_EQ(KivMsg_KivExtension, "kiv");
  EXPECT_EQ(KivMsg_InvalidKivFile, "Invalid Chart in *.kiv file");
  EXPECT_EQ(KivMsg_WrongKivFileFormat, "Wrong *.kiv file format");
  EXPECT_EQ(KivMsg_EmptyKivFile, "Empty *.kiv file");

  // Back to English with another extension in use: the messages name that one.
  TKivTextTable other = KivEnglishTexts();
  other[KivMsg_KivExtension.Index()] = QStringLiteral("graf");
  other[KivMsg_InvalidKivFile.Index()] = QString::fromUtf8("Неверный файл *.graf");
  KivSetTextTable(&other);
  KivSetConstants();
  EXPECT_EQ(KivMsg_InvalidKivFile, "Invalid Chart in *.graf file");
  EXPECT_EQ(KivMsg_WrongKivFileFormat, "Wrong *.graf file format");
  EXPECT_EQ(KivMsg_EmptyKivFile, "Empty *.graf file");
  KivSetTextTable(nullptr);
  EXPECT_EQ(KivMsg_InvalidKivFile, "Invalid Chart in *.kiv file");
}

// Back to English touches the core texts only: the file extension and the texts of the
// extended parts keep what the current language gave them.
TEST(KivConst, SetConstantsRestoresTheCoreTextsOnly) {
  TKivTextTable other = KivEnglishTexts();
  other[KivMsg_PageOfPages.Index()] = QString::fromUtf8("Стр. %d из %d");
  other[KivMsg_KivExtension.Index()] = QStringLiteral("graf");
  other[KivMsg_FunctionMACD.Index()] = QStringLiteral("СКСС");
  KivSetTextTable(&other);
  KivSetConstants();
  EXPECT_EQ(KivMsg_PageOfPages, "Page %d of %d");
  EXPECT_EQ(KivMsg_KivExtension, "graf");
  EXPECT_EQ(KivMsg_FunctionMACD, QString::fromUtf8("СКСС"));
  KivSetTextTable(nullptr);
  EXPECT_EQ(KivMsg_FunctionMACD, "MACD");
}
