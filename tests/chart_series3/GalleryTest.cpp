// The gallery entries of the picture, 3D point and Smith series, what their thumbnails look
// like, and that chart files can name them.
#include <gtest/gtest.h>

#include <vector>

#include "ImaPoint.h"
#include "ImageBar.h"
#include "KivPoin3.h"
#include "KivSmith.h"
#include "RecordedChart.h"

TEST(Series3Gallery, EachClassIsOfferedOnItsPage) {
  struct Case {
    const TClassInfo* Class;
    const char* Caption;
    const char* Page;
    int Count;
  };
  const std::vector<Case> cases{
      {TImageBarSeries::StaticClass(), "ImageBar", "Other", 1},
      {TImagePointSeries::StaticClass(), "ImagePoint", "Other", 1},
      {TDeltaPointSeries::StaticClass(), "DeltaPoint", "Other", 1},
      {TPoint3DSeries::StaticClass(), "Point 3D", "3D", 1},
      {TBubble3DSeries::StaticClass(), "Bubble 3D", "3D", 1},
      {TSmithSeries::StaticClass(), "Smith", "Extended", 2},
  };
  for (const Case& c : cases) {
    const TKivSeriesType* t = KivSeriesTypes().Find(c.Class);
    ASSERT_NE(t, nullptr) << c.Caption;
    EXPECT_EQ(t->Caption(), c.Caption);
    EXPECT_EQ(t->Tab(), c.Page);
    EXPECT_EQ(t->SampleSeriesCount, c.Count) << c.Caption;
    // Chart files name them.
    EXPECT_EQ(FindClass(c.Class->Name), c.Class) << c.Caption;
  }
}

TEST(Series3Gallery, ThumbnailLooks) {
  {
    TRecordedChart f;
    f.Chart->SetView3D(true);
    f.Chart->View3DOptions()->SetOrthogonal(false);
    auto* s = f.Add<TImageBarSeries>("Bars");
    s->PrepareForGallery(true);
    EXPECT_EQ(s->Count(), 2);
    EXPECT_TRUE(f.Chart->View3DOptions()->Orthogonal());
  }
  for (bool delta : {false, true}) {
    TRecordedChart f;
    f.Chart->View3DOptions()->SetOrthogonal(false);
    TCustomImagePointSeries* s = delta ? static_cast<TCustomImagePointSeries*>(f.Add<TDeltaPointSeries>("D"))
                                       : f.Add<TImagePointSeries>("P");
    s->PrepareForGallery(true);
    EXPECT_TRUE(f.Chart->View3DOptions()->Orthogonal());
  }
  {
    TRecordedChart f;
    auto* s = f.Add<TPoint3DSeries>("Points");
    s->PrepareForGallery(true);
    EXPECT_EQ(s->LinePen()->Color(), TColor(0x800000));
    EXPECT_EQ(f.Chart->View3DOptions()->Zoom(), 60);
    auto* b = f.Add<TBubble3DSeries>("Bubbles");
    b->PrepareForGallery(true);
    EXPECT_TRUE(b->Pointer()->Gradient()->Visible());
    // The bubbles leave the axes as they are.
    EXPECT_EQ(f.Chart->BottomAxis()->MinimumOffset(), 0);
    EXPECT_EQ(f.Chart->BottomAxis()->MaximumOffset(), 0);
  }
  {
    TRecordedChart f;
    auto* s = f.Add<TSmithSeries>("Smith");
    s->PrepareForGallery(true);
    EXPECT_EQ(f.Chart->Chart3DPercent(), 5);
    EXPECT_FALSE(f.Chart->RightAxis()->Labels());
    EXPECT_FALSE(f.Chart->TopAxis()->Labels());
    EXPECT_TRUE(f.Chart->LeftAxis()->Labels());
    EXPECT_FALSE(f.Chart->View3DOptions()->Orthogonal());
    EXPECT_EQ(f.Chart->View3DOptions()->Elevation(), 360);
    EXPECT_EQ(f.Chart->View3DOptions()->Zoom(), 90);
  }
}
