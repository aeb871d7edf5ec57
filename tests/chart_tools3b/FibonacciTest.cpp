// The Fibonacci tool: its default levels, what it draws in arc and fan style on a recording
// canvas, copying, streaming the levels, the editor page, and a picture for a person to look at.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <memory>

#include "KiEngineAxis.h"
#include "KivEditorForms.h"
#include "KivFibonacci.h"
#include "KivFibonacciEdit.h"
#include "KivFormClasses.h"
#include "KivFormat.h"
#include "KivPenDialog.h"
#include "KivRecCanvas.h"
#include "KivStore.h"
#include "QtTestEnv.h"
#include "TestPaths.h"
#include "ToolsChart.h"

namespace {
struct Fibonacci : ::testing::Test {
  TToolsChart c{20};
  TFibonacciTool* tool = nullptr;
  TKivRecordingCanvas* canvas = nullptr;
  void SetUp() override {
    c.Chart->SetView3D(false);
    c.Chart->BottomAxis()->SetMinMax(0, 100);
    c.Chart->LeftAxis()->SetMinMax(0, 100);
    tool = c.Chart->Tools()->Add<TFibonacciTool>();
    tool->SetSeries(c.Series);
  }
  void Record() {
    canvas = new TKivRecordingCanvas;
    c.Chart->SetInternalCanvas(canvas);
    c.Chart->Draw();
  }
  // The calls the tool made: everything after the last series point was drawn is the
  // chart's own; the tool draws last, so its calls end the log.
  QStringList Calls(const QString& prefix) const {
    QStringList out;
    for (const QString& line : canvas->Log)
      if (line.startsWith(prefix)) out << line;
    return out;
  }
  TPoint P(double x, double y) const {
    return TPoint{c.Chart->BottomAxis()->CalcPosValue(x), c.Chart->LeftAxis()->CalcPosValue(y)};
  }
  static QList<int> Numbers(const QString& call) {
    QList<int> out;
    for (const auto& m : QRegularExpression("-?\\d+").globalMatch(call)) out << m.captured().toInt();
    return out;
  }
};
}  // namespace

TEST_F(Fibonacci, NewToolHasThreeLevelsAndDrawsOnlyTheTrendUntilTheEndsDiffer) {
  ASSERT_EQ(tool->Levels()->Count(), 3);
  EXPECT_EQ(tool->Levels()->Get(0)->Value(), 38.2);
  EXPECT_EQ(tool->Levels()->Get(1)->Value(), 50);
  EXPECT_EQ(tool->Levels()->Get(2)->Value(), 61.8);
  EXPECT_EQ(tool->TrendPen()->Color(), clRed);
  EXPECT_EQ(tool->LevelCenter(), (TPoint{-1, -1}));
  Record();
  EXPECT_TRUE(Calls("Arc").isEmpty());
  EXPECT_TRUE(Calls("RotateLabel").isEmpty());
  EXPECT_EQ(tool->LevelCenter(), (TPoint{-1, -1}));
}

TEST_F(Fibonacci, ArcsAreUpperHalvesForARisingTrendAndWholeCirclesOtherwise) {
  struct Case {
    double startY, endY;
    bool whole;
  };
  for (const Case& k : {Case{20, 60, false}, Case{60, 20, true}}) {
    SCOPED_TRACE(k.startY);
    tool->SetStartX(10), tool->SetStartY(k.startY), tool->SetEndX(40), tool->SetEndY(k.endY);
    Record();
    const TPoint end = P(40, k.endY);
    EXPECT_EQ(tool->LevelCenter(), end);
    const QStringList arcs = Calls("Arc");
    ASSERT_EQ(arcs.size(), 3);
    const double radius = tool->Radius();
    const QStringList labels = Calls("RotateLabel");
    ASSERT_EQ(labels.size(), 3);
    for (int i = 0; i < 3; ++i) {
      const int r = int(std::nearbyint(radius * tool->Levels()->Get(i)->Value() * 0.01));
      const QList<int> n = Numbers(arcs[i]);
      ASSERT_EQ(n.size(), 8);
      EXPECT_EQ(n.mid(0, 4), (QList<int>{end.x - r, end.y - r, end.x + r, end.y + r}));
      // From angle 0 (right) to 180 (left), or from 180 to 180: the same point twice.
      EXPECT_EQ(n.mid(6, 2), (QList<int>{end.x - r, end.y}));
      EXPECT_EQ(n.mid(4, 2), (k.whole ? QList<int>{end.x - r, end.y} : QList<int>{end.x + r, end.y}));
      EXPECT_EQ(labels[i], QString("RotateLabel(%1,%2,%3,90)").arg(end.x - r).arg(end.y).arg(
                               QString::number(tool->Levels()->Get(i)->Value())));
    }
  }
  // The radius is the pixel length of the trend's span.
  const int dx = c.Chart->BottomAxis()->CalcSizeValue(30), dy = c.Chart->LeftAxis()->CalcSizeValue(40);
  EXPECT_DOUBLE_EQ(tool->Radius(), std::sqrt(double(dx * dx + dy * dy)));
}

TEST_F(Fibonacci, FanLinesEndAtTheSeriesLastXOrAtEndXWithoutSeries) {
  tool->SetDrawStyle(fsFan);
  tool->SetShowLabels(false);
  tool->SetStartX(10), tool->SetStartY(20), tool->SetEndX(40), tool->SetEndY(80);
  for (bool withSeries : {true, false}) {
    SCOPED_TRACE(withSeries);
    tool->SetSeries(withSeries ? c.Series : nullptr);
    Record();
    const double lastX = withSeries ? c.Series->XValues()->Last() : 40;
    EXPECT_EQ(tool->LevelCenter(), P(10, 20));
    const QStringList ends = Calls("LineTo");
    ASSERT_GE(ends.size(), 4);
    // The trend line, then one fan line per level from the start point.
    for (int i = 0; i < 3; ++i) {
      const double v = tool->Levels()->Get(i)->Value();
      const double slope = (100 - v) * (60.0 / 30.0) * 0.01;
      const TPoint p = P(lastX, (lastX - 10) * slope + 20);
      EXPECT_EQ(ends[ends.size() - 3 + i], QString("LineTo(%1,%2)").arg(p.x).arg(p.y));
    }
    EXPECT_TRUE(Calls("RotateLabel").isEmpty());
  }
  // A vertical trend has no slope: the trend line alone.
  tool->SetEndX(10);
  Record();
  EXPECT_EQ(Calls("LineTo").last(), QString("LineTo(%1,%2)").arg(P(10, 80).x).arg(P(10, 80).y));
}

TEST_F(Fibonacci, CopyAndStreamKeepLevelsWithTheirPens) {
  tool->SetStartX(5), tool->SetEndY(50), tool->SetLabelsAngle(45), tool->SetDrawStyle(fsFan);
  tool->Levels()->Get(1)->Pen()->SetColor(clBlue);
  tool->Levels()->Get(2)->SetValue(78.6);
  tool->Levels()->Add<TFibonacciItem>()->SetValue(100);
  TFibonacciTool copy;
  copy.Assign(tool);
  ASSERT_EQ(copy.Levels()->Count(), 4);
  EXPECT_EQ(copy.Levels()->Get(1)->Pen()->Color(), clBlue);
  EXPECT_EQ(copy.Levels()->Get(2)->Value(), 78.6);
  EXPECT_EQ(copy.Levels()->Get(3)->Value(), 100);
  EXPECT_NE(copy.Levels()->Get(1)->Pen(), tool->Levels()->Get(1)->Pen());
  EXPECT_EQ(copy.StartX(), 5);
  EXPECT_EQ(copy.EndY(), 50);
  EXPECT_EQ(copy.LabelsAngle(), 45);
  EXPECT_EQ(copy.DrawStyle(), fsFan);

  // Through a chart file and back.
  tool->SetName("Fibo1");
  TStringStream out;
  SaveChartToStream(c.Chart.get(), out, false, true);
  const std::string text = out.DataString();
  EXPECT_NE(text.find("Levels = <"), std::string::npos) << text;
  TToolsChart d{0};
  TStringStream in(text);
  TCustomAxisPanel* chart = d.Chart.get();
  LoadChartFromStream(chart, in);
  ASSERT_EQ(d.Chart->Tools()->Count(), 1);
  auto* loaded = dynamic_cast<TFibonacciTool*>(d.Chart->Tools()->Get(0));
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->Levels()->Count(), 4);
  EXPECT_EQ(loaded->Levels()->Get(1)->Pen()->Color(), clBlue);
  EXPECT_EQ(loaded->Levels()->Get(2)->Value(), 78.6);
  EXPECT_EQ(loaded->LabelsAngle(), 45);
}

TEST_F(Fibonacci, PageEditsLevelsAndResetRestoresTheDefaults) {
  tool->SetEndX(30);
  tool->SetStartX(45678.541666);  // a date with its time of day: every digit is shown
  std::unique_ptr<QWidget> w(KivCreateFormByName(tool->GetEditorClass(), nullptr));
  auto* page = dynamic_cast<TFibonacciEditor*>(w.get());
  ASSERT_NE(page, nullptr);
  KivSetFormTag(page, tool);
  page->show();
  EXPECT_EQ(page->EXEnd->text(), "30");
  EXPECT_EQ(page->EXStart->text(), "45678.541666");
  EXPECT_TRUE(page->RGStyleButtons->button(0)->isChecked());
  EXPECT_EQ(page->UDLevel->maximum(), 2);
  EXPECT_EQ(page->ELevelValue->text(), "38.2");
  EXPECT_EQ(page->BLevelPen->GetPen(), tool->Levels()->Get(0)->Pen());
  page->UDLevel->setValue(2);
  EXPECT_EQ(page->ELevelValue->text(), "61.8");
  EXPECT_EQ(page->BLevelPen->GetPen(), tool->Levels()->Get(2)->Pen());

  page->EYStart->setText("12.5");
  EXPECT_EQ(tool->StartY(), 12.5);
  page->EYStart->setText("abc");  // not a number: kept
  EXPECT_EQ(tool->StartY(), 12.5);
  page->RGStyleButtons->button(1)->click();
  EXPECT_EQ(tool->DrawStyle(), fsFan);
  page->UDAngle->setValue(45);
  EXPECT_EQ(tool->LabelsAngle(), 45);
  page->CBLabels->click();
  EXPECT_FALSE(tool->ShowLabels());

  page->Button1->click();  // add: the new level is selected
  EXPECT_EQ(tool->Levels()->Count(), 4);
  EXPECT_EQ(page->UDLevel->value(), 3);
  page->BRemoveLevel->click();  // the up-down keeps its place within the levels left
  page->BRemoveLevel->click();
  EXPECT_EQ(tool->Levels()->Count(), 2);
  EXPECT_EQ(page->UDLevel->value(), 1);
  page->BRemoveLevel->click();
  page->BRemoveLevel->click();
  EXPECT_EQ(tool->Levels()->Count(), 0);
  EXPECT_FALSE(page->GBLevels->isEnabled());
  EXPECT_FALSE(page->BRemoveLevel->isEnabled());
  page->BRemoveLevel->click();  // nothing left to remove
  tool->Levels()->Add<TFibonacciItem>()->Pen()->SetColor(clGreen);
  page->Button3->click();
  ASSERT_EQ(tool->Levels()->Count(), 3);
  EXPECT_EQ(tool->Levels()->Get(0)->Value(), 38.2);
  EXPECT_EQ(tool->Levels()->Get(2)->Value(), 61.8);
  EXPECT_NE(tool->Levels()->Get(0)->Pen()->Color(), clGreen);
  EXPECT_TRUE(page->GBLevels->isEnabled());
  EXPECT_EQ(page->UDLevel->value(), 0);
}

// For a person: arcs over a rising trend and fans over a falling one.
TEST_F(Fibonacci, PicturesForAPerson) {
  const QString dir = QStringLiteral(OSTRILO_BINARY_DIR) + "/chart_tools3b_shots";
  QDir().mkpath(dir);
  c.Chart->BottomAxis()->SetAutomatic(true);
  c.Chart->LeftAxis()->SetAutomatic(true);
  tool->SetStartX(2), tool->SetStartY(20), tool->SetEndX(9), tool->SetEndY(70);
  tool->Levels()->Get(1)->Pen()->SetColor(clBlue);
  c.Chart->SetBounds(0, 0, 500, 360);
  EXPECT_TRUE(c.Paint().save(dir + "/fibonacci-arcs.png"));
  tool->SetDrawStyle(fsFan);
  tool->SetStartY(90), tool->SetEndY(30);
  EXPECT_TRUE(c.Paint().save(dir + "/fibonacci-fans.png"));
}
