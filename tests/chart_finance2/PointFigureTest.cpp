// The point-and-figure series: the columns of X and O symbols for hand-worked prices, the
// reversal rule, the column axis, the legend, files, the page, and a picture.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <memory>

#include "FormatSettings.h"
#include "FunctionTestEnv.h"
#include "KiEngineAxis.h"
#include "KivPointFigure.h"
#include "KivProCo.h"
#include "KivRecCanvas.h"
#include "KivEditorForms.h"
#include "KivStore.h"
#include "Streams.h"

namespace {

// Columns at pixel 10 x column, prices at pixel 200 - 10 x price.
struct PointFigureDrawn : testing::Test {
  TKivRecordingCanvas canvas;
  TChartDrawContext context;
  TPointFigureSeries s{nullptr};

  PointFigureDrawn() {
    context.Canvas = &canvas;
    context.HorizMap = TAxisMap::Make(0, 10, 0, 100, true);
    context.VertMap = TAxisMap::Make(0, 20, 0, 200, false);
    context.ChartRect = TRect{0, 0, 100, 200};
  }
  void Add(double low, double high) { s.AddOHLC(low, high, low, high); }
  // The centres of the symbols drawn, as "column:price" in drawing order; O symbols are
  // circles, X symbols diagonal crosses.
  QStringList Symbols() {
    canvas.Log.clear();
    s.Draw(context);
    QStringList out;
    static const QRegularExpression ellipse(R"(^Ellipse\((-?\d+),(-?\d+),(-?\d+),(-?\d+)\))");
    static const QRegularExpression moveTo(R"(^MoveTo\((-?\d+),(-?\d+)\))");
    for (int i = 0; i < canvas.Log.size(); ++i) {
      const QString& line = canvas.Log[i];
      if (auto m = ellipse.match(line); m.hasMatch()) {
        const int x = (m.captured(1).toInt() + m.captured(3).toInt()) / 2;
        const int y = (m.captured(2).toInt() + m.captured(4).toInt()) / 2;
        out << QString("O%1:%2").arg(x / 10).arg((200 - y) / 10.0);
      } else if (auto m2 = moveTo.match(line); m2.hasMatch()) {
        // A cross is two strokes, the first from its top-left corner.
        const int x = m2.captured(1).toInt() + s.UpSymbol()->HorizSize();
        const int y = m2.captured(2).toInt() + s.UpSymbol()->VertSize();
        out << QString("X%1:%2").arg(x / 10).arg((200 - y) / 10.0);
        i += 3;
      }
    }
    return out;
  }
};

TEST_F(PointFigureDrawn, OneCandleIsOneColumnOfOs) {
  EXPECT_EQ(s.GetInversionColumn(0), -1);
  Add(10, 13);
  EXPECT_EQ(Symbols(), (QStringList{"O0:10", "O0:11", "O0:12", "O0:13"}));
  EXPECT_EQ(s.GetInversionColumn(0), 0);
  EXPECT_EQ(s.MinXValue(), 0);
  EXPECT_EQ(s.MaxXValue(), 0);
  // Falls of less than a box add nothing.
  Add(9.5, 12.5);
  Add(9.2, 12);
  EXPECT_EQ(Symbols(), (QStringList{"O0:10", "O0:11", "O0:12", "O0:13"}));
  EXPECT_EQ(s.CalcMaxColumns(false), 1);
  EXPECT_EQ(s.GetInversionColumn(2), 0);
}

// A column has a symbol at from, from + box, ... up to its top; a top that the sum of boxes passes
// only by a rounding error keeps its symbol (0.1 is not exact in binary).
TEST_F(PointFigureDrawn, SymbolsStepUpByBoxesUpToTheTop) {
  struct Case {
    double Low, High, Box;
    int Symbols;
  };
  const Case cases[] = {{10, 13, 1, 4}, {0, 1, 0.25, 5}, {1.1, 1.4, 0.1, 4}, {0.1, 0.3, 0.1, 3}, {10, 10.5, 1, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.Low << ".." << k.High << " box " << k.Box);
    s.Clear();
    s.SetBoxSize(k.Box);
    Add(k.Low, k.High);
    EXPECT_EQ(Symbols().size(), k.Symbols);
  }
}

// The symbols do not widen the chart's margins: the series keeps those of its base.
TEST_F(PointFigureDrawn, MarginsAreTheBaseSeries) {
  TOHLCSeries plain{nullptr};
  for (TOHLCSeries* series : {static_cast<TOHLCSeries*>(&s), &plain}) series->AddOHLC(10, 13, 10, 13);
  s.UpSymbol()->SetHorizSize(20);
  s.DownSymbol()->SetHorizSize(20);
  int left = 0, right = 0, plainLeft = 0, plainRight = 0;
  s.CalcHorizMargins(left, right);
  plain.CalcHorizMargins(plainLeft, plainRight);
  EXPECT_EQ(left, plainLeft);
  EXPECT_EQ(right, plainRight);
}

// Box 1, reversal 3: the O column grows down to 8; a rise to exactly 8 + 3 starts the X
// column at 9; it grows to 13; a dip to 10.5 is no reversal, one to 10 = 13 - 3 is.
TEST_F(PointFigureDrawn, ReversalsStartNewColumns) {
  for (auto [low, high] : std::vector<std::pair<double, double>>{
           {10, 13}, {8, 12}, {9, 11}, {10, 13}, {10.5, 12}, {9, 12}})
    Add(low, high);
  EXPECT_EQ(Symbols(), (QStringList{"O0:10", "O0:11", "O0:12", "O0:13", "O0:8", "O0:9", "X1:9", "X1:10", "X1:11",
                                    "X1:12", "X1:13", "O2:9", "O2:10", "O2:11", "O2:12"}));
  std::vector<int> columns;
  for (int i = 0; i < s.Count(); ++i) columns.push_back(s.GetInversionColumn(i));
  EXPECT_EQ(columns, (std::vector<int>{0, 0, 1, 1, 1, 2}));
  EXPECT_EQ(s.MaxXValue(), 2);
  // Bigger boxes and a smaller reversal read the same prices differently.
  s.SetBoxSize(2);
  s.SetReversalAmount(1);
  EXPECT_EQ(Symbols(), (QStringList{"O0:10", "O0:12", "O0:8", "X1:10", "X1:13", "O2:10.5"}));
}

TEST(PointFigureSeries, DefaultsLegendFileAndPage) {
  ScopedFormatSettings pin{TFormatSettings::Invariant()};
  RegisterClasses({TPointFigureSeries::StaticClass()});
  TFunctionChart c;
  auto* s = new TPointFigureSeries(c.Chart);
  s->SetName("PF");
  c.Chart->AddSeries(s);
  EXPECT_FALSE(s->XValues()->DateTime());
  EXPECT_EQ(s->BoxSize(), 1);
  EXPECT_EQ(s->ReversalAmount(), 3);
  EXPECT_EQ(s->UpSymbol()->Style(), psDiagCross);
  EXPECT_EQ(s->DownSymbol()->Style(), psCircle);
  EXPECT_EQ(s->CountLegendItems(), 2);
  EXPECT_EQ(s->LegendString(0, ltsPlain), KivMsg_Up);
  EXPECT_EQ(s->LegendString(1, ltsPlain), KivMsg_Down);
  EXPECT_EQ(s->LegendItemColor(0), TColor(32768));
  EXPECT_EQ(s->LegendItemColor(1), TColor(255));
  EXPECT_EQ(s->GetEditorClass(), "TPointFigureEditor");

  s->AddOHLC(10, 13, 10, 13);
  s->SetReversalAmount(2);
  s->UpSymbol()->SetStyle(psRectangle);
  TStringStream text;
  SaveChartToStream(c.Chart, text, true, true);
  const std::string& form = text.DataString();
  // No declared defaults: both travel even unchanged.
  EXPECT_NE(form.find("BoxSize = 1.0"), std::string::npos) << form;
  EXPECT_NE(form.find("ReversalAmount = 2.0"), std::string::npos) << form;
  text.Seek(0, soBeginning);
  auto loaded = std::make_unique<TChart>(nullptr);
  TCustomAxisPanel* target = loaded.get();
  LoadChartFromStream(target, text);
  auto* s2 = dynamic_cast<TPointFigureSeries*>(loaded->Series(2));
  ASSERT_NE(s2, nullptr);
  EXPECT_EQ(s2->ReversalAmount(), 2);
  EXPECT_EQ(s2->UpSymbol()->Style(), psRectangle);
  EXPECT_EQ(s2->Count(), 1);

  QWidget parent;
  auto* page = new TPointFigureEditor(&parent);
  KivSetFormTag(page, s);
  page->FormShow();
  EXPECT_EQ(page->EBoxSize->text(), "1");
  EXPECT_EQ(page->EReversal->text(), "2");
  ASSERT_NE(page->UpForm(), nullptr);
  ASSERT_NE(page->DownForm(), nullptr);
  page->EBoxSize->setText("0.5");
  EXPECT_EQ(s->BoxSize(), 0.5);
  page->EBoxSize->setText("half");
  EXPECT_EQ(s->BoxSize(), 0.5) << "no number keeps the value";
  page->EReversal->setText("4");
  EXPECT_EQ(s->ReversalAmount(), 4);
}

// A picture of rising and falling prices, with the axis counting columns.
TEST(PointFigureSeries, Picture) {
  TFunctionChart c;
  c.Source->SetActive(false);
  c.Output->SetActive(false);
  auto* s = new TPointFigureSeries(c.Chart);
  s->SetName("PF");
  c.Chart->AddSeries(s);
  const double path[] = {20, 26, 21, 18, 24, 30, 27, 33, 25, 22, 28, 35, 31, 27};
  for (size_t i = 0; i + 1 < std::size(path); ++i) {
    const double a = path[i], b = path[i + 1];
    s->AddOHLC(a, std::max(a, b), std::min(a, b), b);
  }
  const int columns = s->CalcMaxColumns(false);
  EXPECT_GT(columns, 5);
  const QImage image = c.Render(500, 360);
  TFunctionChart::Keep(image, "pointfigure");
  EXPECT_EQ(c.Chart->BottomAxis()->Minimum(), 0);
  EXPECT_EQ(c.Chart->BottomAxis()->Maximum(), columns - 1);
  int green = 0, red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor p = image.pixelColor(x, y);
      if (p.green() > 100 && p.red() < 60 && p.blue() < 60) ++green;
      if (p.red() > 200 && p.green() < 60 && p.blue() < 60) ++red;
    }
  EXPECT_GT(green, 100) << "X symbols";
  EXPECT_GT(red, 100) << "O symbols";
}

}  // namespace
