#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "SysUtils.h"

namespace {

std::string ReadFile(const std::string& name) {
  std::ifstream in(std::string(TEST_DATA_DIR) + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The data files hold bytes 0x80..0xFF (without the unassigned 0x98) and iconv's UTF-8 of them.
TEST(Cp1251, UpperHalfAgreesWithIconv) {
  const std::string cp = ReadFile("cp1251_high.bin");
  const std::string utf8 = ReadFile("cp1251_high.utf8");
  ASSERT_EQ(cp.size(), 127u);
  EXPECT_EQ(Cp1251ToUtf8(cp), utf8);
  std::string back;
  EXPECT_TRUE(Utf8ToCp1251(utf8, back));
  EXPECT_EQ(back, cp);
}

TEST(Cp1251, AsciiPassesAndRussianConverts) {
  const std::string cp = "Stelvan \xD1\xF2\xE5\xEB\xFC\xE2\xE0\xED v1.40 \xB9 \xA8\xB8";
  const std::string utf8 = Cp1251ToUtf8(cp);
  EXPECT_EQ(utf8, "Stelvan Стельван v1.40 № Ёё");
  std::string back;
  EXPECT_TRUE(Utf8ToCp1251(utf8, back));
  EXPECT_EQ(back, cp);
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_TRUE(Utf8ToCp1251(Cp1251ToUtf8(all), back));
  EXPECT_EQ(back, all) << "every byte, 0x98 and NUL included, must survive a round trip";
}

TEST(Cp1251, CharactersWithoutAByteAreReported) {
  struct Case {
    const char* utf8;
    const char* cp;
  };
  const Case cases[] = {
      {"Grüße", "Gr??e"},  // neither ü nor ß is in the code page
      {"日本", "??"},
      {"a\xD0", "a?"},              // truncated sequence
      {"\xC0\x80x", "?x"},          // overlong NUL: one mark per bad sequence
      {"\xED\xA0\x80", "?"},        // surrogate
      {"\xF0\x9F\x98\x80z", "?z"},  // outside the BMP
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_FALSE(Utf8ToCp1251(c.utf8, out)) << c.utf8;
    EXPECT_FALSE(FitsCp1251(c.utf8)) << c.utf8;
    EXPECT_EQ(out, c.cp) << c.utf8;
  }
  EXPECT_TRUE(FitsCp1251("Том №1 — «тест» €"));
}

TEST(Cp1251, Utf8Validation) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("Сеть ok \xF0\x9F\x98\x80"));
  EXPECT_FALSE(IsValidUtf8("\xD1\xE5\xF2\xFC"));  // "Сеть" in Windows-1251
  EXPECT_FALSE(IsValidUtf8("\xE0\x80\x80"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
}

}  // namespace
