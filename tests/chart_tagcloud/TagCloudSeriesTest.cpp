// The tag cloud: tag sizes by value, the filter, the row layout, clicks, sorting and copying.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "KivStore.h"
#include "KivTagCloud.h"
#include "Streams.h"
#include "Numeric.h"
#include "RecordedChart.h"

namespace {
TTagCloudSeries* CloudOf(TRecordedChart& f, const std::vector<std::pair<const char*, double>>& tags) {
  auto* s = f.Add<TTagCloudSeries>("Cloud");
  for (const auto& [text, value] : tags) s->AddTag(QString::fromLatin1(text), value);
  return s;
}

bool Empty(const TRect& r) { return r.Left == 0 && r.Top == 0 && r.Right == 0 && r.Bottom == 0; }
}  // namespace

TEST(TagCloudSeries, FontSizeFollowsValue) {
  TRecordedChart f;
  TTagCloudSeries* s = CloudOf(f, {{"low", 0}, {"mid", 50}, {"high", 100}, {"quarter", 25}});
  EXPECT_EQ(s->Font()->Size(), 32);
  EXPECT_EQ(s->GetTagFontSize(0), 8);
  EXPECT_EQ(s->GetTagFontSize(1), 20);
  EXPECT_EQ(s->GetTagFontSize(2), 32);
  EXPECT_EQ(s->GetTagFontSize(3), 14);
  // Never below 1, and equal values take the full size instead of dividing by zero.
  s->Font()->SetSize(1);
  EXPECT_EQ(s->GetTagFontSize(0), 1);
  TRecordedChart g;
  TTagCloudSeries* same = CloudOf(g, {{"a", 7}, {"b", 7}});
  EXPECT_EQ(same->GetTagFontSize(0), 32);
  EXPECT_EQ(same->GetTagFontSize(1), 32);
  // Halves go to the even neighbour: 12 - Round(4.5) is 8, not 7.
  TRecordedChart h;
  TTagCloudSeries* twelve = CloudOf(h, {{"low", 0}, {"mid", 50}, {"high", 100}});
  twelve->Font()->SetSize(12);
  EXPECT_EQ(twelve->GetTagFontSize(0), 3);
  EXPECT_EQ(twelve->GetTagFontSize(1), 8);
  EXPECT_EQ(twelve->GetTagFontSize(2), 12);
}

TEST(TagCloudSeries, GapIsMeasuredWithEachTagsOwnFont) {
  TRecordedChart f(900, 300);
  TTagCloudSeries* s = CloudOf(f, {{"low", 0}, {"high", 100}, {"top", 100}});
  s->SetTagSeparation(100);  // five widths of "W"
  f.Draw();
  auto gapAt = [&](int size) {
    TCanvas3D* c = f.Chart->Canvas();
    c->AssignFont(s->Font());
    c->Font()->SetSize(size);
    return int(Round(c->TextWidth(QStringLiteral("W")) * 5.0));
  };
  ASSERT_NE(gapAt(8), gapAt(32));
  ASSERT_EQ(s->TagRect(2).Top, s->TagRect(1).Top) << "one row";
  // After the small tag the gap is the small font's, after a large one the large font's.
  EXPECT_EQ(s->TagRect(1).Left - s->TagRect(0).Right, gapAt(8));
  EXPECT_EQ(s->TagRect(2).Left - s->TagRect(1).Right, gapAt(32));
}

TEST(TagCloudSeries, DrawsLabelsAtTheirSizesInOneRow) {
  TRecordedChart f;
  TTagCloudSeries* s = CloudOf(f, {{"low", 0}, {"mid", 50}, {"high", 100}});
  s->Font()->SetSize(16);
  f.Draw();
  EXPECT_EQ(f.Texts(), (QStringList{"low", "mid", "high"}));
  const QStringList out = f.Lines("TextOut(");
  ASSERT_EQ(out.size(), 3);
  EXPECT_TRUE(out[0].contains(",size=4,")) << out[0].toStdString();
  EXPECT_TRUE(out[2].contains(",size=16,")) << out[2].toStdString();
  // One row, left to right with a gap, bottoms aligned; the centres are the rectangles'.
  const TRect plot = f.Chart->ChartRect();
  const TRect a = s->TagRect(0), b = s->TagRect(1), c = s->TagRect(2);
  EXPECT_EQ(a.Left, plot.Left);
  EXPECT_GT(b.Left, a.Right);
  EXPECT_GT(c.Left, b.Right);
  EXPECT_EQ(a.Bottom, c.Bottom);
  EXPECT_LE(c.Top, a.Top);
  EXPECT_EQ(s->CalcXPos(2), (c.Left + c.Right) / 2);
  EXPECT_EQ(s->CalcYPos(2), (c.Top + c.Bottom) / 2);
  EXPECT_EQ(s->CalcXPos(7), 0);
  EXPECT_EQ(s->Clicked(s->CalcXPos(1), s->CalcYPos(1)), 1);
  EXPECT_EQ(s->Clicked(plot.Right - 1, plot.Bottom - 1), -1);
  // A tag holds its left and top edges, not its right and bottom ones.
  struct Edge {
    int x, y, tag;
  };
  const int midY = (b.Top + b.Bottom) / 2, midX = (b.Left + b.Right) / 2;
  for (const Edge e : {Edge{b.Left, midY, 1}, Edge{midX, b.Top, 1}, Edge{b.Right - 1, midY, 1},
                       Edge{b.Right, midY, -1}, Edge{midX, b.Bottom, -1}})
    EXPECT_EQ(s->Clicked(e.x, e.y), e.tag) << e.x << "," << e.y;
}

TEST(TagCloudSeries, FilterIgnoresCaseAndHiddenTagsCannotBeClicked) {
  TRecordedChart f;
  TTagCloudSeries* s = CloudOf(f, {{"Banana", 1}, {"Apple", 2}, {"ANT", 3}, {"cherry", 4}, {"Anvil", 5}});
  f.Draw();
  const TRect apple = s->TagRect(1);
  ASSERT_FALSE(Empty(apple));
  s->SetFilter("an");
  f.Draw();
  EXPECT_EQ(f.Texts(), (QStringList{"Banana", "ANT", "Anvil"}));
  const std::vector<bool> shown{true, false, true, false, true};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s->ShouldDraw(i), shown[size_t(i)]) << i;
    EXPECT_EQ(Empty(s->TagRect(i)), !shown[size_t(i)]) << i;
  }
  // Where Apple stood before, ANT now starts; a point outside every shown tag hits nothing.
  EXPECT_EQ(s->Clicked(s->CalcXPos(2), s->CalcYPos(2)), 2);
  EXPECT_EQ(s->Clicked(s->TagRect(4).Right + 1, s->TagRect(4).Bottom - 1), -1);
  // A hidden tag's empty rectangle holds no pixel, not even its corner (0, 0); a shown tag
  // holds its left and top edges, not its right and bottom ones.
  EXPECT_EQ(s->Clicked(0, 0), -1);
  const TRect anvil = s->TagRect(4);
  EXPECT_EQ(s->Clicked(anvil.Right - 1, anvil.Top), 4);
  EXPECT_EQ(s->Clicked(anvil.Left, anvil.Bottom - 1), 4);
  EXPECT_EQ(s->Clicked(anvil.Right, anvil.Top), -1);
  EXPECT_EQ(s->Clicked(anvil.Left, anvil.Bottom), -1);
}

TEST(TagCloudSeries, RowsWrapAndStopAtThePlotBottom) {
  TRecordedChart f(300, 200);
  std::vector<std::pair<const char*, double>> tags{{"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 100},
                                                   {"x", 100}};
  for (int i = 0; i < 200; ++i) tags.push_back({"word", 100});
  TTagCloudSeries* s = CloudOf(f, tags);
  f.Draw();
  const TRect plot = f.Chart->ChartRect();
  const TRect wide = s->TagRect(0), next = s->TagRect(1);
  // The wide tag alone fills its row; the next starts the second row at the left.
  EXPECT_GT(wide.Right, plot.Right);
  EXPECT_EQ(next.Left, plot.Left);
  EXPECT_EQ(next.Top, wide.Bottom) << "equal sizes: the next row starts one row lower";
  // Rows stop once the next would start below the plot: the rest stay empty and undrawn.
  EXPECT_TRUE(Empty(s->TagRect(201)));
  int laid = 0;
  while (laid < s->Count() && !Empty(s->TagRect(laid))) ++laid;
  ASSERT_LT(laid, s->Count());
  for (int i = laid; i < s->Count(); ++i) EXPECT_TRUE(Empty(s->TagRect(i))) << i;
  EXPECT_LE(s->TagRect(laid - 1).Top, plot.Bottom);
  EXPECT_EQ(s->LastValueIndex, laid);
  EXPECT_EQ(f.Texts().size(), laid);
}

TEST(TagCloudSeries, SortOrdersByTextOrValueAndNoneLeavesAlone) {
  TRecordedChart f;
  TTagCloudSeries* s = CloudOf(f, {{"pear", 3}, {"apple", 1}, {"fig", 2}});
  s->Sort(toNone, loAscending);
  EXPECT_EQ(s->GetXLabel(0), "pear");
  s->Sort(toText, loAscending);
  EXPECT_EQ((QStringList{s->GetXLabel(0), s->GetXLabel(1), s->GetXLabel(2)}), (QStringList{"apple", "fig", "pear"}));
  s->Sort(toValue, loDescending);
  EXPECT_EQ((QStringList{s->GetXLabel(0), s->GetXLabel(1), s->GetXLabel(2)}), (QStringList{"pear", "fig", "apple"}));
  EXPECT_EQ(s->YValue(0), 3);
}

TEST(TagCloudSeries, DefaultsAssignAndFlatChart) {
  TRecordedChart f;
  f.Chart->SetView3D(true);
  TTagCloudSeries* s = CloudOf(f, {});
  EXPECT_EQ(s->Brush()->Style(), bsClear);
  EXPECT_FALSE(s->Pen()->Visible());
  EXPECT_EQ(s->EndColor(), OperaPalette[2]);
  EXPECT_EQ(s->TagSeparation(), 5);
  EXPECT_FALSE(s->UseAxis());
  s->GalleryChanged3D(true);
  EXPECT_FALSE(f.Chart->View3D());
  s->SetFilter("x");
  s->SetTagSeparation(9);
  s->Font()->SetSize(20);
  s->Gradient()->SetVisible(true);
  TTagCloudSeries copy(nullptr);
  copy.Assign(s);
  EXPECT_EQ(copy.Filter(), "x");
  EXPECT_EQ(copy.TagSeparation(), 9);
  EXPECT_EQ(copy.Font()->Size(), 20);
  EXPECT_TRUE(copy.Gradient()->Visible());
  EXPECT_EQ(s->GetEditorClass(), "TTagCloudEditor");
}

// The filter is a plain string of the chart file (one byte a character), as the other texts.
TEST(TagCloudSeries, FilterIsWrittenAsAPlainString) {
  TRecordedChart f;
  TTagCloudSeries* s = CloudOf(f, {});
  s->SetFilter("an");
  TMemoryStream m;
  SaveChartToStream(f.Chart, m, false, false);
  const QByteArray bytes(reinterpret_cast<const char*>(m.Memory()), int(m.Size()));
  const qsizetype at = bytes.indexOf("\x06" "Filter");
  ASSERT_GE(at, 0);
  EXPECT_EQ(int(bytes[at + 7]), 6) << "value kind";  // a plain string
  EXPECT_EQ(bytes.mid(at + 8, 3), QByteArray("\x02" "an"));
}

TEST(TagCloudSeries, RendersSampleCloud) {
  TRecordedChart f(500, 350, false);
  auto* s = f.Add<TTagCloudSeries>("Cloud");
  s->FillSampleValues(40);
  ASSERT_EQ(s->Count(), 40);
  for (int i = 1; i < s->Count(); ++i) EXPECT_LE(s->GetXLabel(i - 1), s->GetXLabel(i));
  const QImage image = RenderChart(f.Chart, "tagcloud_samples");
  // Coloured text reached the plot: some pixels are neither white nor grey.
  int coloured = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - c.green()) > 40 || std::abs(c.green() - c.blue()) > 40) ++coloured;
    }
  EXPECT_GT(coloured, 50);
}

// The handler sees each tag's font twice: while the row is measured the canvas takes Font again
// before each tag; while it is drawn only the size and colour are set, so what a handler changed
// stays on the canvas for the tags after it.
TEST(TagCloudSeries, DrawTagHandlerSeesTheFontOfEachPass) {
  TRecordedChart f;
  TTagCloudSeries* s = CloudOf(f, {{"low", 0}, {"mid", 50}, {"high", 100}});
  s->Font()->SetName("DejaVu Sans");
  s->Font()->SetSize(16);
  struct Seen {
    int index;
    std::string name;
    bool bold;
    int size;
    TColor color;
  };
  std::vector<Seen> seen;
  s->OnDrawTag = [&](TTagCloudSeries* sender, int index) {
    TFont* font = sender->ParentChart()->Canvas()->Font();
    seen.push_back({index, font->Name().toStdString(), bool(font->Style() & FontStyleBit(fsBold)), font->Size(), font->Color()});
    if (index == 0) font->SetName("DejaVu Serif");
    if (index == 2) font->SetStyle(FontStyleBit(fsBold));
  };
  f.Draw();
  ASSERT_EQ(f.Texts(), (QStringList{"low", "mid", "high"})) << "one row";
  const struct {
    int index;
    const char* name;
    bool bold;
    int size;
  } expected[] = {
      // Measuring: Font again for each tag, then its size.
      {0, "DejaVu Sans", false, 4},
      {1, "DejaVu Sans", false, 10},
      {2, "DejaVu Sans", false, 16},
      // Drawing: the bold of the last measured tag and the serif of tag 0 carry on.
      {0, "DejaVu Sans", true, 4},
      {1, "DejaVu Serif", true, 10},
      {2, "DejaVu Serif", true, 16},
  };
  ASSERT_EQ(seen.size(), std::size(expected));
  for (size_t k = 0; k < seen.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(seen[k].index, expected[k].index);
    EXPECT_EQ(seen[k].name, expected[k].name);
    EXPECT_EQ(seen[k].bold, expected[k].bold);
    EXPECT_EQ(seen[k].size, expected[k].size);
    if (k >= 3) {
      EXPECT_EQ(seen[k].color, s->GetValueColor(seen[k].index));
    }
  }
  // What was drawn is what the handler left: all three in bold serif.
  const QStringList out = f.Lines("TextOut(");
  ASSERT_EQ(out.size(), 3);
  for (const QString& line : out) EXPECT_TRUE(line.endsWith(",style=B,name=DejaVu Serif)")) << line.toStdString();
}
