// Binary component streams: our writer and reader against Free Pascal's (goldens in data/).
#include <gtest/gtest.h>

#include <cstring>

#include "Classes.h"
#include "TestData.h"
#include "TestTree.h"
#include "StreamText.h"

namespace {

class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestTree(); }
};

void ExpectFilledTree(TTestRoot& r) {
  EXPECT_EQ(r.Name(), "Root");
  EXPECT_EQ(r.IntSmall, 100);
  EXPECT_EQ(r.IntMid, 1000);
  EXPECT_EQ(r.IntBig, 100000);
  EXPECT_EQ(r.IntNeg, -5);
  EXPECT_EQ(r.Big, 5000000000LL);
  EXPECT_EQ(r.Ext, 41275.5L);
  EXPECT_EQ(r.Ratio, 0.1);
  EXPECT_EQ(r.Tiny, 1.5e-30L);
  EXPECT_EQ(r.Str, "It's a \"test\"\r\nline two");
  EXPECT_EQ(r.LongStr.size(), 300u);
  EXPECT_EQ(r.Russian, "Канал – 1");
  EXPECT_EQ(r.Kind, tkGamma);
  EXPECT_FALSE(r.Enabled);
  EXPECT_TRUE(r.Visible);
  EXPECT_EQ(r.Styles, 5u);
  EXPECT_EQ(r.NoStyles, 0u);
  EXPECT_EQ(r.Color, 0xFF);
  EXPECT_EQ(r.Color2, 0x123456);
  EXPECT_EQ(r.Color3, static_cast<TColor>(0x80000005u));
  EXPECT_EQ(r.Sub()->Value, 7);
  EXPECT_EQ(r.Sub()->Name, "sub");
  EXPECT_EQ(r.Sub()->Inner()->Height, -11);
  ASSERT_EQ(r.Items()->Count(), 2);
  EXPECT_EQ(static_cast<TTestItem*>(r.Items()->Items(0))->Caption, "first");
  EXPECT_EQ(static_cast<TTestItem*>(r.Items()->Items(0))->Value, 1);
  EXPECT_EQ(static_cast<TTestItem*>(r.Items()->Items(1))->Caption, "second");
  EXPECT_EQ(r.Lines()->CommaText(), "one,two,");
  ASSERT_NE(r.Partner, nullptr);
  EXPECT_EQ(r.Partner->Name(), "Child2");
  EXPECT_EQ(r.OnChange, "DoChange");
  ASSERT_EQ(r.Data.size(), 40u);
  EXPECT_EQ(r.Data[39], static_cast<uint8_t>(39 * 7));
  ASSERT_EQ(r.ComponentCount(), 3);
  auto* c1 = dynamic_cast<TTestChild*>(r.Components(0));
  auto* c2 = dynamic_cast<TTestChild*>(r.Components(1));
  ASSERT_TRUE(c1 && c2);
  EXPECT_EQ(c1->Name(), "Child1");
  EXPECT_EQ(c1->ParentComp, &r);
  EXPECT_EQ(c2->Level, 2);
  EXPECT_EQ(c2->Caption, "nested");
  EXPECT_EQ(c2->ParentComp, c1);
  EXPECT_EQ(r.Components(2)->Name(), "Child3");
}

TEST_F(StreamTest, OurWriterGivesFreePascalsBytes) {
  {
    // Defaults only: an empty collection is still written, as is the currency value.
    TTestRoot empty(nullptr);
    EXPECT_EQ(BinaryOf(&empty), ReadFile("fpc_empty.bin"));
  }
  TTestRoot r(nullptr);
  r.Fill();
  EXPECT_EQ(BinaryOf(&r), ReadFile("fpc_tree.bin"));
  r.HasExtra = false;
  EXPECT_EQ(BinaryOf(&r), ReadFile("fpc_plain.bin"));
}

TEST_F(StreamTest, FreePascalStreamLoadsAndWritesBackIdentical) {
  std::string golden = ReadFile("fpc_tree.bin");
  TStringStream in(golden);
  TTestRoot r(nullptr);
  ReadComponent(in, &r);
  ExpectFilledTree(r);
  EXPECT_EQ(r.ExtraRead, (std::vector<std::string>{"nil", "wide", "-100000", "-5000000000", "1.500000",
                                                   "12.345600", "41275.250000", "-2.500000", "True", ""}));
  EXPECT_EQ(in.Position(), static_cast<int64_t>(golden.size()));
  EXPECT_EQ(BinaryOf(&r), golden);
}

TEST_F(StreamTest, ReaderCreatesTheRootByClassName) {
  std::string golden = ReadFile("fpc_plain.bin");
  TStringStream in(golden);
  std::unique_ptr<TComponent> c(ReadComponent(in, nullptr));
  auto* r = dynamic_cast<TTestRoot*>(c.get());
  ASSERT_NE(r, nullptr);
  ExpectFilledTree(*r);
  EXPECT_FALSE(r->HasState(csLoading));
  EXPECT_FALSE(r->Components(0)->HasState(csLoading));
}

// Free Pascal read the stream our writer made with texts in Windows-1251 (from UTF-8 source)
// and in UTF-8; its dump lists what it got.
TEST_F(StreamTest, FreePascalReadsOurStream) {
  TTestRootX x(nullptr);
  x.FillX();
  std::string ours = BinaryOf(&x);
  EXPECT_EQ(ours, ReadFile("ours_x.bin"));
  EXPECT_NE(ours.find("\x03Str\x14"), std::string::npos);      // vaUTF8String
  EXPECT_NE(ours.find("\x07LongStr\x0C"), std::string::npos);  // vaLString
  std::string dump = ReadFile("fpc_dump_ours_x.txt");
  for (const char* line :
       {"Sgl=1.5\n", "Cur=12.3456\n", "Dt=41275.25\n", "Name=Root\n", "Kind=2\n", "Styles=5\n",
        "Color3=-2147483643\n", "Sub.Inner.Height=-11\n", "Items1=second,0\n", "Partner=Child2\n",
        "OnChangeAssigned=True\n", "DataLength=40\n", "RussianHex=CAE0EDE0EB20962031\n",
        "Component1=TTestChild,Child2,2,nested,Child1\n"})
    EXPECT_NE(dump.find(line), std::string::npos) << line;

  // And we read it back to the same values.
  TStringStream in(ours);
  TTestRootX back(nullptr);
  ReadComponent(in, &back);
  EXPECT_EQ(back.Sgl, 1.5f);
  EXPECT_EQ(back.Dt, 41275.25);
  EXPECT_EQ(back.Cur, 12.3456L);
  EXPECT_EQ(back.Str, "Zürich 東京");
  EXPECT_EQ(back.LongStr, x.LongStr);
  EXPECT_EQ(BinaryOf(&back), ours);
}

}  // namespace
