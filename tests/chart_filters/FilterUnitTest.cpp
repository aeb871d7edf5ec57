// The filter registry, streaming of filter lists, the editor controls, the
// gradient hook, the filtered image control, and tiny pictures.
#include <gtest/gtest.h>

#include <set>

#include "Filer.h"
#include "FilterTestUtil.h"
#include "Streams.h"

namespace {
const char* const kRegistered[] = {
    "TInvertFilter",     "TGrayScaleFilter",       "TMosaicFilter", "TFlipFilter",      "TReverseFilter",
    "TBrightnessFilter", "TContrastFilter",        "TColorFilter",  "THueLumSatFilter", "TBlurFilter",
    "TSharpenFilter",    "TGammaCorrectionFilter", "TEmbossFilter", "TSoftenFilter",    "TCropFilter",
    "TResizeFilter",     "TRotateFilter",          "TMirrorFilter", "TTileFilter",      "TBevelFilter",
    "TZoomFilter"};

std::vector<std::string> RegisteredNames() {
  std::vector<std::string> out;
  if (FilterClasses)
    for (const TClassInfo* c : *FilterClasses) out.push_back(c->Name);
  return out;
}

QString AsText(TComponent* c) {
  TMemoryStream bin, text;
  WriteComponent(bin, c);
  bin.SetPosition(0);
  ObjectBinaryToText(bin, text);
  return QString::fromUtf8(reinterpret_cast<const char*>(text.Memory()), int(text.Size()));
}

// Records the controls a filter asks for.
class RecordingCreator : public IFormCreator {
 public:
  void AddScroll(const QString& name, int minimum, int maximum) override {
    calls.push_back(name.toStdString() + " " + std::to_string(minimum) + ".." + std::to_string(maximum));
  }
  std::vector<std::string> calls;
};
}  // namespace

TEST(Registry, AllFilterClassesInOrder) {
  EXPECT_EQ(RegisteredNames(), std::vector<std::string>(std::begin(kRegistered), std::end(kRegistered)));
  for (const char* name : kRegistered) {
    const TClassInfo* cls = GetClass(name);
    ASSERT_NE(cls, nullptr) << name;
    std::unique_ptr<TKivFilter> f = KivNewFilter(cls);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->ClassName(), name);
    EXPECT_EQ(std::string(f->FilterClassName()), name);
    EXPECT_EQ(f->NewSame()->ClassName(), name);
    // Those who ask the picture unit by name find them too.
    EXPECT_NE(KivCreateFilter(QString::fromLatin1(name)), nullptr) << name;
  }
  EXPECT_EQ(KivNewFilter(TFilterRegion::StaticClass()), nullptr);
}

TEST(Registry, RegisterTwiceAndUnregister) {
  KivRegisterFilters({TInvertFilter::StaticClass(), TZoomFilter::StaticClass()});
  EXPECT_EQ(RegisteredNames().size(), 21u);
  KivUnRegisterFilters({TTileFilter::StaticClass()});
  EXPECT_EQ(RegisteredNames().size(), 20u);
  EXPECT_EQ(GetClass("TTileFilter"), nullptr);
  KivRegisterFilters({TTileFilter::StaticClass()});
  EXPECT_EQ(RegisteredNames().back(), "TTileFilter");
  EXPECT_NE(GetClass("TTileFilter"), nullptr);
  // Back to the start-up order for the other tests.
  std::vector<const TClassInfo*> all = *FilterClasses;
  for (const TClassInfo* c : all) KivUnRegisterFilters({c});
  EXPECT_TRUE(FilterClasses->empty());
  for (const char* name : kRegistered)
    for (const TClassInfo* c : all)
      if (c->Name == std::string(name)) KivRegisterFilters({c});
  EXPECT_EQ(RegisteredNames(), std::vector<std::string>(std::begin(kRegistered), std::end(kRegistered)));
}

TEST(Registry, Descriptions) {
  KivSetConstants();
  const std::pair<std::unique_ptr<TKivFilter>, const char*> cases[] = {
      {std::make_unique<TInvertFilter>(), "Invert"},
      {std::make_unique<THueLumSatFilter>(), "Hue,Lum,Sat"},
      {std::make_unique<TSoftenFilter>(), "Antialias"},
      {std::make_unique<TGammaCorrectionFilter>(), "Gamma correction"},
      {std::make_unique<TGrayScaleFilter>(), "Gray scale"},
      {std::make_unique<TZoomFilter>(), "Zoom"},
  };
  for (const auto& [f, text] : cases) EXPECT_EQ(f->Description().toStdString(), text);
}

TEST(Editor, ScrollRanges) {
  struct Case {
    std::unique_ptr<TKivFilter> filter;
    std::vector<std::string> calls;
  };
  auto absolute = std::make_unique<TBrightnessFilter>();
  absolute->Percent = false;
  Case cases[] = {
      {std::make_unique<TBrightnessFilter>(), {"Amount -100..100"}},
      {std::move(absolute), {"Amount -255..255"}},
      {std::make_unique<TMosaicFilter>(), {"Amount 0..100"}},
      {std::make_unique<TGammaCorrectionFilter>(), {"Amount 0..100"}},
      {std::make_unique<TColorFilter>(), {"Red -255..255", "Green -255..255", "Blue -255..255"}},
      {std::make_unique<THueLumSatFilter>(),
       {"Hue -255..255", "Luminance -255..255", "Saturation -255..255"}},
      {std::make_unique<TBevelFilter>(), {"Bright 1..255", "Size 1..1000"}},
      {std::make_unique<TRotateFilter>(), {"Angle 0..360"}},
      {std::make_unique<TZoomFilter>(), {"Percent 0..100"}},
      {std::make_unique<TInvertFilter>(), {}},
  };
  for (Case& c : cases) {
    RecordingCreator creator;
    c.filter->CreateEditor(&creator, {});
    EXPECT_EQ(creator.calls, c.calls) << c.filter->ClassName();
  }
}

TEST(FilterStreaming, FilterItemsRoundTrip) {
  TImageFiltered image(nullptr);
  TFilterItems* list = image.Filters();
  auto* rotate = list->Add<TRotateFilter>();
  rotate->Angle = 30.5;
  rotate->BackColor = clRed;
  rotate->AutoSize = false;
  auto* gray = list->Add<TGrayScaleFilter>();
  gray->Method = gmEye2;
  gray->Enabled = false;
  auto* mosaic = list->Add<TMosaicFilter>();
  mosaic->GetRegion()->Left = 3;
  mosaic->GetRegion()->Height = 7;
  auto* mirror = list->Add<TMirrorFilter>();
  mirror->Direction = mdLeft;
  auto* crop = list->Add<TCropFilter>();
  crop->Width = 12;
  crop->Left = 2;
  crop->Smooth = true;

  const QString text = AsText(&image);
  EXPECT_TRUE(text.contains("FilterItems = <")) << text.toStdString();
  EXPECT_TRUE(text.contains("ItemClass = 'TRotateFilter'")) << text.toStdString();
  EXPECT_TRUE(text.contains("Direction = mdLeft")) << text.toStdString();
  EXPECT_TRUE(text.contains("Method = gmEye2")) << text.toStdString();
  EXPECT_FALSE(text.contains("Amount")) << "a default amount is not written";

  TMemoryStream bin;
  WriteComponent(bin, &image);
  bin.SetPosition(0);
  TImageFiltered back(nullptr);
  back.Filters()->Add<TInvertFilter>();  // replaced by what is read
  ReadComponent(bin, &back);
  TFilterItems* got = back.Filters();
  ASSERT_EQ(got->Count(), 5);
  auto* r = dynamic_cast<TRotateFilter*>(got->Items(0));
  ASSERT_NE(r, nullptr);
  EXPECT_DOUBLE_EQ(r->Angle, 30.5);
  EXPECT_EQ(r->BackColor, clRed);
  EXPECT_FALSE(r->AutoSize);
  auto* g = dynamic_cast<TGrayScaleFilter*>(got->Items(1));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Method, gmEye2);
  EXPECT_FALSE(g->Enabled);
  auto* m = dynamic_cast<TMosaicFilter*>(got->Items(2));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Amount, 8);
  ASSERT_NE(m->RegionIfAny(), nullptr);
  EXPECT_EQ(m->RegionIfAny()->Left, 3);
  EXPECT_EQ(m->RegionIfAny()->Height, 7);
  auto* mi = dynamic_cast<TMirrorFilter*>(got->Items(3));
  ASSERT_NE(mi, nullptr);
  EXPECT_EQ(mi->Direction, mdLeft);
  auto* c = dynamic_cast<TCropFilter*>(got->Items(4));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Width, 12);
  EXPECT_EQ(c->Left, 2);
  EXPECT_TRUE(c->Smooth);

  // An empty list is not written.
  TImageFiltered empty(nullptr);
  EXPECT_FALSE(AsText(&empty).contains("FilterItems"));
}

TEST(FilterStreaming, PictureListsAndAssignKeepSettings) {
  TKivPicture picture;
  auto* hls = picture.GetFilters()->Add<THueLumSatFilter>();
  hls->Saturation = -40;
  auto* tile = picture.GetFilters()->Add<TTileFilter>();
  tile->NumRows = 5;
  TKivPicture copy;
  copy.AssignPicture(&picture);
  ASSERT_EQ(copy.FiltersIfAny()->Count(), 2);
  EXPECT_EQ(dynamic_cast<THueLumSatFilter*>(copy.FiltersIfAny()->Items(0))->Saturation, -40);
  EXPECT_EQ(dynamic_cast<TTileFilter*>(copy.FiltersIfAny()->Items(1))->NumRows, 5);
}

TEST(GradientHook, RotatesByTheGradientAngle) {
  EXPECT_EQ(KivGradientRotate, &RotateGradientBitmap);
  TKivGradient gradient;
  gradient.SetAngle(90);
  TBitmap b = MakeBitmap(3, 2, [](int x, int y) { return Px{x * 10, y * 10, 0}; });
  KivGradientRotate(&gradient, &b);
  ASSERT_EQ(b.Width(), 2);
  ASSERT_EQ(b.Height(), 3);
  EXPECT_EQ(PixelAt(b, 1, 2), (Px{20, 0, 0}));
  // A top-to-bottom gradient drawn a quarter turn round runs across, its
  // top row turned to the right as the filter turns pixels.
  auto draw = [](int angle) {
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::black);
    TCanvas device(&img);
    TKivCanvas3D canvas;
    canvas.SetUseBuffer(false);
    canvas.SetCanvas(&device);
    TKivGradient g;
    g.SetVisible(true);
    g.SetStartColor(clRed);
    g.SetEndColor(clBlue);
    g.SetAngle(angle);
    g.Draw(&canvas, TRect{0, 0, 40, 40}, 0);
    canvas.EndPaint();
    return img;
  };
  const QImage upright = draw(0), turned = draw(90);
  const int top = upright.pixelColor(20, 1).red(), bottom = upright.pixelColor(20, 38).red();
  ASSERT_GT(std::abs(top - bottom), 150);
  EXPECT_NEAR(turned.pixelColor(38, 20).red(), top, 20);
  EXPECT_NEAR(turned.pixelColor(1, 20).red(), bottom, 20);
  EXPECT_NEAR(turned.pixelColor(20, 2).red(), turned.pixelColor(20, 37).red(), 10);
}

TEST(GrayScaleHelper, QualityAndInversion) {
  TBitmap b = RowBitmap({{30, 60, 91}});
  KivGrayScale(&b, false, 0);
  EXPECT_EQ(PixelAt(b, 0, 0), (Px{60, 60, 60}));
  TBitmap c = RowBitmap({{30, 60, 91}});
  KivGrayScale(&c, true, 1);
  EXPECT_EQ(PixelAt(c, 0, 0), (Px{201, 201, 201}));  // 255 - 54
}

TEST(TinyPictures, EveryFilterCopesWithEmptyAndSinglePixels) {
  // Filters whose defaults leave a single pixel as it is (a weak contrast,
  // and a bevel whose top and bottom rows are the same row, included).
  const std::set<std::string> keeps = {"TMosaicFilter",    "TFlipFilter", "TReverseFilter", "TColorFilter",
                                       "THueLumSatFilter", "TBlurFilter", "TSharpenFilter", "TEmbossFilter",
                                       "TSoftenFilter",    "TCropFilter", "TResizeFilter",  "TRotateFilter",
                                       "TMirrorFilter",    "TTileFilter", "TZoomFilter",    "TContrastFilter",
                                       "TBevelFilter"};
  for (const char* name : kRegistered) {
    std::unique_ptr<TKivFilter> f = KivNewFilter(GetClass(name));
    ASSERT_NE(f, nullptr);
    TBitmap empty;
    f->Apply(&empty);
    EXPECT_TRUE(empty.Empty()) << name;
    TBitmap one = RowBitmap({{12, 34, 56}});
    f->Apply(&one);
    const bool mirror = std::string(name) == "TMirrorFilter";
    EXPECT_EQ(one.Width(), 1) << name;
    EXPECT_EQ(one.Height(), mirror ? 2 : 1) << name;
    if (keeps.count(name)) {
      EXPECT_EQ(PixelAt(one, 0, 0), (Px{12, 34, 56})) << name;
    } else {
      EXPECT_NE(PixelAt(one, 0, 0), (Px{12, 34, 56})) << name;
    }
  }
}

TEST(ImageFiltered, FilteredBitmapAndPaint) {
  TImageFiltered image(nullptr);
  image.SetBounds(0, 0, 6, 4);
  EXPECT_EQ(image.Filtered(), nullptr);
  TGraphic g(MakeBitmap(3, 2, [](int, int) { return Px{10, 20, 30}; }).Image());
  image.Picture()->SetGraphic(&g);
  image.Filters()->Add<TInvertFilter>();
  image.Filters()->Add<TColorFilter>()->Enabled = false;
  std::unique_ptr<TBitmap> plain(image.Filtered());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Width(), 3);
  EXPECT_EQ(PixelAt(*plain, 2, 1), (Px{245, 235, 225}));
  image.SetStretch(true);
  std::unique_ptr<TBitmap> stretched(image.Filtered());
  EXPECT_EQ(stretched->Width(), 6);
  EXPECT_EQ(stretched->Height(), 4);
  EXPECT_NEAR(PixelAt(*stretched, 5, 3).r, 245, 1);
  image.Paint();
  const QImage& shown = image.ControlImage();
  EXPECT_NEAR(QColor(shown.pixel(5, 3)).red(), 245, 1);
}

// A filter class applied once to a picture, without a list of one's own: the same pixels as a
// list holding that one filter; a class that is no filter, or no picture, changes nothing.
TEST(ApplyTo, OneFilterOfAClassWithoutAList) {
  const auto pattern = [](int x, int y) { return Px{x * 40, y * 50, (x + y) % 2 ? 255 : 0}; };
  for (const TClassInfo* cls : {TSoftenFilter::StaticClass(), TReverseFilter::StaticClass(),
                                TInvertFilter::StaticClass()}) {
    SCOPED_TRACE(cls->Name);
    TBitmap once = MakeBitmap(6, 5, pattern);
    TKivFilter::ApplyTo(cls, &once);
    TBitmap listed = MakeBitmap(6, 5, pattern);
    TFilterItems list;
    list.Add(KivNewFilter(cls));
    list.ApplyTo(&listed);
    EXPECT_NE(Row(once, 2), Row(MakeBitmap(6, 5, pattern), 2));
    for (int y = 0; y < 5; ++y) EXPECT_EQ(Row(once, y), Row(listed, y)) << "row " << y;
  }
  TBitmap untouched = MakeBitmap(6, 5, pattern);
  TKivFilter::ApplyTo(TFilterRegion::StaticClass(), &untouched);
  TKivFilter::ApplyTo(nullptr, &untouched);
  for (int y = 0; y < 5; ++y) EXPECT_EQ(Row(untouched, y), Row(MakeBitmap(6, 5, pattern), y));
  TKivFilter::ApplyTo(TSoftenFilter::StaticClass(), nullptr);
}
