// Framed shapes and the export-data base.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include "PanelTestUtil.h"

namespace {
QStringList Outline(const QStringList& log) {
  QStringList out;
  for (const auto& l : log)
    if (l.startsWith("Rectangle") || l.startsWith("RoundRect") || l.startsWith("Ellipse") ||
        l.startsWith("Polygon") || l.startsWith("Polyline"))
      out << l;
  return out;
}
}  // namespace

TEST(Shape, RectToFourPoints) {
  struct Case {
    TRect r;
    double angle;
    TFourPoints expected;
  };
  const Case cases[] = {
      {{0, 0, 10, 20}, 0, {TPoint{0, 0}, {10, 0}, {10, 20}, {0, 20}}},
      {{0, 0, 10, 20}, 90, {TPoint{-5, 15}, {-5, 5}, {15, 5}, {15, 15}}},
      {{0, 0, 10, 20}, 180, {TPoint{10, 20}, {0, 20}, {0, 0}, {10, 0}}},
      {{10, 10, 30, 30}, 45, {TPoint{6, 20}, {20, 6}, {34, 20}, {20, 34}}},
  };
  for (const auto& c : cases) {
    TFourPoints p;
    RectToFourPoints(c.r, c.angle, p);
    EXPECT_EQ(p, c.expected) << c.angle;
  }
}

TEST(Shape, GeometryOfTheFrame) {
  struct Case {
    const char* name;
    std::function<void(TKivShape&)> setup;
    double angle;
    QStringList expected;
  };
  const std::vector<Case> cases = {
      {"rectangle", [](TKivShape&) {}, 0, {"Rectangle(10,20,110,60)"}},
      {"rounded",
       [](TKivShape& s) { s.SetShapeStyle(fosRoundRectangle); },
       0,
       {"RoundRect(10,20,110,60,16,16)"}},
      {"ellipse", [](TKivShape& s) { s.SetShapeStyle(fosEllipse); }, 0, {"Ellipse(10,20,110,60)"}},
      {"rotated: the four turned corners, no bevel",
       [](TKivShape& s) {
         s.SetBevel(bvRaised);
         s.SetShapeStyle(fosEllipse);
       },
       90,
       {"Polygon(40,90 40,-10 80,-10 80,90)"}},
      {"bevel inside the frame",
       [](TKivShape& s) {
         s.SetBevel(bvLowered);
         s.SetBevelWidth(1);
       },
       0,
       {"Rectangle(10,20,110,60)", "Polyline(10,59 10,20 109,20)", "Polyline(109,20 109,59 9,59)"}},
  };
  for (const auto& c : cases) {
    TTestPanel panel;
    auto* rec = panel.Record();
    TKivShape shape(&panel);
    shape.Shadow()->SetVisible(false);
    c.setup(shape);
    shape.DrawRectRotated(TRect{10, 20, 110, 60}, c.angle, 0);
    EXPECT_EQ(Outline(rec->Log), c.expected) << c.name << "\n" << rec->Log.join('\n').toStdString();
  }
}

TEST(Shape, ShadowTransparentAndClearBrush) {
  TTestPanel panel;
  auto* rec = panel.Record();
  TKivShape shape(&panel);
  shape.ShapeBounds = TRect{10, 10, 50, 30};
  shape.Draw();
  const QStringList withShadow = rec->Log;
  rec->Log.clear();
  shape.Shadow()->SetVisible(false);
  shape.Draw();
  const QStringList without = rec->Log;
  EXPECT_GT(withShadow.size(), without.size()) << "the default shadow (size 3) is drawn";
  rec->Log.clear();
  shape.Shadow()->SetVisible(true);
  shape.Brush()->SetStyle(bsClear);
  shape.Draw();
  EXPECT_EQ(rec->Log, without) << "a clear brush casts no shadow";
  rec->Log.clear();
  shape.Brush()->SetStyle(bsSolid);
  shape.SetTransparent(true);
  shape.Draw();
  EXPECT_TRUE(rec->Log.isEmpty()) << "a transparent shape draws nothing, not even its shadow";
}

TEST(Shape, PixelsOfFillShadowAndTransparency) {
  TTestPanel panel;
  panel.SetBounds(0, 0, 80, 60);
  panel.SetColor(clWhite);
  panel.SetBevelOuter(bvNone);
  TKivShape shape(&panel);
  shape.SetColor(clRed);
  shape.Pen()->SetColor(clBlack);
  panel.PaintBackground = true;
  panel.OnInternalDraw = [&](const TRect&) { shape.DrawRectRotated(TRect{10, 10, 40, 30}); };
  panel.Draw();
  QImage img = panel.ControlImage().copy();
  EXPECT_EQ(QColorToColor(img.pixelColor(25, 20)), clRed);
  EXPECT_EQ(QColorToColor(img.pixelColor(10, 20)), clBlack) << "outline";
  EXPECT_LT(img.pixelColor(41, 25).red(), 100) << "dark shadow right of the box";
  EXPECT_LT(img.pixelColor(25, 31).red(), 100) << "dark shadow below the box";
  EXPECT_EQ(QColorToColor(img.pixelColor(5, 5)), clWhite);
  shape.SetTransparency(50);
  panel.Draw();
  img = panel.ControlImage().copy();
  const QColor mixed = img.pixelColor(25, 20);
  EXPECT_NEAR(mixed.red(), 255, 2);
  EXPECT_NEAR(mixed.green(), 128, 3);
  EXPECT_NEAR(mixed.blue(), 128, 3);
}

TEST(Shape, PictureFillIsClippedToTheForm) {
  TTestPanel panel;
  auto* rec = panel.Record();
  TKivShape shape(&panel);
  shape.Shadow()->SetVisible(false);
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(Qt::blue);
  TGraphic g(img);
  TPicture pic;
  pic.SetGraphic(&g);
  shape.SetPicture(&pic);
  shape.SetShapeStyle(fosEllipse);
  shape.DrawRectRotated(TRect{0, 0, 40, 20});
  EXPECT_EQ(rec->Log.mid(0, 3),
            (QStringList{"ClipEllipse(0,0,40,20)", "StretchDraw(0,0,40,20)", "UnClipRectangle()"}));
  EXPECT_EQ(panel.Canvas()->Brush()->Style(), bsClear) << "the picture is the fill";
}

TEST(Shape, FrameSizeAndSetters) {
  TTestPanel panel;
  TKivShape shape(&panel);
  shape.ShapeBounds = TRect{10, 10, 10, 10};
  EXPECT_EQ(shape.Width(), 1);
  EXPECT_EQ(shape.Height(), 1);
  shape.SetWidth(20);
  shape.SetHeight(5);
  EXPECT_EQ(shape.ShapeBounds, (TRect{10, 10, 29, 14}));
  // Changes repaint the parent; the same value does not.
  panel.Paint();
  const int draws = panel.Draws;
  shape.SetColor(clWhite);
  shape.SetRoundSize(16);
  panel.Paint();
  EXPECT_EQ(panel.Draws, draws);
  shape.SetColor(clBlue);
  panel.Paint();
  EXPECT_EQ(panel.Draws, draws + 1);
  shape.Pen()->SetWidth(3);
  panel.Paint();
  EXPECT_EQ(panel.Draws, draws + 2);
  shape.Hide();
  EXPECT_FALSE(shape.Visible());
  // Without a parent the setters just store.
  TKivShape loose;
  loose.SetColor(clGreen);
  loose.SetTransparent(true);
  EXPECT_EQ(loose.Color(), clGreen);
  EXPECT_TRUE(loose.Transparent());
}

// Freeing the gradient leaves the repaint to its caller; the one caller, Assign, repaints
// through the pen it copies, so an old gradient fill does not stay on screen. Freeing the
// picture repaints by itself.
TEST(Shape, FreeingTheGradientOrThePicture) {
  TTestPanel panel;
  TKivShape shape(&panel);
  const auto drawsAfter = [&panel](const std::function<void()>& change) {
    panel.Paint();
    const int draws = panel.Draws;
    change();
    panel.Paint();
    return panel.Draws - draws;
  };
  EXPECT_EQ(drawsAfter([&] { shape.GetGradient()->SetVisible(true); }), 1);
  EXPECT_EQ(drawsAfter([&] { shape.SetGradient(nullptr); }), 0);
  EXPECT_EQ(shape.GradientIfAny(), nullptr);

  shape.GetGradient()->SetVisible(true);
  const TKivShape plain;
  EXPECT_EQ(drawsAfter([&] { shape.Assign(&plain); }), 1);
  EXPECT_EQ(shape.GradientIfAny(), nullptr);

  shape.GetPicture();
  EXPECT_EQ(drawsAfter([&] { shape.SetPicture(nullptr); }), 1);
  EXPECT_EQ(shape.PictureIfAny(), nullptr);
}

TEST(Shape, AssignCopiesTheFrame) {
  TKivShape a, b;
  a.SetBevel(bvRaised);
  a.SetColor(clYellow);
  a.SetShapeStyle(fosEllipse);
  a.SetRoundSize(4);
  a.SetTransparency(30);
  a.SetTextFormat(ttfHtml);
  a.GetGradient()->SetVisible(true);
  a.Shadow()->SetSize(9);
  a.Pen()->SetColor(clRed);
  a.Brush()->SetStyle(bsCross);
  a.Font()->SetSize(20);
  a.Hide();
  b.Assign(&a);
  EXPECT_EQ(b.Bevel(), bvRaised);
  EXPECT_EQ(b.Color(), clYellow);
  EXPECT_EQ(b.ShapeStyle(), fosEllipse);
  EXPECT_EQ(b.RoundSize(), 4);
  EXPECT_EQ(b.Transparency(), 30);
  EXPECT_EQ(b.TextFormat(), ttfHtml);
  ASSERT_NE(b.GradientIfAny(), nullptr);
  EXPECT_TRUE(b.GradientIfAny()->Visible());
  EXPECT_EQ(b.Shadow()->HorizSize(), 9);
  EXPECT_EQ(b.Pen()->Color(), clRed);
  EXPECT_EQ(b.Brush()->Style(), bsCross);
  EXPECT_EQ(b.Font()->Size(), 20);
  EXPECT_FALSE(b.Visible());
}

namespace {
class TTextExport : public TKivExportData {
 public:
  QString text;
  QString AsString() override { return text; }
};
// Overrides only the stream output, as the workbook exporter does.
class TStreamOnlyExport : public TKivExportData {
 public:
  void SaveToStream(TStream& stream) override { stream.WriteBuffer("BIN\0\1", 5); }
};
QByteArray ReadFile(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}  // namespace

TEST(ExportData, StreamFileAndClipboard) {
  TTextExport e;
  e.text = QString::fromUtf8("Канал;1\r\nvalue;2,5");
  TMemoryStream m;
  e.SaveToStream(m);
  const QByteArray utf8 = e.text.toUtf8();
  ASSERT_EQ(m.Size(), utf8.size());
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(m.Memory()), int(m.Size())), utf8);

  const QString file = TestOutputDir() + "/export.txt";
  e.SaveToFile(file);
  EXPECT_EQ(ReadFile(file), utf8);

  e.text.clear();
  e.SaveToFile(file);
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(ReadFile(file), QByteArray()) << "an empty export leaves an empty file";

  e.text = "a\tb";
  e.CopyToClipboard();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "a\tb");

  EXPECT_THROW(e.SaveToFile("/nonexistent-dir/x.txt"), EFCreateError);

  TStreamOnlyExport bin;
  bin.SaveToFile(file);
  EXPECT_EQ(ReadFile(file), QByteArray("BIN\0\1", 5));
}

// Only a picture is clipped to an ellipse; a gradient fills the whole box.
TEST(Shape, EllipseGradientFillsItsBox) {
  TTestPanel panel;
  panel.SetBounds(0, 0, 60, 40);
  panel.SetColor(clWhite);
  panel.SetBevelOuter(bvNone);
  TKivShape shape(&panel);
  shape.Shadow()->SetVisible(false);
  shape.SetShapeStyle(fosEllipse);
  shape.GetGradient()->SetVisible(true);
  shape.GetGradient()->SetStartColor(clRed);
  shape.GetGradient()->SetEndColor(clRed);
  panel.OnInternalDraw = [&](const TRect&) { shape.DrawRectRotated(TRect{0, 0, 60, 40}); };
  panel.Draw();
  const QImage& img = panel.ControlImage();
  EXPECT_EQ(QColorToColor(img.pixelColor(30, 20)), clRed);
  EXPECT_EQ(QColorToColor(img.pixelColor(2, 2)), clRed) << "the corner outside the ellipse";
}

namespace {
class TZoomBrushShape : public TKivShape {
 public:
  explicit TZoomBrushShape(TCustomKivPanel* panel) : TKivShape(panel) {
    SetBrushObject(std::make_unique<TKivZoomBrush>());
  }
};
}  // namespace

TEST(Shape, DescendantBrushClassKeepsRepainting) {
  TTestPanel panel;
  TZoomBrushShape shape(&panel);
  EXPECT_NE(dynamic_cast<TKivZoomBrush*>(shape.Brush()), nullptr);
  EXPECT_EQ(shape.Brush()->Color(), clDefault) << "the values of the brush it replaced";
  panel.Paint();
  const int draws = panel.Draws;
  shape.Brush()->SetColor(clRed);
  panel.Paint();
  EXPECT_EQ(panel.Draws, draws + 1);
}
