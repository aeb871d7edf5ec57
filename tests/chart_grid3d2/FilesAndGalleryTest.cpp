// The four series in the 3D gallery, their thumbnails and sub-gallery variants, and their
// own properties through a chart file.
#include <gtest/gtest.h>

#include <memory>

#include "Graphics.h"
#include "Grid3D2TestEnv.h"
#include "KivColorGrid.h"
#include "KivIsoSurfa.h"
#include "KivProCo.h"
#include "KivStore.h"
#include "KivTower.h"
#include "KivVector3D.h"
#include "Streams.h"

namespace {
const TClassInfo* const kClasses[] = {TColorGridSeries::StaticClass(), TVector3DSeries::StaticClass(),
                                      TTowerSeries::StaticClass(), TIsoSurfaceSeries::StaticClass()};

template <class T>
T* Reloaded(TChartOnForm& f, std::unique_ptr<TCustomAxisPanel>& owner) {
  TMemoryStream stream;
  SaveChartToStream(f.Chart, stream, true, false);
  stream.Seek(0, soBeginning);
  TCustomAxisPanel* loaded = nullptr;
  LoadChartFromStream(loaded, stream);
  owner.reset(loaded);
  return loaded ? dynamic_cast<T*>(loaded->Series(0)) : nullptr;
}
}  // namespace

TEST(Grid3DGallery, RegisteredOnThe3DPage) {
  const std::pair<const TClassInfo*, QString> captions[] = {
      {TColorGridSeries::StaticClass(), "Color Grid"},
      {TVector3DSeries::StaticClass(), "Vector 3D"},
      {TTowerSeries::StaticClass(), "Tower"},
      {TIsoSurfaceSeries::StaticClass(), KivMsg_IsoSurfaceSeries},
  };
  for (const auto& [cls, caption] : captions) {
    const TKivSeriesType* t = KivSeriesTypes().Find(cls);
    ASSERT_NE(t, nullptr) << cls->Name;
    EXPECT_EQ(t->Tab(), KivMsg_Gallery3D);
    EXPECT_EQ(t->SampleSeriesCount, 1);
    EXPECT_EQ(t->Caption(), caption);
  }
}

TEST(Grid3DGallery, ThumbnailsAndVariantsDraw) {
  for (const TClassInfo* cls : kClasses) {
    const int variants = [&] {
      TChartOnForm f;
      std::unique_ptr<TChartSeries> s(static_cast<TChartSeries*>(cls->NewComponent(f.Chart)));
      return int(s->CreateSubGallery().size());
    }();
    for (int variant = 0; variant < variants; ++variant)
      for (bool is3D : {false, true}) {
        TChartOnForm f(160, 120);
        auto* s = static_cast<TChartSeries*>(cls->NewComponent(f.Chart));
        f.Chart->AddSeries(s);
        s->PrepareForGallery(true);
        s->GalleryChanged3D(is3D);
        if (s->Count() == 0) s->AddSampleValues(20);
        s->SetSubGallery(variant);
        const QImage image = f.Render();
        EXPECT_FALSE(image.isNull()) << cls->Name << " " << variant;
        EXPECT_GT(s->Count(), 0) << cls->Name;
      }
  }
}

TEST(Grid3DFiles, OwnPropertiesTravelInChartFiles) {
  std::unique_ptr<TCustomAxisPanel> owner;
  {
    TChartOnForm f;
    f.Chart->SetName("Chart1");
    auto* s = f.Add<TColorGridSeries>("Grid");
    FillGrid(s, 3, 2);
    s->SetCenteredPoints(true);
    s->SetDrawPlane3D(cpX);
    s->SetDrawPosition(-12);
    s->Frame()->SetVisible(true);
    s->SetSmoothBitmap(true);
    s->SetTransparency(35);
    s->SetXGridEvery(2);
    s->SetZGridEvery(3);
    auto* back = Reloaded<TColorGridSeries>(f, owner);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->CenteredPoints());
    EXPECT_EQ(back->DrawPlane3D(), cpX);
    EXPECT_EQ(back->DrawPosition(), -12);
    EXPECT_TRUE(back->Frame()->Visible());
    EXPECT_TRUE(back->SmoothBitmap());
    EXPECT_EQ(back->Transparency(), 35);
    EXPECT_EQ(back->XGridEvery(), 2);
    EXPECT_EQ(back->ZGridEvery(), 3);
    EXPECT_EQ(GridPoints(back), GridPoints(s));
  }
  {
    TChartOnForm f;
    f.Chart->SetName("Chart1");
    auto* s = f.Add<TVector3DSeries>("Vectors");
    s->AddVector(1, 2, 3, 4, 5, 6);
    s->AddVector(-1, 0, 1, 7, 8, 9);
    s->SetArrowWidth(11);
    s->SetArrowHeight(6);
    s->StartArrow()->SetVisible(true);
    s->EndArrow()->SetColor(clRed);
    auto* back = Reloaded<TVector3DSeries>(f, owner);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Count(), 2);
    EXPECT_EQ(back->EndXValues()->GetValue(1), 7);
    EXPECT_EQ(back->EndYValues()->GetValue(1), 8);
    EXPECT_EQ(back->EndZValues()->GetValue(1), 9);
    EXPECT_EQ(back->ArrowWidth(), 11);
    EXPECT_EQ(back->ArrowHeight(), 6);
    EXPECT_TRUE(back->StartArrow()->Visible());
    EXPECT_EQ(back->StartArrow()->Color(), clDefault);
    EXPECT_EQ(back->EndArrow()->Color(), clRed);
  }
  {
    TChartOnForm f;
    f.Chart->SetName("Chart1");
    auto* s = f.Add<TTowerSeries>("Towers");
    FillGrid(s, 2, 2);
    s->SetTowerStyle(tsSlantCube);
    s->SetDark3D(false);
    s->SetOrigin(12.5);
    s->SetUseOrigin(true);
    s->SetPercentDepth(70);
    s->SetPercentWidth(40);
    s->SetTransparency(20);
    auto* back = Reloaded<TTowerSeries>(f, owner);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->TowerStyle(), tsSlantCube);
    EXPECT_FALSE(back->Dark3D());
    EXPECT_EQ(back->Origin(), 12.5);
    EXPECT_TRUE(back->UseOrigin());
    EXPECT_EQ(back->PercentDepth(), 70);
    EXPECT_EQ(back->PercentWidth(), 40);
    EXPECT_EQ(back->Transparency(), 20);
  }
  {
    TChartOnForm f;
    f.Chart->SetName("Chart1");
    auto* s = f.Add<TIsoSurfaceSeries>("Iso");
    FillGrid(s, 3, 3);
    s->Pen()->SetVisible(true);
    s->BandPen()->SetColor(clRed);
    s->Sides()->SetLevels(false);
    s->Sides()->Pen()->SetVisible(true);
    s->SideBrush()->SetStyle(bsSolid);
    s->SetUseYPosition(true);
    s->SetYPosition(4.25);
    auto* back = Reloaded<TIsoSurfaceSeries>(f, owner);
    ASSERT_NE(back, nullptr);
    // A loaded series keeps the pen the file says.
    EXPECT_TRUE(back->Pen()->Visible());
    EXPECT_EQ(back->BandPen()->Color(), clRed);
    EXPECT_FALSE(back->Sides()->Levels());
    EXPECT_TRUE(back->Sides()->Pen()->Visible());
    EXPECT_EQ(back->SideBrush()->Style(), bsSolid);
    EXPECT_TRUE(back->UseYPosition());
    EXPECT_EQ(back->YPosition(), 4.25);
    EXPECT_FALSE(back->UseColorRange());
    EXPECT_TRUE(back->UsePalette());
  }
}
