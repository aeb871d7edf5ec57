// The graphics objects on their own, without the chart library: font size and height, and
// pens, brushes, fonts and pictures in the class registry and the component stream, and how a
// transparent picture draws.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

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

TEST(Graphics, CanvasFontFollowsEveryChangeWhileSwitchingBetweenFonts) {
  // Labels switch between two or three fonts for each text: the canvas keeps the fonts it made,
  // and each switch, back to an earlier one too, must give that font and no other.
  QImage image(20, 20, QImage::Format_RGB32);
  TCanvas canvas(&image);
  struct Step {
    QString name;
    int height;
    bool bold;
    int extra;
  } steps[] = {{"DejaVu Sans", -11, false, 0}, {"Arial", -13, true, 0},     {"DejaVu Sans", -11, false, 0},
               {"Arial", -13, true, 2},        {"Arial", -13, true, 0},     {"Courier", -9, false, 0},
               {"Verdana", -20, false, 0},     {"Tahoma", -7, true, 0},     {"DejaVu Sans", -12, false, 0},
               {"DejaVu Sans", -11, false, 0}, {"Arial", -13, false, 0},    {"Arial", -13, true, 0}};
  for (const Step& s : steps) {
    canvas.Font()->SetName(s.name);
    canvas.Font()->SetHeight(s.height);
    canvas.Font()->SetStyle(s.bold ? FontStyleBit(fsBold) : 0);
    canvas.CharExtra = s.extra;
    const QFont& made = canvas.QtFont();
    EXPECT_EQ(made.family(), s.name);
    EXPECT_EQ(made.pixelSize(), -s.height) << s.name.toStdString();
    EXPECT_EQ(made.bold(), s.bold) << s.name.toStdString();
    EXPECT_EQ(made.letterSpacing(), s.extra) << s.name.toStdString();
  }
}

TEST(Graphics, AFreshCanvasTakesTheFontsTheLastOneMade) {
  // Each paint draws on a new canvas: a font made again is measured and looked up again.
  QImage image(20, 20, QImage::Format_RGB32);
  auto use = [](TCanvas& c, const QString& name, int height) {
    c.Font()->SetName(name);
    c.Font()->SetHeight(height);
    return c.QtFont();
  };
  QFont labels, title;
  {
    TCanvas first(&image);
    labels = use(first, "DejaVu Sans", -11);
    title = use(first, "DejaVu Sans", -15);
  }
  TCanvas second(&image);
  EXPECT_TRUE(use(second, "DejaVu Sans", -11).isCopyOf(labels));
  EXPECT_TRUE(use(second, "DejaVu Sans", -15).isCopyOf(title));
  const QFont other = use(second, "DejaVu Sans", -12);
  EXPECT_FALSE(other.isCopyOf(labels));
  EXPECT_EQ(other.pixelSize(), 12);
}

TEST(Graphics, TextPainterHasTheTextColourWhateverCameBefore) {
  // Labels come one after another: the painter keeps the text pen between them, and must still
  // give each text its colour, a transparent background and plain copying after lines, fills,
  // a raster mode or another colour in between.
  const struct Case {
    const char* name;
    std::function<void(TCanvas&)> between;
    TColor text;
  } cases[] = {
      {"nothing between", [](TCanvas&) {}, clBlack},
      {"another text colour", [](TCanvas& c) { c.TextColor = clRed; }, clRed},
      {"the same colour again", [](TCanvas& c) { c.TextColor = clBlack; }, clBlack},
      {"a system colour", [](TCanvas& c) { c.TextColor = clWindowText; }, ColorToRGB(clWindowText)},
      {"a line", [](TCanvas& c) {
         c.Pen()->SetColor(clBlue);
         c.Painter()->drawLine(0, 0, 5, 5);
       }, clBlack},
      {"a line in the text colour, then another colour", [](TCanvas& c) {
         c.Pen()->SetColor(clBlack);
         c.Painter();
         c.TextColor = clGreen;
       }, clGreen},
      {"an opaque fill", [](TCanvas& c) {
         c.BackMode = 2;
         c.StateChanged();
         c.PainterForFill()->drawRect(1, 1, 3, 3);
       }, clBlack},
      {"a pen in exclusive-or mode", [](TCanvas& c) {
         c.Pen()->SetMode(pmXor);
         c.Painter()->drawLine(0, 5, 5, 0);
       }, clBlack},
  };
  for (const Case& k : cases) {
    QImage image(20, 20, QImage::Format_RGB32);
    TCanvas canvas(&image);
    canvas.TextColor = clBlack;
    canvas.PainterForText();
    k.between(canvas);
    const QPainter* p = canvas.PainterForText();
    EXPECT_EQ(p->pen().color(), ColorToQColor(k.text)) << k.name;
    EXPECT_EQ(p->pen().style(), Qt::SolidLine) << k.name;
    EXPECT_EQ(p->backgroundMode(), Qt::TransparentMode) << k.name;
    EXPECT_EQ(p->compositionMode(), QPainter::CompositionMode_SourceOver) << k.name;
    // And the pen of the canvas once more after the text.
    canvas.Pen()->SetColor(clFuchsia);
    EXPECT_EQ(canvas.Painter()->pen().color(), ColorToQColor(clFuchsia)) << k.name;
    canvas.EndPaint();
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

namespace {
// A 4 x 4 white picture with a blue pixel at (1,1) and a red one at (2,2).
QImage Sample(QImage::Format format = QImage::Format_RGB32) {
  QImage img(4, 4, format);
  img.fill(Qt::white);
  img.setPixelColor(1, 1, Qt::blue);
  img.setPixelColor(2, 2, Qt::red);
  return img;
}

// The graphic drawn over its own size on a green canvas.
QImage DrawnOnGreen(const TGraphic& g) {
  QImage out(4, 4, QImage::Format_RGB32);
  out.fill(Qt::green);
  TCanvas canvas(&out);
  g.Draw(&canvas, TRect{0, 0, 4, 4});
  canvas.EndPaint();
  return out;
}
}  // namespace

TEST(GraphicTransparency, DrawingLeavesTheTransparentColourUntouched) {
  const QColor green(Qt::green), white(Qt::white), blue(Qt::blue), red(Qt::red), black(Qt::black);
  struct Case {
    const char* name;
    std::function<std::unique_ptr<TGraphic>()> make;
    std::vector<std::pair<QPoint, QColor>> expected;
  };
  const std::vector<Case> cases = {
      {"opaque by default",
       [] { return std::make_unique<TGraphic>(Sample()); },
       {{{0, 0}, white}, {{0, 3}, white}, {{1, 1}, blue}, {{2, 2}, red}}},
      {"the bottom-left pixel's colour is left out",
       [] {
         auto g = std::make_unique<TGraphic>(Sample());
         g->SetTransparent(true);
         return g;
       },
       {{{0, 0}, green}, {{0, 3}, green}, {{1, 1}, blue}, {{2, 2}, red}}},
      {"a bitmap's fixed colour is left out instead",
       [] {
         auto b = std::make_unique<TBitmap>(Sample());
         b->SetTransparentColor(clRed);
         b->SetTransparent(true);
         return b;
       },
       {{{0, 0}, white}, {{1, 1}, blue}, {{2, 2}, green}}},
      {"a fixed colour of none leaves nothing out",
       [] {
         auto b = std::make_unique<TBitmap>(Sample());
         b->SetTransparentColor(clNone);
         b->SetTransparent(true);
         return b;
       },
       {{{0, 0}, white}, {{2, 2}, red}}},
      {"an image with alpha draws through it when not transparent",
       [] {
         QImage img = Sample(QImage::Format_ARGB32);
         img.setPixel(3, 0, qRgba(255, 0, 0, 0));
         return std::make_unique<TGraphic>(img);
       },
       {{{3, 0}, green}, {{0, 0}, white}, {{2, 2}, red}}},
      {"and through its alpha and the corner's colour when transparent",
       [] {
         QImage img = Sample(QImage::Format_ARGB32);
         img.setPixel(3, 0, qRgba(255, 0, 0, 0));
         auto g = std::make_unique<TGraphic>(img);
         g->SetTransparent(true);
         return g;
       },
       {{{3, 0}, green}, {{0, 0}, green}, {{2, 2}, red}}},
      {"a see-through corner takes nothing more away",
       [] {
         QImage img(4, 4, QImage::Format_ARGB32);
         img.fill(qRgba(0, 0, 0, 0));
         img.setPixel(1, 1, qRgba(0, 0, 0, 255));
         auto g = std::make_unique<TGraphic>(img);
         g->SetTransparent(true);
         return g;
       },
       {{{0, 3}, green}, {{1, 1}, black}}},
  };
  for (const Case& c : cases) {
    const QImage out = DrawnOnGreen(*c.make());
    for (const auto& [at, colour] : c.expected)
      EXPECT_EQ(out.pixelColor(at), colour) << c.name << " at " << at.x() << "," << at.y();
  }
}

TEST(GraphicTransparency, TheColourFollowsTheModeAndTheImage) {
  TBitmap b(Sample());
  EXPECT_FALSE(b.Transparent());
  EXPECT_EQ(b.TransparentMode(), tmAuto);
  EXPECT_EQ(b.TransparentColor(), clWhite) << "the bottom-left pixel's";
  b.SetTransparent(true);
  // The image changes under a transparent bitmap: what is drawn follows it.
  b.Image().setPixelColor(0, 3, Qt::blue);
  EXPECT_EQ(b.TransparentColor(), clBlue);
  QImage out = DrawnOnGreen(b);
  EXPECT_EQ(out.pixelColor(1, 1), QColor(Qt::green));
  EXPECT_EQ(out.pixelColor(0, 0), QColor(Qt::white));
  // Fixing the mode keeps the colour of the moment.
  b.SetTransparentMode(tmFixed);
  b.Image().setPixelColor(0, 3, Qt::white);
  EXPECT_EQ(b.TransparentColor(), clBlue);
  EXPECT_EQ(DrawnOnGreen(b).pixelColor(0, 0), QColor(Qt::white));
  b.SetTransparentColor(clDefault);
  EXPECT_EQ(b.TransparentMode(), tmAuto);
  EXPECT_EQ(b.TransparentColor(), clWhite);
  EXPECT_EQ(TGraphic().TransparentColor(), clNone) << "an empty graphic has none";
}

TEST(GraphicTransparency, CopiesKeepTheFlagAndTheColour) {
  // A graphic class of its own whose copy knows only its content.
  struct TOwnKind : TGraphic {
    using TGraphic::TGraphic;
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TOwnKind>(Image()); }
  };
  TBitmap fixed(Sample());
  fixed.SetTransparentColor(clRed);
  fixed.SetTransparent(true);
  TGraphic plain(Sample());
  plain.SetTransparent(true);
  TOwnKind own(Sample());
  own.SetTransparent(true);
  for (const TGraphic* g : {static_cast<const TGraphic*>(&fixed), static_cast<const TGraphic*>(&plain)}) {
    const std::unique_ptr<TGraphic> copy = g->Clone();
    EXPECT_TRUE(copy->Transparent());
    EXPECT_EQ(copy->TransparentMode(), g->TransparentMode());
    EXPECT_EQ(copy->TransparentColor(), g->TransparentColor());
  }
  for (const TGraphic* g : {static_cast<const TGraphic*>(&fixed), static_cast<const TGraphic*>(&own)}) {
    TPicture a;
    a.SetGraphic(g);
    TPicture b;
    b.Assign(&a);
    ASSERT_TRUE(b.HasGraphic());
    EXPECT_TRUE(b.Graphic()->Transparent());
    EXPECT_EQ(b.Graphic()->TransparentColor(), g->TransparentColor());
    EXPECT_EQ(DrawnOnGreen(*b.Graphic()).pixelColor(g == &fixed ? QPoint(2, 2) : QPoint(0, 0)),
              QColor(Qt::green));
  }
}
