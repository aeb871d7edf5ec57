// The extended panel: zoom and pan state, background, panel shadow, back
// image placement and the rubber band.
#include <gtest/gtest.h>

#include "ComponentText.h"
#include "PanelTestUtil.h"

namespace {
std::unique_ptr<TPicture> MakePicture(int w, int h, QColor color = Qt::green) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(color);
  auto p = std::make_unique<TPicture>();
  TGraphic g(img);
  p->SetGraphic(&g);
  return p;
}

QStringList Only(const QStringList& log, const QStringList& prefixes) {
  QStringList out;
  for (const auto& l : log)
    for (const auto& p : prefixes)
      if (l.startsWith(p)) {
        out << l;
        break;
      }
  return out;
}
}  // namespace

TEST(ZoomPanning, ActivateAndCheck) {
  TZoomPanning z;
  z.Activate(30, 40);
  EXPECT_TRUE(z.Active);
  EXPECT_EQ(z.X0, 30);
  EXPECT_EQ(z.X1, 30);
  EXPECT_EQ(z.Y0, 40);
  EXPECT_EQ(z.Y1, 40);
  struct Case {
    int x0, y0, x1, y1, ex0, ey0, ex1, ey1;
  };
  const Case cases[] = {{10, 10, 20, 20, 10, 10, 20, 20},
                        {20, 20, 10, 10, 10, 10, 20, 20},
                        {20, 10, 10, 20, 10, 10, 20, 20},
                        {10, 20, 20, 10, 10, 10, 20, 20}};
  for (const auto& c : cases) {
    z.X0 = c.x0;
    z.Y0 = c.y0;
    z.X1 = c.x1;
    z.Y1 = c.y1;
    z.Check();
    EXPECT_EQ((std::array<int, 4>{z.X0, z.Y0, z.X1, z.Y1}), (std::array<int, 4>{c.ex0, c.ey0, c.ex1, c.ey1}));
  }
}

TEST(ZoomPanning, ZoomDefaultsAndAssign) {
  TKivZoom a;
  EXPECT_TRUE(a.Allow);
  EXPECT_EQ(a.AnimatedSteps, 8);
  EXPECT_EQ(a.MinimumPixels, 16);
  EXPECT_EQ(a.Direction, tzdBoth);
  EXPECT_EQ(a.BrushIfAny(), nullptr) << "created on first read";
  EXPECT_EQ(a.GetBrush()->Style(), bsClear);
  EXPECT_EQ(a.GetBrush()->Color(), clWhite);
  EXPECT_EQ(a.GetPen()->Color(), clWhite);
  a.Allow = false;
  a.Animated = true;
  a.AnimatedSteps = 3;
  a.Direction = tzdVertical;
  a.KeyShift = ssShift | ssCtrl;
  a.MouseButton = mbRight;
  a.MinimumPixels = 40;
  a.UpLeftZooms = true;
  a.GetPen()->SetColor(clRed);
  TKivZoom b;
  b.Assign(&a);
  EXPECT_FALSE(b.Allow);
  EXPECT_TRUE(b.Animated);
  EXPECT_EQ(b.AnimatedSteps, 3);
  EXPECT_EQ(b.Direction, tzdVertical);
  EXPECT_EQ(b.KeyShift, ssShift | ssCtrl);
  EXPECT_EQ(b.MouseButton, mbRight);
  EXPECT_EQ(b.GetPen()->Color(), clRed);
  EXPECT_EQ(b.MinimumPixels, 16) << "not copied";
  EXPECT_FALSE(b.UpLeftZooms) << "not copied";
  a.SetBrush(nullptr);
  EXPECT_EQ(a.BrushIfAny(), nullptr);
}

TEST(ExtendedPanel, ForwardedSettingsAndUndoZoom) {
  TTestPanel panel;
  EXPECT_FALSE(panel.BackImageInside());
  EXPECT_FALSE(panel.BackImageTransp());
  EXPECT_EQ(panel.BackImageIfAny(), nullptr);
  EXPECT_EQ(panel.BackImageMode(), pbmStretch);
  EXPECT_NE(panel.BackImageIfAny(), nullptr) << "reading the mode creates the image";
  EXPECT_FALSE(panel.HasBackImage()) << "but it holds no picture";
  panel.SetAllowZoom(false);
  EXPECT_FALSE(panel.Zoom()->Allow);
  panel.SetAnimatedZoomSteps(5);
  EXPECT_EQ(panel.Zoom()->AnimatedSteps, 5);
  int undone = 0;
  panel.OnUndoZoom = [&](TComponent*) { ++undone; };
  panel.Zoomed = true;
  panel.UndoZoom();
  EXPECT_EQ(undone, 1);
  EXPECT_FALSE(panel.Zoomed);
  const auto pic = MakePicture(4, 4);
  panel.SetBackImage(pic.get());
  EXPECT_TRUE(panel.HasBackImage());
  EXPECT_EQ(panel.GetPalette(), nullptr) << "a picture that is no bitmap has no palette";
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(Qt::green);
  const TBitmap bitmap(img);
  panel.GetBackImage()->SetGraphic(&bitmap);
  ASSERT_TRUE(panel.HasBackImage());
  EXPECT_EQ(panel.GetPalette(), panel.GetBackImage()->Graphic());
  EXPECT_NE(dynamic_cast<const TBitmap*>(panel.GetPalette()), nullptr);
  panel.SetBackImage(nullptr);
  EXPECT_FALSE(panel.HasBackImage());
  EXPECT_EQ(panel.GetPalette(), nullptr);
}

TEST(ExtendedPanel, BackgroundChoices) {
  struct Case {
    const char* name;
    std::function<void(TTestPanel&)> setup;
    QStringList expected;  // fills and pictures, in order
  };
  const QStringList fills{"EraseBackground", "GradientFill", "RoundRect", "StretchDraw", "Draw("};
  const std::vector<Case> cases = {
      {"plain colour", [](TTestPanel&) {}, {"EraseBackground(0,0,400,250)"}},
      {"no colour paints nothing", [](TTestPanel& p) { p.SetColor(clNone); }, {}},
      {"rounded panel",
       [](TTestPanel& p) { p.SetBorderRound(12); },
       {"RoundRect(0,0,400,250,12,12)", "RoundRect(1,1,399,249,12,12)"}},
      {"gradient instead of the colour",
       [](TTestPanel& p) {
         p.GetGradient()->SetVisible(true);
         p.GetGradient()->SetStartColor(clRed);
         p.GetGradient()->SetEndColor(clBlue);
       },
       {"GradientFill(0,0,400,250,0000ff,ff0000,dir=0,bal=50)"}},
      {"back image stretched over the background",
       [](TTestPanel& p) {
         const auto pic = MakePicture(10, 10);
         p.SetBackImage(pic.get());
       },
       {"EraseBackground(0,0,400,250)", "StretchDraw(0,0,400,250)"}},
      {"back image inside the walls is left to the chart",
       [](TTestPanel& p) {
         const auto pic = MakePicture(10, 10);
         p.SetBackImage(pic.get());
         p.SetBackImageInside(true);
       },
       {"EraseBackground(0,0,400,250)"}},
      {"panel shadow: parent colour, then the panel beside its shadow",
       [](TTestPanel& p) { p.Shadow()->SetSize(4); },
       {"EraseBackground(0,0,400,250)", "EraseBackground(0,0,392,242)"}},
      {"shadow to the top left",
       [](TTestPanel& p) { p.Shadow()->SetSize(-4); },
       {"EraseBackground(0,0,400,250)", "EraseBackground(8,8,400,250)"}},
  };
  for (const auto& c : cases) {
    TTestPanel panel;
    c.setup(panel);
    auto* rec = panel.Record();
    panel.Draw();
    EXPECT_EQ(Only(rec->Log, fills), c.expected) << c.name;
  }
}

// The background, the panel's shadow included, is drawn in the canvas' front plane: in a turned
// 3D view it stays flat where the panel is.
TEST(ExtendedPanel, TheBackgroundIsDrawnInTheFrontPlane) {
  struct TPlaneProbe : TTestPanel {
    int Fills = -1;
    void FillPanelRect(const TRect& rect) override {
      Fills = Canvas()->FrontPlaneLevel;
      TTestPanel::FillPanelRect(rect);
    }
  };
  for (const int size : {0, 4}) {
    TPlaneProbe panel;
    panel.Shadow()->SetSize(size);
    panel.Record();
    panel.Draw();
    EXPECT_GT(panel.Fills, 0) << size;
    EXPECT_EQ(panel.Canvas()->FrontPlaneLevel, 0) << size;
  }
}

TEST(ExtendedPanel, PrintingSkipsBackgroundAndBevels) {
  TTestPanel panel;
  auto* rec = panel.Record();
  panel.IsPrinting = true;
  panel.PanelPaint(TRect{0, 0, 400, 250});
  EXPECT_TRUE(rec->Log.isEmpty()) << rec->Log.join('\n').toStdString();
  PrintKivPanel = true;
  panel.PanelPaint(TRect{0, 0, 400, 250});
  PrintKivPanel = false;
  EXPECT_EQ(rec->Count("EraseBackground"), 1);
  EXPECT_EQ(rec->Count("Polyline"), 2);
}

TEST(BackImage, Placement) {
  struct Case {
    const char* name;
    TKivBackImageMode mode;
    int pw, ph;
    TRect rect;
    QStringList expected;
  };
  const std::vector<Case> cases = {
      {"stretch", pbmStretch, 10, 10, {5, 5, 105, 55}, {"StretchDraw(5,5,105,55)"}},
      {"tile",
       pbmTile,
       30,
       20,
       {0, 0, 70, 50},
       {"ClipRectangle(0,0,70,50)", "Draw(0,0,30x20)", "Draw(30,0,30x20)", "Draw(60,0,30x20)",
        "Draw(0,20,30x20)", "Draw(30,20,30x20)", "Draw(60,20,30x20)", "Draw(0,40,30x20)", "Draw(30,40,30x20)",
        "Draw(60,40,30x20)", "UnClipRectangle()"}},
      {"centre",
       pbmCenter,
       30,
       20,
       {10, 10, 110, 60},
       {"ClipRectangle(10,10,110,60)", "EraseBackground(10,10,110,60)", "Draw(45,25,30x20)",
        "UnClipRectangle()"}},
      {"centre of a larger picture is cropped",
       pbmCenter,
       200,
       100,
       {0, 0, 100, 50},
       {"ClipRectangle(0,0,100,50)", "EraseBackground(0,0,100,50)", "Draw(-50,-25,200x100)",
        "UnClipRectangle()"}},
      {"custom position",
       pbmCustom,
       8,
       8,
       {10, 20, 110, 120},
       {"ClipRectangle(10,20,110,120)", "EraseBackground(10,20,110,120)", "Draw(15,27,8x8)",
        "UnClipRectangle()"}},
  };
  for (const auto& c : cases) {
    TTestPanel panel;
    auto* rec = panel.Record();
    TBackImage* img = panel.GetBackImage();
    const auto pic = MakePicture(c.pw, c.ph);
    img->Assign(pic.get());
    img->SetMode(c.mode);
    img->SetLeft(5);
    img->SetTop(7);
    rec->Log.clear();
    panel.DrawBitmap(c.rect, 0);
    EXPECT_EQ(rec->Log, c.expected) << c.name;
  }
}

TEST(BackImage, ChangesRepaintAndAssignCopiesPlacement) {
  TTestPanel panel;
  panel.Paint();
  TBackImage* img = panel.GetBackImage();
  img->SetMode(pbmTile);
  panel.Paint();
  EXPECT_EQ(panel.Draws, 2);
  img->SetMode(pbmTile);
  panel.Paint();
  EXPECT_EQ(panel.Draws, 2);
  TBackImage copy;
  img->SetLeft(3);
  img->SetInside(true);
  copy.Assign(img);
  EXPECT_EQ(copy.Mode(), pbmTile);
  EXPECT_EQ(copy.Left(), 3);
  EXPECT_TRUE(copy.Inside());
}

TEST(ZoomRectangle, DrawnTwiceLeavesNoTrace) {
  TTestPanel panel;
  panel.SetBounds(0, 0, 60, 40);
  // The band shows in the pen colour (white) over the panel colour.
  panel.SetColor(clSilver);
  panel.SetBevelOuter(bvNone);
  panel.Draw();
  const QImage before = panel.ControlImage().copy();
  const QString saved = ComponentText(&panel);
  panel.Zoom()->X0 = 10;
  panel.Zoom()->Y0 = 8;
  panel.Zoom()->X1 = 40;
  panel.Zoom()->Y1 = 30;
  panel.DrawZoomRectangle();
  const QImage once = panel.ControlImage().copy();
  EXPECT_EQ(QColorToColor(once.pixelColor(10, 15)), clWhite) << "the band shows on the background";
  EXPECT_EQ(once.pixel(25, 15), before.pixel(25, 15)) << "a clear brush leaves the inside alone";
  panel.DrawZoomRectangle();
  EXPECT_EQ(panel.ControlImage(), before);
  // The zoom's own pen takes the not-xor mode and keeps it: a panel saved after a zoom band
  // says so, and nothing else changed.
  EXPECT_EQ(panel.Zoom()->GetPen()->Mode(), pmNotXor);
  const QString after = ComponentText(&panel);
  EXPECT_TRUE(after.contains("Zoom.Pen.Mode = pmNotXor")) << after.toStdString();
  QStringList lines = after.split('\n');
  lines.removeIf([](const QString& l) { return l.trimmed() == "Zoom.Pen.Mode = pmNotXor"; });
  EXPECT_EQ(lines.join('\n'), saved);
}

namespace {
// A 20 x 20 white picture with a blue block over (5,5)-(14,14).
std::unique_ptr<TKivPicture> WhiteWithBlueBlock(bool transparent) {
  QImage img(20, 20, QImage::Format_RGB32);
  img.fill(Qt::white);
  for (int y = 5; y < 15; ++y)
    for (int x = 5; x < 15; ++x) img.setPixelColor(x, y, Qt::blue);
  TGraphic g(img);
  g.SetTransparent(transparent);
  auto p = std::make_unique<TKivPicture>();
  p->SetGraphic(&g);
  return p;
}
}  // namespace

// Every way a picture reaches the canvas: where a transparent picture has its transparent
// colour (white) the red panel (or a brush's back colour) shows through, except in a plane;
// where it has its own colour it paints.
TEST(BackImage, ATransparentPictureLeavesTheCanvasWhereItHasItsTransparentColour) {
  struct Case {
    const char* name;
    // Draws the picture on the panel, or makes it the panel's back image.
    std::function<void(TTestPanel&, TKivPicture*)> draw;
    QPoint white, blue;        // panel pixels over the picture's white and its blue block
    QColor through = Qt::red;  // what shows where the picture is see-through
  };
  auto onCanvas = [](std::function<void(TCanvas3D*, const TGraphic*)> f) {
    return [f](TTestPanel& panel, TKivPicture* picture) {
      panel.OnInternalDraw = [&panel, picture, f](const TRect&) { f(panel.Canvas(), picture->Graphic()); };
    };
  };
  auto asBackImage = [](TKivBackImageMode mode, bool filtered = false) {
    return [mode, filtered](TTestPanel& panel, TKivPicture* picture) {
      // A disabled filter still sends the picture through the filtered copy.
      if (filtered) picture->GetFilters()->Add<TBlurFilter>()->Enabled = false;
      panel.SetBackImage(picture);
      panel.GetBackImage()->SetMode(mode);
    };
  };
  const std::vector<Case> cases = {
      {"Draw", onCanvas([](TCanvas3D* c, const TGraphic* g) { c->Draw(10, 10, g); }), {12, 12}, {20, 20}},
      {"StretchDraw",
       onCanvas([](TCanvas3D* c, const TGraphic* g) {
         c->StretchDraw(TRect{10, 10, 50, 50}, g);
       }),
       {12, 12},
       {30, 30}},
      // Laid in a plane the picture is a 24-bit copy cell by cell: its transparent colour is
      // painted as any other.
      {"StretchDraw on a plane",
       onCanvas([](TCanvas3D* c, const TGraphic* g) {
         c->StretchDraw(TRect{10, 10, 30, 30}, g, 0, cpZ);
       }),
       {12, 12},
       {20, 20},
       Qt::white},
      {"tiled brush image",
       onCanvas([](TCanvas3D* c, const TGraphic* g) {
         TChartBrush brush;
         TPicture image;
         image.SetGraphic(g);
         brush.SetImage(&image);
         c->AssignBrush(&brush, clBlack);
         c->Pen()->SetStyle(psClear);
         c->FillRect(TRect{0, 0, 80, 60});
       }),
       {22, 42},
       {30, 50}},
      {"tiled brush image over its back colour",
       onCanvas([](TCanvas3D* c, const TGraphic* g) {
         TChartBrush brush;
         TPicture image;
         image.SetGraphic(g);
         brush.SetImage(&image);
         c->AssignBrush(&brush, clBlack, clYellow);
         c->Pen()->SetStyle(psClear);
         c->FillRect(TRect{0, 0, 80, 60});
       }),
       {22, 42},
       {30, 50},
       Qt::yellow},
      {"back image stretched", asBackImage(pbmStretch), {5, 4}, {40, 30}},
      {"back image tiled", asBackImage(pbmTile), {22, 42}, {30, 50}},
      {"back image centred", asBackImage(pbmCenter), {32, 22}, {40, 30}},
      {"filtered back image", asBackImage(pbmStretch, true), {5, 4}, {40, 30}},
  };
  for (const Case& c : cases) {
    for (bool transparent : {false, true}) {
      TTestPanel panel;
      panel.SetBounds(0, 0, 80, 60);
      panel.SetBevelOuter(bvNone);
      panel.SetColor(clRed);
      const auto picture = WhiteWithBlueBlock(transparent);
      c.draw(panel, picture.get());
      std::unique_ptr<TBitmap> bmp(panel.KivCreateBitmap(clWhite, TRect{0, 0, 80, 60}, pf24bit));
      const QImage& img = bmp->Image();
      EXPECT_EQ(img.pixelColor(c.white), transparent ? c.through : QColor(Qt::white))
          << c.name << (transparent ? ", transparent" : ", opaque");
      EXPECT_EQ(img.pixelColor(c.blue), QColor(Qt::blue))
          << c.name << (transparent ? ", transparent" : ", opaque");
    }
  }
}

TEST(BackImage, TheChartsTransparencyIsTheGraphicsFlag) {
  TTestPanel panel;
  panel.SetBackImageTransp(true);
  EXPECT_FALSE(panel.BackImageTransp()) << "without a picture there is nothing to make transparent";
  const auto picture = WhiteWithBlueBlock(false);
  panel.SetBackImage(picture.get());
  panel.Paint();
  const int draws = panel.Draws;
  panel.SetBackImageTransp(true);
  EXPECT_TRUE(panel.BackImageTransp());
  EXPECT_TRUE(panel.GetBackImage()->Graphic()->Transparent());
  panel.Paint();
  EXPECT_EQ(panel.Draws, draws + 1) << "the change repaints";
  // A copy of the back image keeps it.
  TBackImage copy;
  copy.Assign(panel.GetBackImage());
  EXPECT_TRUE(copy.Graphic()->Transparent());
  panel.GetBackImage()->Graphic()->SetTransparent(false);
  EXPECT_FALSE(panel.BackImageTransp());
}
