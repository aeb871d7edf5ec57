// The text form: layout, conversions both ways, Free Pascal's layout, float texts.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>

#include <QString>

#include "Classes.h"
#include "TestData.h"
#include "TestTree.h"
#include "StreamText.h"

namespace {

std::string ToText(const std::string& binary) {
  TStringStream in(binary), out;
  ObjectBinaryToText(in, out);
  return out.DataString();
}

std::string ToBinary(const std::string& text) {
  TStringStream in(text), out;
  ObjectTextToBinary(in, out);
  return out.DataString();
}

// Every kind our writer has, including the tags Free Pascal does not write for properties.
class TTestAll : public TTestRoot {
  KIV_CLASS(TTestAll, TTestRoot)
 public:
  using TTestRoot::TTestRoot;
  float Single = 0;
  long double Money = 0;
  double When = 0;
  std::string Utf, Latin, Controls, Wide;
  void DefineProperties(TFiler& filer) override {
    TTestRoot::DefineProperties(filer);
    filer.DefineProperty(
        "WideText", [this](TReader& r) { Wide = r.ReadString(); },
        [this](TWriter& w) { w.WriteWideString(Wide); }, !Wide.empty());
  }
  void FillAll() {
    Fill();
    Single = 0.1f;
    Money = -1234.5678L;
    When = 45000.123456789;
    Utf = "Zürich 東京 😀";
    Latin = "é";
    Controls = std::string("a\tb\x01") + "'" + std::string(70, 'x') + "\x7F";
    Wide = "Ещё 中";
  }
};

KIV_PROPERTIES(TTestAll) {
  return {
      PropFloat("Single", &Self::Single, &Self::Single, 0, TFloatKind::Single),
      PropFloat("Money", &Self::Money, &Self::Money, 0, TFloatKind::Currency),
      PropFloat("When", &Self::When, &Self::When, 0, TFloatKind::DateTime),
      PropStr("Utf", &Self::Utf, &Self::Utf),
      PropStr("Latin", &Self::Latin, &Self::Latin),
      PropStr("Controls", &Self::Controls, &Self::Controls),
  };
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTree();
    RegisterClass<TTestAll>();
  }
};

TEST_F(TextTest, OurLayoutOfFreePascalsStream) {
  std::string text = ToText(ReadFile("fpc_tree.bin"));
  EXPECT_EQ(text, ReadFile("ours_tree.txt"));
  // The class library's layout, not Free Pascal's.
  EXPECT_NE(text.find("\n  Ext = 41275.500000000000000000\n"), std::string::npos);
  EXPECT_NE(text.find("\n  Items = <\n    item\n"), std::string::npos);
  EXPECT_NE(text.find("\n    end>\n"), std::string::npos);
  EXPECT_NE(text.find("\n    '')\n"), std::string::npos);
  EXPECT_NE(
      text.find("  LongStr =\n    'abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijkl' +\n"),
      std::string::npos);
  EXPECT_NE(text.find("  Russian = '\xCA\xE0\xED\xE0\xEB \x96 1'\n"), std::string::npos);
  EXPECT_NE(text.find("    1.5s\n    123456c\n    41275.25d\n"), std::string::npos);
  EXPECT_NE(
      text.find(
          "\n    00070E151C232A31383F464D545B626970777E858C939AA1A8AFB6BDC4CBD2D9\n    E0E7EEF5FC030A11}\n"),
      std::string::npos);
  EXPECT_EQ(text.find(" \n"), std::string::npos) << "trailing blank";
}

TEST_F(TextTest, TextBackToBinary) {
  // Our text of the plain tree gives Free Pascal's bytes, through our converter and through
  // Free Pascal's.
  std::string plain = ReadFile("fpc_plain.bin");
  std::string text = ReadFile("ours_plain.txt");
  EXPECT_EQ(ToText(plain), text);
  EXPECT_EQ(ToBinary(text), plain);
  EXPECT_EQ(ReadFile("fpc_t2b_ours_plain.bin"), plain);
  // The full tree: its wide string comes back as a code page string, everything else equal.
  std::string tree = ReadFile("fpc_tree.bin");
  std::string back = ToBinary(ReadFile("ours_tree.txt"));
  std::string wide("\x12\x04\0\0\0w\0i\0d\0e\0", 13);
  size_t at = tree.find(wide);
  ASSERT_NE(at, std::string::npos);
  std::string expected = tree.substr(0, at) + std::string("\x06\x04wide", 6) + tree.substr(at + wide.size());
  EXPECT_EQ(back, expected);
}

TEST_F(TextTest, ReadsFreePascalsLayout) {
  std::string fpcText = ReadFile("fpc_plain.txt");
  // Exponent floats with a leading blank, trailing blanks, ")" on its own line.
  ASSERT_NE(fpcText.find("Ext =  4.12755000000000000000E+0004"), std::string::npos);
  ASSERT_NE(fpcText.find("Items = <  \n"), std::string::npos);
  EXPECT_EQ(ToBinary(fpcText), ReadFile("fpc_plain.bin"));
}

TEST_F(TextTest, RoundTripsOfEveryKind) {
  TTestAll all(nullptr);
  all.FillAll();
  std::string bin = BinaryOf(&all);
  for (uint8_t tag : {vaSingle, vaCurrency, vaDate, vaUTF8String, vaWString, vaLString, vaInt64, vaBinary})
    EXPECT_NE(bin.find(static_cast<char>(tag)), std::string::npos) << int(tag);

  // binary -> objects -> binary
  TStringStream in(bin);
  std::unique_ptr<TComponent> c(ReadComponent(in, nullptr));
  auto* back = dynamic_cast<TTestAll*>(c.get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Single, 0.1f);
  EXPECT_EQ(back->Money, all.Money);
  EXPECT_EQ(back->When, all.When);
  EXPECT_EQ(back->Utf, all.Utf);
  EXPECT_EQ(back->Latin, all.Latin);
  EXPECT_EQ(back->Controls, all.Controls);
  EXPECT_EQ(back->Wide, all.Wide);
  EXPECT_EQ(BinaryOf(back), bin);

  // binary -> text -> binary, and text -> binary -> text
  std::string text = ToText(bin);
  EXPECT_NE(text.find("  Single = 0.1s\n"), std::string::npos);
  EXPECT_NE(text.find("  Money = -12345678c\n"), std::string::npos);
  EXPECT_NE(text.find("  Latin = #$00E9\n"), std::string::npos);
  // A string with a character above 255 is all codes beyond ASCII, surrogate pairs included.
  EXPECT_NE(text.find("  Utf = 'Z'#252'rich '#26481#20140' '#55357#56832\n"), std::string::npos);
  EXPECT_NE(text.find("  WideText = #1045#1097#1105' '#20013\n"), std::string::npos);
  std::string bin2 = ToBinary(text);
  // Such strings come back as wide strings: their tag is the one the text does not keep.
  TStringStream in2(bin2);
  TTestAll back2(nullptr);
  ReadComponent(in2, &back2);
  EXPECT_EQ(back2.Wide, all.Wide);
  EXPECT_EQ(back2.Utf, all.Utf);
  EXPECT_EQ(back2.Latin, all.Latin);
  EXPECT_EQ(back2.Controls, all.Controls);
  EXPECT_EQ(ToText(bin2), text);
  all.Wide.clear();
  all.Utf = "Zürich";
  all.HasExtra = false;  // its list holds a wide string too
  std::string noWide = BinaryOf(&all);
  EXPECT_EQ(ToBinary(ToText(noWide)), noWide);
}

TEST_F(TextTest, TextSyntax) {
  // Continuations, #codes in both meanings (a code page byte, Unicode beside a code above
  // 255), hex integers, negative numbers, empty set and
  // list, collection order values, child positions, inherited objects.
  std::string text =
      "OBJECT Form1: TForm [3]\n"
      "  A = 'ab' + #13#10 + 'c'\n"
      "  B = #202#$0416\n"
      "  N = #202'x'\n"
      "  C = $FF\n"
      "  D = -9223372036854775808\n"
      "  E = -1.5E+0002\n"
      "  F = []\n"
      "  G = ()\n"
      "  H = <\n    item [5]\n      X = 1\n    end>\n"
      "  I = {0aFF}\n"
      "  M = -9223372036854775808c\n"
      "  J.K.L = Owner.Button1\n"
      "  inherited Child: TChild\n  end\n"
      "end\n";
  std::string bin = ToBinary(text);
  std::string expected = Bytes("TPF0\xF2\x02\x03\x05TForm\x05"
                           "Form1") +  // child position 3
                         Bytes("\x01"
                           "A\x06\x05"
                           "ab\r\nc") +
                         Bytes("\x01"
                           "B\x12\x02\x00\x00\x00\xCA\x00\x16\x04") +  // U+00CA U+0416
                         Bytes("\x01"
                           "N\x06\x02\xCAx") +  // byte 202
                         Bytes("\x01"
                           "C\x03\xFF\x00") +
                         Bytes("\x01"
                           "D\x13\x00\x00\x00\x00\x00\x00\x00\x80") +
                         Bytes("\x01"
                           "E\x05\x00\x00\x00\x00\x00\x00\x00\x96\x06\xC0") +
                         Bytes("\x01"
                           "F\x0B\x00") +
                         Bytes("\x01"
                           "G\x01\x00") +
                         Bytes("\x01"
                           "H\x0E\x02\x05\x01\x01X\x02\x01\x00\x00") +
                         Bytes("\x01I\x0A\x02\x00\x00\x00\x0A\xFF") +
                         Bytes("\x01M\x10\x00\x00\x00\x00\x00\x00\x00\x80") +
                         Bytes("\x05J.K.L\x07\x0DOwner.Button1") + Bytes("\x00") +
                         Bytes("\xF1\x06TChild\x05"
                           "Child\x00\x00") +
                         Bytes("\x00");
  EXPECT_EQ(bin, expected);
  std::string back = ToText(bin);
  EXPECT_EQ(back,
            "object Form1: TForm [3]\n"
            "  A = 'ab'#13#10'c'\n"
            "  B = #202#1046\n"
            "  N = '\xCAx'\n"
            "  C = 255\n"
            "  D = -9223372036854775808\n"
            "  E = -150.000000000000000000\n"
            "  F = []\n"
            "  G = ()\n"
            "  H = <\n"
            "    item [5]\n"
            "      X = 1\n"
            "    end>\n"
            "  I = {0AFF}\n"
            "  M = -9223372036854775808c\n"
            "  J.K.L = Owner.Button1\n"
            "  inherited Child: TChild\n"
            "  end\n"
            "end\n");
  EXPECT_EQ(ToBinary(back), bin);
}

TEST(ExtendedText, FixedWhereItHoldsTheValueElseExponent) {
  struct Case {
    long double v;
    const char* text;
  } cases[] = {
      {41275.0L, "41275.000000000000000000"},
      {0.0L, "0.000000000000000000"},
      {-2.5L, "-2.500000000000000000"},
      {0.1L, "0.100000000000000000"},
      {1234567890123456.0L, "1234567890123456.000000000000000000"},
      {12345678901234567.0L, "1.2345678901234567E16"},
      {1e20L, "1E20"},
      {1.5e-30L, "1.5E-30"},
      {0.1, "1.0000000000000000555E-1"},
      {-1e-5L, "-0.000010000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtendedToText(c.v), c.text) << static_cast<double>(c.v);
}

// Encodings no writer makes (pseudo-denormal, unnormal, pseudo-infinity) read as the value
// their fields describe.
TEST(ExtendedText, OddEncodings) {
  auto make = [](uint64_t mant, uint16_t se) {
    uint8_t b[10];
    std::memcpy(b, &mant, 8);
    std::memcpy(b + 8, &se, 2);
    return BytesToExtended(b);
  };
  long double minNormal = std::numeric_limits<long double>::min();
  EXPECT_EQ(make(uint64_t{1} << 63, 0x0000), minNormal);  // pseudo-denormal
  EXPECT_EQ(make(uint64_t{1} << 62, 0x3FFF), 0.5L);       // unnormal
  EXPECT_TRUE(std::isinf(make(0, 0x7FFF)));               // pseudo-infinity
  EXPECT_TRUE(std::isnan(make(1, 0xFFFF)));               // pseudo-NaN
  EXPECT_EQ(ExtendedToText(make(uint64_t{1} << 63, 0x0000)), ExtendedToText(minNormal));
}

TEST(ExtendedText, EveryValueReadsBackExactly) {
  std::mt19937_64 rng(12345);
  int checked = 0;
  for (int i = 0; i < 20000; ++i) {
    uint8_t b[10];
    uint64_t m = rng() | (uint64_t{1} << 63);
    uint16_t e = static_cast<uint16_t>(rng() % 0x7FFE + 1);
    if (i % 3 == 0) e = static_cast<uint16_t>(16383 + static_cast<int>(rng() % 120) - 60);
    std::memcpy(b, &m, 8);
    std::memcpy(b + 8, &e, 2);
    long double v = BytesToExtended(b);
    std::string s = ExtendedToText(v);
    long double r = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), r);
    ASSERT_EQ(res.ec, std::errc()) << s;
    ASSERT_EQ(r, v) << s;
    uint8_t out[10];
    ExtendedToBytes(r, out);
    ASSERT_EQ(std::memcmp(out, b, 10), 0) << s;
    ++checked;
  }
  EXPECT_EQ(checked, 20000);
  // Through a whole text stream too, NaN and infinities included.
  for (long double v :
       {std::numeric_limits<long double>::infinity(), -std::numeric_limits<long double>::infinity(),
        std::numeric_limits<long double>::denorm_min(), std::numeric_limits<long double>::max(), -0.0L}) {
    TStringStream bin;
    {
      TWriter w(bin);
      w.WriteSignature();
      w.WriteStr("TX");
      w.WriteStr("");
      w.WritePropName("V");
      w.WriteFloat(v);
      w.WriteListEnd();
      w.WriteListEnd();
    }
    std::string text = ToText(bin.DataString());
    EXPECT_EQ(ToBinary(text), bin.DataString()) << text;
  }
  // Non-finite single and date values too (their text carries the kind's suffix).
  for (const char* v : {"INFs", "-INFs", "INFd", "-INFd", "NANs", "NANd", "NAN", "-INF"}) {
    std::string text = std::string("object X: T\n  V = ") + v + "\nend\n";
    EXPECT_EQ(ToText(ToBinary(text)), text) << v;
  }
}

// ---- Strings and non-finite values as Free Pascal writes and reads them ----

// A stream of one object "A: T" with one property "S" holding the given value bytes.
std::string OneValueStream(const std::string& valueBytes) {
  return Bytes("TPF0\x01T\x01"
           "A\x01S") +
         valueBytes + Bytes("\x00\x00");
}
std::string ShortString(const std::string& cp1251) {
  return Bytes("\x06") + static_cast<char>(cp1251.size()) + cp1251;
}
std::string WideString(const std::u16string& units) {
  std::string r = Bytes("\x12");
  int32_t n = static_cast<int32_t>(units.size());
  r.append(reinterpret_cast<const char*>(&n), 4);
  for (char16_t u : units) {
    r += static_cast<char>(u & 0xFF);
    r += static_cast<char>(u >> 8);
  }
  return r;
}
std::string Utf8String(const std::string& utf8) {
  std::string r = Bytes("\x14");
  int32_t n = static_cast<int32_t>(utf8.size());
  r.append(reinterpret_cast<const char*>(&n), 4);
  return r + utf8;
}

std::string LongString(const std::string& cp1251) {
  std::string r = Bytes("\x0C");
  int32_t n = static_cast<int32_t>(cp1251.size());
  r.append(reinterpret_cast<const char*>(&n), 4);
  return r + cp1251;
}

TEST_F(TextTest, StringCodesOfTheText) {
  struct Case {
    std::string value;
    std::string bytes;
  };
  const std::string x300(300, 'x');
  const Case cases[] = {
      // Code page bytes as they stand: quoted, doubled quotes, decimal codes, continuations,
      // the unassigned 0x98, a zero; past 255 bytes the long tag.
      {"'\x98\xFF'#152#0", ShortString(Bytes("\x98\xFF\x98\x00"))},
      {"'" + x300 + "''y'#13#10 + '\xE6'#200", LongString(x300 + "'y\r\n\xE6\xC8")},
      {"''", ShortString("")},
      // A hexadecimal code page letter makes the whole long string Unicode.
      {"'" + x300 + "'#$00E9", Utf8String(x300 + "é")},
      // Without a code above 255 a decimal #128..#255 is a code page byte (Free Pascal would
      // take it as Unicode; the class library's texts hold code page bytes there).
      {"#233'b'", ShortString("\xE9"
                              "b")},
      {"'x'#65", ShortString("xA")},
      {"#$00E9", Utf8String("é")},  // a hexadecimal code is always Unicode
      // Beside a code above 255 they are Unicode, and the string is a wide one.
      {"'a'#1092#233", WideString(u"a\u0444\u00E9")},
      {"#233 + #1092", WideString(u"\u00E9\u0444")},  // across continuations too
      {"#55357#56832", WideString(u"\U0001F600")},     // a surrogate pair is one character
      {"#55357", WideString(u"\uFFFD")},               // an unpaired one cannot be kept
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToBinary("object A: T\n  S = " + c.value + "\nend\n"), OneValueStream(c.bytes)) << c.value;
}

TEST_F(TextTest, StringsAreWrittenAsFreePascalReadsThem) {
  struct Case {
    std::string utf8;
    std::string text;
  };
  const Case cases[] = {
      {"Zürich 東京 😀", "'Z'#252'rich '#26481#20140' '#55357#56832"},
      {"Канал", "'\xCA\xE0\xED\xE0\xEB'"},  // code page bytes inside quotes
      {"Канал 中", "#1050#1072#1085#1072#1083' '#20013"},
      // Without a character above 255 only a hexadecimal code reads back as U+00E9.
      {"é", "#$00E9"},
      {"a\x7F", "'a'#127"},
  };
  for (const Case& c : cases) {
    TStringStream bin;
    {
      TWriter w(bin);
      w.WriteSignature();
      w.WriteStr("T");
      w.WriteStr("A");
      w.WritePropName("S");
      w.WriteString(c.utf8);
      w.WriteListEnd();
      w.WriteListEnd();
    }
    std::string text = ToText(bin.DataString());
    EXPECT_EQ(text, "object A: T\n  S = " + c.text + "\nend\n");
    TStringStream back(ToBinary(text));
    TReader r(back);
    r.ReadSignature();
    r.ReadStr();
    r.ReadStr();
    r.ReadStr();
    EXPECT_EQ(r.ReadString(), c.utf8) << c.text;
  }
}

TEST_F(TextTest, WideStringTextsMatchFreePascal) {
  // Free Pascal's text of its wide strings is ours, and both read it to the same stream.
  EXPECT_EQ(ToText(ReadFile("fpc_wide.bin")), ReadFile("fpc_wide.txt"));
  EXPECT_EQ(ReadFile("ours_wide.txt"), ReadFile("fpc_wide.txt"));
  EXPECT_EQ(ToBinary(ReadFile("fpc_wide.txt")), ReadFile("fpc_t2b_ours_wide.bin"));
}

class TTestWide : public TComponent {
  KIV_CLASS(TTestWide, TComponent)
 public:
  using TComponent::TComponent;
  QString W;
  std::string W2;
  QString Title() const { return FTitle; }
  void SetTitle(const QString& value) { FTitle = value; }

 private:
  QString FTitle;
};

KIV_PROPERTIES(TTestWide) {
  return {
      PropWideStr("W", &Self::W, &Self::W),
      PropWideStr("W2", &Self::W2, &Self::W2),
      PropStr("Title", &Self::Title, &Self::SetTitle),
  };
}

TEST_F(TextTest, WideStringPropertiesAndQStringAccessors) {
  std::string fpc = ReadFile("fpc_wide.bin");
  TTestWide wide(nullptr);
  TStringStream in(fpc);
  ReadComponent(in, &wide);
  EXPECT_EQ(wide.W, QString::fromUtf8("éфa😀"));
  EXPECT_EQ(wide.W2, "plain");
  // Free Pascal tags its WideString properties with its Unicode string tag (21); the class
  // library's wide properties carry the wide-string tag (18), ASCII or not.
  std::string expected = fpc;
  for (const std::string& name : {Bytes("\x01W"), Bytes("\x02W2")}) {
    size_t at = expected.find(name + Bytes("\x15"));
    ASSERT_NE(at, std::string::npos);
    expected[at + name.size()] = vaWString;
  }
  EXPECT_EQ(BinaryOf(&wide), expected);

  // QString getters and setters serve the property tables directly, in UTF-8.
  wide.SetTitle(QString::fromUtf8("Заголовок"));
  EXPECT_EQ(GetStrProp(&wide, "Title"), "Заголовок");
  SetStrProp(&wide, "W", "中文");
  EXPECT_EQ(wide.W, QString::fromUtf8("中文"));
  TTestWide back(nullptr);
  TStringStream again(BinaryOf(&wide));
  ReadComponent(again, &back);
  EXPECT_EQ(back.Title(), wide.Title());
  EXPECT_EQ(back.W, wide.W);
}

TEST_F(TextTest, NonFiniteValues) {
  // Free Pascal writes "Nan", "+Inf" and "-Inf" (padded) and cannot read them back; we can.
  EXPECT_EQ(ToBinary(ReadFile("fpc_nonfinite.txt")), ReadFile("fpc_nonfinite.bin"));

  const long double inf = std::numeric_limits<long double>::infinity();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  struct Case {
    const char* text;
    long double value;
  };
  const Case cases[] = {
      {"Nan", nan}, {"nan", nan}, {"+NAN", nan}, {"-Nan", -nan}, {"+Inf", inf},   {"inf", inf},
      {"INF", inf}, {"-inf", -inf}, {"-INF", -inf}, {"+2.5", 2.5L}, {"+InF", inf},
  };
  for (const Case& c : cases) {
    uint8_t bytes[10];
    ExtendedToBytes(c.value, bytes);
    EXPECT_EQ(ToBinary(std::string("object A: T\n  S = ") + c.text + "\nend\n"),
              OneValueStream(Bytes("\x05") + std::string(reinterpret_cast<char*>(bytes), 10)))
        << c.text;
  }

  // A negative NaN keeps its sign through the text, in every float kind.
  for (int kind = 0; kind < 3; ++kind) {
    TStringStream bin;
    {
      TWriter w(bin);
      w.WriteSignature();
      w.WriteStr("T");
      w.WriteStr("A");
      w.WritePropName("S");
      if (kind == 0) w.WriteFloat(-nan);
      if (kind == 1) w.WriteSingle(-std::numeric_limits<float>::quiet_NaN());
      if (kind == 2) w.WriteDate(-std::numeric_limits<double>::quiet_NaN());
      w.WriteListEnd();
      w.WriteListEnd();
    }
    std::string text = ToText(bin.DataString());
    EXPECT_NE(text.find("S = -NAN"), std::string::npos) << text;
    EXPECT_EQ(ToBinary(text), bin.DataString()) << text;
  }
}

}  // namespace
