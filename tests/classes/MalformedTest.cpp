// Streams are untrusted input: every fault gives a clear error with its offset, never a crash,
// an endless loop or a huge allocation.
#include <gtest/gtest.h>

#include <functional>

#include "Classes.h"
#include "TestData.h"
#include "TestTree.h"
#include "StreamText.h"

namespace {

// "TPF0", the root header of a TTestRoot named Root, then body; offsets in the cases below
// count from the start of the stream (the header takes 19 bytes).
std::string Root(const std::string& body) {
  return Bytes("TPF0\x09TTestRoot\x04Root") + body;
}
constexpr int64_t kBody = 19;

struct Outcome {
  std::string error;  // empty: no exception
  int64_t offset = -1;
  bool classNotFound = false;
};

Outcome Load(const std::string& bytes, TComponent* root, const TReaderError& onError = {}) {
  TStringStream in(bytes);
  Outcome o;
  try {
    TComponent* c = ReadComponent(in, root, onError);
    if (root == nullptr) delete c;
  } catch (const EClassNotFound& e) {
    o.error = e.what();
    o.offset = e.Offset;
    o.classNotFound = true;
  } catch (const EFilerError& e) {
    o.error = e.what();
    o.offset = e.Offset;
  }
  return o;
}

class MalformedTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestTree(); }
};

TEST_F(MalformedTest, StructuralFaults) {
  std::string deepList =
      Bytes("\x04"
        "Data");
  std::string nestedLists(200, '\x01');
  std::string deepComponents;
  for (int i = 0; i < 100; ++i) deepComponents += Bytes("\x0ATTestChild\x00\x00");
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
    int64_t offset;
  } cases[] = {
      {"signature", Bytes("TPF1\x09TTestRoot\x04Root\x00\x00"), "Invalid stream format", 0},
      {"empty", "", "Invalid stream format", 0},
      {"truncated header", Bytes("TPF0\x09TTest"), "Unexpected end of stream", 4},
      {"unknown tag", Root(Bytes("\x08IntSmall\x30\x01\x00\x00")), "Invalid value type 48", kBody + 9},
      {"prefix byte as value", Root(Bytes("\x08IntSmall\xF1\x00\x00")), "Invalid value type 241", kBody + 9},
      {"long string too long",
       Root(Bytes("\x03Str\x0C\xFF\xFF\xFF\x7F"
              "abc\x00\x00")),
       "runs past the end", kBody + 4},
      {"negative length",
       Root(Bytes("\x03Str\x0C\xFE\xFF\xFF\xFF"
              "abc\x00\x00")),
       "Invalid length -2", kBody + 4},
      {"utf-8 string too long",
       Root(Bytes("\x03Str\x14\x00\x00\x00\x40"
              "abc\x00\x00")),
       "runs past the end", kBody + 4},
      {"wide string overflow",
       Root(Bytes("\x03Str\x12\x00\x00\x00\x40"
              "abc\x00\x00")),
       "runs past the end", kBody + 4},
      {"binary too long",
       Root(Bytes("\x04"
              "Data\x0A\x10\x00\x00\x00\x01\x02\x00\x00")),
       "runs past the end", kBody + 5},
      {"short string past end",
       Root(Bytes("\x03Str\x06\xF0"
              "ab")),
       "Length 240 runs past the end", kBody + 4},
      {"truncated integer", Root(Bytes("\x06IntBig\x04\x01\x02")), "Unexpected end of stream", kBody + 8},
      {"missing list end", Root(Bytes("\x08IntSmall\x02\x01")), "Unexpected end of stream", kBody + 11},
      {"empty class name",
       Bytes("TPF0\x00\x01"
         "A\x00\x00"),
       "Invalid class name", 4},
      {"component nesting", Root(Bytes("\x00") + deepComponents), "Components nested too deeply", -2},
      {"collection item not a list", Root(Bytes("\x05Items\x0E\x02\x05\x03")), "Invalid property value",
       kBody + 9},
  };
  for (const Case& c : cases) {
    TTestRoot root(nullptr);
    Outcome o = Load(c.bytes, &root);
    EXPECT_NE(o.error.find(c.message), std::string::npos) << c.name << ": " << o.error;
    if (c.offset >= 0) {
      EXPECT_EQ(o.offset, c.offset) << c.name;
      EXPECT_NE(o.error.find("(at offset " + std::to_string(c.offset) + ")"), std::string::npos) << c.name;
    } else {
      EXPECT_GT(o.offset, kBody) << c.name;
    }
  }
  (void)deepList;

  // Nesting inside a value that is being skipped.
  TTestRoot root(nullptr);
  Outcome o = Load(Root(Bytes("\x05"
                          "Bogus") +
                        nestedLists),
                   &root, [](TReader&, const std::string&, bool& handled) { handled = true; });
  EXPECT_NE(o.error.find("Values nested too deeply"), std::string::npos) << o.error;
}

TEST_F(MalformedTest, UnknownClasses) {
  // A child of an unregistered class, and a root of one.
  Outcome o = Load(Root(Bytes("\x00\x07TBogus1\x02"
                          "B1\x00\x00\x00")),
                   nullptr);
  EXPECT_TRUE(o.classNotFound);
  EXPECT_NE(o.error.find("Class TBogus1 not found"), std::string::npos) << o.error;
  EXPECT_EQ(o.offset, kBody + 1);
  o = Load(Bytes("TPF0\x06TBogus\x00\x00\x00"), nullptr);
  EXPECT_TRUE(o.classNotFound);
  EXPECT_EQ(o.offset, 4);
  // A registered class that is no component.
  RegisterClass<TStringList>();
  o = Load(Root(Bytes("\x00\x0BTStringList\x00\x00\x00\x00")), nullptr);
  EXPECT_NE(o.error.find("TStringList is not a component class (at offset 20)"), std::string::npos)
      << o.error;
  EXPECT_FALSE(o.classNotFound) << o.error;
  UnRegisterClass(TStringList::StaticClass());
}

// A custom property that names item classes (as picture filter lists do) and meets an unknown
// one: the class-not-found error, with the offset of the property.
class TFilterHolder : public TComponent {
  KIV_CLASS(TFilterHolder, TComponent)
 public:
  using TComponent::TComponent;
  void DefineProperties(TFiler& filer) override {
    TComponent::DefineProperties(filer);
    filer.DefineProperty(
        "FilterItems",
        [](TReader& r) {
          r.ReadValue();
          while (!r.EndOfList()) {
            r.ReadListBegin();
            r.ReadStr();
            const TClassInfo* cls = FindClass(r.ReadString());
            (void)cls;
            while (!r.EndOfList()) r.SkipValue();
            r.ReadListEnd();
          }
          r.ReadListEnd();
        },
        nullptr, false);
  }
};
KIV_IMPLEMENT(TFilterHolder)

TEST_F(MalformedTest, ClassNotFoundInsideACustomProperty) {
  TFilterHolder h(nullptr);
  std::string bytes =
      Bytes("TPF0\x0DTFilterHolder\x00\x0B"
        "FilterItems\x0E\x01\x09ItemClass\x06\x09TNoFilter\x00\x00\x00\x00");
  Outcome o = Load(bytes, &h);
  EXPECT_TRUE(o.classNotFound);
  EXPECT_EQ(o.offset, 19);
  EXPECT_NE(o.error.find("Class TNoFilter not found (at offset 19)"), std::string::npos) << o.error;
}

// Problems the error callback may skip: the reader goes on with the next property.
TEST_F(MalformedTest, SkippableProblems) {
  struct Case {
    const char* name;
    std::string body;
    const char* message;
  } cases[] = {
      {"unknown property",
       Bytes("\x05"
         "Bogus\x01\x02\x01\x06\x01x\x00"),
       "Error reading Root.Bogus: Property Bogus does not exist"},
      {"unknown sub-object", Bytes("\x09Sub.Bogus\x02\x01"), "Property Bogus does not exist"},
      {"unknown path", Bytes("\x0BNothing.Xyz\x02\x01"), "Property Nothing.Xyz does not exist"},
      {"bad enumeration", Bytes("\x04Kind\x07\x06tkNone"),
       "Error reading Root.Kind: Invalid property value tkNone"},
      {"enumeration as integer", Bytes("\x04Kind\x02\x01"), "Invalid property value"},
      {"bad set element", Bytes("\x06Styles\x0B\x06tsBold\x06tsNone\x00"), "Invalid property element tsNone"},
      {"string for integer", Bytes("\x08IntSmall\x06\x01x"),
       "Error reading Root.IntSmall: Invalid property value"},
      {"unknown colour",
       Bytes("\x05"
         "Color\x07\x06"
         "clPink"),
       "Invalid property value clPink"},
      {"boolean from integer",
       Bytes("\x07"
         "Enabled\x02\x00"),
       "Invalid property value"},
      {"read-only", Bytes("\x03Sub\x02\x01"), "Invalid property value"},
  };
  for (const Case& c : cases) {
    std::string bytes = Root(c.body + Bytes("\x06IntMid\x03\xE8\x03\x00\x00"));
    {
      TTestRoot root(nullptr);
      Outcome o = Load(bytes, &root);
      EXPECT_NE(o.error.find(c.message), std::string::npos) << c.name << ": " << o.error;
      // The property or its value.
      EXPECT_GE(o.offset, kBody) << c.name;
      EXPECT_LT(o.offset, kBody + static_cast<int64_t>(c.body.size())) << c.name;
    }
    TTestRoot root(nullptr);
    std::vector<std::string> seen;
    Outcome o = Load(bytes, &root, [&](TReader&, const std::string& m, bool& handled) {
      seen.push_back(m);
      handled = true;
    });
    EXPECT_EQ(o.error, "") << c.name;
    ASSERT_EQ(seen.size(), 1u) << c.name;
    EXPECT_NE(seen[0].find(c.message), std::string::npos) << c.name << ": " << seen[0];
    EXPECT_EQ(root.IntMid, 1000) << c.name;
  }
}

TEST_F(MalformedTest, ReferencesAndNames) {
  // Unresolved reference: reported after the whole stream, skippable.
  std::string bytes = Root(Bytes("\x07Partner\x07\x06NoSuch\x00\x00"));
  TTestRoot root(nullptr);
  Outcome o = Load(bytes, &root);
  EXPECT_NE(o.error.find("Unresolved reference to NoSuch"), std::string::npos) << o.error;
  EXPECT_EQ(o.offset, kBody + 8);
  TTestRoot root2(nullptr);
  int calls = 0;
  o = Load(bytes, &root2, [&](TReader&, const std::string&, bool& handled) {
    ++calls;
    handled = true;
  });
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(root2.Partner, nullptr);

  // A reference to a component defined later in the stream resolves.
  TTestRoot root3(nullptr);
  o = Load(Root(Bytes("\x07Partner\x07\x01Z\x00\x0ATTestChild\x01Z\x00\x00\x00")), &root3);
  EXPECT_EQ(o.error, "");
  ASSERT_NE(root3.Partner, nullptr);
  EXPECT_EQ(root3.Partner->Name(), "Z");

  // Two children of one name, and a name that is no identifier.
  TTestRoot root4(nullptr);
  o = Load(Root(Bytes("\x00\x0ATTestChild\x01"
                  "A\x00\x00\x0ATTestChild\x01"
                  "A\x00\x00\x00")),
           &root4);
  EXPECT_NE(o.error.find("A component named A already exists"), std::string::npos) << o.error;
  EXPECT_EQ(o.offset, kBody + 16);
  EXPECT_EQ(root4.ComponentCount(), 1);  // the first child was read, the second dropped
  // An inherited entry that names a component read earlier in the same stream.
  TTestRoot root6(nullptr);
  o = Load(Root(Bytes("\x00\x0ATTestChild\x01"
                  "A\x00\x00\xF1\x0ATTestChild\x01"
                  "A\x00\x00\x00")),
           &root6);
  EXPECT_NE(o.error.find("A component named A already exists"), std::string::npos) << o.error;
  EXPECT_EQ(root6.ComponentCount(), 1);
  // One that names a component the root had before: read into it.
  TTestRoot root7(nullptr);
  auto* existing = new TTestChild(&root7);
  existing->SetName("A");
  o = Load(Root(Bytes("\x00\xF1\x0ATTestChild\x01"
                  "A\x05Level\x02\x07\x00\x00\x00")),
           &root7);
  EXPECT_EQ(o.error, "");
  ASSERT_EQ(root7.ComponentCount(), 1);
  EXPECT_EQ(existing->Level, 7);

  TTestRoot root5(nullptr);
  o = Load(Root(Bytes("\x00\x0ATTestChild\x02"
                  "1A\x00\x00\x00")),
           &root5);
  EXPECT_NE(o.error.find("'1A' is not a valid component name"), std::string::npos) << o.error;
  EXPECT_EQ(root5.ComponentCount(), 0);
}

// Every truncation of a real stream and of its text fails cleanly.
TEST_F(MalformedTest, EveryTruncation) {
  std::string bin = ReadFile("fpc_tree.bin");
  for (size_t n = 0; n < bin.size(); ++n) {
    Outcome o = Load(bin.substr(0, n), nullptr);
    ASSERT_FALSE(o.error.empty()) << n;
    ASSERT_LE(o.offset, static_cast<int64_t>(n)) << n;
  }
  std::string text = ReadFile("ours_tree.txt");
  for (size_t n = 0; n + 1 < text.size(); ++n) {
    TStringStream in(text.substr(0, n)), out;
    try {
      ObjectTextToBinary(in, out);
      // A cut after the last "end" is still a complete text.
      ASSERT_GE(n, text.size() - 2) << n;
    } catch (const EParserError& e) {
      ASSERT_LE(e.Offset, static_cast<int64_t>(n)) << n;
      ASSERT_NE(std::string(e.what()).find(" on line "), std::string::npos);
    }
  }
  // And a binary stream cut anywhere does not convert to text either.
  for (size_t n = 0; n < bin.size(); ++n) {
    TStringStream in(bin.substr(0, n)), out;
    EXPECT_THROW(ObjectBinaryToText(in, out), EReadError) << n;
  }
}

// Names the text form cannot hold are refused by the conversion to text.
TEST_F(MalformedTest, BinaryToTextRefusesWhatTheTextCannotHold) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
    int64_t offset;
  } cases[] = {
      {"property name", Root(Bytes("\x03I\x00J\x02\x01\x00\x00")), "Invalid property name", kBody},
      {"identifier",
       Root(Bytes("\x04Kind\x07\x03"
              "a b\x00\x00")),
       "Invalid identifier", kBody + 5},
      {"set element",
       Root(Bytes("\x06Styles\x0B\x02"
              "a;\x00\x00\x00")),
       "Invalid set element", kBody + 8},
      {"class name", Bytes("TPF0\x03T-X\x00\x00\x00"), "Invalid class name", 4},
      {"component name",
       Bytes("TPF0\x01T\x02"
         "A.\x00\x00"),
       "Invalid component name", 4},
  };
  for (const Case& c : cases) {
    TStringStream in(c.bytes), out;
    try {
      ObjectBinaryToText(in, out);
      ADD_FAILURE() << c.name;
    } catch (const EReadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
      EXPECT_EQ(e.Offset, c.offset) << c.name;
    }
  }
}

TEST_F(MalformedTest, BadText) {
  std::string deep = "object A: T\n  P = " + std::string(100, '(') + std::string(100, ')') + "\nend\n";
  std::string deepObjects;
  for (int i = 0; i < 100; ++i) deepObjects += "object X: T\n";
  for (int i = 0; i < 100; ++i) deepObjects += "end\n";
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  } cases[] = {
      {"not an object", "thing A: T\nend\n", "'object' expected on line 1"},
      {"unterminated string", "object A: T\n  S = 'abc\nend\n", "Unterminated string on line 2"},
      {"bad character code", "object A: T\n  S = #1114112\nend\n", "Invalid character code on line 2"},
      {"bad binary", "object A: T\n  D = {12G4}\nend\n", "Invalid binary value on line 2"},
      {"odd binary", "object A: T\n  D = {123}\nend\n", "Invalid binary value"},
      {"unclosed binary", "object A: T\n  D = {1234", "'}' expected"},
      {"integer too big", "object A: T\n  I = 99999999999999999999\nend\n", "Invalid integer value"},
      {"integer out of range", "object A: T\n  I = 9223372036854775808\nend\n", "Invalid integer value"},
      {"missing =", "object A: T\n  I 5\nend\n", "'=' expected on line 2"},
      {"missing end", "object A: T\n  I = 5\n", "'end' expected"},
      {"collection without item", "object A: T\n  C = <\n  x\n  >\nend\n", "'item' expected on line 3"},
      {"set without comma", "object A: T\n  S = [a b]\nend\n", "',' expected"},
      {"minus without number", "object A: T\n  S = -x\nend\n", "Number expected"},
      {"list nesting", deep, "nested too deeply"},
      {"object nesting", deepObjects, "nested too deeply"},
      {"stray character", "object A: T\n  S = ;\nend\n", "Invalid property value on line 2"},
  };
  for (const Case& c : cases) {
    TStringStream in(c.text), out;
    try {
      ObjectTextToBinary(in, out);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const EParserError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
      EXPECT_GE(e.Offset, 0) << c.name;
    }
  }
}

}  // namespace
