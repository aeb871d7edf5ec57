// The gallery entries of the calendar, box plot, funnel, pyramid, volume pipe and gauge series,
// that chart files can name them, and the Russian captions their pages add.
#include <gtest/gtest.h>

#include <vector>

#include "KivBoxPlot.h"
#include "KivCalendar.h"
#include "KivFunnel.h"
#include "KivGauges.h"
#include "KivProCo.h"
#include "KivPyramid.h"
#include "KivVolumePipe.h"
#include "Kivrussian.h"
#include "Kivtranslate.h"
#include "RecordedChart.h"
#include "ScopeGuard.h"

TEST(Misc1Gallery, EachClassIsOfferedOnItsPage) {
  struct Case {
    const TClassInfo* Class;
    const TKivMsgId* Caption;
    const char* Page;
    int Count;
  };
  const std::vector<Case> cases{
      {TCalendarSeries::StaticClass(), &KivMsg_CalendarSeries, "Other", 1},
      {TBoxSeries::StaticClass(), &KivMsg_GalleryBoxPlot, "Stats", 2},
      {THorizBoxSeries::StaticClass(), &KivMsg_GalleryHorizBoxPlot, "Stats", 2},
      {TFunnelSeries::StaticClass(), &KivMsg_FunnelSeries, "Stats", 1},
      {TPyramidSeries::StaticClass(), &KivMsg_GalleryPyramid, "Extended", 2},
      {TVolumePipeSeries::StaticClass(), &KivMsg_GalleryVolumePipe, "Stats", 1},
      {TGaugeSeries::StaticClass(), &KivMsg_GalleryGauge, "Gauges", 1},
  };
  for (const Case& c : cases) {
    const TKivSeriesType* t = KivSeriesTypes().Find(c.Class);
    ASSERT_NE(t, nullptr) << c.Class->Name;
    EXPECT_EQ(t->Caption(), QString(*c.Caption));
    EXPECT_EQ(t->Tab(), c.Page);
    EXPECT_EQ(t->SampleSeriesCount, c.Count) << c.Class->Name;
    EXPECT_EQ(FindClass(c.Class->Name), c.Class) << c.Class->Name;
  }
  EXPECT_EQ(QString(KivMsg_CalendarSeries), "Calendar");
  EXPECT_EQ(QString(KivMsg_FunnelSeries), "Funnel");
}

// The Russian language list has no words for these pages' captions: they stay as they are.
TEST(Misc1Gallery, PageCaptionsInRussian) {
  KivSetRussian();
  auto english = sysutils::ScopeGuard([] { KivSetEnglish(); });
  EXPECT_EQ(KivTranslateText("Show Ne&xt Button"), "Show Ne&xt Button");
  EXPECT_EQ(KivTranslateText("Cone percent:"), "Cone percent:");
  EXPECT_EQ(KivTranslateText("Full Repaint"), "Full Repaint");
}

TEST(Misc1Gallery, ThumbnailsDraw) {
  // What the gallery does with each class: sample values, the thumbnail look, a drawing.
  const TClassInfo* classes[] = {TCalendarSeries::StaticClass(), TBoxSeries::StaticClass(),
                                 THorizBoxSeries::StaticClass(), TFunnelSeries::StaticClass(),
                                 TPyramidSeries::StaticClass(),  TVolumePipeSeries::StaticClass(),
                                 TGaugeSeries::StaticClass()};
  for (const TClassInfo* cls : classes) {
    TRecordedChart f(120, 90);
    const TKivSeriesType* t = KivSeriesTypes().Find(cls);
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < t->SampleSeriesCount; ++i) {
      auto* s = static_cast<TChartSeries*>(cls->NewComponent(f.Chart));
      f.Chart->AddSeries(s);
      s->FillSampleValues(s->NumSampleValues());
      s->PrepareForGallery(true);
      EXPECT_GT(s->Count(), 0) << cls->Name;
    }
    f.Draw();
    EXPECT_GT(f.Canvas->Log.size(), 0) << cls->Name;
  }
}
