#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Random.h"
#include "SysUtils.h"

namespace {

constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

TEST(Numeric, RoundIsHalfToEvenAndSaturates) {
  const struct {
    double in;
    int64_t out;
  } cases[] = {{0.5, 0},          {1.5, 2},          {2.5, 2},
               {-0.5, 0},         {-1.5, -2},        {-2.5, -2},
               {2.4999, 2},       {2.5001, 3},       {1e15 + 0.5, 1000000000000000},
               {-7.5, -8},        {1e300, kMax64},   {-1e300, kMin64},
               {std::nan(""), 0}, {HUGE_VAL, kMax64}};
  for (const auto& c : cases) EXPECT_EQ(Round(c.in), c.out) << c.in;
  EXPECT_EQ(Trunc(-2.9), -2);
  EXPECT_EQ(Trunc(2.9), 2);
  EXPECT_EQ(Trunc(std::nan("")), 0);
  EXPECT_EQ(Trunc(-1e300), kMin64);
  EXPECT_DOUBLE_EQ(Frac(-1.25), -0.25);
  EXPECT_DOUBLE_EQ(Int(-1.75), -1.0);
}

TEST(Numeric, RoundIntSaturatesAtTheIntRange) {
  constexpr int kMin32 = std::numeric_limits<int32_t>::min();
  const struct {
    double in;
    int out;
  } cases[] = {{2.5, 2},     {-2.5, -2},        {3.5, 4},          {2147483647.4, kMax32},
               {3e9, kMax32}, {-3e9, kMin32},   {1e300, kMax32},   {-1e300, kMin32},
               {std::nan(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(RoundInt(c.in), c.out) << c.in;
}

TEST(Numeric, MulDivRoundsHalvesAwayFromZero) {
  const struct {
    int32_t a, b, c, out;
  } cases[] = {
      {10, 3, 4, 8},    // 7.5
      {-10, 3, 4, -8},  // -7.5
      {10, -3, 4, -8},
      {-10, -3, 4, 8},
      {10, 3, -4, -8},
      {5, 1, 2, 3},                      // 2.5 goes up, not to even
      {7, 1, 3, 2},                      // 2.33
      {8, 1, 3, 3},                      // 2.67
      {kMax32, kMax32, kMax32, kMax32},  // the product needs 62 bits
      {kMax32, 2, 1, -1},                // result too large
      {1, 1, 0, -1},                     // no divisor
      {0, 5, 7, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.out) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Numeric, DivAndModTruncate) {
  EXPECT_EQ(Div(-7, 2), -3);
  EXPECT_EQ(Mod(-7, 2), -1);
  EXPECT_EQ(Div(7, -2), -3);
  EXPECT_EQ(Mod(7, -2), 1);
  EXPECT_EQ(Mod(kMin64, -1), 0);
  EXPECT_THROW(Div(1, 0), EDivByZero);
  EXPECT_THROW(Mod(1, 0), EDivByZero);
}

TEST(Numeric, IntegerTexts) {
  const struct {
    const char* text;
    bool ok32;
    int32_t v32;
    bool ok64;
    int64_t v64;
  } cases[] = {
      {"12", true, 12, true, 12},
      {"  -12", true, -12, true, -12},
      {"+7", true, 7, true, 7},
      {"$1F", true, 31, true, 31},
      {"0x1f", true, 31, true, 31},
      {"-2147483648", true, -2147483648LL, true, -2147483648LL},
      {"2147483648", false, 0, true, 2147483648LL},
      {"9223372036854775807", false, 0, true, kMax64},
      {"-9223372036854775808", false, 0, true, kMin64},
      {"9223372036854775808", false, 0, false, 0},
      {"12 ", false, 0, false, 0},
      {"", false, 0, false, 0},
      {"-", false, 0, false, 0},
      {"$", false, 0, false, 0},
      {"1e3", false, 0, false, 0},
      {"1.0", false, 0, false, 0},
      {"abc", false, 0, false, 0},
  };
  for (const auto& c : cases) {
    int32_t v32 = -99;
    int64_t v64 = -99;
    EXPECT_EQ(TryStrToInt(c.text, v32), c.ok32) << c.text;
    EXPECT_EQ(TryStrToInt64(c.text, v64), c.ok64) << c.text;
    EXPECT_EQ(v32, c.ok32 ? c.v32 : -99) << c.text;
    EXPECT_EQ(v64, c.ok64 ? c.v64 : -99) << c.text;
    EXPECT_EQ(StrToIntDef(c.text, -5), c.ok32 ? c.v32 : -5) << c.text;
  }
  EXPECT_THROW(StrToInt("x1"), EConvertError);
  EXPECT_THROW(StrToInt64(""), EConvertError);
  EXPECT_EQ(IntToStr(kMin64), "-9223372036854775808");
  EXPECT_EQ(IntToHex(0x1F, 4), "001F");
  EXPECT_EQ(IntToHex(0xABCDE, 2), "ABCDE");
}

}  // namespace

// The fraction generator: from 0 up to 1, the same numbers again from the same seed, and finer
// than a millionth (sample values scaled to a wide range would show steps otherwise).
TEST(RandomFraction, RepeatsFromASeedAndStaysBelowOne) {
  sysutils::SetRandSeed(1234);
  std::vector<double> first;
  int offGrid = 0;
  for (int i = 0; i < 1000; ++i) {
    const double v = sysutils::Random();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
    if (std::fabs(v * 1e6 - std::round(v * 1e6)) > 1e-3) ++offGrid;
    first.push_back(v);
  }
  EXPECT_GT(offGrid, 900);
  sysutils::SetRandSeed(1234);
  for (double v : first) ASSERT_EQ(sysutils::Random(), v);
}
