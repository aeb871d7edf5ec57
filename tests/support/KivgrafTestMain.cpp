// The main of every test program that links a chart library: the program registers the chart
// library it links (and those below it) before the first test, as the viewer does at start-up,
// and takes everything out again after the last. The build names the library's functions.
#include <gtest/gtest.h>

#include "KivConst.h"
#include KIVGRAF_UNITS_HEADER

namespace {

// The chart's language is one for the whole process: a test that switches it and does not put
// it back leaves the next test (in whatever order they run) reading another language's texts.
// Such a test fails here, by name, and the language is put back for the rest.
class LanguageKept : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    FList = KivLanguage;
    FTexts = &KivCurrentTexts();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    if (Same(KivLanguage, FList) && &KivCurrentTexts() == FTexts) return;
    ADD_FAILURE() << "The test left the chart's language changed";
    KivLanguage = FList;
    KivSetTextTable(FTexts == &KivEnglishTexts() ? nullptr : FTexts);
  }

  // No list and the English one both mean English.
  static bool Same(TStringList* a, TStringList* b) {
    return a == b || ((!a || a == KivEnglishLanguage) && (!b || b == KivEnglishLanguage));
  }

  TStringList* FList = nullptr;
  const TKivTextTable* FTexts = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  KIVGRAF_REGISTER();
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new LanguageKept);
  const int result = RUN_ALL_TESTS();
  KIVGRAF_UNREGISTER();
  return result;
}
