// The window host forwards events to its panel; and a picture of a dressed
// panel for a human to look at.
#include <gtest/gtest.h>

#include <QTest>

#include "KivPanelHost.h"
#include "PanelTestUtil.h"

namespace {
struct Log : IKivEventListener {
  QStringList lines;
  void KivEvent(TKivEvent* e) override {
    if (auto* m = dynamic_cast<TKivMouseEvent*>(e))
      lines << QString("%1:%2@%3,%4:%5")
                   .arg(int(m->Event))
                   .arg(int(m->Button))
                   .arg(m->X)
                   .arg(m->Y)
                   .arg(m->Shift);
  }
};
}  // namespace

TEST(PanelHost, ForwardsMouseResizeAndPaint) {
  TTestPanel panel;
  panel.SetColor(clRed);
  panel.SetBevelOuter(bvNone);
  Log log;
  panel.Listeners()->Add(&log);
  {
    TKivPanelHost host(&panel);
    EXPECT_EQ(host.size(), QSize(400, 250));
    host.show();
    host.resize(200, 100);
    QTest::qWait(0);
    EXPECT_EQ(panel.Width(), 200);
    EXPECT_EQ(panel.Height(), 100);

    QTest::mousePress(&host, Qt::RightButton, Qt::ShiftModifier, QPoint(12, 34));
    QTest::mouseRelease(&host, Qt::RightButton, Qt::ShiftModifier, QPoint(12, 34));
    ASSERT_GE(log.lines.size(), 2);
    EXPECT_EQ(log.lines[0], QString("0:1@12,34:%1").arg(ssShift | ssRight));
    EXPECT_EQ(log.lines.last(), QString("1:1@12,34:%1").arg(ssShift));

    const QImage shot = host.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(200, 100));
    EXPECT_EQ(QColorToColor(shot.pixelColor(100, 50)), clRed);
    const int draws = panel.Draws;
    EXPECT_GE(draws, 1);
    host.grab();
    EXPECT_EQ(panel.Draws, draws) << "a second paint comes from the kept image";

    // An aborted double click is swallowed by the host.
    panel.OnDblClick = [&](TComponent*) { panel.MouseCancelled = true; };
    EXPECT_NO_THROW(QTest::mouseDClick(&host, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)));
  }
  EXPECT_EQ(panel.Host(), nullptr) << "the host detaches when it goes";
  panel.Draw();  // and the panel draws on its own again
  EXPECT_EQ(QColorToColor(panel.ControlImage().pixelColor(10, 10)), clRed);
}

TEST(PanelHost, KeyCodes) {
  EXPECT_EQ(TKivPanelHost::VirtualKeyOf(Qt::Key_Left), VK_LEFT);
  EXPECT_EQ(TKivPanelHost::VirtualKeyOf(Qt::Key_PageDown), VK_NEXT);
  EXPECT_EQ(TKivPanelHost::VirtualKeyOf(Qt::Key_A), 'A');
  TTestPanel panel;
  int seen = 0;
  panel.OnKeyDown = [&](TComponent*, int& key, TShiftState) { seen = key; };
  TKivPanelHost host(&panel);
  QTest::keyPress(&host, Qt::Key_Escape);
  EXPECT_EQ(seen, VK_ESCAPE);
}

TEST(PanelPicture, DressedPanelRendersToPng) {
  TTestPanel panel;
  panel.SetBounds(0, 0, 420, 260);
  panel.SetBorderRound(0);
  panel.Border()->Show();
  panel.Border()->SetColor(clNavy);
  panel.Border()->SetWidth(2);
  panel.SetBevelInner(bvLowered);
  panel.SetBevelWidth(2);
  panel.Shadow()->SetSize(5);
  panel.Shadow()->SetColor(clGray);
  panel.GetGradient()->SetVisible(true);
  panel.GetGradient()->SetStartColor(clWhite);
  panel.GetGradient()->SetEndColor(clSkyBlue);
  TKivShape title(&panel);
  title.SetColor(clYellow);
  title.SetShapeStyle(fosRoundRectangle);
  title.Pen()->SetColor(clMaroon);
  TKivShape box(&panel);
  box.SetColor(clRed);
  box.SetTransparency(40);
  TKivShape ellipse(&panel);
  ellipse.SetShapeStyle(fosEllipse);
  ellipse.GetGradient()->SetVisible(true);
  ellipse.GetGradient()->SetStartColor(clLime);
  ellipse.GetGradient()->SetEndColor(clGreen);
  TKivShape turned(&panel);
  turned.SetColor(clAqua);
  panel.OnInternalDraw = [&](const TRect&) {
    title.DrawRectRotated(TRect{130, 20, 290, 55});
    box.DrawRectRotated(TRect{40, 80, 180, 200});
    ellipse.DrawRectRotated(TRect{150, 120, 300, 220});
    turned.DrawRectRotated(TRect{300, 80, 380, 120}, 30);
    panel.Zoom()->X0 = 60;
    panel.Zoom()->Y0 = 60;
    panel.Zoom()->X1 = 360;
    panel.Zoom()->Y1 = 230;
    panel.DrawZoomRectangle();
  };
  std::unique_ptr<TBitmap> bmp(panel.KivCreateBitmap());
  const QString file = TestOutputDir() + "/dressed-panel.png";
  ASSERT_TRUE(bmp->Image().save(file, "PNG"));
  // Inside the title box, the box colour; the panel corner shows the border.
  EXPECT_EQ(QColorToColor(bmp->Image().pixelColor(210, 38)), clYellow);
  EXPECT_EQ(QColorToColor(bmp->Image().pixelColor(0, 100)), clNavy);
}
