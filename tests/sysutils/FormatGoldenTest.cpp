// Compares our number and date texts with tables written by Free Pascal's SysUtils
// (golden/gen.pas). Where we deliberately follow the original class library instead,
// golden_overrides.tsv gives our expected text and says why.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "SysUtils.h"

namespace {

std::vector<std::vector<std::string>> ReadTable(const std::string& name) {
  std::ifstream in(std::string(TEST_DATA_DIR) + "/" + name);
  EXPECT_TRUE(in) << name;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
      const size_t tab = line.find('\t', start);
      cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

double FromBits(const std::string& hex) {
  return std::bit_cast<double>(std::stoull(hex, nullptr, 16));
}

// Key of an override: kind, picture, value bits.
using Key = std::tuple<std::string, std::string, std::string>;
struct Override {
  std::string ours, theirs;
};

std::map<Key, Override> Overrides() {
  std::map<Key, Override> m;
  for (const auto& r : ReadTable("golden_overrides.tsv")) m[{r.at(0), r.at(1), r.at(2)}] = {r.at(3), r.at(4)};
  return m;
}

class Golden : public ::testing::Test {
 protected:
  Golden() : pin_(TFormatSettings::Invariant()) {}
  ScopedFormatSettings pin_;
  std::vector<std::vector<std::string>> rows_ = ReadTable("golden.tsv");
  std::map<Key, Override> overrides_ = Overrides();

  // Our expected text for a golden row: Free Pascal's, unless an override says otherwise (an
  // override must still name Free Pascal's text, so a regenerated table cannot slip past it).
  std::string Expected(const std::string& kind, const std::string& picture, const std::string& bits,
                       const std::string& theirs) {
    auto o = overrides_.find({kind, picture, bits});
    if (o == overrides_.end()) return theirs;
    EXPECT_EQ(o->second.theirs, theirs) << "stale override " << kind << " '" << picture << "' " << bits;
    ++used_;
    return o->second.ours;
  }
  size_t used_ = 0;
};

TEST_F(Golden, EveryOverrideMatchesARow) {
  EXPECT_GT(rows_.size(), 1000u);
  size_t matched = 0;
  for (const auto& [key, o] : overrides_) {
    const auto& [kind, picture, bits] = key;
    bool found = false;
    for (const auto& r : rows_) {
      if (kind == "DayOfWeek" ? (r[0] == "Decode" && r[1] == bits)
                              : (r[0] == kind && r[1] == picture && r[2] == bits))
        found = true;
    }
    EXPECT_TRUE(found) << kind << " '" << picture << "' " << bits;
    matched += found;
  }
  EXPECT_EQ(matched, overrides_.size());
}

TEST_F(Golden, FormatFloat) {
  int checked = 0;
  for (const auto& r : rows_) {
    if (r[0] != "FormatFloat") continue;
    const double v = FromBits(r[2]);
    EXPECT_EQ(FormatFloat(r[1], v), Expected(r[0], r[1], r[2], r[3]))
        << "picture '" << r[1] << "' value " << FloatToStrG(v, 17);
    ++checked;
  }
  EXPECT_GT(checked, 800);
}

TEST_F(Golden, FloatToStr) {
  int checked = 0;
  for (const auto& r : rows_) {
    if (r[0] != "FloatToStr") continue;
    EXPECT_EQ(FloatToStr(FromBits(r[1])), r[2]) << r[1];
    ++checked;
  }
  EXPECT_GT(checked, 70);
}

TEST_F(Golden, FormatDateTime) {
  int checked = 0;
  for (const auto& r : rows_) {
    if (r[0] != "FormatDateTime") continue;
    EXPECT_EQ(FormatDateTime(r[1], FromBits(r[2])), Expected(r[0], r[1], r[2], r[3]))
        << "picture '" << r[1] << "' value " << r[2];
    ++checked;
  }
  EXPECT_GT(checked, 400);
}

TEST_F(Golden, EncodeDate) {
  for (const auto& r : rows_) {
    if (r[0] != "EncodeDate") continue;
    const int y = std::stoi(r[1]), m = std::stoi(r[2]), d = std::stoi(r[3]);
    TDateTime t = -12345;
    const bool ok = TryEncodeDate(y, m, d, t);
    if (r[4] == "error") {
      EXPECT_FALSE(ok) << y << "-" << m << "-" << d;
      EXPECT_EQ(t, -12345) << "a failed encode must leave the result alone";
      EXPECT_THROW(EncodeDate(y, m, d), EConvertError);
    } else {
      EXPECT_TRUE(ok) << y << "-" << m << "-" << d;
      EXPECT_EQ(t, FromBits(r[4])) << y << "-" << m << "-" << d;
    }
  }
}

TEST_F(Golden, DecodeDateTimeAndDayOfWeek) {
  for (const auto& r : rows_) {
    if (r[0] != "Decode") continue;
    const double v = FromBits(r[1]);
    uint16_t y, mo, d, h, mi, s, ms;
    DecodeDate(v, y, mo, d);
    DecodeTime(v, h, mi, s, ms);
    const int dow = std::stoi(Expected("DayOfWeek", "", r[1], r[9]));
    EXPECT_EQ(std::vector<int>({y, mo, d, h, mi, s, ms, DayOfWeek(v)}),
              std::vector<int>({std::stoi(r[2]), std::stoi(r[3]), std::stoi(r[4]), std::stoi(r[5]),
                                std::stoi(r[6]), std::stoi(r[7]), std::stoi(r[8]), dow}))
        << r[1];
  }
}

TEST_F(Golden, RoundAndTrunc) {
  for (const auto& r : rows_) {
    if (r[0] != "Round") continue;
    const double v = FromBits(r[1]);
    EXPECT_EQ(Round(v), std::stoll(r[2])) << r[1];
    EXPECT_EQ(Trunc(v), std::stoll(r[3])) << r[1];
  }
}

TEST_F(Golden, IncMonthFrom31January) {
  const TDateTime start = EncodeDate(2024, 1, 31) + EncodeTime(10, 30, 0, 0);
  for (const auto& r : rows_) {
    if (r[0] != "IncMonth") continue;
    EXPECT_EQ(IncMonth(start, std::stoi(r[1])), FromBits(r[2])) << r[1];
  }
}

}  // namespace
