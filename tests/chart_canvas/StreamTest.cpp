// The formatting objects in the component stream: defaults are not
// written, changes are, and what is read back equals what was written.
#include <gtest/gtest.h>

#include "CanvasTestUtil.h"
#include "ComponentText.h"

namespace {
class TFormatHolder : public TComponent {
  KIV_CLASS(TFormatHolder, TComponent)

 public:
  explicit TFormatHolder(TComponent* owner) : TComponent(owner) {}
  TChartPen* GetPen() { return &pen; }
  TChartHiddenPen* GetHidden() { return &hidden; }
  TDottedGrayPen* GetDotted() { return &dotted; }
  TWhitePen* GetWhite() { return &white; }
  TChartBrush* GetBrush() { return &brush; }
  TKivFont* GetFont() { return &font; }
  TKivGradient* GetGradient() { return &gradient; }
  TKivShadow* GetShadow() { return &shadow; }
  TView3DOptions* GetView() { return &view; }
  TKivPicture* GetPicture() { return &picture; }
  TFloatXYZ* GetPoint() { return &point; }

  TChartPen pen;
  TChartHiddenPen hidden;
  TDottedGrayPen dotted;
  TWhitePen white;
  TChartBrush brush;
  TKivFont font;
  TKivGradient gradient;
  TKivShadow shadow;
  TView3DOptions view;
  TKivPicture picture;
  TFloatXYZ point;
};

KIV_PROPERTIES(TFormatHolder) {
  return {
      PropObject("Pen", &Self::GetPen, nullptr),           PropObject("Hidden", &Self::GetHidden, nullptr),
      PropObject("Dotted", &Self::GetDotted, nullptr),     PropObject("White", &Self::GetWhite, nullptr),
      PropObject("Brush", &Self::GetBrush, nullptr),       PropObject("Font", &Self::GetFont, nullptr),
      PropObject("Gradient", &Self::GetGradient, nullptr), PropObject("Shadow", &Self::GetShadow, nullptr),
      PropObject("View", &Self::GetView, nullptr),         PropObject("Picture", &Self::GetPicture, nullptr),
      PropObject("Point", &Self::GetPoint, nullptr),
  };
}

std::unique_ptr<TFormatHolder> RoundTrip(TFormatHolder* h) {
  TMemoryStream bin;
  WriteComponent(bin, h);
  bin.SetPosition(0);
  auto back = std::make_unique<TFormatHolder>(nullptr);
  ReadComponent(bin, back.get());
  return back;
}
}  // namespace

TEST(Streaming, DefaultsWriteNothing) {
  KivSetConstants();
  TFormatHolder h(nullptr);
  h.point.SetX(0);
  const QStringList lines = PropertyLines(ComponentText(&h));
  // Only the white pen's visibility (always written) and the float point,
  // which has no defaults.
  EXPECT_EQ(lines, (QStringList{"White.Visible = True", "Point.X = 0.000000000000000000",
                                "Point.Y = 0.000000000000000000", "Point.Z = 0.000000000000000000"}));
}

TEST(Streaming, ChangesAreWrittenAndReadBack) {
  KivSetConstants();
  TFormatHolder h(nullptr);
  h.pen.Hide();
  h.pen.SetWidth(3);
  h.pen.SetEndStyle(esFlat);
  h.hidden.Show();
  h.dotted.SetColor(clRed);
  h.brush.SetColor(clBlue);
  h.brush.SetStyle(bsCross);
  h.brush.SetBackColor(clYellow);
  h.font.SetSize(12);
  h.font.SetName("DejaVu Sans");
  h.font.SetStyle(FontStyleBit(fsBold) | FontStyleBit(fsItalic));
  h.font.GetShadow()->SetHorizSize(2);
  h.gradient.SetVisible(true);
  h.gradient.SetMidColor(clRed);
  h.gradient.SetDirection(gdRadial);
  h.gradient.GetSub()->SetTransparency(20);
  h.shadow.SetColor(clBlack);
  h.shadow.SetSize(-4);
  h.view.SetElevation(329.6);
  h.view.SetOrthogonal(false);
  h.view.SetZoom(150);
  const QStringList lines = PropertyLines(ComponentText(&h));
  for (const char* want : {"Pen.EndStyle = esFlat",
                           "Pen.Visible = False",
                           "Pen.Width = 3",
                           "Hidden.Visible = True",
                           "Dotted.Color = clRed",
                           "White.Visible = True",
                           "Brush.Color = clBlue",
                           "Brush.Style = bsCross",
                           "Brush.BackColor = clYellow",
                           "Font.Height = -16",
                           "Font.Name = 'DejaVu Sans'",
                           "Font.Style = [fsBold, fsItalic]",
                           "Font.Shadow.HorizSize = 2",
                           "Gradient.Direction = gdRadial",
                           "Gradient.MidColor = clRed",
                           "Gradient.SubGradient.Transparency = 20",
                           "Gradient.Visible = True",
                           "Shadow.Color = clBlack",
                           "Shadow.HorizSize = -4",
                           "Shadow.VertSize = -4",
                           "View.Elevation = 330",
                           "View.Orthogonal = False",
                           "View.Zoom = 150"})
    EXPECT_TRUE(lines.contains(want)) << want << "\n" << lines.join("\n").toStdString();
  // Nothing else of the pens: the white pen's visibility is always written.
  EXPECT_FALSE(lines.join("|").contains("Pen.Color"));
  EXPECT_FALSE(lines.join("|").contains("Font.Size"));
  EXPECT_FALSE(lines.join("|").contains("Dotted.Style"));

  auto back = RoundTrip(&h);
  EXPECT_FALSE(back->pen.Visible());
  EXPECT_EQ(back->pen.EndStyle(), esFlat);
  EXPECT_TRUE(back->hidden.Visible());
  EXPECT_EQ(back->brush.BackColor(), clYellow);
  EXPECT_EQ(back->font.Size(), 12);
  EXPECT_EQ(back->font.Name(), "DejaVu Sans");
  ASSERT_NE(back->font.ShadowIfAny(), nullptr);
  EXPECT_EQ(back->font.ShadowIfAny()->HorizSize(), 2);
  EXPECT_EQ(back->gradient.GetMidColor(), clRed);
  EXPECT_EQ(back->view.Elevation(), 330);
  EXPECT_EQ(ComponentText(back.get()), ComponentText(&h));
}

TEST(Streaming, PictureDataAndFilters) {
  TFormatHolder h(nullptr);
  QImage img(6, 4, QImage::Format_RGB32);
  img.fill(QColor(10, 200, 30));
  TGraphic g(img);
  h.picture.SetGraphic(&g);
  auto* blur = h.picture.GetFilters()->Add<TBlurFilter>();
  blur->Steps = 3;
  blur->GetRegion()->Left = 2;
  auto* second = h.picture.GetFilters()->Add<TBlurFilter>();
  second->Enabled = false;
  const QString text = ComponentText(&h);
  EXPECT_TRUE(text.contains("Picture.Data = {")) << text.toStdString();
  EXPECT_TRUE(text.contains("Picture.FilterItems = <")) << text.toStdString();
  EXPECT_TRUE(text.contains("ItemClass = 'TBlurFilter'")) << text.toStdString();
  // The list is published for editors, but only the custom property carries it.
  const TPropInfo* filters = GetPropInfo(&h.picture, "Filters");
  ASSERT_NE(filters, nullptr);
  EXPECT_EQ(filters->GetObj(&h.picture), h.picture.FiltersIfAny());
  EXPECT_FALSE(filters->IsStored(&h.picture));
  EXPECT_FALSE(text.contains("Picture.Filters ")) << text.toStdString();
  auto back = RoundTrip(&h);
  ASSERT_TRUE(back->picture.HasGraphic());
  EXPECT_EQ(back->picture.Graphic()->Image().pixelColor(3, 2), QColor(10, 200, 30));
  ASSERT_NE(back->picture.FiltersIfAny(), nullptr);
  ASSERT_EQ(back->picture.FiltersIfAny()->Count(), 2);
  auto* b0 = dynamic_cast<TBlurFilter*>(back->picture.FiltersIfAny()->Items(0));
  ASSERT_NE(b0, nullptr);
  EXPECT_EQ(b0->Steps, 3);
  EXPECT_EQ(b0->RegionIfAny()->Left, 2);
  EXPECT_FALSE(back->picture.FiltersIfAny()->Items(1)->Enabled);
  // An empty list writes nothing.
  TFormatHolder e(nullptr);
  e.picture.GetFilters();
  EXPECT_FALSE(ComponentText(&e).contains("FilterItems"));
}

TEST(Streaming, UnknownFilterClassFailsTheLoad) {
  TFormatHolder h(nullptr);
  h.picture.GetFilters()->Add<TBlurFilter>();
  QString text = ComponentText(&h);
  text.replace("TBlurFilter", "TNoSuchFilter");
  TFormatHolder back(nullptr);
  EXPECT_THROW(ReadComponentText(text, &back), EClassNotFound);
}
