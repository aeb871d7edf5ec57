// Published properties of panels and shapes stream through the class
// library: defaults are not written, changes are, and read back equal.
#include <gtest/gtest.h>

#include "ComponentText.h"
#include "PanelTestUtil.h"

TEST(PanelStreaming, DefaultsAreNotWritten) {
  TTestPanel panel;
  const QStringList lines = PropertyLines(ComponentText(&panel));
  EXPECT_EQ(lines, (QStringList{"Left = 0", "Top = 0", "Width = 400", "Height = 250"}));
}

TEST(PanelStreaming, ChangesAreWrittenAndReadBack) {
  TTestPanel a;
  a.SetBounds(3, 4, 320, 200);
  a.SetColor(clRed);
  a.SetMarginLeft(7);
  a.SetMarginUnits(muPixels);
  a.SetBevelOuter(bvLowered);
  a.SetBevelInner(bvSpace);
  a.SetBorderRound(6);
  a.Border()->Show();
  a.SetView3D(false);
  a.View3DOptions()->SetElevation(300);
  a.Shadow()->SetSize(5);
  a.SetPrintMargins(TRect{10, 15, 15, 15});
  a.SetAllowPanning(pmHorizontal);
  a.Zoom()->Direction = tzdHorizontal;
  a.Zoom()->GetPen()->SetColor(clBlue);
  a.Zoom()->KeyShift = ssCtrl;
  a.GetGradient()->SetVisible(true);
  a.GetBackImage()->SetMode(pbmTile);
  a.Frame()->SetColor(clYellow);
  a.Frame()->SetShapeStyle(fosRoundRectangle);
  a.Frame()->SetTransparent(true);
  a.Frame()->Shadow()->SetSize(1);
  const QString text = ComponentText(&a);
  const QStringList lines = PropertyLines(text);
  for (const char* expected :
       {"Color = clRed", "MarginLeft = 7", "MarginUnits = muPixels", "BevelOuter = bvLowered",
        "View3D = False", "View3DOptions.Elevation = 300", "AllowPanning = pmHorizontal",
        "Zoom.Direction = tzdHorizontal", "Zoom.KeyShift = [ssCtrl]", "Zoom.Pen.Color = clBlue",
        "Gradient.Visible = True", "BackImage.Mode = pbmTile", "Frame.Color = clYellow",
        "Frame.Transparent = True", "PrintMargins = ("})
    EXPECT_TRUE(lines.filter(expected).size() == 1) << expected << "\n" << text.toStdString();

  TTestPanel b;
  ReadComponentText(text, &b);
  EXPECT_EQ(b.Left(), 3);
  EXPECT_EQ(b.Width(), 320);
  EXPECT_EQ(b.Color(), clRed);
  EXPECT_EQ(b.MarginLeft(), 7);
  EXPECT_EQ(b.MarginUnits(), muPixels);
  EXPECT_EQ(b.BevelOuter(), bvLowered);
  EXPECT_EQ(b.BevelInner(), bvSpace);
  EXPECT_EQ(b.BorderRound(), 6);
  EXPECT_TRUE(b.Border()->Visible());
  EXPECT_FALSE(b.View3D());
  EXPECT_EQ(b.View3DOptions()->Elevation(), 300);
  EXPECT_EQ(b.Shadow()->HorizSize(), 5);
  EXPECT_EQ(b.PrintMargins(), (TRect{10, 15, 15, 15}));
  EXPECT_EQ(b.AllowPanning(), pmHorizontal);
  EXPECT_EQ(b.Zoom()->Direction, tzdHorizontal);
  EXPECT_EQ(b.Zoom()->KeyShift, TShiftState(ssCtrl));
  EXPECT_EQ(b.Zoom()->GetPen()->Color(), clBlue);
  ASSERT_NE(b.GradientIfAny(), nullptr);
  EXPECT_TRUE(b.GradientIfAny()->Visible());
  EXPECT_EQ(b.BackImageMode(), pbmTile);
  EXPECT_EQ(b.Frame()->Color(), clYellow);
  EXPECT_EQ(b.Frame()->ShapeStyle(), fosRoundRectangle);
  EXPECT_TRUE(b.Frame()->Transparent());
  EXPECT_EQ(b.Frame()->Shadow()->HorizSize(), 1);
  EXPECT_EQ(PropertyLines(ComponentText(&b)), lines) << "written again, the same text";
}

TEST(PanelStreaming, OldPropertiesAreRead) {
  TTestPanel p;
  ReadComponentText(
      "object TestPanel: TTestPanel\n"
      "  AllowZoom = False\n"
      "  AnimatedZoom = True\n"
      "  AnimatedZoomSteps = 4\n"
      "  BorderStyle = bsSingle\n"
      "  Frame.ShadowColor = clRed\n"
      "  Frame.ShadowSize = 6\n"
      "end\n",
      &p);
  EXPECT_FALSE(p.Zoom()->Allow);
  EXPECT_TRUE(p.Zoom()->Animated);
  EXPECT_EQ(p.Zoom()->AnimatedSteps, 4);
  EXPECT_TRUE(p.Border()->Visible());
  EXPECT_EQ(p.Frame()->Shadow()->Color(), clRed);
  EXPECT_EQ(p.Frame()->Shadow()->HorizSize(), 6);
  // The old names are only read, never written.
  const QStringList lines = PropertyLines(ComponentText(&p));
  EXPECT_TRUE(lines.filter("AllowZoom").isEmpty());
  EXPECT_TRUE(lines
                  .filter("Shadow"
                          "Color")
                  .isEmpty());
  EXPECT_EQ(lines.filter("Zoom.Allow = False").size(), 1);

  TTestPanel q;
  ReadComponentText("object TestPanel: TTestPanel\n  Frame.ShadowColor = 255\n  BorderStyle = bsNone\nend\n",
                    &q);
  EXPECT_EQ(q.Frame()->Shadow()->Color(), clRed);
  EXPECT_FALSE(q.Border()->Visible());
}

TEST(PanelStreaming, TransparentStreamsAgainstTheClassDefault) {
  TTestPanel p;
  p.Frame()->TransparentDefault = true;  // as axis titles have it
  p.Frame()->SetTransparent(true);
  EXPECT_TRUE(PropertyLines(ComponentText(&p)).filter("Transparent").isEmpty());
  p.Frame()->SetTransparent(false);
  EXPECT_EQ(PropertyLines(ComponentText(&p)).filter("Frame.Transparent = False").size(), 1);
}

TEST(PanelStreaming, BackImagePictureTravelsWithThePanel) {
  TTestPanel a;
  QImage img(6, 4, QImage::Format_RGB32);
  img.fill(Qt::red);
  TGraphic g(img);
  TPicture pic;
  pic.SetGraphic(&g);
  a.SetBackImage(&pic);
  a.SetBackImageMode(pbmCenter);
  TMemoryStream bin;
  WriteComponent(bin, &a);
  bin.SetPosition(0);
  TTestPanel b;
  ReadComponent(bin, &b);
  ASSERT_TRUE(b.HasBackImage());
  EXPECT_EQ(b.GetBackImage()->Graphic()->Width(), 6);
  EXPECT_EQ(b.GetBackImage()->Graphic()->Height(), 4);
  EXPECT_EQ(b.BackImageMode(), pbmCenter);
}
