// Value lists: ordered insert, delete, statistics cache, growth, bulk fill, sort, streaming.
#include <gtest/gtest.h>

#include <random>

#include "KiEngineValues.h"
#include "MessageDialog.h"
#include "ScopeGuard.h"

namespace {

// A series as far as its value lists see it: records what it is told and exchanges points in
// all its lists.
class FakeSeries : public IChartValueListOwner {
 public:
  TChartValueLists lists;
  std::vector<std::pair<TValueEvent, int>> notified;
  int repaints = 0;
  int sourceChecks = 0;
  int swaps = 0;

  TChartValueLists& ValuesLists() override { return lists; }
  void NotifyValue(TValueEvent event, int index) override { notified.emplace_back(event, index); }
  void SwapValueIndex(int a, int b) override {
    ++swaps;
    for (TChartValueList* list : lists) list->Exchange(a, b);
  }
  void Repaint() override { ++repaints; }
  void CheckDataSource() override { ++sourceChecks; }
};

std::vector<double> Values(const TChartValueList& list) {
  const std::span<const double> values = list.Values();
  return std::vector<double>(values.begin(), values.end());
}

std::string AssertionText(const std::function<void()>& action) {
  try {
    action();
  } catch (const EAssertionFailed& e) {
    return e.what();
  }
  return "(no assertion)";
}

TEST(ValueList, CreationJoinsTheOwner) {
  FakeSeries series;
  auto* x = new TChartValueList(&series, "X");
  auto* y = new TChartValueList(&series, "Y");
  ASSERT_EQ(series.lists.Count(), 2);
  EXPECT_EQ(series.lists.Get(0), x);
  EXPECT_EQ(series.lists[1], y);
  EXPECT_EQ(x->Name(), "X");
  EXPECT_EQ(x->Order(), loNone);
  EXPECT_EQ(x->GetCount(), 0);
  EXPECT_TRUE(x->ValuesChanged());
  EXPECT_TRUE(x->Capacity() == 0);
  delete x;  // a list destroyed on its own leaves its series
  ASSERT_EQ(series.lists.Count(), 1);
  EXPECT_EQ(series.lists.Get(0), y);
  series.lists.Clear();
  EXPECT_EQ(series.lists.Count(), 0);
  TChartValueList alone(nullptr, "Z");  // no owner: works on its own
  alone.AddChartValue(1);
  EXPECT_EQ(alone.GetCount(), 1);
}

TEST(ValueList, OrderedInsertKeepsEqualValuesInArrivalOrder) {
  const struct {
    TChartListOrder order;
    std::vector<double> added;
    std::vector<int> indices;
    std::vector<double> result;
  } cases[] = {
      {loAscending, {5, 3, 5, 4}, {0, 0, 2, 1}, {3, 4, 5, 5}},
      {loDescending, {4, 6, 4, 5}, {0, 0, 2, 1}, {6, 5, 4, 4}},
      {loNone, {5, 3, 5, 4}, {0, 1, 2, 3}, {5, 3, 5, 4}},
      {loAscending, {1, 2, 3, 0, 2}, {0, 1, 2, 0, 3}, {0, 1, 2, 2, 3}},
  };
  for (const auto& c : cases) {
    TChartValueList list(nullptr, "X");
    list.SetOrder(c.order);
    std::vector<int> indices;
    for (double v : c.added) indices.push_back(list.AddChartValue(v));
    EXPECT_EQ(indices, c.indices) << c.order;
    EXPECT_EQ(Values(list), c.result) << c.order;
  }
  // The second 5 of an ascending list goes behind the first: the staged variant alike.
  TChartValueList list(nullptr, "X");
  list.SetOrder(loAscending);
  for (double v : {5.0, 3.0}) list.AddChartValue(v);
  list.StageValue(5);
  EXPECT_EQ(list.AddChartValue(), 2);
  list.StageValue(4);
  EXPECT_EQ(list.AddChartValue(), 1);
  EXPECT_EQ(Values(list), (std::vector<double>{3, 4, 5, 5}));
}

TEST(ValueList, InsertAndDelete) {
  TChartValueList list(nullptr, "Y");
  list.SetOrder(loAscending);  // insert ignores the order
  for (double v : {1.0, 2.0, 3.0}) list.AddChartValue(v);
  list.InsertChartValue(0, 9);
  list.InsertChartValue(4, 7);
  list.InsertChartValue(2, 8);
  EXPECT_EQ(Values(list), (std::vector<double>{9, 1, 8, 2, 3, 7}));
  list.Delete(0);
  EXPECT_EQ(Values(list), (std::vector<double>{1, 8, 2, 3, 7}));
  list.Delete(4);
  EXPECT_EQ(Values(list), (std::vector<double>{1, 8, 2, 3}));
  EXPECT_EQ(list.First(), 1);
  EXPECT_EQ(list.Last(), 3);

  const std::string rangeMessage = "Quantity of data to delete must be less than Count.";
  EXPECT_EQ(AssertionText([&] { list.Delete(2, 3); }).rfind(rangeMessage + " (KiEngine, line ", 0), 0u);
  EXPECT_EQ(AssertionText([&] { list.Delete(-1, 2); }).rfind(rangeMessage, 0), 0u);
  EXPECT_EQ(AssertionText([&] { list.Delete(1, -2); }).rfind(rangeMessage, 0), 0u);
  EXPECT_EQ(Values(list), (std::vector<double>{1, 8, 2, 3}));
  list.Delete(1, 2);
  EXPECT_EQ(Values(list), (std::vector<double>{1, 3}));
  list.Delete(1, 0);
  EXPECT_EQ(Values(list), (std::vector<double>{1, 3}));
  // Deleting never shrinks the array.
  EXPECT_EQ(list.Capacity(), 1000u);
}

TEST(ValueList, DeleteRangeOfFourLeavesOne) {
  TChartValueList list(nullptr, "Y");
  for (double v : {1.0, 2.0, 3.0, 4.0}) list.AddChartValue(v);
  list.Delete(1, 3);
  EXPECT_EQ(Values(list), (std::vector<double>{1}));
}

TEST(ValueList, GrowsInStepsOfTheDefaultCapacity) {
  TChartValueList list(nullptr, "Y");
  list.AddChartValue(0);
  EXPECT_EQ(list.Capacity(), 1000u);
  for (int i = 1; i < 1000; ++i) list.AddChartValue(i);
  EXPECT_EQ(list.Capacity(), 1000u);
  list.AddChartValue(1000);  // the 1001st value
  EXPECT_EQ(list.Capacity(), 2000u);
  list.InsertChartValue(0, -1);
  EXPECT_EQ(list.GetCount(), 1002);
  for (int i = 0; i < 1002; ++i) ASSERT_EQ(list.GetValue(i), i - 1);

  const int saved = KivDefaultCapacity;
  KivDefaultCapacity = 10;
  TChartValueList small(nullptr, "Y");
  for (int i = 0; i < 11; ++i) small.AddChartValue(i);
  EXPECT_EQ(small.Capacity(), 20u);
  KivDefaultCapacity = 0;  // a step of nothing still makes room
  TChartValueList none(nullptr, "Y");
  none.AddChartValue(1);
  none.AddChartValue(2);
  EXPECT_EQ(Values(none), (std::vector<double>{1, 2}));
  KivDefaultCapacity = saved;

  list.ClearValues();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_TRUE(list.Capacity() == 0);
  EXPECT_TRUE(list.ValuesChanged());
}

TEST(ValueList, StatisticsAreCachedUntilValuesChange) {
  TChartValueList list(nullptr, "Y");
  EXPECT_EQ(list.GetMaxValue(), 0);
  EXPECT_EQ(list.GetMinValue(), 0);
  EXPECT_EQ(list.GetTotal(), 0);
  EXPECT_FALSE(list.ValuesChanged());
  for (double v : {-2.0, 7.0, 3.0}) list.AddChartValue(v);
  EXPECT_TRUE(list.ValuesChanged());
  EXPECT_EQ(list.GetMaxValue(), 7);
  EXPECT_EQ(list.GetMinValue(), -2);
  EXPECT_EQ(list.GetTotal(), 8);
  EXPECT_EQ(list.GetTotalABS(), 12);
  EXPECT_EQ(list.Range(), 9);
  EXPECT_FALSE(list.ValuesChanged());

  // Every change makes them stale, in place edits as well.
  list.EditValues()[1] = 100;
  EXPECT_TRUE(list.ValuesChanged());
  EXPECT_EQ(list.GetMaxValue(), 100);
  const struct {
    const char* what;
    std::function<void()> change;
    double max, min, total, totalAbs;
  } changes[] = {
      {"set", [&] { list.SetValue(0, -5); }, 100, -5, 98, 108},
      {"add", [&] { list.AddChartValue(-10); }, 100, -10, 88, 118},
      {"insert", [&] { list.InsertChartValue(0, 200); }, 200, -10, 288, 318},
      {"delete", [&] { list.Delete(0); }, 100, -10, 88, 118},
      {"delete range", [&] { list.Delete(2, 2); }, 100, -5, 95, 105},
      {"exchange", [&] { list.Exchange(0, 1); }, 100, -5, 95, 105},
      {"sequence", [&] { list.FillSequence(); }, 1, 0, 1, 1},
  };
  for (const auto& c : changes) {
    c.change();
    EXPECT_TRUE(list.ValuesChanged()) << c.what;
    EXPECT_EQ(list.GetMaxValue(), c.max) << c.what;
    EXPECT_EQ(list.GetMinValue(), c.min) << c.what;
    EXPECT_EQ(list.GetTotal(), c.total) << c.what;
    EXPECT_EQ(list.GetTotalABS(), c.totalAbs) << c.what;
  }
}

TEST(ValueList, BulkFillHandsOverAWholeArray) {
  FakeSeries series;
  auto* x = new TChartValueList(&series, "X");
  auto* y = new TChartValueList(&series, "Y");
  x->SetOrder(loAscending);
  x->InitDateTime(false);
  std::vector<double> times(50000), values(50000);
  for (size_t i = 0; i < times.size(); ++i) {
    times[i] = 45000 + static_cast<double>(i) / 1440;
    values[i] = std::sin(static_cast<double>(i) / 100) * 10;
  }
  const double* xData = times.data();
  x->RecalcStats();
  x->Assign(std::move(times));  // taken over without copying
  y->Assign(std::move(values));
  EXPECT_TRUE(x->ValuesChanged());
  x->SetDateTime(true);
  EXPECT_EQ(x->Values().data(), xData);
  EXPECT_EQ(x->GetCount(), 50000);
  EXPECT_DOUBLE_EQ(x->GetMinValue(), 45000);
  EXPECT_DOUBLE_EQ(x->GetMaxValue(), 45000 + 49999.0 / 1440);
  EXPECT_NEAR(y->GetMaxValue(), 10, 1e-3);
  EXPECT_TRUE(x->DateTime());
  EXPECT_EQ(series.repaints, 1);         // the date-time switch asks for a repaint
  EXPECT_TRUE(series.notified.empty());  // nothing else is told

  // Appending after a bulk fill goes on at the end and grows the array by one step.
  x->AddChartValue(46000);
  EXPECT_EQ(x->GetCount(), 50001);
  EXPECT_EQ(x->Capacity(), 51000u);

  // A count larger than the array is caught before anything reads past it.
  y->SetCount(3);
  EXPECT_EQ(y->GetCount(), 3);
  y->Assign({1, 2, 3});
  y->SetCount(5);
  EXPECT_EQ(
      AssertionText([&] { y->GetCount(); }).rfind("ValueList Count (5) greater than array length (3).", 0),
      0u);
  EXPECT_THROW(y->GetMaxValue(), EAssertionFailed);
  EXPECT_THROW(y->Values(), EAssertionFailed);
  EXPECT_THROW(y->AddChartValue(1), EAssertionFailed);
  EXPECT_EQ(AssertionText([&] { y->SetCount(-1); }).rfind("ValueList Count must be greater than zero.", 0),
            0u);
  y->SetCount(0);
  EXPECT_EQ(y->GetCount(), 0);

  // A caller may hand over an array of its own directly, then set the count and mark the
  // statistics stale itself.
  y->RecalcStats();
  y->ValueArray() = {4, -1, 9, 0};
  y->SetCount(3);
  EXPECT_FALSE(y->ValuesChanged());
  y->SetValuesChanged(true);
  EXPECT_EQ(y->GetCount(), 3);
  EXPECT_EQ(y->GetMaxValue(), 9);
  EXPECT_EQ(y->GetMinValue(), -1);
  EXPECT_EQ(y->ValueArray().size(), 4u);
}

TEST(ValueList, AppenderFillsEveryListOfASeriesAlike) {
  FakeSeries series;
  auto* x = new TChartValueList(&series, "X");
  auto* y = new TChartValueList(&series, "Y");
  auto* z = new TChartValueList(&series, "Z");
  x->SetOrder(loAscending);
  for (auto* list : {x, y, z}) list->AddChartValue(list == x ? 1 : 10);
  for (auto* list : {x, y, z}) list->RecalcStats();
  const int saved = KivDefaultCapacity;
  KivDefaultCapacity = 4;
  {
    TValueAppender append(series.lists);
    EXPECT_EQ(append.Count(), 1);
    append.Reserve(2);
    ASSERT_GE(append.Room(), 2u);
    // A tight loop writes straight into the storage, then advances.
    for (int l = 0; l < 3; ++l) {
      append.Data(l)[1] = 2 + l;
      append.Data(l)[2] = 3 + l;
    }
    append.Advance(2);
    EXPECT_EQ(append.At(0, 2), 3);
    // Nothing is visible before the commit.
    EXPECT_EQ(x->GetCount(), 1);
    EXPECT_FALSE(y->ValuesChanged());
    // Points past the reserved room grow every list; a short point fills the rest with 0.
    for (int i = 0; i < 10; ++i) append.Push(std::vector<double>{4.0 + i, -1.0 * i, 7});
    append.Push(std::vector<double>{20});
    EXPECT_EQ(append.Count(), 14);
  }  // commits
  KivDefaultCapacity = saved;
  for (auto* list : {x, y, z}) {
    EXPECT_EQ(list->GetCount(), 14) << list->Name().toStdString();
    EXPECT_TRUE(list->ValuesChanged()) << list->Name().toStdString();
    EXPECT_GE(list->Capacity(), 14u);
  }
  EXPECT_EQ(Values(*x), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20}));
  EXPECT_EQ(y->GetMinValue(), -9);
  EXPECT_EQ(y->GetMaxValue(), 10);
  EXPECT_EQ(z->GetValue(1), 4);
  EXPECT_EQ(z->Last(), 0);
  EXPECT_TRUE(series.notified.empty());
  // Ordinary inserts go on behind the appended points.
  EXPECT_EQ(x->AddChartValue(25), 14);
}

TEST(ValueList, NotificationsToTheOwner) {
  FakeSeries series;
  auto* list = new TChartValueList(&series, "Y");
  for (double v : {1.0, 2.0, 3.0}) list->AddChartValue(v);
  EXPECT_TRUE(series.notified.empty());  // adding is announced by the series itself
  list->SetValue(2, 5);
  list->Exchange(1, 0);
  list->FillSequence();
  EXPECT_EQ(series.notified,
            (std::vector<std::pair<TValueEvent, int>>{{veModify, 2}, {veModify, 1}, {veModify, 0}}));

  list->SetDateTime(false);  // unchanged: no repaint
  list->SetDateTime(true);
  list->SetDateTime(true);
  EXPECT_EQ(series.repaints, 1);
  list->SetValueSource("Volts");
  list->SetValueSource("Volts");
  EXPECT_EQ(series.sourceChecks, 1);
}

TEST(ValueList, LocateScrollAndText) {
  TChartValueList list(nullptr, "Y");
  for (double v : {1.0, 2.0, 3.0, 2.0}) list.AddChartValue(v);
  EXPECT_EQ(list.Locate(2), 1);
  EXPECT_EQ(list.Locate(2, 2, 3), 3);
  EXPECT_EQ(list.Locate(2.0000001), -1);
  EXPECT_EQ(list.Locate(9), -1);
  list.Delete(3);
  list.RecalcStats();
  list.Scroll();
  EXPECT_EQ(Values(list), (std::vector<double>{2, 3, 1}));
  EXPECT_FALSE(list.ValuesChanged());  // the statistics stay valid
  TChartValueList empty(nullptr, "Y");
  empty.Scroll();
  EXPECT_EQ(empty.GetCount(), 0);

  ScopedFormatSettings pin(TFormatSettings::Invariant());
  list.SetValue(0, 0.1);
  list.SetValue(1, 1e20);
  list.SetValue(2, -2.5);
  EXPECT_EQ(list.ValueToString(0), "0.1");
  EXPECT_EQ(list.ValueToString(1), "1E20");
  EXPECT_EQ(list.ValueToString(2), "-2.5");
}

TEST(ValueList, SortMovesTheWholeSeries) {
  FakeSeries series;
  auto* x = new TChartValueList(&series, "X");
  auto* y = new TChartValueList(&series, "Y");
  std::mt19937 rng(7);
  for (int i = 0; i < 500; ++i) {
    const double v = static_cast<double>(rng() % 100);
    x->InsertChartValue(i, v);
    y->InsertChartValue(i, v * 10 + 1);  // y follows its x
  }
  x->Sort();  // loNone: nothing
  EXPECT_EQ(series.swaps, 0);
  for (TChartListOrder order : {loAscending, loDescending}) {
    x->SetOrder(order);
    x->Sort();
    for (int i = 0; i < 500; ++i) {
      ASSERT_EQ(y->GetValue(i), x->GetValue(i) * 10 + 1) << i;
      if (i > 0) {
        if (order == loAscending)
          ASSERT_LE(x->GetValue(i - 1), x->GetValue(i)) << i;
        else
          ASSERT_GE(x->GetValue(i - 1), x->GetValue(i)) << i;
      }
    }
  }
  EXPECT_GT(series.swaps, 0);
  EXPECT_EQ(x->CompareValueIndex(0, 499), -1);  // descending: the first sorts before
  x->SetOrder(loAscending);
  EXPECT_EQ(x->CompareValueIndex(0, 499), 1);
  EXPECT_EQ(x->CompareValueIndex(0, 0), 0);

  TChartValueList alone(nullptr, "Y");  // without a series the list sorts itself
  alone.SetOrder(loAscending);
  for (double v : {3.0, 1.0, 2.0}) alone.InsertChartValue(alone.GetCount(), v);
  alone.Sort();
  EXPECT_EQ(Values(alone), (std::vector<double>{1, 2, 3}));
}

TEST(ValueList, AssignCopiesSettingsOnly) {
  TChartValueList a(nullptr, "A"), b(nullptr, "B");
  a.SetOrder(loDescending);
  a.SetDateTime(true);
  a.SetValueSource("Time");
  a.AddChartValue(1);
  b.Assign(&a);
  EXPECT_EQ(b.Order(), loDescending);
  EXPECT_TRUE(b.DateTime());
  EXPECT_EQ(b.ValueSource(), "Time");
  EXPECT_EQ(b.Name(), "B");
  EXPECT_EQ(b.GetCount(), 0);
  TPersistent other;
  EXPECT_THROW(b.Assign(&other), EConvertError);
}

// Streams the four properties as a sub-object of a component, through the text form.
class TListHolder : public TComponent {
  KIV_CLASS(TListHolder, TComponent)
 public:
  explicit TListHolder(TComponent* owner) : TComponent(owner) { XValues.InitDateTime(true); }
  TChartValueList XValues{nullptr, "X"};
  TChartValueList* GetXValues() { return &XValues; }
};

std::string TextOf(TComponent* c) {
  TMemoryStream binary;
  WriteComponent(binary, c);
  binary.SetPosition(0);
  TMemoryStream text;
  ObjectBinaryToText(binary, text);
  return std::string(text.View());
}

void ReadText(const std::string& text, TComponent* into, const TReaderError& onError = {}) {
  TStringStream source(text);
  TMemoryStream binary;
  ObjectTextToBinary(source, binary);
  binary.SetPosition(0);
  ReadComponent(binary, into, onError);
}

TEST(ValueList, Streaming) {
  RegisterClass<TListHolder>();
  TListHolder holder(nullptr);
  holder.SetName("Holder");
  holder.XValues.SetOrder(loAscending);
  std::string text = TextOf(&holder);
  EXPECT_NE(text.find("XValues.Name = 'X'"), std::string::npos) << text;
  EXPECT_NE(text.find("XValues.Order = loAscending"), std::string::npos) << text;
  EXPECT_EQ(text.find("DateTime"), std::string::npos) << text;  // at its default (true here)
  holder.XValues.SetDateTime(false);
  holder.XValues.SetValueSource("Time");
  text = TextOf(&holder);
  EXPECT_NE(text.find("XValues.DateTime = False"), std::string::npos) << text;
  EXPECT_NE(text.find("XValues.ValueSource = 'Time'"), std::string::npos) << text;

  TListHolder back(nullptr);
  ReadText(text, &back);
  EXPECT_EQ(back.XValues.Order(), loAscending);
  EXPECT_FALSE(back.XValues.DateTime());
  EXPECT_EQ(back.XValues.ValueSource(), "Time");
  EXPECT_EQ(back.XValues.Name(), "X");
}

TEST(ValueList, ObsoleteMultiplierIsShownToTheUserAndIgnored) {
  RegisterClass<TListHolder>();
  std::vector<ui::TMessageBox> boxes;
  ui::TMessageBoxProc saved = ui::SetMessageBoxProc([&](const ui::TMessageBox& box) {
    boxes.push_back(box);
    return int(ui::mrOk);
  });
  sysutils::ScopeGuard restore([&] { ui::SetMessageBoxProc(saved); });
  struct Case {
    const char* multiplier;
    size_t boxes;
  };
  for (const Case& c : {Case{"1", 0}, Case{"2.5", 1}, Case{"3", 1}}) {
    boxes.clear();
    TListHolder holder(nullptr);
    ReadText(std::string("object H: TListHolder\n  XValues.Multiplier = ") + c.multiplier +
                 "\n  XValues.Order = loDescending\nend\n",
             &holder);
    EXPECT_EQ(holder.XValues.Order(), loDescending) << c.multiplier;  // the value is ignored, reading goes on
    ASSERT_EQ(boxes.size(), c.boxes) << c.multiplier;
    if (c.boxes == 0) continue;
    EXPECT_EQ(boxes[0].Type, ui::mtError);
    EXPECT_TRUE(boxes[0].WithoutOwner);
    EXPECT_EQ(boxes[0].Text,
              "Error: Multiplier property is obsolete.\rModify KivDefs.inc (enable Multiplier) and recompile.");
    EXPECT_EQ(TextOf(&holder).find("Multiplier"), std::string::npos);  // never written
  }
}

}  // namespace

KIV_PROPERTIES(TListHolder) {
  return {PropObject("XValues", &Self::GetXValues, nullptr)};
}
