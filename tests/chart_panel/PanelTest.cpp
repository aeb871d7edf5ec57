// The panel base: paint protocol, chart rectangle, setters and repainting,
// listeners and mouse dispatch, bevels.
#include <gtest/gtest.h>

#include "PanelTestUtil.h"
#include "SysErrors.h"

namespace {

// Index of the first log line starting with prefix, -1 when none.
int Find(const QStringList& log, const QString& prefix, int from = 0) {
  for (int i = from; i < log.size(); ++i)
    if (log[i].startsWith(prefix)) return i;
  return -1;
}

struct Recorder : IKivEventListener {
  QStringList* out;
  QString name;
  bool cancel = false;
  Recorder(QStringList* o, QString n) : out(o), name(std::move(n)) {}
  void KivEvent(TKivEvent* e) override {
    if (auto* m = dynamic_cast<TKivMouseEvent*>(e)) {
      *out << QString("%1:mouse%2@%3,%4").arg(name).arg(int(m->Event)).arg(m->X).arg(m->Y);
      if (cancel) e->Sender->MouseCancelled = true;
    } else if (dynamic_cast<TKivView3DEvent*>(e)) {
      *out << name + ":view3d";
      if (cancel) e->Sender->MouseCancelled = true;
    }
  }
};

}  // namespace

TEST(PanelProtocol, DrawComputesTheChartAreaThenDrawsBackgroundAndBevels) {
  TTestPanel panel;
  auto* rec = panel.Record();
  panel.OnInternalDraw = [&](const TRect&) { rec->Log << "AfterBackground"; };
  panel.Draw();
  const QStringList& log = rec->Log;
  // Background over the whole panel first, then the raised outer bevel (two
  // polylines), then what the descendant draws.
  const int back = Find(log, "EraseBackground(0,0,400,250)");
  const int bevel = Find(log, "Polyline(", back);
  const int after = Find(log, "AfterBackground");
  ASSERT_GE(back, 0) << log.join('\n').toStdString();
  EXPECT_GT(bevel, back);
  EXPECT_GT(after, bevel);
  EXPECT_EQ(log.mid(bevel, 2).filter("Polyline(").size(), 2);
  // The chart rectangle was known before the descendant drew.
  EXPECT_EQ(panel.SawChartArea, (TRect{13, 11, 387, 239}));
  EXPECT_EQ(panel.PanelBounds, (TRect{0, 0, 400, 250}));
}

TEST(PanelProtocol, PaintReusesTheKeptImageUntilSomethingChanges) {
  TTestPanel panel;
  panel.Paint();
  EXPECT_EQ(panel.Draws, 1);
  panel.Paint();
  EXPECT_EQ(panel.Draws, 1) << "an unchanged panel repaints from its buffer";
  panel.SetMarginLeft(panel.MarginLeft());
  panel.Paint();
  EXPECT_EQ(panel.Draws, 1) << "setting the same value repaints nothing";
  panel.SetMarginLeft(9);
  panel.Paint();
  EXPECT_EQ(panel.Draws, 2);
  panel.AutoInvalidate = false;
  panel.SetColor(clRed);
  panel.Paint();
  EXPECT_EQ(panel.Draws, 2) << "no repaint while AutoInvalidate is off";
  EXPECT_EQ(panel.Color(), clRed) << "but the value is stored";
  panel.AutoInvalidate = true;
  panel.IsPrinting = true;
  panel.Invalidate();
  panel.Paint();
  EXPECT_EQ(panel.Draws, 2) << "no painting while printing";
}

TEST(PanelProtocol, SetterRoutinesStoreAndRepaintOnlyOnChange) {
  TTestPanel panel;
  panel.Paint();
  bool b = false;
  int i = 1;
  double d = 1.5;
  TColor c = clRed;
  QString s = "a";
  std::string u = "a";
  struct Step {
    std::function<void()> set;
    bool repaints;
  };
  const std::vector<Step> steps = {
      {[&] { panel.SetBooleanProperty(b, false); }, false},
      {[&] { panel.SetBooleanProperty(b, true); }, true},
      {[&] { panel.SetIntegerProperty(i, 1); }, false},
      {[&] { panel.SetIntegerProperty(i, 2); }, true},
      {[&] { panel.SetDoubleProperty(d, 1.5); }, false},
      {[&] { panel.SetDoubleProperty(d, 2.5); }, true},
      {[&] { panel.SetColorProperty(c, clRed); }, false},
      {[&] { panel.SetColorProperty(c, clNone); }, true},
      {[&] { panel.SetStringProperty(s, "a"); }, false},
      {[&] { panel.SetStringProperty(s, "b"); }, true},
      {[&] { panel.SetStringProperty(u, "a"); }, false},
      {[&] { panel.SetStringProperty(u, "b"); }, true},
      // The print settings go through them too.
      {[&] { panel.SetPrintProportional(true); }, false},
      {[&] { panel.SetPrintProportional(false); }, true},
      {[&] { panel.SetPrintShrinkPercent(0); }, false},
      {[&] { panel.SetPrintShrinkPercent(10); }, true},
      {[&] { panel.SetPrintMargins(TRect{15, 15, 15, 15}); }, false},
      {[&] { panel.SetPrintMargins(TRect{15, 15, 15, 20}); }, true},
  };
  for (size_t k = 0; k < steps.size(); ++k) {
    const int before = panel.Draws;
    steps[k].set();
    panel.Paint();
    EXPECT_EQ(panel.Draws - before, steps[k].repaints ? 1 : 0) << "step " << k;
  }
  EXPECT_TRUE(b);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(c, clNone);
  EXPECT_EQ(s, "b");
  EXPECT_EQ(u, "b");
}

TEST(PanelProtocol, ChartAreaFromMarginsFrameAndShadow) {
  struct Case {
    const char* name;
    int w, h;
    std::function<void(TTestPanel&)> setup;
    TRect expected;
  };
  const std::vector<Case> cases = {
      {"defaults: percent margins and a raised bevel", 400, 250, [](TTestPanel&) {}, {13, 11, 387, 239}},
      {"3 percent of 100 pixels is 3",
       100,
       100,
       [](TTestPanel& p) {
         p.SetBevelOuter(bvNone);
         p.SetMarginTop(0);
         p.SetMarginBottom(0);
       },
       {3, 0, 97, 100}},
      {"3 percent of 250 pixels is 7 (integer division)",
       250,
       100,
       [](TTestPanel& p) { p.SetBevelOuter(bvNone); },
       {7, 4, 243, 96}},
      {"pixels, border width and an inner bevel",
       400,
       250,
       [](TTestPanel& p) {
         p.SetMarginUnits(muPixels);
         p.SetMarginLeft(5);
         p.SetMarginTop(6);
         p.SetMarginRight(7);
         p.SetMarginBottom(8);
         p.SetBevelOuter(bvNone);
         p.SetBevelInner(bvLowered);
         p.SetBevelWidth(3);
         p.SetBorderWidth(2);
       },
       {10, 11, 388, 237}},
      {"visible border adds its pen width",
       400,
       250,
       [](TTestPanel& p) {
         p.Border()->Show();
         p.Border()->SetWidth(2);
       },
       {15, 13, 385, 237}},
      {"shadow to the bottom right",
       400,
       250,
       [](TTestPanel& p) { p.Shadow()->SetSize(4); },
       {13, 11, 379, 231}},
      {"shadow to the top left",
       400,
       250,
       [](TTestPanel& p) { p.Shadow()->SetSize(-3); },
       {19, 17, 387, 239}},
      {"hidden shadow takes no room",
       400,
       250,
       [](TTestPanel& p) {
         p.Shadow()->SetSize(4);
         p.Shadow()->SetVisible(false);
       },
       {13, 11, 387, 239}},
      {"margins beyond the panel give a width of 1",
       10,
       100,
       [](TTestPanel& p) {
         p.SetMarginUnits(muPixels);
         p.SetMarginLeft(20);
         p.SetMarginRight(0);
       },
       {21, 5, 22, 95}},
      {"equal edges give the full panel width",
       20,
       100,
       [](TTestPanel& p) {
         p.SetMarginUnits(muPixels);
         p.SetMarginLeft(9);
         p.SetMarginRight(9);
       },
       {10, 5, 30, 95}},
      {"negative margins stop at the panel bounds",
       100,
       100,
       [](TTestPanel& p) {
         p.SetMarginUnits(muPixels);
         p.SetMarginLeft(-10);
         p.SetMarginTop(-10);
       },
       {0, 0, 96, 95}},
  };
  for (const auto& c : cases) {
    TTestPanel panel;
    panel.SetBounds(0, 0, c.w, c.h);
    c.setup(panel);
    panel.Draw();
    EXPECT_EQ(panel.ChartArea, c.expected) << c.name;
    EXPECT_EQ(panel.ChartAreaWidth(), c.expected.Right - c.expected.Left) << c.name;
    EXPECT_EQ(panel.ChartAreaCenterX(), c.expected.Left + (c.expected.Right - c.expected.Left) / 2) << c.name;
    EXPECT_EQ(panel.ChartAreaCenterY(), c.expected.Top + (c.expected.Bottom - c.expected.Top) / 2) << c.name;
  }
}

TEST(PanelProtocol, CustomChartAreaIsKept) {
  TTestPanel panel;
  panel.CustomChartArea = true;
  panel.ChartArea = TRect{50, 60, 40, 70};  // even a reversed one
  panel.Draw();
  EXPECT_EQ(panel.ChartArea, (TRect{50, 60, 40, 70}));
  EXPECT_EQ(panel.ChartAreaWidth(), -10);
  EXPECT_EQ(panel.ChartAreaHeight(), 10);
}

TEST(PanelListeners, AddRemoveAndOrder) {
  TTestPanel panel;
  QStringList out;
  Recorder a(&out, "a"), b(&out, "b");
  EXPECT_EQ(panel.Listeners()->Add(&a), 0);
  EXPECT_EQ(panel.Listeners()->Add(&b), 1);
  EXPECT_EQ(panel.Listeners()->Add(&a), 0) << "already listed";
  EXPECT_EQ(panel.Listeners()->Count(), 2);
  panel.MouseDown(mbLeft, 0, 5, 6);
  panel.MouseMove(0, 7, 8);
  panel.MouseUp(mbLeft, 0, 9, 10);
  EXPECT_EQ(out, (QStringList{"a:mouse0@5,6", "b:mouse0@5,6", "a:mouse2@7,8", "b:mouse2@7,8", "a:mouse1@9,10",
                              "b:mouse1@9,10"}));
  EXPECT_EQ(panel.Listeners()->Remove(&a), 0);
  EXPECT_EQ(panel.Listeners()->Remove(&a), -1);
  out.clear();
  panel.MouseDown(mbRight, ssShift, 1, 2);
  EXPECT_EQ(out, QStringList{"b:mouse0@1,2"});
  panel.RemoveListener(&b);
  out.clear();
  panel.MouseDown(mbLeft, 0, 1, 2);
  EXPECT_TRUE(out.isEmpty());
}

TEST(PanelListeners, MouseCancelledStopsOnlyMouseEvents) {
  TTestPanel panel;
  QStringList out;
  Recorder a(&out, "a"), b(&out, "b");
  a.cancel = true;
  panel.Listeners()->Add(&a);
  panel.Listeners()->Add(&b);
  panel.MouseDown(mbLeft, 0, 1, 1);
  EXPECT_EQ(out, QStringList{"a:mouse0@1,1"});
  EXPECT_TRUE(panel.MouseCancelled);
  // The next mouse event starts uncancelled.
  a.cancel = false;
  out.clear();
  panel.MouseMove(0, 2, 2);
  EXPECT_EQ(out, (QStringList{"a:mouse2@2,2", "b:mouse2@2,2"}));
  // A view switch reaches everybody even when a listener cancels.
  a.cancel = true;
  out.clear();
  panel.SetView3D(false);
  EXPECT_EQ(out, (QStringList{"a:view3d", "b:view3d"}));
  out.clear();
  panel.SetView3D(false);
  EXPECT_TRUE(out.isEmpty()) << "no broadcast without a change";
}

TEST(PanelListeners, ListenerLeavingDuringBroadcastSkipsNobody) {
  TTestPanel panel;
  QStringList out;
  struct Leaver : IKivEventListener {
    TTestPanel* p;
    QStringList* out;
    void KivEvent(TKivEvent*) override {
      *out << "leaver";
      p->RemoveListener(this);
    }
  } leaver;
  leaver.p = &panel;
  leaver.out = &out;
  Recorder b(&out, "b");
  panel.Listeners()->Add(&leaver);
  panel.Listeners()->Add(&b);
  panel.MouseDown(mbLeft, 0, 3, 4);
  EXPECT_EQ(out, (QStringList{"leaver", "b:mouse0@3,4"}));
}

TEST(PanelListeners, NothingIsBroadcastWhileDestroying) {
  QStringList out;
  Recorder a(&out, "a");
  auto panel = std::make_unique<TTestPanel>();
  panel->Listeners()->Add(&a);
  panel->Destroying();
  TKivView3DEvent e;
  panel->BroadcastKivEvent(&e);
  EXPECT_TRUE(out.isEmpty());
}

TEST(PanelMouse, HandlersRunBeforeTheBroadcastAndDoubleClickAborts) {
  TTestPanel panel;
  QStringList out;
  Recorder a(&out, "a");
  panel.Listeners()->Add(&a);
  panel.OnMouseDown = [&](TComponent*, TMouseButton, TShiftState, int x, int y) {
    out << QString("handler@%1,%2").arg(x).arg(y);
  };
  panel.MouseDown(mbLeft, 0, 4, 5);
  EXPECT_EQ(out, (QStringList{"handler@4,5", "a:mouse0@4,5"}));

  panel.OnDblClick = [&](TComponent*) {};
  EXPECT_NO_THROW(panel.DblClick());
  panel.OnDblClick = [&](TComponent*) { panel.MouseCancelled = true; };
  EXPECT_THROW(panel.DblClick(), EAbort);
}

TEST(PanelMouse, LeavingRestoresTheCursorAndEndsAPan) {
  TTestPanel panel;
  panel.SetCursor(crCross);
  panel.Loaded();
  EXPECT_EQ(panel.SavedCursor, crCross);
  panel.SetCursor(crHandPoint);
  panel.Panning()->Activate(3, 4);
  panel.MouseLeave();
  EXPECT_EQ(panel.Cursor(), crCross);
  EXPECT_FALSE(panel.Panning()->Active);
}

TEST(PanelBevels, BevelAndBorderLayout) {
  // Each case: the log lines of DrawPanelBevels over (0,0,100,50).
  struct Case {
    const char* name;
    std::function<void(TTestPanel&)> setup;
    QStringList expected;
  };
  const std::vector<Case> cases = {
      {"raised outer bevel", [](TTestPanel&) {}, {"Polyline(0,49 0,0 99,0)", "Polyline(99,0 99,49 -1,49)"}},
      {"no bevels, no border", [](TTestPanel& p) { p.SetBevelOuter(bvNone); }, {}},
      {"border of width 1 then the bevel inside it",
       [](TTestPanel& p) { p.Border()->Show(); },
       {"Rectangle(0,0,100,50)", "Polyline(1,48 1,1 98,1)", "Polyline(98,1 98,48 0,48)"}},
      {"border of width 3 is centred on the edge",
       [](TTestPanel& p) {
         p.SetBevelOuter(bvNone);
         p.Border()->Show();
         p.Border()->SetWidth(3);
       },
       {"Rectangle(1,1,99,49)"}},
      {"rounded border and rounded bevel",
       [](TTestPanel& p) {
         p.Border()->Show();
         p.SetBorderRound(10);
       },
       {"RoundRect(0,0,99,49,10,10)", "RoundRect(1,1,98,48,10,10)"}},
  };
  for (const auto& c : cases) {
    TTestPanel panel;
    panel.SetBounds(0, 0, 100, 50);
    c.setup(panel);
    auto* rec = panel.Record();
    panel.DrawPanelBevels(TRect{0, 0, 100, 50});
    EXPECT_EQ(rec->Log, c.expected) << c.name;
  }
}

TEST(PanelBevels, DrawBevelColours) {
  // Top-left and bottom-right colours of the flat bevels.
  struct Case {
    TBevelCut bevel;
    TColor topLeft, bottomRight;
  };
  const Case cases[] = {{bvLowered, clBtnShadow, clBtnHighlight},
                        {bvRaised, clBtnHighlight, clBtnShadow},
                        {bvSpace, clBtnHighlight, clBtnHighlight}};
  for (const auto& c : cases) {
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::black);
    TCanvas device(&img);
    TKivCanvas3D canvas;
    canvas.SetUseBuffer(false);
    canvas.InitWindow(&device, nullptr, clWhite, false, TRect{0, 0, 20, 20});
    TRect r{0, 0, 20, 20};
    DrawBevel(&canvas, c.bevel, r, 2, 0);
    canvas.EndPaint();
    EXPECT_EQ(r, (TRect{2, 2, 18, 18})) << "the bevel shrinks the rectangle by its width";
    EXPECT_EQ(QColorToColor(img.pixelColor(0, 10)), ColorToRGB(c.topLeft)) << int(c.bevel);
    EXPECT_EQ(QColorToColor(img.pixelColor(19, 10)), ColorToRGB(c.bottomRight)) << int(c.bevel);
  }
  TRect r{0, 0, 20, 20};
  TKivCanvas3D canvas;
  DrawBevel(&canvas, bvNone, r, 2, 0);
  EXPECT_EQ(r, (TRect{0, 0, 20, 20}));
}

TEST(PanelAssign, CopiesThePanelSettings) {
  TTestPanel a, b;
  QStringList out;
  Recorder r(&out, "r");
  b.Listeners()->Add(&r);
  a.SetColor(clRed);
  a.SetMarginLeft(11);
  a.SetMarginUnits(muPixels);
  a.Border()->Show();
  a.SetBorderRound(5);
  a.SetPrintMargins(TRect{1, 2, 3, 4});
  a.SetView3D(false);
  a.View3DOptions()->SetRotation(10);
  a.Shadow()->SetSize(7);
  b.Assign(&a);
  EXPECT_EQ(b.Color(), clRed);
  EXPECT_EQ(b.MarginLeft(), 11);
  EXPECT_EQ(b.MarginUnits(), muPixels);
  EXPECT_TRUE(b.Border()->Visible());
  EXPECT_EQ(b.BorderRound(), 5);
  EXPECT_EQ(b.PrintMargins(), (TRect{1, 2, 3, 4}));
  EXPECT_FALSE(b.View3D());
  EXPECT_EQ(b.View3DOptions()->Rotation(), 10);
  EXPECT_EQ(b.Shadow()->HorizSize(), 7);
  EXPECT_TRUE(out.isEmpty()) << "View3D is copied without a broadcast";
}

TEST(PanelProtocol, ReplacedCanvasTakesOverTheSettings) {
  TTestPanel panel;
  panel.SetMonochrome(true);
  panel.Paint();
  const int draws = panel.Draws;
  auto* rec = new TKivRecordingCanvas;
  panel.SetInternalCanvas(rec);
  EXPECT_EQ(panel.Canvas(), rec);
  EXPECT_TRUE(rec->GetMonochrome());
  EXPECT_EQ(rec->ViewOptions, panel.View3DOptions());
  panel.SetInternalCanvas(nullptr);
  EXPECT_EQ(panel.Canvas(), rec) << "none changes nothing";
  panel.Paint();
  EXPECT_EQ(panel.Draws, draws + 1) << "the new canvas draws afresh";
  EXPECT_GT(rec->Log.size(), 0);
}
