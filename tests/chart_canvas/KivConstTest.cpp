#include <gtest/gtest.h>

#include "KivConst.h"

TEST(KivConst, EnglishDefaultsComeBackAfterATranslation) {
  KivSetConstants();
  const QString page = KivMsg_PageOfPages, none = KivMsg_None;
  KivMsg_PageOfPages = QString::fromUtf8("Стр. %d из %d");
  KivMsg_None = QString::fromUtf8("(нет)");
  KivSetConstants();
  EXPECT_EQ(KivMsg_PageOfPages, "Page %d of %d");
  EXPECT_EQ(KivMsg_None, "(none)");
  EXPECT_EQ(page, KivMsg_PageOfPages);
  EXPECT_EQ(none, KivMsg_None);
}

TEST(KivConst, TelltaleTexts) {
  KivSetConstants();
  const std::pair<const QString*, const char*> cases[] = {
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
  for (const auto& [var, text] : cases) EXPECT_EQ(*var, QString::fromUtf8(text));
  EXPECT_EQ(KivPolarDegreeSymbol, QString::fromUtf8("°"));
}

TEST(KivConst, SeriesDeleteFormatsIndexAndBound) {
  KivSetConstants();
  EXPECT_EQ(QString::asprintf(KivMsg_SeriesDelete.toUtf8().constData(), 10, 9),
            "Series Delete: ValueIndex 10 out of bounds (0 to 9).");
}

TEST(KivConst, ChartFileMessagesFollowTheExtension) {
  KivMsg_KivExtension = "kiv";
  KivSetConstants();
  EXPECT_EQ(KivMsg_InvalidKivFile, "Invalid Chart in *.kiv file");
  EXPECT_EQ(KivMsg_WrongKivFileFormat, "Wrong *.kiv file format");
  EXPECT_EQ(KivMsg_EmptyKivFile, "Empty *.kiv file");
  KivMsg_KivExtension = "abc";
  KivSetConstants();
  EXPECT_EQ(KivMsg_EmptyKivFile, "Empty *.abc file");
  KivMsg_KivExtension = "kiv";
  KivSetConstants();
}
