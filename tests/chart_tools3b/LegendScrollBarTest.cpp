// The legend scroll bar: when it is drawn and the room it takes, its arrows, track and thumb
// through the chart's mouse dispatch, paging, auto-repeat, thumb pictures, its page, and a
// picture for a person to look at.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QSpinBox>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>

#include "ComponentText.h"
#include "CountingChart.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivFormat.h"
#include "KivLegendScrollBar.h"
#include "KivProcs.h"
#include "KivScrollBarEdit.h"
#include "QtTestEnv.h"
#include "TestPaths.h"
#include "ToolsChart.h"

namespace {
struct LegendBar : ::testing::Test {
  TToolsChart c{60};
  TLegendScrollBar* bar = nullptr;
  TChartLegend* Legend() const { return c.Chart->Legend(); }
  void SetUp() override {
    c.Chart->SetView3D(false);
    bar = c.Chart->Tools()->Add<TLegendScrollBar>();
    c.Paint();
  }
  static TPoint Middle(const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
  void Click(TPoint p) {
    c.Chart->MouseDown(mbLeft, 0, p.x, p.y);
    c.Chart->MouseUp(mbLeft, 0, p.x, p.y);
    c.Paint();
  }
  static void Tick(QTimer* timer) { QMetaObject::invokeMethod(timer, "timeout"); }
};
}  // namespace

TEST_F(LegendBar, DrawnBesideAVerticalLegendThatCannotShowEverything) {
  TRect r;
  ASSERT_TRUE(bar->ShouldDraw(r));
  EXPECT_FALSE(bar->Horizontal());
  EXPECT_EQ(r, Legend()->ShapeBounds);
  EXPECT_EQ(bar->TotalCount(), 60);
  EXPECT_EQ(bar->CurrentCount(), Legend()->LastValue() + 1);
  EXPECT_LT(bar->CurrentCount(), 60);
  EXPECT_EQ(bar->MainRect(), (TRect{r.Right - 19, r.Top, r.Right, r.Bottom}));
  EXPECT_EQ(bar->DecrementRect(), (TRect{r.Right - 19, r.Top, r.Right, r.Top + 18}));
  EXPECT_EQ(bar->IncrementRect(), (TRect{r.Right - 19, r.Bottom - 18, r.Right, r.Bottom}));
  // The proportional thumb at position 0 starts right after the decrement box.
  EXPECT_EQ(bar->ThumbRect().Top, r.Top + 18);
  const double ratio = double(r.Bottom - r.Top - 36) / 60;
  EXPECT_EQ(bar->ThumbRect().Bottom - bar->ThumbRect().Top,
            std::max<int>(std::nearbyint(bar->CurrentCount() * ratio), 4) + 1);
  // The decrement arrow is grey at position 0.
  const TPoint arrow = Middle(bar->DecrementRect());
  const QImage image = c.Paint();
  EXPECT_EQ(image.pixelColor(arrow.x, arrow.y + 1).rgb() & 0xFFFFFF, 0x808080u);
  const TPoint inc = Middle(bar->IncrementRect());
  EXPECT_NE(image.pixelColor(inc.x, inc.y - 1).rgb() & 0xFFFFFF, 0x808080u);
}

TEST_F(LegendBar, WhenNeededShowsNoBarAndTakesNoRoomWhileAllItemsFit) {
  c.Series->Clear();
  for (int i = 0; i < 3; ++i) c.Series->Add(i * 10);
  bar->SetActive(false);
  c.Paint();
  const TRect without = Legend()->ShapeBounds;
  bar->SetActive(true);
  c.Paint();
  EXPECT_EQ(Legend()->ShapeBounds.Right - Legend()->ShapeBounds.Left, without.Right - without.Left + 19);
  bar->SetDrawStyle(dsWhenNeeded);
  c.Paint();
  TRect r;
  EXPECT_FALSE(bar->ShouldDraw(r));
  EXPECT_EQ(Legend()->ShapeBounds, without);
}

TEST_F(LegendBar, ArrowsAndTrackMoveTheFirstShownItem) {
  const int last = bar->TotalCount() - bar->CurrentCount();
  std::vector<int> scrolled;
  bar->OnScrolled = [&](TComponent*) { scrolled.push_back(Legend()->FirstValue()); };
  Click(Middle(bar->DecrementRect()));  // at 0: nothing
  EXPECT_EQ(Legend()->FirstValue(), 0);
  EXPECT_TRUE(scrolled.empty());
  Click(Middle(bar->IncrementRect()));
  EXPECT_EQ(Legend()->FirstValue(), 1);
  // The track after the thumb: a quarter of the shown items.
  const int quarter = bar->CurrentCount() / 4;
  ASSERT_GT(quarter, 0);
  Click(TPoint{Middle(bar->MainRect()).x, bar->ThumbRect().Bottom + 3});
  EXPECT_EQ(Legend()->FirstValue(), 1 + quarter);
  Click(TPoint{Middle(bar->MainRect()).x, bar->ThumbRect().Top - 3});
  EXPECT_EQ(Legend()->FirstValue(), 1);
  EXPECT_EQ(scrolled, (std::vector<int>{1, 1 + quarter, 1}));
  // Never beyond the last position; there the increment arrow is grey.
  for (int i = 0; i < 80; ++i) bar->ApplyScroll(1, false);
  c.Paint();
  EXPECT_EQ(Legend()->FirstValue(), bar->TotalCount() - bar->CurrentCount());
  EXPECT_GE(Legend()->FirstValue(), last);
  const TPoint inc = Middle(bar->IncrementRect());
  EXPECT_EQ(c.Paint().pixelColor(inc.x, inc.y - 1).rgb() & 0xFFFFFF, 0x808080u);
  // The chart itself did not zoom on any of these clicks.
  EXPECT_FALSE(c.Chart->Zoom()->Active);
}

TEST_F(LegendBar, HoverOutlinesAnArrowThatCanStillMove) {
  const TPoint dec = Middle(bar->DecrementRect()), inc = Middle(bar->IncrementRect());
  c.Chart->MouseMove(0, dec.x, dec.y);  // at position 0 the decrement arrow cannot move
  EXPECT_FALSE(bar->DecrementOutlined());
  c.Chart->MouseMove(0, inc.x, inc.y);
  EXPECT_TRUE(bar->IncrementOutlined());
  c.Chart->MouseMove(0, inc.x, inc.y - 1);  // still over it: stays outlined
  EXPECT_TRUE(bar->IncrementOutlined());
  c.Chart->MouseMove(0, 5, 5);
  EXPECT_FALSE(bar->IncrementOutlined());
  bar->ApplyScroll(3, false);
  c.Paint();
  c.Chart->MouseMove(0, dec.x, dec.y);
  EXPECT_TRUE(bar->DecrementOutlined());
}

TEST_F(LegendBar, DraggingTheThumbScrollsByTheTrackRatio) {
  const TRect thumb = bar->ThumbRect();
  const TPoint p = Middle(thumb);
  const int track = bar->MainRect().Bottom - bar->MainRect().Top - 36;
  // A drag worth more than two items and a half: the fraction counts, it is not cut off.
  int step = (track + 59) / 60 * 2;
  while (60.0 * step / track - std::floor(60.0 * step / track) <= 0.5) ++step;
  const double items = 60.0 * step / track;
  c.Chart->MouseDown(mbLeft, 0, p.x, p.y);
  EXPECT_TRUE(bar->DraggingThumb());
  c.Chart->MouseMove(ssLeft, p.x, p.y + step);
  const int moved = Legend()->FirstValue();
  EXPECT_EQ(moved, int(std::floor(items)) + 1) << items << " items";
  c.Chart->MouseMove(ssLeft, p.x, p.y);
  EXPECT_LT(Legend()->FirstValue(), moved);
  c.Chart->MouseUp(mbLeft, 0, p.x, p.y);
  EXPECT_FALSE(bar->DraggingThumb());
}

TEST_F(LegendBar, AFractionalStepNearTheEndStopsAtTheLastPosition) {
  const int last = bar->TotalCount() - bar->CurrentCount();
  ASSERT_GT(last, 2);
  // A drag moves by fractions of an item; rounded, a step that ends short of the next item
  // past the last position must not land on it.
  for (const double step : {0.7, 1.4, 1.6, 1.9, 2.5}) {
    SCOPED_TRACE(step);
    bar->SetPosition(last - 1);
    c.Paint();
    ASSERT_EQ(bar->TotalCount() - bar->CurrentCount(), last);
    bar->ApplyScroll(step, false);
    c.Paint();
    EXPECT_EQ(Legend()->FirstValue(), last);
    EXPECT_EQ(bar->TotalCount() - bar->CurrentCount(), last);
  }
}

TEST_F(LegendBar, HoldingAnArrowRepeatsAfterTheDelayThenFaster) {
  const TPoint p = Middle(bar->IncrementRect());
  c.Chart->MouseDown(mbLeft, 0, p.x, p.y);
  EXPECT_EQ(Legend()->FirstValue(), 1);
  QTimer* timer = bar->RepeatTimer();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 250);
  Tick(timer);
  EXPECT_EQ(Legend()->FirstValue(), 2);
  EXPECT_EQ(timer->interval(), 50);
  Tick(timer);
  EXPECT_EQ(Legend()->FirstValue(), 3);
  c.Chart->MouseUp(mbLeft, 0, p.x, p.y);
  EXPECT_FALSE(timer->isActive());
  // Without auto-repeat the timer is not started.
  bar->SetAutoRepeat(false);
  c.Chart->MouseDown(mbLeft, 0, p.x, p.y);
  EXPECT_FALSE(timer->isActive());
  c.Chart->MouseUp(mbLeft, 0, p.x, p.y);
}

TEST_F(LegendBar, PagedChartScrollsPages) {
  c.Chart->SetMaxPointsPerPage(10);
  c.Paint();
  EXPECT_EQ(bar->TotalCount(), c.Chart->NumPages());
  EXPECT_EQ(bar->CurrentCount(), 1);
  EXPECT_EQ(bar->DeltaMain(), 1);
  Click(Middle(bar->IncrementRect()));
  EXPECT_EQ(c.Chart->Pages()->Current(), 2);
  Click(TPoint{Middle(bar->MainRect()).x, bar->ThumbRect().Bottom + 3});
  EXPECT_EQ(c.Chart->Pages()->Current(), 3);
  EXPECT_EQ(bar->GetPosition(), 2);
}

TEST_F(LegendBar, ThumbStylesLoadPicturesThatSizeTheThumbAndTheBar) {
  struct Case {
    TScrollThumbStyle style;
    int thumb, size;
  };
  for (const Case& k : {Case{stsThumb1, 17, 16}, Case{stsThumb2, 12, 12}, Case{stsThumb3, 29, 13},
                        Case{stsThumb4, 9, 10}}) {
    const QString name = QStringLiteral("KivThumb%1").arg(int(k.style));
    TBitmap resource;
    ASSERT_TRUE(KivLoadBitmap(&resource, name, QString())) << name.toStdString();
    bar->Thumb()->SetStyle(k.style);
    EXPECT_EQ(bar->ThumbSize(), k.thumb);
    EXPECT_EQ(bar->Size(), k.size);
    ASSERT_TRUE(bar->Thumb()->Image()->HasGraphic());
    EXPECT_EQ(bar->Thumb()->Image()->Graphic()->Image().convertToFormat(QImage::Format_RGB32),
              resource.Image().convertToFormat(QImage::Format_RGB32))
        << name.toStdString();
  }
  bar->Thumb()->SetStyle(stsCustom);
  EXPECT_FALSE(bar->Thumb()->Image()->HasGraphic());
  // A fixed thumb keeps its length.
  bar->Thumb()->SetStyle(stsThumb3);
  c.Paint();
  EXPECT_EQ(bar->ThumbRect().Bottom - bar->ThumbRect().Top, 29 + 1);
}

// The back colour and the draw style are written whatever they hold; the thumb's brush and
// length are written under their own names as well as inside the thumb, and a file that names
// the thumb's length inside the thumb only reads the same.
TEST_F(LegendBar, StreamsBackColourAndDrawStyleAlwaysAndTheThumbUnderBothNames) {
  bar->SetName("Bar1");
  const QStringList fresh = PropertyLines(bar);
  EXPECT_TRUE(fresh.contains("BackColor = clScrollBar")) << fresh.join('|').toStdString();
  EXPECT_TRUE(fresh.contains("DrawStyle = dsAlways")) << fresh.join('|').toStdString();
  EXPECT_TRUE(fresh.filter("ThumbSize").isEmpty()) << fresh.join('|').toStdString();

  bar->SetThumbSize(20);
  bar->ThumbBrush()->SetColor(clRed);
  bar->SetDrawStyle(dsWhenNeeded);
  const QString text = ComponentText(bar);
  const QStringList lines = PropertyLines(text);
  for (const char* line : {"ThumbSize = 20", "Thumb.Size = 20", "ThumbBrush.Color = clRed",
                           "Thumb.Brush.Color = clRed", "DrawStyle = dsWhenNeeded",
                           "BackColor = clScrollBar"})
    EXPECT_TRUE(lines.contains(line)) << line << "\n" << text.toStdString();
  TLegendScrollBar copy(nullptr);
  ReadComponentText(text, &copy);
  EXPECT_EQ(copy.ThumbSize(), 20);
  EXPECT_EQ(copy.ThumbBrush()->Color(), clRed);
  EXPECT_EQ(copy.DrawStyle(), dsWhenNeeded);

  // Lengths set after choosing a thumb picture come back as they were left.
  bar->Thumb()->SetStyle(stsThumb3);
  bar->SetThumbSize(5);
  bar->SetSize(22);
  TLegendScrollBar styled(nullptr);
  ReadComponentText(ComponentText(bar), &styled);
  EXPECT_EQ(styled.Thumb()->Style(), stsThumb3);
  EXPECT_TRUE(styled.Thumb()->Image()->HasGraphic());
  EXPECT_EQ(styled.ThumbSize(), 5);
  EXPECT_EQ(styled.Size(), 22);

  TLegendScrollBar old(nullptr);
  ReadComponentText("object Bar1: TLegendScrollBar\n  Thumb.Size = 25\n  Thumb.Brush.Color = clBlue\nend\n",
                    &old);
  EXPECT_EQ(old.ThumbSize(), 25);
  EXPECT_EQ(old.Thumb()->Size(), 25);
  EXPECT_EQ(old.ThumbBrush()->Color(), clBlue);
  EXPECT_EQ(old.BackColor(), clScrollBar);
  EXPECT_EQ(old.DrawStyle(), dsAlways);
}

// The look repaints at once; when the bar is drawn and how it repeats wait for the next paint.
TEST_F(LegendBar, OnlyTheLookSettingsRepaint) {
  struct Case {
    const char* name;
    std::function<void(TLegendScrollBar*)> set;
    bool repaints;
  } cases[] = {
      {"Bevel", [](TLegendScrollBar* b) { b->SetBevel(bvLowered); }, true},
      {"MinThumbSize", [](TLegendScrollBar* b) { b->SetMinThumbSize(b->MinThumbSize() + 3); }, true},
      {"Size", [](TLegendScrollBar* b) { b->SetSize(b->Size() + 5); }, true},
      {"Horizontal", [](TLegendScrollBar* b) { b->SetHorizontal(!b->Horizontal()); }, true},
      {"DrawStyle", [](TLegendScrollBar* b) { b->SetDrawStyle(dsWhenNeeded); }, false},
      {"AutoRepeat", [](TLegendScrollBar* b) { b->SetAutoRepeat(!b->AutoRepeat()); }, false},
      {"InitialDelay", [](TLegendScrollBar* b) { b->SetInitialDelay(b->InitialDelay() + 100); }, false},
  };
  for (const Case& k : cases) {
    TCountingChart chart(nullptr);
    auto* bar = chart.Tools()->Add<TLegendScrollBar>();
    chart.Invalidations = 0;
    k.set(bar);
    EXPECT_EQ(chart.Invalidations > 0, k.repaints) << k.name;
  }
}

TEST_F(LegendBar, PageIsFoundByNameAndEditsTheBar) {
  std::unique_ptr<QWidget> w(KivCreateFormByName(bar->GetEditorClass(), nullptr));
  auto* page = dynamic_cast<TScrollbarEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, bar);
  page->show();
  EXPECT_TRUE(page->CBAuto->isChecked());
  EXPECT_EQ(page->UDSize->value(), 18);
  EXPECT_EQ(page->UDDelay->value(), 250);
  EXPECT_EQ(page->ComboBox1->currentIndex(), 2);
  EXPECT_FALSE(page->BFilters->isEnabled());
  page->UDSize->setValue(22);
  EXPECT_EQ(bar->Size(), 22);
  page->UDDelay->setValue(400);
  EXPECT_EQ(bar->InitialDelay(), 400);
  page->CBAuto->click();
  EXPECT_FALSE(bar->AutoRepeat());
  page->CBStyle->setCurrentIndex(3);
  emit page->CBStyle->activated(3);
  EXPECT_EQ(bar->Thumb()->Style(), stsThumb3);
  EXPECT_EQ(page->UDThumbSize->value(), 29);
  EXPECT_EQ(page->UDSize->value(), 13);
  EXPECT_TRUE(page->BFilters->isEnabled());
  page->ComboBox1->setCurrentIndex(1);
  emit page->ComboBox1->activated(1);
  EXPECT_EQ(bar->Bevel(), bvLowered);
}

TEST_F(LegendBar, PicturesForAPerson) {
  const QString dir = QStringLiteral(OSTRILO_BINARY_DIR) + "/chart_tools3b_shots";
  QDir().mkpath(dir);
  bar->ApplyScroll(5, false);
  EXPECT_TRUE(c.Paint().save(dir + "/legend-scrollbar.png"));
  c.Chart->Legend()->SetAlignment(laBottom);
  bar->Thumb()->SetStyle(stsThumb1);
  EXPECT_TRUE(c.Paint().save(dir + "/legend-scrollbar-bottom.png"));
}
