// The graphics objects on their own, without the chart library: font size and height, and
// pens, brushes, fonts and pictures in the class registry and the component stream.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "ComponentText.h"
#include "Graphics.h"
#include "GraphicsUnit.h"

namespace {
class TGraphicsHolder : public TComponent {
  KIV_CLASS(TGraphicsHolder, TComponent)

 public:
  explicit TGraphicsHolder(TComponent* owner) : TComponent(owner) {}
  TPen* GetPen() { return &pen; }
  TBrush* GetBrush() { return &brush; }
  TFont* GetFont() { return &font; }
  TPicture* GetPicture() { return &picture; }

  TPen pen;
  TBrush brush;
  TFont font;
  TPicture picture;
};

KIV_PROPERTIES(TGraphicsHolder) {
  return {
      PropObject("Pen", &Self::GetPen, nullptr),
      PropObject("Brush", &Self::GetBrush, nullptr),
      PropObject("Font", &Self::GetFont, nullptr),
      PropObject("Picture", &Self::GetPicture, nullptr),
  };
}
}  // namespace

TEST(Graphics, FontSizeAndHeightConvertAt96DpiRoundingHalvesAwayFromZero) {
  // Size = -Height * 72 / 96 and Height = -Size * 96 / 72, halves away from zero.
  const struct {
    int height, size;
  } fromHeight[] = {{-11, 8}, {-10, 8}, {-14, 11}, {-6, 5}, {-16, 12}, {0, 0}, {14, -11}};
  for (const auto& c : fromHeight) {
    TFont f;
    f.SetHeight(c.height);
    EXPECT_EQ(f.Size(), c.size) << "height " << c.height;
  }
  const struct {
    int size, height;
  } fromSize[] = {{8, -11}, {9, -12}, {10, -13}, {12, -16}, {3, -4}, {-9, 12}};
  for (const auto& c : fromSize) {
    TFont f;
    f.SetSize(c.size);
    EXPECT_EQ(f.Height(), c.height) << "size " << c.size;
  }
}

TEST(Graphics, ObjectsStreamByTheirPublishedProperties) {
  TGraphicsHolder h(nullptr);
  h.pen.SetColor(clRed);
  h.pen.SetStyle(psDot);
  h.pen.SetMode(pmXor);
  h.brush.SetStyle(bsCross);
  h.font.SetCharset(204);
  h.font.SetSize(12);
  h.font.SetStyle(FontStyleBit(fsBold) | FontStyleBit(fsUnderline));
  QImage img(2, 1, QImage::Format_RGB32);
  img.setPixel(0, 0, qRgb(10, 20, 30));
  img.setPixel(1, 0, qRgb(200, 100, 0));
  const TGraphic g(img);
  h.picture.SetGraphic(&g);

  const QStringList lines = PropertyLines(&h);
  for (const char* want : {"Pen.Color = clRed", "Pen.Mode = pmXor", "Pen.Style = psDot",
                           "Brush.Style = bsCross", "Font.Charset = RUSSIAN_CHARSET", "Font.Color = clBlack",
                           "Font.Height = -16", "Font.Name = 'Arial'", "Font.Style = [fsBold, fsUnderline]"})
    EXPECT_TRUE(lines.contains(want)) << want << "\n" << lines.join('\n').toStdString();
  // Defaults are left out; Size is derived from Height and never written.
  for (const char* prefix : {"Pen.Width", "Brush.Color", "Font.Pitch", "Font.Size"})
    EXPECT_FALSE(lines.filter(QString(prefix) + " =").size()) << prefix;

  TMemoryStream bin;
  WriteComponent(bin, &h);
  bin.SetPosition(0);
  TGraphicsHolder back(nullptr);
  ReadComponent(bin, &back);
  EXPECT_EQ(back.pen.Color(), clRed);
  EXPECT_EQ(back.pen.Mode(), pmXor);
  EXPECT_EQ(back.pen.Style(), psDot);
  EXPECT_EQ(back.brush.Style(), bsCross);
  EXPECT_EQ(back.font.Charset(), 204);
  EXPECT_EQ(back.font.Height(), -16);
  EXPECT_EQ(back.font.Style(), FontStyleBit(fsBold) | FontStyleBit(fsUnderline));
  ASSERT_TRUE(back.picture.HasGraphic());
  const QImage& read = back.picture.Graphic()->Image();
  ASSERT_EQ(read.size(), QSize(2, 1));
  EXPECT_EQ(read.pixel(0, 0), qRgb(10, 20, 30));
  EXPECT_EQ(read.pixel(1, 0), qRgb(200, 100, 0));
}

TEST(Graphics, ClassesAreRegisteredByNameAtStartUpAndTakenOutAtShutDown) {
  // Nothing registers itself while the program loads.
  for (const char* name : {"TPen", "TBrush", "TFont", "TPicture"}) EXPECT_EQ(GetClass(name), nullptr) << name;
  RegisterGraphicsUnit();
  for (const char* name : {"TPen", "tbrush", "TFONT", "TPicture"}) {
    const TClassInfo* cls = GetClass(name);
    ASSERT_NE(cls, nullptr) << name;
    ASSERT_NE(cls->NewPersistent, nullptr) << name;
    std::unique_ptr<TPersistent> made(cls->NewPersistent());
    EXPECT_TRUE(SameText(made->ClassName(), name)) << name;
  }
  const std::unique_ptr<TPersistent> font(GetClass("TFont")->NewPersistent());
  EXPECT_NE(dynamic_cast<TFont*>(font.get()), nullptr);
  UnRegisterGraphicsUnit();
  for (const char* name : {"TPen", "TBrush", "TFont", "TPicture"}) EXPECT_EQ(GetClass(name), nullptr) << name;
}
