// The Smith chart: impedances to positions and back, the grid of resistance circles and
// reactance arcs with their labels and pens (kept on the axes), the line through the points,
// clicks, chart files and the page.
#include <set>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "KiEngineAxis.h"
#include "KivEditorForms.h"
#include "KivFormClasses.h"
#include "KivSmith.h"
#include "KivSmithEdit.h"
#include "KivPie.h"
#include "KivProcs.h"
#include "KivStore.h"
#include "Kivrussian.h"
#include "Kivtranslate.h"
#include "ScopeGuard.h"
#include "RecordedChart.h"
#include "Streams.h"
#include "EditorPage.h"

namespace {

// Records the pen colour that draws each ellipse and arc as well.
class TPenRecordingCanvas : public TKivRecordingCanvas {
 public:
  void Ellipse(int a, int b, int c, int d) override {
    TKivRecordingCanvas::Ellipse(a, b, c, d);
    Log.last() += Colour();
  }
  void Arc(int a, int b, int c, int d, int e, int f, int g, int h) override {
    TKivRecordingCanvas::Arc(a, b, c, d, e, f, g, h);
    Log.last() += Colour();
  }
  // And the alignment each text is written with.
  void TextOut(int x, int y, const QString& text) override {
    TKivRecordingCanvas::TextOut(x, y, text);
    const int align = GetTextAlign();
    Log.last() += (align & TA_CENTER) == TA_CENTER ? " centre" : (align & TA_RIGHT) == TA_RIGHT ? " right" : " left";
  }
  // The pen of each line, apart from the log.
  void LineTo(int x, int y) override {
    TKivRecordingCanvas::LineTo(x, y);
    LinePens << Colour();
  }
  QStringList LinePens;
  using TKivRecordingCanvas::Arc;
  using TKivRecordingCanvas::Ellipse;
  using TKivRecordingCanvas::LineTo;
  using TKivRecordingCanvas::TextOut;

 private:
  QString Colour() const {
    return Pen()->Style() == psClear ? QString(" pen=none") : QString(" pen=%1").arg(uint32_t(Pen()->Color()), 6, 16, QChar('0'));
  }
};

// A 2D chart of 300 x 300 with one Smith series of radius 100 round (150, 150) when drawn
// without labels room.
struct TSmithChart : TRecordedChart {
  TSmithSeries* Series;
  // A series without points is not drawn: the grid tests give it one, in the centre.
  explicit TSmithChart(bool withPoint = true) : TRecordedChart(300, 300) {
    UseCanvas(new TPenRecordingCanvas);
    Series = Add<TSmithSeries>("Smith");
    Series->SetCustomXRadius(100);
    Series->SetCustomYRadius(100);
    if (withPoint) Series->AddPoint(1, 0);
  }
};

}  // namespace

TEST(SmithSeries, ImpedancesLandAtTheirReflectionCoefficient) {
  TSmithChart f(false);
  f.Series->AddPoint(1, 0);
  f.Series->AddPoint(0, 1);
  f.Draw();
  TSmithSeries* s = f.Series;
  ASSERT_EQ(s->RadiusX, 100);
  const int cx = s->CentreX, cy = s->CentreY;
  struct Case {
    double R, X;
    int Dx, Dy;  // expected offset from the centre
  };
  const std::vector<Case> cases{
      {1, 0, 0, 0},        // matched: the centre
      {0, 0, -100, 0},     // short circuit: the left end of the real axis
      {1e9, 0, 100, 0},    // open circuit: the right end
      {0, 1, 0, -100},     // pure reactance +j: top of the circle
      {0, -1, 0, 100},     // -j: bottom
      {3, 0, 50, 0},       // (3 - 1) / (3 + 1)
      {1, 1, 20, -40},     // (1 + j) / (2 + j) - ... = 0.2 + 0.4j
  };
  for (const Case& c : cases) {
    int x = 0, y = 0;
    s->ZToPos(c.R, c.X, x, y);
    EXPECT_EQ(x - cx, c.Dx) << c.R << " " << c.X;
    EXPECT_EQ(y - cy, c.Dy) << c.R << " " << c.X;
  }
  // And back, up to the rounding to pixels.
  for (const auto& [r, x] : std::vector<std::pair<double, double>>{{0.5, 0.5}, {1, 0}, {2, -1}, {0.2, 3}}) {
    int px = 0, py = 0;
    s->ZToPos(r, x, px, py);
    double r2 = 0, x2 = 0;
    s->PosToZ(px, py, r2, x2);
    EXPECT_NEAR(r2, r, 0.05 * (1 + r));
    EXPECT_NEAR(x2, x, 0.05 * (1 + std::abs(x)));
  }
  EXPECT_EQ(s->CalcXPos(0), cx);
  EXPECT_EQ(s->CalcYPos(1), cy - 100);
}

// z = -1 reflects to infinity and the right end of the real axis is an infinite impedance:
// neither has a counterpart, and a point at z = -1 is a null point that nothing draws or hits.
TEST(SmithSeries, ImpedancesWithoutAPositionAreNullPoints) {
  TSmithChart f(false);
  f.Series->AddPoint(0, 0);
  f.Series->AddPoint(-1, 0);
  f.Series->AddPoint(1, 0);
  f.Series->AddPoint(std::nan(""), 1);
  f.Series->Pointer()->SetVisible(true);
  f.Draw();
  TSmithSeries* s = f.Series;
  const int cx = s->CentreX, cy = s->CentreY;
  struct Case {
    double R, X;
    bool Placed;
  } cases[] = {{-1, 0, false}, {std::nan(""), 0, false}, {0, std::numeric_limits<double>::infinity(), false},
               {-1, 1e-12, false}, {-1, 0.5, true}, {0, 0, true}};
  for (const Case& c : cases) {
    int x = -7, y = -7;
    EXPECT_EQ(s->ZToPos(c.R, c.X, x, y), c.Placed) << c.R << " " << c.X;
    // Whatever the answer, the pixel is one of the plane's.
    EXPECT_LT(std::abs(x - cx), 100000) << c.R << " " << c.X;
    EXPECT_LT(std::abs(y - cy), 100000) << c.R << " " << c.X;
  }
  double r = 5, x = 5;
  EXPECT_FALSE(s->PosToZ(cx + 100, cy, r, x));
  EXPECT_TRUE(std::isfinite(r) && std::isfinite(x));
  EXPECT_TRUE(s->PosToZ(cx + 100, cy - 1, r, x));
  EXPECT_TRUE(s->PosToZ(cx - 100, cy, r, x));
  EXPECT_DOUBLE_EQ(r, 0);

  EXPECT_FALSE(s->IsNull(0));
  EXPECT_TRUE(s->IsNull(1));
  EXPECT_FALSE(s->IsNull(2));
  EXPECT_TRUE(s->IsNull(3));
  // The line runs from z = 0 straight to z = 1; no pointer or line end lies off the plane.
  const QStringList lines = f.Lines("LineTo(");
  EXPECT_EQ(lines.count(QString("LineTo(%1,%2)").arg(cx).arg(cy)), 1) << f.Canvas->Log.join('\n').toStdString();
  for (const QString& l : f.Canvas->Log)
    EXPECT_FALSE(l.contains("2147483")) << l.toStdString();
  // A click anywhere finds no null point.
  EXPECT_EQ(s->Clicked(cx - 100, cy), 0);
  EXPECT_EQ(s->Clicked(cx, cy), 2);
  EXPECT_EQ(s->Clicked(cx + 100, cy), -1);
}

TEST(SmithSeries, GridOfResistanceCirclesAndReactanceArcs) {
  TSmithChart f;
  f.Draw();
  // The outer circle and one circle per resistance (0 is the outer circle again).
  const QStringList ellipses = f.Lines("Ellipse(");
  ASSERT_EQ(ellipses.size(), 1 + 7);
  const int right = f.Series->CentreX + 100, cy = f.Series->CentreY;
  // Every resistance circle touches the right end of the real axis; r = 1 passes the centre.
  auto rect = [](const QString& line) {
    const QStringList n = line.section('(', 1).section(')', 0, 0).split(',');
    return TRect{n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()};
  };
  const TRect outer = rect(ellipses[0]);
  bool throughCentre = false;
  for (const QString& e : ellipses) {
    const TRect r = rect(e);
    EXPECT_EQ(r.Right, outer.Right) << e.toStdString();
    EXPECT_EQ(r.Top + r.Bottom, outer.Top + outer.Bottom) << e.toStdString();
    throughCentre = throughCentre || (r.Left == f.Series->CentreX && r.Bottom - r.Top == (outer.Bottom - outer.Top + 1) / 2);
  }
  EXPECT_TRUE(throughCentre) << ellipses.join('\n').toStdString();
  // Two arcs per reactance besides 0, whose line is the real axis.
  EXPECT_EQ(f.Lines("Arc(").size(), 2 * 11);
  EXPECT_TRUE(f.Lines("MoveTo(").contains(QString("MoveTo(%1,%2)").arg(right - 200).arg(cy)));
  // The arcs of x = 1: circles of radius 100 centred 100 above and below the right end.
  EXPECT_EQ(f.Lines("Arc(").filter(QString("Arc(%1,%2,%3,%4,").arg(right - 100).arg(cy - 200).arg(right + 100).arg(cy)).size(), 1);
  EXPECT_EQ(f.Lines("Arc(").filter(QString("Arc(%1,%2,%3,%4,").arg(right - 100).arg(cy).arg(right + 100).arg(cy + 200)).size(), 1);
}

TEST(SmithSeries, GridNeedsTheAxesVisibleAndBehind) {
  struct Case {
    bool Visible, Behind, LeftVisible, BottomVisible;
    int Ellipses, Arcs;
  };
  const std::vector<Case> cases{
      {true, true, true, true, 8, 22},  {false, true, true, true, 1, 0}, {true, false, true, true, 1, 0},
      {true, true, false, true, 8, 0},  {true, true, true, false, 1, 22},
  };
  for (const Case& c : cases) {
    TSmithChart f;
    f.Chart->SetAxisVisible(c.Visible);
    f.Chart->SetAxisBehind(c.Behind);
    f.Chart->LeftAxis()->SetVisible(c.LeftVisible);
    f.Chart->BottomAxis()->SetVisible(c.BottomVisible);
    f.Draw();
    EXPECT_EQ(f.Lines("Ellipse(").size(), c.Ellipses) << c.Visible << c.Behind << c.LeftVisible << c.BottomVisible;
    EXPECT_EQ(f.Lines("Arc(").size(), c.Arcs) << c.Visible << c.Behind << c.LeftVisible << c.BottomVisible;
  }
}

TEST(SmithSeries, LabelsOfTheGrid) {
  TSmithChart f;
  f.Series->SetImagSymbol("j");
  f.Draw();
  const QStringList texts = f.Lines("TextOut(");
  f.Canvas->AssignFont(f.Series->CLabelsFont());
  const int h = f.Canvas->GetFontHeight();
  // The side of a reactance label follows its angle in degrees as computed, not rounded: the
  // label of 0 at the left end of the real axis (just short of 180 degrees) stands above the
  // axis, ending there; the label of 1 at the top (just short of 90) starts there.
  struct Case {
    const char* Text;
    int X, Y;
    const char* Align;
  } cases[] = {
      {",0j,", f.Series->CentreX - 100, f.Series->CentreY - h, " right"},
      {",1j,", f.Series->CentreX, f.Series->CentreY - 100 - h, " left"},
  };
  for (const Case& c : cases) {
    const QStringList label = texts.filter(c.Text);
    ASSERT_EQ(label.size(), 1) << c.Text << texts.join('\n').toStdString();
    EXPECT_TRUE(label[0].startsWith(QString("TextOut(%1,%2,").arg(c.X).arg(c.Y))) << label[0].toStdString();
    EXPECT_TRUE(label[0].endsWith(c.Align)) << label[0].toStdString();
  }
  for (const char* label : {",1j,", ",-1j,", ",0.3j,", ",-10j,"}) EXPECT_EQ(texts.filter(label).size(), 1) << label;
  for (const char* label : {",0.2,", ",5,", ",10,"}) EXPECT_EQ(texts.filter(label).size(), 1) << label;

  f.Series->SetCLabels(false);
  EXPECT_FALSE(f.Chart->LeftAxis()->Labels());
  f.Draw();
  EXPECT_EQ(f.Lines("TextOut(").filter("j,").size(), 0);
  EXPECT_EQ(f.Lines("TextOut(").filter(",0.5,").size(), 1);
  f.Series->SetRLabels(false);
  f.Draw();
  EXPECT_EQ(f.Lines("TextOut(").size(), 0);
}

TEST(SmithSeries, ACircleGradientIsNotOutlinedAgain) {
  for (bool gradient : {false, true}) {
    TSmithChart f;
    f.Series->CircleGradient()->SetVisible(gradient);
    f.Draw();
    // The outer circle, in the circle pen, is drawn once: first of all the ellipses.
    const QStringList ellipses = f.Lines("Ellipse(");
    ASSERT_FALSE(ellipses.isEmpty());
    EXPECT_EQ(ellipses.count(ellipses[0]), 1) << "gradient " << gradient;
    EXPECT_EQ(f.Lines("GradientFill(").isEmpty(), !gradient);
  }
}

namespace {
// Notes the canvas' font as the series starts to draw.
struct TEntryFontSmith : TSmithSeries {
  using TSmithSeries::TSmithSeries;
  int Height = -1, Width360 = -1;
  void DoBeforeDrawValues(const TChartDrawContext& context) override {
    Height = context.Canvas->GetFontHeight();
    Width360 = context.Canvas->TextWidth(QStringLiteral("360"));
    TSmithSeries::DoBeforeDrawValues(context);
  }
};
}  // namespace

// The first Smith series with C labels takes their room off the chart rectangle, measured in
// the canvas' font before its circle is placed (not in the font of its marks); a later Smith
// series shares its circle and a series of another kind keeps to what is left.
TEST(SmithSeries, LabelsRoomComesOffTheChartRectangle) {
  struct Drawn {
    TRect Chart, First, Second, Pie;
    int Height = 0, Width360 = 0;
  };
  auto draw = [](bool labels, bool marks, int size, bool others) {
    TRecordedChart f(400, 400);
    auto* first = new TEntryFontSmith(f.Chart);
    f.Chart->AddSeries(first);
    first->AddPoint(1, 0);
    first->Marks()->SetVisible(marks);
    first->Marks()->Font()->SetSize(size);
    TSmithSeries* second = nullptr;
    TPieSeries* pie = nullptr;
    if (others) {
      second = f.Add<TSmithSeries>("Second");
      second->AddPoint(2, 1);
      pie = f.Add<TPieSeries>("Pie");
      pie->Add(3);
      pie->Add(4);
      pie->Marks()->SetVisible(false);
    }
    first->SetCLabels(labels);
    f.Draw();
    return Drawn{f.Chart->ChartRect(), first->CircleBox, second ? second->CircleBox : TRect{},
                 pie ? pie->CircleBox : TRect{}, first->Height, first->Width360};
  };
  for (bool marks : {false, true})
    for (int size : {8, 30}) {
      SCOPED_TRACE(QString("marks %1, size %2").arg(marks).arg(size).toStdString());
      const Drawn off = draw(false, marks, size, false), on = draw(true, marks, size, false);
      ASSERT_GT(on.Height, 0);
      const int w = on.Width360, h = on.Height + 2;
      EXPECT_EQ(on.Chart, (TRect{off.Chart.Left + w, off.Chart.Top + h, off.Chart.Right - w, off.Chart.Bottom - h}));
      EXPECT_NEAR(on.First.Left - off.First.Left, w, 1) << "the canvas' font at entry is " << on.Height << " high";
      EXPECT_NEAR(on.First.Top - off.First.Top, h, 1) << "the canvas' font at entry is " << on.Height << " high";
    }
  const Drawn off = draw(false, false, 8, true), on = draw(true, false, 8, true);
  const int w = on.Width360, h = on.Height + 2;
  EXPECT_EQ(on.Chart, (TRect{off.Chart.Left + w, off.Chart.Top + h, off.Chart.Right - w, off.Chart.Bottom - h}));
  EXPECT_EQ(off.First, off.Second);
  EXPECT_EQ(on.First, on.Second);
  EXPECT_NEAR(on.Pie.Left - off.Pie.Left, w, 1);
  EXPECT_NEAR(on.Pie.Top - off.Pie.Top, h, 1);
}

// A chart area the application placed is not made smaller by every drawing; the labels still
// get their room round the circle.
TEST(SmithSeries, APlacedChartAreaStaysAsPlaced) {
  TRecordedChart f(400, 400);
  auto* s = f.Add<TSmithSeries>("Smith");
  s->AddPoint(1, 0);
  f.Draw();
  const TRect placed{20, 20, 380, 380};
  f.Chart->CustomChartArea = true;
  f.Chart->ChartArea = placed;
  f.Draw();
  const TRect circle = s->CircleBox;
  EXPECT_GT(circle.Top, placed.Top + 2);
  EXPECT_GT(circle.Left, placed.Left + 2);
  for (int i = 0; i < 3; ++i) f.Draw();
  EXPECT_EQ(f.Chart->ChartRect(), placed);
  EXPECT_EQ(s->CircleBox, circle);
}

TEST(SmithSeries, CirclePensLiveOnTheAxes) {
  TSmithChart f;
  TChartPen red;
  red.SetColor(clRed);
  f.Series->SetCCirclePen(&red);
  EXPECT_EQ(f.Chart->LeftAxis()->Grid()->Color(), clRed);
  EXPECT_NE(f.Chart->BottomAxis()->Grid()->Color(), clRed);
  EXPECT_EQ(f.Series->CCirclePen(), f.Chart->LeftAxis()->Grid());
  f.Draw();
  const QString redPen = QString(" pen=%1").arg(uint32_t(clRed), 6, 16, QChar('0'));
  // Every reactance arc in red, no resistance circle.
  const QStringList arcs = f.Lines("Arc(");
  ASSERT_EQ(arcs.size(), 22);
  for (const QString& a : arcs) EXPECT_TRUE(a.endsWith(redPen)) << a.toStdString();
  for (const QString& e : f.Lines("Ellipse(")) EXPECT_FALSE(e.endsWith(redPen)) << e.toStdString();
}

TEST(SmithSeries, WithoutAxesThePropertiesFallBackToTheSeries) {
  TSmithSeries s(nullptr);
  EXPECT_EQ(s.CCirclePen(), s.Pen());
  EXPECT_EQ(s.RCirclePen(), s.Pen());
  EXPECT_TRUE(s.CLabels());
  EXPECT_TRUE(s.RLabels());
  EXPECT_EQ(s.CLabelsFont(), s.Marks()->Font());
  EXPECT_EQ(s.RLabelsFont(), s.Marks()->Font());
  // Writing has nowhere to go.
  s.SetCLabels(false);
  EXPECT_TRUE(s.CLabels());
  EXPECT_EQ(s.ResistanceValues()->Name(), "Resistance");
  EXPECT_EQ(s.ReactanceValues()->Name(), "Reactance");
  EXPECT_EQ(s.ImagSymbol(), "i");
  EXPECT_EQ(s.GetXCircleLabel(0.5), "0.5i");
  EXPECT_EQ(s.GetEditorClass(), "TSmithSeriesEdit");
}

TEST(SmithSeries, PlacedByADesignerTheChartGoesFlat) {
  for (bool designing : {false, true}) {
    TRecordedChart f(300, 300);
    f.Chart->SetView3D(true);
    auto* s = new TSmithSeries(f.Chart);
    s->SetDesigning(designing);
    f.Chart->AddSeries(s);
    EXPECT_EQ(f.Chart->View3D(), !designing) << "designing " << designing;
  }
}

TEST(SmithSeries, LineThroughThePointsThenTheirSymbols) {
  TSmithChart f(false);
  f.Chart->SetAxisVisible(false);
  f.Series->Pointer()->SetVisible(true);
  f.Series->AddPoint(0.5, 0.5);
  f.Series->AddPoint(0.5, 0.5);  // the same place: no line to itself
  f.Series->AddPoint(1, 0);
  f.Series->AddPoint(2, -1);
  f.Series->SetValueColor(3, clNone);
  f.Series->AddPoint(3, 0);
  f.Draw();
  auto at = [&](int i) { return QString("%1,%2").arg(f.Series->CalcXPos(i)).arg(f.Series->CalcYPos(i)); };
  QStringList path;
  for (const QString& l : f.Canvas->Log)
    if (l.startsWith("MoveTo(") || l.startsWith("LineTo(")) path << l;
  // The null point takes its segment with no pen, and the line goes on from it.
  EXPECT_EQ(path, (QStringList{"MoveTo(" + at(0) + ")", "LineTo(" + at(2) + ")", "LineTo(" + at(3) + ")",
                               "LineTo(" + at(4) + ")"}));
  const QStringList pens = static_cast<TPenRecordingCanvas*>(f.Canvas)->LinePens;
  ASSERT_GE(pens.size(), 3);
  EXPECT_EQ(pens[pens.size() - 2], " pen=none");
  EXPECT_NE(pens.last(), " pen=none");
  // A symbol per point that is not null, after the line.
  const int lastLine = f.Canvas->Log.lastIndexOf(QRegularExpression("^LineTo\\("));
  int symbols = 0;
  for (int i = lastLine + 1; i < f.Canvas->Log.size(); ++i)
    if (f.Canvas->Log[i].startsWith("Rectangle(")) ++symbols;
  EXPECT_EQ(symbols, 4);
}

TEST(SmithSeries, LegendSymbolAsksForThePointerStyleAndColourForTheSeriesToo) {
  TSmithChart f;
  f.Series->Pointer()->SetVisible(true);
  f.Series->Pen()->SetVisible(false);
  std::vector<int> asked;
  f.Series->OnGetPointerStyle = [&](TChartSeries*, int index) {
    asked.push_back(index);
    EXPECT_EQ(f.Series->Pointer()->GetColor(), index == -1 ? f.Series->GetSeriesColor() : f.Series->GetValueColor(index));
    f.Series->Pointer()->Brush()->SetColor(clLime);
    return psDiamond;
  };
  const TColor own = f.Series->Pointer()->Brush()->Color();
  f.Canvas->Log.clear();
  f.Series->DrawLegend(-1, TRect{10, 10, 30, 24});
  EXPECT_EQ(asked, std::vector<int>{-1});
  const QStringList polygons = f.Lines("Polygon(");
  ASSERT_EQ(polygons.size(), 1) << f.Canvas->Log.join('\n').toStdString();
  EXPECT_EQ(f.Series->Pointer()->Brush()->Color(), own) << "the pointer keeps its own colour";
}

TEST(SmithSeries, ClickedFindsTheSymbol) {
  TSmithChart f(false);
  f.Series->Pointer()->SetVisible(true);
  f.Series->Pointer()->SetSize(4);
  f.Series->AddPoint(1, 0);
  f.Series->AddPoint(0, 1);
  // A null point keeps its place: a click there answers it, before a later point at that place.
  f.Series->AddPoint(0, -1, QString(), clNone);
  f.Series->AddPoint(0, -1);
  f.Draw();
  const int x = f.Series->CalcXPos(1), y = f.Series->CalcYPos(1);
  EXPECT_EQ(f.Series->Clicked(x - 3, y + 3), 1);
  EXPECT_EQ(f.Series->Clicked(x, y + 4), -1);
  EXPECT_EQ(f.Series->Clicked(f.Series->CentreX, f.Series->CentreY), 0);
  ASSERT_TRUE(f.Series->IsNull(2));
  EXPECT_EQ(f.Series->Clicked(f.Series->CalcXPos(2) + 3, f.Series->CalcYPos(2) - 3), 2);
  f.Series->Pointer()->SetVisible(false);
  EXPECT_EQ(f.Series->Clicked(x, y), -1);
}

TEST(SmithSeries, ChartFileKeepsTheSeriesAndItsAxes) {
  for (const bool asText : {false, true}) {
    SCOPED_TRACE(asText);
    TSmithChart f(false);
    f.Chart->SetName("Chart1");
    f.Series->AddPoint(0.5, -0.25);
    f.Series->AddPoint(2, 1);
    f.Series->SetImagSymbol("j");
    f.Series->SetCLabels(false);
    f.Series->CirclePen()->SetColor(clBlue);

    TMemoryStream stream;
    SaveChartToStream(f.Chart, stream, true, asText);
    if (asText) {
      const std::string text(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.Size()));
      // No declared default: both switches are always written.
      EXPECT_NE(text.find("CLabels = False"), std::string::npos);
      EXPECT_NE(text.find("RLabels = True"), std::string::npos);
      EXPECT_EQ(text.find("XValues"), std::string::npos);
    }
    stream.Seek(0, soBeginning);
    TCustomAxisPanel* loaded = nullptr;
    LoadChartFromStream(loaded, stream);
    ASSERT_NE(loaded, nullptr);
    std::unique_ptr<TCustomAxisPanel> owned(loaded);
    auto* s = dynamic_cast<TSmithSeries*>(loaded->Series(0));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->Count(), 2);
    EXPECT_EQ(s->ResistanceValues()->GetValue(1), 2);
    EXPECT_EQ(s->ReactanceValues()->GetValue(0), -0.25);
    EXPECT_EQ(s->ImagSymbol(), "j");
    EXPECT_FALSE(s->CLabels());
    EXPECT_TRUE(s->RLabels());
    EXPECT_EQ(s->CirclePen()->Color(), clBlue);
  }
}

TEST(SmithSeries, SampleValuesRunAlongTheResistance) {
  TSmithSeries s(nullptr);
  // Without a count, as many samples as any series.
  s.FillSampleValues();
  EXPECT_EQ(s.Count(), TChartSeries(nullptr).NumSampleValues());
  s.FillSampleValues(10);
  ASSERT_EQ(s.Count(), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_DOUBLE_EQ(s.XValue(i), 6.5 * i / 10);
    EXPECT_GE(s.YValue(i), 0);
    EXPECT_LE(s.YValue(i), (i + 3) / 10.0 + 1e-12);
  }
}

// The reactance is a whole number below i + 3.8 over n: every whole number up to i + 3 turns up.
TEST(SmithSeries, SampleReactanceReachesEveryWholeNumberBelowTheBound) {
  TSmithSeries s(nullptr);
  std::set<int> first, third;
  for (int fill = 0; fill < 300; ++fill) {
    s.FillSampleValues(10);
    first.insert(int(std::lround(s.YValue(0) * 10)));
    third.insert(int(std::lround(s.YValue(2) * 10)));
  }
  EXPECT_EQ(first, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(third, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST(SmithSeries, PictureOnScreen) {
  TRecordedChart f(400, 400, false);
  auto* s = f.Add<TSmithSeries>("Smith");
  s->Pointer()->SetVisible(true);
  for (int i = 0; i < 12; ++i) s->AddPoint(0.1 + 0.35 * i, std::sin(i * 0.7) * 1.5);
  const QImage image = RenderChart(f.Chart);
  KeepPicture(image, "smith");
  ASSERT_FALSE(image.isNull());
  // The outer circle passes through the top of the circle.
  bool inked = false;
  for (int dy = -1; dy <= 1; ++dy)
    inked = inked || (image.pixel(s->CentreX, s->CentreY - s->RadiusY + dy) & 0xFFFFFF) != 0xFFFFFF;
  EXPECT_TRUE(inked);
}

// ---------------------------------------------------------------- the page

TEST(SmithSeriesPage, FillsFromTheSeriesAndEditsIt) {
  TSmithChart f;
  f.Series->SetRLabels(false);
  f.Series->SetImagSymbol("j");
  auto page = OpenEditorPage<TSmithSeriesEdit>(f.Series);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->CBC->isChecked());
  EXPECT_FALSE(page->CBR->isChecked());
  EXPECT_EQ(page->EImag->text(), "j");
  KeepPicture(page->grab().toImage(), "smith_page");
  EXPECT_FALSE(page->CBColorEach->isChecked());
  // Showing wrote nothing back.
  EXPECT_EQ(f.Series->ImagSymbol(), "j");

  page->CBC->click();
  EXPECT_FALSE(f.Chart->LeftAxis()->Labels());
  page->CBR->click();
  EXPECT_TRUE(f.Chart->BottomAxis()->Labels());
  page->CBColorEach->click();
  EXPECT_TRUE(f.Series->ColorEachPoint());
  page->EImag->setText("k");
  EXPECT_EQ(f.Series->ImagSymbol(), "k");

  // The round series page came once.
  QWidget* circled = page->CircledForm();
  ASSERT_NE(circled, nullptr);
  page->hide();
  page->show();
  EXPECT_EQ(page->CircledForm(), circled);
}

TEST(SmithSeriesPage, CaptionsInRussian) {
  KivSetRussian();
  auto english = sysutils::ScopeGuard([] { KivSetEnglish(); });
  TSmithChart f;
  auto page = OpenEditorPage<TSmithSeriesEdit>(f.Series);
  ASSERT_NE(page, nullptr);
  // As the series form does with the pages it embeds.
  KivTranslateControl(page.get());
  // Neither caption is in the Russian language list: both stay as they are.
  EXPECT_EQ(page->Label1->text(), "&Imag. Symbol:");
  EXPECT_EQ(KivTranslateText("&Base line..."), "&Base line...");
}
