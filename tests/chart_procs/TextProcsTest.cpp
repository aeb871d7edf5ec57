// Number-format conversion, fields, small text helpers, the colour palette, unique component
// names and the index quicksort.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "KivProcs.h"

namespace {

TEST(NumberFormat, FixedAndLocalNotation) {
  TFormatSettings german = TFormatSettings::Invariant();
  german.ThousandSeparator = ".";
  german.DecimalSeparator = ",";
  TFormatSettings russian = TFormatSettings::Invariant();
  russian.ThousandSeparator = "\u00A0";  // no-break space
  russian.DecimalSeparator = ",";
  TFormatSettings same = TFormatSettings::Invariant();
  same.ThousandSeparator = ".";
  same.DecimalSeparator = ".";
  const struct {
    const TFormatSettings* fs;
    QString fixed;
    QString local;
  } cases[] = {
      {&german, "#,##0.###", "#.##0,###"},
      {&german, "0.00 \"kWh\"", "0,00 \"kWh\""},
      {&russian, "#,##0.###", QString::fromUtf8("#\u00A0##0,###")},
      {&russian, "0.0E+0", "0,0E+0"},
      {&same, "#,##0.###", "#,##0.###"},  // same separators: nothing changes
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FixedToLocalFormat(c.fixed, *c.fs), c.local) << c.fixed.toStdString();
    if (c.fs != &same) {
      EXPECT_EQ(LocalToFixedFormat(c.local, *c.fs), c.fixed) << c.local.toStdString();
    }
  }
  // The overloads without settings use the global ones.
  ScopedFormatSettings pin(german);
  EXPECT_EQ(FixedToLocalFormat("#,##0.##"), "#.##0,##");
  EXPECT_EQ(LocalToFixedFormat("#.##0,##"), "#,##0.##");
}

TEST(Fields, CountAndExtract) {
  const struct {
    QString text;
    int count;
    int index;
    QString field;
  } cases[] = {
      {"a;b;c", 3, 2, "b"}, {"a;b;c", 3, 3, "c"}, {"a;b", 2, 5, "b"},  // fewer fields: the last
      {"", 0, 1, ""},       {"a;", 2, 2, ""},     {"a;", 2, 1, "a"},  {"a;b", 2, 0, ""},
      {"a;b", 2, -1, ""},   {"abc", 1, 1, "abc"}, {";;", 3, 2, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KivNumFields(c.text), c.count) << c.text.toStdString();
    EXPECT_EQ(KivExtractField(c.text, c.index), c.field) << c.text.toStdString() << " #" << c.index;
  }
  EXPECT_EQ(KivNumFields("x,y,z", ","), 3);
  EXPECT_EQ(KivExtractField("x,y,z", 2, ","), "y");
  EXPECT_EQ(KivExtractField("a||bb||c", 2, "||"), "bb");
  EXPECT_EQ(KivFieldsSeparator, ";");  // the separator variants leave the global alone
  KivFieldsSeparator = "\t";
  EXPECT_EQ(KivExtractField("p\tq", 2), "q");
  KivFieldsSeparator = ";";
}

// A separator longer than one character can match over itself ("a;;;b" holds ";;" twice when
// matches may overlap); the count must give as many fields as the text splits into.
TEST(Fields, CountMatchesTheSplitWithLongSeparators) {
  const struct {
    QString text, separator;
    QStringList fields;
  } cases[] = {
      {"a;;;b", ";;", {"a", ";b"}},       {"||||", "||", {"", "", ""}},         {"aaa", "aa", {"", "a"}},
      {"xabababy", "aba", {"x", "baby"}}, {"a||bb||c", "||", {"a", "bb", "c"}},
  };
  for (const auto& c : cases) {
    const int n = KivNumFields(c.text, c.separator);
    EXPECT_EQ(n, c.fields.size()) << c.text.toStdString();
    for (int i = 1; i <= c.fields.size(); ++i)
      EXPECT_EQ(KivExtractField(c.text, i, c.separator), c.fields[i - 1])
          << c.text.toStdString() << " #" << i;
  }
}

TEST(TextHelpers, SmallConversions) {
  EXPECT_EQ(ReplaceChar("a.b.c", '.', ','), "a,b,c");
  EXPECT_EQ(ReplaceChar("a.b.c", '.', QChar(0)), "abc");
  EXPECT_EQ(ReplaceChar("abc", 'x', 'y'), "abc");
  EXPECT_EQ(KivStr(-42), "-42");
  EXPECT_EQ(KivStr(0), "0");
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2008, 2), 29);
  EXPECT_EQ(DaysInMonth(2010, 4), 30);
  EXPECT_EQ(DaysInMonth(2010, 12), 31);
  ScopedFormatSettings pin(TFormatSettings::Invariant());
  EXPECT_EQ(DateTimeDefaultFormat(40000), "dd/mm/yyyy");
  EXPECT_EQ(DateTimeDefaultFormat(1.0), "hh:nn");
  EXPECT_EQ(DateTimeDefaultFormat(0.25), "hh:nn");
}

TEST(ColorPalette, DefaultAndCustom) {
  SetDefaultColorPalette();
  ASSERT_EQ(ColorPalette.size(), 20u);
  const TColor builtIn[] = {clRed,  clGreen, clYellow,     clBlue,    clWhite, clGray,   clFuchsia,
                            clTeal, clNavy,  clMaroon,     clLime,    clOlive, clPurple, clSilver,
                            clAqua, clBlack, clMoneyGreen, clSkyBlue, clCream, clMedGray};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(GetDefaultColor(i), builtIn[i]) << i;
  EXPECT_EQ(GetDefaultColor(20), clRed);  // wraps round
  EXPECT_EQ(GetDefaultColor(41), clGreen);

  const TColor three[] = {clNavy, clLime, clAqua};
  SetDefaultColorPalette(three);
  EXPECT_EQ(ColorPalette.size(), 3u);
  EXPECT_EQ(GetDefaultColor(4), clLime);
  const TColor one[] = {clNavy};
  SetDefaultColorPalette(one);  // one colour is no palette: back to the built-in one
  EXPECT_EQ(ColorPalette.size(), 20u);

  ColorPalette.clear();  // as after the unit's shutdown: no division by zero
  EXPECT_EQ(GetDefaultColor(1), clGreen);
  EXPECT_EQ(GetDefaultColor(-1), clMedGray);
  SetDefaultColorPalette();
}

TEST(UniqueName, SmallestFreeNumber) {
  TComponent owner(nullptr);
  EXPECT_EQ(KivGetUniqueName(&owner, "Series"), "Series1");
  auto* s1 = new TComponent(&owner);
  s1->SetName("Series1");
  auto* s2 = new TComponent(&owner);
  s2->SetName("Series2");
  EXPECT_EQ(KivGetUniqueName(&owner, "Series"), "Series3");
  delete s1;
  EXPECT_EQ(KivGetUniqueName(&owner, "Series"), "Series1");
  auto* lower = new TComponent(&owner);
  lower->SetName("series1");  // names compare without case
  EXPECT_EQ(KivGetUniqueName(&owner, "Series"), "Series3");
  EXPECT_EQ(KivGetUniqueName(&owner, "ChartTool"), "ChartTool1");
  EXPECT_EQ(KivGetUniqueName(nullptr, "ChartTool"), "ChartTool1");
}

// The quicksort against the standard sort: random sizes, many duplicates, sorted, reversed and
// constant inputs, ascending and descending.
TEST(KivSort, SortsLikeTheStandardSort) {
  std::mt19937 rng(20101);
  std::vector<std::vector<int>> inputs = {{},     {1},          {2, 1},
                                          {1, 2}, {3, 3, 3, 3}, {5, 1, 4, 1, 5, 9, 2, 6, 5, 3}};
  for (int n : {7, 31, 100, 257, 1000}) {
    std::vector<int> v(static_cast<size_t>(n));
    for (int& x : v) x = static_cast<int>(rng() % 10);
    inputs.push_back(v);
    for (int& x : v) x = static_cast<int>(rng() % 100000);
    inputs.push_back(v);
    std::sort(v.begin(), v.end());
    inputs.push_back(v);
    std::reverse(v.begin(), v.end());
    inputs.push_back(v);
  }
  for (bool descending : {false, true}) {
    for (const auto& input : inputs) {
      std::vector<int> v = input;
      int swaps = 0;
      KivSort(
          0, static_cast<int>(v.size()) - 1,
          [&](int a, int b) {
            const int r = v[static_cast<size_t>(a)] < v[static_cast<size_t>(b)]
                              ? -1
                              : (v[static_cast<size_t>(a)] > v[static_cast<size_t>(b)] ? 1 : 0);
            return descending ? -r : r;
          },
          [&](int a, int b) {
            std::swap(v[static_cast<size_t>(a)], v[static_cast<size_t>(b)]);
            ++swaps;
          });
      std::vector<int> expected = input;
      if (descending)
        std::sort(expected.begin(), expected.end(), std::greater<int>());
      else
        std::sort(expected.begin(), expected.end());
      ASSERT_EQ(v, expected) << "size " << input.size() << (descending ? " descending" : "");
    }
  }
}

// Items with equal keys: the left part is sorted before the right one. Points sorted by X keep
// this order of their equal X values (the second number is the point's place before sorting).
TEST(KivSort, EqualKeysEndInTheOrderOfTheLeftFirstSort) {
  const int xs[] = {3, 1, 2, 1, 3, 2, 1, 3, 2, 1, 2, 3};
  std::vector<std::pair<int, int>> v;
  for (int k = 0; k < 12; ++k) v.emplace_back(xs[k], k);
  KivSort(
      0, 11, [&](int a, int b) { return v[size_t(a)].first - v[size_t(b)].first; },
      [&](int a, int b) { std::swap(v[size_t(a)], v[size_t(b)]); });
  const std::vector<std::pair<int, int>> expected = {{1, 3},  {1, 6}, {1, 1}, {1, 9},  {2, 10}, {2, 8},
                                                     {2, 2},  {2, 5}, {3, 11}, {3, 4}, {3, 0},  {3, 7}};
  EXPECT_EQ(v, expected);
}

// The same against the plainly recursive form of the sort, on many small inputs full of ties.
void RecursiveSort(int first, int last, const TKivSortCompare& compare, const TKivSortSwap& swap) {
  int i = first, j = last, p = (first + last) / 2;
  while (i < j) {
    while (compare(i, p) < 0) ++i;
    while (compare(p, j) < 0) --j;
    if (i < j) {
      swap(i, j);
      if (p == i)
        p = j;
      else if (p == j)
        p = i;
    }
    if (i <= j) {
      ++i;
      --j;
    }
  }
  if (first < j) RecursiveSort(first, j, compare, swap);
  if (i < last) RecursiveSort(i, last, compare, swap);
}

TEST(KivSort, TiesEndAsTheRecursiveSortLeavesThem) {
  std::mt19937 rng(7);
  for (int t = 0; t < 3000; ++t) {
    const int n = 2 + int(rng() % 60);
    std::vector<std::pair<int, int>> input;
    for (int k = 0; k < n; ++k) input.emplace_back(int(rng() % 5), k);
    auto run = [](std::vector<std::pair<int, int>> v, auto sort) {
      sort(
          0, int(v.size()) - 1, [&](int a, int b) { return v[size_t(a)].first - v[size_t(b)].first; },
          [&](int a, int b) { std::swap(v[size_t(a)], v[size_t(b)]); });
      return v;
    };
    ASSERT_EQ(run(input, KivSort), run(input, RecursiveSort)) << "input " << t << " of size " << n;
  }
}

TEST(KivSort, OnlyTheGivenRange) {
  std::vector<int> v = {9, 8, 7, 6, 5, 4, 3, 2, 1};
  KivSort(
      2, 6, [&](int a, int b) { return v[static_cast<size_t>(a)] - v[static_cast<size_t>(b)]; },
      [&](int a, int b) { std::swap(v[static_cast<size_t>(a)], v[static_cast<size_t>(b)]); });
  EXPECT_EQ(v, (std::vector<int>{9, 8, 3, 4, 5, 6, 7, 2, 1}));
}

}  // namespace
